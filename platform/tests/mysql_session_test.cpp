// Which statements change the character sets of a MySQL-family session, as MariaDB 10.11 showed
// it: a SET of NAMES, CHARACTER SET, CHARSET or of the session's character_set_client,
// character_set_connection, character_set_results or collation_connection in any spelling the
// server takes; EXECUTE and compound statements may run one. A user variable, a GLOBAL value and a
// character set named in an expression change nothing, nor does a stored routine, which gives the
// session's character sets back when it ends.
#include <gtest/gtest.h>

#include "platform/mysql_session.h"

namespace {

TEST(MySqlSessionTest, StatementsThatChangeTheSessionsCharacterSetAreKnown) {
  TSqlTextReading mysql = SqlTextReadingOf(dt_MySQL);
  mysql.Brackets = false;
  mysql.MariaDB = true;
  mysql.ServerVersion = 101119;
  using enum TMySqlCharsetChange;
  const struct {
    const char* sql;
    TMySqlCharsetChange change;
  } cases[] = {
      {"SET NAMES latin1", Changes},
      {"set names 'latin1' collate 'latin1_bin'", Changes},
      {"SET CHARACTER SET latin1", Changes},
      {"SET CHARSET latin1", Changes},
      {"SET character_set_client = latin1", Changes},
      {"SET SESSION character_set_connection = latin1", Changes},
      {"SET LOCAL character_set_results = latin1", Changes},
      {"SET @@collation_connection = 'latin1_bin'", Changes},
      {"SET @@session . `character_set_client` = latin1", Changes},
      {"SET @x = (1, 2) IN ((1, 2)), NAMES latin1", Changes},
      {"SET STATEMENT character_set_results = latin1 FOR SELECT 1", Changes},
      {"SET STATEMENT max_statement_time = 1 FOR SET NAMES latin1", Changes},
      {"/* note */ /*!40101 SET NAMES latin1 */", Changes},
      {"SET @x = 1 /*!40101 , NAMES latin1 */", Changes},
      {"EXECUTE IMMEDIATE 'SET NAMES latin1'", MayChange},
      {"EXECUTE s", MayChange},
      {"BEGIN NOT ATOMIC SET NAMES latin1; END", MayChange},
      {"IF 1 THEN SET NAMES latin1; END IF", MayChange},
      {"label: LOOP LEAVE label; END LOOP", MayChange},
      {"SET STATEMENT max_statement_time = 1 FOR EXECUTE s", MayChange},
      {"SET @names = 'latin1'", None},
      {"SET @character_set_client = 1", None},
      {"SET GLOBAL character_set_results = latin1", None},
      {"SET @@global.character_set_client = latin1", None},
      {"SET @x = CAST('a' AS CHAR CHARACTER SET latin1), @y = CONVERT('b' USING latin1)", None},
      {"SET sql_mode = 'ANSI_QUOTES'", None},
      {"SET @x = 'SET NAMES latin1'", None},
      {"SET @x = 1 /*!999999 , NAMES latin1 */", None},
      {"SELECT 'SET NAMES latin1'", None},
      {"CALL p()", None},
      {"BEGIN", None},
      {"INSERT INTO t (names, charset) VALUES (1, 2)", None},
  };
  for (const auto& c : cases) {
    QString named;
    EXPECT_EQ(MySqlCharsetChange(QString::fromLatin1(c.sql), mysql, named), c.change) << c.sql;
  }
}

}  // namespace
