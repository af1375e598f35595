#include "platform/jet/jet_tokenizer.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

namespace {

QString Kinds(const QString& sql) {
  QString r;
  for (const TJetToken& t : TokenizeJetSql(sql)) {
    if (t.kind == TJetToken::Space) continue;
    static const char* names[] = {"_", "c", "w", "n", "s", "[", "#", ":", "@", "."};
    r += QLatin1String(names[t.kind]);
  }
  return r;
}

TEST(JetTokenizerTest, LiteralsAndNamesAreSingleTokens) {
  EXPECT_EQ(Kinds("SELECT 'a [b] #1# TOP 3 ; @@Identity', \"x\"\"y\" FROM [t ; u] WHERE d = #1/2/2023# AND p = :P"),
            "ws.sw[ww.#ww.:");
  EXPECT_EQ(Kinds("SELECT 1.5e3 -- note\n, @@Identity /* x */ <> <= >="), "wnc.@c...");
}

TEST(JetTokenizerTest, RefusalsNameTheStatement) {
  const struct {
    QString sql;
    const char* reason;
  } cases[] = {
      {QStringLiteral("SELECT 'abc"), "unterminated string literal"},
      {QStringLiteral("SELECT [abc FROM t"), "unterminated bracketed name"},
      {QStringLiteral("SELECT 1 /* open"), "unterminated comment"},
      {QStringLiteral("SELECT * FROM #tmp WHERE d > #1/1/2020#"), "#tmp is no date literal"},
      {QStringLiteral("SELECT * FROM t WHERE d = #2010-01-31"), "unterminated date literal"},
      {QStringLiteral("SELECT ID FROM t WHERE ID = 1") + QChar(0) + QStringLiteral(" OR 1=1"), "NUL character at position 30"},
      {QStringLiteral("SELECT 'a") + QChar(0) + QStringLiteral("b'"), "NUL character"},
  };
  for (const auto& c : cases) {
    try {
      TokenizeJetSql(c.sql);
      ADD_FAILURE() << c.sql.toStdString();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason))) << e.what();
      EXPECT_TRUE(e.Message().startsWith("Statement cannot be run on the Access database")) << e.what();
    }
  }
  // The NUL is shown, and what follows it is not lost from the message.
  try {
    TokenizeJetSql(QStringLiteral("DELETE FROM t WHERE ID = 1") + QChar(0) + QStringLiteral(" OR 1=1"));
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().endsWith("DELETE FROM t WHERE ID = 1\\0 OR 1=1")) << e.what();
  }
  // SQLite's own text: "…" is a name, "#" is an ordinary symbol.
  EXPECT_EQ(TokenizeJetSql("CREATE TABLE \"a\"\"b\" (x)", TJetSqlText::Sqlite)[4].kind, TJetToken::Name);
}

}  // namespace
