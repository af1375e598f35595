#include "listings/local_listing/local_listing_national_files.h"

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "listings/dialog_values.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "vat_numbers/vat_number_syntax.h"

namespace {

constexpr char kVatListNamespace[] = "http://www.minfin.fgov.be/VatList";
constexpr char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr double kSpanishThreshold = 3005.06;

void AddCompanyInfo(TListingXmlDocument& xml, TDomNode parent, const TDialogValues& values, const QString& vatNumber) {
  TDomNode info = xml.Open(parent, QStringLiteral("CompanyInfo"));
  xml.Add(info, QStringLiteral("VATNum"), vatNumber);
  xml.Add(info, QStringLiteral("Name"), values.Value(QStringLiteral("EditName")).left(32));
  xml.Add(info, QStringLiteral("Street"), values.Value(QStringLiteral("EditAddress")).left(24));
  xml.Add(info, QStringLiteral("CityAndZipCode"),
          values.Value(QStringLiteral("EditCity")).left(30) + QLatin1Char(' ') + values.Value(QStringLiteral("EditZip")));
  xml.Add(info, QStringLiteral("Country"), values.Value(QStringLiteral("ReturnCountry")));
}

QString ZeroPadded(const QString& text, int width) { return text.rightJustified(width, QLatin1Char('0')); }

QString Right(const QString& text, QChar filler, int width) {
  return TReturnsFormattingUtils::SetStringLength(text, filler, width, true);
}

// An amount in cents, zero-filled in 15 positions.
QString CentsField(double amount) {
  QString text = FormatFixed(amount, 2);
  text.remove(QLatin1Char('.'));
  return Right(text, QLatin1Char('0'), 15);
}

}  // namespace

QByteArray GenerateXML(const TLocalListing& Listing, TCountry Country, const QStringList* AdditionalData) {
  if (Country != laBE) return QByteArray();
  const TDialogValues values(AdditionalData);
  const int year = values.Integer(QStringLiteral("EditDeclarationYear"));
  const TDateTime subscription = StrToFloatLenient(values.Value(QStringLiteral("DateTimePickerSubscriptionDate")));
  // The declaration's reference number identifies it: it must be given, not made up.
  const QString reference = values.Required(QStringLiteral("EditReferenceNr"), QStringLiteral("reference number of the listing"));
  const QString vatNumber = values.Value(QStringLiteral("EditVATNumber"));
  TXmlAttributes attributes = {
      {QStringLiteral("RecipientId"), QStringLiteral("VAT-ADMIN")},
      {QStringLiteral("SenderId"), vatNumber.left(14)},
      {QStringLiteral("ControlRef"), reference.left(14)},
      {QStringLiteral("MandataireId"), values.Value(QStringLiteral("EditRepresentativeID")).left(14)},
      {QStringLiteral("SenderDate"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), subscription)},
      {QStringLiteral("VersionTech"), QStringLiteral("1.2")},
      {QStringLiteral("xmlns"), QString::fromLatin1(kVatListNamespace)}};
  if (year >= 2009) {
    attributes.push_back({QStringLiteral("xsi:schemaLocation"), QString::fromLatin1(kVatListNamespace) + QStringLiteral(" VatList-11.xsd")});
    attributes.push_back({QStringLiteral("xmlns:xsi"), QString::fromLatin1(kSchemaInstanceNamespace)});
  }
  double turnOver = 0;
  double tax = 0;
  const int count = Listing.GetNumberOfLines(laBE);
  for (int i = 1; i <= count; ++i) {
    turnOver += Listing.GetLine(laBE, i)->AmountExclVAT;
    tax += Listing.GetLine(laBE, i)->AmountVAT;
  }
  TListingXmlDocument xml(QStringLiteral("ISO-8859-1"));
  TDomNode root = xml.CreateRoot(QStringLiteral("VatList"), attributes);
  AddCompanyInfo(xml, xml.Open(root, QStringLiteral("AgentRepr"), {{QStringLiteral("DecNumber"), QStringLiteral("1")}}), values, vatNumber);
  TDomNode declarant = xml.Open(root, QStringLiteral("DeclarantList"),
                                {{QStringLiteral("ClientNbr"), QString::number(count)},
                                 {QStringLiteral("SequenceNum"), QStringLiteral("1")},
                                 {QStringLiteral("DeclarantNum"), reference},
                                 {QStringLiteral("TurnOverSum"), FormatFixed(turnOver, 0)},
                                 {QStringLiteral("TaxSum"), FormatFixed(tax, 0)}});
  AddCompanyInfo(xml, declarant, values, ZeroPadded(vatNumber.mid(2, 10), 10));
  xml.Add(declarant, QStringLiteral("Period"), values.Value(QStringLiteral("EditDeclarationYear")));
  for (int i = 1; i <= count; ++i) {
    const TLocalListingLine& line = *Listing.GetLine(laBE, i);
    TDomNode client = xml.Open(declarant, QStringLiteral("ClientList"), {{QStringLiteral("SequenceNum"), QString::number(i)}});
    TDomNode info = xml.Open(client, QStringLiteral("CompanyInfo"));
    xml.Add(info, QStringLiteral("VATNum"), ZeroPadded(line.VATNumberCustomer.mid(2), 10));
    xml.Add(info, QStringLiteral("Country"), line.VATNumberCustomer.left(2));
    xml.Add(client, QStringLiteral("Amount"), FormatFixed(line.AmountVAT, 0));
    xml.Add(client, QStringLiteral("TurnOver"), FormatFixed(line.AmountExclVAT, 0));
  }
  return xml.ToBytes();
}

QString SaveAsFixedFormat(const TLocalListing& Listing, TCountry Country, const QStringList* ReturnDataList) {
  if (Country != laES) return QString();
  const TDialogValues values(ReturnDataList);
  auto value = [&](const char* name) { return values.Value(QString::fromLatin1(name)); };
  QString declarant = NormalizeVATNumber(value("EditVATNumber"), false);
  if (declarant.startsWith(QLatin1String("ES")) && declarant.size() > 2) declarant.remove(0, 2);
  declarant = PadRightSpaces(declarant, 9);
  const QString year = value("EditDeclarationYear").left(4).rightJustified(4, QLatin1Char(' '));

  QStringList records;
  double total = 0;
  for (int i = 1; i <= Listing.GetNumberOfLines(laES); ++i) {
    const TLocalListingLine& line = *Listing.GetLine(laES, i);
    if (!(line.AmountExclVAT > kSpanishThreshold)) continue;
    QString province;
    if (line.VATNumberCustomer.left(2) == QLatin1String("ES")) {
      province = Right(line.Zip.trimmed().left(2), QLatin1Char('0'), 2) + QStringLiteral("  ");
    } else {
      province = QStringLiteral("99") + PadRightSpaces(line.VATNumberCustomer.size() < 2 ? QString() : line.VATNumberCustomer.left(2), 2);
    }
    records << QStringLiteral("2347") + year + declarant + Right(line.VATNumberCustomer, QLatin1Char(' '), 9) +
                   QString(9, QLatin1Char(' ')) + PadRightSpaces(line.Name, 40) + QLatin1Char('D') + province + QLatin1Char(' ') +
                   (line.ListingLineType == locPurchases ? QLatin1Char('A') : QLatin1Char('B')) + CentsField(line.AmountExclVAT) +
                   QStringLiteral("  ") + QString(30, QLatin1Char('0')) + QStringLiteral("0000") + QString(367, QLatin1Char(' '));
    total += line.AmountExclVAT;
  }
  QString special = QStringLiteral("  ");
  if (values.IsChosen(QStringLiteral("chkSpecialDeclarationType"))) {
    if (values.IsChosen(QStringLiteral("rbComplementaryDeclaration"))) special = QStringLiteral("C ");
    else if (values.IsChosen(QStringLiteral("rbReplacementDeclaration"))) special = QStringLiteral(" S");
  }
  const QString oldReference = special != QLatin1String("  ") ? QStringLiteral("347") + value("edOldDeclarationReference") : QString();
  records.insert(0, QStringLiteral("1347") + year + declarant + PadRightSpaces(value("EditName"), 40) +
                        (value("cboTransMissionType") == QLatin1String("0") ? QLatin1Char('C') : QLatin1Char('T')) +
                        PadRightSpaces(value("edPhoneNumber"), 9) + PadRightSpaces(value("edContactName"), 40) +
                        QStringLiteral("347") + PadRightSpaces(value("edReferenceNumberSuffix"), 10) + special +
                        Right(oldReference, QLatin1Char('0'), 13) + Right(QString::number(records.size()), QLatin1Char('0'), 9) +
                        CentsField(total) + QString(24, QLatin1Char('0')) + QString(317, QLatin1Char(' ')));
  QString text;
  for (const QString& record : records) text += record + QStringLiteral("\r\n");
  return text;
}
