// How statements change the reading of a MySQL-family session, as MariaDB 10.11 showed it: a SET of
// NAMES, CHARACTER SET, CHARSET or of the session's character_set_client, character_set_connection,
// character_set_results or collation_connection in any spelling the server takes may change its
// character sets, and so may a SET of its sql_mode, EXECUTE, compound statements and stored
// routines (CALL, a stored function anywhere in a statement); a SET STATEMENT of a character set
// sets it for its statement alone. A user variable, a GLOBAL value,
// a character set named in an expression and the server's own functions change nothing. And the
// form of a statement's literals that every sql_mode reads alike.
#include <gtest/gtest.h>

#include "platform/mysql_session.h"

namespace {

TSqlTextReading MariaDbReading() {
  TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  mysql.Brackets = false;
  mysql.MariaDB = true;
  mysql.ServerVersion = 101119;
  return mysql;
}

TEST(MySqlSessionTest, StatementsThatChangeTheSessionsReadingAreKnown) {
  const TSqlTextReading mysql = MariaDbReading();
  using enum TMySqlSessionChange;
  const struct {
    const char* sql;
    TMySqlSessionChange change;
    bool ownSqlMode = false;
    // The text of a SET STATEMENT up to its FOR, for one that sets a character set for itself.
    const char* assignments = nullptr;
  } cases[] = {
      {"SET NAMES latin1", MayChange},
      {"set names 'latin1' collate 'latin1_bin'", MayChange},
      {"SET CHARACTER SET latin1", MayChange},
      {"SET CHARSET latin1", MayChange},
      {"SET character_set_client = latin1", MayChange},
      {"SET SESSION character_set_connection = latin1", MayChange},
      {"SET LOCAL character_set_results = latin1", MayChange},
      {"SET @@collation_connection = 'latin1_bin'", MayChange},
      {"SET @@session . `character_set_client` = latin1", MayChange},
      {"SET @x = (1, 2) IN ((1, 2)), NAMES latin1", MayChange},
      {"SET STATEMENT character_set_results = latin1 FOR SELECT 1", OwnCharacterSet, false,
       "SET STATEMENT character_set_results = latin1 FOR"},
      {"SET STATEMENT sql_mode = '', `collation_connection` = 'latin1_bin' FOR CALL p()", OwnCharacterSet, true,
       "SET STATEMENT sql_mode = '', `collation_connection` = 'latin1_bin' FOR"},
      {"SET STATEMENT max_statement_time = 1 FOR SET NAMES latin1", MayChange},
      {"/* note */ /*!40101 SET NAMES latin1 */", MayChange},
      {"SET @x = 1 /*!40101 , NAMES latin1 */", MayChange},
      {"SET sql_mode = 'ANSI_QUOTES'", MayChange},
      {"SET @@SESSION.sql_mode = ''", MayChange},
      {"SET @x = 1, LOCAL sql_mode := CONCAT(@@sql_mode, ',ANSI')", MayChange},
      {"SET STATEMENT max_statement_time = 1 FOR SET sql_mode = ''", MayChange},
      {"SET STATEMENT sql_mode = '' FOR INSERT INTO t VALUES ('a')", None, true},
      {"EXECUTE IMMEDIATE 'SET NAMES latin1'", MayChange},
      {"EXECUTE s", MayChange},
      {"BEGIN NOT ATOMIC SET NAMES latin1; END", MayChange},
      {"IF 1 THEN SET NAMES latin1; END IF", MayChange},
      {"label: LOOP LEAVE label; END LOOP", MayChange},
      {"SET STATEMENT max_statement_time = 1 FOR EXECUTE s", MayChange},
      {"CALL p()", MayChange},
      {"call db.p", MayChange},
      {"SELECT f()", MayChange},
      {"SELECT a FROM t WHERE b = `f` (1)", MayChange},
      {"SELECT db.f(1)", MayChange},
      {"INSERT INTO t (a) VALUES (f(1))", MayChange},
      {"UPDATE t SET a = my_function(a)", MayChange},
      {"SET @x = f()", MayChange},
      {"DO f()", MayChange},
      {"SET STATEMENT max_statement_time = 1 FOR SELECT f()", MayChange},
      {"SELECT JSON_TABLE('[]', '$[*]' COLUMNS (a int PATH '$')) FROM t", MayChange},
      {"SET @names = 'latin1'", None},
      {"SET @character_set_client = 1", None},
      {"SET @sql_mode = ''", None},
      {"SET GLOBAL character_set_results = latin1", None},
      {"SET GLOBAL sql_mode = ''", None},
      {"SET @@global.character_set_client = latin1", None},
      {"SET @x = CAST('a' AS CHAR CHARACTER SET latin1), @y = CONVERT('b' USING latin1)", None},
      {"SET @x = 'SET NAMES latin1'", None},
      {"SET @x = 1 /*!999999 , NAMES latin1 */", None},
      {"SELECT 'SET NAMES latin1', 'f()'", None},
      {"SELECT f /* () */ FROM t", None},
      {"SELECT f /* c */ (1)", MayChange},
      {"SELECT g -- AND\n (1)", MayChange},
      {"SELECT `db`.f(1), 'x' INTO @y", MayChange},
      {"SELECT 'a' 'INTO' f(1)", MayChange},
      {"SELECT 1 -- INTO\n f(1)", MayChange},
      {"INSERT INTO -- note\n t (a) VALUES (1)", None},
      {"INSERT INTO\n\n  t\r\n\n  (a) VALUES\n\n  (COUNT\n\n (1))", None},
      {"SELECT f\n\n  (1) -- note", MayChange},
      {"SELECT 'f(1)', \"g(2)\", `h(3)` FROM t WHERE (a) IN ((1))", None},
      {"BEGIN", None},
      {"INSERT INTO t (names, charset) VALUES (1, 2)", None},
      {"INSERT IGNORE db.t (a, b) SELECT COUNT(*), MAX(b) FROM u GROUP BY c", None},
      {"REPLACE LOW_PRIORITY INTO t(a) VALUES (CONCAT('a', UPPER(b)))", None},
      {"CREATE TABLE IF NOT EXISTS t (a varchar(10), b decimal(10, 2), KEY k (a), FOREIGN KEY (b) REFERENCES u (c))",
       None},
      {"CREATE UNIQUE INDEX i ON t (a ASC, b)", None},
      {"CREATE TABLE t AS SELECT f() AS a", MayChange},
      {"CREATE VIEW v (a) AS SELECT f()", None},
      {"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = f()", None},
      {"WITH c (a) AS (SELECT 1) SELECT COALESCE(SUM(a), 0), IFNULL(MIN(a), 1) FROM c", None},
      {"SELECT LEFT(a, 2), RIGHT(a, 1), YEAR(d), DATE(d), CAST(a AS DATETIME(3)), a IN (1, 2) FROM t", None},
      {"SELECT 1 FROM t WHERE EXISTS (SELECT 1) AND NOT (a > 1) OR (b < 2)", None},
  };
  for (const auto& c : cases) {
    QString named;
    bool own = false;
    qsizetype assignmentsEnd = -1;
    EXPECT_EQ(MySqlSessionChange(QString::fromLatin1(c.sql), mysql, named, &own, &assignmentsEnd), c.change) << c.sql;
    EXPECT_EQ(own, c.ownSqlMode) << c.sql;
    if (c.assignments) {
      EXPECT_EQ(QString::fromLatin1(c.sql).left(assignmentsEnd), QLatin1String(c.assignments)) << c.sql;
    }
  }
}

// The literals that some sql_mode reads otherwise, each written as the session was set up reads it
// (a backslash an ordinary character): the UTF-8 bytes of 'a\b' are 61 5C 62.
TEST(MySqlSessionTest, LiteralsThatSomeModeReadsOtherwiseGoAsEveryModeReadsThem) {
  const TSqlTextReading mysql = MariaDbReading();
  const struct {
    const char* sql;
    const char* text;  // without ANSI_QUOTES
    const char* ansi;  // with ANSI_QUOTES; the same where null
  } cases[] = {
      {"SELECT 'a\\b'", "SELECT _utf8mb4 X'615c62'", nullptr},
      {"SELECT 'a', 'it''s', '' FROM t", "SELECT 'a', 'it''s', '' FROM t", nullptr},
      {"SELECT \"q\"", "SELECT 'q'", "SELECT `q`"},
      {"SELECT \"it's\", \"say \"\"x\"\"\"", "SELECT 'it''s', 'say \"x\"'", "SELECT `it's`, `say \"x\"`"},
      {"SELECT \"a`b\\\" FROM t", "SELECT _utf8mb4 X'6160625c' FROM t", "SELECT `a``b\\` FROM t"},
      {"SELECT 'a' 'b\\c' \t'd'", "SELECT _utf8mb4 X'61625c6364'", nullptr},
      {"SELECT 'a' /* c */ 'b\\c'", "SELECT _utf8mb4 X'61625c63'", nullptr},
      {"SELECT 'a' \"b\"", "SELECT 'ab'", "SELECT 'a' `b`"},
      {"SELECT _latin1 'a\\b', N'c\\d', _binary'\\'", "SELECT _latin1 X'615c62', _utf8mb3 X'635c64', _binary X'5c'",
       nullptr},
      {"SELECT DATE 'x\\y', DATE \"2024-01-01\"", "SELECT DATE 'x\\y', DATE '2024-01-01'",
       "SELECT DATE 'x\\y', DATE `2024-01-01`"},
      {"SELECT '\\' /* 'a\\b' */ # \"x\"\n", "SELECT _utf8mb4 X'5c' /* 'a\\b' */ # \"x\"\n", nullptr},
      {"SELECT 1 /*!100000 , 'a\\b' */, 2", "SELECT 1 /*!100000 , _utf8mb4 X'615c62' */, 2", nullptr},
      {"SELECT 1 /*!999999 , 'a\\b' */", "SELECT 1 /*!999999 , 'a\\b' */", nullptr},
      {"SELECT 'Łódź\\€'", "SELECT _utf8mb4 X'c581c3b364c5ba5ce282ac'", nullptr},
      {"SELECT `a\\b\"c`, @`x\"`", "SELECT `a\\b\"c`, @`x\"`", nullptr},
      {"SELECT 'a\\b", "SELECT 'a\\b", nullptr},
      {"SELECT X'5C' \"q\", b'1' 'a\\b'", "SELECT X'5C' 'q', b'1' _utf8mb4 X'615c62'",
       "SELECT X'5C' `q`, b'1' _utf8mb4 X'615c62'"},
  };
  for (const auto& c : cases) {
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(MySqlTextReadAlikeInEveryMode(sql, mysql, false, true, sql), QString::fromUtf8(c.text)) << c.sql;
    EXPECT_EQ(MySqlTextReadAlikeInEveryMode(sql, mysql, true, true, sql), QString::fromUtf8(c.ansi ? c.ansi : c.text))
        << c.sql;
  }
  // The bytes that a session sends in latin1 are not known for a character beyond ASCII.
  const QString sql = QStringLiteral("SELECT _latin1 '\u00E4\\'");
  EXPECT_THROW(MySqlTextReadAlikeInEveryMode(sql, mysql, false, false, sql), EADOError);
  EXPECT_EQ(MySqlTextReadAlikeInEveryMode(QStringLiteral("SELECT _latin1 'a\\'"), mysql, false, false, sql),
            QStringLiteral("SELECT _latin1 X'615c'"));
}

}  // namespace
