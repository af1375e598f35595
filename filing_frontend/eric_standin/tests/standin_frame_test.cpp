// The stand-in's frame check on documents given as bytes: a late fault in any encoding, and large
// documents in every encoding ELSTER documents come in.
#include "filing_frontend/eric_standin/standin_frame.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "tests/support/costly_xml.h"

namespace {

const QByteArray kElsterStart =
    "<Elster xmlns=\"http://www.elster.de/elsterxml/schema/v11\"><TransferHeader version=\"11\">"
    "<Verfahren>ElsterAnmeldung</Verfahren><DatenArt>UStVA</DatenArt><Vorgang>send-Auth</Vorgang>"
    "<HerstellerID>74931</HerstellerID></TransferHeader>\n<DatenTeil><Nutzdatenblock>\n";
const QByteArray kElsterEnd = "</Nutzdatenblock></DatenTeil></Elster>\n";

// A fault late in a document, after a line of more than 128 kB, is refused with its first fault as
// libxml2 names it and its line, for every kind of fatal error the parser raises.
TEST(StandinFrame, ALateFaultIsRefusedWithItsFirstFault) {
  for (const auto& c : dovrin::test::LateFaults()) {
    const std::string name = std::string(c.kind) + ": " + c.name;
    const eric_standin::ElsterFrame frame =
        eric_standin::CheckElsterFrame(c.xml.constData(), static_cast<std::size_t>(c.xml.size()));
    EXPECT_FALSE(frame.WellFormed) << name;
    EXPECT_EQ(frame.Refused, eric_standin::kOk) << name;
    ASSERT_EQ(frame.Errors.size(), 1u) << name;
    EXPECT_EQ(frame.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile " + std::to_string(c.line) +
                                   "): " + c.fault.toStdString())
        << name;
  }
}

// ELSTER documents of 12, 30 and 50 MB in UTF-8, ISO-8859-1 and UTF-16 are read, with every data
// field of their data part and its text.
TEST(StandinFrame, LargeDocumentsAreRead) {
  for (const int megabytes : {12, 30, 50}) {
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "UTF-16"}) {
      const std::string name = std::to_string(megabytes) + " MB in " + encoding;
      const dovrin::test::TLargeDocument large =
          dovrin::test::LargeDocument(megabytes, encoding, kElsterStart, kElsterEnd, "Kz81");
      const eric_standin::ElsterFrame frame =
          eric_standin::CheckElsterFrame(large.xml.constData(), static_cast<std::size_t>(large.xml.size()));
      EXPECT_TRUE(frame.Complete()) << name << ": " << (frame.Errors.empty() ? "" : frame.Errors[0]);
      ASSERT_EQ(frame.DataFields.size(), static_cast<std::size_t>(large.lines)) << name;
      EXPECT_EQ(frame.DataFields.front(), std::make_pair(std::string("Kz81"), large.firstText.toStdString())) << name;
      EXPECT_EQ(frame.DataFields.back(), std::make_pair(std::string("Kz81"), large.text.toStdString())) << name;
    }
  }
}

}  // namespace
