// Upgrade steps of versions 401 to 434: attachment tables, long text and binary columns in
// their MAX forms (rewritten in place on SQL Server), unique identifiers, the one-stop shop
// columns, the role model's functions, and the update history and VAT-number check tables.

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <initializer_list>

namespace {

using namespace upgrade_named;
using Step = TUpgradeStep;
using Ops = TSchemaChangeOperations;

// One UserRoleFunctions row per role, in the order given.
void Grant(Step& s, const char* function, std::initializer_list<int> roles) {
  // Each role gets its own INSERT, and nothing checks for an existing row, so granting the same
  // pair twice would send the same row twice. The table comes from step 412, so steps that call
  // this need a higher number than that. Role 0 is in the grants of every function named in this
  // file, while role 3 turns up only in step 423.
  for (int role : roles) {
    TInsertQuery q(QStringLiteral("UserRoleFunctions"), s.DT);
    q.AddIntegerField(QStringLiteral("RoleID"), role);
    q.AddUnicodeStringField(QStringLiteral("FunctionName"), QLatin1String(function));
    s.ExecRaw(q.GetQueryText());
  }
}

// Used by the table-creating steps 401 and 416, which pass column types as text and so have to
// choose the binary type for the database themselves.
const char* BinaryType(const Step& s) { return s.DT == dt_SqlServer ? "varbinary(MAX)" : "blob"; }

// Tries the xml type first and falls back to long text when the database refuses the statement, so
// the resulting column type can differ between databases. Code that reads the column has to cope
// with both.
void AddXmlOrText(Step& s, const char* table, const char* column) {
  try {
    s.ExecRaw(UpgradeAddColumnText(QLatin1String(table), {column, "xml"}, s.DT));
  } catch (const Exception& e) {
    // The fallback is reached only if this call returns. An exception it throws leaves the step
    // without a second attempt.
    PassOnResourceFailure(e);
    // This attempt has no handler of its own, so a failure here ends the step with the exception.
    s.ExecRaw(UpgradeAddColumnText(QLatin1String(table), {column, "nvarchar(MAX)"}, s.DT));
  }
}

}  // namespace

// Only registers the steps; none of their SQL runs here. The step lambdas capture nothing, so they
// stay valid after this function has returned, and whatever a step needs has to come in through
// its Step argument.
void AddUpgradeSteps401To434(TUpgradeStepTable& t) {
  auto add = [&t](int v, std::function<void(Step&)> f) { AddUpgradeStep(t, v, std::move(f)); };

  // This table is temporary in the life of the schema: step 418 drops it again, after step 417 has
  // run.
  add(401, [](Step& s) {
    s.CreateTable(QStringLiteral("ErrorLogAttachments"), {{"ID", "auto-increment"},
                                                          {"ErrorLogID", "integer", false},
                                                          {"AttachedDocumentName", "nvarchar(200)"},
                                                          {"AttachedDocument", BinaryType(s), false},
                                                          {"AttachedDocumentDescription", "nvarchar(250)"}});
  });
  add(402, [](Step& s) {
    Ops(s.Module).AddIntegerColumn(QStringLiteral("Error Log"), QStringLiteral("ErrorStatus"), 0, false, s.Query);
    // Has to follow the column's creation, and sets the rows that already exist to the same 0 that
    // was passed as the column's value above.
    s.Exec(QStringLiteral("UPDATE [Error Log] SET ErrorStatus = 0"));
  });
  add(403, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("DeleteLog"), QStringLiteral("DocumentName"), 255, true, s.Query);
  });
  add(404, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("BookingInformation"), QStringLiteral("Description"), 50, true, s.Query);
    // The literal is formatted for the database type in use instead of being written into the SQL
    // by hand.
    s.Exec(QStringLiteral("UPDATE [BookingInformation] SET Description = ") +
           TQueryField::FormatQueryUnicodeStringValue(QString(), s.DT));
  });
  add(405, [](Step& s) {
    Ops(s.Module).AddDateTimeColumn(QStringLiteral("DeleteLog"), QStringLiteral("TransactionDate"), true, s.Query);
  });
  // Replaces the column spelled with a space by the one without. The probe decides whether there
  // is anything to do: if it reports no [Document Name] column, the step ends without touching the
  // table.
  add(406, [](Step& s) {
    try {
      if (!s.ProbeColumn(QStringLiteral("SELECT [Document Name] FROM [DeleteLog]"), QStringLiteral("DeleteLog"),
                         QStringLiteral("Document Name")))
        return;
      Ops o(s.Module);
      o.AddNVarCharColumn(QStringLiteral("DeleteLog"), QStringLiteral("DocumentName"), 255, true, s.Query);
      // The copy must sit between adding and dropping: the target has to exist already, and after
      // the drop the old values are gone.
      s.Exec(QStringLiteral("UPDATE DeleteLog SET DocumentName = [Document Name]"));
      o.DropColumn(QStringLiteral("DeleteLog"), QStringLiteral("Document Name"), s.Query);
    } catch (const Exception& e) {
      // The query is closed before the exception is looked at, so it isn't left open whether the
      // next call throws or returns. If it returns, the step ends normally and the upgrade isn't
      // stopped by this error.
      s.Query.Close();
      PassOnResourceFailure(e);
    }
  });
  // The same setting is added to the current table and to its history table, where it goes by a
  // different name with the Rep_ prefix. Step 409 shows the same naming for ExtraDescription and
  // ExtraReports.
  add(407, [](Step& s) {
    Ops o(s.Module);
    o.AddIntegerColumn(QStringLiteral("ReportingCombinations"), QStringLiteral("MiniOneStopShop"), 0, false, s.Query);
    o.AddIntegerColumn(QStringLiteral("ReportingCombinationsHistory"), QStringLiteral("Rep_MOSS"), 0, false, s.Query);
  });
  add(408, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("ExchangeRates"), QStringLiteral("NameSpace"), 255, QString(), false, s.Query);
    s.Exec(QStringLiteral("UPDATE [ExchangeRates] SET NameSpace = ") + TQueryField::FormatQueryUnicodeStringValue(QString(), s.DT));
  });
  // Widens 16 text columns in 12 tables. The length -1 passed below asks for the MAX form. Each
  // row also carries the column's nullability, because on SQL Server an ALTER COLUMN restates the
  // whole definition and could otherwise change whether NULL is accepted.
  add(409, [](Step& s) {
    struct Column {
      const char* table;
      const char* column;
      bool nulls;
    };
    static const Column columns[] = {{"Database State", "TestFile", true},
                                     {"DocumentsOnHold", "XML", false},
                                     {"EngineTransactionLog", "InputXML", false},
                                     {"EngineTransactionLog", "OutputXML", false},
                                     {"Error Log", "XML", true},
                                     {"ExtraReport", "AdditionalData", true},
                                     {"Inbox", "XML", false},
                                     {"Ledgers", "VATCodeExtraDescription", true},
                                     {"Reconciliation", "TaxableBasisBoxesXML", true},
                                     {"Reconciliation", "VATBoxesXML", true},
                                     {"ReportingCombinations", "ExtraDescription", true},
                                     {"ReportingCombinations", "ExtraReports", true},
                                     {"ReportingCombinationsHistory", "Rep_ExtraDescription", true},
                                     {"ReportingCombinationsHistory", "Rep_ExtraReports", true},
                                     {"ReportingSettings", "ReportingSettingsValue", true},
                                     {"TransactionLog", "Message", false}};
    Ops o(s.Module);
    for (const Column& c : columns)
      o.AlterNVarCharColumn(QLatin1String(c.table), QLatin1String(c.column), -1, c.nulls, s.Query);
  });
  // The binary counterpart of step 409, again with -1 for MAX. Both columns are rewritten by the
  // last two statements of step 411.
  add(410, [](Step& s) {
    Ops o(s.Module);
    o.AlterVarBinaryColumn(QStringLiteral("AttachedDocuments"), QStringLiteral("AttachedDocument"), -1, true, s.Query);
    o.AlterVarBinaryColumn(QStringLiteral("Documents"), QStringLiteral("Situation Data"), -1, true, s.Query);
  });
  // Registered directly with the table, since it applies to SQL Server only, and therefore wraps
  // the context in a Step itself. Changing an old large type to MAX leaves stored values in their
  // former layout until they are next written; setting a column to itself forces that write
  // without changing the data. It must come after steps 409 and 410.
  t.Add(411, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    c.Timed = true;
    TEngineWarehouseDataModule::ShowUpgradeProgress(QStringLiteral("Database upgrade 411 - This may take a while"));
    // One UPDATE per table, so a row with two converted columns is written once, not twice. The 16
    // text columns of step 409 lie in 12 tables, and the two binary columns of step 410 add two
    // more statements, giving 14.
    static const char* const statements[] = {
        "UPDATE [Database State] SET TestFile = TestFile",
        "UPDATE [DocumentsOnHold] SET XML = XML",
        "UPDATE [EngineTransactionLog] SET InputXML = InputXML, OutputXML = OutputXML",
        "UPDATE [Error Log] SET XML = XML",
        "UPDATE [ExtraReport] SET AdditionalData = AdditionalData",
        "UPDATE [Inbox] SET XML = XML",
        "UPDATE [Ledgers] SET VATCodeExtraDescription = VATCodeExtraDescription",
        "UPDATE [Reconciliation] SET TaxableBasisBoxesXML = TaxableBasisBoxesXML, VATBoxesXML = VATBoxesXML",
        "UPDATE [ReportingCombinations] SET ExtraDescription = ExtraDescription, ExtraReports = ExtraReports",
        "UPDATE [ReportingCombinationsHistory] SET Rep_ExtraDescription = Rep_ExtraDescription, Rep_ExtraReports = "
        "Rep_ExtraReports",
        "UPDATE [ReportingSettings] SET ReportingSettingsValue = ReportingSettingsValue",
        "UPDATE [TransactionLog] SET Message = Message",
        "UPDATE [AttachedDocuments] SET AttachedDocument = AttachedDocument",
        "UPDATE [Documents] SET [Situation Data] = [Situation Data]"};
    int n = 0;
    for (const char* sql : statements) {
      // Shown before the statement runs, so the count names the one in progress: the first message
      // ends in 1/14. The total is fixed text and has to be changed along with the list above.
      TEngineWarehouseDataModule::ShowUpgradeProgress(QStringLiteral("Database upgrade 411 - This may take a while - ") +
                                                      QString::number(++n) + QStringLiteral("/14"));
      s.Exec(QLatin1String(sql));
    }
  });
  // Holds the rows written by Grant. The function name is limited to 80 characters, which names
  // added in later grants must respect.
  add(412, [](Step& s) {
    s.CreateTable(QStringLiteral("UserRoleFunctions"), {{"RoleID", "integer", false}, {"FunctionName", "nvarchar(80)", false}});
  });
  // SituationData is a new column beside [Situation Data] with a space, which steps 410 and 411
  // handle. The two names differ only in that space and are easily confused.
  add(413, [](Step& s) { AddXmlOrText(s, "Documents", "SituationData"); });
  add(414, [](Step& s) { s.AddColumns(QStringLiteral("Documents"), {{"UUID", "uniqueidentifier"}}); });
  add(415, [](Step& s) { s.AddColumns(QStringLiteral("Error Log"), {{"UUID", "uniqueidentifier"}}); });
  // Steps 416 to 418 belong together and depend on their order: this one creates the new table,
  // 417 runs the move, and 418 drops the two old tables.
  add(416, [](Step& s) {
    s.CreateTable(QStringLiteral("Attachments"), {{"ID", "auto-increment"},
                                                  {"UUID", "uniqueidentifier", false},
                                                  {"AttachmentType", "integer", false, "0"},
                                                  {"AttachmentName", "nvarchar(250)"},
                                                  {"AttachmentData", BinaryType(s), false},
                                                  {"AttachmentDescription", "nvarchar(250)"},
                                                  {"OldRefID", "integer", false, "-1"}});
  });
  add(417, MoveAttachedDocumentsToAttachments);
  // There is no way back from here: whatever step 417 hasn't carried over is lost with these
  // tables. Steps 410 and 411 still work on AttachedDocuments, so the drop can't be moved ahead of
  // them.
  add(418, [](Step& s) {
    s.ExecRaw(QStringLiteral("DROP TABLE ErrorLogAttachments"));
    s.ExecRaw(QStringLiteral("DROP TABLE AttachedDocuments"));
  });
  // Step 422 later adds TypeOfService to this table, so the column list here isn't its final form.
  add(419, [](Step& s) {
    s.CreateTable(QStringLiteral("MossReturn"), {{"ID", "auto-increment"},
                                                 {"DocumentID", "integer", true, "0"},
                                                 {"MOSSReturnCountry", "varchar(2)"},
                                                 {"TransactionCountry", "varchar(2)"}},
                  true);
  });
  // The first steps to fill UserRoleFunctions start here. A role missing from a list simply gets
  // no row; no refusal is stored.
  add(420, [](Step& s) {
    Grant(s, "MainMenu_Items_ReportingAdmin", {0, 1});
    Grant(s, "MainMenu_Items_ReportingUser", {0, 1, 2});
  });
  add(421, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Error Log"), QStringLiteral("CountryUsedByReporter"), 2, QString(), false,
                                    s.Query);
    s.Exec(QStringLiteral("UPDATE [Error Log] SET CountryUsedByReporter = ''"));
  });
  add(422, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("MossReturn"), QStringLiteral("TypeOfService"), 500, QString(), false, s.Query);
  });
  // Turns the old numeric setting into role rows. Role 0 is granted before the setting is read, so
  // it has the function even when the setting is absent.
  add(423, [](Step& s) {
    Grant(s, "UserCanCheckForUpdates", {0});
    QString value;
    bool found = false;
    {
      TWarehouseQuery* q = s.Module.FindAvailableGenericQuery();
      const QString sql = TQuery::FormatQuery(
          QStringLiteral("SELECT TOP 1 ReportingSettingsValue FROM ReportingSettings  WHERE ReportingSettingsName = ") +
              TQueryField::FormatQueryStringValue(QStringLiteral("Minimumuserlevelforupdates"), s.DT),
          s.DT);
      // A query that can't be opened and one that returns no row are treated alike: found stays
      // false and only role 0 keeps the grant.
      if (UpgradeOpen(*q, sql) && !q->Eof()) {
        found = true;
        value = q->Fields(0).AsString().trimmed();
      }
      // The value has been copied to a local string by now, so the borrowed query can be closed
      // before the grants below send their own statements.
      q->Close();
    }
    if (!found) return;
    bool ok = false;
    const int level = value.toInt(&ok);
    // An empty setting also lands here, because toInt reports failure for it. A value such as " 3
    // " is accepted. The exception comes after the grant to role 0 has already been sent.
    if (!ok)
      throw Exception(QStringLiteral("'") + value + QStringLiteral("' is not a valid integer value"));
    // Levels 1 to 4 open the function to the roles numbered below the level, and 0 counts as 4.
    // Level 3 adds roles 1 and 2 to the role 0 granted above; level 1 adds nobody and falls to the
    // default, as does an unexpected number such as 7.
    switch (level) {
      case 0:
      case 4: Grant(s, "UserCanCheckForUpdates", {1, 2, 3}); break;
      case 2: Grant(s, "UserCanCheckForUpdates", {1}); break;
      case 3: Grant(s, "UserCanCheckForUpdates", {1, 2}); break;
      default: break;
    }
  });
  add(424, [](Step& s) { Grant(s, "CheckDatabaseState", {0, 1}); });
  add(425, [](Step& s) {
    Grant(s, "AuthorizedInternalMenuUser", {0, 1});
    Grant(s, "MenuItem_RunQuery", {0});
    Grant(s, "Form_RoleManagement", {0, 1});
    Grant(s, "Form_UserManagement", {0, 1});
  });
  // Two groups that differ in whether role 2 is included: three functions for three roles and five
  // functions for two, 19 rows in total.
  add(426, [](Step& s) {
    for (const char* f : {"ComboBox_VATReturnLanguage", "MenuItem_saveLocalListingAsPDF", "MenuItem_saveLocalListingAsXML"})
      Grant(s, f, {0, 1, 2});
    for (const char* f : {"ExecUpdateQuery", "ExecInsertQuery", "ExecDeleteQuery", "VATReturn_ChangeValues",
                          "CloseVATReturn_ChangeValues"})
      Grant(s, f, {0, 1});
  });
  add(427, [](Step& s) {
    // The initializer_list only points at its numbers and doesn't own them. They live as long as
    // the rows array below, so a Row must not be copied out of this step and used later.
    struct Row {
      const char* function;
      std::initializer_list<int> roles;
    };
    // The 23 functions produce 56 rows: 12 functions for three roles, nine for two and two for
    // role 0 alone.
    const Row rows[] = {{"ReportingCombinations_ModifyData", {0, 1}},
                        {"ReportingCombinations", {0, 1, 2}},
                        {"CompVATNr", {0, 1}},
                        {"ReNumberLedgers", {0, 1, 2}},
                        {"ReOpenHistory", {0, 1}},
                        {"DBConnection_Controls", {0}},
                        {"ErrorForm_Controls", {0, 1, 2}},
                        {"XmlTreeView_Controls", {0, 1, 2}},
                        {"ReportingSettings_Save", {0, 1}},
                        {"ReportingSettings_Controls", {0}},
                        {"VATReturn_SaveAs_MenuItems", {0, 1, 2}},
                        {"ECListing_SaveAs_MenuItems", {0, 1, 2}},
                        {"ManualDocumentsForm", {0, 1, 2}},
                        {"InvoiceFlowAnalyzer_PopupMenu_DeleteDocument", {0, 1, 2}},
                        {"InvoiceFlowAnalyzer_PopupMenu_RedeliverDocument", {0, 1, 2}},
                        {"InvoiceFlowAnalyzer_PopupMenu_SimulateCurrentVATBoxes", {0, 1, 2}},
                        {"InvoiceFlowAnalyzer_PopupMenu_ChangeVATBoxes", {0, 1}},
                        {"ReportingCombinationWizardForm_TabsVisible", {0, 1}},
                        {"CompanyCombinationDetailsForm", {0, 1}},
                        {"CompanyCombinationsForm_ModifyData", {0, 1}},
                        {"ChangeFinalVATReturnBoxes", {0, 1}},
                        {"Extrastat_SaveAs_MenuItems", {0, 1, 2}},
                        {"Intrastat_SaveAs_MenuItems", {0, 1, 2}}};
    for (const Row& r : rows) Grant(s, r.function, r.roles);
  });
  add(428, [](Step& s) {
    Ops(s.Module).AlterNVarCharColumn(QStringLiteral("Invoice Lines"), QStringLiteral("LineVATCode"), 50, true, s.Query);
  });
  add(429, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Companies"), QStringLiteral("OptedForMossInCountry"), 2, QString(), true,
                                    s.Query);
  });
  add(430, [](Step& s) { s.AddColumns(QStringLiteral("DeleteLog"), {{"UUID", "uniqueidentifier"}}); });
  // The work is handed over as a lambda under a name of its own, with 1 January 2015 as the date.
  // It borrows s by reference, so it may run only while this step is still active.
  add(431, [](Step& s) {
    s.Named(QStringLiteral("SetAllCountriesOnHold 2015"), [&] { SetAllCountriesOnHold(s, EncodeDate(2015, 1, 1)); });
  });
  add(432, [](Step& s) {
    Ops o(s.Module);
    o.AddNVarCharColumn(QStringLiteral("VATNumbersRefundProperties"), QStringLiteral("Bank_Name"), 150, QString(), true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("VATNumbersRefundProperties"), QStringLiteral("Bank_Address"), 250, QString(), true, s.Query);
  });
  // Only the table is created; no rows are written for the versions already passed, so the history
  // starts empty.
  add(433, [](Step& s) {
    s.CreateTable(QStringLiteral("DatabaseUpdateHistory"), {{"ID", "auto-increment"},
                                                            {"uDate", "datetime", false},
                                                            {"uDbVersion", "integer", false},
                                                            {"uProgType", "integer", false},
                                                            {"uProgVers", "nvarchar(25)", false},
                                                            {"uMachine", "nvarchar(255)", false},
                                                            {"uUserName", "nvarchar(255)", false}},
                  true);
  });
  // The spelling ViesConsulationNr becomes the real column name in the database, so queries have
  // to use exactly this form. Correcting it here alone would leave databases that have already
  // passed this step with a different name.
  add(434, [](Step& s) {
    s.CreateTable(QStringLiteral("VATNumberCheckHistory"), {{"ID", "auto-increment"},
                                                            {"CompanyID", "integer", false},
                                                            {"CompanyVATNr", "nvarchar(50)"},
                                                            {"ReturnType", "integer", false},
                                                            {"VATNr", "nvarchar(50)", false},
                                                            {"LocalDate", "datetime", false},
                                                            {"ViesStatus", "integer", false},
                                                            {"ViesConsulationNr", "nvarchar(50)"},
                                                            {"ViesDate", "datetime", false},
                                                            {"ViesMessage", "nvarchar(255)"}},
                  true);
  });
}
