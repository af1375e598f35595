// How the warehouse finds an invoice number among a company's stored documents: from the invoice
// number, not by reading through the company's whole book year (or the whole warehouse), on a new
// embedded warehouse before the planner statistics of its rows and after them, and on a MySQL
// warehouse; and which rows the counts count, on both.

#include "warehouse/store/invoice_counts.h"

#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_translator.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "tests/support/server_database.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QSqlDriver>

namespace {

// A warehouse to run on: the embedded one, or one on the server that the variable names.
struct TWarehouseKind {
  const char* Name;
  const char* Server;
};

// The plan of the statement as a connection of SQLite's own library to the warehouse file plans it
// (a copy of the program that opens the file now), one line per step.
QStringList PlanInFile(TEngineWarehouseDataModule& m, const QString& File, const QString& statement) {
  QSqlDatabase db = m.EngineWarehouseConnection().Database();
  TJetSqliteCatalogue catalogue(*static_cast<void* const*>(db.driver()->handle().constData()));
  const TJetTranslation translation = TranslateJetSql(statement, &catalogue);
  EXPECT_EQ(translation.Statements.size(), 1u);
  QStringList plan;
  sqlite3* file = nullptr;
  if (sqlite3_open_v2(File.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(file);
    sqlite3_close(file);
    return plan;
  }
  for (const TJetStatement& translated : translation.Statements) {
    sqlite3_stmt* explain = nullptr;
    const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN ") + translated.Sql).toUtf8();
    if (sqlite3_prepare_v2(file, sql.constData(), -1, &explain, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql.constData() << ": " << sqlite3_errmsg(file);
      break;
    }
    // The plan does not depend on the values: each parameter is left unbound.
    while (sqlite3_step(explain) == SQLITE_ROW)
      plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(explain, 3)));
    sqlite3_finalize(explain);
  }
  sqlite3_close(file);
  return plan;
}

// Runs a statement of the house style on the warehouse's dialect.
void Exec(TEngineWarehouseDataModule& m, const QString& text) {
  m.ExecuteQuery(TQuery::FormatQuery(text, m.GetDatabaseType()));
}

// A stored document with its invoice number (ReportingDocumentType NULL, or the kind given).
void AddDocument(TEngineWarehouseDataModule& m, int ID, int Company, TDateTime Date, const QString& Number,
                 const QString& Kind = QStringLiteral("NULL")) {
  Exec(m, QStringLiteral("INSERT INTO Documents (ID, [User ID], [Transaction Date], ReportingDocumentType) VALUES (%1, "
                         "%2, %3, %4)")
              .arg(ID)
              .arg(Company)
              .arg(TQueryField::FormatQueryDateValue(Date, m.GetDatabaseType()), Kind));
  Exec(m, QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number]) VALUES (%1, %2)")
              .arg(ID)
              .arg(TQueryField::FormatQueryUnicodeStringValue(Number, m.GetDatabaseType())));
}

// A book year of one company with 2,000 invoices.
void AddBookYear(TEngineWarehouseDataModule& m) {
  TADOTransaction transaction(m.EngineWarehouseConnection());
  for (int i = 1; i <= 2000; ++i)
    AddDocument(m, i, 7, EncodeDate(2021, 1, 1) + i % 365, QStringLiteral("INV-%1").arg(i));
  transaction.Commit();
}

const QString kFromTheInvoiceNumber =
    QStringLiteral("SEARCH Invoice Properties USING COVERING INDEX IX_InvoiceProperties_InvoiceNumber (Invoice Number=?)");

// The statement of the count of INV-1234 in the book year 2021 of company 7, which finds it once.
QString CountStatement(TEngineWarehouseDataModule& m, TReportingDocumentType Type) {
  QString statement;
  m.EngineWarehouseConnection().SetStatementHook([&](const QString& sql) { statement = sql; });
  EXPECT_EQ(TInvoiceCounts(m).GetNumberOfInvoicesInPeriod(7, QStringLiteral("INV-1234"), EncodeDate(2021, 1, 1),
                                                         EncodeDate(2021, 12, 31), Type),
            1);
  m.EngineWarehouseConnection().SetStatementHook({});
  return statement;
}

TEST(InvoiceCounts, TheDoubleInvoiceCheckStartsFromTheInvoiceNumber) {
  QString file;
  auto m = warehouse_test::NewWarehouseModule(&file);
  m->EngineWarehouseConnection().Open();
  ASSERT_NO_FATAL_FAILURE(AddBookYear(*m));

  const QString statement = CountStatement(*m, rdtLevel2);
  // With the planner's statistics of the warehouse as they stand after a batch.
  m->OptimizeDatabase();
  const QStringList plan = PlanInFile(*m, file, statement);
  ASSERT_FALSE(plan.isEmpty());
  EXPECT_EQ(plan.first().toStdString(), kFromTheInvoiceNumber.toStdString()) << plan.join(QStringLiteral(" | ")).toStdString();
}

// A warehouse of the kind, made by the schema code, with the configuration check done; nullptr
// where the test server cannot be had (the test is then skipped or failed).
std::unique_ptr<TEngineWarehouseDataModule> NewWarehouse(const TWarehouseKind& Kind,
                                                         std::unique_ptr<dovrin::test::ServerDatabase>& Server,
                                                         QString& File) {
  if (!Kind.Server) return warehouse_test::NewWarehouseModule(&File);
  Server = std::make_unique<dovrin::test::ServerDatabase>(Kind.Server);
  if (!Server->Ready()) return nullptr;
  ResetWarehouseUnitState();
  warehouse_test::CreateServerWarehouse(dt_MySQL, Server->ConnectionString());
  auto m = std::make_unique<TEngineWarehouseDataModule>(dt_MySQL, Server->ConnectionString());
  m->CheckDatabaseConfiguration();
  return m;
}

class InvoiceCountsOn : public ::testing::TestWithParam<TWarehouseKind> {
 protected:
  void SetUp() override {
    m = NewWarehouse(GetParam(), server, file);
    if (!m) {
      if (server->Required()) FAIL() << server->Problem().toStdString();
      GTEST_SKIP() << server->Problem().toStdString();
    }
    m->EngineWarehouseConnection().Open();
  }
  std::unique_ptr<dovrin::test::ServerDatabase> server;
  QString file;  // of the embedded warehouse
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

// The road stores thousands of documents before its first planner statistics, and the program's
// own passes over the inbox write none: on a new warehouse the count leads with the invoice
// number all the same, for every kind of document. Embedded: as SQLite plans it for a copy that
// opens the file. MySQL: as the server plans it (its own EXPLAIN, through its own client), in
// place of reading every document of the warehouse.
TEST_P(InvoiceCountsOn, OnANewWarehouseTheCountStartsFromTheInvoiceNumber) {
  ASSERT_NO_FATAL_FAILURE(AddBookYear(*m));
  for (const TReportingDocumentType type : {rdtLevel2, rdtLevel1Intrastat, rdtUnknown, rdtLevel2SAPClearing}) {
    SCOPED_TRACE(static_cast<int>(type));
    const QString statement = CountStatement(*m, type);
    if (!server) {
      const QStringList plan = PlanInFile(*m, file, statement);
      ASSERT_EQ(plan.size(), 2) << plan.join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(plan[0].toStdString(), kFromTheInvoiceNumber.toStdString());
      EXPECT_EQ(plan[1].toStdString(), "SEARCH Documents USING INTEGER PRIMARY KEY (rowid=?)");
      continue;
    }
    // id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra
    const std::vector<QStringList> plan =
        dovrin::test::ServerClientRows(server->Name(), QStringLiteral("EXPLAIN ") + statement);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].value(2).toStdString(), "Invoice_Properties") << plan[0].join(u' ').toStdString();
    EXPECT_EQ(plan[0].value(5).toStdString(), "IX_InvoiceProperties_InvoiceNumber") << plan[0].join(u' ').toStdString();
    EXPECT_EQ(plan[1].value(2).toStdString(), "Documents") << plan[1].join(u' ').toStdString();
    EXPECT_EQ(plan[1].value(3).toStdString(), "eq_ref") << plan[1].join(u' ').toStdString();
  }
}

// Copies of one invoice in and out of the book year, of other kinds, of another company and in
// other letter case, and its error rows: what each count counts, by the kind of document and with
// or without hidden errors.
TEST_P(InvoiceCountsOn, TheCountsCountTheCopiesOfTheCompanyAndYear) {
  const struct {
    int Company;
    TDateTime Date;
    const char* Kind;  // ReportingDocumentType
    const char* Number;
  } documents[] = {
      {7, EncodeDate(2021, 3, 1), "NULL", "A-1"},
      {7, EncodeDate(2021, 6, 30), "1", "A-1"},      // rdtLevel2
      {7, EncodeDate(2021, 7, 1), "2", "A-1"},       // rdtLevel1Intrastat
      {7, EncodeDate(2021, 1, 1), "3", "A-1"},       // rdtLevel2SAPClearing, first day
      {7, EncodeDate(2021, 12, 31), "NULL", "a-1"},  // last day, other letter case
      {7, EncodeDate(2020, 12, 31), "NULL", "A-1"},  // the year before
      {7, EncodeDate(2022, 1, 1), "NULL", "A-1"},    // the year after
      {8, EncodeDate(2021, 5, 5), "NULL", "A-1"},    // another company
      {7, EncodeDate(2021, 5, 5), "NULL", "A-2"},    // another invoice
  };
  int id = 0;
  for (const auto& d : documents)
    AddDocument(*m, ++id, d.Company, d.Date, QString::fromLatin1(d.Number), QString::fromLatin1(d.Kind));
  const struct {
    const char* Reporter;
    TDateTime Date;
    int MessageType, ErrorStatus;
    const char* Kind;
  } errors[] = {
      {"R7", EncodeDate(2021, 2, 2), 0, 0, "NULL"},
      {"R7", EncodeDate(2021, 2, 2), 0, 2, "1"},     // hidden
      {"R7", EncodeDate(2021, 2, 2), 1, 0, "NULL"},  // a warning
      {"R7", EncodeDate(2021, 3, 3), 0, 1, "NULL"},  // neither open nor hidden
      {"R7", EncodeDate(2021, 3, 3), 0, 0, "2"},     // rdtLevel1Intrastat
      {"R8", EncodeDate(2021, 2, 2), 0, 0, "NULL"},  // another reporter
      {"R7", EncodeDate(2020, 6, 1), 0, 0, "NULL"},  // the year before
  };
  for (const auto& e : errors)
    Exec(*m, QStringLiteral("INSERT INTO [Error Log] ([Reporter ID], [Invoice Number], [Transaction Date], MessageType, "
                            "ErrorStatus, ReportingDocumentType) VALUES ('%1', 'A-1', %2, %3, %4, %5)")
                 .arg(QString::fromLatin1(e.Reporter), TQueryField::FormatQueryDateValue(e.Date, m->GetDatabaseType()))
                 .arg(e.MessageType)
                 .arg(e.ErrorStatus)
                 .arg(QString::fromLatin1(e.Kind)));

  TInvoiceCounts counts(*m);
  const TDateTime start = EncodeDate(2021, 1, 1), end = EncodeDate(2021, 12, 31);
  const struct {
    TReportingDocumentType Type;
    int Stored, Errors, ErrorsWithoutHidden;
  } cases[] = {
      {rdtLevel2, 3, 2, 1},             // of that kind or of none
      {rdtLevel1Intrastat, 3, 2, 2},
      {rdtLevel2SAPClearing, 5, 3, 2},  // of every kind
      {rdtUnknown, 5, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    EXPECT_EQ(counts.GetNumberOfInvoicesInPeriod(7, QStringLiteral("A-1"), start, end, c.Type), c.Stored);
    EXPECT_EQ(counts.GetNumberOfErrorsInPeriod(QStringLiteral("R7"), QStringLiteral("A-1"), start, end, c.Type, true),
              c.Errors);
    EXPECT_EQ(counts.GetNumberOfErrorsInPeriod(QStringLiteral("R7"), QStringLiteral("A-1"), start, end, c.Type, false),
              c.ErrorsWithoutHidden);
  }
  EXPECT_EQ(counts.GetNumberOfInvoicesInPeriod(7, QStringLiteral("A-3"), start, end, rdtLevel2), 0);
}

INSTANTIATE_TEST_SUITE_P(Warehouses, InvoiceCountsOn,
                         ::testing::Values(TWarehouseKind{"Embedded", nullptr},
                                           TWarehouseKind{"MySQL", "DOVRIN_MYSQL_TEST"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
