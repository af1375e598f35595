// Selections that find no room in memory are refused for it and never end the program: the
// texts are new to the DOM's cache of selections (simple paths and compiled ones), and the room
// runs out wherever in the cache it may. Each run is a child process whose address space is bounded
// to what it has mapped and a room. The test is a program of its own: run after other reads, the
// child would find the memory they left free in the heap and never run out.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/address_limit.h"

namespace {

// Selections of texts that the DOM meets for the first time (each a new entry of its cache of
// selections, simple paths and compiled ones), at every room from too little to enough: they
// select, or the work is refused for memory (the document's load, a selection, a text of the
// test); none ends the program, wherever in the cache the room runs out.
TEST(XmlSelectionNoRoom, NewSelectionsSelectOrAreRefusedForMemory) {
  constexpr int kTexts = 3000;
  int refused = 0;
  int selected = 0;
  const auto atRoom = [&](long long room) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(room, []() -> std::string {
      try {
        TDomDocument doc;
        if (!doc.LoadXml(QStringLiteral("<r><a n='7'/><a n='8'/></r>"))) return "refused, " + doc.ParseError().Reason.toStdString();
        int found = 0;
        for (int i = 0; i < kTexts; ++i) {
          found += static_cast<int>(doc.SelectNodes(QStringLiteral("r/a[@n='%1']").arg(i % 10)).size());
          found += static_cast<int>(doc.SelectNodes(QStringLiteral("r/a[@n='%1'] | r/b%2").arg(i).arg(i)).size());
        }
        return "selected " + std::to_string(found);
      } catch (const Exception& e) {
        return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") + e.Message().toStdString();
      } catch (const std::bad_alloc&) {
        return "refused, no room";
      }
    });
    const std::string name = "room of " + std::to_string(room >> 10) + " KiB";
    ASSERT_TRUE(outcome.Ended) << name << ": " << outcome.HowItEnded;
    if (outcome.Text == "selected " + std::to_string(2 * kTexts / 10 + 2)) {
      ++selected;
      return;
    }
    ++refused;
    EXPECT_TRUE(outcome.Text == "refused, no room" || outcome.Text.rfind("refused, Memory allocation failed : ", 0) == 0 ||
                outcome.Text.rfind("refused, a resource: Memory allocation failed : ", 0) == 0)
        << name << ": " << outcome.Text;
  };
  for (long long room = 8 << 10; room <= (2 << 20) && !HasFatalFailure(); room += 8 << 10) atRoom(room);
  // Where every allocation is a mapping of its own, each takes a page: the room that is enough lies
  // further up.
  for (long long room = 4 << 20; selected == 0 && room <= (1LL << 30) && !HasFatalFailure(); room *= 2) atRoom(room);
  EXPECT_GT(refused, 0) << "the least room was enough";
  EXPECT_GT(selected, 0) << "no room was enough";
}

}  // namespace
