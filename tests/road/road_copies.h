#pragma once
// Copies of the program, as processes of their own, that work through the road's inbox on one
// warehouse at the same moment (the worker dovrin_road_inbox_worker with --rounds), and a reader
// of what that warehouse holds that shares no code with the program: SQLite's own library for
// the embedded warehouse, the server's own client for a warehouse on the test command's server.

#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace dovrin::test {
class ServerDatabase;
}

namespace road {

class TRoadWarehouse;

// The worker's arguments for the road's warehouse: its file, or "--mysql" and the connection
// string of the server database (through either driver) that the road was made in.
QStringList CopyArguments(const TRoadWarehouse& Road, const dovrin::test::ServerDatabase* Database);

// A copy of the program that takes one document of the inbox for every line it is given, or
// does what the line asks (see the worker).
class TCopy {
 public:
  // Starts the copy and waits until it has opened the warehouse; false when it did not.
  bool Start(const QStringList& Arguments);
  void Send(const QString& Line);
  // The copy's next line; empty when none came within two minutes.
  QString Line();
  // Whether the copy's next line has come, waiting for it at most that long.
  bool HasLine(int Milliseconds);
  // Ends the copy's input; true when it then ended by itself without a failure.
  bool End();
  // Waits for the copy to end on its own; true where a signal ended it (a copy that killed
  // itself). The copy may then be started again.
  bool Killed();

 private:
  QProcess process_;
};

// The stored, failed and stopped documents of a copy's "done" line; -1 each when the line is
// no such line.
std::array<int, 3> DoneCounts(const QString& Line);

// The rows of a statement (as SQLite reads it, with bracketed names) on the road's warehouse, as
// texts: through SQLite's own library, or the server's own client, where the statement's
// bracketed names get "_" for their blanks, as the MySQL warehouse names its tables and columns.
// A failure gives no rows and sets Problem.
class TWarehouseReader {
 public:
  TWarehouseReader(const TRoadWarehouse& Road, const dovrin::test::ServerDatabase* Database);
  std::vector<QStringList> Rows(const QString& Sql);
  // The first column of the first row; -1 without one.
  int Integer(const QString& Sql);
  // For the embedded warehouse: whether a transaction holds the file's write lock now (a write
  // transaction of SQLite's own library could not begin); false for a server warehouse.
  bool WriteLocked();
  // For the embedded warehouse: holds the file's write lock (a write transaction of SQLite's own
  // library) until ReleaseWriteLock or the reader's end; false where it could not be taken.
  bool HoldWriteLock();
  void ReleaseWriteLock();
  ~TWarehouseReader();
  TWarehouseReader(const TWarehouseReader&) = delete;
  TWarehouseReader& operator=(const TWarehouseReader&) = delete;
  QString Problem;

 private:
  QString file_;
  QString database_;
  void* holder_ = nullptr;  // the sqlite3 connection that holds the write lock
};

// The text as an SQL literal, inner quotes doubled.
QString SqlText(const QString& Text);

// The document under an invoice number and a new UUID of its own (a later delivery of its
// invoice where the number is its own).
dovrin::test::TGeneratedDocument Variant(dovrin::test::TGeneratedDocument Document, const QString& Number);
// A delivery of the document (a UUID of its own) that asks to delete the earlier copy of its
// invoice.
dovrin::test::TGeneratedDocument DeleteTask(const dovrin::test::TGeneratedDocument& Document);

// A test on a road of each kind of warehouse (the parameter), made by SetUp with the generator's
// reporter registered in Belgium and the Netherlands, plain documents of the first quarter of
// 2021, and a reader of what the warehouse holds apart from the program; skipped where the kind's
// server cannot be had (failed where the test command asks for it) or the road cannot run. A SetUp
// of its own calls this one first and returns when the test was skipped or failed.
class TRoadOfEachKind : public ::testing::TestWithParam<TWarehouseKind> {
 protected:
  explicit TRoadOfEachKind(unsigned Seed) : generator_(Seed) {}
  void SetUp() override;
  // Into the inbox as "doc<n>.xml", n counting the documents queued.
  void Queue(const dovrin::test::TGeneratedDocument& Document);

  std::unique_ptr<dovrin::test::ServerDatabase> database_;
  std::unique_ptr<TRoadWarehouse> road_;
  dovrin::test::TReportingDocumentGenerator generator_;
  int reporter_ = -1;
  std::optional<TWarehouseReader> reader_;
  int queued_ = 0;
};

}  // namespace road
