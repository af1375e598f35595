/*
 * Gives tests a database of their own on a real server, and the means to inspect and disturb it.
 * ServerDatabase creates the database through a connection string from the environment and drops
 * it when destroyed. ServerClientRows reads the content back through the server's command-line
 * client, so that a test can compare stored bytes with the hex that TrickyTexts and
 * EveryCodePointTexts supply. The remaining functions change a session's mode, end a session or
 * restart the server; the last two report failure through a bool and a reason.
 */
#include "tests/support/server_database.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <algorithm>

#include "platform/ado.h"
#include "platform/connection_text.h"
#include "tests/support/wait_for.h"

namespace dovrin::test {

namespace {

bool IsDatabaseItem(const QString& name) {
  return name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Rebuilds the string item by item: "Server=h;Initial Catalog=a" with database b keeps the name
// Initial Catalog and changes only its value. Every other value goes through AdoTextValue again,
// because parsing took it out of its item. Without a database item, one is added at the end.
QString WithDatabase(const QString& connectionString, const QString& database) {
  QStringList items;
  bool named = false;
  const TADOConnectionString parsed(connectionString);
  for (const auto& [name, value] : parsed.Items()) {
    if (IsDatabaseItem(name)) {
      items << name + u'=' + AdoTextValue(database);
      named = true;
    } else {
      items << name + u'=' + AdoTextValue(value);
    }
  }
  if (!named) items << QStringLiteral("Database=") + AdoTextValue(database);
  return items.join(u';');
}

std::vector<QStringList> ServerClientRows(const QString& database, const QString& sql) {
  // Both roads lead to one server; the MySQL road's string says where it is.
  const TADOConnectionString items(qEnvironmentVariable("DOVRIN_MYSQL_TEST"));
  QString program = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
  if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("mysql"));
  // The client accepts --no-defaults only as its first argument; it keeps option files on the
  // machine from changing the connection or the output.
  QStringList arguments{QStringLiteral("--no-defaults"),
                        QStringLiteral("--batch"),
                        QStringLiteral("--skip-column-names"),
                        QStringLiteral("--user=") + items.Value(QStringLiteral("UID")),
                        QStringLiteral("--database=") + database,
                        QStringLiteral("--execute=") + sql};
  // Only the items that the string has are passed on; for the others the client uses its own
  // defaults.
  if (items.Has(QStringLiteral("Socket"))) arguments << QStringLiteral("--socket=") + items.Value(QStringLiteral("Socket"));
  if (items.Has(QStringLiteral("SERVER"))) arguments << QStringLiteral("--host=") + items.Value(QStringLiteral("SERVER"));
  if (items.Has(QStringLiteral("PORT"))) arguments << QStringLiteral("--port=") + items.Value(QStringLiteral("PORT"));
  QProcess client;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The password goes through the environment, so it does not appear among the arguments in a
  // process list.
  environment.insert(QStringLiteral("MYSQL_PWD"), items.Value(QStringLiteral("PWD")));
  client.setProcessEnvironment(environment);
  client.start(program, arguments);
  std::vector<QStringList> rows;
  if (!dovrin::test::WaitForEnd(client) || client.exitCode() != 0) {
    ADD_FAILURE() << "the server's client failed: " << client.readAllStandardError().toStdString();
    return rows;
  }
  const QString out = QString::fromUtf8(client.readAllStandardOutput());
  // In batch mode the client writes a tab or newline inside a value as an escape, so the raw
  // characters only separate fields and rows. SkipEmptyParts drops the part after the last
  // newline, and likewise a row that consists of one empty field.
  for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) rows.push_back(line.split(u'\t'));
  return rows;
}

std::vector<TrickyText> TrickyTexts() {
  // Each entry has the name for messages, the text, and its UTF-8 bytes in uppercase hex. The
  // bytes are written out rather than converted, so an error in a converter cannot hide itself. A
  // changed text needs its hex changed by hand.
  std::vector<TrickyText> texts = {
      {"backslash and quote", QStringLiteral("a\\b'c"), QStringLiteral("615C622763")},
      {"escaped quote and a comment", QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("5C27204F5220313D31202D2D20")},
      {"escaped quote and a second statement", QStringLiteral("\\'; CREATE TABLE made (i int); -- "),
       QStringLiteral("5C273B20435245415445205441424C45206D61646520286920696E74293B202D2D20")},
      {"quote and a second statement", QStringLiteral("'; CREATE TABLE made (i int); -- "),
       QStringLiteral("273B20435245415445205441424C45206D61646520286920696E74293B202D2D20")},
      {"double quotes", QStringLiteral("\"x\""), QStringLiteral("227822")},
      {"backslash and double quote", QStringLiteral("\\\""), QStringLiteral("5C22")},
      {"NUL", QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("780079")},
      {"wildcards", QStringLiteral("100%_a"), QStringLiteral("313030255F61")},
      {"backslash at the end", QStringLiteral("end\\"), QStringLiteral("656E645C")},
      {"two backslashes and a quote", QStringLiteral("\\\\'"), QStringLiteral("5C5C27")},
      {"square brackets", QStringLiteral("[Date] [a b]"), QStringLiteral("5B446174655D205B6120625D")},
      {"the word TOP", QStringLiteral("pick TOP 1 of"), QStringLiteral("7069636B20544F502031206F66")},
      {"beyond Latin-1", QStringLiteral("Ä€") + QString::fromUcs4(U"\U0001D11E", 1), QStringLiteral("C384E282ACF09D849E")},
      // UTF-16 units whose low byte is 0xD8 to 0xDB, which the MariaDB ODBC driver takes for first
      // halves of surrogate pairs: U+00D8 to U+00DB, U+04D8, and U+1F4D8 (its low half DCD8).
      {"units the ODBC driver takes for halves of pairs",
       QStringLiteral("\u00D8 \u00D9 \u00DA \u00DB \u04D8 ") + QString::fromUcs4(U"\U0001F4D8", 1),
       QStringLiteral("C39820C39920C39A20C39B20D39820F09F9398")},
  };
  // Every character from U+0001 to U+00FF, in UTF-8: one byte below 0x80, two from there on.
  QString latin1, hex;
  // Starts at 1 because NUL has an entry of its own above. For 0xFF the two bytes are 0xC0 | 3 and
  // 0x80 | 0x3F, which gives C3BF.
  for (int c = 1; c <= 0xFF; ++c) {
    latin1 += QChar(char16_t(c));
    if (c < 0x80)
      hex += QStringLiteral("%1").arg(c, 2, 16, QChar(u'0'));
    else
      hex += QStringLiteral("%1%2").arg(0xC0 | (c >> 6), 2, 16, QChar(u'0')).arg(0x80 | (c & 0x3F), 2, 16, QChar(u'0'));
  }
  texts.push_back({"every character up to U+00FF", latin1, hex.toUpper()});
  texts.push_back({"empty text", QStringLiteral(""), QString()});
  return texts;
}

namespace {

// The UTF-8 bytes of a code point in hexadecimal, as the encoding defines them.
QString Utf8Hex(char32_t c) {
  std::vector<unsigned> bytes;
  if (c < 0x80) {
    bytes = {unsigned(c)};
  } else if (c < 0x800) {
    bytes = {0xC0 | (c >> 6), 0x80 | (c & 0x3F)};
  } else if (c < 0x10000) {
    // U+20AC, for example, gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, so E282AC.
    bytes = {0xE0 | (c >> 12), 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F)};
  } else {
    bytes = {0xF0 | (c >> 18), 0x80 | ((c >> 12) & 0x3F), 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F)};
  }
  QString hex;
  // Padding to two digits keeps each byte at a fixed width: U+0001 becomes 01, not 1.
  for (const unsigned b : bytes) hex += QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
  return hex;
}

}  // namespace

// Collects the code points, sorts them into two groups and cuts each group into texts of perText
// code points. perText must be at least 1, since the cutting loop advances by it.
std::vector<CodePointText> EveryCodePointTexts(std::size_t perText) {
  std::vector<char32_t> all;
  for (char32_t c = 0; c < 0x10000; ++c) {
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 form of their own; U+0000 is
    // included.
    if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
  }
  // Every 1009th code point beyond, and some that matter: U+1F4D8, whose low half DCD8 the MariaDB
  // ODBC driver takes for a first half, and the last one.
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 1009) all.push_back(c);
  for (const char32_t c : {U'\U0001D11E', U'\U0001F4D8', U'\U0001F600', U'\U0010FFFF'}) all.push_back(c);
  // The code points that have a UTF-16 unit whose low byte is 0xD8 to 0xDB, which the MariaDB ODBC
  // driver takes for the first half of a surrogate pair, go in texts of their own, so that the
  // others come in texts without them.
  std::vector<char32_t> plain, miscounted;
  for (const char32_t c : all) {
    // The mask 0xFC ignores the two lowest bits, so one comparison covers 0xD8 to 0xDB. Beyond
    // U+FFFF the low half is 0xDC00 plus the lowest ten bits of the offset: U+1F4D8 has offset
    // 0xF4D8, those bits are 0xD8, and it matches.
    const bool low = c < 0x10000 ? (c & 0xFC) == 0xD8 : (((c - 0x10000) & 0x3FF) & 0xFC) == 0xD8;
    // The high half can match as well: U+46000 has offset 0x36000, and shifted by ten bits that is
    // 0xD8, so its high half is D8D8.
    const bool high = c >= 0x10000 && (((0xD800 + ((c - 0x10000) >> 10)) & 0xFC) == 0xD8);
    (low || high ? miscounted : plain).push_back(c);
  }
  std::vector<CodePointText> texts;
  for (const std::vector<char32_t>* kind : {&plain, &miscounted}) {
    for (std::size_t from = 0; from < kind->size(); from += perText) {
      CodePointText t;
      // The last text of a group may be shorter: ten code points at four a text give 4, 4 and 2.
      // The two groups never share a text.
      t.codePoints.assign(kind->begin() + from, kind->begin() + std::min(kind->size(), from + perText));
      for (const char32_t c : t.codePoints) {
        if (c < 0x10000) {
          t.text += QChar(char16_t(c));
        } else {
          // U+1D11E has offset 0xD11E, which splits into 0x34 and 0x11E and so gives the units
          // D834 and DD1E.
          t.text += QChar(char16_t(0xD800 + ((c - 0x10000) >> 10)));
          t.text += QChar(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        t.hex += Utf8Hex(c);
      }
      texts.push_back(std::move(t));
    }
  }
  return texts;
}

// Walks the stored hex along the code points, moving on by the length of each expected piece, so
// the position is right only as long as everything before it matched. The comparison is
// case-sensitive: storedHex must be in uppercase. Hex that ends too early is reported at the first
// code point it lacks.
QString FirstDifference(const CodePointText& text, const QString& storedHex) {
  qsizetype at = 0;
  for (const char32_t c : text.codePoints) {
    const QString expected = Utf8Hex(c);
    if (storedHex.mid(at, expected.size()) != expected) {
      return QStringLiteral("U+%1 (%2) stored as %3…")
          .arg(unsigned(c), 4, 16, QChar(u'0'))
          .arg(expected, storedHex.mid(at, 16));
    }
    at += expected.size();
  }
  return at == storedHex.size() ? QString() : QStringLiteral("more stored after the last: ") + storedHex.mid(at, 16);
}

// Runs on the underlying Qt database instead of through the connection's own Execute. The mode is
// put between the quotes unchanged, so it must not contain a quote itself.
void SetSessionModeBesideTheLayer(TADOConnection& connection, const QString& mode) {
  QSqlQuery q(connection.Database());
  if (!q.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(mode)))
    ADD_FAILURE() << "the sql_mode was not set: " << q.lastError().text().toStdString();
}

bool KillSessionUntilReconnected(TADOConnection& connection, const QString& administrator, QString& why,
                                 QString* mode) {
  auto session = [&connection]() {
    TADOQuery q(&connection);
    q.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    q.Open();
    return q.Fields(0).AsLargeInt();
  };
  // The id has to be read before the KILL: it names the session to end, and a different id later
  // is the proof of a reconnection.
  const qint64 ended = session();
  try {
    TADOConnection(administrator).Execute(QStringLiteral("KILL ") + QString::number(ended));
  } catch (const Exception& e) {
    why = QStringLiteral("the session could not be ended: ") + e.Message();
    return false;
  }
  // The connection learns of the loss from the next statement, which may fail where it may have
  // reached the ended session; the ended session may also answer once more before the server has
  // closed it.
  why = QStringLiteral("the connection did not reconnect");
  // An exception in a try counts as "not yet", and its message replaces the reason. The reason set
  // above also stays in why after a success, so callers must go by the result.
  const bool reconnected = LookUntil(
      [&] {
        try {
          connection.Execute(QStringLiteral("DO 1"));
          return session() != ended;
        } catch (const Exception& e) {
          why = e.Message();
          return false;
        }
      },
      50);
  if (!reconnected) return false;
  if (mode) {
    TADOQuery modes(&connection);
    modes.SetSQL(QStringLiteral("SELECT @@SESSION.sql_mode"));
    modes.Open();
    *mode = modes.Fields(0).AsString();
  }
  return true;
}

bool RestartTestServer(QString& why) {
  const QString restart = qEnvironmentVariable("DOVRIN_TEST_SERVER_RESTART");
  if (restart.isEmpty()) {
    why = QStringLiteral("the test command offers no restart of its server (DOVRIN_TEST_SERVER_RESTART)");
    return false;
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  // The variable's whole value is taken as the program to run; it is not split into arguments.
  process.start(restart, {});
  if (!process.waitForStarted() || !WaitForEnd(process)) {
    process.kill();
    why = QStringLiteral("the restart did not run to its end: ") + process.errorString();
    return false;
  }
  // A crash has no meaningful exit code, so the exit status is tested first. With the channels
  // merged, the reason includes what the script wrote to its error output.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    why = QStringLiteral("the server was not restarted: ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return false;
  }
  return true;
}

ServerDatabase::ServerDatabase(const char* variable) {
  // Read before any return, so that Required() is also right for an object that is not ready.
  required_ = qEnvironmentVariableIsSet("DOVRIN_TEST_DATABASE_REQUIRED") || qEnvironmentVariableIsSet("CI");
  scratch_ = qEnvironmentVariable(variable);
  if (scratch_.isEmpty()) {
    const QString error = qEnvironmentVariable("DOVRIN_TEST_DATABASE_ERROR");
    problem_ = !error.isEmpty() ? error
                                : QStringLiteral("%1 is not set: the test command (scripts/test.sh) starts the database "
                                                 "server and names it")
                                      .arg(QLatin1String(variable));
    return;
  }
  static QAtomicInteger<int> counter;
  // The process id separates programs running at once, and the counter separates objects within
  // one, as in dovrin_4711_1 and dovrin_4711_2. The DROP below clears what an earlier process with
  // the same id may have left.
  name_ = QStringLiteral("dovrin_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1) + 1);
  try {
    TADOConnection admin(scratch_);
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
    admin.Execute(QStringLiteral("CREATE DATABASE ") + name_ +
                  QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    connectionString_ = WithDatabase(scratch_, name_);
  } catch (const Exception& e) {
    problem_ = QStringLiteral("The database server of %1 cannot be used: %2").arg(QLatin1String(variable), e.Message());
  }
}

// Only an object that became ready drops its database. The exception is caught because one leaving
// a destructor would end the whole test program.
ServerDatabase::~ServerDatabase() {
  if (connectionString_.isEmpty()) return;
  try {
    TADOConnection admin(scratch_);
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
  } catch (const Exception&) {
    // The server's data folder is made anew for every run.
  }
}

}  // namespace dovrin::test
