#pragma once
// The journal of an Access database file, which is an SQLite file: the write-ahead log, with
// every commit synced to the disk (synchronous=FULL), where the file lies on a local file
// system; the rollback journal where it lies on a network file system (the write-ahead log
// needs shared memory and locks that only the copies of one computer share) or where the
// write-ahead log cannot be set. Both keep every committed transaction through a power cut.

#include <QString>

enum class TJetJournalMode { WriteAheadLog, RollbackJournal };

struct TJetJournal {
  TJetJournalMode Mode = TJetJournalMode::RollbackJournal;
  // Why the rollback journal is used (or, on a network file system, the write-ahead log kept).
  QString Reason;
  // A setting of the journal found no room in memory: the connection is no Access database yet,
  // and the reason says so (it is no reason for a rollback journal).
  bool NoRoom = false;
  // The mode in words, with the reason, for the log.
  QString Description() const;
};

// The name of the network file system that holds the file (or, for a file not made yet, its
// folder): "nfs", "cifs", ...; empty for a local file system or one that cannot be told.
QString NetworkFileSystemOf(const QString& FileName);

// Sets up the journal of a connection that has just opened the file. A file that was there but
// empty before the connection opened it is not written to (setting the write-ahead log would
// make it a database): the connection keeps the rollback journal, and the next one sets it up.
// Never raises; what could not be set is the reason of the rollback journal, unless it found no
// room in memory (NoRoom).
TJetJournal SetUpJetJournal(void* SqliteHandle, const QString& FileName, bool FileWasEmpty);

// The journal that a connection to the file runs in now, with the reason for a rollback journal
// as far as it can be told afterwards (a network file system, or the write-ahead log refused).
TJetJournal CurrentJetJournal(void* SqliteHandle, const QString& FileName);

// Folds the write-ahead log into the file, as the close of the last connection on the file does,
// before that connection closes (which would fold it without a word about a failure). Returns why
// it could not: the log then stays beside the file. Empty when it was folded, when it is empty
// (also where the file may not be written), when the file runs in the rollback journal, and when
// another program's transaction holds the log (that program folds it at its own end).
QString FoldJetJournal(void* SqliteHandle);

// The report of a log that FoldJetJournal could not fold into the file, for the reason given.
QString JetJournalNotFolded(const QString& FileName, const QString& Reason);

// After the last connection of this program on the file has closed: why its write-ahead log files
// ("-wal", "-shm"), which that close removes, stay beside it (the folder, or the file, may not be
// written), as a report; empty when they are gone, or when nothing here keeps them (another
// program that has the file open removes them at its own end).
QString JetJournalFilesLeft(const QString& FileName);

// 0 when the program may write the file or folder, with the rights it writes with; otherwise the
// system's error number (EACCES, EROFS, ENOENT, ...).
int JetWriteAccess(const QString& Path);
