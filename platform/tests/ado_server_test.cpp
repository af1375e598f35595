// Values with parameters through the layer on both roads to a MySQL-family server, the MySQL
// driver (DOVRIN_MYSQL_TEST) and ODBC (DOVRIN_ODBC_TEST), each read back by the server's own
// client. DOVRIN_EXPECTED_MYSQL_CLIENT names the client library that the MySQL driver must have
// loaded (scripts/with_mysql_client.sh runs these tests with another release of it).
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ado.h"
#include "platform/problem_report.h"
#include "tests/support/address_limit.h"
#include "tests/support/qt_printers.h"
#include "tests/support/raw_server_session.h"
#include "tests/support/server_database.h"
#include "tests/support/wait_for.h"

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

  int Insert(const QString& sql, const std::vector<std::pair<QString, QVariant>>& values, TADOConnection* c = nullptr) {
    TADOCommand cmd(c ? c : &db_);
    cmd.SetCommandText(sql);
    for (const auto& [name, value] : values) cmd.Parameters().SetValue(name, value);
    return cmd.Execute();
  }

  bool IsOdbc() const { return GetParam().variable == std::string("DOVRIN_ODBC_TEST"); }

  // A text of two statements is refused whole on the connection, with parameters or without, and
  // the connection answers on; a closing ";" ends the one statement.
  void ExpectOneStatementPerCall(TADOConnection& c) {
    const char* second = "; CREATE TABLE made (i int)";
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO v (id) VALUES (1)") + QLatin1String(second)), EADOError);
    EXPECT_THROW(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (2, :s)") + QLatin1String(second),
                        {{QStringLiteral("s"), QStringLiteral("x")}}, &c),
                 EADOError);
    TADOQuery two(&c);
    two.SetSQL(QStringLiteral("SELECT 1") + QLatin1String(second));
    EXPECT_THROW(two.Open(), EADOError);
    two.SetSQL(QStringLiteral("SELECT :p") + QLatin1String(second));
    two.Parameters().SetValue(QStringLiteral("p"), 1);
    EXPECT_THROW(two.Open(), EADOError);
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM v")), (std::vector<QStringList>{{QStringLiteral("0")}}));
    EXPECT_EQ(Client(QStringLiteral("SHOW TABLES LIKE 'made'")), std::vector<QStringList>());
    EXPECT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id) VALUES (3);")), 1);
    TADOQuery one(&c);
    one.SetSQL(QStringLiteral("SELECT COUNT(*) FROM v; "));
    one.Open();
    EXPECT_EQ(one.Fields(0).AsInteger(), 1);
  }

  // Every tricky text (all of them unless the texts are given), every byte and empty bytes given
  // as parameters on the connection: each is stored as given, found by a statement that returns
  // rows and given back by it, and none is read as SQL. The table holds 23 rows, of which each
  // value finds its own one.
  void ExpectValuesMeanTheSame(TADOConnection& c,
                               const std::vector<dovrin::test::TrickyText>& texts = dovrin::test::TrickyTexts()) {
    QByteArray bytes;
    QString bytesHex;
    for (int i = 0; i < 256; ++i) {
      bytes += char(i);
      bytesHex += QStringLiteral("%1").arg(i, 2, 16, QChar(u'0')).toUpper();
    }
    c.Execute(QStringLiteral("DELETE FROM v"));
    const int n = static_cast<int>(texts.size());
    const QString insert = QStringLiteral("INSERT INTO v (id, s, b) VALUES (:id, :s, :b)");
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(Insert(insert, {{"id", i + 1}, {"s", texts[i].text}, {"b", QByteArray()}}, &c), 1) << texts[i].name;
    ASSERT_EQ(Insert(insert, {{"id", n + 1}, {"s", QString()}, {"b", bytes}}, &c), 1);
    ASSERT_EQ(Insert(insert, {{"id", n + 2}, {"s", QString()}, {"b", QByteArray("")}}, &c), 1);
    for (int id = n + 3; id <= 23; ++id)
      ASSERT_EQ(Insert(insert, {{"id", id}, {"s", QStringLiteral("row %1").arg(id)}, {"b", QByteArray()}}, &c), 1);

    std::vector<QStringList> stored;
    for (int i = 0; i < n; ++i) stored.push_back({QString::number(i + 1), texts[i].hex});
    stored.push_back({QString::number(n + 1), bytesHex});
    stored.push_back({QString::number(n + 2), QString()});
    EXPECT_EQ(Client(QStringLiteral("SELECT id, COALESCE(HEX(s), HEX(b)) FROM v WHERE id <= %1 ORDER BY id").arg(n + 2)),
              stored);

    for (int i = 0; i < n; ++i) {
      TADOQuery q(&c);
      q.SetSQL(QStringLiteral("SELECT id, HEX(:p) AS h FROM v WHERE s = :p ORDER BY id"));
      q.Parameters().SetValue(QStringLiteral("p"), texts[i].text);
      q.Open();
      ASSERT_EQ(q.RecordCount(), 1) << texts[i].name;
      EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), i + 1) << texts[i].name;
      EXPECT_EQ(q.FieldByName(QStringLiteral("h")).AsString(), texts[i].hex) << texts[i].name;
    }
    const std::pair<QByteArray, QString> values[] = {{bytes, bytesHex}, {QByteArray(""), QString()}};
    for (int k = 0; k < 2; ++k) {
      TADOQuery q(&c);
      q.SetSQL(QStringLiteral("SELECT id, HEX(:p) AS h FROM v WHERE b = :p"));
      q.Parameters().SetValue(QStringLiteral("p"), values[k].first);
      q.Open();
      ASSERT_EQ(q.RecordCount(), 1) << k;
      EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), n + 1 + k);
      EXPECT_EQ(q.FieldByName(QStringLiteral("h")).AsString(), values[k].second);
    }
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM v")), (std::vector<QStringList>{{QStringLiteral("23")}}));
    EXPECT_EQ(Client(QStringLiteral("SHOW TABLES LIKE 'made'")), std::vector<QStringList>());
  }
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

// A large value that the driver hands over and that finds no room in memory is refused as a failure
// of resources, with a reason beginning "Memory allocation failed : " whatever the client library
// reports ("Client run out of memory", "Lost connection to server during query" where it found no
// room for the server's packet, the ODBC driver's "Memory allocation error"), never the end of the
// program nor a value read as empty or a result without rows; the connection answers its next
// statement in its set-up session, opened anew where the client library dropped the old one. Read
// in a child process whose address space is bounded to what it has mapped and a room, at rooms from
// too little to enough, and through the room where the MariaDB ODBC driver of Debian 12 ended the
// process (between once and twice the value).
TEST_P(AdoServerTest, ALargeValueWithoutRoomIsRefusedForMemory) {
  constexpr int kSize = 15'000'000;
  ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (1, :s)"),
                   {{QStringLiteral("s"), QString(kSize, u'x')}}),
            1);
  // The driver's libraries are loaded before the bound, as they are in a program that has read before.
  const QString connection = server_->ConnectionString();
  const std::string memory = "refused, a resource: Memory allocation failed : ";
  int refused = 0;
  int read = 0;
  for (const double room : {0.5, 1.0, 1.2, 1.5, 1.8, 2.0, 2.5, 3.0, 4.0, 6.0, 12.0}) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * kSize), [&connection] {
      std::string text;
      TADOConnection c;
      c.SetConnectionString(connection);
      for (const char* sql : {"SELECT s FROM v WHERE id = 1", "SELECT @@SESSION.sql_mode"}) {
        try {
          TADOQuery q(&c);
          q.SetSQL(QLatin1String(sql));
          q.Open();
          const QString value = q.Fields(0).AsString();
          text += sql[7] == 's' ? "read " + std::to_string(value.size()) : "mode " + value.toStdString();
        } catch (const EADOError& e) {
          text += std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") +
                  e.Message().section(QStringLiteral("\nStatement: "), 0, 0).toStdString();
        }
        text += '\x1e';
      }
      return text;
    });
    const std::string name = "room for " + std::to_string(room) + " times the value";
    ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    const std::string value = outcome.Text.substr(0, outcome.Text.find('\x1e'));
    const std::string next = outcome.Text.substr(value.size() + 1);
    if (value.rfind("read ", 0) == 0) {
      EXPECT_EQ(value, "read " + std::to_string(kSize)) << name;
      ++read;
    } else {
      ++refused;
      EXPECT_EQ(value.rfind(memory, 0), 0u) << name << ": " << value.substr(0, 300);
    }
    // The session reads texts as it was set up, also where it was opened anew. Through ODBC, the
    // statement may be refused before it is sent where the room left would not hold a value of the
    // server's largest packet.
    const bool setUp = next.rfind("mode ", 0) == 0 && next.find("NO_BACKSLASH_ESCAPES") != std::string::npos;
    EXPECT_TRUE(setUp || (IsOdbc() && next.rfind(memory, 0) == 0)) << name << ": " << next.substr(0, 300);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

// A session that the server ends under the connection is told as lost, as a failure of resources,
// and the connection opens anew, set up, with its next statement. A transaction under way went with
// the session: its further statements and its commit are refused, never taken for done, and after
// its rollback the connection works again; the server's own client finds nothing of it.
TEST_P(AdoServerTest, ALostSessionOpensAnewWithItsSetUp) {
  auto session = [&] {
    TADOQuery q(&db_);
    q.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    q.Open();
    return q.Fields(0).AsLargeInt();
  };
  // The session may answer once more before the server has closed it: the loss comes with one of
  // the next statements.
  auto killAndFindTheLoss = [&](const QString& sql) {
    const qint64 ended = session();
    TADOConnection(server_->ConnectionString()).Execute(QStringLiteral("KILL ") + QString::number(ended));
    std::optional<EADOError> failure;
    EXPECT_TRUE(dovrin::test::LookUntil([&] {
      try {
        db_.Execute(sql);
        return false;
      } catch (const EADOError& e) {
        failure = e;
        return true;
      }
    }));
    return failure;
  };
  const auto outside = killAndFindTheLoss(QStringLiteral("DO 1"));
  ASSERT_TRUE(outside);
  EXPECT_TRUE(outside->ResourceFailure()) << outside->Message().toStdString();
  EXPECT_TRUE(outside->Message().contains(QLatin1String("the session is lost"))) << outside->Message().toStdString();
  const qint64 opened = session();
  TADOQuery mode(&db_);
  mode.SetSQL(QStringLiteral("SELECT @@SESSION.sql_mode"));
  mode.Open();
  EXPECT_TRUE(mode.Fields(0).AsString().contains(QLatin1String("NO_BACKSLASH_ESCAPES"))) << mode.Fields(0).AsString().toStdString();

  db_.BeginTrans();
  db_.Execute(QStringLiteral("INSERT INTO v (id) VALUES (1)"));
  const auto inside = killAndFindTheLoss(QStringLiteral("DO 1"));
  ASSERT_TRUE(inside);
  EXPECT_TRUE(inside->ResourceFailure()) << inside->Message().toStdString();
  EXPECT_THROW(db_.Execute(QStringLiteral("INSERT INTO v (id) VALUES (100)")), EADOError);
  EXPECT_THROW(db_.CommitTrans(), EADOError);
  EXPECT_TRUE(db_.InTransaction());
  db_.RollbackTrans();
  EXPECT_EQ(db_.Execute(QStringLiteral("INSERT INTO v (id) VALUES (200)")), 1);
  EXPECT_NE(session(), opened);
  EXPECT_EQ(Client(QStringLiteral("SELECT id FROM v ORDER BY id")), (std::vector<QStringList>{{QStringLiteral("200")}}));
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

// A versioned comment is read as the server reads it: "/*!NNNNN … */" and MariaDB's
// "/*M!NNNNNN … */" hold statement text where the server's version (10.11.19 is 101119) is NNNNNN or
// above, and are comments otherwise (MariaDB skips MySQL's "/*!50700" to "/*!99999" whatever its
// version, and reads one comment nested in a skipped one). A placeholder in statement text takes
// its value; one in a comment is no placeholder, and a quote in a comment opens no literal.
TEST_P(AdoServerTest, PlaceholdersAreFoundAsTheServerReadsVersionedComments) {
  const QString version = Client(QStringLiteral("SELECT VERSION()")).at(0).at(0);
  ASSERT_TRUE(version.contains(QLatin1String("MariaDB"))) << version.toStdString();
  const QStringList parts = version.section(u'-', 0, 0).split(u'.');
  ASSERT_EQ(parts.size(), 3) << version.toStdString();
  const int server = parts[0].toInt() * 10000 + parts[1].toInt() * 100 + parts[2].toInt();
  const QString at = QString::number(server), above = QString::number(server + 1);
  const QStringList both{QStringLiteral("1"), QStringLiteral("7")}, one{QStringLiteral("1")};
  const struct {
    QString sql;
    QStringList row;
  } cases[] = {
      {QStringLiteral("SELECT 1 /*M!999999 it's */, :a"), both},
      {QStringLiteral("SELECT 1 /*M!999999 it's */, :a -- it's"), both},
      {QStringLiteral("SELECT 1 /*M!999999 , :a */"), one},
      {QStringLiteral("SELECT 1 /*M!100000 , :a */"), both},
      {QStringLiteral("SELECT 1 /*M!") + at + QStringLiteral(" , :a */"), both},
      {QStringLiteral("SELECT 1 /*M!") + above + QStringLiteral(" , :a */"), one},
      {QStringLiteral("SELECT 1 /*!") + at + QStringLiteral(" , :a */"), both},
      {QStringLiteral("SELECT 1 /*!") + above + QStringLiteral(" , :a */"), one},
      {QStringLiteral("SELECT 1 /*M! , :a */"), both},
      {QStringLiteral("SELECT 1 /*! , :a */"), both},
      {QStringLiteral("SELECT 1 /*!50699 , :a */"), both},
      {QStringLiteral("SELECT 1 /*!50700 , :a */"), one},
      {QStringLiteral("SELECT 1 /*!99999 it's */, :a"), both},
      {QStringLiteral("SELECT 1 /*M!50700 , :a */"), both},
      {QStringLiteral("SELECT 1 /*M!12345 , :a */"), both},
      {QStringLiteral("SELECT 1 /*m!999999 , :a */"), one},
      {QStringLiteral("SELECT 1 /*M!999999 /* it's */ , :a */, :a"), both},
      {QStringLiteral("SELECT 1 /*! , :a /* it's */ */"), both},
      {QStringLiteral("SELECT 1 /*!100000 , :a /*M!999999 , :a */ */"), both},
  };
  // A statement that the ODBC driver prepares on its own finds its value too.
  TADOCommand set(&db_);
  set.SetCommandText(QStringLiteral("SET @h = 10 /*!50000 + :a */"));
  set.Parameters().SetValue(QStringLiteral("a"), 1000);
  set.Execute();
  TADOQuery h(&db_);
  h.SetSQL(QStringLiteral("SELECT @h"));
  h.Open();
  EXPECT_EQ(h.Fields(0).AsInteger(), 1010);
  for (const auto& c : cases) {
    TADOQuery q(&db_);
    q.SetSQL(c.sql);
    q.Parameters().SetValue(QStringLiteral("a"), 7);
    try {
      q.Open();
      QStringList row;
      for (int i = 0; i < q.FieldCount(); ++i) row << q.Fields(i).AsString();
      EXPECT_EQ(row, c.row) << c.sql.toStdString();
    } catch (const EADOError& e) {
      ADD_FAILURE() << c.sql.toStdString() << ": " << e.Message().toStdString();
    }
  }
}

// A parameter without a value and a text that no character set holds are refused, whatever kind
// of value carries the text, by statements that store and by statements that return rows, as is
// a statement whose own text holds such a text, and nothing of the statement is stored.
TEST_P(AdoServerTest, StatementsThatCannotRunAreRefused) {
  struct Case {
    const char* name;
    QVariant text;
    const char* message;
  };
  const QChar high(0xD834), low(0xDD1E);
  const Case cases[] = {
      {"missing", QVariant(), "Parameter s has no value"},
      {"lone high surrogate", QString(high) + QStringLiteral("x"), "half of a surrogate pair"},
      {"lone low surrogate", QStringLiteral("x") + low, "half of a surrogate pair"},
      {"high surrogate as a character", QVariant::fromValue(high), "half of a surrogate pair"},
      {"low surrogate as a character", QVariant::fromValue(low), "half of a surrogate pair"},
      {"lone surrogate in a list of one text", QStringList{QString(low)}, "half of a surrogate pair"},
  };
  const char* statements[] = {"INSERT INTO v (id, s) VALUES (:id, :s)", "SELECT id FROM v WHERE id = :id OR s = :s"};
  for (const char* statement : statements) {
    for (const Case& c : cases) {
      TADOQuery q(&db_);
      q.SetSQL(QString::fromLatin1(statement));
      q.Parameters().SetValue(QStringLiteral("id"), 1);
      if (c.text.isValid()) q.Parameters().SetValue(QStringLiteral("s"), c.text);
      try {
        if (q.SQL().startsWith(QLatin1String("SELECT")))
          q.Open();
        else
          q.ExecSQL();
        ADD_FAILURE() << c.name << ": " << statement << " ran";
      } catch (const EADOError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.name << ": " << e.Message().toStdString();
      }
    }
  }
  // Nor does a statement whose own text holds such a text.
  for (const QString& text : {QString(high) + QStringLiteral("x"), QStringLiteral("x") + low}) {
    try {
      db_.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (1, '%1')").arg(text));
      ADD_FAILURE() << "the statement ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String("cannot be stored")) &&
                  e.Message().contains(QLatin1String("half of a surrogate pair")))
          << e.Message().toStdString();
    }
  }
  EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM v")), (std::vector<QStringList>{{QStringLiteral("0")}}));
  // A surrogate pair whole, as a text or in a list of one text, is a character like any other.
  const QString pair = QString(high) + low;
  EXPECT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (1, :s)"), {{QStringLiteral("s"), QStringList{pair}}}), 1);
  EXPECT_EQ(Client(QStringLiteral("SELECT HEX(s) FROM v")), (std::vector<QStringList>{{QStringLiteral("F09D849E")}}));
}

// In a session whose sql_mode was changed beside the layer (through the layer, a statement that
// changes how the session reads texts is refused), a value given as a parameter still means what
// it meant.
TEST_P(AdoServerTest, ValuesMeanTheSameInEverySessionMode) {
  for (const char* mode : dovrin::test::kSessionModes) {
    SCOPED_TRACE(mode);
    dovrin::test::SetSessionModeBesideTheLayer(db_, QLatin1String(mode));
    ExpectValuesMeanTheSame(db_);
    if (HasFatalFailure()) return;
  }
}

// An ODBC data source that asks the driver to reconnect after its session was ended gets a session
// of its own, which the connection opens; the values still mean what they meant.
TEST_P(AdoServerTest, ValuesMeanTheSameAfterTheConnectionReconnected) {
  if (!IsOdbc()) GTEST_SKIP() << "the MySQL driver of the layer never reconnects by itself";
  TADOConnection c(server_->ConnectionString() + QStringLiteral(";AUTO_RECONNECT=1"));
  c.Open();
  QString why;
  ASSERT_TRUE(dovrin::test::KillSessionUntilReconnected(c, server_->ConnectionString(), why)) << why.toStdString();
  ExpectValuesMeanTheSame(c);
}

QStringList g_problems;
void KeepProblem(const QString& text) { g_problems << text; }

// A data source that asks the MariaDB ODBC driver to reconnect by itself (AUTO_RECONNECT, or its
// bit in OPTION, in every spelling the driver takes; the driver ends the process in the statement
// after its own reconnect) is
// reconnected by the connection, with the set-up of every session (a backslash an ordinary
// character, the data source's own initial statement), and the log says so. After the server
// ended the session, the next statement, of every kind, runs once on a new session. In a
// transaction, which ended with its session, a statement fails, and the transaction's rows stay
// unwritten; after it the connection reconnects. A statement whose session ends while it runs fails
// and is not run again, and the connection answers on.
TEST_P(AdoServerTest, ASourceThatAsksTheDriverToReconnectIsReconnectedByTheConnection) {
  if (!IsOdbc()) GTEST_SKIP() << "the MySQL driver of the layer never reconnects by itself";
  // Ends the connection's server session from the server's own client, and waits until the server
  // has closed it: a statement sent then cannot have reached it.
  auto endSession = [this](TADOConnection& c) {
    TADOQuery id(&c);
    id.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    id.Open();
    const QString ended = id.Fields(0).AsString();
    Client(QStringLiteral("KILL ") + ended);
    EXPECT_TRUE(dovrin::test::LookUntil([&] {
      return Client(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") + ended) ==
             std::vector<QStringList>{{QStringLiteral("0")}};
    }));
    return ended;
  };
  g_problems.clear();
  SetPlatformProblemSink(&KeepProblem);
  const char* sources[] = {";AUTO_RECONNECT=1", ";OPTION=4194304", ";AUTO_RECONNECT=1;INITSTMT={SET @own = 1}",
                           // The driver takes a value in braces as it takes it bare.
                           "; auto_reconnect = {1} ", ";OPTION={4194304}"};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    db_.Execute(QStringLiteral("DELETE FROM v"));
    TADOConnection c(server_->ConnectionString() + QLatin1String(source));
    c.Open();
    int id = 0;
    // The statements that find the session ended: rows through TADOQuery::Open and Execute, with
    // and without parameters, and a row written, which is written once.
    const std::function<void()> statements[] = {
        [&] {
          TADOQuery q(&c);
          q.SetSQL(QStringLiteral("SELECT 'a\\b', @@SESSION.sql_mode, @own"));
          q.Open();
          EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("a\\b"));
          EXPECT_TRUE(q.Fields(1).AsString().contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
          EXPECT_EQ(q.Fields(2).AsString(), QString::fromLatin1(std::strstr(source, "@own") ? "1" : ""));
        },
        [&] { EXPECT_EQ(c.Execute(QStringLiteral("SELECT 1")), 1); },
        [&] {
          TADOQuery q(&c);
          q.SetSQL(QStringLiteral("SELECT id FROM v WHERE s = :s"));
          q.Parameters().SetValue(QStringLiteral("s"), QStringLiteral("a\\b"));
          q.Open();
          EXPECT_EQ(q.RecordCount(), id);
        },
        [&] { EXPECT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (%1, 'a\\b')").arg(++id)), 1); },
        [&] {
          EXPECT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)"), {{"id", ++id}, {"s", "a\\b"}}, &c),
                    1);
        },
    };
    for (const auto& statement : statements) {
      const QString ended = endSession(c);
      try {
        statement();
      } catch (const EADOError& e) {
        ADD_FAILURE() << e.Message().toStdString();
      }
      TADOQuery now(&c);
      now.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
      now.Open();
      EXPECT_NE(now.Fields(0).AsString(), ended);
    }
    EXPECT_EQ(Client(QStringLiteral("SELECT id, HEX(s) FROM v ORDER BY id")),
              (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("615C62")},
                                        {QStringLiteral("2"), QStringLiteral("615C62")}}));
    // In a transaction.
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (10, 'lost')"));
    endSession(c);
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (11, 'lost')")), EADOError);
    try {
      c.RollbackTrans();
    } catch (const EADOError&) {
      // The transaction ended with its session.
    }
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (12, 'after')")), 1);
    EXPECT_EQ(Client(QStringLiteral("SELECT id FROM v WHERE id >= 10")),
              (std::vector<QStringList>{{QStringLiteral("12")}}));
  }
  SetPlatformProblemSink(nullptr);
  // One line for each session opened anew: five statements and one after the transaction, on
  // each of the sources.
  EXPECT_EQ(g_problems.size(), 6 * std::size(sources)) << g_problems.join(u'\n').toStdString();
  for (const QString& problem : g_problems)
    EXPECT_TRUE(problem.contains(QLatin1String("the connection was opened anew"))) << problem.toStdString();
  // A statement that the end of its session interrupts. A connection belongs to the thread that
  // opens it.
  std::atomic<qint64> running{0};
  QString failure;
  int after = -1;
  std::thread sleeper([&] {
    TADOConnection c(server_->ConnectionString() + QStringLiteral(";AUTO_RECONNECT=1"));
    try {
      TADOQuery id(&c);
      id.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
      id.Open();
      running = id.Fields(0).AsLargeInt();
      c.Execute(QStringLiteral("DO SLEEP(%1)").arg(dovrin::test::kHangSeconds));
    } catch (const EADOError& e) {
      failure = e.Message();
    }
    try {
      after = c.Execute(QStringLiteral("DO 1"));
    } catch (const EADOError& e) {
      failure += QStringLiteral("\nthen: ") + e.Message();
    }
  });
  EXPECT_TRUE(dovrin::test::LookUntil([&] {
    return running != 0 && Client(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 "
                                                 "AND INFO LIKE 'DO SLEEP%'")
                                      .arg(running.load())) == std::vector<QStringList>{{QStringLiteral("1")}};
  }));
  Client(QStringLiteral("KILL %1").arg(running.load()));
  sleeper.join();
  EXPECT_TRUE(failure.contains(QLatin1String("it was not run again"))) << failure.toStdString();
  EXPECT_EQ(after, 0) << failure.toStdString();
}

// A statement that changes the character set in which the session reads the connection's texts,
// its literals or its results, in every form the server reads, is refused after it ran, and the
// character set is set back; one that sets a character set for itself alone is refused before it
// is sent. A statement that sets what the session has runs. The session keeps the character set
// it was opened with, and every character is stored as given afterwards, through the statement's
// own text and its values.
TEST_P(AdoServerTest, AStatementThatChangesTheSessionsCharacterSetIsRefused) {
  const char* refusedBefore[] = {"SET STATEMENT character_set_results = %1 FOR SELECT 1",
                                 "SET STATEMENT max_statement_time = 0, character_set_results = %1 FOR SELECT 1"};
  const char* setBack[] = {"SET NAMES %1",
                           "SET NAMES '%1' COLLATE '%1_bin'",
                           "SET CHARACTER SET %1",
                           "SET CHARSET %1",
                           "SET character_set_client = %1",
                           "SET SESSION character_set_connection = %1",
                           "SET @@character_set_results = %1",
                           "SET LOCAL collation_connection = %1_bin",
                           "SET @@session . `character_set_client` = %1",
                           "SET @x = 1, NAMES %1",
                           "/*!40101 SET NAMES %1 */",
                           "/* c */ set names %1",
                           "SET STATEMENT max_statement_time = 0 FOR SET NAMES %1",
                           "EXECUTE IMMEDIATE 'SET NAMES %1'",
                           "BEGIN NOT ATOMIC SET NAMES %1; END",
                           "IF 1 THEN SET character_set_client = %1; END IF"};
  // %1 another character set; %2 to %5 the session's character sets of client, connection and
  // results, and its collation.
  const char* allowed[] = {"SET @names = '%1'",
                           "SET @x = CAST('a' AS CHAR CHARACTER SET %1), @y = 2",
                           "SET sql_mode = @@sql_mode",
                           "SET NAMES %2",
                           "SET NAMES '%2' COLLATE '%5'",
                           "SET CHARSET %2, collation_connection = %5",
                           "SET character_set_client = %2",
                           "SET SESSION character_set_connection = %3, collation_connection = %5",
                           "SET @@character_set_results = %4",
                           "SET LOCAL collation_connection = %5",
                           "SET STATEMENT character_set_results = %4 FOR SELECT 1 INTO @r",
                           "SET STATEMENT character_set_results = %4 FOR SELECT 1",
                           "SET STATEMENT max_statement_time = 0, character_set_results = %4 FOR DO 1"};
  const std::vector<QString> charsets =
      IsOdbc() ? std::vector<QString>{QString(), QStringLiteral("latin1")} : std::vector<QString>{QString()};
  int id = 0;
  for (const QString& charset : charsets) {
    SCOPED_TRACE(charset.toStdString());
    TADOConnection c(server_->ConnectionString() + (charset.isEmpty() ? QString() : ";CHARSET=" + charset));
    c.Open();
    auto sessionCharset = [&c] {
      TADOQuery q(&c);
      q.SetSQL(QStringLiteral("SELECT CONCAT_WS(',', @@character_set_client, @@character_set_connection, "
                              "@@character_set_results, @@collation_connection)"));
      q.Open();
      return q.Fields(0).AsString();
    };
    const QString opened = sessionCharset();
    const QStringList sets = opened.split(u',');
    ASSERT_EQ(sets.size(), 4) << opened.toStdString();
    // A character set other than the session's.
    const QString other = charset.isEmpty() ? QStringLiteral("latin1") : QStringLiteral("cp1250");
    auto text = [&](const char* statement) {
      return QString::fromUtf8(statement)
          .replace(QLatin1String("%1"), other)
          .replace(QLatin1String("%2"), sets[0])
          .replace(QLatin1String("%3"), sets[1])
          .replace(QLatin1String("%4"), sets[2])
          .replace(QLatin1String("%5"), sets[3]);
    };
    // The MariaDB ODBC driver refuses SET NAMES itself where it sees it; it prepares what it runs,
    // which EXECUTE IMMEDIATE cannot be, and the server refuses that.
    auto refusedByTheOdbcDriver = [&](const EADOError& e) {
      return IsOdbc() && (e.Message().contains(QLatin1String("SQL command SET NAMES is not allowed")) ||
                          e.Message().contains(QLatin1String("prepared statement protocol")));
    };
    auto expectRefused = [&](const char* statement, const char* refusal) {
      try {
        TADOQuery q(&c);
        q.SetSQL(text(statement));
        q.Open();
        ADD_FAILURE() << statement << " ran";
      } catch (const EADOError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(refusal)) || refusedByTheOdbcDriver(e))
            << statement << ": " << e.Message().toStdString();
      }
      EXPECT_EQ(sessionCharset(), opened) << statement;
    };
    for (const char* statement : refusedBefore)
      expectRefused(statement, "would change the character set of the session");
    for (const char* statement : setBack) expectRefused(statement, "changed the character set of the session");
    for (const char* statement : allowed) {
      try {
        TADOQuery q(&c);
        q.SetSQL(text(statement));
        q.Open();
      } catch (const EADOError& e) {
        EXPECT_TRUE(refusedByTheOdbcDriver(e)) << statement << ": " << e.Message().toStdString();
      }
      EXPECT_EQ(sessionCharset(), opened) << statement;
    }
    EXPECT_EQ(sessionCharset(), opened);
    // Every character, as a value, and a statement's own text in the characters of the set.
    c.Execute(QStringLiteral("DELETE FROM v"));
    const std::vector<dovrin::test::CodePointText> texts = dovrin::test::EveryCodePointTexts(2000);
    for (const dovrin::test::CodePointText& text : texts)
      ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)"), {{"id", ++id}, {"s", text.text}}, &c), 1);
    int mismatched = 0;
    const std::vector<QStringList> stored = Client(QStringLiteral("SELECT HEX(s) FROM v ORDER BY id"));
    ASSERT_EQ(stored.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (stored[i][0] != texts[i].hex) {
        ++mismatched;
        ADD_FAILURE() << dovrin::test::FirstDifference(texts[i], stored[i][0]).toStdString();
      }
    }
    EXPECT_EQ(mismatched, 0);
    ASSERT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (%1, 'B\u00E4r')").arg(++id)), 1);
    EXPECT_EQ(Client(QStringLiteral("SELECT HEX(s) FROM v WHERE id = %1").arg(id)),
              (std::vector<QStringList>{{QStringLiteral("42C3A472")}}));
  }
}

// A statement that changes how the session reads the connection's texts: its sql_mode, in every
// spelling the server takes, or the character set of its results through a stored routine that
// the server runs for it (the server keeps that set after the routine, where it gives the
// session's other sets back). Such a statement is refused after it ran, and the session is set
// back; one that keeps the modes that decide the reading runs. The texts stored afterwards, as the
// statement's own literals (with a backslash, beyond ASCII, in double quotes) and as a value, are
// stored as written and read back as stored. A statement that runs in an sql_mode of its own reads
// its literals as the session does.
TEST_P(AdoServerTest, TextsMeanTheSameAfterAStatementChangesHowTheSessionReadsThem) {
  Client(QStringLiteral("CREATE PROCEDURE names_latin1() SET NAMES latin1"));
  Client(QStringLiteral("DELIMITER //\nCREATE FUNCTION results_latin1() RETURNS int DETERMINISTIC BEGIN "
                        "SET character_set_results = latin1; RETURN 1; END//"));
  const QString lodz = QStringLiteral("\u0141\u00F3d\u017A \u20AC");  // Łódź €
  const char* const mode = "changed the sql_mode of the session";
  const char* const charset = "changed the character set of the session";
  const struct {
    QString sql;
    const char* refusal;  // what the refusal says; none where the statement runs
  } cases[] = {
      {QStringLiteral("SET sql_mode = ''"), mode},
      {QStringLiteral("SET SESSION sql_mode = 'TRADITIONAL'"), mode},
      {QStringLiteral("SET @@sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'"), mode},
      {QStringLiteral("SET LOCAL sql_mode = 'ANSI', @x = 1"), mode},
      {QStringLiteral("SET @@SESSION.sql_mode = REPLACE(@@SESSION.sql_mode, 'NO_BACKSLASH_ESCAPES', '')"), mode},
      {QStringLiteral("SET @x = 1, @@session . `sql_mode` = 'EMPTY_STRING_IS_NULL,NO_BACKSLASH_ESCAPES'"), mode},
      {QStringLiteral("SET sql_mode = 'TRADITIONAL,NO_BACKSLASH_ESCAPES'"), nullptr},
      {QStringLiteral("CALL names_latin1()"), charset},
      {QStringLiteral("CALL `names_latin1`"), charset},
      {QStringLiteral("SELECT results_latin1()"), charset},
      {QStringLiteral("SELECT id, s FROM v WHERE results_latin1() = 1"), charset},
      {QStringLiteral("SELECT `%1`.results_latin1() AS r").arg(server_->Name()), charset},
      {QStringLiteral("DO results_latin1()"), charset},
      {QStringLiteral("SET @r = RESULTS_LATIN1 ()"), charset},
      {QStringLiteral("UPDATE v SET s = results_latin1() WHERE id = 0"), charset},
  };
  // The texts, with their bytes as the server stores them.
  const QString insert = QStringLiteral("INSERT INTO v (id, s) VALUES (1, 'a\\b'), (2, '%1'), (3, \"q\\d\"), (4, :p)")
                             .arg(lodz);
  const std::vector<QStringList> stored{{QStringLiteral("1"), QStringLiteral("615C62")},
                                        {QStringLiteral("2"), QStringLiteral("C581C3B364C5BA20E282AC")},
                                        {QStringLiteral("3"), QStringLiteral("715C64")},
                                        {QStringLiteral("4"), QStringLiteral("C581C3B364C5BA20E282AC5C")}};
  const std::vector<QString> readBack{QStringLiteral("a\\b"), lodz, QStringLiteral("q\\d"), lodz + u'\\'};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    db_.Execute(QStringLiteral("DELETE FROM v"));
    db_.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (0, 'x')"));
    TADOConnection session(server_->ConnectionString());
    session.Open();
    try {
      TADOQuery q(&session);
      q.SetSQL(c.sql);
      if (c.sql.startsWith(QLatin1String("SELECT")))
        q.Open();
      else
        q.ExecSQL();
      EXPECT_FALSE(c.refusal) << "the statement ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(c.refusal && e.Message().contains(QLatin1String(c.refusal))) << e.Message().toStdString();
    }
    try {
      Insert(insert, {{QStringLiteral("p"), QVariant(lodz + u'\\')}}, &session);
    } catch (const EADOError& e) {
      ADD_FAILURE() << "the texts were not stored: " << e.Message().toStdString();
    }
    EXPECT_EQ(Client(QStringLiteral("SELECT id, HEX(s) FROM v WHERE id > 0 ORDER BY id")), stored);
    std::vector<QString> read;
    try {
      TADOQuery q(&session);
      q.SetSQL(QStringLiteral("SELECT s FROM v WHERE id > 0 ORDER BY id"));
      for (q.Open(); !q.Eof(); q.Next()) read.push_back(q.Fields(0).AsString());
    } catch (const EADOError& e) {
      ADD_FAILURE() << "the texts were not read: " << e.Message().toStdString();
    }
    EXPECT_EQ(read, readBack);
  }
  // A statement that sets the mode for itself alone. The server reads its own literals in the
  // session's modes, but a routine that it makes keeps the statement's modes, and reads its body in
  // them when it runs: in the sql_mode '' a backslash is an escape ('a\b' would be 61 08).
  db_.Execute(QStringLiteral("DELETE FROM v"));
  db_.Execute(QStringLiteral("SET STATEMENT sql_mode = '' FOR INSERT INTO v (id, s) VALUES (1, 'a\\b')"));
  db_.Execute(
      QStringLiteral("SET STATEMENT sql_mode = '' FOR CREATE PROCEDURE own_mode() "
                     "INSERT INTO v (id, s) VALUES (2, 'a\\b'), (3, \"e\\f\")"));
  db_.Execute(
      QStringLiteral("SET STATEMENT sql_mode = '' FOR CREATE TRIGGER own_mode_row BEFORE INSERT ON v "
                     "FOR EACH ROW SET NEW.s = IF(NEW.id = 4, 'c\\d', NEW.s)"));
  db_.Execute(QStringLiteral("CALL own_mode()"));
  db_.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (4, 'x')"));
  EXPECT_EQ(Client(QStringLiteral("SELECT id, HEX(s) FROM v ORDER BY id")),
            (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("615C62")},
                                      {QStringLiteral("2"), QStringLiteral("615C62")},
                                      {QStringLiteral("3"), QStringLiteral("655C66")},
                                      {QStringLiteral("4"), QStringLiteral("635C64")}}));
}

// A statement that the layer refuses after it ran (it changed the session's reading) or that
// failed, which ran a stored routine that wrote rows, leaves none of them: in autocommit, in a
// transaction of the caller's, and in one that the caller began by a statement of its own. What
// the caller wrote before it stays in the caller's transaction, and a routine that neither fails
// nor changes the session keeps what it wrote.
TEST_P(AdoServerTest, AStatementRefusedAfterItRanLeavesNothingWritten) {
  Client(
      QStringLiteral("DELIMITER //\n"
                     "CREATE PROCEDURE writes_then_latin1() BEGIN INSERT INTO v (id, s) VALUES (10, 'p'); "
                     "SET character_set_results = latin1; END//\n"
                     "CREATE FUNCTION writes_then_latin1_f() RETURNS int BEGIN INSERT INTO v (id, s) VALUES (10, 'f'); "
                     "SET character_set_results = latin1; RETURN 1; END//\n"
                     "CREATE PROCEDURE writes_then_fails() BEGIN INSERT INTO v (id, s) VALUES (10, 'e'); "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the routine'; END//\n"
                     "CREATE PROCEDURE writes() INSERT INTO v (id, s) VALUES (10, 'w')//"));
  const struct {
    const char* sql;
    const char* refusal;  // none where the statement runs
  } cases[] = {
      {"CALL writes_then_latin1()", "changed the character set of the session"},
      {"SELECT writes_then_latin1_f()", "changed the character set of the session"},
      {"DO writes_then_latin1_f()", "changed the character set of the session"},
      {"CALL writes_then_fails()", "refused by the routine"},
      {"CALL writes()", nullptr},
  };
  enum TCaller { Autocommit, Transaction, OwnStatement };
  for (const TCaller caller : {Autocommit, Transaction, OwnStatement}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.sql << " caller " << caller);
      db_.Execute(QStringLiteral("DELETE FROM v"));
      TADOConnection session(server_->ConnectionString());
      session.Open();
      if (caller == Transaction) session.BeginTrans();
      if (caller == OwnStatement) session.Execute(QStringLiteral("START TRANSACTION"));
      if (caller != Autocommit) session.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (1, 'caller')"));
      try {
        TADOQuery q(&session);
        q.SetSQL(QLatin1String(c.sql));
        q.Open();
        EXPECT_FALSE(c.refusal) << "the statement ran";
      } catch (const EADOError& e) {
        EXPECT_TRUE(c.refusal && e.Message().contains(QLatin1String(c.refusal))) << e.Message().toStdString();
      }
      if (caller == Transaction) session.CommitTrans();
      if (caller == OwnStatement) session.Execute(QStringLiteral("COMMIT"));
      std::vector<QStringList> rows;
      if (caller != Autocommit) rows.push_back({QStringLiteral("1"), QStringLiteral("caller")});
      if (!c.refusal) rows.push_back({QStringLiteral("10"), QStringLiteral("w")});
      EXPECT_EQ(Client(QStringLiteral("SELECT id, s FROM v ORDER BY id")), rows);
      // The session answers on, and a refused statement may be run again without writing twice.
      EXPECT_EQ(session.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (20, 'next')")), 1);
    }
  }
}

// Whether the server stores a value that it cannot store as given, refuses it, or stores it changed
// without an error: the answers of the server itself, through the client library (no part of the
// database layer), to one statement for each kind of value, in one sql_mode. Each answer is the
// value stored, or "refused".
std::vector<QString> HowTheServerStores(dovrin::test::RawServerSession& raw, const QString& mode) {
  struct TProbe {
    const char* column;  // the column's type in a table with transactions (InnoDB) or without (MyISAM)
    const char* engine;
    const char* values;  // the rows given, the last one the value asked about
    const char* read;    // the stored value as a text
  };
  static const TProbe probes[] = {
      {"varchar(3)", "InnoDB", "('abcd')", "x"},
      {"varchar(3) CHARACTER SET latin1", "InnoDB", "('\u0141')", "CONVERT(x USING utf8mb4)"},
      {"tinyint", "InnoDB", "(300)", "x"},
      {"tinyint", "InnoDB", "('1x')", "x"},
      {"date", "InnoDB", "('2020-00-10')", "x"},
      {"date", "InnoDB", "('0000-00-00')", "x"},
      {"date", "InnoDB", "('2020-02-31')", "x"},
      {"int", "InnoDB", "(1 / 0)", "IFNULL(x, 'NULL')"},
      {"datetime", "InnoDB", "('2020-01-01 23:59:59.7')", "x"},
      {"varchar(3)", "MyISAM", "('ab'), ('abcd')", "x"},
      {"date", "MyISAM", "('2020-01-01'), ('2020-00-10')", "x"},
      {"date", "MyISAM", "('2020-01-01'), ('2020-02-31')", "x"},
      {"int", "MyISAM", "(1), (1 / 0)", "IFNULL(x, 'NULL')"},
  };
  std::vector<QString> stored;
  auto run = [&](const QString& sql) {
    const dovrin::test::RawServerRun r = raw.Run(sql);
    if (!r.error.isEmpty() && !sql.startsWith(QLatin1String("INSERT")))
      ADD_FAILURE() << sql.toStdString() << ": " << r.error.toStdString();
    return r;
  };
  run(QStringLiteral("SET SESSION sql_mode = '%1'").arg(mode));
  int n = 0;
  for (const TProbe& probe : probes) {
    const QString table = QStringLiteral("probe_%1").arg(++n);
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id int AUTO_INCREMENT PRIMARY KEY, x %2) ENGINE=%3")
            .arg(table, QLatin1String(probe.column), QLatin1String(probe.engine)));
    run(QStringLiteral("DELETE FROM %1").arg(table));
    const dovrin::test::RawServerRun insert =
        run(QStringLiteral("INSERT INTO %1 (x) VALUES %2").arg(table, QString::fromUtf8(probe.values)));
    const dovrin::test::RawServerRun read =
        run(QStringLiteral("SELECT %1 FROM %2 ORDER BY id DESC LIMIT 1").arg(QLatin1String(probe.read), table));
    const bool rows = !read.results.empty() && !read.results.front().empty();
    stored.push_back(!insert.error.isEmpty() || !rows ? QStringLiteral("refused")
                                                      : read.results.front().front().front());
  }
  // A 0 for the AUTO_INCREMENT column.
  run(QStringLiteral("CREATE TABLE IF NOT EXISTS probe_zero (id int AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB"));
  run(QStringLiteral("TRUNCATE TABLE probe_zero"));
  run(QStringLiteral("INSERT INTO probe_zero (id) VALUES (5)"));
  const dovrin::test::RawServerRun zero = run(QStringLiteral("INSERT INTO probe_zero (id) VALUES (0)"));
  const dovrin::test::RawServerRun ids = run(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM probe_zero"));
  stored.push_back(!zero.error.isEmpty() || ids.results.empty() || ids.results.front().empty()
                       ? QStringLiteral("refused")
                       : ids.results.front().front().front());
  return stored;
}

// A statement that changes the sql_mode of the session so that the server would store some value
// changed without an error otherwise than in the session as it was set up (a strict mode taken
// away, a mode that makes a date the zero date, a fraction of a second rounded, a 0 for an
// AUTO_INCREMENT column kept) is refused, and the session is set back; one that only makes the
// server refuse more, or store whole what the set-up stored changed, runs. The server is the judge:
// each mode is tried on it through the client library, beside the session as set up.
TEST_P(AdoServerTest, AModeThatLetsTheServerStoreValuesChangedIsRefused) {
  dovrin::test::RawServerSession raw(server_->Name());
  ASSERT_TRUE(raw.Open()) << raw.Problem().toStdString();
  // Each with NO_BACKSLASH_ESCAPES, and without the other modes that decide how texts read.
  const char* const modes[] = {"",
                               "STRICT_TRANS_TABLES",
                               "STRICT_ALL_TABLES",
                               "ERROR_FOR_DIVISION_BY_ZERO",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO",
                               "STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO",
                               "TRADITIONAL",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_IN_DATE",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,ALLOW_INVALID_DATES",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_VALUE_ON_ZERO",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,TIME_ROUND_FRACTIONAL",
                               "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,ONLY_FULL_GROUP_BY,REAL_AS_FLOAT",
                               "NO_ZERO_IN_DATE",
                               "NO_ZERO_IN_DATE,ALLOW_INVALID_DATES",
                               "ALLOW_INVALID_DATES",
                               "NO_AUTO_VALUE_ON_ZERO",
                               "TIME_ROUND_FRACTIONAL"};
  // The session as the layer sets it up in the server's modes, and, through ODBC, in a session
  // that the data source starts without a strict mode.
  std::vector<QString> sources{QString()};
  if (IsOdbc()) sources.push_back(QStringLiteral(";INITSTMT={SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'}"));
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    TADOConnection c(server_->ConnectionString() + source);
    c.Open();
    auto sessionMode = [&c] {
      TADOQuery q(&c);
      q.SetSQL(QStringLiteral("SELECT @@SESSION.sql_mode"));
      q.Open();
      return q.Fields(0).AsString();
    };
    const QString setUp = sessionMode();
    const std::vector<QString> asSetUp = HowTheServerStores(raw, setUp);
    // The values as given, where the server stores them whole.
    const std::vector<QString> given{
        QStringLiteral("abcd"),       QStringLiteral("\u0141"),     QStringLiteral("300"),
        QStringLiteral("1x"),         QStringLiteral("2020-00-10"), QStringLiteral("0000-00-00"),
        QStringLiteral("2020-02-31"), QStringLiteral("(1 / 0)"),    QStringLiteral("2020-01-01 23:59:59.7"),
        QStringLiteral("abcd"),       QStringLiteral("2020-00-10"), QStringLiteral("2020-02-31"),
        QStringLiteral("(1 / 0)"),    QStringLiteral("0,5")};
    int refusals = 0;
    for (const char* mode : modes) {
      const QString sqlMode = QString::fromLatin1(mode) + (*mode ? QStringLiteral(",") : QString()) +
                              QStringLiteral("NO_BACKSLASH_ESCAPES");
      SCOPED_TRACE(sqlMode.toStdString());
      const std::vector<QString> inMode = HowTheServerStores(raw, sqlMode);
      ASSERT_EQ(inMode.size(), given.size());
      QStringList changed;
      for (std::size_t i = 0; i < given.size(); ++i) {
        if (inMode[i] != QLatin1String("refused") && inMode[i] != given[i] && inMode[i] != asSetUp[i])
          changed << given[i] + QStringLiteral(" as ") + inMode[i];
      }
      bool refused = false;
      try {
        c.Execute(QStringLiteral("SET SESSION sql_mode = '%1'").arg(sqlMode));
      } catch (const EADOError& e) {
        refused = true;
        EXPECT_TRUE(e.Message().contains(QLatin1String("stores it changed without an error")))
            << e.Message().toStdString();
      }
      EXPECT_EQ(refused, !changed.isEmpty()) << "stored changed: " << changed.join(QLatin1String("; ")).toStdString();
      refusals += refused;
      if (!refused) c.Execute(QStringLiteral("SET SESSION sql_mode = '%1'").arg(setUp));
      EXPECT_EQ(sessionMode(), setUp);
    }
    EXPECT_GT(refusals, 0);
  }
  // In the session as set up in the server's modes, the texts that the review found stored changed
  // after SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES' are refused.
  db_.Execute(QStringLiteral("CREATE TABLE short (s varchar(3), l varchar(10) CHARACTER SET latin1)"));
  EXPECT_THROW(db_.Execute(QStringLiteral("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'")), EADOError);
  EXPECT_THROW(db_.Execute(QStringLiteral("INSERT INTO short (s) VALUES ('abcd')")), EADOError);
  EXPECT_THROW(db_.Execute(QStringLiteral("INSERT INTO short (l) VALUES ('\u0141x')")), EADOError);
  EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM short")), (std::vector<QStringList>{{QStringLiteral("0")}}));
}

// One call runs one statement: a text of two is refused whole, with parameters or without, and
// the connection answers on.
TEST_P(AdoServerTest, OneCallRunsOneStatement) { ExpectOneStatementPerCall(db_); }

// An ODBC data source whose OPTION holds the MULTI_STATEMENTS bit would run both statements of
// such a text; the layer still runs one.
TEST_P(AdoServerTest, OneCallRunsOneStatementOnASourceThatTakesSeveral) {
  if (!IsOdbc()) GTEST_SKIP() << "the option belongs to the ODBC driver";
  TADOConnection c(server_->ConnectionString() + QStringLiteral(";OPTION=67108864"));
  c.Open();
  ExpectOneStatementPerCall(c);
  // ";" in literals, quoted names and comments ends nothing, in whatever way the session reads
  // a backslash; where it reads one as an escape, a quote after it ends no literal.
  for (const char* mode : {"", "NO_BACKSLASH_ESCAPES", "ANSI_QUOTES"}) {
    SCOPED_TRACE(mode);
    dovrin::test::SetSessionModeBesideTheLayer(c, QLatin1String(mode));
    TADOQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT ';' AS `a;b`, 2 /* ; CREATE TABLE made (i int) */ # ;\n -- ; x\n; -- done"));
    q.Open();
    ASSERT_EQ(q.FieldCount(), 2);
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral(";"));
    EXPECT_EQ(q.Fields(1).AsInteger(), 2);
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (4, 'a\\'');CREATE TABLE made (i int); -- ')")),
                 EADOError);
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (4, \"a\\\"\");CREATE TABLE made (i int); -- \")")),
                 EADOError);
  }
  EXPECT_EQ(Client(QStringLiteral("SELECT id FROM v ORDER BY id")), (std::vector<QStringList>{{QStringLiteral("3")}}));
  EXPECT_EQ(Client(QStringLiteral("SHOW TABLES LIKE 'made'")), std::vector<QStringList>());

  // Comments after the closing ";" run as a statement of their own there; the text runs as one,
  // and the connection answers on. A versioned comment that the server skips ends no literal, and
  // one that it runs holds statement text. Each text on a session of its own.
  const struct {
    const char* sql;
    const char* h8;  // @h8 afterwards; NULL where the text was refused
  } texts[] = {
      {"SET @h8 = 1; -- note", "1"},
      {"SET @h8 = 2; # note", "2"},
      {"SET @h8 = 3; /* note */", "3"},
      {"SET @h8 = 4 /* ; */ ; ; /* note */ -- note\n", "4"},
      {"SET @h8 = 5; /*M!999999 it's */ -- note", "5"},
      {"SET @h8 = 6 /*M!999999 ; SET @h8 = 0 */", "6"},
      {"SET @h8 = 7 /*M!999999 it's */; SET @h8 = 0", nullptr},
      {"SET @h8 = 8 /*M!100000 ; SET @h8 = 0 */", nullptr},
      {"SET @h8 = 9; /*! SET @h8 = 0 */", nullptr},
      {"SET @h8 = 10; /*M! */", "10"},
      // The driver reads a versioned comment as a comment, the server runs its quote.
      {"SET @h8 = 11 /*!32302 it's */; SET @h8 = @h8 + 5; SELECT 1", nullptr},
      {"SET @h8 = 12; /* open", nullptr},
      {"SET @h8 = 13 --\x7F; SET @h8 = 0", "13"},
  };
  for (const auto& t : texts) {
    TADOConnection session(server_->ConnectionString() + QStringLiteral(";OPTION=67108864"));
    session.Open();
    try {
      session.Execute(QString::fromUtf8(t.sql));
      EXPECT_TRUE(t.h8) << t.sql << " ran";
    } catch (const EADOError& e) {
      EXPECT_FALSE(t.h8) << t.sql << ": " << e.Message().toStdString();
    }
    TADOQuery h8(&session);
    h8.SetSQL(QStringLiteral("SELECT @h8 IS NULL, @h8"));
    try {
      h8.Open();
      EXPECT_EQ(h8.Fields(0).AsInteger() != 0, !t.h8) << t.sql;
      if (t.h8) {
        EXPECT_EQ(h8.Fields(1).AsString(), QString::fromLatin1(t.h8)) << t.sql;
      }
    } catch (const EADOError& e) {
      ADD_FAILURE() << "after " << t.sql << ": " << e.Message().toStdString();
    }
  }
}

// Statements whose first word does not tell that the server gives rows back for them, which the
// MariaDB ODBC driver ran as plain queries, leaving the rows unread (the next statement ended the
// process or failed "out of sync"): TADOQuery::Open gives their rows as the server's own client
// reads them, Execute runs them, and the connection answers on after either. Rows written so are
// written once, and a failure names the statement as it was given.
TEST_P(AdoServerTest, StatementsWhoseFirstWordDoesNotTellTheirRowsGiveThemBack) {
  Client(QStringLiteral("CREATE PROCEDURE two_rows() SELECT 1 UNION SELECT 2"));
  Client(QStringLiteral("CREATE TABLE w (i int) PARTITION BY HASH(i) PARTITIONS 2"));
  db_.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (1, 'a'), (2, 'b')"));
  auto rowsOf = [](TADOQuery& q) {
    std::vector<QStringList> rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList row;
      for (int i = 0; i < q.FieldCount(); ++i)
        row << (q.Fields(i).IsNull() ? QStringLiteral("NULL") : q.Fields(i).AsString());
      rows.push_back(row);
    }
    return rows;
  };
  auto answersOn = [this](const char* after) {
    TADOQuery next(&db_);
    next.SetSQL(QStringLiteral("SELECT COUNT(*) FROM v"));
    try {
      next.Open();
      EXPECT_EQ(next.Fields(0).AsInteger(), 2) << after;
    } catch (const EADOError& e) {
      ADD_FAILURE() << "after " << after << ": " << e.Message().toStdString();
    }
  };
  const char* const statements[] = {
      "SET STATEMENT max_statement_time = 0 FOR SELECT id, s FROM v ORDER BY id",
      "SET STATEMENT max_statement_time = 0 FOR SHOW TABLES LIKE 'v'",
      "SET STATEMENT max_statement_time = 0 FOR CALL two_rows()",
      "VALUES (1, 'a'), (2, NULL)",
      "(VALUES (3))",
      "XA RECOVER",
      "HELP 'no such topic'",
      "OPTIMIZE TABLE v",
      "CACHE INDEX v IN default",
      "ALTER TABLE w ANALYZE PARTITION ALL",
      "/*!40101 SELECT s FROM v WHERE id = 1 */",
      "/*M!100000 SELECT 2 */",
      "SELECT(s)FROM(v)WHERE(id=2)",
      "SELECT@@max_allowed_packet",
      "( ( /* c */ SELECT 1))",
  };
  for (const char* statement : statements) {
    const QString sql = QString::fromLatin1(statement);
    TADOQuery q(&db_);
    q.SetSQL(sql);
    try {
      q.Open();
      EXPECT_EQ(rowsOf(q), Client(sql)) << statement;
    } catch (const EADOError& e) {
      ADD_FAILURE() << statement << ": " << e.Message().toStdString();
    }
    answersOn(statement);
    EXPECT_NO_THROW(db_.Execute(sql)) << statement;
    answersOn(statement);
  }
  // A compound statement in a versioned comment, which the server runs.
  TADOQuery q(&db_);
  q.SetSQL(QStringLiteral("/*!BEGIN NOT ATOMIC SELECT 5; END */"));
  q.Open();
  EXPECT_EQ(rowsOf(q), (std::vector<QStringList>{{QStringLiteral("5")}}));
  answersOn("the compound statement");
  q.SetSQL(QStringLiteral("INSERT INTO v (id) VALUES (7) /*!RETURNING id */"));
  q.Open();
  EXPECT_EQ(rowsOf(q), (std::vector<QStringList>{{QStringLiteral("7")}}));
  q.SetSQL(QStringLiteral("SET STATEMENT max_statement_time = 0 FOR DELETE FROM v WHERE id = 7 RETURNING id"));
  q.Open();
  EXPECT_EQ(rowsOf(q), (std::vector<QStringList>{{QStringLiteral("7")}}));
  EXPECT_EQ(Client(QStringLiteral("SELECT id FROM v ORDER BY id")),
            (std::vector<QStringList>{{QStringLiteral("1")}, {QStringLiteral("2")}}));
  const QString failing = QStringLiteral("SET STATEMENT max_statement_time = 0 FOR SELECT * FROM no_such_table");
  try {
    db_.Execute(failing);
    ADD_FAILURE() << "a statement on a missing table ran";
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("no_such_table' doesn't exist"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().endsWith(QLatin1String("\nStatement: ") + failing)) << e.Message().toStdString();
  }
  answersOn("the failure");
}

// A value that makes a statement returning rows too large for the server's packet: the statement
// finds its row (ODBC sends the value beside the statement), or is refused before it is sent with
// the server's limit named (the MySQL driver's statement holds the value), and the connection goes
// on answering either way.
TEST_P(AdoServerTest, ALargeSelectParameterFindsItsRowOrIsRefusedBeforeSending) {
  const qsizetype size = 9 * 1024 * 1024;
  const QString quotes(size, u'\'');
  const QByteArray bytes(size, '\'');
  // One value per statement: the two together do not fit the server's packet.
  ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (1, :s)"), {{QStringLiteral("s"), quotes}}), 1);
  ASSERT_EQ(Insert(QStringLiteral("UPDATE v SET b = :b WHERE id = 1"), {{QStringLiteral("b"), bytes}}), 1);
  const auto limit = Client(QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
  ASSERT_EQ(limit.size(), 1u);
  const std::pair<const char*, QVariant> values[] = {{"s", quotes}, {"b", bytes}};
  for (const auto& [column, value] : values) {
    SCOPED_TRACE(column);
    TADOQuery q(&db_);
    q.SetSQL(QStringLiteral("SELECT id FROM v WHERE %1 = :v").arg(QLatin1String(column)));
    q.Parameters().SetValue(QStringLiteral("v"), value);
    if (IsOdbc()) {
      q.Open();
      ASSERT_EQ(q.RecordCount(), 1);
      EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    } else {
      try {
        q.Open();
        ADD_FAILURE() << "the statement ran";
      } catch (const EADOError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("max_allowed_packet")) && e.Message().contains(limit[0][0]))
            << e.Message().left(300).toStdString();
      }
    }
    TADOQuery alive(&db_);
    alive.SetSQL(QStringLiteral("SELECT COUNT(*) FROM v"));
    alive.Open();
    EXPECT_EQ(alive.Fields(0).AsInteger(), 1);
  }
}

// MariaDB's ODBC driver reads a statement that holds a marker token by token, measuring the rest
// of the text at every token: its time grows with the square of the length (a statement nested
// 100,000 subqueries deep took half a minute). A long statement with parameters reaches the server
// with its values in its text, no marker in it, as the server's log shows, where a short one
// comes with its markers on that driver; it finds its row. A deeply nested one is refused by the
// server (which logs no statement that it could not prepare), and the connection answers on.
TEST_P(AdoServerTest, LongStatementsWithParametersReachTheServerWithTheirValues) {
  const QString value = QStringLiteral("a\\b'c");
  ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (1, :s)"), {{QStringLiteral("s"), value}}), 1);
  constexpr int kTerms = 100000;
  QString flat = QStringLiteral("SELECT id, HEX(:s) FROM v WHERE s = :s");
  for (int i = 0; i < kTerms; ++i) flat += QLatin1String(" AND 1 IN (1)");
  QString nested = QStringLiteral("SELECT id FROM v WHERE s = :s AND 1 IN ");
  for (int i = 0; i < kTerms; ++i) nested += QLatin1String("(SELECT 1 FROM DUAL WHERE 1 IN ");
  nested += QLatin1String("(1)") + QString(kTerms, u')');
  TADOQuery session(&db_);
  session.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
  session.Open();
  const QString id = session.Fields(0).AsString();
  // Whether each text that the server was sent on this session beginning with `start`, prepared
  // or run, holds a "?", in the order they came.
  // The log keeps its rows over a restart of the server, which numbers its sessions anew: only
  // the rows from the moment this test switched the log on count.
  QString loggedFrom;
  const auto markers = [&](const QString& start) {
    std::vector<bool> found;
    for (const QStringList& row :
         Client(QStringLiteral("SELECT LOCATE('?', argument) > 0 FROM mysql.general_log WHERE thread_id = %1 AND "
                               "event_time >= '%3' AND command_type IN ('Prepare', 'Query') AND argument LIKE '%2%' "
                               "ORDER BY event_time")
                    .arg(id, start, loggedFrom)))
      found.push_back(row.value(0) == QLatin1String("1"));
    return found;
  };
  // The general log is the server's own: the tests that switch it on take turns under a lock of
  // the server, held by a session of its own until the log is as it was.
  TADOConnection turn(server_->ConnectionString());
  TADOQuery taken(&turn);
  taken.SetSQL(QStringLiteral("SELECT GET_LOCK('dovrin general log', %1)").arg(dovrin::test::kHangSeconds));
  taken.Open();
  ASSERT_EQ(taken.Fields(0).AsInteger(), 1) << "the general log was not free";
  const std::vector<QStringList> logging = Client(QStringLiteral("SELECT @@GLOBAL.general_log, @@GLOBAL.log_output"));
  ASSERT_EQ(logging.size(), 1u);
  Client(QStringLiteral("SET GLOBAL log_output = 'TABLE', GLOBAL general_log = 1"));
  const std::vector<QStringList> now = Client(QStringLiteral("SELECT NOW(6)"));
  ASSERT_EQ(now.size(), 1u);
  loggedFrom = now[0].value(0);

  TADOQuery shortOne(&db_);
  shortOne.SetSQL(QStringLiteral("SELECT id AS short FROM v WHERE s = :s"));
  shortOne.Parameters().SetValue(QStringLiteral("s"), value);
  shortOne.Open();
  EXPECT_EQ(shortOne.RecordCount(), 1);

  TADOQuery q(&db_);
  q.SetSQL(flat);
  q.Parameters().SetValue(QStringLiteral("s"), value);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("615C622763"));

  TADOQuery deep(&db_);
  deep.SetSQL(nested);
  deep.Parameters().SetValue(QStringLiteral("s"), value);
  QString refusal;
  try {
    deep.Open();
  } catch (const EADOError& e) {
    refusal = e.Message();
  }
  EXPECT_TRUE(refusal.contains(QLatin1String("Too high level of nesting for select"))) << refusal.toStdString();

  Client(QStringLiteral("SET GLOBAL general_log = %1, GLOBAL log_output = '%2'")
             .arg(logging[0].value(0), logging[0].value(1)));
  turn.Close();  // its session's end lets the lock go
  // On the MySQL driver a statement that returns rows always takes its values in its text.
  EXPECT_EQ(markers(QStringLiteral("SELECT id AS short FROM v WHERE s = ")), std::vector<bool>{IsOdbc()});
  EXPECT_EQ(markers(QStringLiteral("SELECT id, HEX(")), std::vector<bool>{false});

  TADOQuery alive(&db_);
  alive.SetSQL(QStringLiteral("SELECT COUNT(*) FROM v"));
  alive.Open();
  EXPECT_EQ(alive.Fields(0).AsInteger(), 1);
}

// A statement as large as the server's packet takes runs; one byte more is refused before it is
// sent, as is a statement whose values together do not fit, and the connection answers on.
TEST_P(AdoServerTest, StatementsBeyondThePacketLimitAreRefusedBeforeSending) {
  const auto limitRows = Client(QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
  ASSERT_EQ(limitRows.size(), 1u);
  const QString limit = limitRows[0][0];
  // The packet holds a command byte and the statement, and must stay below the limit.
  const QString head = QStringLiteral("INSERT INTO v (id, s) VALUES (1, '"), tail = QStringLiteral("')");
  const qsizetype most = limit.toLongLong() - 2 - head.size() - tail.size();
  auto refused = [&](auto run) {
    try {
      run();
      ADD_FAILURE() << "the statement ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String("max_allowed_packet")) && e.Message().contains(limit))
          << e.Message().left(300).toStdString();
    }
  };
  refused([&] { db_.Execute(head + QString(most + 1, u'a') + tail); });
  EXPECT_EQ(db_.Execute(head + QString(most, u'a') + tail), 1);
  EXPECT_EQ(Client(QStringLiteral("SELECT LENGTH(s) FROM v")), (std::vector<QStringList>{{QString::number(most)}}));
  const qsizetype half = 9 * 1024 * 1024;
  refused([&] {
    Insert(QStringLiteral("INSERT INTO v (id, s, b) VALUES (2, :s, :b)"),
           {{QStringLiteral("s"), QString(half, u'x')}, {QStringLiteral("b"), QByteArray(half, 'y')}});
  });
  TADOQuery alive(&db_);
  alive.SetSQL(QStringLiteral("SELECT COUNT(*) FROM v"));
  alive.Open();
  EXPECT_EQ(alive.Fields(0).AsInteger(), 1);
}

// Where the session of an ODBC connection takes no UTF-8 (latin1 here), values mean what they
// mean in short statements too, texts that the ODBC driver would miscount in UTF-16 (Ø) among
// them, also with characters beyond Latin-1.
TEST_P(AdoServerTest, ValuesMeanTheSameWhereTheOdbcSessionTakesNoUtf8) {
  if (!IsOdbc()) GTEST_SKIP() << "the MySQL driver takes every text in UTF-8";
  TADOConnection c(server_->ConnectionString() + QStringLiteral(";CHARSET=latin1"));
  c.Open();
  ExpectValuesMeanTheSame(c);
  if (HasFatalFailure()) return;
  // Such a text long enough to make the statement long.
  const QString text = QString(20000, QChar(0x00D8)) + QStringLiteral("re");
  ASSERT_EQ(Insert(QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)"),
                   {{QStringLiteral("id"), 100}, {QStringLiteral("s"), text}}, &c),
            1);
  EXPECT_EQ(Client(QStringLiteral("SELECT CHAR_LENGTH(s), SHA2(s, 256) FROM v WHERE id = 100")),
            (std::vector<QStringList>{
                {QStringLiteral("20002"),
                 QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex())}}));
}

// Every character is stored as given on a session in any character set, through the MariaDB
// ODBC driver on sessions in latin1, cp1250, utf8mb3 and utf8mb4 as through the MySQL driver:
// each code point of the Basic Multilingual Plane and a sample beyond it, given as parameters to
// short statements and to long ones (which carry their values in their text), read back with
// the server's HEX. A statement's own text with a character the session's character set lacks
// is refused, naming the character and the set, and stores nothing; one the set has runs.
TEST_P(AdoServerTest, EveryCharacterIsStoredAsGivenWhateverTheSessionsCharacterSet) {
  const std::vector<dovrin::test::CodePointText> texts = dovrin::test::EveryCodePointTexts(2000);
  const QString insert = QStringLiteral("INSERT INTO v (id, s) VALUES (:id, :s)");
  // The ODBC driver reads a statement longer than 32 KiB otherwise: such a statement carries its
  // values in its text.
  const QString longInsert = QStringLiteral("/* ") + QString(40000, u'x') + QStringLiteral(" */ ") + insert;
  const std::vector<QString> charsets =
      IsOdbc() ? std::vector<QString>{"latin1", "cp1250", "utf8mb3", "utf8mb4"} : std::vector<QString>{QString()};
  for (const QString& charset : charsets) {
    SCOPED_TRACE(charset.toStdString());
    TADOConnection c(server_->ConnectionString() + (charset.isEmpty() ? QString() : ";CHARSET=" + charset));
    c.Open();
    c.Execute(QStringLiteral("DELETE FROM v"));
    const int n = static_cast<int>(texts.size());
    for (int id = 0; id < 2 * n; ++id) {
      const dovrin::test::CodePointText& text = texts[id % n];
      try {
        EXPECT_EQ(Insert(id < n ? insert : longInsert, {{QStringLiteral("id"), id}, {QStringLiteral("s"), text.text}},
                         &c),
                  1);
      } catch (const EADOError& e) {
        ADD_FAILURE() << "text from U+" << QString::number(text.codePoints.front(), 16).toStdString() << ": "
                      << e.Message().left(200).toStdString();
      }
    }
    std::map<int, QString> stored;
    for (const QStringList& row : Client(QStringLiteral("SELECT id, HEX(s) FROM v ORDER BY id")))
      stored[row[0].toInt()] = row[1];
    for (const auto& [id, hex] : stored) {
      const dovrin::test::CodePointText& text = texts[id % n];
      EXPECT_TRUE(hex == text.hex) << (id < n ? "short" : "long") << " statement, text from U+"
                                   << QString::number(text.codePoints.front(), 16).toStdString() << ": "
                                   << dovrin::test::FirstDifference(text, hex).toStdString();
    }

    c.Execute(QStringLiteral("DELETE FROM v"));
    const QString lodz = QStringLiteral("\u0141\u00F3d\u017A");  // Łódź
    const bool latin1 = charset == QLatin1String("latin1");
    try {
      EXPECT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (1, '%1')").arg(lodz)), 1);
      EXPECT_FALSE(latin1) << "the statement ran";
    } catch (const EADOError& e) {
      EXPECT_TRUE(latin1) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QLatin1String("character 35 (U+0141)")) &&
                  e.Message().contains(QLatin1String("character set latin1")))
          << e.Message().toStdString();
    }
    EXPECT_EQ(Client(QStringLiteral("SELECT HEX(s) FROM v")),
              latin1 ? std::vector<QStringList>() : std::vector<QStringList>{{QStringLiteral("C581C3B364C5BA")}});
    // "ä" is in latin1, and in cp1250.
    EXPECT_EQ(c.Execute(QStringLiteral("INSERT INTO v (id, s) VALUES (2, 'B\u00E4r')")), 1);
    EXPECT_EQ(Client(QStringLiteral("SELECT HEX(s) FROM v WHERE id = 2")),
              (std::vector<QStringList>{{QStringLiteral("42C3A472")}}));
  }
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

// A statement that the server ends for another connection's lock (its wait timed out, or it was
// chosen to end a deadlock) is a failure for a cause outside the statement: the same statement may
// run once the lock is gone. A statement that is wrong in itself is not.
TEST_P(AdoServerTest, AStatementEndedForAnotherConnectionsLockIsAPassingFailure) {
  db_.Execute(QStringLiteral("INSERT INTO v (id) VALUES (1), (2)"));
  auto failure = [](TADOConnection& c, const QString& sql) -> std::optional<EADOError> {
    try {
      c.Execute(sql);
    } catch (const EADOError& e) {
      return e;
    }
    return std::nullopt;
  };
  const std::optional<EADOError> wrong = failure(db_, QStringLiteral("UPDATE v SET nothing = 1"));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->Kind(), TFailureKind::Fault) << wrong->Message().toStdString();

  // The lock wait of a second connection, which waits one second at most.
  TADOConnection other(server_->ConnectionString());
  other.Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
  db_.BeginTrans();
  db_.Execute(QStringLiteral("UPDATE v SET s = 'a' WHERE id = 1"));
  const std::optional<EADOError> waited = failure(other, QStringLiteral("UPDATE v SET s = 'b' WHERE id = 1"));
  ASSERT_TRUE(waited);
  EXPECT_TRUE(waited->Message().contains(QLatin1String("Lock wait timeout"))) << waited->Message().toStdString();
  EXPECT_EQ(waited->Kind(), TFailureKind::Lock) << waited->Message().toStdString();

  // A deadlock: the second connection, in a thread of its own, holds row 2 and waits for row 1;
  // then this one waits for row 2. The server ends one of the two, and with it the whole
  // transaction: until it is rolled back, a further statement of it (which the session would
  // otherwise run on its own and keep) and its commit are refused, of the same kind.
  std::optional<EADOError> ended, after, commit;
  auto afterTheDeadlock = [&](TADOConnection& c) {
    after = failure(c, QStringLiteral("INSERT INTO v (id) VALUES (9)"));
    try {
      c.CommitTrans();
    } catch (const EADOError& e) {
      commit = e;
    }
    c.RollbackTrans();
  };
  std::thread second([&] {
    TADOConnection c(server_->ConnectionString());
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE v SET s = 'c' WHERE id = 2"));
    ended = failure(c, QStringLiteral("UPDATE v SET s = 'c' WHERE id = 1"));
    if (ended) afterTheDeadlock(c); else c.CommitTrans();
  });
  // Row 2 is taken once its update waits for row 1 (the server lists it so). Only that row of the
  // list is asked for: the list of the whole server holds the texts of other tests' statements,
  // some of them megabytes long.
  dovrin::test::LookUntil([&] {
    return Client(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND "
                                 "INFO = 'UPDATE v SET s = ''c'' WHERE id = 1'")) ==
           std::vector<QStringList>{{QStringLiteral("1")}};
  });
  const std::optional<EADOError> mine = failure(db_, QStringLiteral("UPDATE v SET s = 'a' WHERE id = 2"));
  if (mine) afterTheDeadlock(db_); else db_.CommitTrans();
  second.join();
  ASSERT_NE(mine.has_value(), ended.has_value()) << "the server ends one of the two";
  const EADOError& victim = mine ? *mine : *ended;
  EXPECT_TRUE(victim.Message().contains(QLatin1String("Deadlock"))) << victim.Message().toStdString();
  EXPECT_EQ(victim.Kind(), TFailureKind::Lock) << victim.Message().toStdString();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Kind(), TFailureKind::Lock) << after->Message().toStdString();
  ASSERT_TRUE(commit);
  EXPECT_EQ(commit->Kind(), TFailureKind::Lock) << commit->Message().toStdString();
  EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM v WHERE id = 9")), std::vector<QStringList>{{QStringLiteral("0")}});
}

INSTANTIATE_TEST_SUITE_P(Roads, AdoServerTest,
                         ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
