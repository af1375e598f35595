// The Dutch intra-Community listing: the OpgaafICP message of 2010 for return years after 2009,
// else the older OpgaafICL message.

#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/formats/xml/listing_xml_document.h"
#include "listings/formats/xml/nl_returns.h"
#include "listings/message_clock.h"


namespace {

constexpr char kICPNamespace[] = "http://www.belastingdienst.nl/schemas/ICP/2010/01";

struct TGroup {
  QString Name;
  std::vector<const TICListingLine*> Lines;
};

}  // namespace

QByteArray WriteDutchECListing(TECListing& Listing, const TDialogValues& Values) {
  const bool icp = Values.ReturnYearAfter(2009);
  TListingXmlDocument xml(icp ? QStringLiteral("UTF-8") : QStringLiteral("ISO-8859-1"));
  TDomNode root = icp ? xml.CreateRoot(QStringLiteral("OpgaafICP"),
                                       {{QStringLiteral("version"), QStringLiteral("2.0")},
                                        {QStringLiteral("xsi:schemaLocation"),
                                         QString::fromLatin1(kICPNamespace) + QStringLiteral(" OpgaafICP2010v2.0.xsd")},
                                        {QStringLiteral("xmlns"), QString::fromLatin1(kICPNamespace)},
                                        {QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXmlSchemaInstanceNamespace)}})
                      : xml.CreateRoot(QStringLiteral("OpgaafICL"),
                                       {{QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXmlSchemaInstanceNamespace)},
                                        {QStringLiteral("xsi:noNamespaceSchemaLocation"), QStringLiteral("OpgaafICL2007v2.0.xsd")},
                                        {QStringLiteral("version"), QStringLiteral("2007v2.0")}});

  const QString year = Values.Value(QStringLiteral("EditReturnYear"));
  const QString periodCode = (year.size() <= 2 ? year : year.right(2)) +
                             QString::number(Values.IndexPlusOne(QStringLiteral("cboQuarter")));
  const TDateTime now = MessageNow();

  TDomNode identification = xml.Open(root, QStringLiteral("IdentificerendeGegevens"));
  QString declarant = Values.Value(QStringLiteral("EditVATNumber"));
  if (icp) declarant.remove(QStringLiteral("NL"), Qt::CaseInsensitive);
  xml.Add(identification, QStringLiteral("BTWIdentificatienummerOB"), declarant);
  xml.Add(identification, QStringLiteral("MessageID"), TNLReturns::GenerateMessageID());
  xml.Add(identification, QStringLiteral("TijdstipAanmaak"),
          FormatDateTime(QStringLiteral("yyyy-mm-dd"), now) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:mm:ss"), now));
  xml.Add(identification, QStringLiteral("Mediumsoort"), Values.Value(QStringLiteral("RadioGroupMediumTypeValue")));
  if (icp) {
    xml.Add(identification, QStringLiteral("Opgaaftijdvak"), periodCode + QStringLiteral("00"));
  } else {
    xml.Add(identification, QStringLiteral("Aangiftetijdvak"), periodCode);
  }
  xml.Add(identification, QStringLiteral("Valutacode"), QStringLiteral("EUR"));

  TDomNode communication = xml.Open(root, QStringLiteral("Communicatiegegevens"));
  const QString becon = Values.Value(QStringLiteral("EditBeconNr"));
  if (!becon.isEmpty()) xml.Add(communication, QStringLiteral("BeconNr"), becon);
  xml.Add(communication, QStringLiteral("Naam"), Values.Value(QStringLiteral("EditName")));
  xml.Add(communication, QStringLiteral("Adres"), Values.Value(QStringLiteral("EditAddress")));
  xml.Add(communication, QStringLiteral("Postcode"), Values.Value(QStringLiteral("EditZip")));
  xml.Add(communication, QStringLiteral("Woonplaats"), Values.Value(QStringLiteral("EditCity")));
  xml.Add(communication, QStringLiteral("Telefoon"), Values.Value(QStringLiteral("EditPhone")));

  if (Values.Value(QStringLiteral("cbFiscalUnity")) != QLatin1String("0")) {
    TDomNode unity = xml.Open(root, QStringLiteral("FiscaleEenheid"));
    xml.Add(unity, QStringLiteral("BTWIdentificatieNummerICT"), Values.Value(QStringLiteral("EditVATNrICT")));
  }

  TGroup groups[4] = {
      {icp ? QStringLiteral("CorrectiesLeveringenDiensten") : QStringLiteral("CorrectiesLeveringen"), {}},
      {QStringLiteral("CorrectiesABCLeveringen"), {}},
      {icp ? QStringLiteral("IntracommunautaireLeveringenDiensten") : QStringLiteral("IntracommunautaireLeveringen"), {}},
      {QStringLiteral("IntracommunautaireABCLeveringen"), {}}};
  for (const TICListingLine* line : ListingLinesOf(Listing, laNL)) {
    if (line->VATNumber.isEmpty()) continue;
    const bool correction = line->CorrectionType == iclctCorrection;
    const bool triangulation = line->ListingLineType == iclltTriangulation;
    groups[(correction ? 0 : 2) + (triangulation ? 1 : 0)].Lines.push_back(line);
  }
  for (int g = 0; g < 4; ++g) {
    if (groups[g].Lines.empty()) continue;
    TDomNode group = xml.Open(root, groups[g].Name);
    const bool corrections = g < 2;
    for (const TICListingLine* line : groups[g].Lines) {
      TDomNode entry = xml.Open(group, corrections ? (icp ? QStringLiteral("CorrectieLeveringen") : QStringLiteral("Correctie"))
                                                   : QStringLiteral("Levering"));
      if (corrections) xml.Add(entry, QStringLiteral("Tijdvak"), TNLReturns::ConvertDateToTimeSpan(line->CorrectionDate));
      xml.Add(entry, QStringLiteral("Landcode"), line->VATNumber.left(2).toUpper());
      xml.Add(entry, QStringLiteral("Nummer"), TNLReturns::FormatVATNumber(line->VATNumber));
      xml.Add(entry, QStringLiteral("Bedrag"), RoundedText(line->Amount));
    }
  }
  return xml.ToBytes();
}
