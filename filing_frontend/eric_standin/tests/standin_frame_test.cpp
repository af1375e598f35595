// The stand-in's frame check on documents given as bytes: a late fault in any encoding, and large
// documents in every encoding ELSTER documents come in.
#include "filing_frontend/eric_standin/standin_frame.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "tests/support/address_limit.h"
#include "tests/support/costly_xml.h"
#include "tests/support/parse_work.h"
#include "tests/support/xmllint_verdict.h"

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

// Wherever it falls in the bytes (here around 4,000 and 8,000, where a read in pieces would end
// one), "]]>" in a data field is refused, as XML 1.0 forbids it in character data; the end of a
// CDATA section and a declaration whose encoding lies there are read; an umlaut after them keeps
// its letter.
TEST(StandinFrame, AConstructIsReadAlikeAtEveryOffset) {
  for (const int edge : {4000, 8000}) {
    for (int offset = edge - 8; offset <= edge + 8; ++offset) {
      const std::string at = " at " + std::to_string(offset);
      const auto filled = [&](const QByteArray& before, const QByteArray& construct, const QByteArray& after) {
        return before + QByteArray(offset - before.size(), 'x') + construct + after;
      };
      const QByteArray field = kElsterStart + "<Kz81>";
      const QByteArray end = "\xFC</Kz81>" + kElsterEnd;
      const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
      const QByteArray text = filled(declaration + field, "]]>", end);
      const eric_standin::ElsterFrame bracket =
          eric_standin::CheckElsterFrame(text.constData(), static_cast<std::size_t>(text.size()));
      EXPECT_FALSE(bracket.WellFormed) << "]]>" << at;
      ASSERT_EQ(bracket.Errors.size(), 1u) << "]]>" << at;
      EXPECT_EQ(bracket.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile 3): Sequence ']]>' not allowed in content")
          << at;

      const QByteArray cdata = filled(declaration + field + "<![CDATA[", "]]>", end);
      const QByteArray version = "<?xml version=\"1.0\"";
      const QByteArray spaced =
          version + QByteArray(offset - version.size(), ' ') + "encoding=\"ISO-8859-1\"?>" + field + "y" + end;
      for (const auto& [name, xml] :
           {std::pair{"the end of a CDATA section", cdata}, std::pair{"the encoding of the declaration", spaced}}) {
        const eric_standin::ElsterFrame frame =
            eric_standin::CheckElsterFrame(xml.constData(), static_cast<std::size_t>(xml.size()));
        EXPECT_TRUE(frame.WellFormed) << name << at << ": " << (frame.Errors.empty() ? "" : frame.Errors[0]);
        ASSERT_EQ(frame.DataFields.size(), 1u) << name << at;
        EXPECT_TRUE(QString::fromStdString(frame.DataFields[0].second).endsWith(QStringLiteral("\u00FC"))) << name << at;
      }
    }
  }
}

// A UTF-8 byte-order mark before a declaration of a single-byte encoding contradicts it: the
// data set is refused before it is parsed, as one declaring UTF-16 in bytes of UTF-8 is. Declared
// UTF-8, it is read with its umlauts.
TEST(StandinFrame, AUtf8MarkAgainstTheDeclaredEncodingIsRefused) {
  const QByteArray street = QStringLiteral("M\u00FCller Stra\u00DFe").toUtf8();
  const QByteArray body = kElsterStart + "<Kz81>" + street + "</Kz81>" + kElsterEnd;
  const auto marked = [&body](const QByteArray& declared) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"" + declared + "\"?>\n" + body;
  };
  for (const QByteArray& declared : dovrin::test::SingleByteEncodingNames()) {
    const QByteArray xml = marked(declared);
    const eric_standin::ElsterFrame frame =
        eric_standin::CheckElsterFrame(xml.constData(), static_cast<std::size_t>(xml.size()));
    EXPECT_FALSE(frame.WellFormed) << declared.constData();
    EXPECT_EQ(frame.Refused, eric_standin::kUnreadableEncoding) << declared.constData();
    ASSERT_EQ(frame.Errors.size(), 1u) << declared.constData();
    EXPECT_EQ(frame.Errors[0], "Der Datensatz gibt die Zeichenkodierung '" + declared.toStdString() +
                                   "' an, seine Bytes sind aber in UTF-8 geschrieben; Angabe und Bytes müssen "
                                   "übereinstimmen.");
  }
  const QByteArray xml = marked("UTF-8");
  const eric_standin::ElsterFrame frame =
      eric_standin::CheckElsterFrame(xml.constData(), static_cast<std::size_t>(xml.size()));
  EXPECT_TRUE(frame.Complete()) << (frame.Errors.empty() ? "" : frame.Errors[0]);
  ASSERT_EQ(frame.DataFields.size(), 1u);
  EXPECT_EQ(frame.DataFields[0].second, street.toStdString());
}

// A fault inside a comment or a processing instruction, before an element of 100,000 attributes
// that the item holds as its text: the check ends its read at the fault, with libxml2's first
// fault, and its parse takes no more names than over a well-formed document of the same size but
// the one or two it meets up to the fault, and none after (a parser reading on takes each of the
// element's 100,000 attributes, which costs it 3 to 40 s here).
TEST(StandinFrame, AFaultInsideAnItemCostsNoMoreThanReadingTheDocument) {
  const auto check = [](const QByteArray& xml) {
    return eric_standin::CheckElsterFrame(xml.constData(), static_cast<std::size_t>(xml.size()));
  };
  for (const auto& form : dovrin::test::FaultsInsideAnItem()) {
    eric_standin::ElsterFrame twin;
    const TXmlParseTally twinWork = dovrin::test::ParseWorkOf([&] { twin = check(form.twin); });
    EXPECT_TRUE(twin.WellFormed) << form.name;
    eric_standin::ElsterFrame frame;
    const TXmlParseTally work = dovrin::test::ParseWorkOf([&] { frame = check(form.xml); });
    EXPECT_EQ(work.Parses, 1) << form.name;
    EXPECT_EQ(work.NamesAfterStop, 0) << form.name;
    EXPECT_LE(work.Names, twinWork.Names + 2)
        << form.name << ": " << work.Names << " names, the twin " << twinWork.Names;
    EXPECT_FALSE(frame.WellFormed) << form.name;
    ASSERT_EQ(frame.Errors.size(), 1u) << form.name;
    EXPECT_EQ(frame.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile 1): " + form.fault.toStdString())
        << form.name;
  }
}

// A first processing instruction whose target begins with "xml" is no declaration, whatever
// encoding its data names, after any mark and without one: the data set is read as xmllint reads
// it, and where xmllint refuses it, refused with xmllint's first fault and line. One that opens
// with the declaration is refused, as by xmllint.
TEST(StandinFrame, AFirstInstructionWhoseTargetBeginsWithXmlIsNoDeclaration) {
  for (const auto& c :
       dovrin::test::LeadingInstructions(kElsterStart + "<Kz81>M\u00FCller \u20AC</Kz81>" + kElsterEnd)) {
    const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(c.xml);
    const eric_standin::ElsterFrame frame =
        eric_standin::CheckElsterFrame(c.xml.constData(), static_cast<std::size_t>(c.xml.size()));
    EXPECT_EQ(frame.WellFormed, lint.WellFormed) << c.name << ": " << (frame.Errors.empty() ? "" : frame.Errors[0]);
    if (lint.WellFormed) {
      EXPECT_TRUE(frame.Complete()) << c.name;
      ASSERT_EQ(frame.DataFields.size(), 1u) << c.name;
      EXPECT_EQ(frame.DataFields[0].second, "M\u00FCller \u20AC") << c.name;
    } else if (!c.declaration) {
      ASSERT_EQ(frame.Errors.size(), 1u) << c.name;
      EXPECT_EQ(frame.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile " + std::to_string(lint.Line) +
                                     "): " + lint.FirstError.toStdString())
          << c.name;
    }
  }
}

// A DOCTYPE whose public identifier holds a character it may not, before any internal subset, is
// refused at that fault as xmllint names it (not as a DTD, which the parser never reaches); one
// whose subset the parser reaches is refused as a DTD. UCS-4 after its mark is refused by its
// encoding, as without the mark.
TEST(StandinFrame, ADoctypeFaultAndAMarkOfUcs4AreNamedAsTheyAre) {
  const QByteArray faulty = "<!DOCTYPE Elster PUBLIC \"a{\" \"s.dtd\">\n" + kElsterStart + kElsterEnd;
  const dovrin::test::TXmllintVerdict lint = dovrin::test::XmllintVerdict(faulty);
  ASSERT_FALSE(lint.WellFormed);
  const eric_standin::ElsterFrame literal = eric_standin::CheckElsterFrame(faulty.constData(), faulty.size());
  EXPECT_EQ(literal.Refused, eric_standin::kOk);
  ASSERT_EQ(literal.Errors.size(), 1u);
  EXPECT_EQ(literal.Errors[0], "Der Datensatz ist kein wohlgeformtes XML (Zeile 1): " + lint.FirstError.toStdString());

  const QByteArray subset = "<!DOCTYPE Elster PUBLIC \"a\" \"s.dtd\" []>\n" + kElsterStart + kElsterEnd;
  const eric_standin::ElsterFrame dtd = eric_standin::CheckElsterFrame(subset.constData(), subset.size());
  EXPECT_EQ(dtd.Refused, eric_standin::kDtdDeclared);

  const struct {
    const char* name;
    QByteArray mark;
    const char* encoding;
  } marks[] = {{"UTF-32LE", QByteArray("\xFF\xFE\0\0", 4), "UTF-32LE"},
               {"UTF-32BE", QByteArray("\0\0\xFE\xFF", 4), "UTF-32BE"}};
  for (const auto& m : marks) {
    for (const bool marked : {false, true}) {
      const QByteArray xml =
          (marked ? m.mark : QByteArray()) + dovrin::test::Converted(kElsterStart + kElsterEnd, m.encoding);
      const eric_standin::ElsterFrame frame = eric_standin::CheckElsterFrame(xml.constData(), xml.size());
      EXPECT_EQ(frame.Refused, eric_standin::kUnreadableEncoding) << m.name << (marked ? " after its mark" : "");
      ASSERT_EQ(frame.Errors.size(), 1u) << m.name;
      EXPECT_EQ(frame.Errors[0], std::string("Der Datensatz ist in der Zeichenkodierung '") + m.name +
                                     "' geschrieben; die Gegenstelle liest UTF-8, UTF-16, ISO-8859-x und Windows-125x.")
          << m.name << (marked ? " after its mark" : "");
    }
  }
}

// A data set whose reading finds no room in memory, the parser's or the check's own, is refused as
// a fault inside the stand-in with the cause named, never the end of the program that loaded it:
// an ELSTER document of 48 MiB in UTF-8 and in UTF-16 (which the parser decodes) read in a child
// process bounded to what it has mapped and a room, at every room from too little to enough.
TEST(StandinFrame, ADataSetWithoutRoomIsRefusedForMemory) {
  QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Elster><TransferHeader><Verfahren>ElsterAnmeldung"
                    "</Verfahren><DatenArt>UStVA</DatenArt><Vorgang>send-Auth</Vorgang><HerstellerID>74931"
                    "</HerstellerID></TransferHeader><DatenTeil>\n";
  const QByteArray field = "<Kz81>" + QByteArray(4000, '1') + "</Kz81>\n";
  while (utf8.size() < (48 << 20)) utf8 += field;
  utf8 += "</DatenTeil></Elster>\n";
  const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                           dovrin::test::Converted(QByteArray(utf8).replace("UTF-8", "UTF-16"), "UTF-16LE");
  for (const QByteArray* document : {static_cast<const QByteArray*>(&utf8), &utf16}) {
    const char* name = document == &utf8 ? "UTF-8" : "UTF-16";
    int refused = 0;
    int read = 0;
    for (const double room : {0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 24.0}) {
      const auto outcome =
          dovrin::test::RunWithRoomToGrow(static_cast<long long>(room * double(document->size())), [document] {
            const eric_standin::ElsterFrame frame =
                eric_standin::CheckElsterFrame(document->constData(), static_cast<std::size_t>(document->size()));
            if (frame.Complete()) return std::string("complete");
            return std::to_string(frame.Refused) + " " + (frame.Errors.empty() ? std::string() : frame.Errors.front());
          });
      const std::string at = std::string(name) + " with room for " + std::to_string(room) + " times it";
      ASSERT_TRUE(outcome.Ended) << at << ": " << outcome.HowItEnded;
      if (outcome.Text == "complete") {
        ++read;
        continue;
      }
      ++refused;
      const std::string reason = std::to_string(eric_standin::kInternalError) +
                                 " Für den Datensatz reicht der Arbeitsspeicher nicht (Memory allocation failed : ";
      EXPECT_EQ(outcome.Text.rfind(reason, 0), 0u) << at << ": " << outcome.Text.substr(0, 300);
    }
    EXPECT_GT(refused, 0) << name;
    EXPECT_GT(read, 0) << name;
  }
}

}  // namespace
