#pragma once
// A database of its own for one test on the database server of the test command
// (scripts/with_test_database.sh), so that tests running at the same time never meet. The
// server is named by an environment variable holding the connection string of its scratch
// database: DOVRIN_MYSQL_TEST (through the MySQL driver) or DOVRIN_ODBC_TEST (through ODBC).
//
// Without that variable a test is skipped, unless the run requires the server
// (DOVRIN_TEST_DATABASE_REQUIRED or CI set): then it fails, with the reason the test command
// gives in DOVRIN_TEST_DATABASE_ERROR when the server did not start.

#include "platform/ado.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace dovrin::test {

// One road to the server of the test command: the driver's name and the variable that holds the
// connection string. The tests of both roads take kServerRoads as their parameters.
struct ServerRoad {
  const char* name;
  const char* variable;
};
inline void PrintTo(const ServerRoad& road, std::ostream* os) { *os << road.name; }
inline constexpr ServerRoad kServerRoads[] = {{"MySQL", "DOVRIN_MYSQL_TEST"}, {"ODBC", "DOVRIN_ODBC_TEST"}};

class ServerDatabase {
 public:
  // Creates a new database beside the scratch database of the variable; nothing when the
  // variable is not set. A server that cannot be reached, or refuses the database, is a
  // Problem() with the driver's message.
  explicit ServerDatabase(const char* variable);
  // Drops the database again.
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  bool Ready() const { return !connectionString_.isEmpty(); }
  // Why the database is not ready.
  QString Problem() const { return problem_; }
  // Whether a database that is not ready fails the test (rather than skipping it).
  bool Required() const { return required_; }
  // The connection string of the new database.
  QString ConnectionString() const { return connectionString_; }
  QString Name() const { return name_; }

 private:
  QString scratch_;
  QString connectionString_;
  QString name_;
  QString problem_;
  bool required_ = false;
};

// The connection string with its database item (Database or Initial Catalog) naming another
// database; values that need it are quoted.
QString WithDatabase(const QString& connectionString, const QString& database);

// The rows of a statement on a database of the test command's server as the server's own client
// "mariadb" prints them (fields split at tabs, NULL as "NULL"): a reader of what the server holds
// that shares no code with the database layer. A client that fails adds a test failure and gives
// no rows.
std::vector<QStringList> ServerClientRows(const QString& database, const QString& sql);

// A text that a MySQL-family server reads otherwise in some state of the session, or that the
// dialect rewrite of the statement builders would change, with the hexadecimal UTF-8 bytes it is
// stored as.
struct TrickyText {
  const char* name;
  QString text;
  QString hex;
};
std::vector<TrickyText> TrickyTexts();

// Texts of many characters with the hexadecimal UTF-8 bytes each is stored as, written here from
// the code points by hand (no converter of Qt's or the layer's): every code point of the Basic
// Multilingual Plane but the surrogates, and a sample of every plane beyond it, in their order,
// `perText` code points a text; those with a UTF-16 unit that the MariaDB ODBC driver miscounts
// (see TOdbcParameters) come after the others, in texts of their own. Each text is made of its
// UTF-16 units one by one, so that no converter reads a U+FEFF at its start as a byte-order mark.
struct CodePointText {
  std::vector<char32_t> codePoints;
  QString text;
  QString hex;
};
std::vector<CodePointText> EveryCodePointTexts(std::size_t perText);
// Where a text was stored otherwise than as given, for a failure message: its first code point
// whose bytes differ, with the bytes stored there; empty where it was stored as given.
QString FirstDifference(const CodePointText& text, const QString& storedHex);

// Settings of sql_mode that a statement of the session may make: none at all, the server's
// default, and every mode that changes how a literal is read, alone and together.
inline constexpr const char* kSessionModes[] = {"",
                                                "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION",
                                                "NO_BACKSLASH_ESCAPES",
                                                "ANSI_QUOTES",
                                                "ANSI_QUOTES,NO_BACKSLASH_ESCAPES",
                                                "ANSI",
                                                "TRADITIONAL",
                                                "EMPTY_STRING_IS_NULL",
                                                "ANSI,NO_BACKSLASH_ESCAPES,EMPTY_STRING_IS_NULL"};

// Sets the sql_mode of the session of an open connection beside the database layer, as a statement
// that the layer does not see would (through the layer, one that changes how the session reads texts
// is refused): to try the layer in a session that reads otherwise than the layer set it up. A
// statement that fails adds a test failure.
void SetSessionModeBesideTheLayer(TADOConnection& connection, const QString& mode);

// Ends the server session of an open connection from another one, as an administrator's KILL
// does, and runs statements on the connection until it has reconnected (an ODBC data source with
// AUTO_RECONNECT=1, which the connection reconnects in the driver's place); `mode` is then the
// sql_mode of the new session. False, with the reason in `why`, when it never answers again.
bool KillSessionUntilReconnected(TADOConnection& connection, const QString& administrator, QString& why,
                                 QString* mode = nullptr);

// Stops the test command's server and starts it again on the same data and socket
// (DOVRIN_TEST_SERVER_RESTART), as an administrator restarts it: every session on it ends. True once
// the server answers again; false, with the reason in `why`, where it cannot be restarted.
bool RestartTestServer(QString& why);

}  // namespace dovrin::test

// Ends the running test unless the server database is ready: skipped, or failed when the run
// requires the server. For SetUp and test bodies.
#define DOVRIN_REQUIRE_SERVER_DATABASE(database)                      \
  do {                                                                \
    if (!(database).Ready()) {                                        \
      if ((database).Required()) FAIL() << (database).Problem().toStdString(); \
      GTEST_SKIP() << (database).Problem().toStdString();             \
    }                                                                 \
  } while (0)

namespace dovrin::test {

// A test on one road to the server: SetUp makes the test's database and opens db_ on it, or ends
// the test as DOVRIN_REQUIRE_SERVER_DATABASE does. A SetUp of its own calls this one first and
// returns when the test was skipped or failed.
class ServerRoadTest : public ::testing::TestWithParam<ServerRoad> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerDatabase>(GetParam().variable);
    DOVRIN_REQUIRE_SERVER_DATABASE(*server_);
    db_.SetConnectionString(server_->ConnectionString());
    db_.Open();
  }
  void TearDown() override { db_.Close(); }

  // The rows of a statement on the test's database as the server's own client gives them.
  std::vector<QStringList> Client(const QString& sql) { return ServerClientRows(server_->Name(), sql); }

  std::unique_ptr<ServerDatabase> server_;
  TADOConnection db_;
};

}  // namespace dovrin::test
