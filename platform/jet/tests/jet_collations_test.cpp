#include "platform/jet/jet_collations.h"

#include "platform/ado.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

namespace {

// NOCASE on the texts of an Access file, which SQLite keeps in UTF-8: letters compare as their
// simple case folding says, beyond ASCII too and for characters outside the basic plane, and a
// text that runs on after an equal start comes after it.
TEST(JetCollations, NoCaseComparesTheFilesTextsByTheirCaseFolding) {
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("nocase")) + QStringLiteral("/n.mdb");
  TADOConnection connection(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file);
  connection.Open();
  struct TCase {
    const char* a;
    const char* b;
    int expected;
  };
  const TCase cases[] = {
      {"Ärger", "äRGER", 0},          {"Ärger", "ärgerlich", -1},        {"Zoë", "ZOË", 0},
      {"é", "f", 1},                  {"abc", "ABD", -1},                {"Müller", "Mueller", 1},
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", 0},  // U+10400 and its lower case U+10428
      {"\xF0\x90\x90\x80x", "\xF0\x90\x90\xA8y", -1},
      {"ß", "s", 1},                  {"", "a", -1},                     {"Straße", "STRASSE", 1},
  };
  for (const TCase& c : cases) {
    QSqlQuery q(connection.Database());
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "SELECT CASE WHEN ? < ? COLLATE NOCASE THEN -1 WHEN ? = ? COLLATE NOCASE THEN 0 ELSE 1 END")));
    for (int i : {0, 2}) {
      q.bindValue(i, QString::fromUtf8(c.a));
      q.bindValue(i + 1, QString::fromUtf8(c.b));
    }
    ASSERT_TRUE(q.exec() && q.next()) << c.a << " " << c.b;
    EXPECT_EQ(q.value(0).toInt(), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(JetCompareText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " " << c.b;
  }
}

}  // namespace
