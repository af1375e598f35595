#include "platform/ado.h"

#include <gtest/gtest.h>

#include "tests/support/address_limit.h"
#include "tests/support/qt_printers.h"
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

}  // namespace
