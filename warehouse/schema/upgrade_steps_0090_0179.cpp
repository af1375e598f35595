// Upgrade steps of versions 90 to 179: the EC-listing line type, the third currency's amounts,
// the on-hold, user, refund and attachment tables, the refund-listing columns and more indexes.

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/upgrade_checks.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QVariant>

#include <map>

namespace {

using namespace upgrade_named;
using Step = TUpgradeStep;

void Named(Step& s, const char* name, void (*body)(Step&)) {
  s.Named(QLatin1String(name), [&] { body(s); });
}

// Index statements of one row: per dialect the text, executed without logging; none on MySQL
// and DB2.
void IndexRow(Step& s, const char* access, const char* sqlServer, const char* oracle) {
  switch (s.DT) {
    case dt_Access: s.ExecRaw(QLatin1String(access), false); break;
    case dt_SqlServer: s.ExecRaw(QLatin1String(sqlServer), false); break;
    case dt_Oracle: s.ExecRaw(QLatin1String(oracle), false); break;
    default: break;
  }
}

void DropColumn(Step& s, const char* table, const char* column) {
  TAlterTableQuery q(s.DT);
  q.SetTable(QLatin1String(table));
  q.AddDropColumn(QLatin1String(column));
  s.ExecRaw(q.GetQueryText());
}

void InsertRole(Step& s, int id, const char* role) {
  TInsertQuery q(QStringLiteral("UserRoles"), s.DT);
  q.AddIntegerField(QStringLiteral("ID"), id);
  q.AddUnicodeStringField(QStringLiteral("Role"), QLatin1String(role));
  s.ExecRaw(q.GetQueryText(), false);
}

// The columns of the refund-properties table that are numbers; every other one is text.
bool IsRefundPropertiesNumber(const QString& column) {
  return column.compare(QLatin1String("VATNumberID"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("Bank_OwnerType"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("Repres_IDTypeAuthorized"), Qt::CaseInsensitive) == 0;
}

const char* const kRefundPropertiesColumns[] = {
    "VATNumberID",      "Bank_IBAN",        "Bank_BIC",       "Bank_Currency",           "Bank_Country",
    "Bank_OwnerName",   "Bank_OwnerType",   "Business_Nace",  "Repres_Name",             "Repres_Addres",
    "Repres_Country",   "Repres_EMail",     "Repres_ID",      "Repres_IDCountry",        "Repres_IDTypeAuthorized",
    "Repres_IDDescr",   "Repres_Addres_Nr", "Repres_Addres_Zip", "Repres_Addres_City"};

// Version 132 re-creates the refund properties in their current layout; the rows stored
// before are carried into it, column by column where the earlier layout had the column.
void RecreateRefundProperties(Step& s) {
  std::vector<std::map<QString, QVariant>> rows;
  {
    TWarehouseQuery* q = s.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, TQuery::FormatQuery(QStringLiteral("SELECT * FROM VATNumbersRefundProperties"), s.DT))) {
      for (q->First(); !q->Eof(); q->Next()) {
        std::map<QString, QVariant> row;
        for (const char* column : kRefundPropertiesColumns) {
          const TADOField f = q->FindField(QLatin1String(column));
          if (f.IsValid() && !f.IsNull()) row[QLatin1String(column)] = f.Value();
        }
        rows.push_back(std::move(row));
      }
    }
    q->Close();
  }
  s.ExecRaw(QStringLiteral("DROP TABLE VATNumbersRefundProperties"), false);
  if (s.Is(dt_Oracle)) s.ExecRaw(QStringLiteral("DROP SEQUENCE SEQ_VATNUMBERSREFUNDPROPERTIES"), false);
  if (VATNumbersRefundPropertiesTableExists(s)) return;
  Named(s, "CreateVATNumbersRefundPropertiesTable", CreateVATNumbersRefundPropertiesTable);
  for (const auto& row : rows) {
    if (!row.count(QStringLiteral("VATNumberID"))) continue;  // a row without its VAT number cannot be kept
    TInsertQuery insert(QStringLiteral("VATNumbersRefundProperties"), s.DT);
    for (const auto& [column, value] : row) {
      if (IsRefundPropertiesNumber(column))
        insert.AddIntegerField(column, value.toInt());
      else
        insert.AddUnicodeStringField(column, value.toString());
    }
    s.ExecRaw(insert.GetQueryText());
  }
}

}  // namespace

void AddUpgradeSteps90To179(TUpgradeStepTable& t) {
  auto add = [&t](int v, std::function<void(Step&)> f) { AddUpgradeStep(t, v, std::move(f)); };

  add(90, [](Step& s) { Named(s, "FillICListingLineTypeField", FillICListingLineTypeField); });
  add(91, [](Step& s) { DropColumn(s, "Quarterly Sales Listing", "Triangulation"); });
  add(92, [](Step& s) {
    switch (s.DT) {
      case dt_SqlServer:
        s.ExecRaw(QStringLiteral("EXEC sp_rename 'dbo.ICListingHistoryLines.[Triangulation]', 'ListingLineType', 'COLUMN'"));
        break;
      case dt_Oracle:
        s.ExecRaw(QStringLiteral("ALTER TABLE ICListingHistoryLines RENAME COLUMN Triangulation to ListingLineType"));
        break;
      case dt_Access:
        s.AddColumns(QStringLiteral("ICListingHistoryLines"), {{"ListingLineType", "integer", true, "0"}});
        break;
      default:
        break;
    }
  });
  add(93, [](Step& s) { Named(s, "FillICListingLineTypeFieldHistory", FillICListingLineTypeFieldHistory); });
  t.Add(94, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    DropColumn(s, "ICListingHistoryLines", "Triangulation");
  });
  add(95, [](Step& s) { Named(s, "AddIntrastatIndexes", AddIntrastatIndexes); });
  add(96, [](Step& s) { s.AddColumns(QStringLiteral("Delete Log"), {{"ReporterID", "varchar(250)"}}); });
  add(97, [](Step& s) {
    s.AddColumns(QStringLiteral("Invoice Properties"), {{"Currency3", "varchar(3)"},
                                                        {"Total Value excl VAT 3", "float"},
                                                        {"Total Value 3", "float"},
                                                        {"Commission 3", "float"}});
  });
  add(98, [](Step& s) {
    s.AddColumns(QStringLiteral("Invoice Lines"), {{"Value Excl VAT 3", "float"},
                                                   {"Value Taxable Basis 3", "float"},
                                                   {"Value VAT 3", "float"},
                                                   {"Value Deductible VAT 3", "float"},
                                                   {"Value Non Deductible VAT 3", "float"},
                                                   {"VATReversed3", "float"}});
  });
  add(99, [](Step& s) {
    s.AddColumns(QStringLiteral("Intrastat Lines"),
                 {{"Commercial Value 3", "float"}, {"Statistical Value 3", "float"}, {"HireWorkValue3", "float"}});
  });
  add(100, [](Step& s) {
    s.AddColumns(QStringLiteral("Documents"), {{"ReportingDocumentType", "integer"}});
    s.AddColumns(QStringLiteral("Error Log"), {{"ReportingDocumentType", "integer"}});
  });
  add(101, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"HouseNumber", "varchar(250)"}}); });
  add(102, [](Step& s) {
    s.AddColumns(QStringLiteral("ReportingCombinations"), {{"VATCodeForVATUnit", "integer", true, "0"}});
    Named(s, "FillVATCodeForVATUnitField", FillVATCodeForVATUnitField);
  });
  add(103, [](Step& s) {
    s.CreateTable(QStringLiteral("DocumentsOnHold"), {{"ID", "auto-increment"},
                                                      {"DocumentName", "varchar(100)", false},
                                                      {"XML", "ntext", false},
                                                      {"ParentDocumentID", "integer", false},
                                                      {"ReporterID", "integer", false},
                                                      {"NoProcessingBefore", "datetime"}},
                  true);
  });
  add(104, [](Step& s) {
    s.CreateTable(QStringLiteral("CountriesOnHold"),
                  {{"ID", "auto-increment"}, {"Country", "varchar(4)", false}, {"OnHoldDate", "datetime"}}, true);
  });
  add(105, [](Step& s) { s.AddColumns(QStringLiteral("Changes Log"), {{"ReporterName", "varchar(50)"}}); });
  add(106, [](Step& s) {
    s.Named(QStringLiteral("SetAllCountriesOnHold 2010"), [&] { SetAllCountriesOnHold(s, EncodeDate(2010, 1, 1)); });
  });
  add(107, [](Step& s) { Named(s, "ChangeRefundTypeDataType", ChangeRefundTypeDataType); });
  add(108, [](Step& s) {
    IndexRow(s, "CREATE INDEX [IX_CompID_Country] ON [VAT Numbers] ([Company ID] ASC, [Country] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_CompID_Country] ON [dbo].[VAT Numbers] ([Company ID] ASC, [Country] ASC)",
             "CREATE INDEX IX_CompID_Country ON VAT_Numbers (Company_ID, Country)");
  });
  add(109, [](Step& s) {
    IndexRow(s, "CREATE INDEX [IX_InvPropID] ON [Invoice Lines]([Invoice properties ID] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_InvPropID] ON [dbo].[Invoice Lines]([Invoice properties ID] ASC)",
             "CREATE INDEX IX_InvPropID ON Invoice_Lines(Invoice_properties_ID)");
  });
  add(110, [](Step& s) {
    s.CreateTable(QStringLiteral("UserAuthorization"), {{"UserName", "nvarchar(150)", false}, {"RoleID", "integer", false}});
  });
  add(111, [](Step& s) {
    s.CreateTable(QStringLiteral("UserRoles"), {{"ID", "integer", false}, {"Role", "nvarchar(100)", false}});
  });
  add(112, [](Step& s) { InsertRole(s, 1, "ReportingAdministrators"); });
  add(113, [](Step& s) { InsertRole(s, 2, "ReportingUsers"); });
  add(114, [](Step& s) { InsertRole(s, 3, "ReportingReaders"); });
  add(115, [](Step& s) { s.AddColumns(QStringLiteral("Database State"), {{"LatestSXCLVersion", "varchar(12)"}}); });
  add(117, [](Step& s) {
    s.CreateTable(QStringLiteral("RefundListing"), {{"ID", "auto-increment"},
                                                    {"DocumentID", "integer", true, "0"},
                                                    {"RefundCountry", "varchar(2)"},
                                                    {"SupplierInvoiceNumber", "nvarchar(200)"},
                                                    {"SupplierName", "nvarchar(200)"},
                                                    {"SupplierAddress", "nvarchar(200)"},
                                                    {"SupplierVATNumber", "nvarchar(200)"},
                                                    {"SupplierTaxNumber", "nvarchar(200)"},
                                                    {"SupplierCountry", "nvarchar(200)"},
                                                    {"InvoiceDate", "datetime"},
                                                    {"InvoiceNumber", "nvarchar(200)"},
                                                    {"TaxableBasis", "float"},
                                                    {"VAT", "float"},
                                                    {"VATDeductible", "float"},
                                                    {"Currency", "nvarchar(4)"},
                                                    {"DeductionRate", "float"},
                                                    {"NatureOfItem", "nvarchar(10)"},
                                                    {"VATCode", "nvarchar(100)"},
                                                    {"Description", "nvarchar(200)"},
                                                    {"SupplierVATNumberIssuedBy", "nvarchar(200)"},
                                                    {"RefundDocumentType", "integer"}},
                  true);
  });
  add(118, [](Step& s) {
    s.CreateTable(QStringLiteral("AttachedDocuments"), {{"ID", "auto-increment"},
                                                        {"DocumentID", "integer", false},
                                                        {"AttachedDocumentName", "nvarchar(200)", false},
                                                        {"AttachedDocument", "blob"}},
                  true);
    upgrade_checks::CheckForAttachedDocumentsTable(s);
  });
  add(121, [](Step& s) {
    s.AddColumns(QStringLiteral("RefundListing"), {{"DescriptionLanguage", "nvarchar(5)"},
                                                   {"ImportDocumentNumber", "nvarchar(250)"},
                                                   {"ImportReferenceInformation", "nvarchar(250)"}});
  });
  add(122, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"ECListingFrequency", "integer", true, "0"}}); });
  add(123, [](Step& s) { Named(s, "SetExistingVATNumbersECListingFrequency", SetExistingVATNumbersECListingFrequency); });
  add(124, [](Step& s) {
    s.AddColumns(QStringLiteral("AttachedDocuments"), {{"AttachedDocumentDescription", "nvarchar(250)"}});
  });
  add(125, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"TaxNumberCountry", "nvarchar(5)"}}); });
  add(126, [](Step& s) {
    s.AddColumns(QStringLiteral("RefundListing"), {{"SupplierAddress_Nr", "nvarchar(50)"},
                                                   {"SupplierAddress_Zip", "nvarchar(50)"},
                                                   {"SupplierAddress_City", "nvarchar(150)"},
                                                   {"SupplierTAXNumberIssuedBy", "nvarchar(5)"}});
  });
  add(127, [](Step& s) {
    s.AddColumns(QStringLiteral("RefundListing"), {{"ProRata", "float"}, {"RefundingCountry", "nvarchar(5)"}});
  });
  add(128, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"ProRata", "float"}}); });
  add(129, [](Step& s) { Named(s, "SetDefaultProRata", SetDefaultProRata); });
  add(130, [](Step& s) {
    s.Named(QStringLiteral("ChangeLengthVATCodeFieldsDocumentsTable"), [&] {
      TSchemaChangeOperations ops(s.Module);
      ops.AlterNVarCharColumn(QStringLiteral("Documents"), QStringLiteral("VATCode"), 50, true, s.Query);
      ops.AlterNVarCharColumn(QStringLiteral("Documents"), QStringLiteral("Second VATCode"), 50, true, s.Query);
    });
  });
  add(131, [](Step& s) {
    if (!VATNumbersRefundPropertiesTableExists(s))
      Named(s, "CreateVATNumbersRefundPropertiesTable", CreateVATNumbersRefundPropertiesTable);
  });
  add(132, [](Step& s) {
    if (VATNumbersRefundPropertiesTableExists(s)) {
      RecreateRefundProperties(s);
      return;
    }
    Named(s, "CreateVATNumbersRefundPropertiesTable", CreateVATNumbersRefundPropertiesTable);
  });
  add(133, [](Step& s) {
    IndexRow(s,
             "CREATE INDEX [IX_ErrorLog_InvoiceNumber] ON [Error Log] ([Invoice Number] ASC, [Transaction Date] ASC, "
             "[Reporter ID] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_ErrorLog_InvoiceNumber] ON [dbo].[Error Log] ([Invoice Number] ASC, "
             "[Transaction Date] ASC, [Reporter ID] ASC)",
             "CREATE INDEX IX_ErrorLog_InvoiceNumber ON Error_Log (Invoice_Number, Transaction_Date, Reporter_ID)");
  });
  add(134, [](Step& s) { s.AddColumns(QStringLiteral("Database State"), {{"LatestTKVersion", "varchar(12)"}}); });
  add(135, [](Step& s) {
    s.Named(QStringLiteral("ChangeLengthVATCodeInVATReturnsTable"), [&] {
      TSchemaChangeOperations(s.Module).AlterNVarCharColumn(QStringLiteral("VAT Returns"), QStringLiteral("Box Name"), 50,
                                                            true, s.Query);
    });
  });
  add(136, [](Step& s) { Named(s, "RemoveSpacesFromVATBoxNames", RemoveSpacesFromVATBoxNames); });
  add(137, [](Step& s) { Named(s, "CreateDocumentIDIndexes", CreateDocumentIDIndexes); });
  add(138, [](Step& s) { Named(s, "UpdateCountryCodeGR2EL4Refund", UpdateCountryCodeGR2EL4Refund); });
  add(139, [](Step& s) { Named(s, "UpdateCountryCodeEL2GR4Refund", UpdateCountryCodeEL2GR4Refund); });
  add(140, [](Step& s) { s.AddColumns(QStringLiteral("RefundListing"), {{"VATAmount", "float"}}); });
  add(141, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"ClearingDate", "datetime"}}); });
  add(142, [](Step& s) {
    s.AddColumns(QStringLiteral("ReportingCombinations"), {{"RecalculateVAT", "integer", true, "0"}});
    Named(s, "FillRecalculateVATField", FillRecalculateVATField);
  });
  add(143, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"ClearingDocumentNumber", "varchar(250)"}}); });
  add(144, [](Step& s) { Named(s, "UpdateVATBoxNamesDK", UpdateVATBoxNamesDK); });
  add(145, [](Step& s) {
    s.AddColumns(QStringLiteral("ReportingCombinations"), {{"DocumentClearance", "integer", true, "0"}});
  });
  add(146, [](Step& s) { Named(s, "FillDocumentClearanceField", FillDocumentClearanceField); });
  add(147, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"DocumentMustBeCleared", "integer", true, "0"}}); });
  add(148, [](Step& s) {
    s.AddColumns(QStringLiteral("Quarterly Sales Listing"), {{"OriginalVATNumber", "nvarchar(50)"},
                                                             {"OriginalAmount", "float"},
                                                             {"OriginalListingLineType", "integer", true, "0"}});
  });
  add(149, [](Step& s) {
    s.CreateTable(QStringLiteral("ReverseChargeListing"), {{"ID", "auto-increment"},
                                                           {"DocumentID", "integer", false},
                                                           {"Country", "nvarchar(5)"},
                                                           {"VATNumberCustomer", "nvarchar(50)"},
                                                           {"ProducedByInvoiceLineID", "integer"},
                                                           {"ListingType", "integer"},
                                                           {"Currency", "nvarchar(5)"},
                                                           {"TaxableBasis", "float"},
                                                           {"VATReversed", "float"}});
  });
  t.Add(150, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRawIgnoringFailure(QStringLiteral("ALTER TABLE [Customer Listing] ALTER COLUMN [ID] int not null;"));
    s.ExecRawIgnoringFailure(QStringLiteral(
        "ALTER TABLE [dbo].[Customer Listing] ADD  CONSTRAINT [PK_CustomerListing] PRIMARY KEY CLUSTERED ( [ID] ASC ) "));
  });
  add(151, [](Step& s) {
    IndexRow(s, "CREATE INDEX [IX_ReportingCombinations_VATCode_UserID] ON [ReportingCombinations]([VATCode] ASC, [UserID] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_ReportingCombinations_VATCode_UserID] ON [dbo].[ReportingCombinations]([VATCode] "
             "ASC, [UserID] ASC)",
             "CREATE INDEX IX_RepComb_VATCode_UserID ON ReportingCombinations(VATCode, UserID)");
  });
  add(152, [](Step&) { LogMessage(QStringLiteral("DB Version: 152")); });
  add(153, [](Step& s) {
    IndexRow(s, "CREATE INDEX [IX_VATNumbers_Country_CompanyID] ON [VAT Numbers] ([Country] ASC, [Company ID] ASC)",
             "CREATE NONCLUSTERED INDEX [IX_VATNumbers_Country_CompanyID] ON [dbo].[VAT Numbers] ([Country] ASC, [Company "
             "ID] ASC)",
             "CREATE INDEX IX_VATNrs_Country_CompID ON VAT_Numbers (Country ASC, Company_ID ASC)");
  });
  add(154, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"CurrencyPriority", "integer", true, "3"}}); });
  t.Add(155, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral("ALTER TABLE [dbo].[Quarterly Sales Listing] ALTER COLUMN [ID] int not null;"));
    s.ExecRawIgnoringFailure(QStringLiteral(
        "ALTER TABLE [dbo].[Quarterly Sales Listing] ADD  CONSTRAINT [PK_QuarterlySalesListing] PRIMARY KEY CLUSTERED ( "
        "[ID] ASC )"));
  });
  add(156, [](Step& s) { s.AddColumns(QStringLiteral("DocumentsOnHold"), {{"InvoiceNr", "nvarchar(250)"}}); });
  add(157, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"POBox", "nvarchar(50)"}}); });
  add(158, [](Step& s) { s.AddColumns(QStringLiteral("RefundListing"), {{"SupplierAddress_POBox", "nvarchar(50)"}}); });
  add(159, [](Step& s) { s.AddColumns(QStringLiteral("RefundListing"), {{"SupplierCode", "nvarchar(50)"}}); });
  add(160, [](Step& s) { s.AddColumns(QStringLiteral("DocumentsOnHold"), {{"TransactionDate", "datetime"}}); });
  add(161, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Properties"), {{"SAPReferenceDocument", "nvarchar(50)"}}); });
  add(162, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"AccountNumberVAT", "nvarchar(50)"}}); });
  add(163, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"AccountNumberDeductVAT", "nvarchar(50)"}}); });
  add(164, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"AccountNumberNonDeductVAT", "nvarchar(50)"}}); });
  add(165, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"AccountNumberReversedVAT", "nvarchar(50)"}}); });
  add(166, [](Step& s) {
    s.CreateTable(QStringLiteral("RefundListingHistory"), {{"ID", "auto-increment"},
                                                           {"UserID", "integer", false},
                                                           {"RefundCountry", "nvarchar(4)", false},
                                                           {"RefundingCountry", "nvarchar(4)", false},
                                                           {"ReturnType", "integer"},
                                                           {"ReturnYear", "integer"},
                                                           {"ReturnPeriod", "integer"},
                                                           {"ReturnPeriodType", "integer"},
                                                           {"DateSaved", "datetime"},
                                                           {"SavedBy", "nvarchar(250)", false},
                                                           {"CRC", "nvarchar(40)", false}},
                  true);
  });
  add(167, [](Step& s) {
    s.CreateTable(QStringLiteral("RefundListingHistoryLines"), {{"ID", "auto-increment"},
                                                                {"RefundListingHistoryID", "integer", false},
                                                                {"RefundCountry", "varchar(2)"},
                                                                {"SupplierInvoiceNumber", "nvarchar(200)"},
                                                                {"SupplierName", "nvarchar(200)"},
                                                                {"SupplierAddress", "nvarchar(200)"},
                                                                {"SupplierVATNumber", "nvarchar(200)"},
                                                                {"SupplierTaxNumber", "nvarchar(200)"},
                                                                {"SupplierCountry", "nvarchar(200)"},
                                                                {"InvoiceDate", "datetime"},
                                                                {"InvoiceNumber", "nvarchar(200)"},
                                                                {"TaxableBasis", "float"},
                                                                {"VAT", "float"},
                                                                {"VATDeductible", "float"},
                                                                {"Currency", "nvarchar(4)"},
                                                                {"DeductionRate", "float"},
                                                                {"NatureOfItem", "nvarchar(10)"},
                                                                {"VATCode", "nvarchar(100)"},
                                                                {"Description", "nvarchar(200)"},
                                                                {"SupplierVATNumberIssuedBy", "nvarchar(200)"},
                                                                {"RefundDocumentType", "integer"},
                                                                {"DescriptionLanguage", "nvarchar(5)"},
                                                                {"ImportDocumentNumber", "nvarchar(250)"},
                                                                {"ImportReferenceInformation", "nvarchar(250)"},
                                                                {"SupplierAddress_Nr", "nvarchar(50)"},
                                                                {"SupplierAddress_Zip", "nvarchar(50)"},
                                                                {"SupplierAddress_City", "nvarchar(150)"},
                                                                {"SupplierTAXNumberIssuedBy", "nvarchar(5)"},
                                                                {"ProRata", "float"},
                                                                {"RefundingCountry", "nvarchar(5)"},
                                                                {"VATAmount", "float"},
                                                                {"SupplierAddress_POBox", "nvarchar(50)"},
                                                                {"SupplierCode", "nvarchar(50)"}},
                  true);
  });
  t.Add(168, dt_Oracle, [](TUpgradeStepContext& c) {
    Step s(c);
    s.OracleSequenceAndTrigger(QStringLiteral("ReverseChargeListing"));
  });
  add(169, [](Step& s) {
    s.CreateTable(QStringLiteral("TransactionLog"), {{"LogDate", "float", false}, {"Message", "ntext", false}});
  });
  add(170, [](Step& s) { s.AddColumns(QStringLiteral("TransactionLog"), {{"InvoiceNumber", "nvarchar(100)"}}); });
  add(171, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"ExpiryDate", "datetime"}}); });
  add(172, [](Step& s) {
    // SQLite takes no table name before the column that SET assigns.
    s.Exec(QStringLiteral("update [vat numbers] set ") + (s.Is(dt_Access) ? QString() : QStringLiteral("[VAT Numbers].")) +
           QStringLiteral("ExpiryDate = Null where [company id] in (select ID from "
                          "companies where reportertype = 1)"));
  });
  add(173, [](Step& s) {
    s.AddColumns(QStringLiteral("Intrastat Lines"), {{"ServiceCode", "nvarchar(50)"}, {"ItemType", "integer"}});
  });
  add(174, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"GenericVATCode", "nvarchar(50)"}}); });
  add(175, [](Step& s) {
    s.Exec(QStringLiteral("Delete from CountriesOnHold where OnHoldDate = ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2010, 1, 1), s.DT));
  });
  add(178, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"BookYearStartDay", "integer", true, "1"}}); });
  add(179, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"BookYearStartMonth", "integer", true, "1"}}); });
}
