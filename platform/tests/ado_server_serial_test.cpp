#include "platform/ado.h"
#include "platform/problem_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/support/address_limit.h"
#include "tests/support/qt_printers.h"
#include "tests/support/raw_server_session.h"
#include "tests/support/server_database.h"

namespace {

// Sets the server's max_allowed_packet for the sessions opened while it lives, and back after.
class ServerPacket {
 public:
  ServerPacket(const QString& database, qint64 bytes) : database_(database) {
    const auto rows = dovrin::test::ServerClientRows(database_, QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
    if (rows.size() == 1) before_ = rows[0][0];
    dovrin::test::ServerClientRows(database_, QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(bytes));
  }
  ~ServerPacket() {
    if (!before_.isEmpty())
      dovrin::test::ServerClientRows(database_, QStringLiteral("SET GLOBAL max_allowed_packet = ") + before_);
  }

 private:
  QString database_;
  QString before_;
};

// With the server's packet at 1 GB, as a user storing large documents sets it, the ODBC read of a
// small value works in a process whose address space leaves far less than twice the packet: the
// room asked follows the widths of the statement's columns. A statement whose one row would not
// fit the room is still refused before it is read, in the words of every want of memory, and the
// connection answers on.
TEST(AdoServerSerialTest, TheRoomAskedOfAnOdbcReadFollowsItsColumnsNotThePacket) {
  dovrin::test::ServerDatabase server("DOVRIN_ODBC_TEST");
  DOVRIN_REQUIRE_SERVER_DATABASE(server);
  TADOConnection setUp(server.ConnectionString());
  setUp.Execute(QStringLiteral("CREATE TABLE v (id INT PRIMARY KEY, s VARCHAR(20))"));
  setUp.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (1, 'abcde')"));
  setUp.Close();
  const ServerPacket packet(server.Name(), 1LL << 30);
  const QString connection = server.ConnectionString();
  // The driver's libraries are loaded before the bound, as they are in a program that has read before.
  TADOConnection loaded(connection);
  loaded.Open();
  const auto outcome = dovrin::test::RunWithRoomToGrow(300LL << 20, [&connection] {
    std::string text;
    TADOConnection c(connection);
    for (const char* sql : {"SELECT @@SESSION.max_allowed_packet", "SELECT s FROM v WHERE id = 1",
                            "SELECT id, UPPER(s) FROM v", "SELECT REPEAT('x', 200000000)", "SELECT s FROM v"}) {
      try {
        TADOQuery q(&c);
        q.SetSQL(QLatin1String(sql));
        q.Open();
        text += q.Fields(q.FieldCount() - 1).AsString().left(20).toStdString();
      } catch (const EADOError& e) {
        text += std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") +
                e.Message().section(QStringLiteral("\nStatement: "), 0, 0).left(60).toStdString();
      }
      text += '|';
    }
    return text;
  });
  ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
  EXPECT_EQ(outcome.Text, "1073741824|abcde|ABCDE|refused, a resource: Memory allocation failed : reading the rows "
                          "of the statement|abcde|");
}

// What a read through the layer gave: each row's last value checked against the one expected of
// it, or the refusal's first words.
std::string ReadOrRefusal(TADOConnection& c, const QString& sql, const std::function<QString(int)>& expected,
                          int last = 0) {
  try {
    TADOQuery q(&c);
    q.SetSQL(sql);
    if (last > 0) q.Parameters().SetValue(QStringLiteral("last"), last);
    q.Open();
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      if (q.Fields(q.FieldCount() - 1).AsString() != expected(rows)) return "row " + std::to_string(rows) + " differs";
      ++rows;
    }
    return "read " + std::to_string(rows);
  } catch (const EADOError& e) {
    return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") +
           e.Message().section(QStringLiteral("\nStatement: "), 0, 0).left(60).toStdString();
  }
}

constexpr char kNoRoom[] = "refused, a resource: Memory allocation failed : reading the rows of the statement";

// A table of 1,500 rows of 10,000 characters in a column of that width and in a long one, and one
// of a short and a long value of 15,000,000 characters in a long column, made by the server.
// An ODBC test database with the server's packet at 1 GB and long rows in it: 1,500 rows of 10,000
// characters in `many`, a small value and one of 15,000,000 characters in `long_values`.
class OdbcLongRows : public ::testing::Test {
 protected:
  void SetUp() override {
    DOVRIN_REQUIRE_SERVER_DATABASE(server_);
    dovrin::test::RawServerSession raw(server_.Name());
    ASSERT_TRUE(raw.Open()) << raw.Problem().toStdString();
    for (const char* sql : {"CREATE TABLE many (id INT PRIMARY KEY, v VARCHAR(10000), t LONGTEXT)",
                            "INSERT INTO many SELECT seq, REPEAT('v', 10000), REPEAT('t', 10000) FROM seq_1_to_1500",
                            "CREATE TABLE long_values (id INT PRIMARY KEY, t LONGTEXT)",
                            "INSERT INTO long_values VALUES (1, 'abcde'), (2, REPEAT('x', 15000000))"}) {
      ASSERT_EQ(raw.Run(QLatin1String(sql)).error, QString()) << sql;
    }
    packet_ = std::make_unique<ServerPacket>(server_.Name(), 1LL << 30);
    connection_ = server_.ConnectionString();
    loaded_ = std::make_unique<TADOConnection>(connection_);
    loaded_->Open();
  }

  dovrin::test::ServerDatabase server_{"DOVRIN_ODBC_TEST"};
  std::unique_ptr<ServerPacket> packet_;
  QString connection_;
  std::unique_ptr<TADOConnection> loaded_;  // the driver's libraries loaded before any bound
};

// With the server's packet at 1 GB, the room asked of an ODBC read follows what its rows hold,
// counted by the server before the read, long texts too: a small value of a long column reads with
// little room; a value of 15,000,000 characters, or 1,500 rows of 10,000 together, is refused before
// it is read where the room falls short of them (the driver holds them twice over, and the layer's
// rows beside them), and reads where there is room.
TEST_F(OdbcLongRows, TheRoomAskedOfAnOdbcReadFollowsWhatItsRowsHold) {
  const QString& connection = connection_;
  const QString fifteenMillion(15000000, u'x');
  const QString tenThousand(10000, u't');
  const struct {
    const char* name;
    const char* sql;
    long long room;
    std::function<QString(int)> expected;
    std::string outcome;
    int last = 0;  // the value of the parameter :last
  } cases[] = {
      {"a small value of a long column", "SELECT t FROM long_values WHERE id = 1", 100LL << 20,
       [](int) { return QStringLiteral("abcde"); }, "read 1"},
      {"15,000,000 characters with room for 1.5 times them", "SELECT t FROM long_values WHERE id = 2", 22500000,
       [&](int) { return fifteenMillion; }, kNoRoom},
      {"15,000,000 characters with room", "SELECT t FROM long_values WHERE id = 2", 400LL << 20,
       [&](int) { return fifteenMillion; }, "read 1"},
      {"1,500 rows of 10,000 with room short of their sum", "SELECT t FROM many", 12LL << 20,
       [&](int) { return tenThousand; }, kNoRoom},
      {"1,500 rows of 10,000 with room", "SELECT id, t FROM many ORDER BY id", 150LL << 20,
       [&](int) { return tenThousand; }, "read 1500"},
      {"1,500 rows of 10,000 chosen by a parameter, with room", "SELECT id, t FROM many WHERE id <= :last", 150LL << 20,
       [&](int) { return tenThousand; }, "read 1500", 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = dovrin::test::RunWithRoomToGrow(c.room, [&] {
      TADOConnection read(connection);
      return ReadOrRefusal(read, QLatin1String(c.sql), c.expected, c.last);
    });
    ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text, c.outcome);
  }
}

// Wherever the room runs short while 1,500 rows of 10,000 characters are read through ODBC (the
// MariaDB ODBC driver keeps them whole, the layer reads them beside it, and QtSql's ODBC driver
// ends the process where it finds no room for a value), the read is refused before it starts or
// reads them whole; the process goes on.
TEST_F(OdbcLongRows, AnOdbcReadOfManyRowsEndsWellWhateverTheRoom) {
  const QString& connection = connection_;
  const QString tenThousand(10000, u'v');
  std::set<std::string> outcomes;
  for (long long megabytes = 10; megabytes <= 70; megabytes += 3) {
    SCOPED_TRACE(megabytes);
    const auto outcome = dovrin::test::RunWithRoomToGrow(megabytes << 20, [&] {
      TADOConnection read(connection);
      return ReadOrRefusal(read, QStringLiteral("SELECT v FROM many"), [&](int) { return tenThousand; });
    });
    ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
    outcomes.insert(outcome.Text);
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{kNoRoom, "read 1500"}));
}

// Short of room, the rows of a query are counted before it only where running it twice shows no
// more than running it once: a stored function that writes, a sequence and a variable that the
// query sets run once, and what a statement leaves for the next (the rows SQL_CALC_FOUND_ROWS
// found, the rows an UPDATE changed) is read as it left it.
TEST(AdoServerSerialTest, AQueryShortOfRoomRunsOnce) {
  dovrin::test::ServerDatabase server("DOVRIN_ODBC_TEST");
  DOVRIN_REQUIRE_SERVER_DATABASE(server);
  {
    dovrin::test::RawServerSession raw(server.Name());
    ASSERT_TRUE(raw.Open()) << raw.Problem().toStdString();
    for (const char* sql : {"CREATE TABLE calls (n INT)", "CREATE TABLE v (id INT PRIMARY KEY, s VARCHAR(20))",
                            "INSERT INTO v VALUES (1, 'a'), (2, 'b'), (3, 'c')", "CREATE SEQUENCE numbers",
                            "CREATE FUNCTION logged(x INT) RETURNS INT MODIFIES SQL DATA "
                            "BEGIN INSERT INTO calls VALUES (x); RETURN x; END"}) {
      ASSERT_EQ(raw.Run(QLatin1String(sql)).error, QString()) << sql;
    }
  }
  const ServerPacket packet(server.Name(), 1LL << 30);
  const QString connection = server.ConnectionString();
  TADOConnection loaded(connection);
  loaded.Open();
  const auto outcome = dovrin::test::RunWithRoomToGrow(100LL << 20, [&] {
    std::string text;
    TADOConnection c(connection);
    for (const char* sql :
         {"SELECT logged(5)", "SELECT s, logged(6) FROM v WHERE id = 1", "SELECT NEXTVAL(numbers)",
          "SELECT @n := COALESCE(@n, 0) + 1", "SELECT @n", "SELECT SQL_CALC_FOUND_ROWS id FROM v LIMIT 1",
          "SELECT FOUND_ROWS()", "UPDATE v SET s = CONCAT(s, s) WHERE id < 3", "SELECT ROW_COUNT()"}) {
      try {
        TADOQuery q(&c);
        q.SetSQL(QLatin1String(sql));
        q.Open();
        text += q.Active() && q.FieldCount() > 0 ? q.Fields(q.FieldCount() - 1).AsString().toStdString() : "-";
      } catch (const EADOError& e) {
        text += e.Message().section(QStringLiteral("\nStatement: "), 0, 0).left(60).toStdString();
      }
      text += '|';
    }
    return text;
  });
  ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
  EXPECT_EQ(outcome.Text, "5|6|1|1|1|1|3|-|2|");
  EXPECT_EQ(dovrin::test::ServerClientRows(server.Name(), QStringLiteral("SELECT n FROM calls ORDER BY n")),
            (std::vector<QStringList>{{QStringLiteral("5")}, {QStringLiteral("6")}}));
}

QStringList g_problems;
void KeepProblem(const QString& text) { g_problems << text; }

// A statement of the connection's set-up: a backslash is an ordinary character, or its failure's
// first line.
std::string SetUpStatement(TADOConnection& c) {
  try {
    TADOQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT 'a\\b', @@SESSION.sql_mode LIKE '%NO_BACKSLASH_ESCAPES%'"));
    q.Open();
    return (q.Fields(0).AsString() + u' ' + q.Fields(1).AsString()).toStdString();
  } catch (const EADOError& e) {
    return "failed: " + e.Message().section(u'\n', 0, 0).section(QStringLiteral(": "), -1).toStdString();
  }
}

// The server restarts between two statements of a connection. A data source that asks the MariaDB
// ODBC driver to reconnect by itself (the driver, left to it, ends the process or waits for good in
// the statement after), its flag bare or in braces, runs the next statement on a session that the
// connection opened anew with the set-up of its sessions, and the log says so. Through the MySQL
// driver, which does not reconnect by itself, that statement fails as one whose session is lost,
// and the next one runs on a session opened anew. Each connection runs in a process of its own,
// which goes on to its end.
TEST(AdoServerSerialTest, AConnectionMeetsARestartOfItsServer) {
  dovrin::test::ServerDatabase odbc("DOVRIN_ODBC_TEST");
  DOVRIN_REQUIRE_SERVER_DATABASE(odbc);
  dovrin::test::ServerDatabase mysql("DOVRIN_MYSQL_TEST");
  DOVRIN_REQUIRE_SERVER_DATABASE(mysql);
  const std::string reconnected = "a\\b 1|a\\b 1|a\\b 1|opened anew 1";
  const struct {
    const char* name;
    QString connection;
    std::string outcome;
  } cases[] = {
      {"AUTO_RECONNECT={1}", odbc.ConnectionString() + QStringLiteral(";AUTO_RECONNECT={1}"), reconnected},
      {"OPTION={4194304}", odbc.ConnectionString() + QStringLiteral(";OPTION={4194304}"), reconnected},
      {"AUTO_RECONNECT=1", odbc.ConnectionString() + QStringLiteral(";AUTO_RECONNECT=1"), reconnected},
      {"the MySQL driver", mysql.ConnectionString(),
       "a\\b 1|failed: Server has gone away (the session is lost; the connection opens anew with the next "
       "statement)|a\\b 1|opened anew 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = dovrin::test::RunInChild([&] {
      g_problems.clear();
      SetPlatformProblemSink(&KeepProblem);
      TADOConnection connection(c.connection);
      std::string text = SetUpStatement(connection);
      QString why;
      if (!dovrin::test::RestartTestServer(why)) return "no restart: " + why.toStdString();
      text += '|' + SetUpStatement(connection);
      text += '|' + SetUpStatement(connection);
      SetPlatformProblemSink(nullptr);
      return text + "|opened anew " +
             std::to_string(g_problems.filter(QStringLiteral("the connection was opened anew")).size()) + "\n" +
             g_problems.join(u'\n').toStdString();
    });
    ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text.substr(0, outcome.Text.find('\n')), c.outcome) << outcome.Text;
  }
}

}  // namespace
