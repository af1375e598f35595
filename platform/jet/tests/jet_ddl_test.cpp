#include "platform/jet/jet_translator.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Jet column types become explicit SQLite affinities: texts with the NOCASE collation, dates as
// REAL day serials, Yes/No columns as integers of their own name, identities as SQLite's
// auto-increment row key.
TEST(JetDdlTest, DefinitionsForSqlite) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"DROP INDEX IX_Doc ON Documents", "DROP INDEX \"IX_Doc\""},
      {"CREATE UNIQUE INDEX PK_A ON A (ID) WITH PRIMARY", "CREATE UNIQUE INDEX PK_A ON A (ID)"},
      {"CREATE INDEX IX_B ON B ([Transaction Date]) WITH PRIMARY", "CREATE UNIQUE INDEX IX_B ON B (\"Transaction Date\")"},
      {"CREATE TABLE Parents (ID AUTOINCREMENT(1, 1) , Type int not null,Filename varchar(255))",
       "CREATE TABLE \"Parents\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Type\" INTEGER not null, "
       "\"Filename\" TEXT(255) COLLATE NOCASE)"},
      {"CREATE TABLE T (A Memo,B datetime,C decimal(18,2) default 0.5 not null,D image ,E byte ,F FLOAT,"
       "G nvarchar(2) default 'x'  not null, H datetime default #2010-01-31#, CONSTRAINT PK_T PRIMARY KEY (A))",
       "CREATE TABLE \"T\" (\"A\" TEXT COLLATE NOCASE, \"B\" DATETIME REAL, \"C\" NUMERIC(18,2) default 0.5 not null, "
       "\"D\" BLOB, \"E\" INTEGER, \"F\" REAL, \"G\" TEXT(2) COLLATE NOCASE default 'x' not null, "
       "\"H\" DATETIME REAL default 40209, CONSTRAINT \"PK_T\" PRIMARY KEY (A))"},
      {"CREATE TABLE K (ID COUNTER, X int, CONSTRAINT PK_K PRIMARY KEY (ID))",
       "CREATE TABLE \"K\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"X\" INTEGER)"},
      {"ALTER TABLE T   Add Remark  datetime", "ALTER TABLE \"T\" ADD COLUMN \"Remark\" DATETIME REAL"},
      // Yes/No columns under their names, a number default kept as -1 or 0.
      {"CREATE TABLE F (A bit, B YesNo default -5, C logical not null default 0, D boolean default 1)",
       "CREATE TABLE \"F\" (\"A\" YESNO INTEGER, \"B\" YESNO INTEGER default -1, "
       "\"C\" YESNO INTEGER not null default 0, \"D\" YESNO INTEGER default -1)"},
      {"ALTER TABLE T  DROP COLUMN Remark", "ALTER TABLE \"T\" DROP COLUMN \"Remark\""},
  };
  for (const auto& c : cases) {
    const TJetTranslation t = TranslateJetSql(QString::fromUtf8(c.in), nullptr);
    ASSERT_EQ(t.Statements.size(), 1u) << c.in;
    EXPECT_EQ(t.Statements.front().Sql, QString::fromUtf8(c.out)) << c.in;
    EXPECT_TRUE(t.ChangesSchema) << c.in;
  }
}

}  // namespace
