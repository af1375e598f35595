// Upgrade steps of versions 300 to 400: the base-return cache, booking information, settings
// history, clearing documents and log tables, the renumbering of identity columns, wider text
// columns, the SQL Server reconciliation procedures and indexes, and the fourth and fifth
// currency of an invoice.

#include "foundation/country.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/sqlserver_reconciliation.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using namespace upgrade_named;
using Step = TUpgradeStep;
using Ops = TSchemaChangeOperations;

// Passes the step on to body by reference, so body works with the same module and query as the
// rest of the step. The closure captures locals by reference and is therefore valid until this
// call returns; it must run inside Named of the step and not be stored.
void Named(Step& s, const char* name, void (*body)(Step&)) {
  s.Named(QLatin1String(name), [&] { body(s); });
}

// The text is wrapped as Latin-1, so a message with characters outside that set would be shown
// wrongly.
void Progress(const char* text) { TEngineWarehouseDataModule::ShowUpgradeProgress(QLatin1String(text)); }

// Altering a column restates its nullability along with its length. The default of nulls leaves
// the column nullable, and the calls in this function table rely on that; a column that has to
// stay NOT NULL needs an explicit false here, or the change would loosen it.
void AlterNVarChar(Step& s, const char* table, const char* column, int length, bool nulls = true) {
  Ops(s.Module).AlterNVarCharColumn(QLatin1String(table), QLatin1String(column), length, nulls, s.Query);
}

// Whatever depends on the column, such as an index or a primary key, has to be gone before this
// runs on SQL Server, which refuses to drop a column still in use. That is why several steps below
// drop keys and indexes first.
void Drop(Step& s, const char* table, const char* column) {
  Ops(s.Module).DropColumn(QLatin1String(table), QLatin1String(column), s.Query);
}

// Gives a table a new, freshly numbered ID column. SQL Server allows one identity column per
// table, so the old column goes first; the whole step is one transaction, and when the new
// column cannot be added or is not there afterwards the step fails and the old column comes
// back with the rollback.
void RenumberID(Step& s, const char* table) {
  const QString t = QLatin1String(table);
  // The SQLite file keeps an auto-increment key on the column itself, and SQLite drops no key
  // column: the key is released first.
  UpgradeSqliteReleaseIdKey(s, t);
  // The new column also takes the same name, so adding it while the old one exists would clash on
  // the name as well. From here on the old numbers are gone from the table; callers that need them
  // have to save them beforehand.
  Drop(s, table, "ID");
  TAlterTableQuery q(s.DT);
  q.SetTable(t);
  q.AddAutoIncrementColumn(QStringLiteral("ID"));
  s.ExecRaw(q.GetQueryText());
  // A statement that raises no error but leaves no column behind still has to fail the step, so
  // the column is looked up again. The lookup is skipped while a statement recorder is current.
  if (!TUpgradeStatementRecorder::Current() && !Ops(s.Module).ColumnExists(t, QStringLiteral("ID"), s.Query))
    throw Exception(QStringLiteral("The new ID column of ") + t + QStringLiteral(" is missing after the upgrade step"));
}

// SQL Server renumbering with the old numbers kept in Orig_ID, carried into the referring
// columns.
void RenumberKeepingOrigin(Step& s, const char* table, const std::vector<std::pair<const char*, const char*>>& referring,
                           bool dropOrigin) {
  Ops ops(s.Module);
  const QString t = QLatin1String(table);
  // Orig_ID is nullable because the table may already hold rows, and these have no value for it at
  // the moment the column is added.
  ops.AddIntegerColumn(t, QStringLiteral("Orig_ID"), true, s.Query);
  // The copy has to come before RenumberID drops ID. SQL Server hands out the new identity values
  // in an order of its own, so without Orig_ID nothing would tell which new number belongs to
  // which old one.
  s.Exec(QStringLiteral("UPDATE [%1] SET [Orig_ID] = [ID]").arg(t));
  RenumberID(s, table);
  // Suppose the rows with old IDs 7 and 12 become 1 and 2: a detail row holding 12 is matched
  // through Orig_ID 12 and gets 2. A pair must appear once in the list. On a second pass that 2
  // would be taken for an old number and, if some row had Orig_ID 2, be changed again. A referring
  // column that is not listed keeps its old numbers and then points to the wrong rows.
  for (const auto& [detail, column] : referring)
    ops.CopyColumnValues(t, QStringLiteral("ID"), QStringLiteral("Orig_ID"), QLatin1String(detail), QLatin1String(column),
                         s.Query);
  // Orig_ID goes last because the loop above matches on it. A caller that passes false keeps the
  // old numbers in the table for later lookups.
  if (dropOrigin) Drop(s, table, "Orig_ID");
}

// Tries the xml type first and falls back to nvarchar(MAX) when the database rejects it. The type
// of the column therefore differs between databases, and code that reads it cannot count on xml
// methods being available. An exception from the second attempt leaves the function and fails the
// step.
void AddXmlOrText(Step& s, const char* table, const char* column) {
  try {
    s.ExecRaw(UpgradeAddColumnText(QLatin1String(table), {column, "xml"}, s.DT));
  } catch (const Exception& e) {
    // This call comes before the fallback, so an exception it passes on ends the step and does not
    // lead to a second ALTER TABLE under the same conditions.
    PassOnResourceFailure(e);
    s.ExecRaw(UpgradeAddColumnText(QLatin1String(table), {column, "nvarchar(MAX)"}, s.DT));
  }
}

// The year is part of the action name, so the checks for 2013 (step 322) and 2014 (step 358) are
// two distinct named actions and not a repeat of one.
void CheckIntrastatCodes(Step& s, int year) {
  s.Named(QStringLiteral("Check_Intrastat_Codes_Loaded_Correctly %1").arg(year),
          [&] { s.Module.MarkIntrastatCodesUpdate(s.Query, year); });
}

}  // namespace

// Fills the step table for versions 300 to 400; the schema is not touched here, since the lambdas
// run later, when a warehouse is upgraded. Steps build on one another: one adds a column, a
// following one fills it, a third drops the column it replaces, so they must run in ascending
// order. Versions 312, 319, 323, 325 and 380 register nothing here. A new step needs its own
// version number, because a warehouse that has already passed a version does not gain from a
// change to that step.
void AddUpgradeSteps300To400(TUpgradeStepTable& t) {
  // Registers a step without naming a database. Bodies given to add must therefore work on the
  // different databases, or branch with s.Is as steps 352, 374 and 389 do.
  auto add = [&t](int v, std::function<void(Step&)> f) { AddUpgradeStep(t, v, std::move(f)); };
  // Registers a step for SQL Server alone. On the other databases the version brings no change
  // from here, so a later step given to add must not depend on what such a step creates.
  auto sqlServer = [&t](int v, std::function<void(Step&)> f) {
    // The function is moved into the closure because the table keeps the closure after this
    // function has returned; a reference to f would dangle by then. The Step is built from the
    // context at run time.
    t.Add(v, dt_SqlServer, [f = std::move(f)](TUpgradeStepContext& c) {
      Step s(c);
      f(s);
    });
  };

  add(300, [](Step& s) {
    s.CreateTable(QStringLiteral("BaseReturnCache"),
                  {{"ID", "auto-increment"}, {"Identifier", "nvarchar(250)", false}, {"CompanyID", "integer", false}}, true);
  });
  add(301, [](Step& s) {
    // BaseReturnCacheID holds the ID of a row in BaseReturnCache. No foreign key is declared, so
    // whoever deletes a cache entry has to delete its field rows as well. FieldValue starts at 250
    // characters and is widened to 2000 in step 332.
    s.CreateTable(QStringLiteral("BaseReturnCacheFields"), {{"ID", "auto-increment"},
                                                            {"BaseReturnCacheID", "integer", false},
                                                            {"FieldName", "nvarchar(250)", false},
                                                            {"FieldValue", "nvarchar(250)"}},
                  true);
  });
  add(302, [](Step& s) {
    // SQLite has no ALTER TABLE form that adds a primary key to an existing table. When the table
    // already got its key on creation, the statement is left out; otherwise it would fail the
    // step. Steps 303 and 306 use the same test.
    if (!UpgradeSqliteTableHasPrimaryKey(s, QStringLiteral("BaseReturnCache"))) s.Exec(QStringLiteral("ALTER TABLE BaseReturnCache ADD CONSTRAINT PK_BaseReturnCache PRIMARY KEY (ID)"));
  });
  add(303, [](Step& s) {
    if (!UpgradeSqliteTableHasPrimaryKey(s, QStringLiteral("BaseReturnCacheFields")))
      s.Exec(QStringLiteral("ALTER TABLE BaseReturnCacheFields ADD CONSTRAINT PK_BaseReturnCacheFields PRIMARY KEY (ID)"));
  });
  // Version 304 is registered twice, once per SQL dialect. WITH DISALLOW NULL is Access syntax and
  // makes the index reject null keys; the SQL Server variant gets the same effect from the two
  // columns, which step 300 declares as not nullable.
  t.Add(304, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    s.Exec(QStringLiteral("CREATE UNIQUE INDEX [BaseReturnCache_Identifier_CompanyID] ON BaseReturnCache (Identifier ASC, "
                          "CompanyID ASC) WITH DISALLOW NULL"));
  });
  sqlServer(304, [](Step& s) {
    // The index admits one cache entry per identifier and company, so writers have to update an
    // existing entry instead of inserting a second. An identifier of 250 characters takes 500
    // bytes, and with 4 bytes for the integer the key is at most 504 bytes, below the 900 that
    // older SQL Server versions allow for an index key.
    s.Exec(QStringLiteral("CREATE UNIQUE NONCLUSTERED INDEX [BaseReturnCache_Identifier_CompanyID] ON [dbo].[BaseReturnCache] "
                          "([Identifier] ASC, [CompanyID] ASC)"));
  });
  add(305, [](Step& s) {
    // Two of these columns are short-lived: TaxCode gives way to VATCode in steps 308 and 309, and
    // DocumentID to InvPropID in step 393. Code for the finished schema must use the later names.
    s.CreateTable(QStringLiteral("BookingInformation"), {{"ID", "auto-increment"},
                                                         {"DocumentID", "integer", false},
                                                         {"AccountNumber", "nvarchar(50)"},
                                                         {"Amount", "float"},
                                                         {"Currency", "nvarchar(3)"},
                                                         {"TaxCode", "nvarchar(50)"}},
                  true);
  });
  add(306, [](Step& s) {
    if (!UpgradeSqliteTableHasPrimaryKey(s, QStringLiteral("BookingInformation")))
      s.Exec(QStringLiteral("ALTER TABLE BookingInformation ADD CONSTRAINT PK_BookingInformation PRIMARY KEY (ID)"));
  });
  add(307, [](Step& s) {
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("BookingInformation"));
    // Makes AccountNumber mandatory; the length is repeated unchanged because altering a column
    // restates its whole type. SQL Server rejects the change if a row holds a null account number
    // at that point.
    q.AlterNVarCharColumn(QStringLiteral("AccountNumber"), 50, false);
    s.ExecRaw(q.GetQueryText());
  });
  add(308, [](Step& s) { Drop(s, "BookingInformation", "TaxCode"); });
  // VATCode is a fresh nullable column and not a rename: rows written before step 308 have no
  // value in it.
  add(309, [](Step& s) { s.AddColumns(QStringLiteral("BookingInformation"), {{"VATCode", "nvarchar(50)"}}); });
  add(310, [](Step& s) { s.AddColumns(QStringLiteral("Changes Log"), {{"ReporterID", "nvarchar(250)"}}); });
  add(311, [](Step& s) { s.AddColumns(QStringLiteral("Changes Log"), {{"TransactionDate", "datetime"}}); });
  add(313, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"ExtraDescription", "ntext"}}); });
  add(314, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinationsHistory"), {{"Rep_ExtraDescription", "ntext"}}); });
  add(315, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinationsHistory"), {{"Rep_EndDate", "datetime"}}); });
  add(316, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"IntrastatFrequencyIn", "integer", true, "0"}}); });
  add(317, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"IntrastatFrequencyOut", "integer", true, "0"}}); });
  // Runs after steps 316 and 317, which create the two frequency columns on VAT Numbers with a
  // default of 0.
  add(318, [](Step& s) { Named(s, "ConvertExistingVATNumbersIntrastatFrequency", ConvertExistingVATNumbersIntrastatFrequency); });
  add(320, [](Step& s) { s.AddColumns(QStringLiteral("Ledgers"), {{"VATCodeExtraDescription", "ntext"}}); });
  add(321, [](Step& s) { AlterNVarChar(s, "Invoice Lines", "Description", 255); });
  add(322, [](Step& s) { CheckIntrastatCodes(s, 2013); });
  add(324, [](Step& s) { s.AddColumns(QStringLiteral("ParentFiles"), {{"TableName", "varchar(255)"}}); });
  add(326, [](Step& s) {
    // A null MainVATCode is left as it is, because NULL = 0 is not true in SQL. The history table
    // mirrors the column under a Rep_ prefix and gets the same change, so that old and current
    // combinations can still be compared.
    s.Exec(QStringLiteral("UPDATE ReportingCombinations SET MainVATCode = 1 WHERE MainVATCode = 0"));
    s.Exec(QStringLiteral("UPDATE ReportingCombinationsHistory SET Rep_MainVATCode = 1 WHERE Rep_MainVATCode = 0"));
  });
  add(327, [](Step& s) {
    Ops(s.Module).AddIntegerColumn(QStringLiteral("IntrastatToVATReference"), QStringLiteral("FiscalYearLogistical"), true,
                                   s.Query);
  });
  // Rows from before step 327 get the same value for both years. There is no WHERE clause, so
  // running this again later would overwrite logistical years that had meanwhile been set to
  // something different.
  add(328, [](Step& s) { s.Exec(QStringLiteral("UPDATE IntrastatToVATReference SET FiscalYearLogistical = FiscalYear")); });
  sqlServer(329, [](Step& s) {
    // Both indexes are needed. The one below has FiscalYear between UserID and
    // FiscalYearLogistical, so a search by user and logistical year alone could use just its first
    // column; this one serves that search directly.
    s.ExecRaw(QStringLiteral("CREATE NONCLUSTERED INDEX [IntrastatToVATReference_UserID_FiscalYearLogistical] ON "
                             "[dbo].[IntrastatToVATReference] ([UserID] ASC, [FiscalYearLogistical] ASC) ON [PRIMARY] "));
    s.ExecRaw(QStringLiteral("CREATE NONCLUSTERED INDEX [IntrastatToVATReference_UserID_Years] ON [dbo].[IntrastatToVATReference] "
                             "([UserID] ASC, [FiscalYear] ASC, [FiscalYearLogistical] ASC) ON [PRIMARY] "));
  });
  sqlServer(330, [](Step& s) {
    Progress("Database upgrade 330 - CreateSAPIntrastatReconciliation");
    // OBJECT_ID gives NULL for a procedure that does not exist, so the DROP runs just where there
    // is one to replace. Without it the CREATE that follows would fail on a warehouse that already
    // has the procedure. In the log, a Begin line without its End line shows that the creation
    // raised an exception.
    s.ExecRaw(QStringLiteral("IF (OBJECT_ID('SAPIntrastatReconciliation') IS NOT NULL)  DROP PROCEDURE SAPIntrastatReconciliation "));
    LogMessage(QStringLiteral("Begin CreateSAPIntrastatReconciliation SP5"));
    CreateSAPIntrastatReconciliation(s);
    LogMessage(QStringLiteral("End CreateSAPIntrastatReconciliation SP5"));
  });
  sqlServer(331, [](Step& s) {
    Progress("Database upgrade 331 - CreateSAPExtrastatReconciliation");
    // Same order as in step 330: the old procedure is dropped if present, then created anew, so
    // the warehouse ends up with the current text whichever one it had before.
    s.ExecRaw(QStringLiteral("IF (OBJECT_ID('SAPExtrastatReconciliation') IS NOT NULL)  DROP PROCEDURE SAPExtrastatReconciliation "));
    LogMessage(QStringLiteral("Begin CreateSAPExtrastatReconciliation SP2"));
    CreateSAPExtrastatReconciliation(s);
    LogMessage(QStringLiteral("End CreateSAPExtrastatReconciliation SP2"));
  });
  add(332, [](Step& s) { AlterNVarChar(s, "BaseReturnCacheFields", "FieldValue", 2000); });
  add(333, [](Step& s) {
    // This is the five-argument form, with a value ahead of the nullability flag. In the
    // four-argument form used elsewhere the third argument is the flag itself, so leaving out the
    // 0 here would still compile but lose the value.
    Ops(s.Module).AddIntegerColumn(QStringLiteral("Companies"), QStringLiteral("OperatesInVATGroup"), 0, true, s.Query);
  });
  // The explicit update is needed for existing companies: SQL Server leaves old rows null when a
  // nullable column is added with a default.
  add(334, [](Step& s) { s.Exec(QStringLiteral("UPDATE Companies SET OperatesInVATGroup = 0")); });
  sqlServer(335, [](Step& s) {
    // varbinary(MAX) is a SQL Server type, and the table exists there alone as far as these steps
    // go. Steps 348 and 349, which extend it, are registered for SQL Server for the same reason.
    s.CreateTable(QStringLiteral("Archive"), {{"ID", "auto-increment"},
                                              {"DateProcessed", "datetime", false},
                                              {"FileName", "nvarchar(300)", false},
                                              {"FileContent", "varbinary(MAX)", false},
                                              {"ProcessedP", "integer", false, "0"},
                                              {"ProcessedV", "nvarchar(25)", false},
                                              {"Owner", "nvarchar(255)", false}});
  });
  add(336, [](Step& s) {
    Ops(s.Module).AddIntegerColumn(QStringLiteral("SAPFeedback"), QStringLiteral("ParentDocumentID"), true, s.Query);
  });
  // Steps 336 to 338 replace ParentFileID by ParentDocumentID in three moves: add, copy, drop. The
  // copy has to sit between the other two, since after step 338 the old values are gone.
  add(337, [](Step& s) { s.Exec(QStringLiteral("UPDATE SAPFeedback SET ParentDocumentID = ParentFileID")); });
  add(338, [](Step& s) { Drop(s, "SAPFeedback", "ParentFileID"); });
  add(339, [](Step& s) {
    s.CreateTable(QStringLiteral("ReportingSettingsHistory"), {{"ID", "auto-increment"},
                                                               {"ReportingSettingsName", "nvarchar(255)", false},
                                                               {"ReportingSettingsType", "integer", false, "0"},
                                                               {"Owner", "nvarchar(50)"},
                                                               {"ReportingSettingsValueOld", "nvarchar(MAX)"},
                                                               {"ReportingSettingsValueNew", "nvarchar(MAX)"},
                                                               {"ChangedOnDate", "datetime", false},
                                                               {"ChangedOnTime", "nvarchar(20)", false},
                                                               {"ChangedBy", "nvarchar(50)", false}},
                  true);
  });
  add(340, [](Step& s) {
    // Nullable, because rows may have been written since step 339 and have no value yet; step 341
    // supplies it.
    Ops(s.Module).AddDateTimeColumn(QStringLiteral("ReportingSettingsHistory"), QStringLiteral("ChangedOn"), true, s.Query);
  });
  // ChangedOn takes its value from ChangedOnDate, so this has to run before step 342 removes that
  // column.
  add(341, [](Step& s) { s.Exec(QStringLiteral("UPDATE ReportingSettingsHistory SET ChangedOn = ChangedOnDate")); });
  add(342, [](Step& s) {
    Drop(s, "ReportingSettingsHistory", "ChangedOnDate");
    Drop(s, "ReportingSettingsHistory", "ChangedOnTime");
  });
  add(343, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("SAPDocumentType"), 4, true, s.Query);
  });
  // Locked is renamed to Status in step 352, so code for the finished schema must not look for it
  // under this name.
  add(344, [](Step& s) { Ops(s.Module).AddIntegerColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), true, s.Query); });
  add(345, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Invoice Lines"), QStringLiteral("CountryMainTransaction"), 2, true, s.Query);
  });
  add(346, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Documents"), QStringLiteral("OwnReference"), 50, true, s.Query);
  });
  add(347, [](Step& s) {
    // The same nullable column goes into six tables. Rows written before this step have a null
    // Owner, which readers must expect.
    for (const char* table : {"Changes Log", "DeleteLog", "Documents", "DocumentsOnHold", "Error Log", "Inbox"})
      Ops(s.Module).AddNVarCharColumn(QLatin1String(table), QStringLiteral("Owner"), 255, true, s.Query);
  });
  sqlServer(348, [](Step& s) {
    Ops(s.Module).AddDateTimeColumn(QStringLiteral("Archive"), QStringLiteral("FileCreationDate"), true, s.Query);
  });
  // SQL Server turns 0 into 1 January 1900 in a datetime column, so rows archived before step 348
  // get that date as a marker in place of null. The WHERE clause protects rows that already have a
  // real creation date.
  sqlServer(349, [](Step& s) { s.Exec(QStringLiteral("UPDATE Archive SET FileCreationDate = 0 WHERE FileCreationDate IS NULL")); });
  add(350, [](Step& s) {
    Progress("Database upgrade 350 - Set countries on hold 2014-01-01");
    s.Named(QStringLiteral("SetAllCountriesOnHold 2014"), [&] { SetAllCountriesOnHold(s, EncodeDate(2014, 1, 1)); });
  });
  add(351, [](Step& s) {
    Ops o(s.Module);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("CreditNoteOriginalDocument"), 250, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("CreditNoteReason"), -1, true, s.Query);
    o.AddIntegerColumn(QStringLiteral("Invoice Properties"), QStringLiteral("DocumentIndicator"), true, s.Query);
    o.AddFloatColumn(QStringLiteral("Documents"), QStringLiteral("ClearingDocumentAmount"), true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Documents"), QStringLiteral("ClearingDocumentAccountInformation"), 250, true, s.Query);
    o.AddIntegerColumn(QStringLiteral("Documents"), QStringLiteral("ClearingDocumentPayementMethod"), true, s.Query);
    o.AddFloatColumn(QStringLiteral("Invoice Lines"), QStringLiteral("Quantity"), true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Lines"), QStringLiteral("Unit"), 250, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Lines"), QStringLiteral("ItemIdentifier"), 250, true, s.Query);
  });
  add(352, [](Step& s) {
    // Readers of Inbox find the old lock values under Status. Rows whose Locked was null have a
    // null Status on Access too, because the copy below passes them over.
    Ops(s.Module).RenameColumn(QStringLiteral("Inbox"), QStringLiteral("Locked"), QStringLiteral("Status"), s.Query);
    // Access keeps Locked beside the new column; its values move over so that no lock is lost.
    if (s.Is(dt_Access)) s.Exec(QStringLiteral("UPDATE Inbox SET Status = Locked WHERE Locked IS NOT NULL"));
  });
  add(353, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Documents"), QStringLiteral("ClearingCurrency"), 3, true, s.Query);
  });
  add(354, [](Step& s) {
    Ops(s.Module).AddDateTimeColumn(QStringLiteral("Documents"), QStringLiteral("IncomingPostingDate"), true, s.Query);
  });
  add(355, [](Step& s) {
    Progress("Database upgrade 355 - Set countries on hold 2014-01-01");
    // A warehouse that climbs through both versions meets this action, with the same name and
    // date, in step 350 and again here. The action must therefore do no harm when it has been done
    // before.
    s.Named(QStringLiteral("SetAllCountriesOnHold 2014"), [&] { SetAllCountriesOnHold(s, EncodeDate(2014, 1, 1)); });
  });
  // Existing documents take their transaction date as posting date. The column comes from step
  // 354, and the brackets are needed for the space in the source column's name.
  add(356, [](Step& s) { s.Exec(QStringLiteral("UPDATE Documents SET IncomingPostingDate = [Transaction Date]")); });
  add(357, [](Step& s) { AlterNVarChar(s, "Companies", "Email", 255); });
  add(358, [](Step& s) { CheckIntrastatCodes(s, 2014); });
  add(359, [](Step& s) {
    // These columns start out null. Steps 360 to 363 fill them on SQL Server for documents dated
    // from 1 January 2013; for older documents, and on the other databases, these steps leave them
    // null.
    Ops o(s.Module);
    o.AddIntegerColumn(QStringLiteral("Invoice Lines"), QStringLiteral("Flow"), true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("TaxNumberUsedByCustomer"), 100, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("TaxNumberUsedBySupplier"), 100, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("CountryVATNumberUsedByCustomer"), 2, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("CountryVATNumberUsedBySupplier"), 2, true, s.Query);
  });
  sqlServer(360, [](Step& s) {
    Progress("Database upgrade 360 - Populating Flow field (this may take a while)");
    // Ledger types 1 and 2 are copied as the flow, and any other type gives NULL: type 2 gives
    // flow 2, type 5 gives NULL. The date test also drops ledger rows without a document, although
    // the join is a LEFT JOIN, because a null date never passes the comparison. Lines still null
    // afterwards get a second chance in step 363.
    s.Exec(QStringLiteral("UPDATE [Invoice Lines] SET Flow = CASE WHEN (Ledgers.[Ledger Type] IN (1,2)) THEN Ledgers.[Ledger Type] "
                          "ELSE NULL END FROM ([Invoice Lines] INNER JOIN Ledgers ON [Invoice Lines].ID = "
                          "Ledgers.ProducedByInvoiceLineID) LEFT JOIN Documents ON Ledgers.[Document ID] = Documents.ID WHERE "
                          "[Transaction Date] >= ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2013, 1, 1), s.DT));
  });
  sqlServer(361, [](Step& s) {
    Progress("Database upgrade 361 - Populating CountryVATNumber fields (this may take a while)");
    // Finds the country by company and VAT number. TOP 1 keeps the subquery to a single value when
    // a company has the same number registered more than once; SQL Server raises an error for a
    // subquery that returns several rows here. Without a match the result is NULL.
    s.Exec(QStringLiteral(
               "UPDATE [Invoice Properties] SET "
               "CountryVATNumberUsedByCustomer = NULLIF((SELECT TOP 1 vc.Country FROM [VAT Numbers] vc WHERE vc.[Company ID] = "
               "[Invoice Properties].[Customer ID] AND vc.[VAT Number] = [Invoice Properties].[VAT Number Used By Customer]), ''), "
               "CountryVATNumberUsedBySupplier = NULLIF((SELECT TOP 1 vs.Country FROM [VAT Numbers] vs WHERE vs.[Company ID] = "
               "[Invoice Properties].[Supplier ID] AND vs.[VAT Number] = [Invoice Properties].[VAT Number Used By Supplier]), '') "
               "FROM [Invoice Properties] INNER JOIN Documents ON Documents.ID = [Invoice Properties].[Document ID] WHERE "
               "Documents.[Transaction Date] >= ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2013, 1, 1), s.DT));
  });
  sqlServer(362, [](Step& s) {
    Progress("Database upgrade 362 - Populating taxnumber fields (this may take a while)");
    // The tax number is looked up through the country that step 361 stored, so that step must have
    // run first; where it left NULL, the comparison fails and the tax number stays NULL as well.
    // The collation is forced on both sides because the two columns can have different ones, and
    // SQL Server refuses to compare such columns.
    s.Exec(QStringLiteral(
               "UPDATE [Invoice Properties] SET "
               "TaxNumberUsedByCustomer = NULLIF((SELECT TOP 1 vc.TaxNumber FROM [VAT Numbers] vc WHERE vc.[Company ID] = "
               "[Invoice Properties].[Customer ID] AND vc.Country collate SQL_Latin1_General_CP1_CI_AS = "
               "[Invoice Properties].CountryVATNumberUsedByCustomer collate SQL_Latin1_General_CP1_CI_AS), ''), "
               "TaxNumberUsedBySupplier = NULLIF((SELECT TOP 1 vs.TaxNumber FROM [VAT Numbers] vs WHERE vs.[Company ID] = "
               "[Invoice Properties].[Supplier ID] AND vs.Country collate SQL_Latin1_General_CP1_CI_AS = "
               "[Invoice Properties].CountryVATNumberUsedBySupplier collate SQL_Latin1_General_CP1_CI_AS), '') "
               "FROM [Invoice Properties] INNER JOIN Documents ON Documents.ID = [Invoice Properties].[Document ID] WHERE "
               "Documents.[Transaction Date] >= ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2013, 1, 1), s.DT));
  });
  sqlServer(363, [](Step& s) {
    Progress("Database upgrade 363 - Populating Flow field (this may take a while)");
    // Second source for Flow, used where the ledgers gave nothing: document types 0 and 2 give
    // flow 1, types 1 and 3 give flow 2, others NULL. The test on Flow IS NULL makes the ledger
    // value win, so this step has to follow step 360.
    s.Exec(QStringLiteral("UPDATE [Invoice Lines] SET Flow = CASE WHEN [Invoice Properties].DocumentType IN (0,2) THEN 1 WHEN "
                          "[Invoice Properties].DocumentType IN (1,3) THEN 2 ELSE NULL END FROM [Invoice Lines] INNER JOIN "
                          "[Invoice Properties] ON [Invoice Lines].[Invoice properties ID] = [Invoice Properties].ID INNER JOIN "
                          "Documents ON Documents.ID = [Invoice Properties].[Document ID] WHERE [Invoice Lines].Flow IS NULL AND "
                          "[Transaction Date] >= ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2013, 1, 1), s.DT));
  });
  add(364, [](Step& s) { AlterNVarChar(s, "Error Log", "Document Name", 255); });
  add(365, [](Step& s) { AlterNVarChar(s, "Inbox", "Document Name", 255); });
  add(366, [](Step& s) { AlterNVarChar(s, "Changes Log", "Document Name", 255); });
  add(367, [](Step& s) {
    Ops(s.Module).AddIntegerColumn(QStringLiteral("Companies"), QStringLiteral("UseFirstCurrencyIfValid"), true, s.Query);
  });
  sqlServer(368, [](Step& s) {
    Progress("Database upgrade 368 - initializing new field UseFirstCurrencyIfValid");
    // Existing companies on SQL Server start with the option set. The column is nullable and is
    // not filled here on other databases, so readers must cope with null.
    s.Exec(QStringLiteral("UPDATE Companies SET UseFirstCurrencyIfValid = 1"));
  });
  add(369, [](Step& s) {
    Ops o(s.Module);
    o.AddIntegerColumn(QStringLiteral("ReportingCombinations"), QStringLiteral("ReverseChargeDocument"), true, s.Query);
    o.AddIntegerColumn(QStringLiteral("ReportingCombinationsHistory"), QStringLiteral("Rep_ReverseChargeDocument"), true, s.Query);
    o.AddIntegerColumn(QStringLiteral("Invoice Lines"), QStringLiteral("ReverseChargeDocument"), true, s.Query);
  });
  add(370, [](Step& s) {
    Progress("Database upgrade 370 - Populating OriginalDocumentType field (this may take a while)");
    // The column is NOT NULL, so a value for existing rows has to come with it; a table with rows
    // would otherwise refuse the column. The -1 lies outside the document types 0 to 3 that step
    // 363 tells apart, so it cannot be mistaken for one of them.
    Ops(s.Module).AddIntegerColumn(QStringLiteral("Invoice Properties"), QStringLiteral("OriginalDocumentType"), -1, false, s.Query);
  });
  add(371, [](Step& s) {
    // Writes -1 into the existing rows explicitly, so the result does not depend on how a database
    // treats old rows when a column with a default is added.
    s.Exec(QStringLiteral("UPDATE [Invoice Properties] SET OriginalDocumentType = ") + TQueryField::FormatQueryIntegerValue(-1, s.DT));
  });
  add(372, [](Step& s) {
    // InvoiceNumber starts at 100 characters and is widened to 255 in step 392 together with the
    // other invoice number columns.
    s.CreateTable(QStringLiteral("ClearingDocuments"), {{"ID", "auto-increment"},
                                                        {"DocumentName", "nvarchar(255)"},
                                                        {"XML", "nvarchar(MAX)", false},
                                                        {"ParentDocumentID", "integer"},
                                                        {"ReporterName", "nvarchar(50)"},
                                                        {"ProcessedP", "integer"},
                                                        {"ProcessedV", "nvarchar(25)"},
                                                        {"Owner", "nvarchar(255)"},
                                                        {"ClearingDocumentType", "integer", false},
                                                        {"ReporterID", "nvarchar(50)"},
                                                        {"InvoiceNumber", "nvarchar(100)"},
                                                        {"InvoiceDate", "datetime"}},
                  true);
  });
  // RenumberID is called directly, without Orig_ID, so no other table is adjusted. This suits a
  // table whose ID is not stored elsewhere; a table with referring columns needs
  // RenumberKeepingOrigin instead.
  add(373, [](Step& s) { RenumberID(s, "VATReturnHistory"); });
  add(374, [](Step& s) {
    Progress("Database upgrade 374 - AUTO_INCREMENT on table 'Customer Listing' (this may take a while)");
    Ops o(s.Module);
    // The key rests on ID, so it must go before RenumberID drops that column. Its name depends on
    // the database: PK_CustomerListing on SQL Server, ID elsewhere.
    o.DropPrimaryKey(QStringLiteral("Customer Listing"), s.Is(dt_SqlServer) ? QStringLiteral("PK_CustomerListing") : QStringLiteral("ID"),
                     s.Query);
    RenumberID(s, "Customer Listing");
    // SQL Server does not change the definition of a column while an index depends on it, so the
    // index is taken off before Document ID is altered and built again afterwards. The rebuild is
    // for SQL Server; the other databases go on without this index.
    o.DropIndex(QStringLiteral("Customer Listing"), QStringLiteral("IX_DocID_Customer_Listing"), s.Query);
    s.Exec(QStringLiteral("ALTER TABLE [Customer Listing] ALTER COLUMN [Document ID] INT not null"));
    if (s.Is(dt_SqlServer))
      o.CreateNonClusteredIndex(QStringLiteral("IX_DocID_Customer_Listing"), QStringLiteral("Customer Listing"),
                                QStringLiteral("[Document ID]"), s.Query);
  });
  sqlServer(375, [](Step& s) {
    Ops o(s.Module);
    o.CreateNonClusteredIndex(QStringLiteral("Companies_Code_Type_Namespace"), QStringLiteral("Companies"),
                              QStringLiteral("Code,ReporterType,NamespaceID"), s.Query);
    // A covering index: lines are found by Intrastat ID and the included columns are read from the
    // index itself, without a visit to the table. It affects speed and not results, so a failure
    // is logged and the step carries on with the remaining indexes. Once it exists, an included
    // column cannot be dropped or retyped freely before the index is removed.
    try {
      s.ExecRaw(QStringLiteral(
          "CREATE NONCLUSTERED INDEX [IX_InvoiceNrs] ON [dbo].[Intrastat Lines] ([Intrastat ID]) INCLUDE ([ID], [Intrastat "
          "Code], [Additional Description], [Quantity1], [Unit1], [Quantity2], [Unit2], [Commercial Value], [Statistical "
          "Value], [Commercial Value 2], [Statistical Value 2], [Region Dispatch], [Harbour Dispatch], [Region Arrival], "
          "[Harbour Arrival], [Mode Of Transport], [Delivery Condition], [Country Origin], [Invoice Line ID], [HireWorkValue], "
          "[HireWorkValue2], [DataReferenceDocument], [DataReferenceDocumentLine], [Commercial Value 3], [Statistical Value "
          "3], [HireWorkValue3], [ServiceCode], [ItemType], [NationalityTransportVehicle])"));
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
      LogMessage(QStringLiteral("SQL FAILURE: Unable to CREATE NONCLUSTERED INDEX (with INCLUDE): 'IX_InvoiceNrs' on table "
                                "'Intrastat Lines' with message: ") +
                 e.Message());
    }
    o.CreateNonClusteredIndex(QStringLiteral("DeleteLog_InvoiceNr"), QStringLiteral("DeleteLog"), QStringLiteral("InvoiceNr"), s.Query);
    o.CreateNonClusteredIndex(QStringLiteral("DeleteLog_InvoiceDate"), QStringLiteral("DeleteLog"), QStringLiteral("InvoiceDate"),
                              s.Query);
    o.CreateNonClusteredIndex(QStringLiteral("DeleteLog_ReporterID"), QStringLiteral("DeleteLog"), QStringLiteral("ReporterID"), s.Query);
    o.CreateNonClusteredIndex(QStringLiteral("Documents_TransactionDate"), QStringLiteral("Documents"),
                              QStringLiteral("[Transaction Date]"), s.Query);
    o.CreateNonClusteredIndex(QStringLiteral("ExtrastatLines_ExtrastatID"), QStringLiteral("Extrastat Lines"),
                              QStringLiteral("[Extrastat ID]"), s.Query);
    o.CreateNonClusteredIndex(QStringLiteral("Extrastat_DocumentID"), QStringLiteral("Extrastat"), QStringLiteral("[Document ID]"),
                              s.Query);
  });
  add(376, [](Step& s) { RenumberID(s, "CompanyCombinations"); });
  add(377, [](Step& s) {
    Ops(s.Module).AddDateTimeColumn(QStringLiteral("Invoice Properties"), QStringLiteral("ExchangeRateDate"), true, s.Query);
  });
  add(378, [](Step& s) {
    // Some lengths set here are interim: AutofatturaNumber grows to 255 in step 396 and
    // SupplierInvoiceNumber in step 392. The lengths of Currency3 and the two VAT number columns
    // are repeated in the table of step 395, and a change to one place has to be made in the
    // other.
    AlterNVarChar(s, "Invoice Properties", "VAT Number Used By Customer", 50);
    AlterNVarChar(s, "Invoice Properties", "VAT Number Used By Supplier", 50);
    AlterNVarChar(s, "Invoice Properties", "AutofatturaNumber", 100);
    AlterNVarChar(s, "Invoice Properties", "Currency3", 3);
    AlterNVarChar(s, "Invoice Properties", "SupplierInvoiceNumber", 100);
  });
  add(379, [](Step& s) {
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("CashRegisterNumber"), 100, true, s.Query);
  });
  sqlServer(381, [](Step& s) {
    // Prepares Intrastat for step 382: the primary key and the index both contain ID, and SQL
    // Server would refuse to drop the column while they exist. The index returns in step 383 and
    // the primary key in step 391.
    Ops o(s.Module);
    o.DropPrimaryKey(QStringLiteral("Intrastat"), QStringLiteral("PK_Intrastat"), s.Query);
    o.DropIndex(QStringLiteral("Intrastat"), QStringLiteral("IX_ID_DocumentID"), s.Query);
  });
  // The lines of a declaration are moved to its new number before Orig_ID is dropped, so the link
  // between Intrastat and Intrastat Lines survives the renumbering.
  sqlServer(382, [](Step& s) { RenumberKeepingOrigin(s, "Intrastat", {{"Intrastat Lines", "Intrastat ID"}}, true); });
  sqlServer(383, [](Step& s) {
    Ops(s.Module).CreateNonClusteredIndex(QStringLiteral("IX_ID_DocumentID"), QStringLiteral("Intrastat"),
                                          QStringLiteral("ID,[Document ID]"), s.Query);
  });
  sqlServer(384, [](Step& s) {
    Ops(s.Module).DropPrimaryKey(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("PK_QuarterlySalesListing"), s.Query);
  });
  // The Access half of version 384. The key has another name there, and an index called ID is
  // dropped too, so that nothing holds on to the column when step 385 replaces it for the
  // different databases.
  t.Add(384, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    Ops o(s.Module);
    o.DropPrimaryKey(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("ID"), s.Query);
    o.DropIndex(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("ID"), s.Query);
  });
  add(385, [](Step& s) { RenumberID(s, "Quarterly Sales Listing"); });
  // Puts back the key taken off in step 384, now on the new column. The freshly numbered values
  // are unique and not null, as a primary key demands.
  add(386, [](Step& s) { Ops(s.Module).SetPrimaryKey(QStringLiteral("Quarterly Sales Listing"), QStringLiteral("ID"), s.Query); });
  // Works as step 382 does, for Extrastat and its lines.
  sqlServer(387, [](Step& s) { RenumberKeepingOrigin(s, "Extrastat", {{"Extrastat Lines", "Extrastat ID"}}, true); });
  sqlServer(388, [](Step& s) {
    // Has to precede step 389, which drops the ID column of Companies on SQL Server; an index on
    // that column would block the drop.
    Ops(s.Module).DropIndex(QStringLiteral("Companies"), QStringLiteral("Companies_ID_ClusteredIndex"), s.Query);
  });
  add(389, [](Step& s) {
    // Removes combinations in which either side is not an existing company with a ReporterType
    // above 0. Doing this before the renumbering matters: a CompID of 40 whose company is gone
    // matches no Orig_ID, would stay 40, and would then point to whichever company received 40 as
    // its new number.
    s.Exec(QStringLiteral("DELETE FROM CompanyCombinations WHERE (CompID NOT IN (SELECT ID FROM Companies WHERE ReporterType > "
                          "0)) OR (DivID NOT IN (SELECT ID FROM Companies WHERE ReporterType > 0))"));
    // The other databases keep their company numbers and stop after the clean-up. On SQL Server
    // the list below must name the columns that hold a company ID; a new column of that kind in an
    // earlier step belongs in it too. The closing false keeps Orig_ID in Companies, so old company
    // numbers can still be traced.
    if (!s.Is(dt_SqlServer)) return;
    // The namespace of a company is the ID of another company, so it follows the new numbers too.
    RenumberKeepingOrigin(s, "Companies",
                          {{"BaseReturnCache", "CompanyID"},
                           {"CompanyCombinations", "CompID"},
                           {"CompanyCombinations", "DivID"},
                           {"DeleteLog", "SupplierID"},
                           {"DeleteLog", "CustomerID"},
                           {"Documents", "User ID"},
                           {"DocumentsOnHold", "ReporterID"},
                           {"ExtrastatHistory", "UserID"},
                           {"ICListingHistory", "UserID"},
                           {"IntrastatHistory", "UserID"},
                           {"IntrastatToVATReference", "UserID"},
                           {"Invoice Properties", "Customer ID"},
                           {"Invoice Properties", "Supplier ID"},
                           {"LocalListingHistory", "UserID"},
                           {"RefundListingHistory", "UserID"},
                           {"ReportingCombinations", "UserID"},
                           {"ReportingCombinationsHistory", "Rep_UserID"},
                           {"UserAuthorizedCompanies", "CompanyID"},
                           {"VAT Numbers", "Company ID"},
                           {"VATReturnHistory", "UserID"},
                           {"Companies", "NamespaceID"}},
                          false);
  });
  // Possible once step 389 has created the new ID column, whose identity values are unique. Step
  // 391 does the same for Intrastat after step 382.
  sqlServer(390, [](Step& s) { Ops(s.Module).SetPrimaryKey(QStringLiteral("Companies"), QStringLiteral("ID"), s.Query); });
  sqlServer(391, [](Step& s) { Ops(s.Module).SetPrimaryKey(QStringLiteral("Intrastat"), QStringLiteral("ID"), s.Query); });
  add(392, [](Step& s) {
    // A warehouse that came by version 25 never got this column (version 26 is skipped there).
    Ops(s.Module).AddNVarCharColumn(QStringLiteral("Ledgers"), QStringLiteral("InvoiceNumberForAutoDocument"), 255, true, s.Query);
    // Brings the invoice number columns to one length, so that a number accepted by one table also
    // fits the others when it is copied between them. The Ledgers column is altered as well as
    // added above, which gives it 255 characters in a warehouse that already had it with another
    // length.
    AlterNVarChar(s, "Changes Log", "Invoice Number", 255);
    AlterNVarChar(s, "ClearingDocuments", "InvoiceNumber", 255);
    AlterNVarChar(s, "Error Log", "Invoice Number", 255);
    AlterNVarChar(s, "Invoice Lines", "ReferenceInvoiceNumber", 255);
    AlterNVarChar(s, "Invoice Properties", "Invoice Number", 255);
    AlterNVarChar(s, "Invoice Properties", "SupplierInvoiceNumber", 255);
    AlterNVarChar(s, "Ledgers", "InvoiceNumberForAutoDocument", 255);
    AlterNVarChar(s, "RefundListingHistoryLines", "SupplierInvoiceNumber", 255);
    AlterNVarChar(s, "SAPFeedback", "DocumentNr", 255);
    AlterNVarChar(s, "TransactionLog", "InvoiceNumber", 255);
  });
  add(393, [](Step& s) {
    Ops(s.Module).AddIntegerColumn(QStringLiteral("BookingInformation"), QStringLiteral("InvPropID"), true, s.Query);
    // The values are carried over unchanged, and this has to happen before DocumentID is dropped
    // on the next line. Unlike DocumentID, the new column allows null.
    s.Exec(QStringLiteral("UPDATE BookingInformation SET InvPropID = DocumentID"));
    Drop(s, "BookingInformation", "DocumentID");
  });
  add(394, [](Step& s) {
    s.CreateTable(QStringLiteral("LogMessages"), {{"ID", "auto-increment"},
                                                  {"DateTimeStamp", "datetime", false},
                                                  {"Message", "nvarchar(MAX)", false},
                                                  {"ProcessedP", "integer", false, "0"},
                                                  {"ProcessedV", "nvarchar(25)", false},
                                                  {"Owner", "nvarchar(255)", false}});
  });
  sqlServer(395, [](Step& s) {
    // The length is kept with the column because altering a column restates its type; a figure
    // smaller than the real length would shorten the column or fail on longer values.
    struct Column {
      const char* table;
      const char* column;
      int length;
    };
    static const Column columns[] = {{"Invoice Properties", "Currency3", 3},
                                     {"Invoice Properties", "VAT Number Used By Supplier", 50},
                                     {"Invoice Properties", "VAT Number Used By Customer", 50},
                                     {"VAT Numbers", "VAT Number", 100},
                                     {"Quarterly Sales Listing", "VAT Number Customer", 50}};
    Ops o(s.Module);
    for (const Column& c : columns) {
      const QString collation = o.GetCollation(QLatin1String(c.table), QLatin1String(c.column), s.Query);
      // An empty collation means there is nothing to compare, and the column is left alone. A
      // column already in SQL_Latin1_General_CP1_CI_AS is skipped too, which spares a needless
      // rewrite of a large table. A VAT Number in Latin1_General_CI_AS, for instance, is altered
      // with its length of 100. Mixed collations matter because SQL Server refuses to compare such
      // columns, as the COLLATE clauses in step 362 show.
      if (!collation.isEmpty() && collation != QLatin1String("SQL_Latin1_General_CP1_CI_AS"))
        o.AlterNVarCharColumn(QLatin1String(c.table), QLatin1String(c.column), c.length, true, s.Query);
    }
  });
  add(396, [](Step& s) { AlterNVarChar(s, "Invoice Properties", "AutofatturaNumber", 255); });
  // The column can end up as xml or as nvarchar(MAX), separately for this table and for Invoice
  // Lines in step 398. Code that writes it should supply well-formed XML, since an xml column
  // rejects anything else.
  add(397, [](Step& s) { AddXmlOrText(s, "Invoice Properties", "ExtraDocumentData"); });
  add(398, [](Step& s) { AddXmlOrText(s, "Invoice Lines", "ExtraDocumentData"); });
  add(399, [](Step& s) {
    Ops o(s.Module);
    // Three characters are enough for an ISO currency code. Both columns are null for invoices
    // that were stored before this step.
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("DocumentCurrency"), 3, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("TaxCurrency"), 3, true, s.Query);
  });
  add(400, [](Step& s) {
    // The invoice totals and the line amounts are extended in the same step, so a warehouse at
    // version 400 has both levels for currencies 4 and 5. Amounts are nullable, and null means
    // that no value was stored, which is different from 0.
    Ops o(s.Module);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("Currency4"), 3, true, s.Query);
    o.AddNVarCharColumn(QStringLiteral("Invoice Properties"), QStringLiteral("Currency5"), 3, true, s.Query);
    for (const char* c : {"Total Value excl VAT 4", "Total Value excl VAT 5", "Total Value 4", "Total Value 5"})
      o.AddFloatColumn(QStringLiteral("Invoice Properties"), QLatin1String(c), true, s.Query);
    // The twelve names form six pairs, one column for currency 4 and one for currency 5. The
    // VATReversed names contain no spaces, unlike the others, and queries must spell them exactly
    // so.
    for (const char* c : {"Value Excl VAT 4", "Value Excl VAT 5", "Value Taxable Basis 4", "Value Taxable Basis 5", "Value VAT 4",
                          "Value VAT 5", "Value Deductible VAT 4", "Value Deductible VAT 5", "Value Non Deductible VAT 4",
                          "Value Non Deductible VAT 5", "VATReversed4", "VATReversed5"})
      o.AddFloatColumn(QStringLiteral("Invoice Lines"), QLatin1String(c), true, s.Query);
  });
}
