// A value that the database hands over and that finds no room in memory is refused as a failure of
// the database's resources, with the reason naming the cause, never the end of the program nor a
// value read as empty: a long text and a long blob of the embedded warehouse, each read in a child
// process whose address space is bounded to what it has mapped and a room, at every room from too
// little to enough. The values are made by the statement, so that the disk holds nothing of them.

#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <vector>

#include "platform/ado.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_environment.h"

namespace {

constexpr long long kSize = 100LL << 20;

TEST(AdoOutOfMemory, ALongValueReadsWholeOrIsRefusedForMemory) {
  const QString file = QDir(dovrin::test::NewTempFolder(QStringLiteral("long"))).filePath(QStringLiteral("w.mdb"));
  const struct {
    const char* name;
    QString sql;
    long long length;  // of the value read whole: bytes of a blob, characters of a text
  } cases[] = {
      {"a blob", QStringLiteral("SELECT zeroblob(%1) AS V").arg(kSize), kSize},
      {"a text", QStringLiteral("SELECT hex(zeroblob(%1)) AS V").arg(kSize / 2), kSize},
  };
  for (const auto& c : cases) {
    std::vector<std::string> refusals;
    int layers = 0;
    for (const double room : {0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 12.0}) {
      const auto outcome = dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * kSize), [&] {
        try {
          TADOConnection db;
          db.SetConnectionString(
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(file));
          TADOQuery q(&db);
          q.SetSQL(c.sql);
          q.Open();
          const QVariant value = q.Fields(0).Value();
          const long long length = value.typeId() == QMetaType::QByteArray ? value.toByteArray().size()
                                                                          : value.toString().size();
          return "read " + std::to_string(length);
        } catch (const EADOError& e) {
          return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") + e.Message().toStdString();
        }
      });
      const std::string name = std::string(c.name) + " with room for " + std::to_string(room) + " times it";
      ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
      if (outcome.Text == "read " + std::to_string(c.length)) continue;
      refusals.push_back(outcome.Text);
      // The layer's own refusal, or SQLite's where the statement itself found no room, in the same
      // words, SQLite's in brackets.
      const bool sqlite = outcome.Text.rfind(
                              "refused, a resource: Memory allocation failed : running the statement (The statement "
                              "failed: out of memory)",
                              0) == 0;
      const bool layer = !sqlite && outcome.Text.rfind("refused, a resource: Memory allocation failed : ", 0) == 0;
      EXPECT_TRUE(layer || sqlite) << name << ": " << outcome.Text.substr(0, 300);
      layers += layer ? 1 : 0;
      EXPECT_NE(outcome.Text.find("\nStatement: SELECT"), std::string::npos) << name;
    }
    EXPECT_FALSE(refusals.empty()) << c.name << ": the least room was enough";
    EXPECT_LT(refusals.size(), 8u) << c.name << ": no room was enough";
    // Some room is enough for SQLite's value but not for the layer's copy of it.
    EXPECT_GT(layers, 0) << c.name;
  }
}

}  // namespace
