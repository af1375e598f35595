// The Belgian VatIntra listing (amounts in cents) and the data file of the German online summary
// report form, in which every value is an element named by its id.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "vat_numbers/vat_number_syntax.h"

namespace {

constexpr char kVatIntraNamespace[] = "http://www.minfin.fgov.be/VatIntra";
constexpr char kFormDataNamespace[] = "http://www.lucom.com/ffw/xml-data-1.0.xsd";

void AddBelgianCompanyInfo(TListingXmlDocument& xml, TDomNode parent, const TDialogValues& values, int vatLength) {
  TDomNode info = xml.Open(parent, QStringLiteral("CompanyInfo"));
  xml.Add(info, QStringLiteral("VATNum"), values.Value(QStringLiteral("EditVATNumber")).mid(2, vatLength));
  xml.Add(info, QStringLiteral("Name"), values.Value(QStringLiteral("EditName")).left(32));
  xml.Add(info, QStringLiteral("Street"),
          values.Value(QStringLiteral("EditAddress")).left(24) + QLatin1Char(' ') + values.Value(QStringLiteral("EditNumber")));
  xml.Add(info, QStringLiteral("CityAndZipCode"),
          values.Value(QStringLiteral("EditCity")).left(30) + QLatin1Char(' ') + values.Value(QStringLiteral("EditZip")));
  xml.Add(info, QStringLiteral("Country"), values.Value(QStringLiteral("ReturnCountry")));
}

}  // namespace

QByteArray WriteBelgianECListing(TECListing& Listing, const TDialogValues& Values) {
  const int year = Values.Integer(QStringLiteral("EditYear"));
  const QString period = QString::number(Values.IndexPlusOne(QStringLiteral("cboQuarter"))) + Values.Value(QStringLiteral("EditYear"));
  // The declaration's own reference number identifies it: it must be given, not made up.
  const QString reference = Values.Required(QStringLiteral("EditReferenceNr"), QStringLiteral("reference number of the listing"));
  const std::vector<TICListingLine*> lines = ListingLinesOf(Listing, laBE);
  QStringList cents;
  double total = 0;
  for (const TICListingLine* line : lines) {
    cents << FormatFixed(line->Amount * 100, 0);
    total += StrToFloatLenient(cents.last());
  }
  TXmlAttributes rootAttributes = {
      {QStringLiteral("RecipientId"), QStringLiteral("VAT-ADMIN")},
      {QStringLiteral("SenderId"), Values.Value(QStringLiteral("EditVATNumber")).left(14)},
      {QStringLiteral("ControlRef"), reference.left(14)},
      {QStringLiteral("MandataireId"), Values.Value(QStringLiteral("EditContactName")).left(14)},
      {QStringLiteral("SenderDate"), FormatDateTime(QStringLiteral("yyyy-mm-dd"), Values.Date(QStringLiteral("DateTimePickerSubscriptionDate")))},
      {QStringLiteral("VersionTech"), QStringLiteral("1.2")},
      {QStringLiteral("xmlns"), QString::fromLatin1(kVatIntraNamespace)}};
  if (year >= 2009) {
    rootAttributes.push_back({QStringLiteral("xsi:schemaLocation"), QString::fromLatin1(kVatIntraNamespace) + QStringLiteral(" VatIntra-11.xsd")});
    rootAttributes.push_back({QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXmlSchemaInstanceNamespace)});
  }
  TListingXmlDocument xml(QStringLiteral("ISO-8859-1"));
  TDomNode root = xml.CreateRoot(QStringLiteral("VatIntra"), rootAttributes);
  AddBelgianCompanyInfo(xml, xml.Open(root, QStringLiteral("AgentRepr"), {{QStringLiteral("DecNumber"), QStringLiteral("1")}}), Values, 12);
  TDomNode declarant = xml.Open(root, QStringLiteral("DeclarantList"),
                                {{QStringLiteral("ClientNbr"), QString::number(lines.size())},
                                 {QStringLiteral("SequenceNum"), QStringLiteral("1")},
                                 {QStringLiteral("DeclarantNum"), reference},
                                 {QStringLiteral("AmountSum"), GeneralNumberText(total)}});
  AddBelgianCompanyInfo(xml, declarant, Values, 10);
  xml.Add(declarant, QStringLiteral("Period"), period);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TICListingLine* line = lines[i];
    TDomNode client = xml.Open(declarant, QStringLiteral("ClientList"), {{QStringLiteral("SequenceNum"), QString::number(i + 1)}});
    TDomNode info = xml.Open(client, QStringLiteral("CompanyInfo"));
    xml.Add(info, QStringLiteral("VATNum"), NormalizeVATNumber(line->VATNumber, true));
    xml.Add(info, QStringLiteral("Country"), line->VATNumber.left(2).trimmed());
    if (line->CorrectionType == iclctCorrection) {
      xml.Add(client, QStringLiteral("Period"),
              QString::number(QuarterOfDate(line->CorrectionDate)) + FormatDateTime(QStringLiteral("yyyy"), line->CorrectionDate));
    }
    xml.Add(client, QStringLiteral("Amount"), cents[static_cast<int>(i)]);
    if (line->ListingLineType == iclltTriangulation) xml.Add(client, QStringLiteral("Code"), QStringLiteral("T"));
  }
  return xml.ToBytes();
}

QByteArray WriteGermanECListing(TECListing& Listing, const TDialogValues& Values) {
  const bool after2009 = Values.ReturnYearAfter(2009);
  QString vatNumber = Values.Value(QStringLiteral("EditVATNumber"));
  vatNumber.remove(QStringLiteral("DE"), Qt::CaseInsensitive);
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("xml-data"), {{QStringLiteral("xmlns"), QString::fromLatin1(kFormDataNamespace)}});
  xml.Add(root, QStringLiteral("form"), QStringLiteral("catalog://Unternehmen/ust/ZM_Formular_online"));
  TDomNode instance = xml.Open(root, QStringLiteral("instance"));
  TDomNode header = xml.Open(instance, QStringLiteral("datarow"));
  auto element = [&](TDomNode parent, const QString& id, const QString& value) {
    xml.Add(parent, QStringLiteral("element"), value, {{QStringLiteral("id"), id}});
  };
  auto setting = [&](const char* id, const char* name) { element(header, QString::fromLatin1(id), Values.Value(QString::fromLatin1(name))); };
  element(header, QStringLiteral("ID_USER"), QStringLiteral(".anonymous"));
  element(header, QStringLiteral("knri2"), NormalizeVATNumber(vatNumber, false));
  setting("jahr", "EditReturnYear");
  element(header, QStringLiteral("datum"),
          FormatDateTime(QStringLiteral("dd.mm.yyyy"), Values.Date(QStringLiteral("DateTimePickerSubscriptionDate"))));
  element(header, QStringLiteral("berichtigung"), Values.IsChosen(QStringLiteral("chkCorrection")) ? QStringLiteral("true") : QStringLiteral("false"));
  setting("Uname", "EditCompanyName");
  setting("Ustrasse", "EditStreet");
  setting("Uhausnr", "EditNumber");
  setting("Uplz", "EditZip");
  element(header, QStringLiteral("knri1"), QStringLiteral("DE"));
  setting("Uart", "EditCompanyType");
  setting("Utelefon", "EditPhoneNr");
  setting("Uemail", "EditEMail");
  setting("Hname", "EditContactName");
  setting("Hart", "EditContactFunction");
  setting("Hstrasse", "EditContactStreet");
  setting("Hhausnr", "EditContactNr");
  setting("Hplz", "EditContactZip");
  setting("Htelefon", "EditContactPhone");
  setting("Hemail", "EditContactEmail");
  setting("quartal", "cboQuarterValue");
  element(header, QStringLiteral("quart"), QStringLiteral("1"));
  setting("zlnr", "EditParticipationNr");
  element(header, QStringLiteral("ffw_version"), QStringLiteral("ZM_Formular_online V2.0"));
  setting("Uort", "EditCity");
  setting("Hort", "EditContactCity");
  TDomNode dataset = xml.Open(instance, QStringLiteral("dataset"), {{QStringLiteral("id"), QStringLiteral("tbl_ZM_tabelle")}});
  int i = 0;
  for (const TICListingLine* line : ListingLinesOf(Listing, laDE)) {
    TDomNode row = xml.Open(dataset, QStringLiteral("datarow"));
    element(row, QStringLiteral("knre1"), line->VATNumber.left(2));
    element(row, QStringLiteral("knre2"), line->VATNumber.mid(2));
    element(row, QStringLiteral("betrag"), FormatFixed(line->Amount, 0));
    element(row, QStringLiteral("zeile_m"), QString::number(++i));
    if (after2009) {
      const QString kind = line->ListingLineType == iclltTriangulation ? QStringLiteral("2")
                           : line->ListingLineType == iclltService     ? QStringLiteral("1")
                                                                       : QStringLiteral("0");
      element(row, QStringLiteral("umsatz_art"), kind);
    } else {
      element(row, QStringLiteral("dreieck"), line->ListingLineType == iclltTriangulation ? QStringLiteral("true") : QStringLiteral("false"));
    }
  }
  return xml.ToBytes();
}
