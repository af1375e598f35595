#include "platform/jet/jet_translator.h"

#include "platform/jet/jet_tokenizer.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A catalogue of one table with a number, a text and a date column.
class FakeSchema : public IJetSchema {
 public:
  QString TableSql(const QString&) override { return QString(); }
  QStringList IndexSql(const QString&) override { return {}; }
  bool IndexExists(const QString&) override { return false; }
  const std::vector<TJetColumn>* Columns(const QString& table) override {
    return table.compare(QLatin1String("Invoice Lines"), Qt::CaseInsensitive) == 0 ? &columns_ : nullptr;
  }
  quint64 CatalogueStamp() override { return stamp; }
  quint64 stamp = 1;

 private:
  std::vector<TJetColumn> columns_ = {{"ID", "INTEGER", TJetKind::Number, true},
                                      {"Text", "TEXT(50)", TJetKind::Text, false},
                                      {"When", "DATETIME REAL", TJetKind::Date, false}};
};

QString One(const QString& sql, IJetSchema* schema = nullptr) {
  const TJetTranslation t = TranslateJetSql(sql, schema);
  EXPECT_EQ(t.Statements.size(), 1u) << sql.toStdString();
  return t.Statements.empty() ? QString() : t.Statements.front().Sql;
}

TEST(JetTranslatorTest, NothingInsideALiteralChanges) {
  EXPECT_EQ(One("SELECT 'a [b] #1# TOP 3 ; @@Identity', \"say \"\"it\"\"\" FROM t"),
            "SELECT 'a [b] #1# TOP 3 ; @@Identity' AS \"Expr1000\", 'say \"it\"' AS \"Expr1001\" FROM \"t\"");
  // Brackets, TOP without an order, @@Identity, N'…', DELETE *, a qualified SET target.
  EXPECT_EQ(One("SELECT TOP 5 [Invoice Number] FROM [Invoice Properties];"),
            "SELECT \"Invoice Number\" FROM \"Invoice Properties\" LIMIT 5");
  EXPECT_EQ(One("Select @@Identity"), "SELECT last_insert_rowid() AS \"Expr1000\"");
  EXPECT_EQ(One("DELETE * FROM [Invoice Lines] WHERE ID = 3"), "DELETE FROM \"Invoice Lines\" WHERE (\"ID\" = ?1)");
  EXPECT_EQ(One("UPDATE [Invoice Lines] SET [Invoice Lines].Text = N'x' WHERE ID = 1", nullptr),
            "UPDATE \"Invoice Lines\" SET \"Text\" = ?1 WHERE (\"ID\" = ?2)");
  EXPECT_EQ(One("SELECT * FROM t WHERE a LIKE '%a[-]b[_]c\\%'"),
            "SELECT * FROM \"t\" WHERE (\"a\" LIKE '%a-b\\_c\\\\%' ESCAPE '\\')");
}

// A literal compared or assigned as its value alone becomes a bound value, which SQLite reads as
// it would have read the literal (a text, an integer, a whole day's serial); a literal that
// shapes the translation, or that SQLite might read otherwise, stays in the text.
TEST(JetTranslatorTest, LiteralsOfConditionsAndAssignmentsBecomeBindings) {
  struct Case {
    const char* sql;
    const char* translated;
    std::vector<QVariant> values;  // of the bindings, in order
  };
  const std::vector<Case> cases = {
      {"SELECT ID FROM [Invoice Lines] WHERE (Text = 'O''N') AND (ID = 7)",
       "SELECT \"ID\" FROM \"Invoice Lines\" WHERE ((\"Text\" = ?1) AND (\"ID\" = ?2))",
       {QString("O'N"), qint64(7)}},
      {"SELECT ID FROM [Invoice Lines] WHERE [When] >= #2021-03-01# AND ID <> -5",
       "SELECT \"ID\" FROM \"Invoice Lines\" WHERE ((\"When\" >= ?1) AND (\"ID\" <> -5))", {qint64(44256)}},
      {"SELECT ID FROM [Invoice Lines] WHERE [When] BETWEEN #2021-03-01# AND #2021-03-31#",
       "SELECT \"ID\" FROM \"Invoice Lines\" WHERE (\"When\" BETWEEN ?1 AND ?2)", {qint64(44256), qint64(44286)}},
      {"DELETE FROM [Invoice Lines] WHERE ID IN (SELECT ID FROM [Invoice Lines] WHERE Text = 'a')",
       "DELETE FROM \"Invoice Lines\" WHERE (\"ID\" IN (SELECT \"ID\" FROM \"Invoice Lines\" WHERE (\"Text\" = ?1)))",
       {QString("a")}},
      {"UPDATE [Invoice Lines] SET Text = '', [When] = #2021-03-01# WHERE ID = 3",
       "UPDATE \"Invoice Lines\" SET \"Text\" = ?1, \"When\" = ?2 WHERE (\"ID\" = ?3)",
       {QString(""), qint64(44256), qint64(3)}},
      // A text compared with a date column is read as a date when translated; a number with a
      // fraction, a date with a time and a long number stay as SQLite reads them.
      {"SELECT ID FROM [Invoice Lines] WHERE [When] = '2021-03-01'",
       "SELECT \"ID\" FROM \"Invoice Lines\" WHERE (\"When\" = 44256)", {}},
      {"SELECT ID FROM [Invoice Lines] WHERE ID = 2.5 OR [When] = #2021-03-01 12:00# OR ID = 1234567890123456789",
       "SELECT \"ID\" FROM \"Invoice Lines\" WHERE ((\"ID\" = 2.5) OR (\"When\" = 44256.5) OR (\"ID\" = "
       "1234567890123456789))",
       {}},
      // LIKE patterns, TOP, IN lists, select lists, positions and function arguments.
      {"SELECT TOP 2 'x' AS K, ID FROM [Invoice Lines] WHERE Text LIKE 'a%' AND ID IN (1, 2) AND Left(Text, 1) = 'b' "
       "ORDER BY 2",
       nullptr, {QString("b")}},
  };
  FakeSchema schema;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const TJetTranslation t = TranslateJetSql(QString::fromUtf8(c.sql), &schema);
    ASSERT_EQ(t.Statements.size(), 1u);
    const TJetStatement& st = t.Statements.front();
    if (c.translated) {
      EXPECT_EQ(st.Sql, QString::fromUtf8(c.translated));
    }
    ASSERT_EQ(st.Bindings.size(), c.values.size()) << st.Sql.toStdString();
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(st.Bindings[i].Value.typeId(), c.values[i].typeId()) << i;
      EXPECT_EQ(st.Bindings[i].Value, c.values[i]) << i;
      EXPECT_FALSE(st.Bindings[i].Value.isNull()) << i;
      EXPECT_GE(st.Bindings[i].Literal, 0) << i;
    }
    if (!c.translated) {
      for (const char* kept : {"\"jet_rank\" <= 2", "'x' AS", "LIKE 'a%'", "IN (1, 2)", "ORDER BY \"ID\"", ", 1)"}) {
        EXPECT_TRUE(st.Sql.contains(QLatin1String(kept))) << kept << " in " << st.Sql.toStdString();
      }
    }
  }
  // A view and SELECT … INTO keep their literals.
  EXPECT_TRUE(TranslateJetSql("CREATE VIEW V AS SELECT ID FROM [Invoice Lines] WHERE ID = 3", &schema)
                  .Statements.back()
                  .Sql.contains(QLatin1String("= 3)")));
}

TEST(JetTranslatorTest, InsertConstantsBecomeBindings) {
  const TJetTranslation t =
      TranslateJetSql("Insert into [Invoice Lines] (a,[b c],d,e,f,g) values('O''N',-5,2.50,Null,#2010-01-31#,:Data)", nullptr);
  ASSERT_EQ(t.Statements.size(), 1u);
  const TJetStatement& st = t.Statements[0];
  EXPECT_EQ(st.Sql, "INSERT INTO \"Invoice Lines\" (\"a\",\"b c\",\"d\",\"e\",\"f\",\"g\") VALUES (?,?,?,?,?,?)");
  ASSERT_EQ(st.Bindings.size(), 6u);
  EXPECT_EQ(st.Bindings[0].Value.toString(), "O'N");
  EXPECT_EQ(st.Bindings[1].Value.toLongLong(), -5);
  EXPECT_DOUBLE_EQ(st.Bindings[2].Value.toDouble(), 2.5);
  EXPECT_TRUE(st.Bindings[3].Value.isNull());
  EXPECT_DOUBLE_EQ(st.Bindings[4].Value.toDouble(), 40209);  // 2010-01-31 as a day serial
  EXPECT_EQ(st.Bindings[5].ParameterName, "Data");
  // An expression among the values keeps the statement as it is.
  EXPECT_EQ(One("INSERT INTO t (a) VALUES (Len('x'))"), "INSERT INTO \"t\" (\"a\") VALUES (jet_len('x'))");
}

TEST(JetTranslatorTest, InsertIntoADateColumnReadsTextsAsDates) {
  FakeSchema schema;
  const QString sql = "INSERT INTO [Invoice Lines] (Text, [When]) VALUES ('2010-01-31', '2010-01-31 12:00:00')";
  TJetTranslation t = TranslateJetSql(sql, &schema);
  ASSERT_EQ(t.Statements.front().Bindings.size(), 2u);
  EXPECT_EQ(t.Statements.front().Bindings[0].Value.toString(), "2010-01-31");  // a text column keeps the text
  EXPECT_DOUBLE_EQ(t.Statements.front().Bindings[1].Value.toDouble(), 40209.5);
  t = TranslateJetSql("INSERT INTO [Invoice Lines] (Text, [When]) VALUES (:T, :W)", &schema);
  EXPECT_FALSE(t.Statements.front().Bindings[0].AsDate);
  EXPECT_TRUE(t.Statements.front().Bindings[1].AsDate);
  EXPECT_THROW(TranslateJetSql("INSERT INTO [Invoice Lines] ([When]) VALUES ('31.01.2010')", &schema), Exception);
  // The same shape on a changed catalogue is looked up again.
  schema.stamp = 2;
  t = TranslateJetSql(sql, &schema);
  EXPECT_DOUBLE_EQ(t.Statements.front().Bindings[1].Value.toDouble(), 40209.5);
}

TEST(JetTranslatorTest, RefusesWhatItCannotTranslate) {
  for (const char* sql : {"SELECT 'abc", "SELECT [abc FROM t", "SELECT TOP 10 PERCENT a FROM t", "SELECT 1; SELECT 2",
                          "SELECT #2010-13-45#", "SELECT a FROM t WHERE a LIKE '[a-z]'", "CREATE TABLE t (a hyperlink)",
                          "SELECT @@ROWCOUNT", "TRANSFORM Sum(a) SELECT b FROM t", "SELECT a FROM t LIMIT 1",
                          "SELECT a FROM t FULL JOIN u ON t.a = u.a", "SELECT a INTO x IN 'other.mdb' FROM t",
                          "SELECT a Eqv b FROM t", "SELECT [t]![a] FROM t", "UPDATE t SET a = 1 FROM u"}) {
    try {
      TranslateJetSql(QString::fromUtf8(sql), nullptr);
      ADD_FAILURE() << sql;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(sql))) << e.what();
      EXPECT_TRUE(e.Message().startsWith("Statement cannot be run on the Access database (")) << e.what();
    }
  }
}

// Every way a statement nests is bounded: far past the bound the statement is refused with the
// layer's message instead of running the stack out, and a statement nested a hundred levels (more
// than SQLite's own parser takes) still translates.
TEST(JetTranslatorTest, NestingIsRefusedPastTheBound) {
  auto repeat = [](const QString& text, int n) { return text.repeated(n); };
  const struct {
    const char* name;
    std::function<QString(int)> sql;
  } kinds[] = {
      {"parentheses", [&](int n) { return "SELECT " + repeat("(", n) + "1" + repeat(")", n) + " FROM t"; }},
      {"function calls", [&](int n) { return "SELECT " + repeat("Abs(", n) + "1" + repeat(")", n) + " FROM t"; }},
      {"subqueries", [&](int n) { return repeat("SELECT (", n) + "SELECT 1" + repeat(")", n); }},
      {"IN subqueries", [&](int n) { return repeat("SELECT a FROM t WHERE a IN (", n) + "SELECT 1" + repeat(")", n); }},
      {"derived tables", [&](int n) { return repeat("SELECT * FROM (", n) + "SELECT 1 AS a" + repeat(") AS d", n); }},
      {"NOT", [&](int n) { return "SELECT a FROM t WHERE " + repeat("NOT ", n) + "a = 1"; }},
      {"signs", [&](int n) { return "SELECT " + repeat("-+", n) + "a FROM t"; }},
      {"a chain of +", [&](int n) { return "SELECT 1" + repeat(" + 1", n) + " FROM t"; }},
      {"a chain of &", [&](int n) { return "SELECT 'a'" + repeat(" & 'a'", n) + " FROM t"; }},
      {"a chain of joins",
       [&](int n) {
         QString from = "t AS t0";
         for (int i = 1; i <= n; ++i) from += QStringLiteral(" INNER JOIN t AS t%1 ON t%1.a = t0.a").arg(i);
         return "SELECT t0.a FROM " + from;
       }},
      {"CASE",
       [&](int n) { return "SELECT " + repeat("CASE WHEN a = 1 THEN ", n) + "1" + repeat(" END", n) + " FROM t"; }},
      {"UPDATE", [&](int n) { return "UPDATE t SET a = " + repeat("(", n) + "1" + repeat(")", n); }},
  };
  for (const auto& kind : kinds) {
    for (int levels : {5000, 20000}) {
      const QString sql = kind.sql(levels);
      try {
        TranslateJetSql(sql, nullptr);
        ADD_FAILURE() << kind.name << " " << levels;
      } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Statement cannot be run on the Access database (nested deeper than 256 levels): ")))
            << kind.name << " " << levels << ": " << e.Message().left(200).toStdString();
      }
    }
    EXPECT_NO_THROW(TranslateJetSql(kind.sql(100), nullptr)) << kind.name;
  }
}

// The deepest nesting of brackets in a text, outside its literals.
int BracketDepth(const QString& sql) {
  int depth = 0, deepest = 0;
  QChar quote;
  for (const QChar c : sql) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      deepest = qMax(deepest, ++depth);
    } else if (c == u')') {
      --depth;
    }
  }
  return deepest;
}

// A chain of one operator is no nesting: chains of AND and of OR as long as the lists they are
// written from translate, and their text stays far below the levels of brackets that SQLite's
// parser takes (about a hundred), however long they are.
TEST(JetTranslatorTest, ChainsOfOneOperatorStayShallow) {
  for (const char* op : {" OR ", " AND "}) {
    for (const char* term : {"a = %1", "(a = %1 AND b = 'x%1')", "NOT (a = %1 OR b LIKE 'x%1')"}) {
      for (const int n : {2, 100, 101, 20000}) {
        QStringList terms;
        for (int k = 1; k <= n; ++k) terms << QString::fromLatin1(term).arg(k);
        const QString sql = "SELECT a FROM t WHERE " + terms.join(QLatin1String(op));
        const QString translated = One(sql);
        EXPECT_LE(BracketDepth(translated), 8) << op << term << n;
        EXPECT_EQ(translated.count(QLatin1String(op)) - QString::fromLatin1(term).count(QLatin1String(op)) * n, n - 1)
            << op << term << n << ": every operator of the chain is written once";
      }
    }
  }
  // Mixed chains keep their order: AND closer than OR, NOT closer than AND.
  EXPECT_EQ(One("SELECT a FROM t WHERE a = 1 OR b = 2 AND NOT c = 3 AND d = 4 OR e = 5"),
            "SELECT \"a\" FROM \"t\" WHERE ((\"a\" = ?1) OR ((\"b\" = ?2) AND (NOT (\"c\" = ?3)) AND (\"d\" = ?4)) OR "
            "(\"e\" = ?5))");
}

// The translation never writes two signs, or a sign and a slash, that SQLite would read as the
// start of a comment: a sign before a negative number is set apart, in queries and definitions.
TEST(JetTranslatorTest, SignsNeverStartAComment) {
  EXPECT_EQ(One("SELECT -(-1), - -1, -True, -(-x), 5 - -3 FROM t"),
            "SELECT (- -1) AS \"Expr1000\", (- -1) AS \"Expr1001\", (- -1) AS \"Expr1002\", (-(-\"x\")) AS "
            "\"Expr1003\", (5 - -3) AS \"Expr1004\" FROM \"t\"");
  const QString definition = One("CREATE TABLE t (a long DEFAULT -TRUE, b long DEFAULT -#1899-12-29#, c text(5))");
  EXPECT_FALSE(JetSqliteTextHoldsComment(definition)) << definition.toStdString();
  EXPECT_TRUE(definition.endsWith(QLatin1String("\"c\" TEXT(5) COLLATE NOCASE)"))) << definition.toStdString();
  // What SQLite reads as a comment, outside its literals and quoted names.
  const struct {
    const char* text;
    bool comment;
  } texts[] = {{"SELECT 1 - -1", false}, {"SELECT (--1)", true},   {"SELECT 1 /* x */", true},
               {"SELECT 6 / *", false},  {"SELECT '--'", false},   {"SELECT \"a--b\", [c/*d]", false},
               {"SELECT 'it''s' --", true}, {"SELECT `a/*`", false}, {"SELECT -", false}};
  for (const auto& t : texts) EXPECT_EQ(JetSqliteTextHoldsComment(QString::fromLatin1(t.text)), t.comment) << t.text;
}

}  // namespace
