#include "tests/support/costly_xml.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace dovrin::test {

QByteArray ManyAttributes(int count) {
  QByteArray attributes;
  for (int i = 0; i < count; ++i) attributes += " a" + QByteArray::number(i) + "=\"1\"";
  return attributes;
}

QByteArray DoctypeWithAttributeDefaults(const QByteArray& root, const QByteArray& element, int count) {
  QByteArray doctype = "<!DOCTYPE " + root + " [<!ATTLIST " + element;
  for (int i = 0; i < count; ++i) doctype += " a" + QByteArray::number(i) + " CDATA \"x\"";
  return doctype + ">]>";
}

std::vector<TMarkupHiding> MarkupHiding(const QByteArray& element) {
  return {
      {"a declaration in content", "<!x \" " + element + " \">", "StartTag: invalid element name"},
      {"a processing instruction without a target", "<? " + element + " ?>", "xmlParsePI : no target name"},
      {"a CDATA section in lower case", "<![cdata[ " + element + " ]]>", "StartTag: invalid element name"},
      {"a quote among the attributes", "<a \" " + element + " \"></a>", "error parsing attribute name"},
      {"a comment with one dash", "<!-x " + element, "StartTag: invalid element name"},
  };
}

QByteArray Converted(const QByteArray& utf8, const char* encoding) {
  iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv does not know " << encoding;
    return QByteArray();
  }
  std::vector<char> out(static_cast<std::size_t>(utf8.size()) * 8 + 16);
  char* in = const_cast<char*>(utf8.constData());
  std::size_t inLeft = static_cast<std::size_t>(utf8.size());
  char* target = out.data();
  std::size_t outLeft = out.size();
  const bool done = iconv(converter, &in, &inLeft, &target, &outLeft) != static_cast<std::size_t>(-1) &&
                    iconv(converter, nullptr, nullptr, &target, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  EXPECT_TRUE(done && inLeft == 0) << "iconv cannot write the text in " << encoding;
  return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

QByteArray InEncoding(const QByteArray& utf8, const char* encoding, bool asciiDeclaration) {
  const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\n";
  return asciiDeclaration ? declaration + Converted(utf8, encoding) : Converted(declaration + utf8, encoding);
}

}  // namespace dovrin::test
