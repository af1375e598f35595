// The Intrastat-to-VAT reference kept once per entry, and the one-off import of a service firm's
// customers and suppliers from its Access file: the companies with their registrations and
// refund data, and a file with a row that cannot be imported writing nothing.

#include "warehouse/imports/intrastat_vat_reference.h"
#include "warehouse/imports/tervane_import.h"

#include "platform/ado.h"
#include "platform/exception.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

// Each test gets a freshly made warehouse module with its connection open, plus helpers that build
// a source file and the firm's own data. Tests read results back with SQL through the same module.
class MasterDataImports : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  // The service firm's file with its customers and suppliers (each a list of value texts).
  QString SourceFile(const QStringList& customers, const QStringList& suppliers) {
    // A new temp folder for each call keeps the file of one test away from that of another,
    // although the file name is fixed.
    const QString path = dovrin::test::NewTempFolder() + QStringLiteral("/tervane.mdb");
    TADOConnection source(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    source.Open();
    // Customers have 14 columns and suppliers 7, and both helper lists must follow the column
    // order given here, because the inserts below name no columns.
    source.Execute(QStringLiteral("CREATE TABLE [KLANTEN TERVANE] (KLANTENNR varchar(50), NAAM varchar(100), STRAAT varchar(100), "
                                  "HUISNUMMER varchar(20), POSTCODE varchar(20), STAD varchar(50), LAND varchar(5), TELEFOON "
                                  "varchar(100), TELEFAX varchar(100), BTW_ID varchar(30), TERUGBETALINGSMUNT varchar(3), "
                                  "IBAN_Nr varchar(40), BIC varchar(20), NACE varchar(50))"));
    source.Execute(QStringLiteral("CREATE TABLE [LEVRANCIERS TERVANE] (BTW_ID varchar(30), LEVERANCIER varchar(100), LEV_STRAAT "
                                  "varchar(100), LEV_HUISNR varchar(20), LEV_POSTCODE varchar(20), LEV_GEMEENTE varchar(50), "
                                  "LAND varchar(5))"));
    // Each list element is pasted unchanged between the parentheses of VALUES, so it must bring
    // its own quotes and commas and have one value for every column of its table.
    for (const QString& c : customers) source.Execute(QStringLiteral("INSERT INTO [KLANTEN TERVANE] VALUES (") + c + u')');
    for (const QString& s : suppliers) source.Execute(QStringLiteral("INSERT INTO [LEVRANCIERS TERVANE] VALUES (") + s + u')');
    // Closed before the path is handed out, so the import opens the file on its own connection.
    source.Close();
    return path;
  }
  // The firm's name and its last value, 0123456749, come back below as Repres_Name and Repres_ID
  // of the customer's refund data, and its mail address as the Email of the customer's company.
  static TTervaneServiceFirm Firm() {
    return {QStringLiteral("Refund Services NV"), QStringLiteral("Kerkstraat"), QStringLiteral("12"), QStringLiteral("2000"),
            QStringLiteral("Antwerpen"), QStringLiteral("refunds@example.be"), QStringLiteral("0123456749")};
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  // Constructed before SetUp makes the module and, being declared after m, destroyed before it.
  store_test::SettingsScope settings;
};

// Storing an identical item twice must leave one row; changing only FiscalYearLogistical from 2021
// to 2022 makes it a different entry. So that year belongs to what identifies an entry, next to
// the number and VAT number.
TEST_F(MasterDataImports, AReferenceEntryIsStoredOnce) {
  TDictionaryItem item;
  item.IntrastatNumber = QStringLiteral("INTRA-1");
  item.VATNumber = QStringLiteral("BE0123456749");
  item.UserID = 4;
  item.FiscalYear = 2021;
  item.FiscalYearLogistical = 2021;
  item.ParentFileID = 9;
  TIntrastatVATReference reference(*m);
  reference.StoreInSAPIntrastatToVATReferenceDictionnary(item);
  reference.StoreInSAPIntrastatToVATReferenceDictionnary(item);
  // One query checks both points: COUNT shows that the second call added nothing, and MIN that the
  // row kept ParentFileID 9.
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT COUNT(*), MIN(ParentFileID) FROM IntrastatToVATReference")),
            (QVariantList{1, 9}));
  item.FiscalYearLogistical = 2022;
  reference.StoreInSAPIntrastatToVATReferenceDictionnary(item);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("IntrastatToVATReference")), 2);
}

// The source values are deliberately untidy, so the expected rows show what the import normalises:
// separators in numbers, country notations and lists of activity codes.
TEST_F(MasterDataImports, CustomersAndSuppliersBecomeCompanies) {
  const QString file = SourceFile(
      {"'K1', 'Klant Een', 'Markt', '1', '', 'Gent', 'B', '09 123', '09 124', 'BE 0123.456-749', 'EUR', 'BE71 0961-2345.6769', "
       "'GKCCBEBB', '45.1/45.2,46'"},
      {"'NL 8001.23.456.B01', 'Leverancier', '', '3', '1011AB', 'Amsterdam', 'NLD'",
       "'FR12345678901', 'Fournisseur', 'Rue', '4', '75001', 'Paris', 'ACF'"});
  // Stands in for the user during the import, so a dialog would be recorded in Dialogs; a clean
  // run is expected to show none.
  dovrin::test::ScriptedUserInterface ui;
  TTervaneImport import(*m);
  ASSERT_TRUE(import.ImportTervaneData(file, Firm())) << import.Problems().join(u'\n').toStdString();
  EXPECT_TRUE(ui.Dialogs.empty());
  // LAND "B" is stored as the two-letter BE. ReporterType 1 marks the customer, where the supplier
  // below gets 0.
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT Code, Country, ZIP, Email, ReporterType FROM Companies WHERE Code = 'K1'")),
            (QVariantList{"K1", "BE", "-", "refunds@example.be", 1}));
  // The registration is stored without blanks, dots and dashes: "BE 0123.456-749" becomes
  // BE0123456749. It hangs on the company through [Company ID], hence the join.
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT [VAT Number], v.Country FROM [VAT Numbers] v INNER JOIN Companies c ON "
                                               "c.ID = v.[Company ID] WHERE c.Code = 'K1'")),
            (QVariantList{"BE0123456749", "BE"}));
  // The IBAN loses its separators as well, while the NACE text keeps its dots and has "/" and ","
  // turned into ";": "45.1/45.2,46" becomes "45.1;45.2;46". The query has no condition, which
  // works because only one such row exists, as the last check confirms.
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT Bank_IBAN, Bank_Country, Business_Nace, Repres_Name, Repres_ID "
                                               "FROM VATNumbersRefundProperties")),
            (QVariantList{"BE71096123456769", "BE", "45.1;45.2;46", "Refund Services NV", "0123456749"}));
  // Suppliers have no number column of their own, so the cleaned BTW_ID serves as Code: "NL
  // 8001.23.456.B01" gives NL800123456B01. The three-letter NLD becomes NL.
  EXPECT_EQ(store_test::Row(*m, QStringLiteral("SELECT Code, Country, Address, ReporterType FROM Companies WHERE Name = 'Leverancier'")),
            (QVariantList{"NL800123456B01", "NL", "-", 0}));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT Country FROM Companies WHERE Name = 'Fournisseur'")).toString(), "FR");
  // Three companies were imported but only the customer has refund properties.
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("VATNumbersRefundProperties")), 1);
}

// The import writes every company or none: with bad rows its message says that nothing was
// imported and why, and lists every bad row.
TEST_F(MasterDataImports, RowsThatCannotBeImportedWriteNothingAndAreAllListed) {
  // Sixty characters are more than a company code may have, which makes the second customer fail
  // on storing, not on its country.
  const QString longCode = QString(60, u'K');
  // Good and bad rows are mixed on purpose: the first customer and the second supplier are valid,
  // so a partial import would show up in the counts at the end.
  const QString file = SourceFile(
      {"'K1', 'Klant Een', 'Markt', '1', '9000', 'Gent', 'BE', '', '', 'BE0123456749', 'EUR', '', '', ''",
       "'" + longCode + "', 'Klant Twee', 'Markt', '2', '9000', 'Gent', 'BE', '', '', 'BE0123456749', 'EUR', '', '', ''"},
      {"'XX1', 'Unknown Land', 'Weg', '1', '1', 'Town', 'QQQ'", "'NL800123456B01', 'Leverancier', '', '3', '1011AB', "
                                                                 "'Amsterdam', 'NLD'",
       "'XX2', 'Nowhere', 'Weg', '2', '2', 'Town', 'ZZZ'"});
  dovrin::test::ScriptedUserInterface ui;
  // Companies is compared with its count before the import, so rows that a new module may already
  // hold do not matter.
  const int before = store_test::Count(*m, QStringLiteral("Companies"));
  TTervaneImport import(*m);
  EXPECT_FALSE(import.ImportTervaneData(file, Firm()));
  const QStringList bad = import.Problems();
  // Customers are reported before suppliers, and row numbers start at 1 in each table. The valid
  // supplier in row 2 still counts, so the last problem is row 3.
  ASSERT_EQ(bad.size(), 3) << bad.join(u'\n').toStdString();
  // Only the start is compared, as the rest of the message after "too long" is not fixed by this
  // test.
  EXPECT_TRUE(bad[0].startsWith(QStringLiteral("Company not stored\tKlant Twee (KLANTEN TERVANE, row 2: Company Code is too long")))
      << bad[0].toStdString();
  EXPECT_EQ(bad[1], QStringLiteral("Country not found\tQQQ (LEVRANCIERS TERVANE, row 1)"));
  EXPECT_EQ(bad[2], QStringLiteral("Country not found\tZZZ (LEVRANCIERS TERVANE, row 3)"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  // One dialog carries everything: the headline and then the three problems, one per line, which
  // makes four lines.
  const QStringList shown = ui.Dialogs[0].Text.split(u'\n');
  ASSERT_EQ(shown.size(), 4) << ui.Dialogs[0].Text.toStdString();
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Nothing was imported"))) << shown[0].toStdString();
  EXPECT_EQ(shown.mid(1), bad);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Companies")), before);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("VAT Numbers")), 0);
  // A file that cannot be opened is an exception for the caller, not a false result with a list of
  // problems.
  EXPECT_THROW(import.ImportTervaneData(file + QStringLiteral(".missing"), Firm()), Exception);
}

}  // namespace
