// Access statements run on a new embedded warehouse, each with the rows Access gives for it (or
// Access's refusal). The expected rows follow Access's documented SQL behaviour: dates are day
// serials (2024-01-01 is day 45292), a true comparison is -1, "&" takes Null as an empty text
// while "+" between texts gives Null, "/" divides as a fraction, "\" and Mod round their operands
// first, text compares and groups without regard to case, TOP n keeps the rows that tie with the
// n-th, DISTINCTROW keeps rows of different records apart, a Yes/No column keeps True as -1
// whatever non-zero number is assigned to it.
#include "platform/ado.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using warehouse_test::NewWarehouseModule;

class AccessStatements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = NewWarehouseModule().release();
    TADOConnection& db = Db();
    for (const char* sql : {
             "DELETE FROM Companies", "DELETE FROM Documents", "DELETE FROM [Invoice Properties]",
             "DELETE FROM [VAT Numbers]",
             // Companies 1 to 4; 1 and 4 share their code.
             "INSERT INTO Companies (ID, Code, Name, ReporterType, Country) VALUES (1, 'C001', 'Alpha', 1, 'DE')",
             "INSERT INTO Companies (ID, Code, Name, ReporterType, Country) VALUES (2, 'c002', 'beta', 0, 'NL')",
             "INSERT INTO Companies (ID, Code, Name, ReporterType, Country) VALUES (3, 'C003', Null, 2, 'de')",
             "INSERT INTO Companies (ID, Code, Name, ReporterType, Country) VALUES (4, 'C001', 'Alpha Two', 0, 'DE')",
             "INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (1, 'DE111', 'DE')",
             "INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (1, 'NL111', 'NL')",
             "INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (2, 'NL222', 'NL')",
             "INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (4, 'DE444', 'DE')",
             // Dates written every way a statement writes them: #…#, a date-time text, a day number.
             "INSERT INTO Documents (ID, [User ID], [Transaction Date], ProcessingDate, OwnReference) "
             "VALUES (1, 1, #2024-01-15#, 45292, 'a')",
             "INSERT INTO Documents (ID, [User ID], [Transaction Date], ProcessingDate, OwnReference) "
             "VALUES (2, 1, '2024-03-31 10:30:00', #12/31/2024#, 'B')",
             "INSERT INTO Documents (ID, [User ID], [Transaction Date], ProcessingDate, OwnReference) "
             "VALUES (3, 2, '9000-01-01', #2025-01-01#, Null)",
             "INSERT INTO Documents (ID, [User ID], [Transaction Date], ProcessingDate) VALUES (4, 3, #1/2/2023#, Null)",
             "INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Invoice Date], [Total Value]) "
             "VALUES (1, 'INV-1', #2024-01-10#, 100.5)",
             "INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Invoice Date], [Total Value]) "
             "VALUES (2, 'inv-2', #2024-03-30#, 7)",
             "INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, Correction, "
             "VATReturnStartDate, VATReturnEndDate) VALUES (1, #2024-04-10#, 'DE', '81', 10, 0, 0, #2024-01-01#, #2024-03-31#)",
             "INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, Correction, "
             "VATReturnStartDate, VATReturnEndDate) VALUES (1, #2024-04-10#, 'DE', '86', 20, 0, 0, #2024-01-01#, #2024-03-31#)",
             "INSERT INTO IntrastatHistory (UserID, Country, ReturnType, ReturnYear, ReturnPeriod, ReturnPeriodType, "
             "DateSaved, SavedBy, ReturnStartDate, ReturnEndDate) "
             "VALUES (1, 'DE', 0, 2024, 1, 1, #2024-02-10#, 'me', #2024-01-01#, #2024-01-31#)",
             // Yes/No columns under three of their names; Active takes its default.
             "CREATE TABLE Flags (ID INTEGER, Flag YESNO, Active BIT DEFAULT 1, Checked LOGICAL)",
             "INSERT INTO Flags (ID, Flag) VALUES (1, False)",
             "INSERT INTO Flags (ID, Flag) VALUES (2, True)",
             "INSERT INTO Flags (ID, Flag) VALUES (3, Null)",
         }) {
      db.Execute(QString::fromUtf8(sql));
    }
  }
  static void TearDownTestSuite() {
    delete module_;
    module_ = nullptr;
  }
  static TADOConnection& Db() { return module_->EngineWarehouseConnection(); }

  // The rows of a statement, each as its fields joined by "|"; Null as "Null".
  static QStringList Rows(const QString& sql, const TADOParameters* params = nullptr) {
    TADOQuery q(&Db());
    q.SetSQL(sql);
    if (params) q.Parameters() = *params;
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList fields;
      for (int i = 0; i < q.FieldCount(); ++i) fields << (q.Fields(i).IsNull() ? QStringLiteral("Null") : q.Fields(i).AsString());
      rows << fields.join(u'|');
    }
    return rows;
  }

  static TEngineWarehouseDataModule* module_;
};

TEngineWarehouseDataModule* AccessStatements::module_ = nullptr;

struct QueryCase {
  const char* name;
  const char* sql;
  std::vector<const char*> rows;
  bool ordered = true;  // false: the statement leaves the order of the rows open
};

TEST_F(AccessStatements, QueriesGiveAccessRows) {
  const QueryCase cases[] = {
      // Dates are day serials: compared with day numbers, with #…# and with texts Access reads as dates.
      {"date column against day numbers",
       "SELECT ID FROM Documents WHERE Documents.ProcessingDate >= 45292 AND Documents.ProcessingDate <= 45657 ORDER BY ID",
       {"1", "2"}},
      {"date column against a quoted date", "SELECT ID FROM Documents WHERE [Transaction Date] = '9000-01-01'", {"3"}},
      {"quoted date and time", "SELECT ID FROM Documents WHERE [Transaction Date] >= '2024-03-31 10:00:00'", {"2", "3"}, false},
      {"date literal in US order", "SELECT ID FROM Documents WHERE [Transaction Date] = #1/2/2023#", {"4"}},
      {"BETWEEN texts on a date", "SELECT ID FROM Documents WHERE [Transaction Date] BETWEEN '2024-01-01' AND '2024-12-31' "
       "ORDER BY ID", {"1", "2"}},
      {"IN with dates", "SELECT ID FROM Documents WHERE [Transaction Date] IN (#2024-01-15#, '2023-01-02')", {"1", "4"}, false},
      {"date plus a day", "SELECT [Transaction Date] + 1 FROM Documents WHERE ID = 1", {"45307"}},
      {"date minus date", "SELECT [Transaction Date] - #2024-01-01# FROM Documents WHERE ID = 1", {"14"}},
      {"time of day kept", "SELECT Hour([Transaction Date]), Minute([Transaction Date]) FROM Documents WHERE ID = 2", {"10|30"}},
      {"Date() is today's serial", "SELECT Int(Now()) = Date(), Date() - 30 = DateAdd('d', -30, Date())", {"-1|-1"}},
      {"date functions over serials",
       "SELECT Year([Transaction Date]), Month([Transaction Date]), Day([Transaction Date]), Weekday([Transaction Date]) "
       "FROM Documents WHERE ID = 1",
       {"2024|1|15|2"}},
      {"DateSerial and DateAdd give dates", "SELECT DateSerial(2024, 1, 15) = [Transaction Date], "
       "DateAdd('m', 1, #2024-01-31#) = #2024-02-29# FROM Documents WHERE ID = 1", {"-1|-1"}},
      {"dates in a joined date range",
       "SELECT d.ID FROM Documents AS d INNER JOIN [Invoice Properties] AS i ON i.[Document ID] = d.ID "
       "WHERE i.[Invoice Date] < d.[Transaction Date] AND d.[Transaction Date] - i.[Invoice Date] <= 5 ORDER BY d.ID",
       {"1", "2"}},

      // A comparison is -1 or 0 as a value.
      {"comparison compared with True", "SELECT Code FROM Companies WHERE (ReporterType > 0) = True ORDER BY ID",
       {"C001", "C003"}},
      {"comparisons as values", "SELECT (1 < 2), (1 > 2), (2 = 2) + 0, Not (1 > 2)", {"-1|0|-1|-1"}},
      {"True and False", "SELECT True, False, True + True", {"-1|0|-2"}},
      {"IsNull as a value", "SELECT IsNull(Name) FROM Companies ORDER BY ID", {"0", "0", "-1", "0"}},
      {"Not of a condition", "SELECT Code FROM Companies WHERE Not (ReporterType > 0) AND ID < 3", {"c002"}},
      {"IIf on a comparison", "SELECT IIf(ReporterType > 0, 'yes', 'no') FROM Companies ORDER BY ID",
       {"yes", "no", "yes", "no"}},
      {"number default of a Yes/No column", "SELECT ID, Active FROM Flags WHERE Active = True ORDER BY ID",
       {"1|-1", "2|-1", "3|-1"}},
      {"And of a Yes/No column and a number works bit by bit", "SELECT Flag And 6, Flag Or 6 FROM Flags WHERE ID = 2",
       {"6|-1"}},

      // Operators as Access has them.
      {"& takes Null as empty", "SELECT 'C002 ' & Null", {"C002 "}},
      {"& of numbers", "SELECT 1 & 2, Null & Null", {"12|Null"}},
      {"& of a column", "SELECT Code & ':' & Name FROM Companies ORDER BY ID", {"C001:Alpha", "c002:beta", "C003:", "C001:Alpha Two"}},
      {"+ joins texts", "SELECT 'C001' + '-' + Name FROM Companies WHERE ID = 1", {"C001-Alpha"}},
      {"+ of a Null text", "SELECT 'C003' + '-' + Name FROM Companies WHERE ID = 3", {"Null"}},
      {"+ of a number and a number text", "SELECT '7' + 2, 2 + 3", {"9|5"}},
      {"/ divides as a fraction", "SELECT 7/2, 1/4", {"3.5|0.25"}},
      {"\\ and Mod round first", "SELECT 7\\2, 7.5\\2, -7\\2, 7 Mod 2, -7 Mod 2, 7.5 Mod 2", {"3|4|-3|1|-1|0"}},
      {"^ raises", "SELECT 2^10, -2^2", {"1024|-4"}},
      {"Null in arithmetic", "SELECT 1 + Null, Null / 2", {"Null|Null"}},

      // Text compares, groups and orders without regard to case.
      {"function result against lower case", "SELECT Code FROM Companies WHERE Left(Code, 1) = 'c' ORDER BY ID",
       {"C001", "c002", "C003", "C001"}},
      {"literals of other case", "SELECT Count(*) FROM Companies WHERE 'abc' = 'ABC'", {"4"}},
      {"column against other case", "SELECT ID FROM Companies WHERE Code = 'c001' ORDER BY ID", {"1", "4"}},
      {"GROUP BY a function result", "SELECT Count(*) FROM Companies GROUP BY Left(Code, 1)", {"4"}},
      {"GROUP BY a column", "SELECT Count(*) FROM Companies GROUP BY Country ORDER BY Count(*)", {"1", "3"}},
      {"DISTINCT over a function result", "SELECT Count(*) FROM (SELECT DISTINCT Left(Code, 1) FROM Companies)", {"1"}},
      {"ORDER BY a function result", "SELECT OwnReference FROM Documents WHERE OwnReference Is Not Null "
       "ORDER BY Left(OwnReference, 1)", {"a", "B"}},
      {"IN list of another case", "SELECT ID FROM Companies WHERE Mid(Code, 1, 1) IN ('c') ORDER BY ID",
       {"1", "2", "3", "4"}},
      {"LIKE ignores case", "SELECT Name FROM Companies WHERE Name LIKE 'ALP%' ORDER BY ID", {"Alpha", "Alpha Two"}},
      {"Max of text", "SELECT Max(Left(OwnReference, 1)) FROM Documents", {"B"}},
      {"UNION merges rows that differ in case", "SELECT Count(*) FROM (SELECT Left(Country, 2) FROM Companies WHERE ID = 1 "
       "UNION SELECT Left(Country, 2) FROM Companies WHERE ID = 3)", {"1"}},

      // Format with named and user-defined formats.
      {"Format Short Date", "SELECT Format([Transaction Date], 'Short Date') FROM Documents WHERE ID = 1", {"1/15/2024"}},
      {"Format Long Date", "SELECT Format(#2024-01-15#, 'Long Date')", {"Monday, January 15, 2024"}},
      {"Format Standard and Fixed", "SELECT Format(1234.5, 'Standard'), Format(1234.567, 'Fixed')", {"1,234.50|1234.57"}},
      {"Format Percent", "SELECT Format(0.256, 'Percent')", {"25.60%"}},
      {"Format thousands", "SELECT Format(1234567.891, '#,##0.00'), Format(5, '#,##0')", {"1,234,567.89|5"}},
      {"Format single m, mmm and q", "SELECT Format(#2024-03-05#, 'm/d/yy'), Format(#2024-03-05#, 'mmm yyyy'), "
       "Format(#2024-08-05#, 'q')", {"3/5/24|Mar 2024|3"}},
      {"Format time", "SELECT Format([Transaction Date], 'hh:nn AM/PM') FROM Documents WHERE ID = 2", {"10:30 AM"}},
      {"Format without a format", "SELECT Format([Transaction Date]) FROM Documents WHERE ID = 2", {"3/31/2024 10:30:00 AM"}},
      {"& of a date", "SELECT 'on ' & [Transaction Date] FROM Documents WHERE ID = 1", {"on 1/15/2024"}},

      // The rewrite forms.
      {"DISTINCTROW keeps companies of one code apart",
       "SELECT DISTINCTROW Companies.Code FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
       "ORDER BY Companies.Code",
       {"C001", "C001", "c002"}},
      {"DISTINCT merges them",
       "SELECT DISTINCT Companies.Code FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
       "ORDER BY Companies.Code",
       {"C001", "c002"}},
      {"DISTINCTROW over one table", "SELECT DISTINCTROW Country FROM Companies ORDER BY ID", {"DE", "NL", "de", "DE"}},
      {"TOP keeps ties", "SELECT TOP 1 Code FROM Companies ORDER BY ReporterType", {"c002", "C001"}, false},
      {"TOP with ties in the middle", "SELECT TOP 2 ID, ReporterType FROM Companies ORDER BY ReporterType DESC",
       {"3|2", "1|1"}},
      {"TOP of texts ties without regard to case", "SELECT TOP 1 ID FROM Companies ORDER BY Code", {"1", "4"}, false},
      {"TOP(1)", "SELECT TOP(1) Code FROM Companies ORDER BY ID", {"C001"}},
      {"TOP without ORDER BY", "SELECT Count(*) FROM (SELECT TOP 2 ID FROM Companies)", {"2"}},
      {"TOP * with ties", "SELECT TOP 1 * FROM [VAT Numbers] ORDER BY Country", {}, false},
      {"TOP in a subquery", "SELECT Code FROM Companies WHERE ID IN (SELECT TOP 1 [Company ID] FROM [VAT Numbers] "
       "ORDER BY Country DESC) ORDER BY ID", {"C001", "c002"}},
      {"DISTINCT TOP counts distinct rows", "SELECT DISTINCT TOP 2 ReporterType FROM Companies ORDER BY ReporterType",
       {"0", "1"}},
      // The statement of the reporting status: a TOP 1 in each member of a UNION, ordered as a whole.
      {"TOP 1 members of a UNION",
       "SELECT Top 1 UserID, 0 as Code FROM VATReturnHistory WHERE (Correction = 0) GROUP BY Country, UserID, "
       "VATReturnStartDate, VATReturnEndDate HAVING ((UserID = 1) AND (Country = 'DE') AND (#2024-01-01# <= "
       "VATReturnStartDate) AND (#2024-03-31# >= VATReturnEndDate)) UNION SELECT Top 1 UserID, 1 AS Code FROM "
       "IntrastatHistory GROUP BY UserID, Country, ReturnStartDate, ReturnEndDate HAVING ((UserID = 1) AND (Country = 'DE') "
       "AND (#2024-01-01# <= ReturnStartDate) AND (#2024-03-31# >= ReturnEndDate)) UNION SELECT Top 1 UserID, 2 AS Code "
       "FROM ICListingHistory GROUP BY UserID, Country, ReturnStartDate, ReturnEndDate HAVING ((UserID = 1) AND (Country = "
       "'DE') AND (#2024-01-01# <= ReturnStartDate) AND (#2024-03-31# >= ReturnEndDate)) UNION SELECT Top 1 UserID, 3 AS "
       "Code FROM LocalListingHistory WHERE ReturnType = 0 GROUP BY UserID, Country, ReturnStartDate, ReturnEndDate HAVING "
       "((UserID = 1) AND (Country = 'DE') AND (#2024-01-01# <= ReturnStartDate) AND (#2024-03-31# >= ReturnEndDate)) "
       "ORDER BY Code",
       {"1|0", "1|1"}},
      {"subquery in FROM", "SELECT q.N FROM (SELECT Count(*) AS N FROM Companies WHERE Country = 'de') AS q", {"3"}},
      {"scalar subquery of a date", "SELECT ID FROM Documents WHERE Int([Transaction Date]) = (SELECT Max([Invoice Date]) + 1 "
       "FROM [Invoice Properties])", {"2"}},
      {"Nz in a query", "SELECT Nz(Name), Nz(Name, 'none') FROM Companies WHERE ID = 3", {"|none"}},
      {"Round to even", "SELECT Round(2.5), Round(3.5), Round(-2.5), Round(1.25, 1)", {"2|4|-2|1.2"}},
      {"First and Last", "SELECT First(Name), Last(Name) FROM (SELECT Name FROM Companies WHERE Name Is Not Null "
       "ORDER BY ID)", {"Alpha|Alpha Two"}},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList got;
    try {
      got = Rows(QString::fromUtf8(c.sql));
    } catch (const Exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    QStringList expected;
    for (const char* r : c.rows) expected << QString::fromUtf8(r);
    if (!c.ordered) {
      got.sort();
      expected.sort();
    }
    if (std::string(c.name) == "TOP * with ties") {
      // Both DE rows tie at the top, and only the table's own columns come back.
      ASSERT_EQ(got.size(), 2);
      EXPECT_EQ(got[0].count(u'|') + 1, Rows("SELECT * FROM [VAT Numbers] WHERE ID = 1").constFirst().count(u'|') + 1);
      continue;
    }
    EXPECT_EQ(got, expected) << c.sql;
  }
}

struct ChangeCase {
  const char* name;
  const char* sql;
  int affected;
  const char* check;
  std::vector<const char*> rows;
};

// Each change runs in a transaction that is rolled back afterwards.
TEST_F(AccessStatements, ChangesGiveAccessRows) {
  const ChangeCase cases[] = {
      {"UPDATE over an inner join",
       "UPDATE Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
       "SET [VAT Numbers].ECListingFrequency = Companies.ReporterType + 10 WHERE [VAT Numbers].Country = 'nl'",
       2, "SELECT [VAT Number], ECListingFrequency FROM [VAT Numbers] ORDER BY ID",
       {"DE111|0", "NL111|11", "NL222|10", "DE444|0"}},
      {"UPDATE over a left join sets the unmatched rows too",
       "UPDATE Companies LEFT JOIN [VAT Numbers] AS v ON v.[Company ID] = Companies.ID AND v.Country = 'NL' "
       "SET Companies.Responsible = v.[VAT Number]",
       4, "SELECT Responsible FROM Companies ORDER BY ID", {"NL111", "NL222", "Null", "Null"}},
      {"UPDATE with a text into a date column",
       "UPDATE Documents SET ClearingDate = '2024-05-01' WHERE ID = 1", 1,
       "SELECT ClearingDate, Format(ClearingDate, 'yyyy-mm-dd') FROM Documents WHERE ID = 1", {"45413|2024-05-01"}},
      {"DELETE of one table of a join",
       "DELETE [VAT Numbers].* FROM [VAT Numbers] INNER JOIN Companies ON Companies.ID = [VAT Numbers].[Company ID] "
       "WHERE Companies.Code = 'C001'",
       3, "SELECT [VAT Number] FROM [VAT Numbers]", {"NL222"}},
      {"DELETE t.* of one table", "DELETE Companies.* FROM Companies WHERE ID = 4", 1, "SELECT Count(*) FROM Companies",
       {"3"}},
      {"SELECT … INTO makes and fills a table",
       "SELECT Code, Name, ReporterType > 0 AS Reporter, [Transaction Date] INTO Copied FROM Companies INNER JOIN "
       "Documents ON Documents.[User ID] = Companies.ID WHERE Companies.ID < 3",
       3, "SELECT Code, Reporter, Format([Transaction Date], 'yyyy-mm-dd') FROM Copied WHERE Code = 'C001' ORDER BY 3",
       {"C001|-1|2024-01-15", "C001|-1|2024-03-31"}},
      {"UPDATE stores a number into a Yes/No column as -1", "UPDATE Flags SET Flag = 5, Checked = 0 WHERE ID < 3", 2,
       "SELECT ID, Flag, Checked FROM Flags ORDER BY ID", {"1|-1|0", "2|-1|0", "3|Null|Null"}},
      {"UPDATE over a join into a Yes/No column",
       "UPDATE Flags INNER JOIN Companies ON Companies.ID = Flags.ID SET Flags.Flag = Companies.ReporterType", 3,
       "SELECT ID FROM Flags WHERE Flag = True ORDER BY ID", {"1", "3"}},
      {"INSERT … SELECT of numbers into a Yes/No column",
       "INSERT INTO Flags (ID, Flag) SELECT 10 + ID, ReporterType FROM Companies", 4,
       "SELECT ID, Flag FROM Flags WHERE ID > 10 ORDER BY ID", {"11|-1", "12|0", "13|-1", "14|0"}},
      {"INSERT … SELECT converts texts for a date column",
       "INSERT INTO Documents (ID, [User ID], [Transaction Date]) SELECT 10, ID, '2024-06-30' FROM Companies WHERE ID = 2",
       1, "SELECT ID FROM Documents WHERE [Transaction Date] = #6/30/2024#", {"10"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TADOTransaction tx(Db());
    try {
      EXPECT_EQ(Db().Execute(QString::fromUtf8(c.sql)), c.affected) << c.sql;
      QStringList expected;
      for (const char* r : c.rows) expected << QString::fromUtf8(r);
      EXPECT_EQ(Rows(QString::fromUtf8(c.check)), expected) << c.check;
    } catch (const Exception& e) {
      ADD_FAILURE() << e.what();
    }
    tx.Rollback();
  }
}

// What Access refuses, and what cannot be given with Access's meaning, fails with the statement
// and a reason; nothing runs.
TEST_F(AccessStatements, RefusalsNameTheStatementAndTheReason) {
  const struct {
    const char* sql;
    const char* reason;
  } cases[] = {
      {"SELECT 1/0", "Division by zero"},
      {"SELECT 7 Mod 0", "Division by zero"},
      {"SELECT ID FROM Documents WHERE [Transaction Date] = 'soon'", "'soon' is no date"},
      {"SELECT 'abc' * 2", "Type mismatch"},
      {"SELECT 'abc' + 2", "Type mismatch"},
      {"SELECT * FROM #tmp", "#tmp is no date literal"},
      {"SELECT ID FROM Companies WHERE ID = 1 || 2", "\"||\""},
      {"SELECT TOP 10 PERCENT ID FROM Companies ORDER BY ID", "TOP … PERCENT"},
      {"UPDATE Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID] "
       "SET Companies.Name = 'x', [VAT Numbers].Country = 'y'",
       "two tables"},
      {"DELETE FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company ID]", "names no table"},
      {"SELECT Code FROM Companies WHERE Code LIKE '[a-c]%'", "character class"},
      {"SELECT ID FROM Companies; DELETE FROM Companies", "more than one statement"},
      {"INSERT INTO Flags (ID, Flag) VALUES (9, 'maybe')", "'maybe' is no number for a Yes/No column"},
      {"UPDATE Flags SET Flag = 'maybe' WHERE ID = 1", "'maybe' is no number for a Yes/No column (Data type mismatch)"},
      {"UPDATE Flags INNER JOIN Companies ON Companies.ID = Flags.ID SET Flags.Flag = Companies.Code",
       "Data type mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      Rows(QString::fromUtf8(c.sql));
      ADD_FAILURE() << "ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason))) << e.what();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.sql))) << e.what();
    }
  }
  EXPECT_EQ(Rows("SELECT Count(*) FROM Companies"), QStringList{"4"});
  EXPECT_EQ(Rows("SELECT ID, Flag FROM Flags ORDER BY ID"), (QStringList{"1|0", "2|-1", "3|Null"}));

  // A NUL character cuts nothing off: the statement is refused whole.
  const QString withNul = QStringLiteral("DELETE FROM Companies WHERE ID = 1") + QChar(0) + QStringLiteral(" OR 1=1");
  try {
    Db().Execute(withNul);
    ADD_FAILURE() << "ran";
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains("NUL character")) << e.what();
    EXPECT_TRUE(e.Message().contains("OR 1=1")) << e.what();
  }
  EXPECT_EQ(Rows("SELECT Count(*) FROM Companies"), QStringList{"4"});
}

// Parameters compared with or stored into date columns are dates; a text parameter is read as
// Access reads it.
TEST_F(AccessStatements, DateParameters) {
  TADOParameters p;
  p.SetDateTime("From", 45292);  // 2024-01-01
  p.SetValue("Upto", QStringLiteral("2024-12-31 23:59:59"));
  EXPECT_EQ(Rows("SELECT ID FROM Documents WHERE [Transaction Date] >= :From AND [Transaction Date] <= :Upto ORDER BY ID", &p),
            (QStringList{"1", "2"}));
  p.SetValue("Upto", QStringLiteral("later"));
  EXPECT_THROW(Rows("SELECT ID FROM Documents WHERE [Transaction Date] <= :Upto", &p), EADOError);

  TADOTransaction tx(Db());
  TADOCommand cmd(&Db());
  cmd.SetCommandText("INSERT INTO Documents (ID, [User ID], [Transaction Date]) VALUES (20, 1, :When)");
  cmd.Parameters().SetValue("When", QStringLiteral("2024-02-29"));
  EXPECT_EQ(cmd.Execute(), 1);
  EXPECT_EQ(Rows("SELECT [Transaction Date] FROM Documents WHERE ID = 20"), QStringList{"45351"});
  tx.Rollback();
}

// Whatever non-zero number is assigned to a Yes/No column, by a constant, a parameter or an
// expression, the column keeps -1, so that statements comparing it with True find the row.
TEST_F(AccessStatements, YesNoColumnsKeepTrueAsMinusOne) {
  const struct {
    const char* name;
    int id;
    const char* sql;
    QVariant value;  // of the parameter :F
    const char* kept;
  } cases[] = {
      {"1", 10, "INSERT INTO Flags (ID, Flag) VALUES (10, 1)", {}, "-1"},
      {"5", 11, "INSERT INTO Flags (ID, Flag) VALUES (11, 5)", {}, "-1"},
      {"-1", 12, "INSERT INTO Flags (ID, Flag) VALUES (12, -1)", {}, "-1"},
      {"0", 13, "INSERT INTO Flags (ID, Flag) VALUES (13, 0)", {}, "0"},
      {"Null", 14, "INSERT INTO Flags (ID, Flag) VALUES (14, Null)", {}, "Null"},
      {"True", 15, "INSERT INTO Flags (ID, Flag) VALUES (15, True)", {}, "-1"},
      {"a number text", 16, "INSERT INTO Flags (ID, Flag) VALUES (16, ' 5 ')", {}, "-1"},
      {"a fraction", 17, "INSERT INTO Flags (ID, Flag) VALUES (17, 0.5)", {}, "-1"},
      {"the text True", 18, "INSERT INTO Flags (ID, Flag) VALUES (18, 'true')", {}, "-1"},
      {"an expression", 19, "INSERT INTO Flags (ID, Flag) VALUES (19, 2 + 3)", {}, "-1"},
      {"a constant beside an expression", 20, "INSERT INTO Flags (ID, Flag) VALUES (Abs(-20), 7)", {}, "-1"},
      {"parameter 1", 21, "INSERT INTO Flags (ID, Flag) VALUES (21, :F)", 1, "-1"},
      {"parameter 5", 22, "INSERT INTO Flags (ID, Flag) VALUES (22, :F)", 5, "-1"},
      {"parameter -1", 23, "INSERT INTO Flags (ID, Flag) VALUES (23, :F)", -1, "-1"},
      {"parameter 0", 24, "INSERT INTO Flags (ID, Flag) VALUES (24, :F)", 0, "0"},
      {"parameter Null", 25, "INSERT INTO Flags (ID, Flag) VALUES (25, :F)", QVariant(), "Null"},
      {"parameter true", 26, "INSERT INTO Flags (ID, Flag) VALUES (26, :F)", true, "-1"},
      {"parameter text", 27, "INSERT INTO Flags (ID, Flag) VALUES (27, :F)", QStringLiteral("5"), "-1"},
      {"parameter fraction", 28, "INSERT INTO Flags (ID, Flag) VALUES (28, :F)", 0.25, "-1"},
      {"parameter in an expression", 29, "INSERT INTO Flags (ID, Flag) VALUES (29, :F * 2)", 3, "-1"},
  };
  TADOTransaction tx(Db());
  QStringList kept, trueRows;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TADOParameters p;
    if (QString::fromUtf8(c.sql).contains(":F")) p.SetValue("F", c.value);
    try {
      EXPECT_EQ(Db().Execute(QString::fromUtf8(c.sql), p), 1);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.what();
    }
    const QString id = QString::number(c.id);
    kept << id + u'|' + QString::fromUtf8(c.kept);
    if (QString::fromUtf8(c.kept) == QLatin1String("-1")) trueRows << id;
  }
  EXPECT_EQ(Rows("SELECT ID, Flag FROM Flags WHERE ID >= 10 ORDER BY ID"), kept);
  EXPECT_EQ(Rows("SELECT ID FROM Flags WHERE Flag = True AND ID >= 10 ORDER BY ID"), trueRows);
  EXPECT_EQ(Rows("SELECT Count(*) FROM Flags WHERE Flag = False AND ID >= 10"), QStringList{"2"});

  // A parameter of UPDATE SET, and a text that is no number.
  TADOParameters p;
  p.SetValue("F", 9);
  EXPECT_EQ(Db().Execute("UPDATE Flags SET Checked = :F WHERE ID >= 10", p), 20);
  EXPECT_EQ(Rows("SELECT Count(*) FROM Flags WHERE Checked = True"), QStringList{"20"});
  p.SetValue("F", QStringLiteral("maybe"));
  for (const char* sql : {"INSERT INTO Flags (ID, Flag) VALUES (30, :F)", "UPDATE Flags SET Flag = :F WHERE ID = 10"}) {
    try {
      Db().Execute(QString::fromUtf8(sql), p);
      ADD_FAILURE() << sql << " ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains("Data type mismatch")) << e.what();
    }
  }
  EXPECT_EQ(Rows("SELECT Count(*) FROM Flags WHERE ID = 30 OR (ID = 10 AND Flag = -1)"), QStringList{"1"});

  // SELECT … INTO makes Yes/No columns of a Yes/No column and of a comparison, which keep -1 in turn.
  Db().Execute("SELECT ID, Flag, ID > 20 AS Later INTO FlagCopy FROM Flags WHERE ID >= 10");
  EXPECT_EQ(Db().Execute("UPDATE FlagCopy SET Flag = 2, Later = 3 WHERE ID = 13"), 1);
  EXPECT_EQ(Rows("SELECT Flag, Later FROM FlagCopy WHERE ID = 13"), QStringList{"-1|-1"});
  tx.Rollback();
}

}  // namespace
