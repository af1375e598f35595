// The VAT-code set-up read as lists and written on a real warehouse file: a company's rows with
// its divisions, the rows active at a date or in a period, the duplicate checks; a combination
// stored, changed and deleted with its history copies, and a set-up copied to another company.

#include "warehouse/store/reporting_combination_queries.h"
#include "warehouse/store/reporting_combination_store.h"

#include "foundation/date_time.h"
#include "tests/support/qt_printers.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

class Combinations : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Company(10, "REP1");
    Company(11, "REP2");
    Company(12, "DIV1");
    m->ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (10, 12)"));
  }
  void TearDown() override { StartDatabaseVersion = TargetDatabaseVersion; }
  void Company(int id, const char* code) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (%1, '%2', 'Name %2', 1)")
                        .arg(id)
                        .arg(QLatin1String(code)));
  }
  void Row(int id, int user, const char* code, int main, const char* country, const char* start,
           const char* flow = "SAL") {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, "
                                   "CombinationID, CombinationIDCredit, VATRate, StartDate, FlowType) "
                                   "VALUES (%1, %2, '%3', %4, '%5', %1, 0, 21, %6, '%7')")
                        .arg(id)
                        .arg(user)
                        .arg(QLatin1String(code))
                        .arg(main)
                        .arg(QLatin1String(country), QLatin1String(start), QLatin1String(flow)));
  }
  static QString IDs(const TReportingCombinationList& list) {
    QStringList ids;
    for (const auto& r : list) ids << QString::number(r->ID());
    return ids.join(u',');
  }
  int Count(const char* table, const QString& where = QString()) {
    return Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(QLatin1String(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  store_test::SettingsScope settings;
};

TEST_F(Combinations, ListsOfACompanyAndOfADate) {
  Row(1, 10, "V21", 1, "BE", "#2013-01-01#");
  Row(2, 10, "V21", 1, "BE", "#2014-01-01#");
  Row(3, 12, "A06", 1, "BE", "#2012-01-01#", "sal");
  Row(4, 11, "V21", 1, "NL", "NULL", "PUR");
  Row(5, 10, "V21", 2, "BE", "#2013-06-01#");
  Row(6, 10, "Z0", 1, "", "#2013-01-01#");
  TReportingCombinationQueries q(*m);
  TReportingCombinationList list;
  q.GetReportingCombinations(10, &list, laNoCountry);  // with the division, by country, code, start, company
  EXPECT_EQ(IDs(list), "6,3,1,5,2");
  q.GetReportingCombinations(-1, &list, laNL);
  EXPECT_EQ(IDs(list), "4");
  q.GetReportingCombinations(-1, &list, laNoCountry);
  EXPECT_EQ(list.size(), 6u);
  q.GetReportingCombinations(-1, QStringLiteral("SAL"), &list);  // the flow without regard to case
  EXPECT_EQ(IDs(list), "6,3,1,5,2");
  q.GetReportingCombinations(10, &list, laNoCountry);
  q.GetReportingCombinations(10, QStringLiteral("PUR"), nullptr);

  // The later row of one code wins; a row of another main code between them keeps both.
  q.GetActiveReportingCombinations(10, EncodeDate(2014, 6, 30), true, &list);
  EXPECT_EQ(IDs(list), "6,3,2");
  q.GetActiveReportingCombinations(10, EncodeDate(2013, 6, 30), true, &list);
  EXPECT_EQ(IDs(list), "6,3,1");
  q.GetActiveReportingCombinations(10, EncodeDate(2014, 6, 30), false, &list);
  EXPECT_EQ(IDs(list), "6,3,1,5,2");
  q.GetActiveReportingCombinations(10, EncodeDate(2014, 6, 30), laBE, true, &list);
  EXPECT_EQ(IDs(list), "3,2");  // the row without a country is not of Belgium

  q.GetReportingCombinationsActiveInPeriod(10, EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31), laBE, true, &list);
  EXPECT_EQ(IDs(list), "6,3,2");  // rows without a country stay
  q.GetReportingCombinationsActiveInPeriod(10, 0, EncodeDate(2014, 3, 31), laBE, true, QStringLiteral("SAL"), &list);
  EXPECT_EQ(IDs(list), "6,2");  // the period's flow filter respects letter case

  EXPECT_EQ(q.GetReportingCombination(3)->VATCode(), "A06");
  EXPECT_EQ(q.GetReportingCombination(3)->UserCode(), "DIV1");
  EXPECT_EQ(q.GetReportingCombination(99)->VATCode(), QString());

  QStringList codes;
  q.GetAllVATCodesForUser(10, &codes);
  EXPECT_EQ(codes, (QStringList{"A06", "V21", "Z0"}));
  EXPECT_TRUE(q.GetMainVATCode(QStringLiteral("10"), QStringLiteral("V21"), QStringLiteral("XX"), 2));
  EXPECT_FALSE(q.GetMainVATCode(QStringLiteral("11"), QStringLiteral("V21"), QString(), 2));
}

TEST_F(Combinations, DuplicateChecks) {
  TReportingCombinationQueries q(*m);
  QStringList messages{"left over"};
  Row(1, 10, "V21", 1, "BE", "0");
  EXPECT_FALSE(q.CheckDuplicateReportingCombinations(messages));
  EXPECT_TRUE(messages.isEmpty());
  Row(2, 10, "V21", 1, "BE", "0");
  Row(3, 11, "A06", 1, "DE", "#2014-02-01#");
  Row(4, 11, "A06", 1, "NL", "#2014-02-01#");
  EXPECT_TRUE(q.CheckDuplicateReportingCombinations(messages));
  messages.sort();
  EXPECT_EQ(messages, (QStringList{"Duplicate found for VATCode V21 in Belgium for user REP1 - Name REP1",
                                   "Several MainVATCodes found for VATCode A06 for user REP2 - Name REP2 on 01-02-2014",
                                   "Several MainVATCodes found for VATCode V21 for user REP1 - Name REP1"}));

  TReportingCombination probe;
  probe.SetUserID(11);
  probe.SetVATCode(QStringLiteral("A06"));
  probe.SetMainVATCode(1);
  probe.SetStartDate(EncodeDate(2014, 2, 1) + 0.75);  // another time of the same day
  EXPECT_EQ(q.CheckDuplicateReportingCombinations(probe), RepComb_Doubles_Identical_StartDate);
  probe.SetStartDate(EncodeDate(2014, 3, 1));
  EXPECT_EQ(q.CheckDuplicateReportingCombinations(probe), RepComb_Doubles_Different_StartDate);
  probe.SetVATCode(QStringLiteral("NONE"));
  EXPECT_EQ(q.CheckDuplicateReportingCombinations(probe), RepComb_Doubles_None);
}

TEST_F(Combinations, StoredChangedAndDeletedWithTheirHistory) {
  Row(7, 11, "OLD", 1, "BE", "NULL");
  TReportingCombinationStore store(*m);
  TReportingCombination r;
  r.SetUserID(-1);
  r.SetUserCode(QStringLiteral("REP1"));
  r.SetVATCode(QStringLiteral("V21"));
  r.SetCountry(laBE);
  r.SetVATRate(21);
  r.SetCombinationIDInvoice(1300);
  r.SetLineFlowType(QStringLiteral(" ICO "));
  r.SetStartDate(-1);
  r.SetEndDate(-1);
  r.SetExtraDescription(QStringLiteral("Goods to other member states"));
  EXPECT_EQ(store.StoreReportingCombination(r, QStringLiteral("anna")), 8);  // the table's maximum + 1 on Access
  EXPECT_EQ(r.UserID(), 10);  // looked up by its code
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT UserID, VATCode, Country, CombinationID, FlowType, StartDate, "
                                               "ExtraDescription, MainVATCode FROM ReportingCombinations WHERE ID = 8"))),
            (QVariantList{10, "V21", "BE", 1300, "ICO", "NULL", "Goods to other member states", 1}));
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT ReportingCombinationID, Username, Rep_ID, Rep_VATCode, "
                                               "DeletionDate FROM ReportingCombinationsHistory"))),
            (QVariantList{8, "anna", 8, "V21", "NULL"}));
  EXPECT_GT(Scalar(*m, QStringLiteral("SELECT StartingDate FROM ReportingCombinationsHistory")).toDouble(), EncodeDate(2020, 1, 1));

  // An update with StartDate -1 empties the column.
  m->ExecuteQuery(QStringLiteral("UPDATE ReportingCombinations SET StartDate = #2014-01-01# WHERE ID = 8"));
  r.SetCombinationIDInvoice(1301);
  EXPECT_EQ(store.StoreReportingCombination(r, QStringLiteral("bert")), 8);
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT CombinationID, StartDate FROM ReportingCombinations WHERE ID = 8"))),
            (QVariantList{1301, "NULL"}));
  EXPECT_EQ(Count("ReportingCombinationsHistory", QStringLiteral("Username = 'bert' AND Rep_CombinationID = 1301")), 1);

  EXPECT_TRUE(store.DeleteReportingCombination(8, QStringLiteral("carl")));
  EXPECT_EQ(Count("ReportingCombinations"), 1);
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT Rep_ID, Rep_VATCode, StartingDate FROM ReportingCombinationsHistory "
                                               "WHERE Username = 'carl' AND DeletionDate IS NOT NULL"))),
            (QVariantList{8, "V21", "NULL"}));
  EXPECT_TRUE(store.Delete_All_ReportingCombinations(QStringLiteral("dora")));
  EXPECT_EQ(Count("ReportingCombinations"), 0);
  EXPECT_EQ(Count("ReportingCombinationsHistory", QStringLiteral("Username = 'dora' AND Rep_VATCode = 'OLD'")), 1);
}

TEST_F(Combinations, OlderSchemasGetOnlyTheirColumns) {
  TReportingCombination r;
  r.SetID(5);
  r.SetUserID(10);
  r.SetVATCode(QStringLiteral("V06"));
  StartDatabaseVersion = 300;
  TWarehouseStatementRecorder recorder;
  TReportingCombinationStore(*m).StoreReportingCombination(r, QStringLiteral("anna"));
  ASSERT_EQ(recorder.Statements.size(), 3);  // the update, the history row and its identity
  EXPECT_TRUE(recorder.Statements[0].contains(QStringLiteral("ExtraVATBoxesCredit")));
  for (const char* later : {"ExtraDescription", "ReverseChargeDocument", "MiniOneStopShop"})
    EXPECT_FALSE(recorder.Statements[0].contains(QLatin1String(later))) << later;
  EXPECT_TRUE(recorder.Statements[1].contains(QStringLiteral("Rep_ExtraVATBoxes")));
  EXPECT_FALSE(recorder.Statements[1].contains(QStringLiteral("Rep_EndDate")));
  recorder.Statements.clear();
  StartDatabaseVersion = 200;  // no history yet
  EXPECT_EQ(TReportingCombinationStore(*m).StoreReportingCombination(r, QStringLiteral("anna")), 5);
  ASSERT_EQ(recorder.Statements.size(), 1);
  EXPECT_TRUE(recorder.Statements[0].startsWith(QStringLiteral("Update ReportingCombinations SET")));
  EXPECT_FALSE(recorder.Statements[0].contains(QStringLiteral("EndDate")));  // from version 235
}

TEST_F(Combinations, CopyByOption) {
  Row(1, 10, "V21", 1, "BE", "NULL");
  Row(2, 10, "V06", 1, "BE", "NULL");
  Row(3, 11, "X", 1, "BE", "NULL");
  TReportingCombinationStore store(*m);
  QString message;
  EXPECT_TRUE(store.CopyReportingCombinations(10, 11, RepComb_DontCopy, QStringLiteral("anna"), message));
  EXPECT_EQ(message, "No ReportingCombinations were copied,\r\nbecause there were already ReportingCombinations available.");
  EXPECT_EQ(Count("ReportingCombinations", QStringLiteral("UserID = 11")), 1);

  std::vector<int> progress;
  const TCopyProgress bar{[&](int maximum) { progress.push_back(-maximum); }, [&](int position) { progress.push_back(position); }};
  EXPECT_TRUE(store.CopyReportingCombinations(10, 11, RepComb_DeleteAdd, QStringLiteral("anna"), message, &bar));
  EXPECT_EQ(message, "The ReportingCombinations were successfully copied from company 10 to 11.");
  EXPECT_EQ(progress, (std::vector<int>{-1, 1, 2, 0}));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM ReportingCombinations WHERE UserID = 11 AND VATCode <> 'X'")).toInt(), 2);
  EXPECT_EQ(Count("ReportingCombinations", QStringLiteral("UserID = 11")), 2);
  EXPECT_EQ(Count("ReportingCombinations", QStringLiteral("UserID = 10")), 2);  // the source stays

  EXPECT_TRUE(store.CopyReportingCombinations(10, 10, RepComb_Append, QStringLiteral("anna"), message));
  EXPECT_EQ(Count("ReportingCombinations", QStringLiteral("UserID = 10")), 4);

  // The target's rows cannot be deleted: nothing is copied.
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER Locked BEFORE DELETE ON ReportingCombinations BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  message = QStringLiteral("x");
  EXPECT_FALSE(store.CopyReportingCombinations(10, 11, RepComb_DeleteAdd, QStringLiteral("anna"), message));
  EXPECT_EQ(message, QString());
  EXPECT_EQ(Count("ReportingCombinations", QStringLiteral("UserID = 11")), 2);
}

TEST(CombinationStatements, OnSqlServerTheIdentityIsReadAfterTheInsert) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule server{dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere")};
  TWarehouseStatementRecorder recorder;
  recorder.NextIdentity = 41;
  TReportingCombination r;
  r.SetUserID(10);
  r.SetVATCode(QStringLiteral("V21"));
  r.SetCountry(laNoCountry);
  EXPECT_EQ(TReportingCombinationStore(server).StoreReportingCombination(r, QStringLiteral("anna")), 41);
  ASSERT_GE(recorder.Statements.size(), 3);
  EXPECT_TRUE(recorder.Statements[0].startsWith(QStringLiteral("Insert into [dbo].ReportingCombinations (UserID,VATCode,Country,")))
      << recorder.Statements[0].toStdString();
  EXPECT_TRUE(recorder.Statements[0].contains(QStringLiteral("values(10,N'V21',N'',"))) << recorder.Statements[0].toStdString();
}

}  // namespace
