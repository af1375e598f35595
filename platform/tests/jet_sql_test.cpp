#include "platform/jet_sql.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString One(const QString& sql) {
  const TJetTranslation t = TranslateJetSql(sql, nullptr);
  EXPECT_EQ(t.Statements.size(), 1u) << sql.toStdString();
  return t.Statements.empty() ? QString() : t.Statements.front().Sql;
}

TEST(JetSqlTest, TranslatesStatementsToSqlite) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT TOP 5 [Invoice Number] FROM [Invoice Properties] WHERE d >= #2010-01-31# ORDER BY 1;",
       "SELECT \"Invoice Number\" FROM \"Invoice Properties\" WHERE d >= '2010-01-31 00:00:00' ORDER BY 1 LIMIT 5"},
      {"SELECT DISTINCT TOP 2 a FROM t", "SELECT DISTINCT a FROM t LIMIT 2"},
      {"SELECT a FROM t WHERE a IN (SELECT TOP 1 b FROM u ORDER BY b) AND f = True",
       "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 1) AND f = -1"},
      {"Select @@Identity", "Select last_insert_rowid()"},
      // Nothing inside a literal changes.
      {"SELECT 'a [b] #1# TOP 3 ; @@Identity' FROM t", "SELECT 'a [b] #1# TOP 3 ; @@Identity' FROM t"},
      {"SELECT \"say \"\"it\"\"\" & 'x' FROM t", "SELECT 'say \"it\"' || 'x' FROM t"},
      {"SELECT Month(d), Year(d), Left(s, 2), IIf(a > 1, 'y', 'n') FROM t LEFT JOIN u ON t.a = u.a",
       "SELECT jet_month(d), jet_year(d), jet_left(s, 2), jet_iif(a > 1, 'y', 'n') FROM t LEFT JOIN u ON t.a = u.a"},
      {"SELECT * FROM t WHERE a LIKE '%a[-]b[_]c\\%'", "SELECT * FROM t WHERE a LIKE '%a-b\\_c\\\\%' ESCAPE '\\'"},
      {"UPDATE t SET a = N'x', b = 7 MOD 2 WHERE d = #1/31/2010 14:05#",
       "UPDATE t SET a = 'x', b = 7 % 2 WHERE d = '2010-01-31 14:05:00'"},
      {"DELETE * FROM [Invoice Lines] WHERE ID = 3", "DELETE FROM \"Invoice Lines\" WHERE ID = 3"},
      {"UPDATE [VAT Numbers] SET [VAT Numbers].ECListingFrequency = 1, v.[Local] = Mid(v.x, 2) WHERE [VAT Numbers].ID IN "
       "(SELECT [VAT Numbers].ID FROM Companies)",
       "UPDATE \"VAT Numbers\" SET ECListingFrequency = 1, \"Local\" = jet_mid(v.x, 2) WHERE \"VAT Numbers\".ID IN "
       "(SELECT \"VAT Numbers\".ID FROM Companies)"},
      {"DROP INDEX IX_Doc ON Documents", "DROP INDEX \"IX_Doc\""},
      {"CREATE UNIQUE INDEX PK_A ON A (ID) WITH PRIMARY", "CREATE UNIQUE INDEX PK_A ON A (ID)"},
      {"CREATE TABLE Parents (ID AUTOINCREMENT(1, 1) , Type int not null,Filename varchar(255))",
       "CREATE TABLE \"Parents\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Type\" INTEGER not null, "
       "\"Filename\" TEXT(255) COLLATE NOCASE)"},
      {"CREATE TABLE T (A Memo,B datetime,C decimal(18,2) default 0.5 not null,D image ,E byte ,F FLOAT,"
       "G nvarchar(2) default 'x'  not null, CONSTRAINT PK_T PRIMARY KEY (A))",
       "CREATE TABLE \"T\" (\"A\" TEXT COLLATE NOCASE, \"B\" DATETIME TEXT COLLATE NOCASE, \"C\" NUMERIC(18,2) default 0.5 "
       "not null, \"D\" BLOB, \"E\" INTEGER, \"F\" REAL, \"G\" TEXT(2) COLLATE NOCASE default 'x' not null, "
       "CONSTRAINT \"PK_T\" PRIMARY KEY (A))"},
      {"CREATE TABLE K (ID COUNTER, X int, CONSTRAINT PK_K PRIMARY KEY (ID))",
       "CREATE TABLE \"K\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"X\" INTEGER)"},
      {"ALTER TABLE T   Add Remark  datetime", "ALTER TABLE \"T\" ADD COLUMN \"Remark\" DATETIME TEXT COLLATE NOCASE"},
      {"ALTER TABLE T  DROP COLUMN Remark", "ALTER TABLE \"T\" DROP COLUMN \"Remark\""},
  };
  for (const auto& c : cases) EXPECT_EQ(One(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(JetSqlTest, InsertConstantsBecomeBindings) {
  const TJetTranslation t =
      TranslateJetSql("Insert into [Invoice Lines] (a,[b c],d,e,f,g) values('O''N',-5,2.50,Null,#2010-01-31#,:Data)", nullptr);
  ASSERT_EQ(t.Statements.size(), 1u);
  const TJetStatement& st = t.Statements[0];
  EXPECT_EQ(st.Sql, "INSERT INTO \"Invoice Lines\" (a,\"b c\",d,e,f,g) VALUES (?,?,?,?,?,?)");
  ASSERT_EQ(st.Bindings.size(), 6u);
  EXPECT_EQ(st.Bindings[0].Value.toString(), "O'N");
  EXPECT_EQ(st.Bindings[1].Value.toLongLong(), -5);
  EXPECT_DOUBLE_EQ(st.Bindings[2].Value.toDouble(), 2.5);
  EXPECT_TRUE(st.Bindings[3].Value.isNull());
  EXPECT_EQ(st.Bindings[4].Value.toString(), "2010-01-31 00:00:00");
  EXPECT_EQ(st.Bindings[5].ParameterName, "Data");
  // An expression among the values keeps the statement as it is.
  EXPECT_EQ(One("INSERT INTO t (a) VALUES (Len('x'))"), "INSERT INTO t (a) VALUES (jet_len('x'))");
}

TEST(JetSqlTest, RefusesWhatItCannotTranslate) {
  for (const char* sql : {"SELECT 'abc", "SELECT [abc FROM t", "SELECT TOP 10 PERCENT a FROM t", "SELECT 1; SELECT 2",
                          "SELECT #2010-13-45#", "SELECT a FROM t WHERE a LIKE '[a-z]'",
                          "CREATE TABLE t (a hyperlink)", "SELECT @@ROWCOUNT", "TRANSFORM Sum(a) SELECT b FROM t"}) {
    try {
      TranslateJetSql(QString::fromUtf8(sql), nullptr);
      ADD_FAILURE() << sql;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(sql))) << e.what();
    }
  }
}

TEST(JetSqlTest, DateTexts) {
  EXPECT_EQ(JetDateLiteralText("2010-01-31"), "2010-01-31 00:00:00");
  EXPECT_EQ(JetDateLiteralText("2010-01-31T14:05:09.007"), "2010-01-31 14:05:09.007");
  EXPECT_EQ(JetDateLiteralText("12/30/1899"), "1899-12-30 00:00:00");
  EXPECT_EQ(JetDateLiteralText("2010-02-30"), "");
}

}  // namespace
