// The statements of the paged tables as text, for the database systems that are not at hand:
// SQL Server, Oracle and DB2, and the dialect-independent parts of the Access statements.
#include <gtest/gtest.h>

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "sql/paging/reconciliation_temp_tables.h"
#include "sql/paging/vat_box_details_temp_tables.h"
#include "tests/support/qt_printers.h"

using dovrin::test::InstallFakeSettingsWarehouse;
using dovrin::test::WriteMachineInteger;

namespace {

const QString kSession = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

class TempTableStatements : public ::testing::Test {
 protected:
  void SetUp() override { table_ = InstallFakeSettingsWarehouse(); }
  void TearDown() override {
    SetGlobalReportingSettings(nullptr);
    settings_.reset();
    FreeGlobalWarehouseDataModule();
    SetWarehouseDataModuleFactory({});
  }
  // The dialect the tables take from the installation's "Database type".
  static void UseDialect(TDatabaseType type) {
    WriteMachineInteger(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), QStringLiteral("Database type"), type);
  }
  void SetCzechCorrectionSetting(const QString& value) {
    settings_ = std::make_unique<TReportingSettings>();
    ASSERT_TRUE(settings_->SetReportingSetting(rsDisableautomaticvatcorrectioncz, value));
    SetGlobalReportingSettings(settings_.get());
  }
  static TVATBoxDetailsSelection FirstQuarter() {
    TVATBoxDetailsSelection s;
    s.UsersSQL = QStringLiteral("1, 5, 7");
    s.Country = laNL;
    s.BoxName = QStringLiteral("01");
    s.StartDate = EncodeDate(2013, 1, 1);
    s.EndDate = EncodeDate(2013, 3, 31);
    s.CorrectionStartDate = EncodeDate(2012, 10, 1);
    s.CorrectionEndDate = EncodeDate(2012, 12, 31);
    return s;
  }
  // The loading SELECT of an Access table.
  static QString AccessSelect(const TVATBoxDetailsSelection& s) {
    return TVATBoxDetailsTempTableOnAccess(nullptr, kSession, s).LoadingSQL();
  }

  std::shared_ptr<dovrin::test::FakeSettingsTable> table_;
  std::unique_ptr<TReportingSettings> settings_;
};

TEST_F(TempTableStatements, TheDateFilterOfTheBoxDetails) {
  TVATBoxDetailsSelection s = FirstQuarter();
  EXPECT_TRUE(
      AccessSelect(s).contains(QStringLiteral("))) AND ((Documents.[Transaction Date] >= #2013-01-01#) AND "
                                              "(Documents.[Transaction Date] <= #2013-03-31#)) AND (((")));
  s.CheckForClearanceDocuments = true;
  EXPECT_TRUE(AccessSelect(s).contains(QStringLiteral(
      "((((Documents.[Transaction Date] >= #2013-01-01#) AND (Documents.[Transaction Date] <= #2013-03-31#)) AND "
      "((Documents.DocumentMustBeCleared <> 1) OR (Documents.DocumentMustBeCleared is null))) OR "
      "(((Documents.ClearingDate >= #2013-01-01#) AND (Documents.ClearingDate <= #2013-03-31#)) AND "
      "(Documents.DocumentMustBeCleared = 1)))")));
  s = FirstQuarter();
  s.IncludeFutureCorrections = true;
  EXPECT_TRUE(
      AccessSelect(s).contains(QStringLiteral("))) AND ((Documents.[Transaction Date] >= #2012-10-01#) AND "
                                              "(Documents.[Transaction Date] <= #2013-03-31#)) AND (((")));
}

TEST_F(TempTableStatements, BoxTypeAndPeriodicityConditions) {
  TVATBoxDetailsSelection s = FirstQuarter();
  s.BoxTypeSelected = -1;
  s.BoxTimeTypeSelected = 1;
  QString sql = AccessSelect(s);
  EXPECT_FALSE(sql.contains(QStringLiteral("[Box Type]")));
  EXPECT_TRUE(sql.contains(
      QStringLiteral(" AND ((([VAT Returns].[DeclarationType])=1) OR (([VAT Returns].[DeclarationType]) IS NULL)) ")));
  s.BoxTypeSelected = 1;
  s.BoxTimeTypeSelected = 2;
  sql = AccessSelect(s);
  EXPECT_TRUE(sql.contains(QStringLiteral(" AND (([VAT Returns].[Box Type])=1) ")));
  EXPECT_TRUE(sql.contains(QStringLiteral(" AND (([VAT Returns].[DeclarationType])=2) ")));
  EXPECT_FALSE(sql.contains(QStringLiteral("IS NULL")));
}

TEST_F(TempTableStatements, CorrectionsAndTheCzechSetting) {
  const QString correction = QStringLiteral(
      "(((Documents.OriginalTransactionDate >= #2012-10-01#) AND (Documents.OriginalTransactionDate <= "
      "#2012-12-31#)) AND (Documents.CorrectionDocumentType is not null))");
  const QString invoiceDates = QStringLiteral(
      " AND ([Invoice Properties].[Invoice Date] >=#2012-10-01#) AND ([Invoice Properties].[Invoice "
      "Date] <=#2012-12-31#) ");
  const QString periodInvoiceDates = QStringLiteral(
      " AND ([Invoice Properties].[Invoice Date] >=#2013-01-01#) AND ([Invoice Properties].[Invoice "
      "Date] <=#2013-03-31#) ");
  struct Case {
    const char* name;
    TCountry country;
    const char* setting;  // nullptr: the default ("0")
    int isCorrection;
    bool hasCorrection, hasInvoiceDates, hasPeriodInvoiceDates, hasDocumentTypeConditions;
  };
  const Case cases[] = {
      {"Dutch correction", laNL, nullptr, 1, true, false, false, false},
      {"Czech correction, automatic", laCZ, "0", 1, false, true, false, false},
      {"Czech regular, automatic", laCZ, "0", 0, false, false, true, false},
      {"Czech correction, disabled", laCZ, "1", 1, true, false, false, false},
      {"Czech correction, other value", laCZ, "2", 1, false, false, false, false},
      {"Czech regular, other value", laCZ, "2", 0, false, false, false, true},
      {"Dutch regular", laNL, nullptr, 0, false, false, false, true},
  };
  for (const Case& k : cases) {
    if (k.setting) SetCzechCorrectionSetting(QLatin1String(k.setting));
    TVATBoxDetailsSelection s = FirstQuarter();
    s.Country = k.country;
    s.IsCorrection = k.isCorrection;
    s.ExcludeCorrectionDocuments = true;
    s.ExcludeRegularVATBoxes = true;
    const QString sql = AccessSelect(s);
    EXPECT_EQ(sql.contains(correction), k.hasCorrection) << k.name;
    EXPECT_EQ(sql.contains(invoiceDates), k.hasInvoiceDates) << k.name;
    EXPECT_EQ(sql.contains(periodInvoiceDates), k.hasPeriodInvoiceDates) << k.name;
    EXPECT_EQ(
        sql.contains(QStringLiteral(" AND CorrectionDocumentType is null  AND CorrectionDocumentType is not null ")),
        k.hasDocumentTypeConditions)
        << k.name;
  }
}

TEST_F(TempTableStatements, VATBoxDetailsOnTheServerSystems) {
  UseDialect(dt_Oracle);
  TVATBoxDetailsTempTableOnOracle oracle(nullptr, kSession, FirstQuarter());
  EXPECT_EQ(oracle.DBTempTableName(), QStringLiteral("VATBOX_0123456789ABCDEF0123456"));
  EXPECT_EQ(oracle.DBTempTableName().size(), 30);
  const QStringList load = oracle.GetLoadTableStatements();
  ASSERT_EQ(load.size(), 2);
  EXPECT_EQ(load[0], QStringLiteral("Delete from VATBOX_0123456789ABCDEF0123456"));
  EXPECT_TRUE(
      load[1].startsWith(QStringLiteral("Insert into VATBOX_0123456789ABCDEF0123456 SELECT row_number() over (order by "
                                        "Invoice_Properties.Invoice_Number), "
                                        " INVOICE_PROPERTIES.INVOICE_NUMBER,")))
      << qPrintable(load[1]);
  EXPECT_TRUE(load[1].contains(QStringLiteral("TO_DATE('2013/01/01', 'YYYY/MM/DD')"))) << qPrintable(load[1]);
  EXPECT_EQ(
      oracle.GetCreateTableSQL(),
      QStringLiteral("CREATE TABLE VATBOX_0123456789ABCDEF0123456 (ID number not null,Invoice_Number "
                     "nvarchar2(100) not null,Currency nvarchar2(3) not null,Extra_Currency nvarchar2(3),Box_Value "
                     "FLOAT not null,ProducedByVATCode varchar2(50) not null,VATCode nvarchar2(50),Value_Excl_VAT "
                     "FLOAT not null,Value_Excl_VAT_2 FLOAT,Value_VAT FLOAT not null,Value_VAT_2 FLOAT not "
                     "null,Company_Code nvarchar2(50) not null)"));
  EXPECT_EQ(
      TTempTableBase::GetOracleDropTableSQL(QStringLiteral("Recon_x")),
      QStringLiteral("declare tableCount number := 0;  begin select count(*) into tableCount from all_tables where "
                     "TABLE_NAME = 'RECON_X' AND OWNER = 'PELMO';  if tableCount > 0 then   execute immediate "
                     "'drop table RECON_X'; end if; end;"));

  UseDialect(dt_SqlServer);
  TVATBoxDetailsTempTableOnSqlServer server(nullptr, kSession, FirstQuarter());
  EXPECT_EQ(server.GetTableName(), QStringLiteral("#VATBoxDetails"));
  EXPECT_TRUE(server.GetCreateTableSQL().startsWith(QStringLiteral(
      "CREATE TABLE [dbo].#VATBoxDetails (ID int IDENTITY (1, 1) NOT NULL ,[Invoice Number] nvarchar(100)  COLLATE "
      "SQL_Latin1_General_CP1_CI_AS  not null,")))
      << qPrintable(server.GetCreateTableSQL());
  EXPECT_EQ(TTempTableBase::GetSqlServerCreateTableSQL(QStringLiteral("#VATBoxDetails"), QStringLiteral("CREATE X")),
            QStringLiteral("if object_id('tempdb..#VATBoxDetails') is not null drop table #VATBoxDetails  CREATE X"));
  EXPECT_TRUE(server.GetLoadTableStatements()[0].startsWith(
      QStringLiteral("Insert into #VATBoxDetails ([Invoice Number], [Currency], [Extra Currency], [Box Value], "
                     "ProducedByVATCode, VATCode, [Value Excl VAT], [Value Excl VAT 2], [Value VAT], [Value VAT 2], "
                     "[Company Code]) SELECT [Invoice Properties].[Invoice Number],")));
  EXPECT_EQ(
      server.GetSummationSQL(),
      QStringLiteral("SELECT Sum([Box Value]) as [Box Value] FROM #VATBoxDetails GROUP BY currency, [Extra Currency]"));
  TVATBoxDetailsTempTableOnSqlServer2005 server2005(nullptr, kSession, FirstQuarter());
  EXPECT_TRUE(server2005.GetLoadTableStatements()[0].startsWith(
      QStringLiteral("Insert into #VATBoxDetails SELECT [Invoice Properties].[Invoice Number],")));
  EXPECT_EQ(TVATBoxDetailsTempTableOnSqlServer2005::GetExportSQL(),
            QStringLiteral("select VATBoxDetails from dbo.VATBoxDetailsExport('.')"));

  UseDialect(dt_DB2);
  TVATBoxDetailsTempTableOnDB2 db2(nullptr, kSession, FirstQuarter());
  EXPECT_EQ(db2.GetTableName(), QStringLiteral("SESSION.VATBoxDetailsPaging_") + kSession);
  EXPECT_TRUE(db2.GetCreateTableSQL().contains(QStringLiteral("ID int GENERATED ALWAYS AS IDENTITY ")));
  EXPECT_TRUE(db2.GetCreateTableSQL().contains(QStringLiteral("Box_Value Double not null")));
  EXPECT_TRUE(db2.GetLoadTableStatements()[0].startsWith(QStringLiteral("INSERT INTO SESSION.VATBOXDETAILSPAGING_")));

  UseDialect(dt_MySQL);
  try {
    TVATBoxDetailsTempTableOnAccess mysql(nullptr, kSession, FirstQuarter());
    (void)mysql.GetCreateTableSQL();
    FAIL() << "MySQL has no temporary-table identity column";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("AddAutoIncrementColumn not yet implemented for the current database type"));
  }
}

TReconciliationSelection FirstQuarterLedger(TReconciliationType type) {
  TReconciliationSelection s;
  s.UserIds = QStringLiteral("1, 5");
  s.Country = laNL;
  s.ReconciliationType = type;
  s.TransactionStartDate = EncodeDate(2013, 1, 1);
  s.TransactionEndDate = EncodeDate(2013, 3, 31);
  s.ReporterCurrency = QStringLiteral("EUR");
  return s;
}

TEST_F(TempTableStatements, ReconciliationLedgersAndDisplayTypes) {
  TReconciliationTempTableOnAccess sales(nullptr, kSession, FirstQuarterLedger(recSales));
  EXPECT_EQ(
      sales.WhereClause(),
      QStringLiteral(" WHERE Documents.[User ID] IN (1, 5) AND (Documents.[Transaction Date] >= #2013-01-01#) AND "
                     "(Documents.[Transaction Date] <= #2013-03-31#) AND Reconciliation.LedgerType IN (0, 2) AND "
                     "Reconciliation.Country = 'NL'"));
  const QString salesLoad = sales.GetLoadTableStatements()[0];
  EXPECT_TRUE(
      salesLoad.contains(QStringLiteral("CustomerName, CustomerCountry, CustomerVATNumber as PartnerVATNumber,")));
  EXPECT_FALSE(salesLoad.contains(QStringLiteral("PartnerInvoiceNumber")));
  EXPECT_TRUE(salesLoad.endsWith(QStringLiteral("ORDER BY [Invoice Properties].[Invoice Number] ")));

  TReconciliationTempTableOnAccess purchases(nullptr, kSession, FirstQuarterLedger(recPurchases));
  EXPECT_TRUE(purchases.WhereClause().contains(QStringLiteral("Reconciliation.LedgerType IN (1, 3)")));
  const QString purchasesLoad = purchases.GetLoadTableStatements()[0];
  EXPECT_TRUE(purchasesLoad.contains(QStringLiteral("PartnerVATNumber, PartnerInvoiceNumber, Total")));
  EXPECT_TRUE(purchasesLoad.contains(QStringLiteral("SupplierVATNumber as PartnerVATNumber, SupplierInvoiceNumber, ")));

  const std::pair<TVATReturnDisplayType, const char*> displays[] = {
      {vrdShowAll, nullptr},
      {vrdOnlyNonCorrections, " AND Documents.CorrectionDocumentType is null"},
      {vrdCorrectionsInThisPeriod, " AND Documents.CorrectionDocumentType is not null"},
      {vrdShowCorrectionsGroupedByPeriod, nullptr},
      {vrdShowCorrectionsGroupedByPeriodIncludingOriginalDocuments, nullptr}};
  for (const auto& [display, condition] : displays) {
    TReconciliationSelection s = FirstQuarterLedger(recSales);
    s.DisplayType = display;
    TReconciliationTempTableOnAccess t(nullptr, kSession, s);
    EXPECT_EQ(t.WhereClause().endsWith(QStringLiteral("'NL'")), condition == nullptr) << display;
    if (condition) {
      EXPECT_TRUE(t.WhereClause().endsWith(QLatin1String(condition))) << display;
    }
    EXPECT_TRUE(t.GetBoxNamesSQL().contains(QStringLiteral(" AND [VAT Returns].Country = 'NL'"))) << display;
  }
}

TEST_F(TempTableStatements, ReconciliationOnTheServerSystems) {
  UseDialect(dt_Oracle);
  TReconciliationTempTableOnOracle oracle(nullptr, kSession, FirstQuarterLedger(recPurchases));
  EXPECT_EQ(oracle.DBTempTableName(), QStringLiteral("Recon_0123456789ABCDEF01234567"));
  const QString oracleLoad = oracle.GetLoadTableStatements()[0];
  EXPECT_TRUE(oracleLoad.startsWith(QStringLiteral(
      "INSERT INTO RECON_0123456789ABCDEF01234567 (ID, INVOICEDATE, INVOICENUMBER, PARTNER, PARTNERCOUNTRY, "
      "PARTNERVATNUMBER, TOTAL, TOTALEXCL, TOTALVAT, VATCODESUSED, TAXABLEBASISBOXESXML, VATBOXESXML) SELECT "
      "ROW_NUMBER() OVER (ORDER BY INVOICE_PROPERTIES.INVOICE_NUMBER) \"ID\", INVOICE_PROPERTIES.INVOICE_DATE "
      "INVOICEDATE,")))
      << qPrintable(oracleLoad);
  EXPECT_FALSE(oracleLoad.contains(QStringLiteral("ORDER BY INVOICENUMBER")));

  UseDialect(dt_DB2);
  TReconciliationTempTableOnDB2 db2(nullptr, kSession, FirstQuarterLedger(recSales));
  EXPECT_EQ(db2.GetTableName(), QStringLiteral("Recon_") + kSession);
  EXPECT_EQ(db2.GetTableName().size(), 38);
  EXPECT_TRUE(db2.GetCreateTableSQL().contains(QStringLiteral("TaxableBasisBoxesXML CLOB(20000000)")));
  EXPECT_TRUE(db2.GetLoadTableStatements()[0].endsWith(QStringLiteral("ORDER BY INVOICE_NUMBER ")));

  UseDialect(dt_SqlServer);
  TReconciliationTempTableOnSqlServer server(nullptr, kSession, FirstQuarterLedger(recSales));
  EXPECT_EQ(server.GetTableName(), QStringLiteral("#Reconciliation"));
  EXPECT_TRUE(server.GetCreateTableSQL().contains(QStringLiteral("VATBoxesXML ntext ")));
  EXPECT_TRUE(server.GetBoxNamesSQL().contains(QStringLiteral(" AND [VAT Returns].Country = N'NL'")));
  EXPECT_EQ(server.GetSummationSQL(),
            QStringLiteral("select Sum(Total) as Total, Sum(TotalExcl) as TotalExcl, Sum(TotalVAT) as TotalVAT   from "
                           "#Reconciliation"));
}

}  // namespace
