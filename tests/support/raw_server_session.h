#pragma once
// A session on the test command's database server through the MySQL client library itself (the
// libmariadb.so.3 that QtSql's MySQL driver and the MariaDB ODBC driver load), without the
// database layer or QtSql: a text goes to the server as its bytes with the library's own raw
// query, as one statement (the session does not take several to a text). What the server makes
// of a text there is the reading that the layer's must match.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace dovrin::test {

// What the server did with one text: the statements it ran (one, or none where it refused the
// text), the rows of each result (empty for a statement that returns none; every value as its
// text, NULL as "NULL") and, where it refused the text, the server's message.
struct RawServerRun {
  int statements = 0;
  std::vector<std::vector<QStringList>> results;
  QString error;
  unsigned errorNumber = 0;
};

class RawServerSession {
 public:
  // A session on a database of the server named by DOVRIN_MYSQL_TEST, in the character set given
  // (utf8mb4 or latin1); not open (Open() false, Problem() says why) where the library or the
  // server cannot be had.
  explicit RawServerSession(const QString& database, const QString& charset = QStringLiteral("utf8mb4"));
  ~RawServerSession();
  RawServerSession(const RawServerSession&) = delete;
  RawServerSession& operator=(const RawServerSession&) = delete;

  bool Open() const { return mysql_ != nullptr; }
  QString Problem() const { return problem_; }

  // Sends the text's bytes as they stand and reads every result the server gives for them; a
  // text goes in the session's character set, and so come the values back.
  RawServerRun RunBytes(const QByteArray& sql);
  RawServerRun Run(const QString& sql) { return RunBytes(latin1_ ? sql.toLatin1() : sql.toUtf8()); }

 private:
  struct Library;
  std::shared_ptr<const Library> library_;
  void* mysql_ = nullptr;
  bool latin1_ = false;
  QString problem_;
};

}  // namespace dovrin::test
