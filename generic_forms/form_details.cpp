#include "generic_forms/form_details.h"

#include "foundation/date_utils.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QStringList& PeriodicityNames() {
  static const QStringList n = ValueNames({"gfdpMonth", "gfdpQuarter", "gfdpYear", "gfdpYear2", "gfdpBiMonth", "gfdpHalfYear"});
  return n;
}
const QStringList& VATReturnTypeNames() {
  static const QStringList n = ValueNames({"gfvrtNone", "gfvrtNormal", "gfvrtCorrection"});
  return n;
}
const QStringList& ECListingReturnTypeNames() {
  static const QStringList n = ValueNames({"gfeclrtNone", "gfeclrtSales", "gfeclrtAcquisition", "gfeclrtCombined"});
  return n;
}
const QStringList& LocalListingReturnTypeNames() {
  static const QStringList n = ValueNames({"gflllrtNone", "gflllrtSales", "gflllrtPurchases", "gflllrtCombined"});
  return n;
}
const QStringList& OfficialLedgerReturnTypeNames() {
  static const QStringList n = ValueNames({"gfolrtNone", "gfolrtSales", "gfolrtPurchase"});
  return n;
}
const QStringList& RefundReturnTypeNames() {
  static const QStringList n = ValueNames({"gfrftNone", "gfrftNormal", "gfrftCorrection"});
  return n;
}
const QStringList& ExtrastatReturnTypeNames() {
  static const QStringList n = ValueNames({"gfertNone", "gfertSales", "gfertAcquisition", "gfertCorrection"});
  return n;
}
const QStringList& IntrastatReturnTypeNames() {
  static const QStringList n = ValueNames({"gfirtNone", "gfirtSales", "gfirtAcquisition", "gfirtCorrection"});
  return n;
}
const QStringList& DisplayTypeNames() {
  static const QStringList n = ValueNames({"vrdShowAll", "vrdOnlyNonCorrections", "vrdCorrectionsInThisPeriod",
                                      "vrdShowCorrectionsGroupedByPeriod",
                                      "vrdShowCorrectionsGroupedByPeriodIncludingOriginalDocuments"});
  return n;
}

// The pieces of a list attribute: split at every comma, each trimmed, empty pieces kept.
QStringList Pieces(const QString& text) {
  QStringList pieces;
  for (const QString& p : DelphiTrim(text).split(QLatin1Char(','))) pieces.append(DelphiTrim(p));
  return pieces;
}

template <typename E>
void ReadList(const QString& text, const char* prefix, const QStringList& names, E fallback,
              TGenericFormCollection<E>& target) {
  target.Clear();
  for (const QString& piece : Pieces(text)) {
    const int i = LookupValueName(names, QLatin1String(prefix) + piece);
    target.Add(i < 0 ? fallback : static_cast<E>(i));
  }
}

std::uint8_t ReadSet(const QString& text, const char* prefix, const QStringList& names) {
  std::uint8_t set = 0;
  for (const QString& piece : Pieces(text)) {
    const int i = LookupValueName(names, QLatin1String(prefix) + piece);
    if (i >= 0) set |= SetBit(i);
  }
  return set;
}

QString EscapeText(QString text) {
  text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return text;
}

QString Element(const char* name, const QString& content) {
  const QString n = QLatin1String(name);
  return QLatin1Char('<') + n + QLatin1Char('>') + content + QStringLiteral("</") + n + QLatin1Char('>');
}

QString DateText(TDateTime value) {
  int y = 0, m = 0, d = 0;
  DecodeDate(value, y, m, d);
  return QStringLiteral("%1-%2-%3")
      .arg(y, 4, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(d, 2, 10, QLatin1Char('0'));
}

QString SetText(const char* name, std::uint8_t set, int members) {
  QString items;
  for (int i = 0; i < members; ++i) {
    if (set & SetBit(i)) items += Element("Item", QString::number(i));
  }
  return Element(name, items);
}

int ReadInteger(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return v;
}

std::uint8_t ReadSetItems(const TDomNode& node, int members) {
  std::uint8_t set = 0;
  for (const TDomNode& item : node.ChildNodes()) {
    if (!item.IsElement() || item.NodeName() != QLatin1String("Item")) continue;
    const int v = ReadInteger(item.Text());
    if (v >= 0 && v < members) set |= SetBit(v);
  }
  return set;
}

// An XML Schema date-time: a date, optionally "T" and a time (fractions and a zone are allowed; the
// clock time is taken as written). 0 when the text does not read.
TDateTime ReadXSDateTime(const QString& text) {
  QString t = text;
  const int zone = t.indexOf(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:\\d\\d)$")));
  if (zone > 10) t = t.left(zone);
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (dt.isValid()) return DateTimeToSerial(dt);
  const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (d.isValid() && t.size() == 10) return DateToSerial(d);
  return 0;
}

TDateTime ReadHeaderDate(const QString& text) {
  try {
    return ParseISOOrDottedDate(text);
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

const QStringList& DeclarationTypeNames() {
  static const QStringList n = ValueNames({"gfdtVATReturn", "gfdtICListing", "gfdtICListingCorrection", "gfdtRefund",
                                      "gfdtLocalListing", "gfdtLocalListingReverseCharge", "gfdtOfficialLedger",
                                      "gfdtExtrastatFull", "gfdtIntrastatFull", "gfdtVATBook", "gfdtRefund13"});
  return n;
}

template <typename E>
QString TGenericFormCollection<E>::Serialize() const {
  QString items;
  for (E e : items_) items += Element("Item", QString::number(static_cast<int>(e)));
  return Element(elementName_, items);
}

template <typename E>
void TGenericFormCollection<E>::Deserialize(const TDomNode& XMLNode, int MemberCount) {
  items_.clear();
  for (const TDomNode& item : XMLNode.ChildNodes()) {
    if (!item.IsElement() || item.NodeName() != QLatin1String("Item")) continue;
    const int v = ReadInteger(item.Text());
    if (v < 0 || v >= MemberCount) throw EConvertError(QStringLiteral("'%1' is not a member of %2").arg(v).arg(QLatin1String(elementName_)));
    items_.push_back(static_cast<E>(v));
  }
}

template class TGenericFormCollection<TGenericFormDeclarationType>;
template class TGenericFormCollection<TGenericFormDeclarationPeriodicity>;
template class TGenericFormCollection<TGenericFormVATReturnTypes>;
template class TGenericFormCollection<TGenericFormECListingReturnTypes>;
template class TGenericFormCollection<TGenericFormLocalListingReturnTypes>;
template class TGenericFormCollection<TGenericFormOfficialLedgerReturnTypes>;
template class TGenericFormCollection<TGenericFormRefundReturnTypes>;

void TGenericFormDeclarationTypeCollection::AddTypes(const TDomNode& TypesNode) {
  Clear();
  if (TypesNode.IsNull()) return;
  AddTypes(DelphiTrim(TypesNode.Text()));
}

void TGenericFormDeclarationTypeCollection::AddTypes(const QString& TypesText) {
  Clear();
  const QString text = DelphiTrim(TypesText);
  if (text.isEmpty()) return;
  ReadList(text, "gfdt", DeclarationTypeNames(), gfdtVATReturn, *this);
}

TFormXMLDetails::TFormXMLDetails() {
  DeclarationPeriodicity.Add(gfdpMonth);
  DeclarationTypes.Add(gfdtVATReturn);
  DeclarationECListingReturnTypes.Add(gfeclrtNone);
  DeclarationVATReturnTypes.Add(gfvrtNone);
  DeclarationOfficialLedgerReturnTypes.Add(gfolrtNone);
  DeclarationRefundReturnTypes.Add(gfrftNone);
  DeclarationLocalListingReturnTypes.Add(gflllrtNone);
}

void TFormXMLDetails::Assign(const TFormXMLDetails& Source) {
  if (&Source == this) return;
  DeclarationLanguages = Source.DeclarationLanguages;
  DeclarationCountry = Source.DeclarationCountry;
  DeclarationFormName = Source.DeclarationFormName;
  DeclarationValidFromDate = Source.DeclarationValidFromDate;
  DeclarationValidUntilDate = Source.DeclarationValidUntilDate;
  DeclarationPeriodicity.Assign(Source.DeclarationPeriodicity);
  DeclarationTypes.Assign(Source.DeclarationTypes);
  DeclarationFilename = Source.DeclarationFilename;
  DeclarationOutputType = Source.DeclarationOutputType;
  DeclarationCorrectionFilter = Source.DeclarationCorrectionFilter;
  DeclarationECListingReturnTypes.Assign(Source.DeclarationECListingReturnTypes);
  DeclarationVATReturnTypes.Assign(Source.DeclarationVATReturnTypes);
  ValidationFile = Source.ValidationFile;
  DeclarationOfficialLedgerReturnTypes.Assign(Source.DeclarationOfficialLedgerReturnTypes);
  DeclarationRefundReturnTypes.Assign(Source.DeclarationRefundReturnTypes);
  DeclarationLocalListingReturnTypes.Assign(Source.DeclarationLocalListingReturnTypes);
  ManualProgramming = Source.ManualProgramming;
  Default_File_Name = Source.Default_File_Name;
  Default_File_Extension = Source.Default_File_Extension;
  Default_XML_Encoding = Source.Default_XML_Encoding;
  Default_File_Encoding = Source.Default_File_Encoding;
  DeclarationExtrastatReturnTypes = Source.DeclarationExtrastatReturnTypes;
  DeclarationIntrastatReturnTypes = Source.DeclarationIntrastatReturnTypes;
  BackgroundImageLanguages = Source.BackgroundImageLanguages;
  DateLastSaved = Source.DateLastSaved;
}

TFileEncoding TFormXMLDetails::GetFileEncodingToUse() const {
  const QString e = Default_File_Encoding.toUpper();
  if (e == QLatin1String("ASCII")) return TFileEncoding::ASCII;
  if (e == QLatin1String("ANSI")) return TFileEncoding::ANSI;
  return TFileEncoding::UTF8;
}

std::unique_ptr<TFormXMLDetails> ReadFormXMLDetails(const TDomDocument& XmlDoc, const QString& aFileName) {
  const TDomNode root = XmlDoc.SelectSingleNode(QStringLiteral("./Declaration"));
  if (root.IsNull()) return nullptr;
  auto h = std::make_unique<TFormXMLDetails>();
  h->DeclarationFilename = aFileName;
  h->DeclarationTypes.AddTypes(root.GetAttributeNode(QStringLiteral("Type")));
  const TGenericFormDeclarationTypeCollection& types = h->DeclarationTypes;
  auto has = [&](const char* name) { return root.HasAttribute(QLatin1String(name)); };
  auto text = [&](const char* name) { return DelphiTrim(root.GetAttribute(QLatin1String(name))); };

  if (has("Periodicity")) ReadList(text("Periodicity"), "gfdp", PeriodicityNames(), gfdpMonth, h->DeclarationPeriodicity);
  if (has("VATReturnTypes")) {
    ReadList(text("VATReturnTypes"), "gfvrt", VATReturnTypeNames(), gfvrtNormal, h->DeclarationVATReturnTypes);
  } else if (types.Contains(gfdtVATReturn)) {
    h->DeclarationVATReturnTypes.Clear();
    h->DeclarationVATReturnTypes.Add(gfvrtNormal);
  }
  if (has("ECListingReturnTypes")) {
    ReadList(text("ECListingReturnTypes"), "gfeclrt", ECListingReturnTypeNames(), gfeclrtSales,
             h->DeclarationECListingReturnTypes);
  } else if (types.Contains(gfdtICListing) || types.Contains(gfdtICListingCorrection)) {
    h->DeclarationECListingReturnTypes.Clear();
    h->DeclarationECListingReturnTypes.Add(gfeclrtSales);
  }
  if (has("OfficialLedgerReturnTypes")) {
    ReadList(text("OfficialLedgerReturnTypes"), "gfolrt", OfficialLedgerReturnTypeNames(), gfolrtSales,
             h->DeclarationOfficialLedgerReturnTypes);
  } else if (types.Contains(gfdtOfficialLedger)) {
    h->DeclarationOfficialLedgerReturnTypes.Clear();
    h->DeclarationOfficialLedgerReturnTypes.Add(gfolrtSales);
  }
  if (has("ExtrastatReturnTypes")) {
    h->DeclarationExtrastatReturnTypes = ReadSet(text("ExtrastatReturnTypes"), "gfert", ExtrastatReturnTypeNames());
  } else if (types.Contains(gfdtExtrastatFull)) {
    h->DeclarationExtrastatReturnTypes = SetBit(gfertSales);
  }
  if (has("IntrastatReturnTypes")) {
    h->DeclarationIntrastatReturnTypes = ReadSet(text("IntrastatReturnTypes"), "gfirt", IntrastatReturnTypeNames());
  } else if (types.Contains(gfdtIntrastatFull)) {
    h->DeclarationIntrastatReturnTypes = SetBit(gfirtSales);
  }
  if (has("RefundReturnTypes")) {
    ReadList(text("RefundReturnTypes"), "gfrft", RefundReturnTypeNames(), gfrftNormal, h->DeclarationRefundReturnTypes);
  } else if (types.Contains(gfdtRefund)) {
    h->DeclarationRefundReturnTypes.Clear();
    h->DeclarationRefundReturnTypes.Add(gfrftNormal);
  }
  if (has("LocalListingReturnTypes")) {
    ReadList(text("LocalListingReturnTypes"), "gflllrt", LocalListingReturnTypeNames(), gflllrtSales,
             h->DeclarationLocalListingReturnTypes);
  } else if (types.Contains(gfdtLocalListing) || types.Contains(gfdtLocalListingReverseCharge)) {
    h->DeclarationLocalListingReturnTypes.Clear();
    h->DeclarationLocalListingReturnTypes.Add(gflllrtSales);
  }
  if (has("AvailableLanguages")) h->DeclarationLanguages = text("AvailableLanguages");
  if (has("Country")) {
    const QString code = text("Country");
    h->DeclarationCountry = code.compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0 ? laNoCountry : CodeToCountry(code);
  }
  if (has("FormName")) h->DeclarationFormName = text("FormName");
  if (has("ValidFrom")) h->DeclarationValidFromDate = ReadHeaderDate(text("ValidFrom"));
  if (has("ValidUntil")) h->DeclarationValidUntilDate = ReadHeaderDate(text("ValidUntil"));
  if (has("OutputType")) {
    const int i = LookupValueName(OutputTypeNames(), QStringLiteral("gfot") + text("OutputType"));
    h->DeclarationOutputType = i < 0 ? gfotPDF : static_cast<TGenericFormOutputType>(i);
  }
  if (has("CorrectionFilter")) {
    h->DeclarationCorrectionFilter = 0;
    if (!text("CorrectionFilter").isEmpty()) {
      h->DeclarationCorrectionFilter = ReadSet(text("CorrectionFilter"), "vrd", DisplayTypeNames());
    }
  }
  if (has("ValidationFile")) h->ValidationFile = text("ValidationFile");
  if (has("ManualProgramming")) h->ManualProgramming = text("ManualProgramming").toUpper() == QLatin1String("TRUE");
  if (has("DefaultFileExtension")) {
    h->Default_File_Extension = text("DefaultFileExtension");
  } else if (h->DeclarationOutputType == gfotXML) {
    h->Default_File_Extension = QStringLiteral("xml");
  } else if (h->DeclarationOutputType == gfotFixedFormat) {
    h->Default_File_Extension = QStringLiteral("txt");
  } else {
    h->Default_File_Extension = QStringLiteral("pdf");
  }
  if (has("DefaultFileName")) h->Default_File_Name = MakeASCIIFileName(text("DefaultFileName"), true, QLatin1Char('_'));
  if (has("LastSavedOn")) h->DateLastSaved = ReadXSDateTime(text("LastSavedOn"));
  if (has("DefaultXmlEncoding")) h->Default_XML_Encoding = text("DefaultXmlEncoding").toUpper();
  if (has("DefaultFileEncoding")) h->Default_File_Encoding = text("DefaultFileEncoding").toUpper();
  for (const TDomNode& file : root.SelectNodes(QStringLiteral("./FormPage/BackgroundFile/FileName"))) {
    if (!file.HasAttribute(QStringLiteral("Language"))) continue;
    const QString language = DelphiTrim(file.GetAttribute(QStringLiteral("Language"))).toUpper();
    if (!h->BackgroundImageLanguages.contains(language)) h->BackgroundImageLanguages.append(language);
  }
  return h;
}

TGenericFormOutputType ReadDeclarationOutputType(const TDomDocument& XmlDoc) {
  try {
    const std::unique_ptr<TFormXMLDetails> h = ReadFormXMLDetails(XmlDoc, QString());
    return h ? h->DeclarationOutputType : gfotNone;
  } catch (const std::exception&) {
    return gfotNone;
  }
}

QString TFormXMLDetails::SerializeCorrectionFilters(TCorrectionFilters Value) {
  return SetText("DeclarationCorrectionFilter", Value, 5);
}
TCorrectionFilters TFormXMLDetails::DeSerializeCorrectionFilters(const TDomNode& XmlNode) {
  return ReadSetItems(XmlNode, 5);
}
QString TFormXMLDetails::SerializeDeclarationExtrastatReturnTypes(TGenericFormDeclarationExtrastatReturnTypesCollection Value) {
  return SetText("DeclarationExtrastatReturnTypes", Value, 4);
}
TGenericFormDeclarationExtrastatReturnTypesCollection TFormXMLDetails::DeSerializeDeclarationExtrastatReturnTypes(
    const TDomNode& XmlNode) {
  return ReadSetItems(XmlNode, 4);
}
QString TFormXMLDetails::SerializeDeclarationIntrastatReturnTypes(TGenericFormDeclarationIntrastatReturnTypesCollection Value) {
  return SetText("DeclarationIntrastatReturnTypes", Value, 4);
}
TGenericFormDeclarationIntrastatReturnTypesCollection TFormXMLDetails::DeSerializeDeclarationIntrastatReturnTypes(
    const TDomNode& XmlNode) {
  return ReadSetItems(XmlNode, 4);
}
QString TFormXMLDetails::SerializeBackgroundImageLanguages(const QStringList& Value) {
  QString items;
  for (const QString& s : Value) items += Element("Item", EscapeText(s));
  return Element("BackgroundImageLanguages", items);
}
void TFormXMLDetails::DeSerializeBackgroundImageLanguages(const TDomNode& XmlNode, QStringList& aList) {
  aList.clear();
  for (const TDomNode& item : XmlNode.ChildNodes()) {
    if (item.IsElement() && item.NodeName() == QLatin1String("Item")) aList.append(item.Text());
  }
}

QString TFormXMLDetails::Serialize() const {
  QString s = QStringLiteral("<FormXMLDetails>");
  s += Element("DeclarationLanguages", EscapeText(DeclarationLanguages));
  s += Element("DeclarationCountry", CountryToCode(DeclarationCountry));
  s += Element("DeclarationFormName", EscapeText(DeclarationFormName));
  s += Element("DeclarationValidFromDate", DateText(DeclarationValidFromDate));
  s += Element("DeclarationValidUntilDate", DateText(DeclarationValidUntilDate));
  s += DeclarationPeriodicity.Serialize();
  s += DeclarationTypes.Serialize();
  s += Element("DeclarationFilename", EscapeText(DeclarationFilename));
  s += Element("DeclarationOutputType", QString::number(DeclarationOutputType));
  s += SerializeCorrectionFilters(DeclarationCorrectionFilter);
  s += DeclarationECListingReturnTypes.Serialize();
  s += DeclarationVATReturnTypes.Serialize();
  s += Element("ValidationFile", EscapeText(ValidationFile));
  s += DeclarationOfficialLedgerReturnTypes.Serialize();
  s += DeclarationRefundReturnTypes.Serialize();
  s += DeclarationLocalListingReturnTypes.Serialize();
  s += Element("ManualProgramming", ManualProgramming ? QStringLiteral("1") : QStringLiteral("0"));
  s += Element("Default_File_Name", EscapeText(Default_File_Name));
  s += Element("Default_File_Extension", EscapeText(Default_File_Extension));
  s += Element("Default_XML_Encoding", EscapeText(Default_XML_Encoding));
  s += Element("Default_File_Encoding", EscapeText(Default_File_Encoding));
  s += SerializeDeclarationExtrastatReturnTypes(DeclarationExtrastatReturnTypes);
  s += SerializeDeclarationIntrastatReturnTypes(DeclarationIntrastatReturnTypes);
  s += SerializeBackgroundImageLanguages(BackgroundImageLanguages);
  s += Element("DateLastSaved", DateText(DateLastSaved));
  s += QStringLiteral("</FormXMLDetails>");
  return s;
}

void TFormXMLDetails::DeSerialize(const TDomNode& XmlNode) {
  auto node = [&](const char* name) { return XmlNode.FirstChildElement(QLatin1String(name)); };
  auto text = [&](const char* name, QString& field) {
    const TDomNode n = node(name);
    if (!n.IsNull()) field = n.Text();
  };
  auto date = [&](const char* name, TDateTime& field) {
    const TDomNode n = node(name);
    if (!n.IsNull()) field = ParseISOOrDottedDate(n.Text());
  };
  text("DeclarationLanguages", DeclarationLanguages);
  if (TDomNode n = node("DeclarationCountry"); !n.IsNull()) {
    const QString code = n.Text();
    DeclarationCountry = code.compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0 ? laNoCountry : CodeToCountry(code);
  }
  text("DeclarationFormName", DeclarationFormName);
  date("DeclarationValidFromDate", DeclarationValidFromDate);
  date("DeclarationValidUntilDate", DeclarationValidUntilDate);
  if (TDomNode n = node("GenericFormDeclarationPeriodicityCollection"); !n.IsNull()) DeclarationPeriodicity.Deserialize(n, 6);
  if (TDomNode n = node("GenericFormDeclarationTypeCollection"); !n.IsNull()) DeclarationTypes.Deserialize(n, 11);
  text("DeclarationFilename", DeclarationFilename);
  if (TDomNode n = node("DeclarationOutputType"); !n.IsNull()) {
    const int v = ReadInteger(n.Text());
    if (v < 0 || v > gfotFixedFormat) throw EConvertError(QStringLiteral("'%1' is not an output type").arg(v));
    DeclarationOutputType = static_cast<TGenericFormOutputType>(v);
  }
  if (TDomNode n = node("DeclarationCorrectionFilter"); !n.IsNull()) DeclarationCorrectionFilter = DeSerializeCorrectionFilters(n);
  if (TDomNode n = node("GenericFormDeclarationECListingReturnTypesCollection"); !n.IsNull()) {
    DeclarationECListingReturnTypes.Deserialize(n, 4);
  }
  if (TDomNode n = node("GenericFormDeclarationVATReturnTypesCollection"); !n.IsNull()) DeclarationVATReturnTypes.Deserialize(n, 3);
  text("ValidationFile", ValidationFile);
  if (TDomNode n = node("GenericFormDeclarationOfficialLedgerReturnTypesCollection"); !n.IsNull()) {
    DeclarationOfficialLedgerReturnTypes.Deserialize(n, 3);
  }
  if (TDomNode n = node("GenericFormDeclarationRefundReturnTypesCollection"); !n.IsNull()) {
    DeclarationRefundReturnTypes.Deserialize(n, 3);
  }
  if (TDomNode n = node("GenericFormDeclarationLocalListingReturnTypesCollection"); !n.IsNull()) {
    DeclarationLocalListingReturnTypes.Deserialize(n, 4);
  }
  if (TDomNode n = node("ManualProgramming"); !n.IsNull()) {
    const int v = ReadInteger(n.Text());
    if (v != 0 && v != 1) throw EConvertError(QStringLiteral("'%1' is not a flag").arg(v));
    ManualProgramming = v == 1;
  }
  text("Default_File_Name", Default_File_Name);
  text("Default_File_Extension", Default_File_Extension);
  text("Default_XML_Encoding", Default_XML_Encoding);
  text("Default_File_Encoding", Default_File_Encoding);
  if (TDomNode n = node("DeclarationExtrastatReturnTypes"); !n.IsNull()) {
    DeclarationExtrastatReturnTypes = DeSerializeDeclarationExtrastatReturnTypes(n);
  }
  if (TDomNode n = node("DeclarationIntrastatReturnTypes"); !n.IsNull()) {
    DeclarationIntrastatReturnTypes = DeSerializeDeclarationIntrastatReturnTypes(n);
  }
  if (TDomNode n = node("BackgroundImageLanguages"); !n.IsNull()) DeSerializeBackgroundImageLanguages(n, BackgroundImageLanguages);
  date("DateLastSaved", DateLastSaved);
}
