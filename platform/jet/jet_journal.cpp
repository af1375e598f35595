/*
 * Chooses, reads and winds down the SQLite journal of a database file. SetUpJetJournal runs right
 * after the open: it asks for synced commits, finds out through statfs whether the file lies on a
 * network file system, and only then tries the write-ahead log. CurrentJetJournal reads back the
 * mode in force without changing it. At the end FoldJetJournal must run while the connection is
 * still open, and JetJournalFilesLeft after it has closed. The functions keep no state between
 * calls, and failures come back as text, not as exceptions.
 */
#include "platform/jet/jet_journal.h"

#include "platform/jet/sqlite_no_room.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The f_type of statfs for the file systems whose files other computers share.
struct TNetworkFileSystem {
  unsigned long Magic;
  const char* Name;
};
// Each value fits in 32 bits, the form to which NetworkFileSystemOf brings f_type before it
// compares. Two values may share a name, as both for "afs" do. A file system that is missing here
// counts as local.
constexpr TNetworkFileSystem kNetworkFileSystems[] = {
    {0x6969UL, "nfs"},         {0x517BUL, "smb"},        {0xFF534D42UL, "cifs"},    {0xFE534D42UL, "smb2"},
    {0x73757245UL, "coda"},    {0x5346414FUL, "afs"},    {0x6B414653UL, "afs"},     {0x564CUL, "ncp"},
    {0x01021997UL, "9p"},      {0x00C36400UL, "ceph"},   {0x65735546UL, "fuse"},    {0x7461636FUL, "ocfs2"},
    {0x01161970UL, "gfs2"},    {0x0BD00BD0UL, "lustre"}, {0x20030528UL, "orangefs"},
};

// The first column of the statement's first row as text; false (with the error) when it fails,
// and NoRoom set where it failed for want of memory.
bool RunPragma(sqlite3* Db, const char* Sql, QString& Result, bool* NoRoom = nullptr) {
  const auto failed = [&](int code) {
    Result = QString::fromUtf8(sqlite3_errmsg(Db));
    if (NoRoom != nullptr && SqliteFoundNoRoom(Db, code)) *NoRoom = true;
    return false;
  };
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(Db, Sql, -1, &statement, nullptr) != SQLITE_OK) return failed(sqlite3_extended_errcode(Db));
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    // A null text is either an SQL NULL or a conversion that ran out of memory. Only the error
    // code tells them apart, and it must be read before the statement is finalized.
    if (text == nullptr && sqlite3_errcode(Db) == SQLITE_NOMEM) {
      sqlite3_finalize(statement);
      return failed(SQLITE_NOMEM);
    }
    Result = QString::fromUtf8(reinterpret_cast<const char*>(text)).toLower();
  } else if (rc == SQLITE_DONE) {
    Result.clear();
  } else {
    const int code = sqlite3_extended_errcode(Db);
    sqlite3_finalize(statement);
    return failed(code);
  }
  sqlite3_finalize(statement);
  return true;
}

}  // namespace

QString TJetJournal::Description() const {
  return (Mode == TJetJournalMode::WriteAheadLog ? QStringLiteral("write-ahead log (WAL), synchronous=FULL")
                                                 : QStringLiteral("rollback journal, synchronous=FULL")) +
         (Reason.isEmpty() ? QString() : QStringLiteral(" (") + Reason + u')');
}

QString NetworkFileSystemOf(const QString& FileName) {
  const QFileInfo info(FileName);
  const QString path = info.exists() ? info.absoluteFilePath() : info.absolutePath();
  struct statfs fs {};
  if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return QString();
  // The way over unsigned int drops the sign extension that a signed 32-bit f_type would bring:
  // 0xFF534D42 would otherwise widen to 0xFFFFFFFFFF534D42 and miss its entry in the table.
  const auto magic = static_cast<unsigned long>(static_cast<unsigned int>(fs.f_type));
  for (const TNetworkFileSystem& known : kNetworkFileSystems)
    if (known.Magic == magic) return QString::fromLatin1(known.Name);
  return QString();
}

// The journal starts out as a rollback journal, so an early return needs to set only the reason.
// The network check comes before the one for an empty file, so an empty file on a network share
// gets the network reason.
TJetJournal SetUpJetJournal(void* SqliteHandle, const QString& FileName, bool FileWasEmpty) {
  TJetJournal journal;
  auto* db = static_cast<sqlite3*>(SqliteHandle);
  if (!db) {
    journal.Reason = QStringLiteral("no database handle");
    return journal;
  }
  QString result;
  bool& noRoom = journal.NoRoom;
  // Without room for it the connection would keep SQLite's default, which need not sync every
  // commit.
  if (!RunPragma(db, "PRAGMA synchronous=FULL", result, &noRoom) && noRoom) {
    journal.Reason = QStringLiteral("synchronous=FULL cannot be set: ") + result;
    return journal;
  }
  const QString network = NetworkFileSystemOf(FileName);
  if (!network.isEmpty()) {
    journal.Reason = QStringLiteral("the file is on a network file system, %1").arg(network);
    // A file that a copy switched to the write-ahead log goes back to the rollback journal, which
    // the copies of several computers can share; while another copy has it open it cannot.
    if (RunPragma(db, "PRAGMA journal_mode", result, &noRoom) && result == QLatin1String("wal")) {
      if (!RunPragma(db, "PRAGMA journal_mode=DELETE", result, &noRoom) || result == QLatin1String("wal")) {
        journal.Mode = TJetJournalMode::WriteAheadLog;
        journal.Reason = QStringLiteral("it cannot be left while another copy has the file open, on a network file system, %1")
                             .arg(network);
      }
    }
    return journal;
  }
  if (FileWasEmpty) {
    journal.Reason = QStringLiteral("the file was empty when it was opened");
    return journal;
  }
  if (!RunPragma(db, "PRAGMA journal_mode=WAL", result, &noRoom)) {
    journal.Reason = QStringLiteral("the write-ahead log cannot be set: ") + result;
  } else if (result == QLatin1String("wal")) {
    journal.Mode = TJetJournalMode::WriteAheadLog;
  } else {
    journal.Reason = QStringLiteral("the write-ahead log cannot be set, the journal mode stays %1").arg(result);
  }
  return journal;
}

TJetJournal CurrentJetJournal(void* SqliteHandle, const QString& FileName) {
  TJetJournal journal;
  auto* db = static_cast<sqlite3*>(SqliteHandle);
  QString mode;
  if (!db || !RunPragma(db, "PRAGMA journal_mode", mode)) {
    journal.Reason = QStringLiteral("the journal mode cannot be read: ") + mode;
    return journal;
  }
  const QString network = NetworkFileSystemOf(FileName);
  if (mode == QLatin1String("wal")) {
    journal.Mode = TJetJournalMode::WriteAheadLog;
    if (!network.isEmpty())
      journal.Reason = QStringLiteral("it cannot be left while another copy has the file open, on a network file system, %1")
                           .arg(network);
  } else if (!network.isEmpty()) {
    journal.Reason = QStringLiteral("the file is on a network file system, %1").arg(network);
  } else {
    journal.Reason = QStringLiteral("the write-ahead log cannot be set, the journal mode is %1").arg(mode);
  }
  return journal;
}

// Lowers the busy timeout of the connection to 0 and leaves it there, so the call belongs directly
// before the close.
QString FoldJetJournal(void* SqliteHandle) {
  auto* db = static_cast<sqlite3*>(SqliteHandle);
  QString mode;
  if (!db || !RunPragma(db, "PRAGMA journal_mode", mode) || mode != QLatin1String("wal")) return QString();
  // A transaction of another program is not waited for: the connection is closing.
  sqlite3_busy_timeout(db, 0);
  // TRUNCATE copies the whole log into the database file and then cuts the log to zero bytes.
  // Another connection still at work on the log makes it answer SQLITE_BUSY instead.
  const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return QString();
  // An empty log holds nothing to fold, also where the file may not be written.
  const char* wal = sqlite3_filename_wal(sqlite3_db_filename(db, "main"));
  if (wal && QFileInfo(QFile::decodeName(wal)).size() == 0) return QString();
  QString reason = QString::fromUtf8(sqlite3_errmsg(db));
  if (const int error = sqlite3_system_errno(db))
    reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
  return reason;
}

QString JetJournalNotFolded(const QString& FileName, const QString& Reason) {
  const QString name = QFileInfo(FileName).fileName();
  // Giving all the texts to one arg call replaces the markers in a single pass, so a "%1" inside a
  // file name or a reason is not taken for a marker.
  return QStringLiteral("Error: The write-ahead log cannot be folded into the database file \"%1\": %2. The log stays "
                        "beside the file as \"%3-wal\" and \"%3-shm\": the file holds its latest data only together "
                        "with them, so keep them with it until an end that can write the file folds them in.")
      .arg(FileName, Reason, name);
}

QString JetJournalFilesLeft(const QString& FileName) {
  const QString wal = FileName + QStringLiteral("-wal");
  const QString shm = FileName + QStringLiteral("-shm");
  const QFileInfo log(wal);
  if (!log.exists() && !QFileInfo::exists(shm)) return QString();
  // Removing the files needs their folder; a connection that may not write the file leaves them
  // in any folder.
  const QString folder = QFileInfo(FileName).absolutePath();
  QString reason;
  if (const int error = JetWriteAccess(folder))
    reason = QStringLiteral("the folder \"%1\" cannot be written: %2")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
  else if (const int error = JetWriteAccess(FileName))
    reason = QStringLiteral("the file cannot be written: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
  else
    return QString();
  const QString name = QFileInfo(FileName).fileName();
  // Only a log with content can hold commits that the file lacks. An empty "-wal" or a lone
  // "-shm", which is an index to the log, gets the second ending.
  return QStringLiteral("Error: The write-ahead log files \"%1-wal\" and \"%1-shm\" stay beside the database file "
                        "\"%2\": %3. ")
             .arg(name, FileName, reason) +
         (log.exists() && log.size() > 0
              ? QStringLiteral("The file holds its latest data only together with them, so keep them with it.")
              : QStringLiteral("They hold nothing that the file lacks."));
}

// errno is read within the return expression, before the temporary path is released, so nothing
// comes between the failed call and the read.
int JetWriteAccess(const QString& Path) {
  // With the rights the program writes with (its effective user and capabilities).
  return ::faccessat(AT_FDCWD, QFile::encodeName(Path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}
