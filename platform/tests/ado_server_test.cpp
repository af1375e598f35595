// Values with parameters through the layer on both roads to a MySQL-family server, the MySQL
// driver (DOVRIN_MYSQL_TEST) and ODBC (DOVRIN_ODBC_TEST), each read back by the server's own
// client. DOVRIN_EXPECTED_MYSQL_CLIENT names the client library that the MySQL driver must have
// loaded (scripts/with_mysql_client.sh runs these tests with another release of it).
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "platform/ado.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"

namespace {

class AdoServerTest : public dovrin::test::ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_.Execute(
        QStringLiteral("CREATE TABLE v (id int PRIMARY KEY, s longtext, b longblob, d date, dt datetime(3), "
                       "tm time(3))"));
  }

  // The rows of a statement as the server's client "mariadb" prints them, NULL as "NULL".
  std::vector<QStringList> Client(const QString& sql) {
    // Both roads lead to one server; the MySQL road's string says where it is.
    const TADOConnectionString items(qEnvironmentVariable("DOVRIN_MYSQL_TEST"));
    QString program = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("mysql"));
    QStringList arguments{QStringLiteral("--no-defaults"),
                          QStringLiteral("--batch"),
                          QStringLiteral("--skip-column-names"),
                          QStringLiteral("--user=") + items.Value(QStringLiteral("UID")),
                          QStringLiteral("--database=") + server_->Name(),
                          QStringLiteral("--execute=") + sql};
    if (items.Has(QStringLiteral("Socket")))
      arguments << QStringLiteral("--socket=") + items.Value(QStringLiteral("Socket"));
    if (items.Has(QStringLiteral("SERVER")))
      arguments << QStringLiteral("--host=") + items.Value(QStringLiteral("SERVER"));
    if (items.Has(QStringLiteral("PORT"))) arguments << QStringLiteral("--port=") + items.Value(QStringLiteral("PORT"));
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), items.Value(QStringLiteral("PWD")));
    client.setProcessEnvironment(environment);
    client.start(program, arguments);
    std::vector<QStringList> rows;
    if (!client.waitForFinished(60000) || client.exitCode() != 0) {
      ADD_FAILURE() << "the server's client failed: " << client.readAllStandardError().toStdString();
      return rows;
    }
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) rows.push_back(line.split(u'\t'));
    return rows;
  }

  int Insert(const QString& sql, const std::vector<std::pair<QString, QVariant>>& values, TADOConnection* c = nullptr) {
    TADOCommand cmd(c ? c : &db_);
    cmd.SetCommandText(sql);
    for (const auto& [name, value] : values) cmd.Parameters().SetValue(name, value);
    return cmd.Execute();
  }

  bool IsOdbc() const { return GetParam().variable == std::string("DOVRIN_ODBC_TEST"); }
};

// Each value in its column, as the server holds it: HEX and LENGTH of texts and bytes, the
// server's own text of dates and times, NULL for every kind of null.
TEST_P(AdoServerTest, ValuesAreStoredAsGiven) {
  struct Case {
    const char* name;
    const char* column;
    QVariant value;
    const char* stored;  // HEX(column) for s and b, CAST(column AS CHAR) for the others; "NULL"
    const char* length;  // LENGTH(column)
  };
  const QString text = QStringLiteral("Ä'\\") + QChar(0) + QStringLiteral("€") + QString::fromUcs4(U"\U0001D11E", 1);
  const Case cases[] = {
      {"text", "s", text, "C384275C00E282ACF09D849E", "12"},
      // UTF-16 units whose low byte is 0xD8 to 0xDB, which the MariaDB ODBC driver takes for first
      // halves of surrogate pairs: U+00D8 to U+00DB, U+04D8, and U+1F4D8 (its low half DCD8).
      {"units the ODBC driver takes for halves of pairs", "s",
       QStringLiteral("\u00D8\u00D9\u00DA\u00DB\u04D8") + QString::fromUcs4(U"\U0001F4D8", 1),
       "C398C399C39AC39BD398F09F9398", "14"},
      {"thirty characters", "s", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"),
       "6162636465666768696A6B6C6D6E6F707172737475767778797A30313233", "30"},
      {"empty text", "s", QStringLiteral(""), "", "0"},
      {"null text", "s", QString(), "NULL", "NULL"},
      {"bytes", "b", QByteArray("\x00\xff'\\", 4), "00FF275C", "4"},
      {"empty bytes", "b", QByteArray(""), "", "0"},
      {"null bytes", "b", QByteArray(), "NULL", "NULL"},
      {"no value", "s", QVariant(), "NULL", "NULL"},
      {"date", "d", QDate(2024, 2, 29), "2024-02-29", "10"},
      {"null date", "d", QDate(), "NULL", "NULL"},
      {"date and time", "dt", QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678)), "2024-02-29 13:14:15.678", "23"},
      {"null date and time", "dt", QDateTime(), "NULL", "NULL"},
      {"time", "tm", QTime(13, 14, 15, 678), "13:14:15.678", "12"},
      {"null time", "tm", QTime(), "NULL", "NULL"},
  };
  int id = 0;
  for (const Case& c : cases) {
    ++id;
    EXPECT_EQ(Insert(QStringLiteral("INSERT INTO v (id, %1) VALUES (:id, :value)").arg(QLatin1String(c.column)),
                     {{QStringLiteral("id"), id}, {QStringLiteral("value"), c.value}}),
              1)
        << c.name;
    const QString column = QLatin1String(c.column);
    const bool bytes = column == u"s" || column == u"b";
    const QString shown =
        bytes ? QStringLiteral("HEX(%1)").arg(column) : QStringLiteral("CAST(%1 AS CHAR)").arg(column);
    const auto rows =
        Client(QStringLiteral("SELECT %1, LENGTH(%2), %2 IS NULL FROM v WHERE id = %3").arg(shown, column).arg(id));
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_EQ(rows[0], (QStringList{QString::fromLatin1(c.stored), QString::fromLatin1(c.length),
                                    qstrcmp(c.stored, "NULL") == 0 ? QStringLiteral("1") : QStringLiteral("0")}))
        << c.name;
  }

  // Read back through the layer by statements with parameters, dates included.
  TADOQuery q(&db_);
  q.SetSQL(QStringLiteral("SELECT s, b, d, dt, :p AS p, HEX(:p) AS h FROM v WHERE id IN (3, 6, 10, 12) ORDER BY id"));
  q.Parameters().SetValue(QStringLiteral("p"), text);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(q.FieldByName(QStringLiteral("s")).AsString(), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("h")).AsString(), QStringLiteral("C384275C00E282ACF09D849E"));
  // QtSql's ODBC driver of this release ends a text it reads at its first NUL character.
  EXPECT_EQ(q.FieldByName(QStringLiteral("p")).AsString(),
            GetParam().variable == std::string("DOVRIN_ODBC_TEST") ? text.left(3) : text);
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsBytes(), QByteArray("\x00\xff'\\", 4));
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("d")).Value().toDate(), QDate(2024, 2, 29));
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("dt")).Value().toDateTime(),
            QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678)));
}

// Values far above half the server's packet limit (16 MiB here) are stored whole.
TEST_P(AdoServerTest, LargeValuesAreStoredWhole) {
  QByteArray utf8;
  utf8.reserve(15'000'000);
  while (utf8.size() < 15'000'000 - 10) utf8 += "Daten 'ä' ";
  const QByteArray bytes = QByteArray(15'000'000, '\x01') + QByteArray("\x00\xff", 2);
  // One statement each: the server's packet holds one of them.
  ASSERT_EQ(
      Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (1, :s)"), {{QStringLiteral("s"), QString::fromUtf8(utf8)}}),
      1);
  ASSERT_EQ(Insert(QStringLiteral("UPDATE v SET b = :b WHERE id = 1"), {{QStringLiteral("b"), bytes}}), 1);
  const auto rows = Client(QStringLiteral("SELECT LENGTH(s), SHA2(s, 256), LENGTH(b), SHA2(b, 256) FROM v"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0],
            (QStringList{QString::number(utf8.size()),
                         QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex()),
                         QString::number(bytes.size()),
                         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}));
}

// Quotes in comments end no literal, and a literal that looks like a parameter stays as written.
TEST_P(AdoServerTest, CommentsAndLiteralsStayAsWritten) {
  const char* comments[] = {"-- it's\n", "/* it's */", "# it's\n", "/* \"it`s [ */"};
  int id = 0;
  for (const char* comment : comments) {
    ++id;
    ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s, b) VALUES (:id, %1':B', :b)").arg(QLatin1String(comment)),
                     {{QStringLiteral("id"), id}, {QStringLiteral("b"), QByteArray("B")}}),
              1)
        << comment;
    EXPECT_EQ(Client(QStringLiteral("SELECT HEX(s), HEX(b) FROM v WHERE id = %1").arg(id)),
              (std::vector<QStringList>{{QStringLiteral("3A42"), QStringLiteral("42")}}))
        << comment;
  }
}

// A parameter without a value and a text that no character set holds are refused, and nothing
// of the statement is stored.
TEST_P(AdoServerTest, StatementsThatCannotRunAreRefused) {
  struct Case {
    const char* name;
    QVariant text;
    const char* message;
  };
  const Case cases[] = {
      {"missing", QVariant(), "Parameter s has no value"},
      {"lone high surrogate", QString(QChar(0xD834)) + QStringLiteral("x"), "half of a surrogate pair"},
      {"lone low surrogate", QStringLiteral("x") + QChar(0xDD1E), "half of a surrogate pair"},
  };
  for (const Case& c : cases) {
    TADOCommand cmd(&db_);
    cmd.SetCommandText(QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)"));
    cmd.Parameters().SetValue(QStringLiteral("id"), 1);
    if (c.text.isValid()) cmd.Parameters().SetValue(QStringLiteral("s"), c.text);
    try {
      cmd.Execute();
      ADD_FAILURE() << c.name << ": the statement ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.name << ": " << e.Message().toStdString();
    }
  }
  EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM v")), (std::vector<QStringList>{{QStringLiteral("0")}}));
}

// Where the session of an ODBC connection takes no UTF-8, a text that the driver cannot pass
// whole in UTF-16 is refused, and nothing of it is stored; other texts are stored as before.
TEST_P(AdoServerTest, TextsTheOdbcDriverWouldCutAreRefusedWhereTheSessionTakesNoUtf8) {
  if (!IsOdbc()) GTEST_SKIP() << "the MySQL driver takes every text in UTF-8";
  TADOConnection c(server_->ConnectionString() + QStringLiteral(";CHARSET=latin1"));
  c.Open();
  const QString insert = QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)");
  try {
    Insert(insert, {{QStringLiteral("id"), 1}, {QStringLiteral("s"), QStringLiteral("\u00D8re")}}, &c);
    ADD_FAILURE() << "the statement ran";
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("cannot pass"))) << e.Message().toStdString();
  }
  EXPECT_EQ(Insert(insert, {{QStringLiteral("id"), 2}, {QStringLiteral("s"), QStringLiteral("\u00E4re")}}, &c), 1);
  EXPECT_EQ(Client(QStringLiteral("SELECT id, HEX(s) FROM v")),
            (std::vector<QStringList>{{QStringLiteral("2"), QStringLiteral("C3A47265")}}));
}

// The MySQL driver runs on the client library the run names.
TEST_P(AdoServerTest, TheMySqlDriverLoadsTheNamedClientLibrary) {
  const QString expected = qEnvironmentVariable("DOVRIN_EXPECTED_MYSQL_CLIENT");
  if (expected.isEmpty() || db_.Provider() != TADOProvider::MySQL) GTEST_SKIP() << "no client library named";
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  QStringList loaded;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    if (line.contains("libmariadb.so") || line.contains("libmysqlclient.so")) {
      const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
      if (!loaded.contains(path)) loaded << path;
    }
  }
  EXPECT_EQ(loaded, QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(Roads, AdoServerTest,
                         ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
