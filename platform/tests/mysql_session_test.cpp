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
// A query that may run once more before it, within another query, changes nothing that it or a
// later statement sees; one that locks or stores rows, writes them, calls a routine that may write,
// moves a sequence, sets a variable or reads what the statement before it left may not, also where
// the server runs those words from a versioned comment.
TEST(MySqlSessionTest, QueriesThatMayRunTwiceAreKnown) {
  const TSqlTextReading mysql = MariaDbReading();
  const struct {
    const char* sql;
    bool twice;
  } cases[] = {
      {"SELECT id, s FROM v WHERE s LIKE 'a%' ORDER BY id", true},
      {"select REPLACE(s, 'a', 'b'), INSERT(s, 1, 1, 'x'), COUNT(*) FROM v GROUP BY s", true},
      {"(SELECT 1) UNION (SELECT 2)", true},
      {"WITH w AS (SELECT 1 AS a) SELECT a FROM w", true},
      {"VALUES (1), (2)", true},
      {"SELECT 'FOR UPDATE', `into`, @x, @@version FROM v -- LOCK", true},
      {"SELECT 1 /*!999999 FOR UPDATE */;", true},
      {"SELECT * FROM v FOR UPDATE", false},
      {"SELECT * FROM v WHERE id = 1 LOCK IN SHARE MODE", false},
      {"SELECT * FROM v FOR SHARE", false},
      {"SELECT 1 /*!100000 FOR UPDATE */", false},
      {"SELECT 1 INTO @x", false},
      {"SELECT s FROM v INTO OUTFILE '/tmp/v'", false},
      {"SELECT logged(1)", false},
      {"SELECT s FROM v WHERE id = db.f (1)", false},
      {"SELECT `COUNT`(1)", false},
      {"SELECT NEXTVAL(numbers)", false},
      {"SELECT NEXT VALUE FOR numbers", false},
      {"SELECT @n := 1", false},
      {"SELECT GET_LOCK('a', 1)", false},
      {"SELECT SLEEP(1)", false},
      {"SELECT LAST_INSERT_ID(5)", false},
      {"SELECT FOUND_ROWS()", false},
      {"SELECT ROW_COUNT()", false},
      {"SELECT @@session.warning_count", false},
      {"SELECT SQL_CALC_FOUND_ROWS * FROM v LIMIT 1", false},
      {"WITH w AS (SELECT 1) UPDATE v SET s = 'a'", false},
      {"WITH w AS (SELECT 1) DELETE FROM v", false},
      {"SHOW TABLES", false},
      {"CALL p()", false},
      {"UPDATE v SET s = 'a'", false},
      {"DELETE FROM v RETURNING s", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MySqlQueryMayRunTwice(QString::fromUtf8(c.sql), mysql), c.twice) << c.sql;
  }
}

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
