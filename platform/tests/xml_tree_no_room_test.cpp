// A copy of a tree, a text set or the text of a document that finds no room in memory is refused,
// never taken shorter.
// Each try runs in a child process whose address space is bounded to what it has mapped and a
// room. The test has a program of its own: the memory that earlier tests of a process leave free
// in its heap would serve the child's allocations beyond any room.

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <string>

#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/address_limit.h"

namespace {

constexpr long long kMiB = 1 << 20;

// libxml2 goes on with what it has where an allocation of a copy or of a text fails: a copy
// without the children it found no room for, a text left empty. A copy of a tree of 20,000
// elements and a text of 8 MB set on an element are taken whole, or refused for memory at every
// room from none to enough, never shorter; a refused text leaves the other nodes as they were.
// The child's answers are short enough to need no memory of their own.
TEST(XmlOutOfMemory, ACopyOrATextThatFindsNoRoomIsRefusedRatherThanTakenShorter) {
  QString text = QStringLiteral("<r>");
  for (int i = 0; i < 20'000; ++i) text += QStringLiteral("<e n=\"%1\">value %1</e><!--c-->").arg(i);
  text += QStringLiteral("<last>end</last></r>");
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(text));
  const QString tree = doc.DocumentElement().Xml();
  const QString large(8 * kMiB, u'v');
  const auto refusal = [](const Exception& e, const char* own) -> std::string {
    if (e.Message() == QLatin1String(own)) return "refused-own";
    return e.Message().startsWith(QLatin1String("Memory allocation failed : ")) ? "refused" : "other";
  };
  std::map<std::string, int> copies, texts;
  for (long long room = 0; room <= 48 * kMiB; room += kMiB / 2) {
    const auto copy = dovrin::test::RunWithRoomToGrow(room, [&] {
      try {
        const TDomNode clone = doc.DocumentElement().CloneNode(true);
        return std::string(clone.Xml() == tree ? "whole" : "shorter");
      } catch (const Exception& e) {
        return refusal(e, "Memory allocation failed : copying the node");
      } catch (const std::bad_alloc&) {
        return std::string("bad_alloc");
      }
    });
    const std::string name = "room of " + std::to_string(room) + " bytes";
    ASSERT_TRUE(copy.Ended) << name << ": " << copy.HowItEnded;
    EXPECT_TRUE(copy.Text == "whole" || copy.Text == "refused-own" || copy.Text == "refused") << name << ": " << copy.Text;
    ++copies[copy.Text];
    const auto setting = dovrin::test::RunWithRoomToGrow(room, [&] {
      TDomNode last = doc.DocumentElement().LastChild();
      try {
        last.SetText(large);
        return std::string(last.Text() == large ? "whole" : "shorter");
      } catch (const Exception& e) {
        // The document keeps every other node.
        last.SetText(QStringLiteral("end"));
        if (doc.DocumentElement().Xml() != tree) return std::string("changed");
        return refusal(e, "Memory allocation failed : setting the text");
      } catch (const std::bad_alloc&) {
        return std::string("bad_alloc");
      }
    });
    ASSERT_TRUE(setting.Ended) << name << ": " << setting.HowItEnded;
    // Qt's conversion of the value to UTF-8 raises its own std::bad_alloc before anything is set.
    EXPECT_TRUE(setting.Text == "whole" || setting.Text == "refused-own" || setting.Text == "refused" ||
                setting.Text == "bad_alloc")
        << name << ": " << setting.Text;
    ++texts[setting.Text];
  }
  EXPECT_GT(copies["refused-own"], 0) << "no copy was refused for its own want of memory";
  EXPECT_GT(copies["whole"], 0) << "no room was enough for the copy";
  EXPECT_GT(texts["refused-own"], 0) << "no text was refused for its own want of memory";
  EXPECT_GT(texts["whole"], 0) << "no room was enough for the text";
}

// The text of a document of one root, 12 MiB in UTF-8 with characters beyond ASCII in each line,
// is written whole with room for its bytes twice over (what a buffer that grows by doubling holds
// at the most) and its characters (two bytes each) once: no other copy of the text is held while it
// is written. With less room it is whole or refused for memory, in the words of every such refusal,
// never shorter; with a quarter of that room it is refused. The document's bytes are its text, as
// it writes them.
TEST(XmlOutOfMemory, TheTextOfADocumentTakesItsBytesAndItsCharactersOrIsRefused) {
  QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>";
  const QByteArray line = "<l a=\"\xC3\xA4\">" + QByteArray(1000, 'x') + "\xE2\x82\xAC</l>";
  while (bytes.size() < 12 * kMiB) bytes += line;
  bytes += "</r>\n";
  const QString expected = QString::fromUtf8(bytes);
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXmlBytes(bytes));
  const long long size = bytes.size();
  const long long enough = 2 * size + 2 * expected.size() + kMiB;
  for (const long long room : {enough / 4, enough / 2, enough * 5 / 8, enough * 3 / 4, enough * 7 / 8, enough}) {
    const auto written = dovrin::test::RunWithRoomToGrow(room, [&] {
      try {
        return std::string(doc.Xml() == expected ? "whole" : "shorter");
      } catch (const Exception& e) {
        if (e.ResourceFailure() && e.Message() == QLatin1String("Memory allocation failed : writing the document's text"))
          return std::string("refused");
        return std::string("other");
      } catch (const std::bad_alloc&) {
        return std::string("bad_alloc");
      }
    });
    const std::string name = "room of " + std::to_string(room / kMiB) + " MiB";
    ASSERT_TRUE(written.Ended) << name << ": " << written.HowItEnded;
    EXPECT_TRUE(written.Text == "whole" || written.Text == "refused") << name << ": " << written.Text;
    if (room == enough / 4) {
      EXPECT_EQ(written.Text, "refused") << name;
    }
    if (room == enough) {
      EXPECT_EQ(written.Text, "whole") << name;
    }
  }
}

}  // namespace
