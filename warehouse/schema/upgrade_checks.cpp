/*
 * Decides from the live database, not from a stored version number, which tables and columns a
 * warehouse still needs, and sends the CREATE or ALTER statements that add them. A check hands its
 * SELECT to the step S and takes a true answer as "present"; on false it builds DDL for the
 * database type in S.DT and runs it through Ddl. Plain column checks share
 * AddColumnWhenProbeFails, while several table checks branch by dialect because self-numbering IDs
 * are written differently in Access, SQL Server and Oracle. The checks that add columns to Invoice
 * Lines or ReportingCombinations need the check that creates that table to have run first.
 */
#include "warehouse/schema/upgrade_checks.h"

#include "sql/modify_table_query.h"
#include "warehouse/schema/upgrade_support.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace upgrade_checks {
namespace {

// Runs the DDL of a check on the module's update query.
void Ddl(TUpgradeStep& S, const QString& Text) { UpgradeExecute(S.Module.GenericEngineWarehouseUpdate(), Text, true); }

// Probe has to name the same column as Column.Name, so that it fails when that column is missing.
// Once the ALTER has run the probe succeeds, and a second run sends nothing. A Column given
// without a default leaves NULL in the rows already stored.
void AddColumnWhenProbeFails(TUpgradeStep& S, const QString& Probe, const QString& Table, const TUpgradeColumn& Column) {
  if (!S.ProbeColumn(Probe, Table, QLatin1String(Column.Name))) Ddl(S, UpgradeAddColumnText(Table, Column, S.DT));
}

// S.CreateTableText turns the neutral column list into a statement for S.DT. In these lists a
// third member of false stands where the handwritten statements say NOT NULL, and the fourth is
// the default: "ID", "integer", true, "0" is a nullable integer that defaults to 0.
void CreateWithBuilder(TUpgradeStep& S, const QString& Table, const std::vector<TUpgradeColumn>& Columns) {
  Ddl(S, S.CreateTableText(Table, Columns));
}

// The sequence goes first because the trigger refers to it. Oracle would create a trigger on a
// missing sequence as invalid, and inserts into the table would then fail.
void OracleSequence(TUpgradeStep& S, const QString& Sequence, const QString& Trigger) {
  Ddl(S, Sequence);
  Ddl(S, Trigger);
}

}  // namespace

// The two tables are tested separately, so a warehouse that has Extrastat but lacks Extrastat
// Lines gets just the second one. Extrastat.ID is a plain integer that the inserting code
// supplies, while the ID of Extrastat Lines is numbered by the database.
void CheckForExtrastatTables(TUpgradeStep& S) {
  // The condition ID < 10 keeps the result small; the probe is after whether the table can be
  // read, not after its rows.
  if (!S.Probe(QStringLiteral("SELECT * FROM Extrastat WHERE ID < 10"), true)) {
    CreateWithBuilder(S, QStringLiteral("Extrastat"),
                      {{"ID", "integer", true, "0"},
                       {"Document ID", "integer", true, "0"},
                       {"Extrastat Country", "varchar(2)"},
                       {"Direction", "integer", true, "0"},
                       {"Transaction Type", "integer", true, "0"},
                       {"Country Dispatch", "varchar(2)"},
                       {"Country Arrival", "varchar(2)"},
                       {"ExtrastatContainer", "integer", true, "0"}});
    // The column list above marks no key, so Access receives the primary key in a second
    // statement, which needs the table to exist already.
    if (S.Is(dt_Access)) Ddl(S, QStringLiteral("ALTER TABLE Extrastat ALTER COLUMN ID Integer PRIMARY KEY;"));
  }
  if (S.Probe(QStringLiteral("SELECT * FROM [Extrastat Lines] WHERE ID < 10"))) return;
  // This tail is shared by the Access and SQL Server branches. It starts with a comma and ends
  // with the closing bracket, so a branch supplies everything up to and including the ID column. A
  // column added here must also be added to the Oracle list below.
  const QString columns = QStringLiteral(
      ", [Extrastat ID] Integer DEFAULT 0, [Extrastat Code] varchar(20), [Additional Description] varchar(200), "
      "[Quantity1] decimal DEFAULT 0, [Unit1] varchar(50), [Quantity2] decimal DEFAULT 0, [Unit2] varchar(50), "
      "[Commercial Value] decimal DEFAULT 0, [Statistical Value] decimal DEFAULT 0, [Commercial Value 2] decimal "
      "DEFAULT 0, [Statistical Value 2] decimal DEFAULT 0, [Region Dispatch] varchar(50), [Harbour Dispatch] "
      "varchar(100), [Region Arrival] varchar(50), [Harbour Arrival] varchar(100), [Mode Of Transport] Integer DEFAULT "
      "0, [Delivery Condition] varchar(3), [Country Origin] varchar(2), [Nationality Transport Means] varchar(2));");
  switch (S.DT) {
    case dt_Access:
      Ddl(S, QStringLiteral("CREATE TABLE [Extrastat Lines] ([ID] autoincrement") + columns);
      // ALTER COLUMN states the column type anew, so autoincrement is repeated; with Integer, as
      // for Extrastat above, the column would lose its automatic numbering.
      Ddl(S, QStringLiteral("ALTER TABLE [Extrastat Lines] ALTER COLUMN ID autoincrement PRIMARY KEY;"));
      break;
    case dt_SqlServer:
      Ddl(S, QStringLiteral("CREATE TABLE [Extrastat Lines] ([ID] [int] IDENTITY (1, 1) NOT NULL") + columns);
      break;
    case dt_Oracle:
      CreateWithBuilder(S, QStringLiteral("Extrastat Lines"),
                        {{"ID", "integer", false, "0"},
                         {"Extrastat ID", "integer", true, "0"},
                         {"Extrastat Code", "varchar(20)"},
                         {"Additional Description", "varchar(200)"},
                         {"Quantity1", "decimal(18,0)"},
                         {"Unit1", "varchar(50)"},
                         {"Quantity2", "decimal(18,0)"},
                         {"Unit2", "varchar(50)"},
                         {"Commercial Value", "decimal(18,0)"},
                         {"Statistical Value", "decimal(18,0)"},
                         {"Commercial Value 2", "decimal(18,0)"},
                         {"Statistical Value 2", "decimal(18,0)"},
                         {"Region Dispatch", "varchar(50)"},
                         {"Harbour Dispatch", "varchar(100)"},
                         {"Region Arrival", "varchar(50)"},
                         {"Harbour Arrival", "varchar(100)"},
                         {"Mode Of Transport", "decimal(10,0)"},
                         {"Delivery Condition", "varchar(3)"},
                         {"Country Origin", "varchar(2)"},
                         {"Nationality Transport Means", "varchar(2)"}});
      // The trigger replaces the ID of each new row with the next sequence value, so the first row
      // gets 1 and an ID written in the INSERT is overwritten. The trigger text names the table
      // with an underscore, because it is sent as native Oracle text and not made by the builder.
      OracleSequence(S, QStringLiteral("CREATE SEQUENCE SEQ_Extrastat_Lines START WITH 1"),
                     QStringLiteral("CREATE TRIGGER TR_Extrastat_Lines BEFORE INSERT ON Extrastat_Lines FOR EACH ROW  "
                                    "BEGIN  SELECT SEQ_Extrastat_Lines.nextval INTO :new.ID FROM dual; END;"));
      break;
    // Other database types pass through without a statement and without an error.
    default:
      break;
  }
}

void CheckForAdditionalReferenceErrorTable(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT AdditionalDocumentReference FROM [Error Log]"),
                          QStringLiteral("Error Log"), {"AdditionalDocumentReference", "varchar(250)"});
}

void CheckForXMLErrorTable(TUpgradeStep& S) {
  // Both probes name XML, so both fail when the column is missing. Count works on an Access memo
  // column, but SQL Server does not accept ntext inside COUNT, so there the column appears only in
  // an IS NOT NULL test and the aggregate runs over ID.
  const QString probe = S.Is(dt_Access) ? QStringLiteral("SELECT count(XML) FROM [Error Log]")
                                        : QStringLiteral("SELECT MIN(ID) AS Expr1 FROM [Error Log] WHERE (XML IS NOT NULL)");
  if (S.ProbeColumn(probe, QStringLiteral("Error Log"), QStringLiteral("XML"))) return;
  // The long text type has its own name in each dialect: Memo for Access and ntext for SQL Server.
  // For Oracle the neutral name ntext is given to the shared builder, which writes the type.
  switch (S.DT) {
    case dt_Access:
      Ddl(S, QStringLiteral("Alter Table [Error Log] Add [XML] Memo NULL;"));
      break;
    case dt_SqlServer:
      Ddl(S, QStringLiteral("Alter Table [Error Log] Add [XML] ntext"));
      break;
    case dt_Oracle:
      Ddl(S, UpgradeAddColumnText(QStringLiteral("Error Log"), {"XML", "ntext"}, S.DT));
      break;
    default:
      break;
  }
}

// Both data columns are NOT NULL in all three dialects, so a row cannot be inserted without a
// document name and its XML.
void CheckForInboxTable(TUpgradeStep& S) {
  if (S.Probe(QStringLiteral("SELECT Count(*) FROM Inbox"), true)) return;
  switch (S.DT) {
    case dt_Access:
      // The number is joined into the text as varchar(100). The same length stands in the SQL
      // Server and Oracle branches, and the three have to change together.
      Ddl(S, QStringLiteral("CREATE TABLE Inbox (ID int identity, [Document Name] varchar(") + QString::number(100) +
                 QStringLiteral(") NOT NULL, XML memo NOT NULL);"));
      break;
    case dt_SqlServer:
      Ddl(S, QStringLiteral("CREATE TABLE Inbox ([ID] int IDENTITY (1, 1) NOT NULL, [Document Name] varchar(") +
                 QString::number(100) + QStringLiteral(") NOT NULL, ") + QStringLiteral("XML ntext NOT NULL);"));
      break;
    case dt_Oracle:
      CreateWithBuilder(S, QStringLiteral("Inbox"),
                        {{"ID", "integer", false}, {"Document Name", "varchar(100)", false}, {"XML", "ntext", false}});
      OracleSequence(S, QStringLiteral("CREATE SEQUENCE SEQ_INBOX START WITH 1"),
                     QStringLiteral("CREATE TRIGGER TR_INBOX BEFORE INSERT ON INBOX  FOR EACH ROW  BEGIN  SELECT "
                                    "SEQ_INBOX.nextval INTO  :new.ID FROM dual; END;"));
      break;
    default:
      break;
  }
}

// Two independent changes: the link column in Intrastat Lines is checked first, and the early
// return that follows concerns only the creation of Invoice Lines. Run this before the checks that
// add GoodType, ItemType, TransactionType or the VATReversed columns, since their ALTER statements
// need the table.
void CheckForInvoiceLinesTable(TUpgradeStep& S) {
  // The default is -1 because the database numbers invoice lines from 1 upwards, so a row without
  // an invoice line cannot point at a real one by accident.
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT [Invoice Line ID] FROM [Intrastat Lines]"),
                          QStringLiteral("Intrastat Lines"), {"Invoice Line ID", "integer", true, "-1"});
  if (S.Probe(QStringLiteral("SELECT [ID] FROM [Invoice Lines]"))) return;
  // As with Extrastat Lines, the text continues a statement whose ID column the branch has already
  // written, and it closes the bracket itself. Amounts come in pairs, where the plain column is
  // NOT NULL and its partner ending in 2 may be NULL.
  const QString columns = QStringLiteral(
      ",[Invoice properties ID] Int not NULL, [Description] varchar(255) not NULL, [Value Excl VAT] Float not NULL, "
      "[Value Excl VAT 2] Float NULL,[Value Taxable Basis] Float not NULL, [Value Taxable Basis 2] Float NULL, [Value "
      "VAT] Float not NULL, [Value VAT 2] Float NULL, [Value Deductible VAT] Float not NULL, [Value Deductible VAT 2] "
      "Float NULL, [Value Non Deductible VAT] Float not NULL, [Value Non Deductible VAT 2] Float NULL, [Applied VAT "
      "Rate] Float not NULL, [Applied VAT Code] varchar(1), [Country Applied VAT Rate] varchar(2), [Exemption Reason] "
      "varchar(255));");
  switch (S.DT) {
    case dt_Access:
      Ddl(S, QStringLiteral("CREATE TABLE [Invoice Lines] ([ID] Int IDENTITY") + columns);
      break;
    case dt_SqlServer:
      Ddl(S, QStringLiteral("CREATE TABLE [Invoice Lines] ([ID] Int IDENTITY (1, 1) NOT NULL PRIMARY KEY") + columns);
      break;
    case dt_Oracle:
      // The Oracle list already holds the last five columns, from GOODTYPE to VATREVERSED2. Access
      // and SQL Server receive these from the separate checks below, which probe for them first
      // and so do not add a column that is there.
      CreateWithBuilder(S, QStringLiteral("Invoice Lines"),
                        {{"ID", "integer", false},
                         {"Invoice properties ID", "integer", false},
                         {"DESCRIPTION", "varchar(255)", false},
                         {"Value Excl VAT", "float", false},
                         {"Value Excl VAT 2", "float"},
                         {"Value Taxable Basis", "float", false},
                         {"Value Taxable Basis 2", "float"},
                         {"Value VAT", "float", false},
                         {"Value VAT 2", "float"},
                         {"Value Deductible VAT", "float", false},
                         {"Value Deductible VAT 2", "float"},
                         {"Value Non Deductible VAT", "float", false},
                         {"Value Non Deductible VAT 2", "float"},
                         {"Applied VAT Rate", "float", false},
                         {"Applied VAT Code", "varchar(1)"},
                         {"Country Applied VAT Rate", "varchar(2)"},
                         {"Exemption Reason", "varchar(255)"},
                         {"GOODTYPE", "varchar(50)"},
                         {"ITEMTYPE", "varchar(50)"},
                         {"TRANSACTIONTYPE", "varchar(50)"},
                         {"VATREVERSED", "float"},
                         {"VATREVERSED2", "float"}});
      OracleSequence(S, QStringLiteral("CREATE SEQUENCE SEQ_Invoice_Lines START WITH 1"),
                     QStringLiteral("CREATE TRIGGER TR_Invoice_Lines BEFORE INSERT  ON Invoice_Lines FOR EACH ROW  BEGIN  "
                                    "SELECT SEQ_Invoice_Lines.nextval  INTO :new.ID FROM dual; END;"));
      break;
    default:
      break;
  }
}

// The value is kept as text of up to 250 characters, not as a number, although the column name
// speaks of one.
void CheckForLedgersTable(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT SequenceNumberToUse FROM [Ledgers]"), QStringLiteral("Ledgers"),
                          {"SequenceNumberToUse", "varchar(250)"});
}

// There is no early return after the first probe: a warehouse that already has ParentFiles may
// still lack ParentDocumentID in Documents, so the second check has to run either way.
void CheckForParentDocuments(TUpgradeStep& S) {
  if (!S.Probe(QStringLiteral("SELECT * FROM [ParentFiles] WHERE ID < 10"))) {
    switch (S.DT) {
      case dt_Access:
        // The insertion date is a decimal and not a date type. With decimal(20,8) it keeps twelve
        // digits before the point and eight after it.
        Ddl(S, QStringLiteral("CREATE TABLE [ParentFiles] ([ID] autoincrement, [Filename] varchar(127), [Insertion date] "
                              "decimal(20,8) DEFAULT 0);"));
        break;
      case dt_SqlServer:
        Ddl(S, QStringLiteral("CREATE TABLE [ParentFiles] ([ID] [int] IDENTITY (1, 1) NOT NULL, [Filename] varchar(127), "
                              "[Insertion date] decimal(20,8) DEFAULT 0);"));
        break;
      case dt_Oracle:
        CreateWithBuilder(S, QStringLiteral("ParentFiles"),
                          {{"ID", "integer", false}, {"Filename", "varchar(127)"}, {"Insertion date", "decimal(20,8)", true, "0"}});
        OracleSequence(S, QStringLiteral("CREATE SEQUENCE SEQ_PARENTFILES START WITH 1"),
                       QStringLiteral("CREATE TRIGGER TR_PARENTFILES BEFORE INSERT ON PARENTFILES FOR EACH ROW  BEGIN  "
                                      "SELECT SEQ_PARENTFILES.nextval INTO :new.ID FROM dual; END;"));
        break;
      default:
        break;
    }
  }
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT ParentDocumentID FROM [Documents]"), QStringLiteral("Documents"),
                          {"ParentDocumentID", "integer"});
}

// An aggregate such as min returns one row even when the table is empty, so the probe does not
// depend on invoice lines being stored.
void CheckForGoodType(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT min(GoodType) FROM [Invoice Lines];"), QStringLiteral("Invoice Lines"),
                          {"GoodType", "varchar(50)"});
}

void CheckForItemType(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT ItemType FROM [Invoice Lines]"), QStringLiteral("Invoice Lines"),
                          {"ItemType", "varchar(50)"});
}

void CheckForTransactionType(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT TransactionType FROM [Invoice Lines]"),
                          QStringLiteral("Invoice Lines"), {"TransactionType", "varchar(50)"});
}

// Each column has its own probe and its own ALTER, so a table that holds just one of the two gets
// the other. Both answers are taken before the table is changed.
void CheckForVATReversed(TUpgradeStep& S) {
  const bool first = S.ProbeColumn(QStringLiteral("SELECT VATReversed FROM [Invoice Lines]"), QStringLiteral("Invoice Lines"), QStringLiteral("VATReversed"));
  const bool second = S.ProbeColumn(QStringLiteral("SELECT VATReversed2 FROM [Invoice Lines]"), QStringLiteral("Invoice Lines"), QStringLiteral("VATReversed2"));
  if (!first) Ddl(S, UpgradeAddColumnText(QStringLiteral("Invoice Lines"), {"VATReversed", "float"}, S.DT));
  if (!second) Ddl(S, UpgradeAddColumnText(QStringLiteral("Invoice Lines"), {"VATReversed2", "float"}, S.DT));
}

void CheckForDocumentTypeColumn(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT Max(DocumentType) FROM [Invoice Properties]"),
                          QStringLiteral("Invoice Properties"), {"DocumentType", "integer"});
}

// HireWorkValue stands for all four columns: when it can be read, the other three are taken to
// exist as well and are not tested. A fifth column would need its own probe, because warehouses
// that already have HireWorkValue return here.
void CheckForIntrastatDataColumns(TUpgradeStep& S) {
  if (S.ProbeColumn(QStringLiteral("SELECT Count([Intrastat Lines].HireWorkValue) FROM [Intrastat Lines]"), QStringLiteral("Intrastat Lines"), QStringLiteral("HireWorkValue"))) return;
  // Closes the step's own query before the ALTER statements, so that it holds no open result while
  // the table changes.
  S.Query.Close();
  for (const TUpgradeColumn& c : {TUpgradeColumn{"HireWorkValue", "float"}, TUpgradeColumn{"HireWorkValue2", "float"},
                                  TUpgradeColumn{"DataReferenceDocument", "varchar(255)"},
                                  TUpgradeColumn{"DataReferenceDocumentLine", "varchar(255)"}})
    Ddl(S, UpgradeAddColumnText(QStringLiteral("Intrastat Lines"), c, S.DT));
}

void CheckForProcessingDate(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT ProcessingDate FROM [Documents]"), QStringLiteral("Documents"),
                          {"ProcessingDate", "datetime"});
}

void CheckForErrorLogParentFileID(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT min(ParentFileID) FROM [Error Log]"), QStringLiteral("Error Log"),
                          {"ParentFileID", "integer"});
}

// Creates the table that the FlowType and ZarnTransactionID check extends, so it has to run before
// that one. The column list suits all database types; only the key and the numbering of ID are
// added per dialect.
void CheckForReportingCombinations(TUpgradeStep& S) {
  if (S.Probe(QStringLiteral("SELECT * FROM ReportingCombinations WHERE ID < 10"), true)) return;
  CreateWithBuilder(S, QStringLiteral("ReportingCombinations"),
                    {{"ID", "integer", true, "0"},
                     {"UserID", "integer", true, "0"},
                     {"VATCode", "varchar(50)"},
                     {"Country", "varchar(2)"},
                     {"VATRate", "float"},
                     {"CombinationID", "integer", true, "0"},
                     {"CombinationIDCredit", "integer"},
                     {"IntrastatIncoming", "byte"},
                     {"IntrastatOutgoing", "byte"},
                     {"QuarterlySalesListing", "byte"}});
  // On Access the ID becomes the key but stays a plain integer, so inserting code has to supply
  // distinct values. On Oracle the trigger fills it from the sequence.
  if (S.Is(dt_Access)) {
    Ddl(S, QStringLiteral("ALTER TABLE ReportingCombinations ALTER COLUMN ID Integer PRIMARY KEY;"));
  } else if (S.Is(dt_Oracle)) {
    Ddl(S, QStringLiteral("CREATE SEQUENCE SEQ_REPORTINGCOMBINATIO START WITH 1"));
    TADOQuery& q = S.Module.GenericEngineWarehouseUpdate();
    // While ParamCheck is on, assigning SQL text makes the query look for parameters marked by a
    // colon, and :new in the trigger body would count as one. The old setting is remembered
    // because this query is shared by the other DDL of the module.
    const bool check = q.ParamCheck();
    q.SetParamCheck(false);
    try {
      Ddl(S, QStringLiteral("CREATE TRIGGER TR_REPORTINGCOMBINATIO BEFORE INSERT ON REPORTINGCOMBINATIONS FOR EACH ROW  "
                            "BEGIN  SELECT SEQ_REPORTINGCOMBINATIO.nextval INTO :new.ID FROM dual; END;"));
    } catch (...) {
      // The setting is put back on the failure path too, before the exception goes on; otherwise
      // later statements on the shared query would run without parameter detection.
      q.SetParamCheck(check);
      throw;
    }
    q.SetParamCheck(check);
  }
}

void CheckForErrorPath(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT [Error Path] FROM [Error Log]"), QStringLiteral("Error Log"),
                          {"Error Path", "varchar(250)"});
}

void CheckForReporterID(TUpgradeStep& S) {
  AddColumnWhenProbeFails(S, QStringLiteral("SELECT [Reporter ID] FROM [Error Log]"), QStringLiteral("Error Log"),
                          {"Reporter ID", "varchar(250)"});
}

// Both columns are probed before either is added, and each is added on its own, so a table with
// only one of them is completed. ReportingCombinations itself must exist by now.
void CheckForReportingCombinationsFlowTypeAndZarnTansActionID(TUpgradeStep& S) {
  const bool flow = S.ProbeColumn(QStringLiteral("SELECT count(FlowType) as FlowCount FROM [ReportingCombinations];"), QStringLiteral("ReportingCombinations"), QStringLiteral("FlowType"));
  const bool trans = S.ProbeColumn(QStringLiteral("SELECT count(ZarnTransactionID) as TransCount FROM [ReportingCombinations];"), QStringLiteral("ReportingCombinations"), QStringLiteral("ZarnTransactionID"));
  if (!flow) Ddl(S, UpgradeAddColumnText(QStringLiteral("ReportingCombinations"), {"FlowType", "varchar(50)"}, S.DT));
  if (!trans)
    Ddl(S, UpgradeAddColumnText(QStringLiteral("ReportingCombinations"), {"ZarnTransactionID", "integer"}, S.DT));
}

// The type auto-increment lets the builder write the numbering for the current dialect, so this
// check needs no switch by database type for the CREATE statement.
void CheckForAttachedDocumentsTable(TUpgradeStep& S) {
  if (S.Probe(QStringLiteral("SELECT * FROM AttachedDocuments"), true)) return;
  TCreateTableQuery q(S.DT);
  q.SetTable(QStringLiteral("AttachedDocuments"));
  UpgradeFillCreateBuilder(q, {{"ID", "auto-increment"},
                               {"DocumentID", "integer", false},
                               {"AttachedDocumentName", "nvarchar(200)", false},
                               {"AttachedDocument", "blob"}});
  Ddl(S, q.GetQueryText());
  // Oracle needs the sequence and trigger as well. They are made from the same builder q, so they
  // belong to the table and column names it holds, and they come after the CREATE because a
  // trigger needs its table.
  if (S.Is(dt_Oracle)) UpgradeOracleSequenceAndTrigger(S.Module.GenericEngineWarehouseUpdate(), q, QStringLiteral("ID"));
}

}  // namespace upgrade_checks
