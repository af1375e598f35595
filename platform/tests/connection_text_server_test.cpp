#include "platform/ado.h"

#include <gtest/gtest.h>

#include "tests/support/odbc_driver_alone.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"

namespace {

using dovrin::test::ConnectWithTheDriverAlone;
using dovrin::test::DriverAloneSession;

// What the database layer connects to with a connection text: the same three facts as the judge.
DriverAloneSession ConnectWithTheLayer(const QString& text) {
  DriverAloneSession session;
  try {
    TADOConnection c(text);
    TADOQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT DATABASE(), CURRENT_USER()"));
    q.Open();
    session.Connected = true;
    session.Database = q.Fields(0).IsNull() ? QStringLiteral("NULL") : q.Fields(0).AsString();
    session.User = q.Fields(1).AsString();
  } catch (const EADOError& e) {
    session.Error = e.Message();
  }
  return session;
}

// Texts written as users write them, through the test server's data source and without one, each
// opened by the layer and by the MariaDB ODBC driver alone: the layer connects where the driver
// connects, to the same database as the same user, and fails where it fails. The ADO texts that
// the program keeps may quote a value; the driver is given it in braces.
TEST(ConnectionTextServerTest, TheLayerConnectsWhereTheDriverAloneConnects) {
  dovrin::test::ServerDatabase server("DOVRIN_ODBC_TEST");
  DOVRIN_REQUIRE_SERVER_DATABASE(server);
  const QString socket = TADOConnectionString(qEnvironmentVariable("DOVRIN_MYSQL_TEST")).Value(QStringLiteral("Socket"));
  ASSERT_FALSE(socket.isEmpty());
  // Users of their own, whose passwords hold what a text must enclose.
  const QString sommer = server.Name() + QStringLiteral("_s");
  const QString brace = server.Name() + QStringLiteral("_b");
  dovrin::test::ServerClientRows(server.Name(), QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'Sommer;2024!'; "
                                                               "CREATE USER '%2'@'localhost' IDENTIFIED BY 'ab}cd'")
                                                    .arg(sommer, brace));
  const struct {
    const char* name;
    const char* layer;
    const char* driver;  // where it differs from the layer's
  } cases[] = {
      {"braces, one doubled", "DSN=DovrinTest;UID=dovrin;PWD={Dovrin;Test}}1};Database={%D}", nullptr},
      {"ADO quotes", "Provider=MSDASQL;DSN=DovrinTest;UID=dovrin;PWD=\"Dovrin;Test}1\";Database='%D'",
       "DSN=DovrinTest;UID=dovrin;PWD={Dovrin;Test}}1};Database=%D"},
      {"blanks and letter case", "DSN=DovrinTest; uid = dovrin ; pwd = {Dovrin;Test}}1} ; database = %D ", nullptr},
      {"a repeated key", "DSN=DovrinTest;UID=dovrin;PWD={Dovrin;Test}}1};Database=dovrin_test;Database=%D", nullptr},
      {"two names of one setting", "DSN=DovrinTest;UID=dovrin;PWD={Dovrin;Test}}1};Database=dovrin_test;DB=%D", nullptr},
      {"a wrong password first", "DSN=DovrinTest;UID=dovrin;PWD=wrong;PWD={Dovrin;Test}}1};Database=%D", nullptr},
      {"a wrong password last", "DSN=DovrinTest;UID=dovrin;PWD={Dovrin;Test}}1};PWD=wrong;Database=%D", nullptr},
      {"a password with ; in braces", "DSN=DovrinTest;UID=%S;PWD={Sommer;2024!}", nullptr},
      {"a password with ; in quotes", "Provider=MSDASQL;DSN=DovrinTest;UID=%S;PWD=\"Sommer;2024!\"",
       "DSN=DovrinTest;UID=%S;PWD={Sommer;2024!}"},
      {"a password with } in braces", "DSN=DovrinTest;UID=%B;PWD={ab}}cd}", nullptr},
      {"no data source, braces", "Driver={MariaDB Unicode};Socket=%K;UID=dovrin;PWD={Dovrin;Test}}1};Database={%D}",
       nullptr},
      {"no data source, ADO quotes",
       "Provider=MSDASQL;Driver={MariaDB Unicode};Socket=%K;UID=dovrin;PWD=\"Dovrin;Test}1\";Database=\"%D\"",
       "Driver={MariaDB Unicode};Socket=%K;UID=dovrin;PWD={Dovrin;Test}}1};Database=%D"},
      {"no data source, repeated keys",
       "Driver={MariaDB Unicode};Socket=%K;UID=nobody;UID=dovrin;PWD={Dovrin;Test}}1};Database=dovrin_test;DB=%D",
       nullptr},
      {"no data source, a password with ; and one with }", "Driver={MariaDB Unicode};Socket=%K;UID=%S;PWD={Sommer;2024!}",
       nullptr},
      {"no data source, a password with }", "Driver={MariaDB Unicode};Socket=%K;UID=%B;PWD={ab}}cd}", nullptr},
      {"no data source, a wrong password last",
       "Driver={MariaDB Unicode};Socket=%K;UID=dovrin;PWD={Dovrin;Test}}1};PWD=wrong", nullptr},
  };
  auto filled = [&](const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1String("%D"), server.Name())
        .replace(QLatin1String("%S"), sommer)
        .replace(QLatin1String("%B"), brace)
        .replace(QLatin1String("%K"), socket);
  };
  int connected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DriverAloneSession judge = ConnectWithTheDriverAlone(filled(c.driver ? c.driver : c.layer));
    const DriverAloneSession layer = ConnectWithTheLayer(filled(c.layer));
    EXPECT_EQ(layer.Connected, judge.Connected) << "layer: " << layer.Error.toStdString()
                                                << "\ndriver: " << judge.Error.toStdString();
    EXPECT_EQ(layer.Database, judge.Database);
    EXPECT_EQ(layer.User, judge.User);
    connected += judge.Connected ? 1 : 0;
  }
  // The driver connects with all but the two texts that end with a wrong password.
  EXPECT_EQ(connected, static_cast<int>(std::size(cases)) - 2);
  dovrin::test::ServerClientRows(server.Name(), QStringLiteral("DROP USER '%1'@'localhost', '%2'@'localhost'").arg(sommer, brace));
}

}  // namespace
