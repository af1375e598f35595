// Upgrade steps of versions -1 to 89: the version table itself, the checks that bring the
// oldest layouts to a common base, and the first columns, tables, indexes and migrations.

#include "foundation/engine_registry.h"
#include "foundation/log.h"
#include "sql/modify_table_query.h"
#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/sqlserver_reconciliation.h"
#include "warehouse/schema/upgrade_checks.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using namespace upgrade_checks;
using namespace upgrade_named;

using Step = TUpgradeStep;

void Named(Step& s, const char* name, void (*body)(Step&)) {
  s.Named(QLatin1String(name), [&] { body(s); });
}

// Index statements of one row: per dialect the text, executed without logging; none on MySQL.
void IndexRow(Step& s, const char* access, const char* sqlServer, const char* oracle, bool db2) {
  switch (s.DT) {
    case dt_Access: s.ExecRaw(QLatin1String(access), false); break;
    case dt_SqlServer: s.ExecRaw(QLatin1String(sqlServer), false); break;
    case dt_Oracle: s.ExecRaw(QLatin1String(oracle), false); break;
    case dt_DB2:
      if (db2) s.ExecRaw(QLatin1String(oracle) + QStringLiteral(" COLLECT STATISTICS "), false);
      break;
    case dt_MySQL: break;
  }
}

}  // namespace

void AddUpgradeSteps0To89(TUpgradeStepTable& t) {
  auto add = [&t](int v, std::function<void(Step&)> f) { AddUpgradeStep(t, v, std::move(f)); };

  add(-1, [](Step& s) { s.CreateTable(QStringLiteral("Database State"), {{"Version", "integer"}}); });
  add(0, [](Step& s) { s.Exec(QStringLiteral("INSERT INTO [Database State] (Version) VALUES (-1)")); });
  add(1, [](Step& s) {
    Named(s, "CheckForExtrastatTables", CheckForExtrastatTables);
    Named(s, "CheckForAdditionalReferenceErrorTable", CheckForAdditionalReferenceErrorTable);
    Named(s, "CheckForXMLErrorTable", CheckForXMLErrorTable);
    Named(s, "CheckForInboxTable", CheckForInboxTable);
    Named(s, "CheckForInvoiceLinesTable", CheckForInvoiceLinesTable);
    Named(s, "CheckForLedgersTable", CheckForLedgersTable);
    Named(s, "CheckForParentDocuments", CheckForParentDocuments);
    Named(s, "CheckForGoodType", CheckForGoodType);
    Named(s, "CheckForItemType", CheckForItemType);
    Named(s, "CheckForTransactionType", CheckForTransactionType);
    Named(s, "CheckForVATReversed", CheckForVATReversed);
    Named(s, "CheckForDocumentTypeColumn", CheckForDocumentTypeColumn);
    Named(s, "CheckForIntrastatDataColumns", CheckForIntrastatDataColumns);
    Named(s, "CheckForProcessingDate", CheckForProcessingDate);
  });
  add(2, [](Step& s) { Named(s, "CheckForErrorLogParentFileID", CheckForErrorLogParentFileID); });
  add(3, [](Step& s) { Named(s, "CheckForReportingCombinations", CheckForReportingCombinations); });
  add(4, [](Step& s) {
    Named(s, "CheckForErrorPath", CheckForErrorPath);
    Named(s, "CheckForReporterID", CheckForReporterID);
  });
  add(7, [](Step& s) {
    s.AddColumns(QStringLiteral("ReportingCombinations"), {{"DeductibleVAT", "float"}, {"GoodType", "integer", true, "0"}});
  });
  add(8, [](Step& s) { s.AddColumns(QStringLiteral("VAT Returns"), {{"DeclarationType", "integer"}}); });
  add(9, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"MainVATCode", "integer"}}); });
  add(11, [](Step& s) { s.AddColumns(QStringLiteral("VAT Returns"), {{"ProducedByVATCode", "varchar(50)"}}); });
  add(12, [](Step& s) {
    s.CreateTable(QStringLiteral("CompanyCombinations"),
                  {{"ID", "integer", false, "0"}, {"CompID", "integer", false}, {"DivID", "integer", false}});
  });
  add(13, [](Step& s) { s.AddColumns(QStringLiteral("Error Log"), {{"MessageType", "integer", true, "0"}}); });
  add(14, [](Step& s) {
    Named(s, "CheckForReportingCombinationsFlowTypeAndZarnTansActionID",
          CheckForReportingCombinationsFlowTypeAndZarnTansActionID);
  });
  add(15, [](Step& s) { s.AddColumns(QStringLiteral("Ledgers"), {{"ProducedByInvoiceLineID", "integer"}}); });
  add(16, [](Step& s) {
    for (const char* table : {"VAT Returns", "Extrastat", "Intrastat", "Quarterly Sales Listing", "Customer Listing"})
      s.AddColumns(QLatin1String(table), {{"ProducedByInvoiceLineID", "integer"}});
  });
  add(17, [](Step& s) { s.AddColumns(QStringLiteral("Inbox"), {{"ParentDocumentID", "integer"}}); });
  add(18, [](Step& s) { s.AddColumns(QStringLiteral("Ledgers"), {{"AdditionalDocumentNumber", "integer"}}); });
  add(19, [](Step& s) {
    s.CreateTable(QStringLiteral("VATReturnHistory"), {{"ID", "integer", false},
                                                       {"UserID", "integer", false},
                                                       {"DateSaved", "datetime", false},
                                                       {"Country", "varchar(4)", false},
                                                       {"BoxName", "varchar(15)", false},
                                                       {"BoxValue", "float", false},
                                                       {"BoxType", "integer", false},
                                                       {"DeclarationType", "integer", true, "1"},
                                                       {"Correction", "integer", true, "0"}});
  });
  add(21, [](Step& s) {
    s.AddColumns(QStringLiteral("VATReturnHistory"), {{"VATReturnPeriod", "integer"}, {"VATReturnYear", "integer"}});
  });
  add(22, [](Step& s) {
    s.CreateTable(QStringLiteral("EngineTransactionLog"), {{"ID", "integer", false},
                                                           {"DateProcessed", "datetime", false},
                                                           {"InputXML", "ntext", false},
                                                           {"OutputXML", "ntext", false}});
  });
  add(23, [](Step& s) {
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("ParentFiles"));
    q.AlterVarCharColumn(QStringLiteral("Filename"), 255, true);
    s.ExecRaw(q.GetQueryText());
  });
  add(24, [](Step& s) {
    s.CreateTable(QStringLiteral("UserAuthorizedCompanies"),
                  {{"UserID", "varchar(150)", false}, {"CompanyID", "integer", false}});
  });
  add(25, [](Step& s) {
    s.AddColumns(QStringLiteral("Invoice Properties"), {{"SortInvoiceNumber", "decimal(28,0)"}});
    Named(s, "ConvertInvoiceNumberToSortInvoiceNumber", ConvertInvoiceNumberToSortInvoiceNumber);
    StartDatabaseVersion = 26;
  });
  add(26, [](Step& s) { s.AddColumns(QStringLiteral("Ledgers"), {{"InvoiceNumberForAutoDocument", "varchar(200)"}}); });
  add(27, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"StartDate", "datetime"}}); });
  add(28, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"VATRateType", "integer", true, "0"}}); });
  t.Add(29, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral(
        "CREATE CLUSTERED INDEX [Companies_ID_ClusteredIndex] ON [dbo].[Companies] ([ID] ASC) ON [PRIMARY] "
        "CREATE NONCLUSTERED INDEX [Documents_ID_Index] ON [dbo].[Documents] ([ID] ASC) ON [PRIMARY] "
        "CREATE NONCLUSTERED INDEX [Documents_UserID_ID_Index] ON [dbo].[Documents] ([User ID] ASC, [ID] ASC) ON [PRIMARY] "
        "CREATE NONCLUSTERED INDEX [InvoiceProperties_InvoiceNr_DocumentId_Index] ON [dbo].[Invoice Properties] "
        "([Invoice Number] ASC, [Document ID] ASC) ON [PRIMARY]"));
  });
  add(30, [](Step& s) { s.AddColumns(QStringLiteral("Quarterly Sales Listing"), {{"ListingType", "integer", true, "0"}}); });
  add(31, [](Step& s) {
    s.CreateTable(QStringLiteral("ExchangeRateConversions"), {{"Currency1", "varchar(5)", false},
                                                              {"Currency2", "varchar(5)", false},
                                                              {"ExchangeRate", "float", false},
                                                              {"StartDate", "integer", false, "0"}});
  });
  add(32, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"LineVATCode", "varchar(50)"}}); });
  add(33, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"ItemType", "integer", true, "0"}}); });
  add(34, [](Step& s) {
    Named(s, "CheckForExchangeRateConversionsID", CheckForExchangeRateConversionsID);
    Named(s, "FillExchangeRateConversionsID", FillExchangeRateConversionsID);
  });
  add(35, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"VATCodeFlow", "integer", true, "0"}}); });
  add(36, [](Step& s) { Named(s, "CreateTableExtraReport", CreateTableExtraReport); });
  add(37, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"ExtraReports", "ntext"}}); });
  add(38, [](Step& s) { Named(s, "CreateTableReportingSettings", CreateTableReportingSettings); });
  add(39, [](Step& s) {
    if (ReadDatabaseTypeSetting() == dt_Access) return;
    Named(s, "CreateReconciliationVAT_Intrastat", CreateReconciliationVAT_Intrastat);
  });
  add(40, [](Step& s) { Named(s, "AddPrimaryKeyToLedgersTable", AddPrimaryKeyToLedgersTable); });
  add(41, [](Step& s) { s.AddColumns(QStringLiteral("Inbox"), {{"ReporterName", "varchar(50)"}}); });
  add(42, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"ReporterName", "varchar(50)"}}); });
  add(43, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"RevisionCode", "integer", true, "0"}}); });
  add(44, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"FixedAsset", "integer", true, "0"}}); });
  add(45, [](Step& s) { s.AddColumns(QStringLiteral("Database State"), {{"TestFile", "ntext"}}); });
  add(46, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"AccountNumber", "varchar(50)"}}); });
  add(47, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"TaxNumber", "varchar(100)"}}); });
  add(48, [](Step& s) {
    s.AddColumns(QStringLiteral("VATReturnHistory"), {{"VATReturnStartDate", "datetime"}, {"VATReturnEndDate", "datetime"}});
  });
  add(49, [](Step& s) { Named(s, "UpdateVATReturnHistoryTable", UpdateVATReturnHistoryTable); });
  add(50, [](Step& s) { s.AddColumns(QStringLiteral("VATReturnHistory"), {{"VATReturnSavedBy", "varchar(50)"}}); });
  add(51, [](Step& s) { s.AddColumns(QStringLiteral("Database State"), {{"ReportingStateCounter", "integer", false, "0"}}); });
  add(52, [](Step& s) { s.AddColumns(QStringLiteral("Error Log"), {{"DatabaseVersion", "integer"}}); });
  // The keys are added only where the table has none yet: a warehouse whose Invoice Lines were
  // created by the check of version 1 already holds its key.
  t.Add(53, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral("If IndexProperty(Object_Id('dbo.[Documents]'), 'Documents_ID_Index', 'IndexID') Is Not Null DROP "
                             "INDEX [Documents].[Documents_ID_Index]"));
    for (const char* table : {"Documents", "Invoice Lines", "Invoice Properties"})
      s.ExecRaw(QStringLiteral("IF OBJECTPROPERTY(OBJECT_ID(N'[dbo].[%1]'), 'TableHasPrimaryKey') = 0 ALTER TABLE [dbo].[%1] "
                               "ADD CONSTRAINT [PK_%1] PRIMARY KEY CLUSTERED ([ID] ASC) ON [PRIMARY]")
                    .arg(QLatin1String(table)));
  });
  add(54, [](Step& s) {
    s.CreateTable(QStringLiteral("VATNumberDueDates"), {{"VATNumberDueDatesID", "auto-increment"},
                                                        {"VATNumberID", "integer", false},
                                                        {"ReturnType", "integer", false},
                                                        {"ReturnDay", "integer", false, "1"},
                                                        {"ReturnPeriod", "integer", false, "1"}});
    s.OracleSequenceAndTrigger(QStringLiteral("VATNumberDueDates"), QStringLiteral("VATNumberDueDatesID"));
    Named(s, "AddDueDatesForExistingVATNumbers", AddDueDatesForExistingVATNumbers);
  });
  add(55, [](Step& s) {
    s.AddColumns(QStringLiteral("Documents"), {{"StoreReportingDocument", "ntext"}, {"DatabaseVersion", "integer"}});
  });
  add(56, [](Step& s) {
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("Documents"));
    q.AddDropColumn(QStringLiteral("StoreReportingDocument"));
    s.ExecRaw(q.GetQueryText());
  });
  add(57, [](Step& s) {
    s.CreateTable(QStringLiteral("Reconciliation"), {{"ID", "integer", false},
                                                     {"DocumentID", "integer", false},
                                                     {"ReconciliationType", "integer", false},
                                                     {"Country", "nvarchar(4)", false},
                                                     {"Partner", "nvarchar(200)", false},
                                                     {"PartnerCountry", "nvarchar(4)", false},
                                                     {"PartnerVAT", "nvarchar(100)"},
                                                     {"TotalValue", "float", false},
                                                     {"TotalValueExclVAT", "float", false},
                                                     {"TotalVAT", "float", false},
                                                     {"VATCodesUsed", "nvarchar(255)"}});
  });
  add(58, [](Step& s) { s.AddColumns(QStringLiteral("Error Log"), {{"ErrorID", "varchar(10)"}}); });
  add(59, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Properties"), {{"ExchangeRateDateUsed", "datetime"}}); });
  t.Add(60, dt_SqlServer, [](TUpgradeStepContext&) {
    LogMessage(QStringLiteral("Start CreateSAPIntrastatReconciliationSP"));
    LogMessage(QStringLiteral("Finished CreateSAPIntrastatReconciliationSP"));
  });
  add(61, [](Step& s) { Named(s, "FillReportingCombinationsFixedAsset", FillReportingCombinationsFixedAsset); });
  add(62, [](Step& s) {
    s.ExecRaw(QStringLiteral("DROP TABLE Reconciliation"));
    s.AddColumns(QStringLiteral("Invoice Properties"),
                 {{"VAT Number Used By Customer", "varchar(50)"}, {"VAT Number Used By Supplier", "varchar(50)"}});
  });
  add(63, [](Step& s) {
    s.CreateTable(QStringLiteral("IntrastatToVATReference"),
                  {{"ID", "auto-increment"}, {"IntrastatNumber", "varchar(50)"}, {"VATNumber", "varchar(50)"}});
  });
  add(64, [](Step& s) {
    s.AddColumns(QStringLiteral("IntrastatToVATReference"), {{"UserID", "integer"}, {"FiscalYear", "integer"}});
  });
  t.Add(65, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral(
        "CREATE NONCLUSTERED INDEX [IntrastatToVATReference_UserID_FiscalYear] ON [dbo].[IntrastatToVATReference] "
        "([UserID] ASC, [FiscalYear] ASC) ON [PRIMARY] "
        "CREATE NONCLUSTERED INDEX [IntrastatToVATReference_IntrastatNumber_VATNumber] ON [dbo].[IntrastatToVATReference] "
        "([IntrastatNumber] ASC, [VATNumber] ASC) ON [PRIMARY]"));
  });
  t.Add(66, dt_SqlServer, [](TUpgradeStepContext&) {
    LogMessage(QStringLiteral("Start CreateSAPIntrastatReconciliationSP2"));
    LogMessage(QStringLiteral("Finished CreateSAPIntrastatReconciliationSP2"));
  });
  static const std::vector<TUpgradeColumn> listingHistory = {{"ID", "auto-increment"},
                                                             {"UserID", "integer", false},
                                                             {"Country", "varchar(4)", false},
                                                             {"ReturnType", "integer", false, "0"},
                                                             {"ReturnYear", "integer", false},
                                                             {"ReturnPeriod", "integer", false},
                                                             {"ReturnPeriodType", "integer", false},
                                                             {"DateSaved", "datetime", false},
                                                             {"SavedBy", "varchar(250)", false},
                                                             {"CRC", "varchar(40)"}};
  add(67, [](Step& s) {
    s.CreateTable(QStringLiteral("LocalListingHistory"), listingHistory);
    s.CreateTable(QStringLiteral("LocalListingHistoryLines"), {{"ID", "auto-increment"},
                                                               {"LocalListingHistoryID", "integer", false},
                                                               {"VATNumber", "varchar(50)"},
                                                               {"TotalValue", "float"},
                                                               {"TotalValueExclVAT", "float"},
                                                               {"TotalVAT", "float"}});
  });
  add(68, [](Step& s) {
    s.CreateTable(QStringLiteral("ICListingHistory"), listingHistory);
    s.CreateTable(QStringLiteral("ICListingHistoryLines"), {{"ID", "auto-increment"},
                                                            {"ICListingHistoryID", "integer", false},
                                                            {"VATNumber", "varchar(50)"},
                                                            {"Amount", "float"},
                                                            {"Triangulation", "integer", true, "0"},
                                                            {"ReturnType", "integer", true, "0"}});
  });
  add(69, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Properties"), {{"AutofatturaNumber", "varchar(100)"}}); });
  add(70, [](Step& s) { s.AddColumns(QStringLiteral("Customer Listing"), {{"ListingType", "integer", true, "0"}}); });
  add(71, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"ReporterType", "integer", true, "0"}}); });
  add(72, [](Step& s) { Named(s, "FillReporterTypeField", FillReporterTypeField); });
  add(73, [](Step& s) { Named(s, "UpdateReportingCombinationsStartDate", UpdateReportingCombinationsStartDate); });
  add(74, [](Step& s) {
    s.CreateTable(QStringLiteral("Reconciliation"), {{"ID", "auto-increment"},
                                                     {"DocumentID", "integer", false},
                                                     {"Country", "varchar(4)", false},
                                                     {"ProducedByVATCode", "varchar(250)"},
                                                     {"LedgerType", "integer", false},
                                                     {"SupplierName", "nvarchar(100)"},
                                                     {"SupplierCountry", "nvarchar(4)"},
                                                     {"SupplierVATNumber", "nvarchar(30)"},
                                                     {"CustomerName", "nvarchar(100)"},
                                                     {"CustomerCountry", "nvarchar(4)"},
                                                     {"CustomerVATNumber", "nvarchar(30)"},
                                                     {"Currency", "varchar(4)", false},
                                                     {"Total", "float", false},
                                                     {"TaxableBasis", "float", false},
                                                     {"VAT", "float", false},
                                                     {"DeductibleVAT", "float", false},
                                                     {"NonDeductibleVAT", "float", false},
                                                     {"ReversedVAT", "float", false},
                                                     {"TaxableBasisBoxesXML", "ntext"},
                                                     {"VATBoxesXML", "ntext"}},
                  true);
  });
  add(75, [](Step& s) {
    Named(s, "UpdateBEVATNumbersInCustomerListingTo10Digits", UpdateBEVATNumbersInCustomerListingTo10Digits);
  });
  t.Add(76, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    Named(s, "UpdateInvoiceLinesDataTypesOnAccess", UpdateInvoiceLinesDataTypesOnAccess);
  });
  add(77, [](Step& s) { Named(s, "RemoveEstVATBoxesUnderBelgianVATReturn", RemoveEstVATBoxesUnderBelgianVATReturn); });
  add(79, [](Step& s) { Named(s, "RemoveEstVATBoxesUnderBelgianVATReturn", RemoveEstVATBoxesUnderBelgianVATReturn); });
  add(81, [](Step& s) {
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("Customer Listing"));
    q.AddDropColumn(QStringLiteral("Amount"));
    s.ExecRaw(q.GetQueryText());
  });
  add(82, [](Step& s) { Named(s, "AddRefundFieldToReportingCombinations", AddRefundFieldToReportingCombinations); });
  add(83, [](Step& s) {
    IndexRow(s,
             "CREATE INDEX [IX_DocIDInvNrInvDate] ON [Invoice Properties]([Document ID] ASC, [Invoice Number] ASC, [Invoice "
             "Date] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_DocIDInvNrInvDate] ON [dbo].[Invoice Properties]([Document ID] ASC, [Invoice "
             "Number] ASC, [Invoice Date] ASC) on [primary]",
             "CREATE INDEX IX_DocIDInvNrInvDate ON Invoice_Properties(Document_ID, Invoice_Number, Invoice_Date)", true);
  });
  add(84, [](Step& s) {
    IndexRow(s, "CREATE INDEX [IX_DocIDCountryLedgerType] ON [Reconciliation] ([DocumentID] ASC, [Country] ASC, [LedgerType] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_DocIDCountryLedgerType] ON [dbo].[Reconciliation] ([DocumentID] ASC, [Country] "
             "ASC, [LedgerType] ASC) on [primary]",
             "CREATE INDEX IX_DocIDCountryLedgerType ON Reconciliation(DocumentID, Country, LedgerType)", true);
  });
  add(85, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Properties"), {{"SupplierInvoiceNumber", "varchar(100)"}}); });
  add(86, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"RefundType", "integer"}}); });
  add(87, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"OriginalTransactionDate", "datetime"}}); });
  add(88, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"CorrectionDocumentType", "integer"}}); });
  add(89, [](Step& s) {
    s.AddColumns(QStringLiteral("Quarterly Sales Listing"), {{"ListingLineType", "integer", true, "0"}});
  });
}
