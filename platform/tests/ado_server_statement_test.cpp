// The ":Name" placeholders of a server statement, found as the server's dialect reads the text:
// DB2 and SQL Server nest "/* */" comments, Oracle and MySQL do not; MySQL quotes names in
// backquotes and knows "#" comments and "--" before a blank only; [names] are names but on MySQL.
#include <gtest/gtest.h>

#include "platform/ado_server_statement.h"

namespace {

// The names of the placeholders that the split finds, in their order: each parameter's value is
// its own name.
QStringList Found(const QString& sql, const TSqlTextReading& reading) {
  TADOParameters params;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) params.SetValue(QString::fromLatin1(name), QString::fromLatin1(name));
  QStringList names;
  for (const QVariant& value : SplitServerStatement(sql, params, reading).Values) names << value.toString();
  return names;
}

TEST(ServerStatementTest, PlaceholdersAreFoundAsTheDialectReadsTheText) {
  TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  mysql.Brackets = false;
  mysql.MariaDB = true;
  mysql.ServerVersion = 101119;
  const TSqlTextReading db2 = SqlTextReadingOf(dt_DB2), sqlServer = SqlTextReadingOf(dt_SqlServer),
                        oracle = SqlTextReadingOf(dt_Oracle);
  const QString nested = QStringLiteral("SELECT :a /* x /* :b */ :c */, :d");
  const QString marks = QStringLiteral("SELECT :a, [:b], \":c\", ':d' -- :e\n, `x` :f");
  const QString dashes = QStringLiteral("SELECT :a --:b\n, :c # :d\n");
  const struct {
    const char* dialect;
    const TSqlTextReading& reading;
    const QString& sql;
    QStringList names;
  } cases[] = {
      {"DB2", db2, nested, {"a", "d"}},
      {"SQL Server", sqlServer, nested, {"a", "d"}},
      {"Oracle", oracle, nested, {"a", "c", "d"}},
      {"MySQL", mysql, nested, {"a", "c", "d"}},
      {"DB2", db2, marks, {"a", "f"}},
      {"SQL Server", sqlServer, marks, {"a", "f"}},
      {"MySQL", mysql, marks, {"a", "b", "f"}},
      {"SQL Server", sqlServer, dashes, {"a", "c", "d"}},
      {"MySQL", mysql, dashes, {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.sql, c.reading), c.names) << c.dialect << ": " << c.sql.toStdString();
}

// Without the server's version a MySQL text is read as every server reads it: where its
// versioned comments decide which :names are placeholders, it is refused; where they do not, the
// placeholders are those of every reading.
TEST(ServerStatementTest, WithoutTheServersVersionVersionedCommentsMayNotDecideThePlaceholders) {
  const TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  EXPECT_EQ(Found(QStringLiteral("SELECT :a /*M!100000 , 2 */, :b /*!50700 , 3 */, :c"), mysql),
            (QStringList{"a", "b", "c"}));
  for (const char* sql : {"SELECT 1 /*M!100000 , :a */", "SELECT 1 /*!40000 it's */, :a", "SELECT 1 /*!99999 , :a */"}) {
    try {
      Found(QString::fromLatin1(sql), mysql);
      ADD_FAILURE() << sql << " was split";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String("versioned comments"))) << e.Message().toStdString();
    }
  }
}

}  // namespace
