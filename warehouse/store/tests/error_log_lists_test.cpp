// Counts and lists of the error log on a real warehouse file: the company's codes with its
// divisions, the 000QUAMEST alias, kinds, statuses, the company filters, the financial and
// Intrastat findings and the sort orders.

#include "warehouse/store/error_log_lists.h"

#include "foundation/constants.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

class ErrorLogLists : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    // Company 1 with its division 2; company 3 known only as 000QUAMEST.
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (1, 'ACME', 'Acme', 1)");
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (2, 'ACDIV', 'Acme division', 2)");
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (3, '000QUAMEST', 'Quamest', 1)");
    Sql("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (1, 2)");
  }
  void Sql(const char* text) { m->ExecuteQuery(QString::fromLatin1(text)); }
  // One error-log row; kind 0 error, 1 warning; status 0 normal, 1 deleted, 2 hidden.
  void Row(const char* reporter, const char* invoice, const char* date, int kind, const char* code, int status = 0,
           const char* country = "BE", const char* message = "m") {
    m->ExecuteQuery(QStringLiteral("INSERT INTO [Error Log] ([Reporter ID], [Invoice Number], [Transaction Date], "
                                   "MessageType, ErrorID, ErrorStatus, CountryUsedByReporter, Message, XML) "
                                   "VALUES ('%1', '%2', #%3#, %4, %5, %6, '%7', '%8', '<Doc/>')")
                        .arg(QLatin1String(reporter), QLatin1String(invoice), QLatin1String(date))
                        .arg(kind)
                        .arg(code ? QStringLiteral("'%1'").arg(QLatin1String(code)) : QStringLiteral("NULL"))
                        .arg(status)
                        .arg(QLatin1String(country), QLatin1String(message)));
  }
  QStringList Invoices(const TErrorLogObjects& rows) {
    QStringList list;
    for (const auto& r : rows) list << r->InvoiceNumber;
    return list;
  }
  TDateTime Jan1() { return EncodeDate(2020, 1, 1); }
  TDateTime Dec31() { return EncodeDate(2020, 12, 31); }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(ErrorLogLists, CountTakesTheDivisionsKindStatusAndRange) {
  Row("ACME", "I1", "2020-03-01", 0, "INVNR");
  Row("ACDIV", "I2", "2020-04-01", 0, "INVNR");
  Row("ACME", "I3", "2020-05-01", 1, "INVNR");     // a warning
  Row("ACME", "I4", "2021-01-01", 0, "INVNR");     // outside the range
  Row("ACME", "I5", "2020-06-01", 0, "INVNR", 2);  // hidden
  Row("ACME", "I6", "2020-06-01", 0, "INVNR", 1);  // deleted
  Row("OTHER", "I7", "2020-06-01", 0, "INVNR");    // another reporter
  TErrorLogLists lists(*m);
  EXPECT_EQ(lists.CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 1, false), 2);
  EXPECT_EQ(lists.CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 1, true), 3);
  EXPECT_EQ(lists.CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etWarning, 1, false), 1);
  EXPECT_EQ(lists.CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 2, false), 1);
  EXPECT_TRUE(lists.ErrorsLoggedForSpecificPeriod(Jan1(), Dec31(), etWarning, 1, false));
  EXPECT_FALSE(lists.ErrorsLoggedForSpecificPeriod(EncodeDate(2019, 1, 1), EncodeDate(2019, 12, 31), etError, 1, true));
  EXPECT_EQ(lists.CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 99, false), 0);
}

TEST_F(ErrorLogLists, ARowWithoutKindCountsAsAnError) {
  m->ExecuteQuery(
      QStringLiteral("INSERT INTO [Error Log] ([Reporter ID], [Transaction Date], MessageType, ErrorStatus) "
                     "VALUES ('ACME', #2020-02-02#, NULL, 0)"));
  EXPECT_EQ(TErrorLogLists(*m).CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 1, false), 1);
}

TEST_F(ErrorLogLists, TheCodeZeroZeroZeroQuamestAlsoCountsQuamest) {
  Row("000QUAMEST", "Q1", "2020-03-01", 0, "INVNR");
  Row("QUAMEST", "Q2", "2020-03-01", 0, "INVNR");
  Row("quamest", "Q3", "2020-03-01", 0, "INVNR");  // text compares without regard to case
  EXPECT_EQ(TErrorLogLists(*m).CountErrorLogsForSpecificPeriod(Jan1(), Dec31(), etError, 3, false), 3);
}

TEST_F(ErrorLogLists, ListFiltersByCompany) {
  Row("ACME", "A", "2020-03-01", 0, "INVNR");
  Row("ACDIV", "B", "2020-03-01", 1, "INVNR");
  Row("STRANGER", "C", "2020-03-01", 0, "INVNR");
  TErrorLogLists lists(*m);
  TErrorLogObjects rows;
  auto list = [&](int company) {
    lists.GetErrorFilesList(MinimumDate(), MaximumDate(), rows, false, company, laNoCountry, soInvoiceNumber,
                            skAllErrors, false, QString(), false, false);
    return Invoices(rows);
  };
  EXPECT_EQ(list(-1), QStringList({"C"}));
  EXPECT_EQ(list(0), QStringList({"A", "B", "C"}));
  EXPECT_EQ(list(1), QStringList({"A", "B"}));
  EXPECT_EQ(list(2), QStringList({"B"}));
  EXPECT_EQ(list(99), QStringList());
  EXPECT_EQ(lists.CountErrorFilesList(-1, laNoCountry, MinimumDate(), MaximumDate(), false, false, skAllErrors, false),
            1);
  EXPECT_EQ(lists.CountErrorFilesList(1, laNoCountry, MinimumDate(), MaximumDate(), false, false, skAllErrors, false),
            2);
}

TEST_F(ErrorLogLists, WithoutCompaniesEveryReporterIsNoCompany) {
  Sql("DELETE FROM CompanyCombinations");
  Sql("DELETE FROM Companies");
  Row("ANY", "A", "2020-03-01", 0, "INVNR");
  EXPECT_EQ(TErrorLogLists(*m).CountErrorFilesList(-1, laNoCountry, MinimumDate(), MaximumDate(), false, false,
                                                   skAllErrors, false),
            1);
}

TEST_F(ErrorLogLists, ListFiltersByKindCountryDatesStatusAndMessage) {
  Row("ACME", "E1", "2020-03-01", 0, "INVNR", 0, "BE", "Invoice number missing");
  Row("ACME", "W1", "2020-03-01", 1, "INVNR", 0, "BE", "Check the rate");
  Row("ACME", "E2", "2020-08-01", 0, "INVNR", 2, "NL", "Hidden one");
  Row("ACME", "E3", "2019-08-01", 0, "INVNR", 0, "BE", "Old");
  TErrorLogLists lists(*m);
  TErrorLogObjects rows;
  auto list = [&](TDateTime start, TDateTime end, TCountry country, bool errors, bool warnings, bool hidden,
                  const QString& message) {
    lists.GetErrorFilesList(start, end, rows, hidden, 0, country, soInvoiceNumber, skAllErrors, false, message, errors,
                            warnings);
    return Invoices(rows);
  };
  const TDateTime min = MinimumDate(), max = MaximumDate();
  EXPECT_EQ(list(min, max, laNoCountry, false, false, false, {}), QStringList({"E1", "E3", "W1"}));
  EXPECT_EQ(list(min, max, laNoCountry, true, true, false, {}), QStringList({"E1", "E3", "W1"}));
  EXPECT_EQ(list(min, max, laNoCountry, true, false, false, {}), QStringList({"E1", "E3"}));
  EXPECT_EQ(list(min, max, laNoCountry, false, true, false, {}), QStringList({"W1"}));
  EXPECT_EQ(list(min, max, laNoCountry, false, false, true, {}), QStringList({"E1", "E2", "E3", "W1"}));
  EXPECT_EQ(list(min, max, laNL, false, false, true, {}), QStringList({"E2"}));
  EXPECT_EQ(list(Jan1(), Dec31(), laNoCountry, false, false, false, {}), QStringList({"E1", "W1"}));
  EXPECT_EQ(list(min, EncodeDate(2019, 12, 31), laNoCountry, false, false, false, {}), QStringList({"E3"}));
  EXPECT_EQ(list(min, max, laNoCountry, false, false, false, QStringLiteral("number")), QStringList({"E1"}));
  EXPECT_EQ(list(min, max, laNoCountry, false, false, false, QStringLiteral("Check*")), QStringList({"W1"}));
  EXPECT_EQ(lists.CountErrorFilesList(0, laNoCountry, Jan1(), Dec31(), true, false, skAllErrors, true), 2);
}

TEST_F(ErrorLogLists, FinancialAndIntrastatFindingsAreSeparatedByTheirCode) {
  Row("ACME", "INTRA", "2020-03-01", 0, "CTRYORIGIN");
  Row("ACME", "FIN", "2020-03-01", 0, "INVNR");
  Row("ACME", "NOCODE", "2020-03-01", 0, nullptr);
  Row("ACME", "NOTYPE", "2020-03-01", 0, "NoType");
  TErrorLogLists lists(*m);
  TErrorLogObjects rows;
  auto list = [&](TErrorShowKind kind) {
    lists.GetErrorFilesList(MinimumDate(), MaximumDate(), rows, false, 0, laNoCountry, soInvoiceNumber, kind, false,
                            QString(), false, false);
    return Invoices(rows);
  };
  EXPECT_EQ(list(skIntrastatErrors), QStringList({"INTRA", "NOCODE"}));
  EXPECT_EQ(list(skFinancialErrors), QStringList({"FIN", "NOCODE", "NOTYPE"}));
  EXPECT_EQ(list(skAllErrors), QStringList({"FIN", "INTRA", "NOCODE", "NOTYPE"}));
  // Thirty Intrastat codes and the fifty-three others.
  EXPECT_EQ(TErrorLogLists::GetIntrastatConditionString().count(QStringLiteral(" OR ")), 30);
  EXPECT_EQ(TErrorLogLists::GetFinancialConditionString().count(QStringLiteral(" OR ")), 53);
}

TEST_F(ErrorLogLists, SortOrdersAndTheXMLOnlyWhenAsked) {
  Row("ACME", "B", "2020-03-01", 1, "CURRENCY");
  Row("ACME", "C", "2020-03-01", 0, "INVNR");
  Row("ACME", "A", "2020-03-01", 0, "TRANSTYPE");
  TErrorLogLists lists(*m);
  TErrorLogObjects rows;
  lists.GetErrorFilesList(MinimumDate(), MaximumDate(), rows, false, 0, laNoCountry, soErrorType, skAllErrors, true,
                          QString(), false, false);
  EXPECT_EQ(Invoices(rows), QStringList({"C", "A", "B"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->XML, QStringLiteral("<Doc/>"));
  EXPECT_EQ(rows[0]->ErrorID, etINVNR);
  lists.GetErrorFilesList(MinimumDate(), MaximumDate(), rows, false, 0, laNoCountry, soInvoiceNumber, skAllErrors,
                          false, QString(), false, false);
  EXPECT_EQ(Invoices(rows), QStringList({"A", "B", "C"}));
  EXPECT_TRUE(rows[0]->XML.isEmpty());
}

}  // namespace
