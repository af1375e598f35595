// Named upgrade steps that create whole tables, primary keys and indexes, and retype columns.

#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace upgrade_named {
namespace {

void OnUpdateQuery(TUpgradeStep& S, const QString& Text) {
  UpgradeExecute(S.Module.GenericEngineWarehouseUpdate(), Text, true);
}

}  // namespace

void CheckForExchangeRateConversionsID(TUpgradeStep& S) {
  OnUpdateQuery(S, UpgradeAddColumnText(QStringLiteral("ExchangeRateConversions"), {"ID", "integer", false, "0"}, S.DT));
}

void CreateTableExtraReport(TUpgradeStep& S) {
  switch (S.DT) {
    case dt_Access:
      OnUpdateQuery(S, QStringLiteral("CREATE TABLE [ExtraReport] ([ID] COUNTER, [DocumentID] Integer, [Country] "
                                      "varchar(5), [ReportType] Integer, [ValueToReport] FLOAT, [ProducedByInvoiceLineID] "
                                      "Integer, [AdditionalData] Memo)"));
      break;
    case dt_SqlServer:
      OnUpdateQuery(S, QStringLiteral("CREATE TABLE [dbo].[ExtraReport] ([ID] [int] IDENTITY (1, 1) NOT NULL, [DocumentID] "
                                      "[int], [Country] varchar(5), [ReportType] [int] DEFAULT 0, [ValueToReport] FLOAT, "
                                      "[ProducedByInvoiceLineID] [int], [AdditionalData] ntext)"));
      break;
    case dt_MySQL:
      OnUpdateQuery(S, QStringLiteral("CREATE TABLE ExtraReport(ID INT AUTO_INCREMENT, DocumentID INT, Country varchar(5), "
                                      "ReportType INT, ValueToReport FLOAT, ProducedByInvoiceLineID INT, AdditionalData "
                                      "LONGBLOB, PRIMARY KEY (ID) )"));
      break;
    case dt_Oracle:
      OnUpdateQuery(S, S.CreateTableText(QStringLiteral("ExtraReport"), {{"ID", "integer", true, "0"},
                                                                         {"DocumentID", "integer"},
                                                                         {"Country", "varchar(5)"},
                                                                         {"ReportType", "integer"},
                                                                         {"ValueToReport", "float"},
                                                                         {"ProducedByInvoiceLineID", "integer"},
                                                                         {"AdditionalData", "ntext"}}));
      OnUpdateQuery(S, TQuery::FormatQuery(QStringLiteral("CREATE SEQUENCE SEQ_ExtraReport START WITH 1"), S.DT));
      OnUpdateQuery(S, TQuery::FormatQuery(QStringLiteral("CREATE TRIGGER TR_ExtraReport BEFORE INSERT ON ExtraReport FOR "
                                                          "EACH ROW BEGIN SELECT SEQ_ExtraReport.nextval INTO ::new.ID FROM "
                                                          "dual; END;;"),
                                           S.DT));
      break;
    case dt_DB2:
      break;
  }
}

void CreateTableReportingSettings(TUpgradeStep& S) {
  OnUpdateQuery(S, S.CreateTableText(QStringLiteral("ReportingSettings"),
                                     {{"ReportingSettingsName", "varchar(255)", false}, {"ReportingSettingsValue", "ntext"}}));
  TInsertQuery insert(QStringLiteral("ReportingSettings"), S.DT);
  insert.AddStringField(QStringLiteral("ReportingSettingsName"), QStringLiteral("ReportingSettingsState"));
  insert.AddUnicodeStringField(QStringLiteral("ReportingSettingsValue"), QStringLiteral("0"));
  OnUpdateQuery(S, insert.GetQueryText());
}

void AddPrimaryKeyToLedgersTable(TUpgradeStep& S) {
  switch (S.DT) {
    case dt_SqlServer:
      OnUpdateQuery(S, QStringLiteral("ALTER TABLE Ledgers ADD CONSTRAINT PK_Ledgers PRIMARY KEY CLUSTERED([ID]) "));
      break;
    case dt_MySQL:
    case dt_DB2:
      throw Exception(QStringLiteral("Adding primary key to the table Ledgers is not yet implemented for this database type: ") +
                      QString::number(static_cast<int>(S.DT)));
    default:
      break;
  }
}

void UpdateInvoiceLinesDataTypesOnAccess(TUpgradeStep& S) {
  for (const char* column : {"Value Excl VAT", "Value Excl VAT 2", "Value Taxable Basis", "Value Taxable Basis 2",
                             "Value VAT", "Value VAT 2", "Value Deductible VAT", "Value Deductible VAT 2",
                             "Value Non Deductible VAT", "Value Non Deductible VAT 2", "VATReversed", "VATReversed2",
                             "Applied VAT Rate"})
    S.Exec(QStringLiteral("ALTER TABLE [Invoice Lines] ALTER COLUMN [") + QLatin1String(column) + QStringLiteral("] float "));
}

void AddIntrastatIndexes(TUpgradeStep& S) {
  if (!S.Is(dt_SqlServer)) return;
  bool version9 = false;
  {
    TWarehouseQuery* q = S.Module.FindAvailableGenericQuery();
    if (UpgradeOpen(*q, QStringLiteral("select substring(CAST(SERVERPROPERTY('productversion') AS VARCHAR) , 1, 4)")) &&
        !q->Eof())
      version9 = q->Fields(0).AsString() == QLatin1String("9.00");
    q->Close();
  }
  S.ExecRaw(QStringLiteral("if not exists(select * from dbo.sysobjects where id = object_id(N'[dbo].[IntrastatReconciliation]')) "
                           "ALTER TABLE [dbo].[Intrastat Lines] ADD  CONSTRAINT [PK_Intrastat Lines] PRIMARY KEY "
                           "CLUSTERED([ID] ASC)"));
  if (version9)
    S.ExecRaw(QStringLiteral(
        "if (not exists(select * from dbo.sysobjects where id = object_id(N'[dbo].[IX_InvoiceNrs]'))) CREATE NONCLUSTERED "
        "INDEX [IX_InvoiceNrs] ON [dbo].[Intrastat Lines] ( [Intrastat Code] ASC, [Unit1] ASC, [Mode Of Transport] ASC, "
        "[Delivery Condition] ASC, [Country Origin] ASC, [Region Dispatch] ASC ) INCLUDE ( [Intrastat ID], [Commercial "
        "Value], [Statistical Value], [Commercial Value 2], [Statistical Value 2])"));
  S.ExecRaw(QStringLiteral("if not exists(select * from dbo.sysobjects where id = object_id(N'[dbo].[PK_Intrastat]')) ALTER "
                           "TABLE [dbo].[Intrastat] ADD  CONSTRAINT [PK_Intrastat] PRIMARY KEY CLUSTERED ( [ID] ASC )"));
  S.ExecRaw(QStringLiteral("if not exists(select * from dbo.sysobjects where id = object_id(N'[dbo].[IX_ID_DocumentID]')) CREATE "
                           "NONCLUSTERED INDEX [IX_ID_DocumentID] ON [dbo].[Intrastat] ( [ID] ASC, [Document ID] ASC )"));
}

bool VATNumbersRefundPropertiesTableExists(TUpgradeStep& S) {
  return S.Probe(QStringLiteral("Select ID from VATNumbersRefundProperties where ID < 1"), true);
}

void CreateVATNumbersRefundPropertiesTable(TUpgradeStep& S) {
  TCreateTableQuery q(S.DT);
  q.SetTable(QStringLiteral("VATNumbersRefundProperties"));
  UpgradeFillCreateBuilder(q, {{"ID", "auto-increment"},
                               {"VATNumberID", "integer", false},
                               {"Bank_IBAN", "nvarchar(40)"},
                               {"Bank_BIC", "nvarchar(15)"},
                               {"Bank_Currency", "nvarchar(5)"},
                               {"Bank_Country", "nvarchar(5)"},
                               {"Bank_OwnerName", "nvarchar(150)"},
                               {"Bank_OwnerType", "integer"},
                               {"Business_Nace", "nvarchar(50)"},
                               {"Repres_Name", "nvarchar(150)"},
                               {"Repres_Addres", "nvarchar(250)"},
                               {"Repres_Country", "nvarchar(5)"},
                               {"Repres_EMail", "nvarchar(150)"},
                               {"Repres_ID", "nvarchar(70)"},
                               {"Repres_IDCountry", "nvarchar(5)"},
                               {"Repres_IDTypeAuthorized", "integer"},
                               {"Repres_IDDescr", "nvarchar(150)"},
                               {"Repres_Addres_Nr", "nvarchar(50)"},
                               {"Repres_Addres_Zip", "nvarchar(50)"},
                               {"Repres_Addres_City", "nvarchar(150)"}});
  S.ExecRaw(q.GetQueryText());
  if (S.Is(dt_Oracle)) UpgradeOracleSequenceAndTrigger(S.Query, q, QStringLiteral("ID"));
}

void CreateDocumentIDIndexes(TUpgradeStep& S) {
  struct Index {
    const char* name;
    const char* table;
    const char* column;
    const char* oracleName;
  };
  static const Index indexes[] = {
      {"IX_DocID_VATReturns", "VAT Returns", "Document ID", "IX_DocID_VATReturns"},
      {"IX_DocID_Intrastat", "Intrastat", "Document ID", "IX_DocID_Intrastat"},
      {"IX_DocID_Ledgers", "Ledgers", "Document ID", "IX_DocID_Ledgers"},
      {"IX_DocID_Customer_Listing", "Customer Listing", "Document ID", "IX_DocID_Customer_Listing"},
      {"IX_DocID_Quarterly_Sales_Listing", "Quarterly Sales Listing", "Document ID", "IX_DocID_Quarterly_Sales_List"},
      {"IX_DocID_RefundListing", "RefundListing", "DocumentID", "IX_DocID_RefundListing"},
  };
  for (const Index& ix : indexes) {
    const QString name = QLatin1String(ix.name), table = QLatin1String(ix.table), column = QLatin1String(ix.column);
    QString plainTable = table, plainColumn = column;
    plainTable.replace(u' ', u'_');
    plainColumn.replace(u' ', u'_');
    switch (S.DT) {
      case dt_SqlServer:
        S.ExecRaw(QStringLiteral("CREATE NONCLUSTERED INDEX [%1] ON [dbo].[%2] ([%3] ASC)").arg(name, table, column));
        break;
      case dt_Access:
        S.ExecRaw(QStringLiteral("CREATE INDEX [%1] ON [%2] ([%3] ASC)").arg(name, table, column));
        break;
      case dt_Oracle:
        S.ExecRaw(QStringLiteral("CREATE INDEX %1 ON %2(%3)").arg(QLatin1String(ix.oracleName), plainTable, plainColumn));
        break;
      case dt_DB2:
        S.ExecRaw(QStringLiteral("CREATE INDEX %1 ON %2(%3) COLLECT STATISTICS ").arg(name, plainTable, plainColumn));
        break;
      case dt_MySQL:
        break;
    }
  }
}

}  // namespace upgrade_named
