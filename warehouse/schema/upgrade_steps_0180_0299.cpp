// Upgrade steps of versions 180 to 299: listing and history columns, the Intrastat, Extrastat
// and combination histories, the new delete log and exchange-rate tables, the processing
// marks, the countries on hold at the turn of the year, and the system administrators' role.

#include "foundation/country.h"
#include "foundation/log.h"
#include "foundation/reporting_settings_line.h"
#include "platform/exception.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/schema_change_operations.h"
#include "warehouse/schema/upgrade_named_steps.h"
#include "warehouse/schema/upgrade_steps.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace {

using namespace upgrade_named;
using Step = TUpgradeStep;

// Adapts a plain step function to Step::Named, so the body runs under the name that is passed in.
// The lambda captures both arguments by reference and therefore relies on Named calling it before
// it returns.
void Named(Step& s, const char* name, void (*body)(Step&)) {
  s.Named(QLatin1String(name), [&] { body(s); });
}

// Derives both the step name and the date from the year, so the two cannot disagree: 2011 gives
// the name "SetAllCountriesOnHold 2011" and the hold date 1 January 2011.
void OnHold(Step& s, int year) {
  s.Named(QStringLiteral("SetAllCountriesOnHold %1").arg(year), [&] { SetAllCountriesOnHold(s, EncodeDate(year, 1, 1)); });
}

// Passes 0 where OnHold passes a real date, one call per country in list order. Countries that are
// not in the list are not touched.
void TakeOffHold(Step& s, std::initializer_list<TCountry> countries) {
  for (TCountry c : countries) SetOnHoldDateForCountry(s, c, 0);
}

// Lets the query builder write the ALTER TABLE text for the database type in s.DT. The statement
// goes through ExecRaw, not the variant that ignores failures, and nothing checks for the column
// first, so the column must exist when the step runs.
void DropColumn(Step& s, const char* table, const char* column) {
  TAlterTableQuery q(s.DT);
  q.SetTable(QLatin1String(table));
  q.AddDropColumn(QLatin1String(column));
  s.ExecRaw(q.GetQueryText());
}

// Serves three purposes in RebuildIntrastatHistory: it names the columns to read from the old
// table, defines the new table and lists the columns to insert. Changing an entry changes all
// three. An entry holds name and type, then optionally whether null is allowed and a default.
// Types such as auto-increment are neutral names, not the SQL of one database.
const std::vector<TUpgradeColumn> kIntrastatHistory = {{"ID", "auto-increment"},
                                                       {"UserID", "integer", false},
                                                       {"Country", "varchar(4)", false},
                                                       {"ReturnType", "integer", false, "0"},
                                                       {"ReturnYear", "integer", false},
                                                       {"ReturnPeriod", "integer", false},
                                                       {"ReturnPeriodType", "integer", false},
                                                       {"DateSaved", "datetime", false},
                                                       {"SavedBy", "varchar(250)", false},
                                                       {"CRC", "varchar(40)"},
                                                       {"ReturnStartDate", "datetime"},
                                                       {"ReturnEndDate", "datetime"}};

// IntrastatHistoryID ties a line to its row in IntrastatHistory and is the one value the rebuild
// replaces. The name StatisticalValueForeignCurrenc has exactly 30 characters, the classic Oracle
// limit for identifiers; with its last letter it would have 31. Queries must use the short
// spelling. The quantities and values are declared as decimal(18,0), so without decimals.
const std::vector<TUpgradeColumn> kIntrastatHistoryLines = {{"ID", "auto-increment"},
                                                            {"IntrastatHistoryID", "integer", false},
                                                            {"IntrastatCode", "varchar(20)"},
                                                            {"Quantity1", "decimal(18,0)"},
                                                            {"Unit1", "varchar(50)"},
                                                            {"Quantity2", "decimal(18,0)"},
                                                            {"Unit2", "varchar(50)"},
                                                            {"CountryOfTransaction", "varchar(2)"},
                                                            {"UserReference", "varchar(2)"},
                                                            {"TransactionType", "integer", false},
                                                            {"Region", "varchar(50)"},
                                                            {"InvoiceValue", "decimal(18,0)"},
                                                            {"StatisticalValue", "decimal(18,0)"},
                                                            {"Currency", "varchar(3)"},
                                                            {"TransportMethod", "integer", false},
                                                            {"DeliveryCondition", "varchar(3)"},
                                                            {"CountryOfOrigin", "varchar(2)"},
                                                            {"Harbour", "varchar(100)"},
                                                            {"VATNumber", "varchar(100)"},
                                                            {"Description", "varchar(200)"},
                                                            {"CommercialValueForeignCurrency", "decimal(18,0)"},
                                                            {"StatisticalValueForeignCurrenc", "decimal(18,0)"},
                                                            {"ForeignCurrency", "varchar(3)"},
                                                            {"VATPartner", "varchar(100)"},
                                                            {"Period", "datetime", false},
                                                            {"Invoices", "varchar(100)"},
                                                            {"InvoiceIDs", "varchar(100)"}};

// Version 200 creates the Intrastat histories anew. Rows an earlier layout held are read
// first and written into the new tables where their columns exist; the lines follow their
// history row to its new ID.
void RebuildIntrastatHistory(Step& s) {
  // Both tables are read into memory before anything is dropped. From the first DROP until the
  // last insert these vectors hold the only copy of the rows this step works with, so the reading
  // must stay ahead of the drops.
  std::vector<TUpgradeRow> histories, lines;
  // The condition ID < 1 keeps the result small, because only the success of the query matters: it
  // shows that the table and its ID column can be read. If the probe fails, the vector stays empty
  // and the step merely creates the table.
  if (s.Probe(QStringLiteral("SELECT ID FROM IntrastatHistory WHERE ID < 1"), true))
    histories = UpgradeReadRows(s, QStringLiteral("IntrastatHistory"), kIntrastatHistory);
  // The lines get their own probe because one table can exist without the other. Lines read
  // without any history rows are all skipped further down, as no new ID can be found for them.
  if (s.Probe(QStringLiteral("SELECT ID FROM IntrastatHistoryLines WHERE ID < 1"), true))
    lines = UpgradeReadRows(s, QStringLiteral("IntrastatHistoryLines"), kIntrastatHistoryLines);

  // A failure is ignored here because there may be no old table to drop. The create that follows
  // does not use the ignoring variant.
  s.ExecRawIgnoringFailure(QStringLiteral("DROP TABLE IntrastatHistory"));
  s.CreateTable(QStringLiteral("IntrastatHistory"), kIntrastatHistory, true);
  s.ExecRawIgnoringFailure(QStringLiteral("DROP TABLE IntrastatHistoryLines"));
  s.CreateTable(QStringLiteral("IntrastatHistoryLines"), kIntrastatHistoryLines, true);

  // Maps the ID a history row had in the old table to the one it receives in the new table. The
  // new table numbers its rows itself, so old references cannot be kept. For example, if the row
  // with old ID 7 is inserted first and receives 1, the map holds 7 -> 1 and its lines are written
  // with IntrastatHistoryID 1.
  std::map<int, int> newIds;
  // All history rows must be inserted before the first line is written, because the loop over the
  // lines looks up its parents in the finished map.
  for (const TUpgradeRow& row : histories) {
    s.ExecRaw(UpgradeInsertText(s.DT, QStringLiteral("IntrastatHistory"), kIntrastatHistory, row));
    // The new ID has to be fetched directly after its own insert; another insert into the table in
    // between would pair the old ID with the wrong row.
    newIds[row.Value(QStringLiteral("ID")).toInt()] = s.Module.GetLastInsertedID(QStringLiteral("IntrastatHistory"));
  }
  for (const TUpgradeRow& row : lines) {
    // A missing or unreadable reference becomes 0 through toInt, which normally matches no history
    // row, so such a line is skipped like any other line without a parent.
    const auto it = newIds.find(row.Value(QStringLiteral("IntrastatHistoryID")).toInt());
    if (it == newIds.end()) continue;  // a line of no history row has nothing to belong to
    // The extra list overrides the value read from the old row, so the line is stored with its
    // parent's new ID while the other columns come from the row. The line's own new ID is not
    // recorded, since nothing in this step refers to it.
    s.ExecRaw(UpgradeInsertText(s.DT, QStringLiteral("IntrastatHistoryLines"), kIntrastatHistoryLines, row,
                                {{QStringLiteral("IntrastatHistoryID"), it->second}}));
  }
}

}  // namespace

// Only registers the steps under their version numbers; the schema changes sit in the lambdas and
// happen when a step is run. Many steps build on a lower version, for instance by filling a column
// or dropping a table whose rows were moved, so an existing number should not be reassigned.
// Registration does not follow version order throughout: 296 is added before 257, so the order of
// calls here says nothing about the order of the upgrade.
void AddUpgradeSteps180To299(TUpgradeStepTable& t) {
  // Registers a step without naming a database type. Steps that call t.Add directly are tied to
  // one type, receive the raw context and have to build their own Step from it.
  auto add = [&t](int v, std::function<void(Step&)> f) { AddUpgradeStep(t, v, std::move(f)); };
  // Builds a new operations object from the step's module on each call. Step lambdas capture ops
  // by value, because a stored step can run after this function has returned and its locals are
  // gone.
  auto ops = [](Step& s) { return TSchemaChangeOperations(s.Module); };

  add(180, [](Step& s) {
    s.AddColumns(QStringLiteral("ICListingHistory"), {{"ReturnStartDate", "datetime"}, {"ReturnEndDate", "datetime"}});
  });
  // The column may already be present, and adding it a second time would fail, so the module is
  // asked first.
  add(181, [](Step& s) {
    if (!s.Module.DocumentsOnHoldHasTransactionDateColumn())
      s.AddColumns(QStringLiteral("DocumentsOnHold"), {{"TransactionDate", "datetime"}});
  });
  // Version 182 is registered separately for Access and Oracle because the two need different
  // statements for the same change: Country becomes a nullable text of two characters. No other
  // database type gets a step under this number here.
  t.Add(182, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral("ALTER TABLE ReportingCombinations ALTER COLUMN Country VARCHAR(2) NULL"));
  });
  // Oracle changes a column type with the builder's MODIFY clause; ALTER COLUMN is no Oracle form.
  t.Add(182, dt_Oracle, [](TUpgradeStepContext& c) {
    Step s(c);
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("ReportingCombinations"));
    q.AlterVarCharColumn(QStringLiteral("Country"), 2, true);
    s.ExecRaw(q.GetQueryText());
  });
  add(183, [](Step& s) { s.AddColumns(QStringLiteral("Error Log"), {{"SubType", "varchar(250)"}}); });
  add(184, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"ActivationDate", "datetime"}}); });
  t.Add(185, dt_Access, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral("DROP INDEX Code ON Companies"));
  });
  add(186, [](Step& s) { s.AddColumns(QStringLiteral("Intrastat"), {{"AdditionalTransactionType", "nvarchar(50)"}}); });
  add(187, [](Step& s) { s.AddColumns(QStringLiteral("Quarterly Sales Listing"), {{"VATNr_EC_Corr_ID", "varchar(50)"}}); });
  // The column has to exist before version 189 fills in the correction types.
  add(188, [](Step& s) {
    s.AddColumns(QStringLiteral("Quarterly Sales Listing"), {{"CorrectionType", "integer", true, "0"}});
  });
  add(189, [](Step& s) { Named(s, "Update_EC_Listing_CorrectionType", Update_EC_Listing_CorrectionType); });
  // Removes three columns. The first two are dropped directly; the third can have a constraint on
  // SQL Server and needs more care.
  add(190, [](Step& s) {
    DropColumn(s, "Quarterly Sales Listing", "OriginalVATNumber");
    DropColumn(s, "Quarterly Sales Listing", "OriginalAmount");
    // SQL Server refuses to drop a column while a constraint, such as the one behind a default
    // value, still depends on it. The constraint therefore has to go before the column.
    if (s.Is(dt_SqlServer)) {
      const QString constraint = TSchemaChangeOperations(s.Module)
                                     .GetConstraintName(QStringLiteral("Quarterly Sales Listing"),
                                                        QStringLiteral("OriginalListingLineType"));
      // An empty name means that no constraint was found; there is nothing to drop then and the
      // step goes straight on to the column.
      if (!constraint.isEmpty()) {
        TAlterTableQuery q(s.DT);
        q.SetTable(QStringLiteral("Quarterly Sales Listing"));
        q.AddDropConstraint(constraint);
        s.ExecRaw(q.GetQueryText());
      }
    }
    DropColumn(s, "Quarterly Sales Listing", "OriginalListingLineType");
  });
  add(191, [](Step& s) { OnHold(s, 2011); });
  add(192, [](Step& s) {
    s.Named(QStringLiteral("Add_Import_Intrastat_Codes_Setting"), [&] { Add_Import_Intrastat_Codes_Setting(s, 2011); });
  });
  t.Add(193, dt_SqlServer, [](TUpgradeStepContext&) {
    LogMessage(QStringLiteral("Start CreateSAPIntrastatReconciliationSP3"));
    LogMessage(QStringLiteral("Finished CreateSAPIntrastatReconciliationSP3"));
  });
  add(195, [](Step& s) { s.AddColumns(QStringLiteral("VATReturnHistory"), {{"ContainsVATToPay", "integer"}}); });
  add(196, [](Step& s) { s.AddColumns(QStringLiteral("VATReturnHistory"), {{"ContainsVATToReceive", "integer"}}); });
  t.Add(197, dt_SqlServer, [](TUpgradeStepContext&) {
    LogMessage(QStringLiteral("Begin CreateSAPIntrastatReconciliationSP3"));
    LogMessage(QStringLiteral("End CreateSAPIntrastatReconciliationSP3"));
  });
  t.Add(198, dt_SqlServer, [](TUpgradeStepContext&) {
    LogMessage(QStringLiteral("Begin CreateSAPIntrastatReconciliationSP3_2"));
    LogMessage(QStringLiteral("End CreateSAPIntrastatReconciliationSP3_2"));
  });
  // Fills the column added in version 183 for rows written before it existed. Rows that already
  // have a SubType keep it. Null and empty text are both tested because most databases tell them
  // apart, while Oracle stores an empty string as null.
  add(199, [](Step& s) {
    s.Exec(QStringLiteral("UPDATE [Error Log] SET SubType = Message WHERE (SubType IS NULL) OR (SubType = '')"));
  });
  // Passed as a plain function, since its signature already matches that of a step.
  add(200, RebuildIntrastatHistory);
  add(201, [](Step& s) { s.AddColumns(QStringLiteral("DocumentsOnHold"), {{"Country", "varchar(5)"}}); });
  t.Add(202, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRaw(QStringLiteral("if not exists(select * from dbo.sysobjects where id = object_id(N'[dbo].[PK_Intrastat_Lines]')) "
                             "ALTER TABLE [dbo].[Intrastat Lines] ADD  CONSTRAINT [PK_Intrastat Lines] PRIMARY KEY "
                             "CLUSTERED([ID] ASC)"));
  });
  // Of the columns besides ID, only ReportingCombinationID and Username must be filled. All Rep_
  // columns accept null, so a combination with gaps can still be recorded. The table has to be in
  // place before version 204, which does the initial move into it.
  add(203, [](Step& s) {
    s.CreateTable(QStringLiteral("ReportingCombinationsHistory"), {{"ID", "auto-increment"},
                                                                   {"StartingDate", "datetime"},
                                                                   {"DeletionDate", "datetime"},
                                                                   {"ReportingCombinationID", "integer", false},
                                                                   {"Username", "nvarchar(150)", false},
                                                                   {"Rep_ID", "integer", true, "0"},
                                                                   {"Rep_UserID", "integer", true, "0"},
                                                                   {"Rep_VATCode", "varchar(50)"},
                                                                   {"Rep_Country", "varchar(2)"},
                                                                   {"Rep_VATRate", "float"},
                                                                   {"Rep_CombinationID", "integer", true, "0"},
                                                                   {"Rep_CombinationIDCredit", "integer"},
                                                                   {"Rep_IntrastatIncoming", "byte"},
                                                                   {"Rep_IntrastatOutgoing", "byte"},
                                                                   {"Rep_QuarterlySalesListing", "byte"},
                                                                   {"Rep_FlowType", "varchar(50)"},
                                                                   {"Rep_ZarnTransactionID", "integer"},
                                                                   {"Rep_DeductibleVAT", "float"},
                                                                   {"Rep_GoodType", "integer", true, "0"},
                                                                   {"Rep_MainVATCode", "integer"},
                                                                   {"Rep_StartDate", "datetime"},
                                                                   {"Rep_VATRateType", "integer", true, "0"},
                                                                   {"Rep_ItemType", "integer", true, "0"},
                                                                   {"Rep_VATCodeFlow", "integer", true, "0"},
                                                                   {"Rep_ExtraReports", "ntext"},
                                                                   {"Rep_RevisionCode", "integer", true, "0"},
                                                                   {"Rep_FixedAsset", "integer", true, "0"},
                                                                   {"Rep_RefundVATCode", "integer", true, "0"},
                                                                   {"Rep_VATCodeForVATUnit", "integer", true, "0"},
                                                                   {"Rep_Refund_Type", "varchar(30)"},
                                                                   {"Rep_ProRata", "float"},
                                                                   {"Rep_RecalculateVAT", "integer", true, "0"},
                                                                   {"Rep_DocumentClearance", "integer", true, "0"}},
                  true);
  });
  add(204, [](Step& s) {
    Named(s, "Move_ReportingCombinations_To_History_Initial_Setup", Move_ReportingCombinations_To_History_Initial_Setup);
  });
  add(205, [](Step& s) { Named(s, "Update_Intrastat_ItemType", Update_Intrastat_ItemType); });
  add(206, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"ServiceCode", "varchar(20)"}}); });
  // Uses the builder instead of a fixed ALTER COLUMN text, because the syntax for changing a
  // column type differs between databases and this step is not limited to one. The column ends up
  // as a nullable text of 255 characters.
  add(207, [](Step& s) {
    TAlterTableQuery q(s.DT);
    q.SetTable(QStringLiteral("DocumentsOnHold"));
    q.AlterVarCharColumn(QStringLiteral("DocumentName"), 255, true);
    s.ExecRaw(q.GetQueryText());
  });
  add(208, [](Step& s) {
    s.AddColumns(QStringLiteral("RefundListingHistory"), {{"RepresentativeEmail", "varchar(255)"}, {"Email", "varchar(255)"}});
  });
  // New rows start with frequency 1. Version 210 then sets the value for the VAT numbers that were
  // there before, so it must come later.
  add(209, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"LocalListingFrequency", "integer", true, "1"}}); });
  add(210, [](Step& s) {
    Named(s, "SetExistingVATNumbersLocalListingFrequency", SetExistingVATNumbersLocalListingFrequency);
  });
  add(211, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"NamespaceID", "integer", false, "-1"}}); });
  // Has no WHERE clause, so every company gets -1. Existing rows thus hold the value whether or
  // not the database applied the column default to them when version 211 added the column.
  add(212, [](Step& s) {
    s.Exec(QStringLiteral("UPDATE Companies SET NamespaceID=") + TQueryField::FormatQueryIntegerValue(-1, s.DT));
  });
  add(213, [](Step& s) {
    s.AddColumns(QStringLiteral("Invoice Lines"), {{"ReferenceInvoiceNumber", "nvarchar(100)"},
                                                   {"ReferenceInvoiceDate", "datetime"},
                                                   {"ReferenceTaxableBasis", "float"},
                                                   {"ReferenceVAT", "float"}});
  });
  add(214, [](Step& s) {
    s.AddColumns(QStringLiteral("VAT Numbers"), {{"HouseNrRepresentative", "nvarchar(250)"},
                                                 {"TelephoneRepresentative", "nvarchar(250)"},
                                                 {"FaxRepresentative", "nvarchar(250)"},
                                                 {"EmailRepresentative", "nvarchar(250)"}});
  });
  add(215, [](Step& s) { s.AddColumns(QStringLiteral("Companies"), {{"ClosingDay", "integer", false, "0"}}); });
  // Works like version 212: all existing companies are set to 0 explicitly instead of relying on
  // the default given in version 215.
  add(216, [](Step& s) {
    s.Exec(QStringLiteral("UPDATE Companies SET ClosingDay =") + TQueryField::FormatQueryIntegerValue(0, s.DT));
  });
  add(217, [](Step& s) {
    s.AddColumns(QStringLiteral("VAT Numbers"),
                 {{"Representative_VATNr", "nvarchar(50)"}, {"Representative_Country", "nvarchar(5)"}});
  });
  add(218, [](Step& s) {
    s.AddColumns(QStringLiteral("VATNumbersRefundProperties"),
                 {{"Repres_Telephone", "nvarchar(250)"}, {"Repres_Fax", "nvarchar(250)"}});
  });
  // DeleteLog, without a space, is a new table beside the older [Delete Log]. The two exist side
  // by side until version 221, so the rows can be moved in between.
  add(219, [](Step& s) {
    s.CreateTable(QStringLiteral("DeleteLog"), {{"ID", "auto-increment"},
                                                {"DeletionDate", "datetime"},
                                                {"InvoiceNr", "nvarchar(250)"},
                                                {"InvoiceDate", "datetime"},
                                                {"SupplierID", "integer"},
                                                {"CustomerID", "integer"},
                                                {"Reason", "nvarchar(250)"},
                                                {"Initials", "nvarchar(250)"},
                                                {"ReporterID", "nvarchar(250)"}},
                  true);
  });
  add(220, [](Step& s) {
    LogMessage(QStringLiteral("start Move_Data_FromDelete_Log_To_DeleteLog"));
    Move_Data_FromDelete_Log_To_DeleteLog(s);
    LogMessage(QStringLiteral("Finished Move_Data_FromDelete_Log_To_DeleteLog"));
  });
  // Destroys the old table for good and must therefore stay behind version 220, which moves its
  // rows. The failure-ignoring variant is not used, so the table is expected to exist.
  add(221, [](Step& s) { s.ExecRaw(QStringLiteral("DROP TABLE [Delete Log]")); });
  add(222, [](Step& s) { OnHold(s, 2012); });
  add(223, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"IntrastatFrequency", "integer", true, "0"}}); });
  add(224, [](Step& s) { Named(s, "SetExistingVATNumbersIntrastatFrequency", SetExistingVATNumbersIntrastatFrequency); });
  add(225, [](Step& s) {
    s.AddColumns(QStringLiteral("LocalListingHistory"), {{"ReturnStartDate", "datetime"}, {"ReturnEndDate", "datetime"}});
  });
  // Releases a first group of countries from the hold set in version 222; versions 227, 228 and
  // 232 release further ones. Each step names its countries explicitly, so a country missing from
  // all four lists is not released by them.
  add(226, [](Step& s) {
    TakeOffHold(s, {laNL, laCH, laCY, laDE, laDK, laEE, laFI, laHU, laIE, laIT, laLT, laLU, laNP, laPL, laPT, laSE, laSI,
                    laGB, laZA, laAU});
  });
  add(227, [](Step& s) { TakeOffHold(s, {laFR, laBE}); });
  add(228, [](Step& s) { TakeOffHold(s, {laBG, laES, laRO}); });
  // SQLite has no ALTER TABLE form that adds a primary key, so the statement must not run where
  // the helper reports that the key is already there. Version 230 does the same for Inbox.
  add(229, [](Step& s) {
    if (!UpgradeSqliteTableHasPrimaryKey(s, QStringLiteral("DocumentsOnHold"))) s.ExecRaw(QStringLiteral("ALTER TABLE DocumentsOnHold ADD PRIMARY KEY (ID)"));
  });
  add(230, [](Step& s) {
    if (!UpgradeSqliteTableHasPrimaryKey(s, QStringLiteral("Inbox"))) s.ExecRaw(QStringLiteral("ALTER TABLE Inbox ADD PRIMARY KEY (ID)"));
  });
  add(231, [](Step& s) { s.AddColumns(QStringLiteral("VAT Numbers"), {{"Representative_TaxNr", "nvarchar(50)"}}); });
  add(232, [](Step& s) { TakeOffHold(s, {laAT, lrESGC}); });
  // Ends the hold of version 222 for the remaining countries: it removes the rows whose date is
  // still 1 January 2012, the date that step passed. Rows with another date stay. The date text is
  // formatted for the database type, as date literals differ between them.
  add(233, [](Step& s) {
    s.Exec(QStringLiteral("Delete from CountriesOnHold where OnHoldDate = ") +
           TQueryField::FormatQueryDateValue(EncodeDate(2012, 1, 1), s.DT));
  });
  add(234, [](Step& s) { s.AddColumns(QStringLiteral("ReportingCombinations"), {{"EndDate", "datetime"}}); });
  add(235, [](Step& s) { s.AddColumns(QStringLiteral("Invoice Lines"), {{"TransactionID", "integer"}}); });
  add(236, [](Step& s) {
    s.AddColumns(QStringLiteral("Extrastat Lines"), {{"ServiceCode", "nvarchar(50)"}, {"ItemType", "integer"}});
  });
  // The processing marks, each added when missing.
  int v = 237;
  // The position in this list determines the version numbers: each table uses two, so Documents
  // gets 237 and 238, DeleteLog 239 and 240, and DocumentsOnHold 247 and 248. The next number,
  // 249, is already used by the table of text columns below, so adding, removing or reordering
  // names here would shift or collide with other versions.
  for (const char* table : {"Documents", "DeleteLog", "Error Log", "Inbox", "Changes Log", "DocumentsOnHold"}) {
    // The lambda keeps only the pointer to the table name. That stays valid because it points to a
    // string literal, which lives as long as the program.
    add(v++, [table, ops](Step& s) { ops(s).AddIntegerColumn(QLatin1String(table), QStringLiteral("ProcessedP"), 0, true, s.Query); });
    add(v++, [table, ops](Step& s) { ops(s).AddNVarCharColumn(QLatin1String(table), QStringLiteral("ProcessedV"), 25, true, s.Query); });
  }
  // One nullable text column to add, together with the version that adds it. Listing them as data
  // avoids repeating the same lambda sixteen times.
  struct Text {
    int version;
    const char* table;
    const char* column;
    // Length in characters, handed to AddNVarCharColumn as it is.
    int length;
  };
  // Version numbers are written out because they have gaps: 257, for example, lies between two
  // entries but adds an integer column and is registered on its own below. A new entry must use a
  // number that no other step has.
  static const Text texts[] = {{249, "Extrastat", "EORINRPSI", 100},
                               {250, "Extrastat", "EORINRPSIAgent", 100},
                               {251, "Extrastat", "CustomsProcedureCode", 100},
                               {252, "Extrastat", "PreferentialTreatment", 100},
                               {253, "Extrastat", "VATNumberSupplier", 50},
                               {254, "Extrastat", "VATNumberCustomer", 50},
                               {255, "Extrastat", "FiscalNumber", 50},
                               {256, "Extrastat Lines", "CountryCustomsDeclaration", 3},
                               {258, "Extrastat Lines", "LineCountryDispatch", 3},
                               {259, "Extrastat Lines", "LineCountryArrival", 3},
                               {260, "Extrastat Lines", "EUCountryDispatch", 3},
                               {261, "Extrastat Lines", "EUCountryArrival", 3},
                               {272, "Extrastat", "StatisticalProcedure", 2},
                               {275, "ReportingSettings", "Owner", 50},
                               {290, "Intrastat Lines", "NationalityTransportVehicle", 3},
                               {296, "Companies", "Responsible", 150}};
  // Each lambda gets its own copy of the entry, so it does not depend on the loop variable.
  for (const Text& x : texts)
    add(x.version, [x, ops](Step& s) {
      ops(s).AddNVarCharColumn(QLatin1String(x.table), QLatin1String(x.column), x.length, true, s.Query);
    });
  add(257, [ops](Step& s) {
    ops(s).AddIntegerColumn(QStringLiteral("Extrastat Lines"), QStringLiteral("InternalModeOfTransport"), true, s.Query);
  });
  add(262, [ops](Step& s) { ops(s).DropColumn(QStringLiteral("Extrastat"), QStringLiteral("ExtrastatContainer"), s.Query); });
  add(263, [ops](Step& s) { ops(s).DropColumn(QStringLiteral("Extrastat"), QStringLiteral("Country Arrival"), s.Query); });
  add(264, [ops](Step& s) { ops(s).DropColumn(QStringLiteral("Extrastat"), QStringLiteral("Country Dispatch"), s.Query); });
  // Puts ExtrastatContainer on the lines after version 262 dropped the column of that name from
  // Extrastat. Neither step copies values, so the new column starts out empty.
  add(265, [ops](Step& s) {
    ops(s).AddIntegerColumn(QStringLiteral("Extrastat Lines"), QStringLiteral("ExtrastatContainer"), true, s.Query);
  });
  // All four columns are nullable, so existing ParentFiles rows remain valid but have no Status
  // until version 269 gives them one.
  add(266, [ops](Step& s) {
    auto o = ops(s);
    o.AddNVarCharColumn(QStringLiteral("ParentFiles"), QStringLiteral("Owner"), 255, true, s.Query);
    o.AddIntegerColumn(QStringLiteral("ParentFiles"), QStringLiteral("xFound"), true, s.Query);
    o.AddIntegerColumn(QStringLiteral("ParentFiles"), QStringLiteral("xProcessed"), true, s.Query);
    o.AddIntegerColumn(QStringLiteral("ParentFiles"), QStringLiteral("Status"), true, s.Query);
  });
  add(267, [ops](Step& s) { ops(s).CreateIndex(QStringLiteral("ParentFiles"), QStringLiteral("Filename"), s.Query); });
  add(268, [ops](Step& s) { ops(s).SetPrimaryKey(QStringLiteral("ParentFiles"), QStringLiteral("ID"), s.Query); });
  // Gives a status to rows that have none or a negative one; a status of 0 or more is kept. The
  // format call yields "SET Status=2".
  add(269, [](Step& s) {
    s.Exec(QString::asprintf("UPDATE ParentFiles SET Status=%d WHERE (Status IS NULL) OR (Status < 0)", 2));
  });
  // The current state number is read first because it serves as the default of the new column. The
  // column does not accept null, so existing rows need a value at the moment it is added.
  add(270, [ops](Step& s) {
    const int version = s.Module.GetReportingSettingsDatabaseState();
    ops(s).AddIntegerColumn(QStringLiteral("Database State"), QStringLiteral("ReportingSettingsVersion"), version, false,
                            s.Query);
    // On Access the value is also written explicitly, so that the existing row does not depend on
    // the default being applied to it.
    if (s.Is(dt_Access))
      s.Exec(QStringLiteral("UPDATE [Database State] SET ReportingSettingsVersion=") +
             TQueryField::FormatQueryIntegerValue(version, s.DT));
  });
  // The setting can go now because version 270 has put the number into a column of its own.
  // Running this step earlier would remove the entry before that column exists.
  add(271, [](Step& s) {
    const TReportingSettingsLine line(QStringLiteral("ReportingSettingsState"), QString());
    s.Module.DeleteReportingSettingFromDatabase(&line);
  });
  // The column does not accept null and has 0 as its default. Version 274 then writes 0 to all
  // rows explicitly, whatever they hold.
  add(273, [ops](Step& s) {
    ops(s).AddIntegerColumn(QStringLiteral("ReportingSettings"), QStringLiteral("ReportingSettingsType"), 0, false, s.Query);
  });
  add(274, [](Step& s) { s.Exec(QStringLiteral("UPDATE ReportingSettings SET ReportingSettingsType=0")); });
  // The table need not exist in every database, so a failing drop is accepted.
  add(276, [](Step& s) { s.ExecRawIgnoringFailure(QStringLiteral("DROP TABLE [ZIP Codes IT]")); });
  int w = 277;
  // Each column takes one version, from 277 for Quantity1 to 282 for Statistical Value 2. As
  // version 283 follows directly, the list cannot grow without a collision, and its order must
  // stay as it is.
  for (const char* column : {"Quantity1", "Quantity2", "Commercial Value", "Statistical Value", "Commercial Value 2",
                             "Statistical Value 2"}) {
    // The same lambda is registered twice, since Access and SQL Server both accept ALTER COLUMN
    // with this text. The counter moves on only after both registrations, so the two share a
    // version number.
    const auto step = [column](TUpgradeStepContext& c) {
      Step s(c);
      s.ExecRaw(QStringLiteral("ALTER TABLE [Extrastat Lines] ALTER COLUMN [") + QLatin1String(column) +
                QStringLiteral("] float NULL"));
    };
    t.Add(w, dt_Access, step);
    t.Add(w, dt_SqlServer, step);
    ++w;
  }
  // The included columns let a query that filters on ListingType read them from the index without
  // going to the table. An index changes speed and not results, so the upgrade can go on when it
  // cannot be created.
  t.Add(283, dt_SqlServer, [](TUpgradeStepContext& c) {
    Step s(c);
    s.ExecRawIgnoringFailure(QStringLiteral(
        "CREATE NONCLUSTERED INDEX [IX_ListingType] ON [dbo].[Quarterly Sales Listing] ([ListingType]) INCLUDE ([Document "
        "ID],[Country],[VAT Number Customer],[ProducedByInvoiceLineID])"));
  });
  // Has the same columns as kIntrastatHistory but stores text as nvarchar. The two layouts are
  // defined separately, so a change to one does not reach the other.
  add(284, [](Step& s) {
    s.CreateTable(QStringLiteral("ExtrastatHistory"), {{"ID", "auto-increment"},
                                                       {"UserID", "integer", false},
                                                       {"Country", "nvarchar(4)", false},
                                                       {"ReturnType", "integer", false, "0"},
                                                       {"ReturnYear", "integer", false},
                                                       {"ReturnPeriod", "integer", false},
                                                       {"ReturnPeriodType", "integer", false},
                                                       {"DateSaved", "datetime", false},
                                                       {"SavedBy", "nvarchar(250)", false},
                                                       {"CRC", "nvarchar(40)"},
                                                       {"ReturnStartDate", "datetime"},
                                                       {"ReturnEndDate", "datetime"}},
                  true);
  });
  // Tries the xml column type first and falls back to ntext when the database does not accept it.
  // Code that uses ExtrastatLineData must therefore cope with either type.
  add(285, [](Step& s) {
    bool xml = false;
    try {
      s.ExecRaw(s.CreateTableText(QStringLiteral("ExtrastatHistoryLines"), {{"ID", "auto-increment"},
                                                                            {"ExtrastatHistoryID", "integer", false},
                                                                            {"ExtrastatLineData", "xml", false}}));
      // Reached only when the CREATE statement did not throw, so the flag is true exactly when the
      // table exists with an xml column.
      xml = true;
    } catch (const Exception& e) {
      // Sees the exception before it is treated as a missing xml type. Only when this call returns
      // normally does the step go on to the fallback.
      PassOnResourceFailure(e);
    }
    // The fallback runs after the catch block and not inside the try, so an error in this second
    // attempt is not swallowed and reaches the caller.
    if (!xml)
      s.CreateTable(QStringLiteral("ExtrastatHistoryLines"),
                    {{"ID", "auto-increment"}, {"ExtrastatHistoryID", "integer", false}, {"ExtrastatLineData", "ntext", false}},
                    true);
  });
  add(286, [ops](Step& s) { ops(s).AddIntegerColumn(QStringLiteral("ParentFiles"), QStringLiteral("DocType"), true, s.Query); });
  add(287, [](Step& s) {
    s.CreateTable(QStringLiteral("SAPFeedback"), {{"ID", "auto-increment"},
                                                  {"CompanyCode", "nvarchar(50)", false},
                                                  {"FiscalYear", "integer", false},
                                                  {"DocumentNr", "nvarchar(100)", false},
                                                  {"ProcessingDate", "datetime", false}},
                  true);
  });
  add(288, [ops](Step& s) {
    ops(s).AddIntegerColumn(QStringLiteral("IntrastatToVATReference"), QStringLiteral("ParentFileID"), true, s.Query);
  });
  add(289, [ops](Step& s) { ops(s).AddIntegerColumn(QStringLiteral("SAPFeedback"), QStringLiteral("ParentFileID"), true, s.Query); });
  // ExchangeDate is an integer here, unlike the datetime columns of the other tables, so dates
  // have to be converted to numbers before they are stored or compared. The table must exist
  // before version 292 moves the old rates into it.
  add(291, [](Step& s) {
    s.CreateTable(QStringLiteral("ExchangeRates"), {{"ID", "auto-increment"},
                                                    {"ExchangeDate", "integer", false},
                                                    {"Currency1", "nvarchar(5)", false},
                                                    {"Currency2", "nvarchar(5)", false},
                                                    {"ExchangeRate", "float", false}},
                  true);
  });
  add(292, [](Step& s) {
    TEngineWarehouseDataModule::ShowUpgradeProgress(QStringLiteral("Database upgrade 292 - Exchange rates"));
    Named(s, "Move_Data_From_ExchangeRateConversions_To_ExchangeRates", Move_Data_From_ExchangeRateConversions_To_ExchangeRates);
  });
  // Removes the source table of version 292. After this step the old rates can no longer be read
  // from it, so the order of the two must not change.
  add(293, [](Step& s) { s.ExecRaw(QStringLiteral("DROP TABLE [ExchangeRateConversions]")); });
  add(294, [ops](Step& s) { ops(s).AddDateTimeColumn(QStringLiteral("VAT Numbers"), QStringLiteral("StartDate"), true, s.Query); });
  // Adds the same four columns to the combinations and, with the prefix Rep_, to their history, so
  // that ExtraVATBoxes corresponds to Rep_ExtraVATBoxes. The two lists have to be kept in step.
  add(295, [](Step& s) {
    for (const char* c : {"ExtraTaxbBoxes", "ExtraVATBoxes", "ExtraTaxbBoxesCredit", "ExtraVATBoxesCredit"})
      s.AddColumns(QStringLiteral("ReportingCombinations"), {{c, "nvarchar(250)"}});
    for (const char* c : {"Rep_ExtraTaxbBoxes", "Rep_ExtraVATBoxes", "Rep_ExtraTaxbBoxesCredit", "Rep_ExtraVATBoxesCredit"})
      s.AddColumns(QStringLiteral("ReportingCombinationsHistory"), {{c, "nvarchar(250)"}});
  });
  add(297, [](Step& s) {
    TEngineWarehouseDataModule::ShowUpgradeProgress(QStringLiteral("Database upgrade 297 - Set countries on hold 2013-01-01"));
    OnHold(s, 2013);
  });
  // Writes the role with the fixed ID 0 instead of letting the database choose one, because
  // version 299 refers to it by that number.
  add(298, [](Step& s) {
    TInsertQuery q(QStringLiteral("UserRoles"), s.DT);
    q.AddIntegerField(QStringLiteral("ID"), 0);
    q.AddUnicodeStringField(QStringLiteral("Role"), QStringLiteral("SystemAdministrators"));
    s.ExecRaw(q.GetQueryText());
  });
  // Moves all users with role 1 to role 0. It has to follow version 298, as otherwise they would
  // point to a role that has no row yet.
  add(299, [](Step& s) { s.Exec(QStringLiteral("UPDATE UserAuthorization SET RoleID = 0 WHERE RoleID = 1")); });
}
