// Rows survive the upgrade: a warehouse with rows in the tables that the steps migrate, renumber,
// retype, rename or retire is carried from -1 to 435 on SQLite, and the rows are found again in
// their new places with the values the migrations give them.

#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "tests/support/test_environment.h"
#include "warehouse/schema/embedded_warehouse.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

namespace {

using warehouse_test::Exec;
using warehouse_test::Scalar;

class UpgradeData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResetWarehouseUnitState();
    const QString file = dovrin::test::NewTempFolder(QStringLiteral("data")) + QStringLiteral("/EngineWarehouse.mdb");
    module_ = new TEngineWarehouseDataModule(dt_Access, JetConnectionString(file));
    steps_ = new TUpgradeStepTable(WrittenUpgradeSteps());
    module_->SetUpgradeSteps(steps_);
    module_->EngineWarehouseConnection().Open();
    Exec(*module_, QStringLiteral("PRAGMA synchronous=OFF"));
    module_->CreateNewWarehouse();
    auto& m = *module_;

    // Rows of the base tables.
    Sql(m, "INSERT INTO Companies (ID, Code, Name) VALUES (1, 'C1', 'One'), (150, 'C150', 'Far')");
    Sql(m, "INSERT INTO \"VAT Numbers\" (\"Company ID\", \"VAT Number\", Country) VALUES (1, 'BE0123456789', 'BE'), "
           "(150, 'DE1', 'DE')");
    Sql(m, "INSERT INTO \"Customer Listing\" (\"Document ID\", \"VAT Number Customer\", Country, Amount) VALUES "
           "(7, 'BE123456789', 'BE', 5), (8, 'NL1', 'NL', 6)");
    Sql(m, "INSERT INTO \"Quarterly Sales Listing\" (\"Document ID\", Country, \"VAT Number Customer\", Amount, "
           "Triangulation) VALUES (8, 'DE', 'DE1', 10, 1), (9, 'FR', 'FR1', 11, 0)");
    Sql(m, "INSERT INTO \"Delete Log\" (\"Invoice Nr\", Reason, Initials) VALUES ('INV-1', 'wrong', 'AB')");
    Sql(m, "INSERT INTO \"Invoice Properties\" (\"Document ID\", \"Invoice Number\") VALUES (7, 'INV-7/08'), (8, 'none')");

    // Rows of tables that steps create and later migrate, written right before the step named.
    Before(33, [](TEngineWarehouseDataModule& m) {
      Sql(m, "INSERT INTO ExchangeRateConversions (Currency1, Currency2, ExchangeRate, StartDate) VALUES "
             "('EUR', 'USD', 1.25, 41000), ('EUR', 'GBP', 0.85, 41001)");
    });
    Before(120, [](TEngineWarehouseDataModule& m) {
      Sql(m, "INSERT INTO AttachedDocuments (DocumentID, AttachedDocumentName, AttachedDocument) VALUES (7, 'scan.pdf', "
             "X'255044')");
    });
    Before(132, [](TEngineWarehouseDataModule& m) {
      Sql(m, "INSERT INTO VATNumbersRefundProperties (VATNumberID, Bank_IBAN, Bank_OwnerType) VALUES (5, 'DE89', 2)");
    });
    // An Intrastat history of an earlier layout, which version 200 replaces.
    Before(200, [](TEngineWarehouseDataModule& m) {
      Sql(m, "CREATE TABLE IntrastatHistory (ID INTEGER PRIMARY KEY, UserID INTEGER, Country TEXT, ReturnYear INTEGER, "
             "ReturnPeriod INTEGER, ReturnPeriodType INTEGER, DateSaved TEXT, SavedBy TEXT, Obsolete TEXT)");
      Sql(m, "INSERT INTO IntrastatHistory VALUES (40, 1, 'BE', 2011, 3, 1, '2011-04-02 00:00:00', 'me', 'x'), "
             "(41, 1, 'NL', 2011, 4, 1, '2011-05-02 00:00:00', 'you', 'y')");
      Sql(m, "CREATE TABLE IntrastatHistoryLines (ID INTEGER PRIMARY KEY, IntrastatHistoryID INTEGER, IntrastatCode TEXT, "
             "TransactionType INTEGER, TransportMethod INTEGER, Period TEXT)");
      Sql(m, "INSERT INTO IntrastatHistoryLines VALUES (1, 41, '84713000', 1, 3, '2011-04-01 00:00:00'), "
             "(2, 40, '01012100', 2, 3, '2011-03-01 00:00:00')");
      Sql(m, "INSERT INTO UserAuthorization (UserName, RoleID) VALUES ('admin', 1), ('reader', 3)");
    });
    Before(350, [](TEngineWarehouseDataModule& m) {
      Sql(m, "INSERT INTO Inbox (\"Document Name\", XML, Locked) VALUES ('a.xml', '<a/>', 1), ('b.xml', '<b/>', NULL)");
    });

    module_->CheckDatabaseConfiguration();
  }
  static void TearDownTestSuite() {
    delete module_;
    delete steps_;
  }

  static void Sql(TEngineWarehouseDataModule& m, const char* sql) {
    ASSERT_TRUE(Exec(m, QString::fromUtf8(sql))) << sql;
  }
  // Runs Insert before the program's step of that version (inside the step's transaction).
  static void Before(int version, std::function<void(TEngineWarehouseDataModule&)> Insert) {
    const TUpgradeStepFunction* own = WrittenUpgradeSteps().Find(version, dt_Access);
    TUpgradeStepFunction step = own ? *own : TUpgradeStepFunction();
    steps_->Add(version, dt_Access, [step, Insert](TUpgradeStepContext& c) {
      Insert(c.Module);
      if (step) step(c);
    });
  }
  static QStringList Rows(const QString& sql) {
    QStringList result;
    QSqlQuery q(module_->EngineWarehouseConnection().Database());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
      QStringList fields;
      for (int i = 0; q.value(i).isValid(); ++i) fields << q.value(i).toString();
      result << fields.join(u'|');
    }
    return result;
  }

  static TEngineWarehouseDataModule* module_;
  static TUpgradeStepTable* steps_;
};

TEngineWarehouseDataModule* UpgradeData::module_ = nullptr;
TUpgradeStepTable* UpgradeData::steps_ = nullptr;

TEST_F(UpgradeData, ReachesTheTargetVersion) { EXPECT_EQ(module_->GetDatabaseVersion(), 435); }

TEST_F(UpgradeData, ListingsKeepTheirRowsWithNewNumbersAndTypes) {
  // Belgian numbers of eleven characters gain the 0; the ID is numbered anew, Amount is gone.
  EXPECT_EQ(Rows(QStringLiteral("SELECT \"Document ID\", \"VAT Number Customer\", ID FROM \"Customer Listing\" ORDER BY ID")),
            (QStringList{QStringLiteral("7|BE0123456789|1"), QStringLiteral("8|NL1|2")}));
  // The triangulation flag became the line type before it was dropped.
  EXPECT_EQ(Rows(QStringLiteral("SELECT \"Document ID\", ListingLineType, CorrectionType FROM \"Quarterly Sales Listing\" "
                                "ORDER BY \"Document ID\"")),
            (QStringList{QStringLiteral("8|2|0"), QStringLiteral("9|1|0")}));
}

TEST_F(UpgradeData, RetiredTablesHandTheirRowsOn) {
  EXPECT_EQ(Rows(QStringLiteral("SELECT InvoiceNr, Reason, Initials FROM DeleteLog")),
            (QStringList{QStringLiteral("INV-1|wrong|AB")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ExchangeDate, Currency1, Currency2, ExchangeRate, NameSpace FROM ExchangeRates "
                                "ORDER BY ExchangeDate")),
            (QStringList{QStringLiteral("41000|EUR|USD|1.25|"), QStringLiteral("41001|EUR|GBP|0.85|")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT AttachmentType, AttachmentName, hex(AttachmentData), OldRefID, UUID FROM Attachments")),
            (QStringList{QStringLiteral("0|scan.pdf|255044|7|{00000000-0000-0000-0000-000000000000}")}));
}

TEST_F(UpgradeData, RecreatedTablesKeepTheEarlierRows) {
  EXPECT_EQ(Rows(QStringLiteral("SELECT VATNumberID, Bank_IBAN, Bank_OwnerType FROM VATNumbersRefundProperties")),
            (QStringList{QStringLiteral("5|DE89|2")}));
  // The history rows keep their values, and each line still belongs to its own row.
  EXPECT_EQ(Rows(QStringLiteral("SELECT h.Country, h.SavedBy, l.IntrastatCode FROM IntrastatHistory h JOIN "
                                "IntrastatHistoryLines l ON l.IntrastatHistoryID = h.ID ORDER BY h.Country")),
            (QStringList{QStringLiteral("BE|me|01012100"), QStringLiteral("NL|you|84713000")}));
}

TEST_F(UpgradeData, MigrationsOfValues) {
  EXPECT_EQ(Rows(QStringLiteral("SELECT \"Invoice Number\", SortInvoiceNumber FROM \"Invoice Properties\" ORDER BY \"Document ID\"")),
            (QStringList{QStringLiteral("INV-7/08|708"), QStringLiteral("none|-1")}));
  // Access keeps Locked beside the new Status, which takes its values.
  EXPECT_EQ(Rows(QStringLiteral("SELECT \"Document Name\", Locked, Status FROM Inbox ORDER BY \"Document Name\"")),
            (QStringList{QStringLiteral("a.xml|1|1"), QStringLiteral("b.xml||0")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT UserName, RoleID FROM UserAuthorization ORDER BY UserName")),
            (QStringList{QStringLiteral("admin|0"), QStringLiteral("reader|3")}));
  // Only companies up to ID 100 became reporters; their VAT numbers got monthly frequencies.
  EXPECT_EQ(Rows(QStringLiteral("SELECT ID, ReporterType, NamespaceID FROM Companies ORDER BY ID")),
            (QStringList{QStringLiteral("1|1|-1"), QStringLiteral("150|0|-1")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT \"Company ID\", ECListingFrequency, LocalListingFrequency, IntrastatFrequencyIn "
                                "FROM \"VAT Numbers\" ORDER BY \"Company ID\"")),
            (QStringList{QStringLiteral("1|1|1|1"), QStringLiteral("150|0|1|0")}));
  // One due-date rule per return type for the VAT number of the reporter, none for the other.
  EXPECT_EQ(Scalar(*module_, QStringLiteral("SELECT COUNT(*) FROM VATNumberDueDates")).toInt(), 7);
}

TEST_F(UpgradeData, CountriesOnHoldEndOnTheLastDate) {
  // Every country but the unknown one holds exactly one row, dated by version 431.
  EXPECT_EQ(Scalar(*module_, QStringLiteral("SELECT COUNT(*) FROM CountriesOnHold")).toInt(), 263);
  EXPECT_EQ(Scalar(*module_, QStringLiteral("SELECT COUNT(DISTINCT Country) FROM CountriesOnHold")).toInt(), 263);
  // Dates are day serials: 2015-01-01 is day 42005.
  EXPECT_EQ(Scalar(*module_, QStringLiteral("SELECT COUNT(*) FROM CountriesOnHold WHERE OnHoldDate IS NOT 42005")).toInt(), 0);
}

}  // namespace
