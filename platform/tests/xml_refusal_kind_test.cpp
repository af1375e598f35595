// A load that finds no room in memory is told apart from a fault of the document: its parse error
// says so (OutOfMemory), and raised (TDomDocument::RaiseWhereOutOfMemory, EDomError) it is a failure
// of resources with the load's own reason. A text beyond the parser's bound on a text, which libxml2
// reports under its code for no memory too, and a document that is not well-formed stay the
// document's faults, and are not raised. The load without room runs in a child process whose
// address space is bounded to what it has mapped and a room.

#include <gtest/gtest.h>

#include <string>

#include "platform/xml_dom.h"
#include "tests/support/address_limit.h"

namespace {

// How the last load of the document ended, and what RaiseWhereOutOfMemory made of it.
std::string Told(const TDomDocument& doc, bool loaded) {
  std::string told = loaded ? "loaded" : "refused " + std::to_string(doc.ParseError().ErrorCode);
  told += doc.ParseError().OutOfMemory() ? ", no room" : ", the document's";
  try {
    doc.RaiseWhereOutOfMemory();
  } catch (const EDomError& e) {
    told += std::string(e.ResourceFailure() ? ", raised as a resource: " : ", raised: ") + e.Message().toStdString();
  }
  return told;
}

TEST(XmlRefusalKind, ALoadWithoutRoomIsToldFromTheDocumentsFault) {
  const QString large = QStringLiteral("<r>") + QString(32 << 20, u'a').replace(0, 1, QStringLiteral("<b/>")) +
                        QStringLiteral("</r>");
  const auto outcome = dovrin::test::RunWithRoomToGrow(4 << 20, [&large] {
    TDomDocument doc;
    const bool loaded = doc.LoadXml(large);
    return Told(doc, loaded);
  });
  ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
  EXPECT_EQ(outcome.Text,
            "refused 2, no room, raised as a resource: Memory allocation failed : converting the text to UTF-8");

  const struct {
    const char* name;
    QString text;
    const char* told;
  } cases[] = {
      {"a text beyond the bound", QStringLiteral("<r>") + QString(10'000'001, u'a') + QStringLiteral("</r>"),
       "refused 2, the document's"},
      {"not well-formed", QStringLiteral("<r>"), "refused 77, the document's"},
      {"well-formed", QStringLiteral("<r>a</r>"), "loaded, the document's"},
  };
  for (const auto& c : cases) {
    TDomDocument doc;
    const bool loaded = doc.LoadXml(c.text);
    EXPECT_EQ(Told(doc, loaded), c.told) << c.name << ": " << doc.ParseError().Reason.toStdString();
    EXPECT_FALSE(EDomError(doc.ParseError()).ResourceFailure()) << c.name;
  }
}

}  // namespace
