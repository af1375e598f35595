/*
 * Drives worker processes on one road warehouse and looks into that warehouse without the
 * program's own database layer. TCopy talks to a worker in lines of text: Start waits for its
 * ready line, Send writes a request, Line reads an answer, and End or Killed tells how the process
 * finished. TWarehouseReader settles its route when it is made, by whether a server database was
 * given, and opens a new SQLite connection for each query on a file. TRoadOfEachKind brings a
 * warehouse, a document generator and a reader together for tests on each kind of warehouse.
 */
#include "tests/road/road_copies.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QUuid>

#include "tests/road/road_warehouse.h"
#include "tests/support/server_database.h"
#include "tests/support/wait_for.h"

namespace road {

namespace {

// The warehouse file opened by SQLite itself; null, with the problem said, where it cannot be.
sqlite3* OpenWarehouseFile(const QString& File, int Flags, QString& Problem) {
  sqlite3* db = nullptr;
  // SQLite usually hands back a connection even when opening fails. It holds the error text, so
  // the message is read first and the connection closed after. On success the caller has to close
  // it.
  if (sqlite3_open_v2(File.toUtf8().constData(), &db, Flags, nullptr) == SQLITE_OK) return db;
  Problem = QStringLiteral("cannot open %1: %2").arg(File, QString::fromUtf8(sqlite3_errmsg(db)));
  sqlite3_close(db);
  return nullptr;
}

}  // namespace

QStringList CopyArguments(const TRoadWarehouse& Road, const dovrin::test::ServerDatabase* Database) {
  return Database ? QStringList{QStringLiteral("--mysql"), Database->ConnectionString()} : QStringList{Road.FileName()};
}

bool TCopy::Start(const QStringList& Arguments) {
  // The worker's error output goes to that of the test and does not mix with the lines read from
  // its standard output.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dovrin_road_inbox_worker"),
                 Arguments + QStringList{QStringLiteral("--rounds")});
  if (!process_.waitForStarted(dovrin::test::kHangMilliseconds)) return false;
  // Line trims its text, so a bare "ready" does not match: something has to follow the blank.
  return Line().startsWith(QStringLiteral("ready "));
}

void TCopy::Send(const QString& Line) {
  process_.write(Line.toUtf8() + '\n');
  // QProcess only buffers a write, and without a running event loop nothing would send it on; the
  // wait pushes it out.
  process_.waitForBytesWritten(dovrin::test::kHangMilliseconds);
}

QString TCopy::Line() {
  // One wait may bring only part of a line, so it repeats until a line break has come. The time
  // limit holds for each wait, not for the whole line.
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(dovrin::test::kHangMilliseconds)) return QString();
  return QString::fromUtf8(process_.readLine()).trimmed();
}

// The line stays unread, so the next call of Line returns it.
bool TCopy::HasLine(int Milliseconds) { return process_.canReadLine() || (process_.waitForReadyRead(Milliseconds) && process_.canReadLine()); }

bool TCopy::End() {
  process_.closeWriteChannel();
  return dovrin::test::WaitForEnd(process_) && process_.exitStatus() == QProcess::NormalExit &&
         process_.exitCode() == 0;
}

bool TCopy::Killed() {
  return dovrin::test::WaitForEnd(process_) && process_.state() == QProcess::NotRunning &&
         process_.exitStatus() == QProcess::CrashExit;
}

// "done 1 0 0" gives 1, 0 and 0. The empty text that Line returns on a timeout has a single part
// and gives -1 throughout, so it cannot pass for a count of zero.
std::array<int, 3> DoneCounts(const QString& Line) {
  const QStringList done = Line.split(u' ');
  if (done.size() != 4 || done[0] != QLatin1String("done")) return {-1, -1, -1};
  return {done[1].toInt(), done[2].toInt(), done[3].toInt()};
}

// One of the two names is left empty, and that later decides the route: Rows asks the server when
// database_ is set, and the lock methods do nothing when file_ is empty.
TWarehouseReader::TWarehouseReader(const TRoadWarehouse& Road, const dovrin::test::ServerDatabase* Database)
    : file_(Database ? QString() : Road.FileName()), database_(Database ? Database->Name() : QString()) {}

std::vector<QStringList> TWarehouseReader::Rows(const QString& Sql) {
  std::vector<QStringList> rows;
  if (!database_.isEmpty()) {
    QString sql = Sql;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
    // Turns "[Some Name]" into "Some_Name". Each replacement shortens the text and shifts what
    // follows, so the search starts again on the new text; it ends because every round takes away
    // a closing bracket.
    for (QRegularExpressionMatch match = bracketed.match(sql); match.hasMatch(); match = bracketed.match(sql))
      sql.replace(match.capturedStart(), match.capturedLength(), match.captured(1).replace(u' ', u'_'));
    return dovrin::test::ServerClientRows(database_, sql);
  }
  sqlite3* db = OpenWarehouseFile(file_, SQLITE_OPEN_READONLY, Problem);
  if (!db) return rows;
  // A copy may be writing at this moment, so a locked file is waited for up to 15 seconds before
  // SQLite reports it busy.
  sqlite3_busy_timeout(db, 15000);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
    Problem = Sql + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QStringList row;
      // A null becomes the word NULL, which keeps it apart from an empty text. The text SQLite
      // returns lasts only until the next step, so it is copied into the row at once.
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        row << (sqlite3_column_type(statement, i) == SQLITE_NULL
                    ? QStringLiteral("NULL")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
      rows.push_back(row);
    }
  }
  // The statement has to go before the connection, since sqlite3_close refuses to close while one
  // is open. After a failed prepare it is null, which sqlite3_finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

int TWarehouseReader::Integer(const QString& Sql) {
  const std::vector<QStringList> rows = Rows(Sql);
  bool ok = false;
  // A null, such as MAX over an empty table, arrives as "NULL", does not parse and gives -1, just
  // as no row does.
  const int value = rows.empty() ? -1 : rows.front().value(0).toInt(&ok);
  return ok ? value : -1;
}

bool TWarehouseReader::WriteLocked() {
  if (file_.isEmpty()) return false;
  sqlite3* db = OpenWarehouseFile(file_, SQLITE_OPEN_READWRITE, Problem);
  if (!db) return false;
  // No wait: a lock that another transaction holds answers at once.
  sqlite3_busy_timeout(db, 0);
  // BEGIN IMMEDIATE asks for the write lock without writing. If it succeeds, this probe holds the
  // lock itself until the rollback on the next line. Errors other than a busy file count as not
  // locked.
  const int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (begun == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return begun == SQLITE_BUSY;
}

bool TWarehouseReader::HoldWriteLock() {
  // A second call while the lock is held returns false and leaves the first connection in place.
  if (file_.isEmpty() || holder_) return false;
  sqlite3* db = OpenWarehouseFile(file_, SQLITE_OPEN_READWRITE, Problem);
  if (!db) return false;
  sqlite3_busy_timeout(db, dovrin::test::kHangMilliseconds);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Problem = QStringLiteral("the write lock of %1 cannot be taken: %2").arg(file_, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    return false;
  }
  // The lock lasts as long as this connection's transaction, so the connection stays open until
  // ReleaseWriteLock.
  holder_ = db;
  return true;
}

// Does nothing when no lock is held, so the destructor can call it after an explicit release.
void TWarehouseReader::ReleaseWriteLock() {
  auto* db = static_cast<sqlite3*>(holder_);
  if (!db) return;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  holder_ = nullptr;
}

TWarehouseReader::~TWarehouseReader() { ReleaseWriteLock(); }

// O'Neil becomes 'O''Neil'. The copy is needed because replace changes the string it is called on.
QString SqlText(const QString& Text) { return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; }

dovrin::test::TGeneratedDocument Variant(dovrin::test::TGeneratedDocument Document, const QString& Number) {
  Document.XML.replace(QStringLiteral("<InvoiceNumber>") + Document.InvoiceNumber + QStringLiteral("</InvoiceNumber>"),
                       QStringLiteral("<InvoiceNumber>") + Number + QStringLiteral("</InvoiceNumber>"));
  const QString uuid = QUuid::createUuid().toString().toUpper();
  Document.XML.replace(QStringLiteral("<ZarnUUID>") + Document.UUID + QStringLiteral("</ZarnUUID>"),
                       QStringLiteral("<ZarnUUID>") + uuid + QStringLiteral("</ZarnUUID>"));
  // The fields change last, because the replacements above search the XML for their old values.
  // XML and fields then agree again, so the result can itself be passed to Variant.
  Document.InvoiceNumber = Number;
  Document.UUID = uuid;
  return Document;
}

// Keeps the invoice number and takes only a new UUID from Variant, then puts the delete request
// right behind the document type.
dovrin::test::TGeneratedDocument DeleteTask(const dovrin::test::TGeneratedDocument& Document) {
  dovrin::test::TGeneratedDocument task = Variant(Document, Document.InvoiceNumber);
  task.XML.replace(QStringLiteral("</DocumentType>"),
                   QStringLiteral("</DocumentType><AdditionalDocumentReference Task=\"DeleteOriginalDocument\">"
                                  "</AdditionalDocumentReference>"));
  return task;
}

void TRoadOfEachKind::SetUp() {
  road_ = NewRoadWarehouse(GetParam(), database_);
  // Without a road, the reason is read from database_, so NewRoadWarehouse must have set it. FAIL
  // and GTEST_SKIP both return from SetUp here, leaving reader_ empty.
  if (!road_) {
    if (database_->Required()) FAIL() << database_->Problem().toStdString();
    GTEST_SKIP() << database_->Problem().toStdString();
  }
  if (const QStringList missing = road_->MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  generator_.SetPlainDocuments(true);
  generator_.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  reporter_ = road_->AddReporter(generator_.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  reader_.emplace(*road_, database_.get());
}

void TRoadOfEachKind::Queue(const dovrin::test::TGeneratedDocument& Document) {
  // A failed assertion leaves only this method, and the calling test runs on. The number is used
  // up even then; the first document is doc1.xml.
  ASSERT_TRUE(road_->Queue(Document, QStringLiteral("doc%1.xml").arg(++queued_)));
}

}  // namespace road
