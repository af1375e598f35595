#include "platform/xml_preparse_check.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "tests/support/costly_xml.h"

namespace {

int ErrorsOfAPlainParse(const QByteArray& xml) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  int errors = 0;
  context->_private = &errors;
  context->sax->serror = [](void* c, xmlErrorPtr) { ++*static_cast<int*>(static_cast<xmlParserCtxtPtr>(c)->_private); };
  xmlDocPtr document = xmlCtxtReadMemory(context, xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document != nullptr) xmlFreeDoc(document);
  xmlFreeParserCtxt(context);
  return errors;
}

// The element hidden in each form carries a fault of its own, which the parser reports only when
// it reads the element: libxml2 alone reads on into it after the form's fault, the watched parse
// ends at that first fault, and the checks before parsing, which read the form as the grammar
// does, have nothing to refuse.
TEST(XmlParseWatch, TheParseEndsAtItsFirstFatalErrorBeforeReadingOn) {
  for (const auto& form : dovrin::test::MarkupHiding("<y a='1' a='2'/>")) {
    const QByteArray xml = "<r>\n" + form.xml + "\n</r>";
    EXPECT_EQ(CheckXmlBeforeParsing(xml.constData(), static_cast<std::size_t>(xml.size())).Kind,
              TXmlPreparseFinding::xpNone)
        << form.name;
    EXPECT_GE(ErrorsOfAPlainParse(xml), 2) << form.name;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    TXmlParseWatch watch;
    WatchXmlParse(context, watch);
    xmlDocPtr document = xmlCtxtReadMemory(context, xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_EQ(document, nullptr) << form.name;
    if (document != nullptr) xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    EXPECT_TRUE(watch.Stopped) << form.name;
    EXPECT_EQ(watch.Errors, 1) << form.name;
    EXPECT_EQ(watch.Level, XML_ERR_FATAL) << form.name;
    EXPECT_EQ(watch.Message, form.fault) << form.name;
    EXPECT_EQ(watch.Line, 2) << form.name;
  }
}

}  // namespace
