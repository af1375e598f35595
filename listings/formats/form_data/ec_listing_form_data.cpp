#include "listings/formats/form_data/ec_listing_form_data.h"

#include "foundation/number_text.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "listings/listing_file.h"
#include "platform/exception.h"

namespace {

constexpr char kXfdfNamespace[] = "http://ns.adobe.com/xfdf/";

// A value inside a double-quoted script string: backslashes, quotes and line breaks escaped.
QString ScriptString(const QString& value) {
  QString text;
  for (QChar c : value) {
    switch (c.unicode()) {
      case '\\': text += QStringLiteral("\\\\"); break;
      case '"': text += QStringLiteral("\\\""); break;
      case '\n': text += QStringLiteral("\\n"); break;
      case '\r': text += QStringLiteral("\\r"); break;
      case 0x2028: text += QStringLiteral("\\u2028"); break;
      case 0x2029: text += QStringLiteral("\\u2029"); break;
      default:
        if (c.unicode() < 0x20) text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else text += c;
    }
  }
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString DumpText(QString value) {
  for (QChar& c : value) {
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  }
  return value;
}

}  // namespace

void SaveAsXFDF(const TECListing& Listing, TCountry Country, const QString& FileName) {
  QString script = QStringLiteral("\n");
  for (int n = 1; n <= Listing.GetNumberOfLines(Country); ++n) {
    const TICListingLine& line = *Listing.GetLine(Country, n);
    script += QStringLiteral("ustarr[%1] = new Array(").arg(n) + ScriptString(line.VATNumber.left(2).toUpper()) +
              QLatin1Char(',') + ScriptString(line.VATNumber.mid(2).toUpper()) + QLatin1Char(',') +
              ScriptString(FormatFixed(line.Amount, 0)) + QLatin1Char(',') +
              (line.ListingLineType == iclltTriangulation ? QStringLiteral("\"1\"") : QStringLiteral("\"off\"")) +
              QStringLiteral(",\"ok\") ;\n");
  }
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("xfdf"), {{QStringLiteral("xmlns"), QString::fromLatin1(kXfdfNamespace)},
                                                          {QStringLiteral("xml:space"), QStringLiteral("preserve")}});
  TDomNode field = xml.Open(xml.Open(root, QStringLiteral("fields")), QStringLiteral("field"),
                            {{QStringLiteral("name"), QStringLiteral("arrstor")}});
  xml.Add(field, QStringLiteral("value"), script);
  QByteArray bytes = xml.ToBytes();
  bytes.replace("\n", "\r\n");
  QString reason;
  if (!SaveListingFileBytes(bytes, FileName, &reason)) RaiseListingFileNotSaved(FileName, reason);
}

bool SaveDebugECListing(const TECListing& Listing, TCountry aCountry, const QString& aFilename) {
  QStringList lines{QStringLiteral("EC Listing debug v.0")};
  for (int n = 1; n <= Listing.GetNumberOfLines(aCountry); ++n) {
    const TICListingLine& line = *Listing.GetLine(aCountry, n);
    lines << QStringList{DumpText(line.VATNumber),
                         FormatFixed(line.Amount, 2),
                         DumpText(line.Name),
                         DumpText(line.SupplierName),
                         QString::number(line.ListingType),
                         QString::number(line.ListingLineType),
                         QString::number(line.CorrectionType),
                         QString::number(line.CorrectionLineType)}
                 .join(QLatin1Char('\t'));
  }
  return SaveListingTextFile(lines, aFilename, TNationalFileEncoder(aCountry));
}
