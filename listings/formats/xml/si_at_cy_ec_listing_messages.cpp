// The Slovenian VIES_KP report in its electronic-filing envelope, the Austrian U13 declaration
// transfer and the Cypriot vies1 declaration.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "listings/message_clock.h"

#include <cmath>

namespace {

constexpr char kSlovenianReportSchema[] = "http://edavki.durs.si/Documents/Schemas/VIES_KP_2.xsd";
constexpr char kSlovenianCommonSchema[] = "http://edavki.durs.si/Documents/Schemas/EDP-Common-1.xsd";
constexpr char kSlovenianSignatures[] = "urn:edavki:schemas:signatures";
constexpr char kXmlSignatureNamespace[] = "http://www.w3.org/2000/09/xmldsig#";
constexpr char kCypriotNamespace[] = "http://www.mof.gov.cy/vies1-declaration";

QString IsoDate(TDateTime date) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), date); }

// A signed total as a decimal number with its sign in front ("+1234.5", "-10"; zero is "0").
QString SignedTotal(double total) {
  if (total == 0) return QStringLiteral("0");
  return (total > 0 ? QStringLiteral("+") : QStringLiteral("-")) + GeneralNumberText(std::fabs(total));
}

// A rounded amount in ten positions, zero-filled behind its sign ("0000001234", "-000000005").
QString AustrianAmount(double amount) {
  const double rounded = std::nearbyint(amount);
  const QString digits = FormatFixed(std::fabs(rounded), 0);
  if (rounded < 0) return QLatin1Char('-') + digits.rightJustified(9, QLatin1Char('0'));
  return digits.rightJustified(10, QLatin1Char('0'));
}

}  // namespace

QByteArray WriteSlovenianECListing(TECListing& Listing, const TDialogValues& Values) {
  const std::vector<TICListingLine*> lines = ListingLinesOf(Listing, laSI);
  const int quarter = Values.IndexPlusOne(QStringLiteral("cboReturnPeriod"));
  double total = 0;
  double threePartyTotal = 0;
  for (const TICListingLine* line : lines) {
    (line->ListingLineType == iclltTriangulation ? threePartyTotal : total) += line->Amount;
  }
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(
      QStringLiteral("r:Envelope"),
      {{QStringLiteral("xsi:schemaLocation"), QString::fromLatin1(kSlovenianReportSchema) + QStringLiteral(" VIES_KP_2.xsd")},
       {QStringLiteral("xmlns:edp"), QString::fromLatin1(kSlovenianCommonSchema)},
       {QStringLiteral("xmlns:r"), QString::fromLatin1(kSlovenianReportSchema)},
       {QStringLiteral("xmlns:n2"), QString::fromLatin1(kXmlSignatureNamespace)},
       {QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXmlSchemaInstanceNamespace)},
       {QStringLiteral("xmlns:n1"), QString::fromLatin1(kSlovenianSignatures)}});
  TDomNode taxpayer = xml.Open(xml.Open(root, QStringLiteral("Header")), QStringLiteral("taxpayer"));
  xml.Add(taxpayer, QStringLiteral("taxNumber"), Values.Value(QStringLiteral("EditVATNumber")));
  xml.Add(taxpayer, QStringLiteral("taxpayerType"), QStringLiteral("FO"));
  xml.Add(taxpayer, QStringLiteral("name"), Values.Value(QStringLiteral("EditName")));
  xml.Add(taxpayer, QStringLiteral("address1"),
          Values.Value(QStringLiteral("EditStreet")) + QLatin1Char(' ') + Values.Value(QStringLiteral("EditNr")));
  xml.Add(taxpayer, QStringLiteral("city"), Values.Value(QStringLiteral("EditCity")));
  xml.Add(taxpayer, QStringLiteral("postNumber"), Values.Value(QStringLiteral("EditZip")));
  TDomNode preparer = xml.Open(xml.Open(xml.Open(root, QStringLiteral("Signatures")), QStringLiteral("PreparerSignature")),
                               QStringLiteral("Preparer"));
  const TDateTime created = Values.Date(QStringLiteral("DateTimePickerCreationDate"));
  xml.Add(preparer, QStringLiteral("timestamp"),
          IsoDate(created) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:nn:ss"), created));
  xml.Add(preparer, QStringLiteral("name"), Values.Value(QStringLiteral("EditReporterName")));

  TDomNode body = xml.Open(root, QStringLiteral("body"));
  xml.Open(body, QStringLiteral("bodyContent"));
  TDomNode report = xml.Open(body, QStringLiteral("VIES_KP"));
  TDomNode general = xml.Open(report, QStringLiteral("General"));
  xml.Add(general, QStringLiteral("H1_ReportingPeriodStart"), IsoDate(Values.Date(QStringLiteral("DateTimePickerStartDate"))));
  xml.Add(general, QStringLiteral("H1_ReportingPeriodEnd"), IsoDate(Values.Date(QStringLiteral("DateTimePickerEndDate"))));
  xml.Add(general, QStringLiteral("H1_Year"), Values.Value(QStringLiteral("EditReturnYear")));
  xml.Add(general, QStringLiteral("H1_Quarter"), QString::number(quarter));
  xml.Add(general, QStringLiteral("A25_CurrentTotal"), SignedTotal(total));
  xml.Add(general, QStringLiteral("A26_CurrentThreePartyTotal"), SignedTotal(threePartyTotal));
  xml.Add(general, QStringLiteral("F_ContactPerson"), Values.Value(QStringLiteral("EditReporterName")));
  xml.Add(general, QStringLiteral("F_ContactPhone"), Values.Value(QStringLiteral("EditTelephone")));
  TDomNode current = xml.Open(report, QStringLiteral("A_Current"));
  TDomNode past = xml.Open(report, QStringLiteral("B_PastCorrections"));
  for (const TICListingLine* line : lines) {
    const bool triangulation = line->ListingLineType == iclltTriangulation;
    if (line->CorrectionType != iclctCorrection) {
      TDomNode a = xml.Open(current, QStringLiteral("A"));
      xml.Add(a, QStringLiteral("A21_C"), line->VATNumber.left(2));
      xml.Add(a, QStringLiteral("A22_N"), line->VATNumber.mid(2));
      xml.Add(a, triangulation ? QStringLiteral("A23_T3") : QStringLiteral("A23_T"), GeneralNumberText(line->Amount));
    } else {
      TDomNode b = xml.Open(past, QStringLiteral("B"));
      xml.Add(b, QStringLiteral("B30_Y"), FormatDateTime(QStringLiteral("yyyy"), line->CorrectionDate));
      xml.Add(b, QStringLiteral("B30_Q"), QString::number(QuarterOfDate(line->CorrectionDate)));
      xml.Add(b, QStringLiteral("B31_C"), line->VATNumber.left(2));
      xml.Add(b, QStringLiteral("B32_N"), line->VATNumber.mid(2));
      xml.Add(b, triangulation ? QStringLiteral("B34_T3") : QStringLiteral("B33_T"), GeneralNumberText(line->Amount));
    }
  }
  return xml.ToBytes();
}

QByteArray WriteAustrianECListing(TECListing& Listing, const TDialogValues& Values) {
  const TDateTime start = Values.Date(QStringLiteral("DateTimePickerStartDate"));
  const TDateTime now = MessageNow();
  QString vatNumber = Values.Value(QStringLiteral("EditVATNumber"));
  vatNumber.remove(QStringLiteral("AT"), Qt::CaseInsensitive);
  const QString identification = Values.Value(QStringLiteral("MaskEditTaxOfficeNr")) + vatNumber;
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(QStringLiteral("ERKLAERUNGS_UEBERMITTLUNG"));
  TDomNode info = xml.Open(root, QStringLiteral("INFO_DATEN"));
  xml.Add(info, QStringLiteral("ART_IDENTIFIKATIONSBEGRIFF"), QStringLiteral("FASTNR"));
  xml.Add(info, QStringLiteral("IDENTIFIKATIONSBEGRIFF"), identification);
  xml.Add(info, QStringLiteral("PAKET_NR"), Values.Value(QStringLiteral("MaskEditIDNr")));
  xml.Add(info, QStringLiteral("DATUM_ERSTELLUNG"), IsoDate(now), {{QStringLiteral("type"), QStringLiteral("datum")}});
  xml.Add(info, QStringLiteral("UHRZEIT_ERSTELLUNG"), FormatDateTime(QStringLiteral("hh:nn:ss"), now),
          {{QStringLiteral("type"), QStringLiteral("uhrzeit")}});
  xml.Add(info, QStringLiteral("ANZAHL_ERKLAERUNGEN"), QStringLiteral("1"));
  TDomNode declaration = xml.Open(root, QStringLiteral("ERKLAERUNG"), {{QStringLiteral("art"), QStringLiteral("U13")}});
  xml.Add(declaration, QStringLiteral("SATZNR"), Values.Value(QStringLiteral("MaskEditIDNr")));
  TDomNode general = xml.Open(declaration, QStringLiteral("ALLGEMEINE_DATEN"));
  xml.Add(general, QStringLiteral("ANBRINGEN"), QStringLiteral("U13"));
  xml.Add(general, QStringLiteral("ZRVON"), FormatDateTime(QStringLiteral("yyyy-mm"), start),
          {{QStringLiteral("type"), QStringLiteral("jahrmonat")}});
  xml.Add(general, QStringLiteral("ZRBIS"), FormatDateTime(QStringLiteral("yyyy-mm"), Values.Date(QStringLiteral("DateTimePickerEndDate"))),
          {{QStringLiteral("type"), QStringLiteral("jahrmonat")}});
  xml.Add(general, QStringLiteral("FASTNR"), identification);
  const bool withServices = start >= EncodeDate(2010, 1, 1);
  for (const TICListingLine* line : ListingLinesOf(Listing, laAT)) {
    TDomNode zm = xml.Open(declaration, QStringLiteral("ZM"));
    xml.Add(zm, QStringLiteral("UID_MS"), line->VATNumber);
    xml.Add(zm, QStringLiteral("SUM_BGL"), AustrianAmount(line->Amount), {{QStringLiteral("type"), QStringLiteral("kz")}});
    if (line->ListingLineType == iclltTriangulation) xml.Add(zm, QStringLiteral("DREIECK"), QStringLiteral("1"));
    if (withServices && (line->ListingLineType == iclltService || line->ListingLineType == iclltServiceReversed)) {
      xml.Add(zm, QStringLiteral("SOLEI"), QStringLiteral("1"));
    }
  }
  return xml.ToBytes();
}

QByteArray WriteCypriotECListing(TECListing& Listing, const TDialogValues& Values) {
  const std::vector<TICListingLine*> lines = ListingLinesOf(Listing, laCY);
  const int quarter = Values.IndexPlusOne(QStringLiteral("cboQuarter"));
  double supplies = 0;
  double triangulation = 0;
  for (const TICListingLine* line : lines) {
    (line->ListingLineType == iclltTriangulation ? triangulation : supplies) += line->Amount;
  }
  TListingXmlDocument xml(QStringLiteral("UTF-8"));
  TDomNode root = xml.CreateRoot(
      QStringLiteral("mof:vies1-declarations"),
      {{QStringLiteral("xsi:schemaLocation"), QString::fromLatin1(kCypriotNamespace) + QStringLiteral(" cy-vies1-declaration.xsd")},
       {QStringLiteral("xmlns:mof"), QString::fromLatin1(kCypriotNamespace)},
       {QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXmlSchemaInstanceNamespace)}});
  TDomNode declaration = xml.Open(root, QStringLiteral("vies1-declaration"),
                                  {{QStringLiteral("taxpayer"), Values.Value(QStringLiteral("EditVATNumber"))},
                                   {QStringLiteral("version"), QStringLiteral("2004-1.0")}});
  xml.Open(declaration, QStringLiteral("period"),
           {{QStringLiteral("from"), IsoDate(Values.Date(QStringLiteral("DateTimePickerStartDate")))},
            {QStringLiteral("to"), IsoDate(Values.Date(QStringLiteral("DateTimePickerEndDate")))}});
  xml.Add(declaration, QStringLiteral("trimester"), QString::number(quarter));
  xml.Add(declaration, QStringLiteral("year"), Values.Value(QStringLiteral("EditReturnYear")));
  xml.Add(declaration, QStringLiteral("total-rows"), QString::number(lines.size()));
  xml.Add(declaration, QStringLiteral("sum-supplies-amount"), RoundedText(supplies));
  xml.Add(declaration, QStringLiteral("sum-triangle-transactions-amount"), RoundedText(triangulation));
  const int count = static_cast<int>(lines.size());
  for (int i = 1; i <= count; ++i) {
    const TICListingLine* line = lines[i - 1];
    TDomNode row = xml.Open(declaration, QStringLiteral("row"), {{QStringLiteral("number"), QString::number(count - i + 1)}});
    xml.Add(row, QStringLiteral("vat-number"), line->VATNumber.mid(2), {{QStringLiteral("country"), line->VATNumber.left(2)}});
    const bool triangle = line->ListingLineType == iclltTriangulation;
    xml.Add(row, QStringLiteral("supplies-amount"), triangle ? QStringLiteral("0") : RoundedText(line->Amount));
    xml.Add(row, QStringLiteral("triangle-transactions-amount"), triangle ? RoundedText(line->Amount) : QStringLiteral("0"));
  }
  return xml.ToBytes();
}
