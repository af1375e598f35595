// An Access file whose disk fills up or whose folder may not be written: a transaction that SQLite
// rolled back itself ends with its own failure and keeps nothing, and a failure on the file names
// the file; the close says why the write-ahead log's files stay beside the file.
#include "platform/ado.h"
#include "platform/problem_report.h"

#include "tests/support/read_only_folder.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString JetString(const QString& file) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(file);
}

sqlite3* Handle(TADOConnection& connection) {
  return *static_cast<sqlite3* const*>(connection.Database().driver()->handle().constData());
}

int Scalar(TADOConnection& connection, const QString& sql) {
  TADOQuery q(&connection);
  q.SetSQL(sql);
  q.Open();
  return q.Fields(0).AsInteger();
}

// The bytes that a table's column B holds, as SQLite counts them.
int Bytes(TADOConnection& connection, const char* table) {
  sqlite3_stmt* sum = nullptr;
  const QByteArray sql = QByteArray("SELECT sum(length(B)) FROM ") + table;
  if (sqlite3_prepare_v2(Handle(connection), sql.constData(), -1, &sum, nullptr) != SQLITE_OK) return -1;
  const int bytes = sqlite3_step(sum) == SQLITE_ROW ? sqlite3_column_int(sum, 0) : -1;
  sqlite3_finalize(sum);
  return bytes;
}

// The file's pages may not grow beyond what it has: the next statement that needs a new page
// fails with SQLITE_FULL, as on a full disk.
void NoMorePages(TADOConnection& connection) {
  sqlite3* db = Handle(connection);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(sqlite3_column_int(count, 0));
  sqlite3_finalize(count);
  ASSERT_EQ(sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

void MorePages(TADOConnection& connection) {
  ASSERT_EQ(sqlite3_exec(Handle(connection), "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr),
            SQLITE_OK);
}

// SQLite rolls the whole transaction back after a full disk where only one row was to be written
// (as after an I/O error or too little memory); where a statement writes several rows, it undoes
// that statement alone and the transaction goes on. In both states the rollback that follows the
// failure ends the transaction without a failure of its own, nothing of the transaction is kept,
// and a statement or a commit in between is refused rather than written on its own.
TEST(AdoFailures, ATransactionEndsWholeAfterAFullDiskWhetherOrNotSQLiteRolledItBack) {
  const struct {
    const char* name;
    const char* statement;
    bool rolledBackBySQLite;
  } cases[] = {
      {"one row", "INSERT INTO Rows (B) VALUES (zeroblob(200000))", true},
      {"rows of a select", "INSERT INTO Rows (B) SELECT B FROM Source", true},
      {"several rows changed", "UPDATE Source SET B = zeroblob(60000)", false},
  };
  for (const auto& c : cases) {
    const QString file = QDir(dovrin::test::NewTempFolder(QStringLiteral("full"))).filePath(QStringLiteral("w.mdb"));
    TADOConnection db;
    db.SetConnectionString(JetString(file));
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE Rows (B image)"));
    db.Execute(QStringLiteral("CREATE TABLE Source (B image)"));
    for (int i = 0; i < 4; ++i) db.Execute(QStringLiteral("INSERT INTO Source (B) VALUES (zeroblob(20000))"));

    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO Rows (B) VALUES (zeroblob(10))"));
    NoMorePages(db);
    try {
      db.Execute(QString::fromLatin1(c.statement));
      ADD_FAILURE() << c.name << ": the statement went through";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().startsWith(
          QStringLiteral("The statement failed: database or disk is full (database file \"%1\")\nStatement: ")
              .arg(QFileInfo(file).canonicalFilePath())))
          << c.name << ": " << e.Message().toStdString();
      EXPECT_TRUE(e.ResourceFailure()) << c.name;
    }
    MorePages(db);
    EXPECT_EQ(sqlite3_get_autocommit(Handle(db)) != 0, c.rolledBackBySQLite) << c.name;
    if (c.rolledBackBySQLite) {
      try {
        db.Execute(QStringLiteral("INSERT INTO Rows (B) VALUES (zeroblob(10))"));
        ADD_FAILURE() << c.name << ": a statement ran on its own after the rollback";
      } catch (const EADOError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("The statement cannot run: the database rolled its transaction back after a failure")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.ResourceFailure());
      }
      EXPECT_THROW(db.CommitTrans(), EADOError) << c.name;
      EXPECT_TRUE(db.InTransaction()) << c.name << ": the caller still ends it";
    }
    EXPECT_NO_THROW(db.RollbackTrans()) << c.name;
    EXPECT_FALSE(db.InTransaction()) << c.name;
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Count(*) FROM Rows")), 0) << c.name;
    EXPECT_EQ(Bytes(db, "Source"), 80000) << c.name;

    // The guard that ends a transaction after the failure, as callers use it.
    try {
      TADOTransaction transaction(db);
      db.Execute(QStringLiteral("INSERT INTO Rows (B) VALUES (zeroblob(10))"));
      NoMorePages(db);
      db.Execute(QString::fromLatin1(c.statement));
      transaction.Commit();
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("database or disk is full"))) << e.Message().toStdString();
    }
    MorePages(db);
    EXPECT_FALSE(db.InTransaction()) << c.name;
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Count(*) FROM Rows")), 0) << c.name;

    // The connection works on.
    {
      TADOTransaction transaction(db);
      db.Execute(QStringLiteral("INSERT INTO Rows (B) VALUES (zeroblob(10))"));
      transaction.Commit();
    }
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Count(*) FROM Rows")), 1) << c.name;
  }
}

// A failure that the statement's values cause (here a column that must have a value) is not one
// of the file's: its message names no file, and the same statement would fail again.
TEST(AdoFailures, AFailureOfTheStatementIsNoFailureOfTheFile) {
  const QString file = QDir(dovrin::test::NewTempFolder(QStringLiteral("values"))).filePath(QStringLiteral("w.mdb"));
  TADOConnection db;
  db.SetConnectionString(JetString(file));
  db.Execute(QStringLiteral("CREATE TABLE Names (Name nvarchar(50) not null)"));
  try {
    db.Execute(QStringLiteral("INSERT INTO Names (Name) VALUES (Null)"));
    ADD_FAILURE() << "a null went into a column that must have a value";
  } catch (const EADOError& e) {
    EXPECT_FALSE(e.ResourceFailure());
    EXPECT_FALSE(e.Message().contains(QStringLiteral("database file"))) << e.Message().toStdString();
  }
}

// A file that cannot be made, in its folder or in the folder its own folder is to be made in: the
// open names the file, the folder that may not be written and the system's reason, in SQLite's
// words without the driver's summary of them.
TEST(AdoFailures, AFileThatCannotBeMadeIsNamedWithTheFolderAndTheReason) {
  const QString locked = dovrin::test::NewTempFolder(QStringLiteral("locked"));
  const struct {
    const char* name;
    QString file;
  } cases[] = {
      {"in a folder that may not be written", locked + QStringLiteral("/w.mdb")},
      {"in a folder to be made there", locked + QStringLiteral("/new/w.mdb")},
  };
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
  for (const auto& c : cases) {
    TADOConnection db;
    db.SetConnectionString(JetString(c.file));
    const dovrin::test::TFilePermissionsApply permissions;
    try {
      db.Open();
      ADD_FAILURE() << c.name << ": the file was made";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.ResourceFailure()) << c.name;
      EXPECT_EQ(e.Message(),
                QStringLiteral("The database cannot be opened: unable to open database file (database file \"%1\", "
                               "folder \"%2\": %3)")
                    .arg(c.file, locked, QString::fromLocal8Bit(std::strerror(EACCES))))
          << c.name;
    }
  }
  ::chmod(QFile::encodeName(locked).constData(), 0700);
  EXPECT_TRUE(QDir(locked).isEmpty());
}

QStringList g_problems;
void KeepProblem(const QString& text) { g_problems << text; }

// The last close on a file whose folder has become read-only folds the log into the file, which
// holds every row then, but cannot remove the log's files: it says so, with the folder and the
// system's reason, once for as long as they stay for that reason.
TEST(AdoFailures, TheLastCloseSaysWhyTheLogsFilesStayBesideTheFile) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("readonly"));
  const QString file = folder + QStringLiteral("/w.mdb");
  TADOConnection db;
  db.SetConnectionString(JetString(file));
  db.Execute(QStringLiteral("CREATE TABLE Names (Name nvarchar(50))"));
  db.Execute(QStringLiteral("INSERT INTO Names (Name) VALUES ('kept')"));
  ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
  const QString canonical = QFileInfo(file).canonicalFilePath();
  g_problems.clear();
  SetPlatformProblemSink(&KeepProblem);
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  {
    const dovrin::test::TFilePermissionsApply permissions;
    db.Close();
    // Opened and closed again while the folder stays so, the files stay for the same reason.
    db.Open();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT Count(*) FROM Names")), 1);
    db.Close();
  }
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  SetPlatformProblemSink(nullptr);
  ASSERT_EQ(g_problems.size(), 1) << g_problems.join(u'\n').toStdString();
  EXPECT_EQ(g_problems.first(),
            QStringLiteral("Error: The write-ahead log files \"w.mdb-wal\" and \"w.mdb-shm\" stay beside the database "
                           "file \"%1\": the folder \"%2\" cannot be written: %3. They hold nothing that the file "
                           "lacks.")
                .arg(canonical, QFileInfo(canonical).absolutePath(), QString::fromLocal8Bit(std::strerror(EACCES))));
  EXPECT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
  EXPECT_EQ(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
  // The file alone holds the row.
  const QString alone = dovrin::test::NewTempFolder(QStringLiteral("alone")) + QStringLiteral("/w.mdb");
  ASSERT_TRUE(QFile::copy(file, alone));
  {
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alone"));
    copy.setDatabaseName(alone);
    ASSERT_TRUE(copy.open());
    QSqlQuery q(QStringLiteral("SELECT Name FROM Names"), copy);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("kept"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("alone"));

  // In a folder that may be written, the close removes them and says nothing.
  g_problems.clear();
  SetPlatformProblemSink(&KeepProblem);
  db.Open();
  db.Execute(QStringLiteral("INSERT INTO Names (Name) VALUES ('more')"));
  db.Close();
  SetPlatformProblemSink(nullptr);
  EXPECT_TRUE(g_problems.isEmpty()) << g_problems.join(u'\n').toStdString();
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
}

}  // namespace
