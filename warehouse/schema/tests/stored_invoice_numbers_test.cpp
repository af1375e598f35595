// The invoice numbers that earlier versions stored with white space around them: the step of the
// upgrade trims every number that the store would trim, once for each warehouse, on the embedded
// warehouse (sqlite3 reads what is stored) and on the test server (its own client reads it).

#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_ddl.h"
#include "warehouse/schema/warehouse_seed_data.h"

#include "platform/ado.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "tests/support/server_database.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/embedded_setup_tables.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The characters of Unicode's White_Space property (PropList.txt), written out here.
constexpr char32_t kUnicodeWhiteSpace[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
                                           0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                           0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
// Characters that are none of it, though some look blank or are taken for blanks elsewhere: the
// separators U+001C to U+001F, the Mongolian vowel separator (no longer white space since Unicode
// 6.3), the zero-width space and joiners, the word joiner, the byte-order mark and the soft hyphen.
constexpr char32_t kNoWhiteSpace[] = {0x001C, 0x001F, 0x180E, 0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF, 0x00AD};

// The UTF-8 bytes of the code points in upper-case hexadecimal, encoded here by hand.
QString Utf8Hex(const std::u32string& codePoints) {
  QByteArray bytes;
  for (const char32_t c : codePoints) {
    if (c < 0x80) {
      bytes += char(c);
    } else if (c < 0x800) {
      bytes += char(0xC0 | (c >> 6));
      bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += char(0xE0 | (c >> 12));
      bytes += char(0x80 | ((c >> 6) & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    } else {
      bytes += char(0xF0 | (c >> 18));
      bytes += char(0x80 | ((c >> 12) & 0x3F));
      bytes += char(0x80 | ((c >> 6) & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    }
  }
  return QString::fromLatin1(bytes.toHex().toUpper());
}

std::u32string Ascii(const std::string& text) { return std::u32string(text.begin(), text.end()); }

// A number as an earlier version left it in one of the two tables, and as it must be afterwards.
struct TLeftNumber {
  std::string name;
  bool errorLog;
  std::u32string stored;
  std::u32string expected;
};

std::vector<TLeftNumber> LeftNumbers() {
  std::vector<TLeftNumber> numbers;
  int n = 0;
  for (const char32_t c : kUnicodeWhiteSpace) {
    const std::string hex = QString::number(uint(c), 16).toStdString();
    const std::u32string core = Ascii("INV-" + hex);
    numbers.push_back({"after U+" + hex, (n++ % 2) != 0, core + c, core});
    numbers.push_back({"before U+" + hex, (n++ % 2) != 0, std::u32string(1, c) + core, core});
    numbers.push_back({"twice around U+" + hex, (n++ % 2) != 0, std::u32string(2, c) + core + c + c, core});
  }
  for (const char32_t c : kNoWhiteSpace) {
    const std::string hex = QString::number(uint(c), 16).toStdString();
    const std::u32string kept = Ascii("KEEP-" + hex) + c;
    numbers.push_back({"no white space U+" + hex, (n++ % 2) != 0, kept, kept});
  }
  numbers.push_back({"a number that holds %1", false, Ascii("  %1-%4 "), Ascii("%1-%4")});
  numbers.push_back({"a number that holds %1 in the error log", true, Ascii(" %2 %1\t"), Ascii("%2 %1")});
  numbers.push_back({"a quote", true, Ascii(" O'NEIL "), Ascii("O'NEIL")});
  numbers.push_back({"white space alone", false, std::u32string{0x20, 0x3000}, std::u32string{0x20, 0x3000}});
  numbers.push_back({"white space alone in the error log", true, Ascii("   "), Ascii("   ")});
  const std::u32string inside{U'A', U' ', U'B', 0xA0, U'C'};
  numbers.push_back({"white space inside", false, inside, inside});
  return numbers;
}

// The answer of the sqlite3 program to a statement on the file, one line a row.
QStringList Sqlite3(const QString& file, const QString& sql) {
  QProcess client;
  client.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file, sql});
  if (!dovrin::test::WaitForEnd(client) || client.exitCode() != 0) {
    ADD_FAILURE() << "sqlite3 failed: " << client.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(client.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A warehouse file as an earlier version made it: the tables, keys and first rows of version 435
// and the embedded set-up tables, without any record of this version's steps.
QString EarlierWarehouseFile() {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("earlier")) + QStringLiteral("/EngineWarehouse.mdb");
  TADOConnection connection(JetConnectionString(file));
  for (const QString& s : WarehouseCreateStatements(dt_Access) + EmbeddedSetUpTableStatements() +
                              WarehouseSeedStatements(dt_Access))
    connection.Execute(s);
  return file;
}

// The statements that read the invoice numbers of the documents or of the error log.
int NumberReads(const QStringList& statements) {
  static const QRegularExpression read(
      QStringLiteral("^SELECT .*Invoice[ _]Number.* FROM [\\[`\"]?(Invoice[ _]Properties|Error[ _]Log)"),
      QRegularExpression::CaseInsensitiveOption);
  int n = 0;
  for (const QString& s : statements) n += read.match(s).hasMatch() ? 1 : 0;
  return n;
}

// Runs the configuration check of a new run on the warehouse; the statements it sent.
QStringList Start(TDatabaseType DatabaseType, const QString& ConnectionString,
                  const TADOConnection::TStatementHook& Also = {}) {
  ResetWarehouseUnitState();
  TEngineWarehouseDataModule module(DatabaseType, ConnectionString);
  module.SetUpgradeSteps(&warehouse_test::NoUpgradeSteps());
  QStringList statements;
  module.EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    statements << sql;
    if (Also) Also(sql);
  });
  module.CheckDatabaseConfiguration();
  return statements;
}

QString JetInsert(const TLeftNumber& number, int id) {
  return number.errorLog
             ? QStringLiteral("INSERT INTO \"Error Log\" (ID, \"Invoice Number\", Message) VALUES (%1, CAST(X'%2' AS TEXT), 'x')")
                   .arg(id)
                   .arg(Utf8Hex(number.stored))
             : QStringLiteral("INSERT INTO \"Invoice Properties\" (ID, \"Document ID\", \"Invoice Number\") VALUES (%1, %1, "
                              "CAST(X'%2' AS TEXT))")
                   .arg(id)
                   .arg(Utf8Hex(number.stored));
}

// The stored numbers of the file by their IDs, as hexadecimal UTF-8.
std::map<int, QString> JetNumbers(const QString& file) {
  std::map<int, QString> numbers;
  for (const char* table : {"Invoice Properties", "Error Log"})
    for (const QString& line :
         Sqlite3(file, QStringLiteral("SELECT ID || '|' || hex(\"Invoice Number\") FROM \"%1\"").arg(QLatin1String(table))))
      numbers[line.section(u'|', 0, 0).toInt()] = line.section(u'|', 1);
  return numbers;
}

// An earlier version's warehouse file: the first start trims every number that the store would
// trim and leaves the others; the next start reads no invoice number.
TEST(StoredInvoiceNumbers, TheFirstStartTrimsEveryWhiteSpaceOfUnicodeAndTheNextReadsNone) {
  const QString file = EarlierWarehouseFile();
  const std::vector<TLeftNumber> numbers = LeftNumbers();
  for (std::size_t i = 0; i < numbers.size(); ++i) Sqlite3(file, JetInsert(numbers[i], int(i) + 1));
  const QStringList first = Start(dt_Access, JetConnectionString(file));
  EXPECT_GT(NumberReads(first), 0);
  const std::map<int, QString> stored = JetNumbers(file);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto it = stored.find(int(i) + 1);
    ASSERT_NE(it, stored.end()) << numbers[i].name;
    EXPECT_EQ(it->second, Utf8Hex(numbers[i].expected)) << numbers[i].name;
  }
  EXPECT_EQ(NumberReads(Start(dt_Access, JetConnectionString(file))), 0);
}

// A new warehouse holds no earlier version's numbers: already its second start reads none.
TEST(StoredInvoiceNumbers, ANewWarehouseReadsNoInvoiceNumberAtItsNextStart) {
  QString file;
  warehouse_test::NewWarehouseModule(&file);
  EXPECT_EQ(NumberReads(Start(dt_Access, JetConnectionString(file))), 0);
}

// A start whose trim could not write every row leaves the step to the next start, which trims
// the rest.
TEST(StoredInvoiceNumbers, AStartThatCouldNotTrimEveryRowLeavesTheStepToTheNext) {
  const QString file = EarlierWarehouseFile();
  const TLeftNumber document{"document", false, Ascii("DOC-1 "), Ascii("DOC-1")};
  const TLeftNumber entry{"error entry", true, Ascii("ERR-1") + char32_t(0x3000), Ascii("ERR-1")};
  Sqlite3(file, JetInsert(document, 1));
  Sqlite3(file, JetInsert(entry, 2));
  warehouse_test::LogCapture log;
  Start(dt_Access, JetConnectionString(file), [](const QString& sql) {
    if (sql.startsWith(QLatin1String("UPDATE [Error Log]")))
      throw EADOError(QStringLiteral("the disk is full"), TFailureKind::Resource);
  });
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("The invoice numbers of [Error Log] that earlier versions stored with "
                                                 "blanks around them could not be trimmed")),
            1);
  EXPECT_EQ(JetNumbers(file), (std::map<int, QString>{{1, Utf8Hex(document.expected)}, {2, Utf8Hex(entry.stored)}}));
  const QStringList next = Start(dt_Access, JetConnectionString(file));
  EXPECT_GT(NumberReads(next), 0);
  EXPECT_EQ(JetNumbers(file), (std::map<int, QString>{{1, Utf8Hex(document.expected)}, {2, Utf8Hex(entry.expected)}}));
  EXPECT_EQ(NumberReads(Start(dt_Access, JetConnectionString(file))), 0);
}

// The same on a server warehouse that an earlier version filled, through either driver.
class StoredInvoiceNumbersOnServer : public dovrin::test::ServerRoadTest {};

TEST_P(StoredInvoiceNumbersOnServer, TheFirstStartTrimsEveryWhiteSpaceOfUnicodeAndTheNextReadsNone) {
  warehouse_test::CreateServerWarehouse(dt_MySQL, server_->ConnectionString());
  const std::vector<TLeftNumber> numbers = LeftNumbers();
  QStringList inserts;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const TLeftNumber& number = numbers[i];
    inserts << (number.errorLog ? QStringLiteral("INSERT INTO Error_Log (ID, Invoice_Number, Message) VALUES (%1, "
                                                 "CONVERT(UNHEX('%2') USING utf8mb4), 'x')")
                                : QStringLiteral("INSERT INTO Invoice_Properties (ID, Document_ID, Invoice_Number) VALUES "
                                                 "(%1, %1, CONVERT(UNHEX('%2') USING utf8mb4))"))
                   .arg(int(i) + 1)
                   .arg(Utf8Hex(number.stored));
  }
  Client(inserts.join(QStringLiteral("; ")));
  EXPECT_GT(NumberReads(Start(dt_MySQL, server_->ConnectionString())), 0);
  std::map<int, QString> stored;
  for (const char* table : {"Invoice_Properties", "Error_Log"})
    for (const QStringList& row : Client(QStringLiteral("SELECT ID, HEX(Invoice_Number) FROM %1").arg(QLatin1String(table))))
      stored[row.value(0).toInt()] = row.value(1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto it = stored.find(int(i) + 1);
    ASSERT_NE(it, stored.end()) << numbers[i].name;
    EXPECT_EQ(it->second, Utf8Hex(numbers[i].expected)) << numbers[i].name;
  }
  EXPECT_EQ(NumberReads(Start(dt_MySQL, server_->ConnectionString())), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, StoredInvoiceNumbersOnServer, ::testing::ValuesIn(dovrin::test::kServerRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
