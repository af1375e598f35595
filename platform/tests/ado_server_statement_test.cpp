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

// The split refuses the text, saying why.
void ExpectRefused(const char* sql, const TSqlTextReading& reading, const char* why) {
  try {
    Found(QString::fromLatin1(sql), reading);
    ADD_FAILURE() << sql << " was split";
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String(why))) << e.Message().toStdString();
  }
}

// The MariaDB server of the test command as a connection reads it.
TSqlTextReading MariaDbReading() {
  TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  mysql.Brackets = false;
  mysql.MariaDB = true;
  mysql.ServerVersion = 101119;
  return mysql;
}

TEST(ServerStatementTest, PlaceholdersAreFoundAsTheDialectReadsTheText) {
  const TSqlTextReading mysql = MariaDbReading();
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
// placeholders are those of every reading. A reading in which the text ends inside a literal is
// none: there the server refuses the text.
TEST(ServerStatementTest, WithoutTheServersVersionVersionedCommentsMayNotDecideThePlaceholders) {
  const TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  EXPECT_EQ(Found(QStringLiteral("SELECT :a /*M!100000 , 2 */, :b /*!50700 , 3 */, :c"), mysql),
            (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Found(QStringLiteral("SELECT 1 /*!40000 it's */, :a"), mysql), QStringList{"a"});
  for (const char* sql : {"SELECT 1 /*M!100000 , :a */", "SELECT 1 /*!40000 it's ' , :a */", "SELECT 1 /*!99999 , :a */"})
    ExpectRefused(sql, mysql, "versioned comments");
}

// A backslash in a literal is an escape in some sql_modes and a character in others, and a
// statement of the session may set either: where the two readings find other placeholders, the
// text is refused; where one of them leaves a literal open, the other holds.
TEST(ServerStatementTest, EverySqlModeFindsTheSamePlaceholdersOrTheTextIsRefused) {
  const TSqlTextReading mysql = MariaDbReading();
  EXPECT_EQ(Found(QStringLiteral("INSERT INTO t VALUES ('C:\\', :a)"), mysql), QStringList{"a"});
  EXPECT_EQ(Found(QStringLiteral("SELECT 'x\\\\', :a"), mysql), QStringList{"a"});
  for (const char* sql : {"SELECT '\\'' , :a , '\\''", "SELECT \"\\\"\" , :a , \"\\\"\""})
    ExpectRefused(sql, mysql, "backslash");
}

// The MariaDB ODBC driver finds the "?" of a text by a reading of its own: a placeholder it would
// not find there (in a versioned comment that the server runs, after "--" before a character
// other than a blank) has its value written into the text.
TEST(ServerStatementTest, PlaceholdersTheOdbcDriverWouldNotFindGoIntoTheText) {
  const TSqlTextReading mysql = MariaDbReading();
  TADOParameters params;
  params.SetValue(QStringLiteral("a"), 7);
  params.SetValue(QStringLiteral("b"), 8);
  const TServerStatement statement =
      SplitServerStatement(QStringLiteral("SET @h = :a /*!50000 + :b */ + 1--1\n + :b"), params, mysql);
  EXPECT_EQ(statement.InText, (std::vector<bool>{false, true, false}));
  std::vector<QVariant> bound;
  EXPECT_EQ(statement.MySqlText(QString(), [](const QVariant&) { return false; }, bound),
            QStringLiteral("SET @h = ? /*!50000 + 8 */ + 1--1\n + ?"));
  EXPECT_EQ(bound, (std::vector<QVariant>{7, 8}));
  EXPECT_EQ(SplitServerStatement(QStringLiteral("SELECT 1 --1, :a"), params, mysql).InText, std::vector<bool>{true});
}

// The texts whose rows the MariaDB ODBC driver of Debian 12 (3.1.15), executing them directly,
// left unread, after which the next statement ended the process or failed "out of sync", go after
// a comment that the driver reads as SELECT; those whose rows it read, and those without rows, go
// as they are. On a MySQL server, which reads that comment otherwise, the first are refused.
TEST(ServerStatementTest, TextsWhoseRowsTheOdbcDriverWouldLeaveUnreadGoSoThatItReadsThem) {
  const TSqlTextReading mariadb = MariaDbReading();
  TSqlTextReading mysql = mariadb;
  mysql.MariaDB = false;
  mysql.ServerVersion = 80036;
  const char* const unread[] = {
      "SET STATEMENT max_statement_time = 0 FOR SELECT 1",
      "SET STATEMENT max_statement_time = 0 FOR SHOW TABLES",
      "set statement a = 1, b = (2) for call p()",
      "SET STATEMENT max_statement_time = 0 FOR INSERT INTO v (id) VALUES (9) RETURNING id",
      "VALUES (1), (2)",
      "(VALUES (1))",
      "XA RECOVER",
      "XA RECOVER FORMAT='SQL'",
      "HELP 'SELECT'",
      "OPTIMIZE TABLE v",
      "REPAIR TABLE v",
      "CACHE INDEX v IN default",
      "LOAD INDEX INTO CACHE v",
      "ALTER TABLE w ANALYZE PARTITION ALL",
      "ALTER TABLE w CHECK PARTITION ALL",
      "HANDLER v READ FIRST",
      "/*!40101 SELECT 1 */",
      "/*!SELECT 1 */",
      "/*!BEGIN NOT ATOMIC SELECT 1; SELECT 2; END */",
      "INSERT INTO v (id) VALUES (11) /*!RETURNING id */",
      // Where the driver finds RETURNING it reads the rows too, and reads them after the mark alike.
      "INSERT INTO v (id) VALUES (7) RETURNING id",
      "DELETE FROM v WHERE id = 7 RETURNING id",
      "SELECT(1)",
      "SELECT@@version",
      "SELECT*FROM(v)",
      "(SELECT(1))",
      "( ( /*c*/ SELECT 1))",
      "(/*a*/(/*c*/SELECT 1))",
      "SELECT(1);",
      "SELECT(1)  ",
  };
  const char* const asTheyAre[] = {
      "SELECT 1",
      "select 1",
      "SELECT\t1",
      " (SELECT 1)",
      "((SELECT 1))",
      "(/* c */ SELECT 1)",
      "/* c */ SELECT 1",
      "/* a */ /* b */ SELECT 1",
      "/*!40101 */ SELECT 1",
      "-- c\nSELECT 1",
      "# c\nSELECT 1",
      "(-- c\nSELECT 1)",
      "SELECT*FROM v",
      "SELECT 1;",
      "WITH t AS (SELECT 1) SELECT * FROM t",
      "SHOW/**/TABLES",
      "SHOW VARIABLES LIKE 'sql_mode'",
      "DESCRIBE v",
      "DESC`v`",
      "EXPLAIN SELECT 1",
      "ANALYZE TABLE v",
      "CHECK TABLE v",
      "CHECKSUM TABLE v",
      "CALL p()",
      "CALL p",
      "BEGIN NOT ATOMIC SELECT 1; END",
      "IF 1 THEN SELECT 1; END IF",
      // No rows.
      "INSERT INTO v (id) VALUES (12)",
      "/* note */ INSERT INTO v (id) VALUES (13)",
      "INSERT INTO v (s) VALUES ('RETURNING')",
      "DELETE FROM v WHERE id = 15 -- RETURNING",
      "UPDATE v SET s = 'a' WHERE id = 1",
      "SET STATEMENT max_statement_time = 0 FOR INSERT INTO v (id) VALUES (10)",
      "SET @x = 1",
      "/*!40101 SET @a = 1 */",
      "DO 1",
      "SELECT 1 INTO @y",
      "CREATE TABLE w (i int) PARTITION BY HASH(i) PARTITIONS 2",
      "ALTER TABLE v ADD COLUMN c int",
      "HANDLER v OPEN",
      "XA START 'x'",
      "GET DIAGNOSTICS @n = NUMBER",
      "PREPARE s FROM 'SELECT 1'",
      "-- c SELECT 1",
      "",
  };
  const QString mark = QStringLiteral("/*!999999 /* */ SELECT */ ");
  // MariaDB runs its own versioned comments, MySQL skips them.
  const QString ownComment = QStringLiteral("/*M!100000 SELECT 1 */");
  EXPECT_EQ(OdbcTextWhoseRowsAreRead(ownComment, mariadb, ownComment), mark + ownComment);
  EXPECT_EQ(OdbcTextWhoseRowsAreRead(ownComment, mysql, ownComment), ownComment);
  for (const char* text : unread) {
    const QString sql = QString::fromLatin1(text);
    EXPECT_EQ(OdbcTextWhoseRowsAreRead(sql, mariadb, sql), mark + sql) << text;
    try {
      OdbcTextWhoseRowsAreRead(sql, mysql, sql);
      ADD_FAILURE() << text << " was not refused on a MySQL server";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String("would not read the rows"))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().endsWith(QLatin1String("\nStatement: ") + sql)) << e.Message().toStdString();
    }
  }
  for (const char* text : asTheyAre) {
    const QString sql = QString::fromLatin1(text);
    EXPECT_EQ(OdbcTextWhoseRowsAreRead(sql, mariadb, sql), sql) << text;
    EXPECT_EQ(OdbcTextWhoseRowsAreRead(sql, mysql, sql), sql) << text;
  }
}

}  // namespace
