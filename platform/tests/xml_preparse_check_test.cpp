#include "platform/xml_preparse_check.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "tests/support/costly_xml.h"

namespace {

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

int ErrorsOfAPlainParse(const QByteArray& xml) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  int errors = 0;
  context->_private = &errors;
  context->sax->serror = [](void* c, xmlErrorPtr) { ++*static_cast<int*>(static_cast<xmlParserCtxtPtr>(c)->_private); };
  xmlDocPtr document =
      xmlCtxtReadMemory(context, xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, kOptions);
  if (document != nullptr) xmlFreeDoc(document);
  xmlFreeParserCtxt(context);
  return errors;
}

// The element hidden in each form carries a fault of its own, which the parser reports only when
// it reads the element, and the form holds 20,000 copies of it: libxml2 alone reads on into every
// copy after the form's fault; the watched parse keeps the form's fault and ends there, so that it
// meets none of the copies (each would report its repeated attribute), and the checks before
// parsing, which read the form as the grammar does, have nothing to refuse.
TEST(XmlParseWatch, TheParseEndsAtItsFirstFault) {
  QByteArray hidden;
  for (int i = 0; i < 20000; ++i) hidden += "<y a='1' a='2'/>";
  for (const auto& form : dovrin::test::MarkupHiding(hidden)) {
    const QByteArray xml = "<r>\n" + form.xml + "\n</r>";
    EXPECT_EQ(CheckXmlBeforeParsing(xml.constData(), static_cast<std::size_t>(xml.size())).Kind,
              TXmlPreparseFinding::xpNone)
        << form.name;
    EXPECT_GT(ErrorsOfAPlainParse(xml), 20000) << form.name;
    TXmlParseWatch watch;
    xmlDocPtr document =
        ParseXmlWatched(xml.constData(), static_cast<std::size_t>(xml.size()), nullptr, nullptr, kOptions, watch);
    EXPECT_EQ(document, nullptr) << form.name;
    if (document != nullptr) xmlFreeDoc(document);
    EXPECT_TRUE(watch.Stopped) << form.name;
    EXPECT_LT(watch.Errors, 10) << form.name;
    EXPECT_EQ(watch.Level, XML_ERR_FATAL) << form.name;
    EXPECT_EQ(watch.Message, form.fault) << form.name;
    EXPECT_EQ(watch.Line, 2) << form.name;
  }
}

// What libxml2 reports without a parser context (its decoders do so) goes to the parse that runs,
// not to standard error, and the thread's handler is the former one again after it.
TEST(XmlParseWatch, TheDecodersReportsReachTheWatchAndNotStandardError) {
  const QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>a\x81yz</r>\n";
  int former = 0;
  xmlSetStructuredErrorFunc(&former, [](void* counter, xmlErrorPtr) { ++*static_cast<int*>(counter); });
  testing::internal::CaptureStderr();
  TXmlParseWatch watch;
  xmlDocPtr document =
      ParseXmlWatched(xml.constData(), static_cast<std::size_t>(xml.size()), nullptr, nullptr, kOptions, watch);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(former, 0);
  EXPECT_EQ(watch.Message, "input conversion failed due to input error, bytes 0x81 0x79 0x7A 0x3C");
  EXPECT_EQ(watch.Line, 2);
  xmlDocPtr other = xmlReadMemory("<r>", 3, nullptr, nullptr, kOptions);
  EXPECT_EQ(other, nullptr);
  EXPECT_GT(former, 0) << "the former handler is the thread's handler again";
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

}  // namespace
