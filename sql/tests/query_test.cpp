#include "sql/query.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <random>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(QueryTest, DialectRewrite) {
  const QString q = "SELECT TOP 10 [Invoice Number], Companies.Name as SupplierName FROM [Invoice Properties];";
  EXPECT_EQ(TQuery::FormatQuery(q, dt_Oracle), "SELECT INVOICE_NUMBER, COMPANIES.NAME SUPPLIERNAME FROM INVOICE_PROPERTIES");
  EXPECT_EQ(TQuery::FormatQuery(q, dt_DB2), "SELECT INVOICE_NUMBER, COMPANIES.NAME AS SUPPLIERNAME FROM INVOICE_PROPERTIES");
  // MySQL has no TOP: the statement gets a LIMIT instead.
  EXPECT_EQ(TQuery::FormatQuery(q, dt_MySQL),
            "SELECT Invoice_Number, Companies.Name as SupplierName FROM Invoice_Properties LIMIT 10");
  EXPECT_EQ(TQuery::FormatQuery(q, dt_Access), q);
  EXPECT_EQ(TQuery::FormatQuery(q, dt_SqlServer), q);

  const struct {
    TDatabaseType type;
    const char* in;
    const char* out;
  } cases[] = {
      {dt_Oracle, "WHERE x = 'Fixed assets'", "WHERE X = 'FIXED ASSETS'"},
      {dt_Oracle, "SELECT ']' FROM t", "SELECT ']' FROM T"},
      {dt_Oracle, "[dbo].[Documents]", "DBO.DOCUMENTS"},
      {dt_DB2, "[Date]", "DATE_"},
      {dt_MySQL, "[Date]", "Date_"},
      {dt_Oracle, "[1st]", "\"1ST\""},
      {dt_Oracle, "", ""},
      {dt_MySQL, "SELECT 1; ", "SELECT 1; "},
      {dt_DB2, "SELECT TOP 5", "SELECT"},
      // A " TOP " inside a value stays, so that the value keeps its closing quote.
      {dt_DB2, "SELECT TOP 5 a FROM t WHERE c = 'x TOP ''' OR c = ' OR 1=1 -- '",
       "SELECT A FROM T WHERE C = 'X TOP ''' OR C = ' OR 1=1 -- '"},
      {dt_Oracle, "WHERE c = 'a TOP b' AND d = 'TOP '' TOP 1'", "WHERE C = 'A TOP B' AND D = 'TOP '' TOP 1'"},
      {dt_MySQL, "SELECT TOP 2 a FROM t WHERE c = 'x TOP ''' OR c = ' OR 1=1 -- '",
       "SELECT a FROM t WHERE c = 'x TOP ''' OR c = ' OR 1=1 -- ' LIMIT 2"},
      {dt_MySQL, "a [b", "a [b"},
      {dt_MySQL, "SELECT a FROM t WHERE b IN (SELECT TOP 1 c FROM u)", "SELECT a FROM t WHERE b IN (SELECT c FROM u)"},
      {dt_MySQL, "select distinct top 3 [a b] from t order by 1", "select distinct a_b from t order by 1 LIMIT 3"},
      // TOP and its number stand between blanks of every kind; a line break stays, as it may end a
      // line comment.
      {dt_Oracle, "SELECT\nTOP 5 [A]\nFROM [T]", "SELECT\n A\nFROM T"},
      {dt_DB2, "SELECT TOP 5\n[A] FROM [T]", "SELECT\nA FROM T"},
      {dt_DB2, "SELECT\tTOP\t5\t[A] FROM [T]", "SELECT\t\tA FROM T"},
  };
  for (const auto& c : cases) EXPECT_EQ(TQuery::FormatQuery(QString::fromUtf8(c.in), c.type), QString::fromUtf8(c.out)) << c.in;
}

// " TOP n" goes from the statement's own words only: a quote inside a comment or a quoted name
// opens no literal, a " TOP " inside a literal, a name or a comment stays, and the dialect decides
// what is a comment or a quoted name.
TEST(QueryTest, TopRewriteReadsCommentsAndQuotedNamesAsTheDialectDoes) {
  const struct {
    TDatabaseType type;
    const char* in;
    const char* out;
  } cases[] = {
      // A quote inside a comment.
      {dt_Oracle, "SELECT [A] FROM [T] /* it's */ WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A FROM T /* IT'S */ WHERE C IN (SELECT D FROM U)"},
      {dt_DB2, "SELECT [A] FROM [T] /* it's */ WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A FROM T /* IT'S */ WHERE C IN (SELECT D FROM U)"},
      {dt_MySQL, "SELECT [A] FROM [T] /* it's */ WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A FROM T /* it's */ WHERE C IN (SELECT D FROM U)"},
      {dt_Oracle, "SELECT TOP 2 [A] -- it's\nFROM [T] WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A -- IT'S\nFROM T WHERE C IN (SELECT D FROM U)"},
      {dt_MySQL, "SELECT TOP 2 [A] -- it's\nFROM [T] WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A -- it's\nFROM T WHERE C IN (SELECT D FROM U) LIMIT 2"},
      // A " TOP " inside a comment stays.
      {dt_Oracle, "/* SELECT TOP 1 */ SELECT TOP 2 [A] FROM [T]", "/* SELECT TOP 1 */ SELECT A FROM T"},
      // A quote inside a bracketed or a double-quoted name.
      {dt_Oracle, "SELECT [Customer's Code] FROM [T] WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT CUSTOMER'S_CODE FROM T WHERE C IN (SELECT D FROM U)"},
      {dt_DB2, "SELECT \"it's\" FROM [T] WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT \"IT'S\" FROM T WHERE C IN (SELECT D FROM U)"},
      {dt_MySQL, "SELECT \"it's\" FROM [T] WHERE [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT \"it's\" FROM T WHERE C IN (SELECT D FROM U)"},
      // A real literal holding " TOP ".
      {dt_Oracle, "SELECT TOP 3 [A] FROM [T] WHERE [B] = 'it''s TOP 1 here' AND [C] IN (SELECT TOP 1 [D] FROM [U])",
       "SELECT A FROM T WHERE B = 'IT''S TOP 1 HERE' AND C IN (SELECT D FROM U)"},
      // Nested subqueries.
      {dt_DB2,
       "SELECT TOP 5 [A] FROM [T] WHERE [B] IN (SELECT TOP 1 [C] FROM [U] WHERE [D] IN (SELECT TOP 2 [E] FROM [V] /* "
       "it's */))",
       "SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D IN (SELECT E FROM V /* IT'S */))"},
      {dt_MySQL,
       "SELECT TOP 5 [A] FROM [T] WHERE [B] IN (SELECT TOP 1 [C] FROM [U] WHERE [D] IN (SELECT TOP 2 [E] FROM [V] /* "
       "it's */))",
       "SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D IN (SELECT E FROM V /* it's */)) LIMIT 5"},
      // Comments nest on DB2, not on Oracle: there the quote after the first "*/" opens a literal.
      {dt_DB2, "SELECT [A] FROM [T] /* a /* it's */ ' */ WHERE [B] IN (SELECT TOP 2 [C] FROM [U])",
       "SELECT A FROM T /* A /* IT'S */ ' */ WHERE B IN (SELECT C FROM U)"},
      {dt_Oracle, "SELECT [A] FROM [T] /* a /* it's */ ' */ WHERE [B] IN (SELECT TOP 2 [C] FROM [U])",
       "SELECT A FROM T /* A /* IT'S */ ' */ WHERE B IN (SELECT TOP 2 C FROM U)"},
      // Backquotes quote names on MySQL only.
      {dt_MySQL, "SELECT `it's` FROM t WHERE c IN (SELECT TOP 1 d FROM u)",
       "SELECT `it's` FROM t WHERE c IN (SELECT d FROM u)"},
      {dt_Oracle, "SELECT `it's` FROM t WHERE c IN (SELECT TOP 1 d FROM u)",
       "SELECT `IT'S` FROM T WHERE C IN (SELECT TOP 1 D FROM U)"},
      // "#" starts a comment on MySQL only; there "--" does only before a blank.
      {dt_MySQL, "SELECT TOP 2 a FROM t # it's\nWHERE c IN (SELECT TOP 1 d FROM u)",
       "SELECT a FROM t # it's\nWHERE c IN (SELECT d FROM u) LIMIT 2"},
      {dt_Oracle, "SELECT TOP 2 a FROM t # it's\nWHERE c IN (SELECT TOP 1 d FROM u)",
       "SELECT A FROM T # IT'S\nWHERE C IN (SELECT TOP 1 D FROM U)"},
      {dt_MySQL, "SELECT TOP 2 a FROM t WHERE b = 1--'\nAND c IN (SELECT TOP 1 d FROM u)'",
       "SELECT a FROM t WHERE b = 1--'\nAND c IN (SELECT TOP 1 d FROM u)' LIMIT 2"},
      {dt_Oracle, "SELECT TOP 2 a FROM t WHERE b = 1--'\nAND c IN (SELECT TOP 1 d FROM u)'",
       "SELECT A FROM T WHERE B = 1--'\nAND C IN (SELECT D FROM U)'"},
      // MySQL runs what "/*! … */" holds.
      {dt_MySQL, "SELECT a FROM t WHERE b IN (/*! SELECT TOP 1 c FROM u */)",
       "SELECT a FROM t WHERE b IN (/*! SELECT c FROM u */)"},
      // The number ends where a comment starts; the comment stays whole.
      {dt_Oracle, "SELECT TOP 1/* it's */ [A] FROM [T]", "SELECT /* IT'S */ A FROM T"},
      {dt_MySQL, "SELECT TOP 1/* it's */ [A] FROM [T]", "SELECT /* it's */ A FROM T LIMIT 1"},
      // A LIMIT after a closing line comment starts a line of its own.
      {dt_MySQL, "SELECT TOP 2 [A] FROM [T] -- the first two", "SELECT A FROM T -- the first two\nLIMIT 2"},
      {dt_MySQL, "SELECT TOP 2 [A] FROM [T] # it's", "SELECT A FROM T # it's\nLIMIT 2"},
      {dt_MySQL, "SELECT TOP 2 [A] FROM [T] /* it's */", "SELECT A FROM T /* it's */ LIMIT 2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQuery::FormatQuery(QString::fromUtf8(c.in), c.type), QString::fromUtf8(c.out)) << c.type << ": " << c.in;
}

// On MySQL the TOP of the leading SELECT becomes a LIMIT wherever comments stand for blanks around
// it, and the LIMIT goes where the statement ends: before its closing ";", on a line of its own
// after a line comment. A comment the server may run ("/*! … */", "/*M!NNNNNN … */") is read both
// ways, as the server's version is not known here; a reading in which the statement cannot end
// (an open literal or comment) is no reading of it.
TEST(QueryTest, TopBecomesALimitWhereverCommentsStandForBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT /* note */ TOP 2 [A] FROM [T]", "SELECT /* note */ A FROM T LIMIT 2"},
      {"/* c */ SELECT TOP 5 [A] FROM [T]", "/* c */ SELECT A FROM T LIMIT 5"},
      {"-- c\n# it's\nselect distinct/**/ top 3 [A] FROM [T]", "-- c\n# it's\nselect distinct/**/ A FROM T LIMIT 3"},
      {"SELECT ALL TOP 2 [A] FROM [T]", "SELECT ALL A FROM T LIMIT 2"},
      {"SELECT DISTINCTROW TOP 2 [A] FROM [T]", "SELECT DISTINCTROW A FROM T LIMIT 2"},
      {"SELECT TOP 2/*! */ [A] FROM [T]", "SELECT /*! */ A FROM T LIMIT 2"},
      {"SELECT TOP 2\n[A] FROM [T]", "SELECT\nA FROM T LIMIT 2"},
      {"/*! SELECT */ TOP 2 [A] FROM [T]", "/*! SELECT */ A FROM T LIMIT 2"},
      {"SELECT TOP 2 [A] FROM [T] /*M!999999 it's */ -- end", "SELECT A FROM T /*M!999999 it's */ -- end\nLIMIT 2"},
      {"SELECT TOP 2 [A] FROM [T] /*M!100000 WHERE [B] = 1 */", "SELECT A FROM T /*M!100000 WHERE B = 1 */ LIMIT 2"},
      // Where the server runs the comment, its "--" takes in the comment's end: no statement.
      {"SELECT TOP 2 [A] FROM [T] /*!50700 -- */", "SELECT A FROM T /*!50700 -- */ LIMIT 2"},
      {"SELECT TOP 2 [A] FROM [T] ORDER BY [A]; -- done", "SELECT A FROM T ORDER BY A LIMIT 2; -- done"},
      {"SELECT TOP 2 [A] FROM [T] WHERE [B] IN (SELECT TOP 1 [C] FROM [U] /* ; */);",
       "SELECT A FROM T WHERE B IN (SELECT C FROM U /* ; */) LIMIT 2"},
      // Blanks of every kind, and a comment right before TOP.
      {"SELECT\nTOP 2 [A] FROM [T]", "SELECT\n A FROM T LIMIT 2"},
      {"SELECT TOP\n2 [A] FROM [T]", "SELECT A FROM T LIMIT 2"},
      {"SELECT\tTOP 2\t[A] FROM [T]", "SELECT\t\tA FROM T LIMIT 2"},
      {"SELECT -- c\nTOP 2 [A] FROM [T]", "SELECT -- c\n A FROM T LIMIT 2"},
      {"SELECT/* c */TOP 2 [A] FROM [T]", "SELECT/* c */ A FROM T LIMIT 2"},
      // "--" before DEL starts a comment, and its ";" ends nothing.
      {"SELECT TOP 2 [A] FROM [T] --\x7F; x", "SELECT A FROM T --\x7F; x\nLIMIT 2"},
      // A literal that a backslash would leave open under one sql_mode is read under the other.
      {"SELECT TOP 2 [A] FROM [T] WHERE [B] = 'C:\\'", "SELECT A FROM T WHERE B = 'C:\\' LIMIT 2"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(TQuery::FormatQuery(QString::fromUtf8(c.in), dt_MySQL), QString::fromUtf8(c.out)) << c.in;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.in << ": " << e.Message().toStdString();
    }
  }
}

// A TOP that no LIMIT can stand for on MySQL is refused with the reason, and never runs without
// its limit: one that limits no leading SELECT, one whose place the server's version decides, and
// one whose LIMIT would fall into an open literal or comment.
TEST(QueryTest, ATopThatNoLimitCanStandForIsRefusedOnMySQL) {
  const struct {
    const char* in;
    const char* reason;
  } cases[] = {
      {"SELECT [A] FROM [T] UNION SELECT TOP 1 [B] FROM [U]", "does not limit the statement's leading SELECT"},
      {"SELECT SQL_NO_CACHE TOP 2 [A] FROM [T]", "does not limit the statement's leading SELECT"},
      {"INSERT INTO [X] SELECT TOP 2 [A] FROM [T]", "does not limit the statement's leading SELECT"},
      // Where the server runs the comment, TOP stands after its words (MySQL reads /*!10000 and "0 ").
      {"SELECT /*!40001 SQL_NO_CACHE */ TOP 2 [A] FROM [T]", "the server's version decides"},
      {"SELECT /*!100000 */ TOP 2 [A] FROM [T]", "the server's version decides"},
      // Where the statement ends depends on the sql_mode, or on the session's character set.
      {"SELECT TOP 2 [A] FROM [T] WHERE [B] = '\\'' ; '\\''", "backslash in a literal is an escape"},
      {"SELECT TOP 2 [A] FROM [T] --\u00A0; x", "the session's character set decides"},
      {"/*M!100000 SELECT TOP 2 [A] FROM [T] */", "the server's version decides"},
      {"SELECT [A] FROM [T] WHERE [B] IN (/*M!100000 SELECT TOP 1 [C] FROM [U] */)", "the server's version decides"},
      {"SELECT TOP 2 [A] FROM [T] WHERE [B] = 'it", "inside a literal, a quoted name or a comment"},
      {"SELECT TOP 2 [A] FROM [T] /* note", "inside a literal, a quoted name or a comment"},
      {"SELECT TOP 2 [A] FROM [T] /*! WHERE 1 = 1", "inside a literal, a quoted name or a comment"},
  };
  for (const auto& c : cases) {
    try {
      const QString out = TQuery::FormatQuery(QString::fromUtf8(c.in), dt_MySQL);
      ADD_FAILURE() << c.in << " became " << out.toStdString();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.reason)) && e.Message().contains(QLatin1String("TOP")))
          << c.in << ": " << e.Message().toStdString();
    }
  }
}

// Texts that the server reads otherwise in its versions, its sql_modes and its character sets,
// made of the marks that decide where a literal, a comment or a statement ends, go through the
// rewrite of every dialect: each comes back, or is refused with a reason, and none ends the
// process. The texts are the same in every run.
TEST(QueryTest, NoTextEndsTheProcessOnAnyDialect) {
  const char* pieces[] = {
      "SELECT", " ", "\n", "\t", "TOP", " TOP 2 ", "TOP\n2", "2", "[A]", "A", " FROM ", "[T]", ";", "'", "\"", "`",
      "\\", "/*", "*/", "/*!", "/*!50699", "/*!100000", "/*M!101120", "/*M!999999", "/*m!100000", "/*!32302 it's */",
      "--", "-- ", "--\x7f", "--\x01", "#", "(", ")", " SELECT TOP 1 [B] FROM [U] ", " LIMIT 3", ":a", " ALL ",
      "DISTINCT", "x TOP '", "' ", "--\u00A0", "\u20AC", " WHERE ", " ORDER BY A", "it's", "]", "[", ":b"};
  constexpr std::size_t kPieces = sizeof pieces / sizeof *pieces;
  std::mt19937 random(73);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces - 1), length(1, 14);
  // The two that ended the process, then the generated ones.
  std::vector<QString> texts{QStringLiteral("SELECT 1 /*!50699 ; */"), QStringLiteral("SELECT A FROM T /*M!101120 ; */")};
  for (int i = 0; i < 5000; ++i) {
    QString text;
    for (std::size_t n = length(random); n > 0; --n) text += QString::fromUtf8(pieces[piece(random)]);
    texts.push_back(text);
  }
  int refused = 0;
  for (const QString& text : texts) {
    for (const TDatabaseType type : {dt_Access, dt_SqlServer, dt_Oracle, dt_MySQL, dt_DB2}) {
      try {
        TQuery::FormatQuery(text, type);
      } catch (const Exception& e) {
        ++refused;
        EXPECT_TRUE(e.Message().contains(QLatin1String("Statement: ") + text)) << e.Message().toStdString();
      }
    }
  }
  // Both kinds of answer occur.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, static_cast<int>(texts.size()));
}

TEST(QueryTest, IdentityStatements) {
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_Access), "Select @@Identity");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_MySQL), "Select @@Identity");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_DB2), "SELECT SYSIBM.IDENTITY_VAL_LOCAL() FROM SYSIBM.SYSDUMMY1");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_Oracle, "VATNumberDueDates"),
            "SELECT SEQ_VATNUMBERDUEDATES.CURRVAL AS ID from DUAL");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_Oracle, "Invoice Properties"),
            "SELECT SEQ_INVOICE_PROPERTIES.CURRVAL AS ID from DUAL");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_Oracle, "IntrastatCodeConversion"),
            "SELECT SEQ_INTRASTATCODECONVE.CURRVAL AS ID from DUAL");
  EXPECT_EQ(TSelectQuery::GetSelectIdentityQuery(dt_Oracle, "ABCDEFGHIJKLMNOPQRSTUVWXY"),
            "SELECT SEQ_ABCDEFGHIJKLMNOPQRS.CURRVAL AS ID from DUAL");
}

TEST(QueryTest, InsertAndUpdateText) {
  TInsertQuery ins("Invoice Lines", dt_SqlServer);
  ins.AddStringField("Description", "x");
  ins.AddIntegerField("Document ID", 5);
  EXPECT_EQ(ins.GetQueryText(), "Insert into [dbo].[Invoice Lines] (Description,[Document ID]) values('x',5)");

  TInsertQuery access("T", dt_Access);
  access.AddStringField("s", "abc", true);
  access.AddUnicodeStringField("u", "");
  access.AddDateField("d", 0);
  access.AddDoubleField("n", 0, 2);
  access.AddBooleanField("b", true);
  access.AddDecimalField("m", "12.30");
  access.AddQueryParameterField("x", "Data");
  EXPECT_EQ(access.GetQueryText(), "Insert into T (s,u,d,n,b,m,x) values(Null,'',#1899-12-30#,0.00,-1,12.30,:Data)");

  TUpdateQuery upd("T", dt_Access);
  upd.AddIntegerField("a", 1);
  upd.AddStringField("b", "x");
  upd.AddIntegerCondition("ID", 5);
  upd.AddStringCondition("Country", "NL");
  EXPECT_EQ(upd.GetQueryText(), "Update T SET a = 1, b = 'x' WHERE (ID = 5) AND (Country = 'NL')");

  TInsertQuery empty("T", dt_Access);
  EXPECT_THROW(empty.GetQueryText(), Exception);
}

}  // namespace
