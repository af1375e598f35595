// The Swedish, Slovak and Slovenian Intrastat declarations in the INSTAT/XML vocabulary.

#include "foundation/currency.h"
#include "foundation/eu_membership.h"
#include "foundation/number_text.h"
#include "intrastat/xml/national_xml_writer.h"

namespace {

QString DateText(TDateTime Date, const char* Pattern) { return SerialToDateTime(Date).toString(QString::fromLatin1(Pattern)); }

void DateTimeElement(TNationalXMLWriter& W) {
  W.Open(QStringLiteral("DateTime"));
  W.Element(QStringLiteral("date"), DateText(W.Now(), "yyyy-MM-dd"));
  W.Element(QStringLiteral("time"), DateText(W.Now(), "HH:mm:ss"));
  W.Close();
}

void AddressElement(TNationalXMLWriter& W, const QString& Street, const QString& Zip, const QString& City) {
  W.Open(QStringLiteral("Address"));
  W.Element(QStringLiteral("streetName"), Street);
  W.Element(QStringLiteral("postalCode"), Zip);
  W.Element(QStringLiteral("cityName"), City);
  W.Close();
}

void CN8Element(TNationalXMLWriter& W, const TIntrastatLine& L, bool WithSUCode) {
  W.Open(QStringLiteral("CN8"));
  W.Element(QStringLiteral("CN8Code"), L.GetIntrastatCode());
  if (WithSUCode && !L.Unit2.isEmpty()) W.Element(QStringLiteral("SUCode"), L.Unit2);
  W.Close();
}

// The Swedish message; Slovak marks the Slovak differences.
void WriteSwedishOrSlovak(TNationalXMLWriter& W, bool Slovak) {
  const TCountry country = Slovak ? laSK : laSE;
  const bool senderIsPSI = W.Value("rbSenderTypePSI") == QLatin1String("1");
  W.Open(QStringLiteral("INSTAT"), {{QStringLiteral("xmlns:xsi"), kXMLSchemaInstance},
                                    {QStringLiteral("xsi:noNamespaceSchemaLocation"), QStringLiteral("instat62.xsd")}});
  W.Open(QStringLiteral("Envelope"));
  W.Element(QStringLiteral("envelopeId"), W.Value("txtEnvelopeID"));
  DateTimeElement(W);
  W.Open(QStringLiteral("Party"), {{QStringLiteral("partyType"), senderIsPSI ? QStringLiteral("PSI") : QStringLiteral("TDP")},
                                   {QStringLiteral("partyRole"), QStringLiteral("sender")}});
  W.Element(QStringLiteral("partyId"), W.Value("EditSenderID"));
  if (Slovak && senderIsPSI) W.Element(QStringLiteral("organizationUnit"), W.Value("EditSenderOrganizationUnit"));
  W.Element(QStringLiteral("partyName"), W.Value("EditSenderName"));
  AddressElement(W, W.Value("EditSenderStreet"), W.Value("EditSenderZip"), W.Value("EditSenderCity"));
  W.Close();
  W.Element(QStringLiteral("softwareUsed"), kSoftwareUsed);

  W.Open(QStringLiteral("Declaration"));
  W.Element(QStringLiteral("declarationId"), W.Value("EditReturnDeclarationID"));
  W.Element(QStringLiteral("referencePeriod"), DateText(W.PickerDate("DateTimePickerReferencePeriod"), "yyyy-MM"));
  W.Element(QStringLiteral("PSIId"), W.Value("EditReturnPSIID"));
  W.Open(QStringLiteral("Party"), {{QStringLiteral("partyType"), QStringLiteral("PSI")},
                                   {QStringLiteral("partyRole"), QStringLiteral("PSI")}});
  W.Element(QStringLiteral("partyId"), W.Value("EditReceiverID"));
  if (Slovak) W.Element(QStringLiteral("organizationUnit"), W.Value("EditReceiverOrganizationUnit"));
  W.Element(QStringLiteral("partyName"), W.Value("EditReceiverName"));
  AddressElement(W, W.Value("EditReceiverStreet"), W.Value("EditReceiverZIP"), W.Value("EditReceiverCity"));
  W.Open(QStringLiteral("ContactPerson"));
  W.Element(QStringLiteral("contactPersonName"), W.Value("EditContactName"));
  W.Open(QStringLiteral("Address"));
  W.Element(QStringLiteral("streetName"), W.Value("EditContactStreet"));
  W.Element(QStringLiteral("phoneNumber"), W.Value("EditContactPhone"));
  W.Element(QStringLiteral("faxNumber"), W.Value("EditContactFax"));
  W.Element(QStringLiteral("e-mail"), W.Value("EditContactMail"));
  W.Close();
  W.Close();
  W.Close();

  QString function = QStringLiteral("D");
  if (W.Value("rbStandardPeriod") == QLatin1String("1"))
    function = QStringLiteral("O");
  else if (W.Value("rbZeroPeriod") == QLatin1String("1"))
    function = QStringLiteral("N");
  else if (W.Value("rbAdjustmentPeriod") == QLatin1String("1"))
    function = QStringLiteral("M");
  W.Open(QStringLiteral("Function"));
  W.Element(QStringLiteral("functionCode"), function);
  if (function == QLatin1String("M") || function == QLatin1String("D"))
    W.Element(QStringLiteral("previousDeclarationId"), W.Value("EditPreviousDeclarationID").toUpper());
  W.Close();
  const bool complete = W.Value("rbDecTypeComplete") == QLatin1String("1");
  W.Element(QStringLiteral("declarationTypeCode"), complete ? QStringLiteral("1") : QStringLiteral("2"));
  if (W.IsDispatch())
    W.Element(QStringLiteral("flowCode"), QStringLiteral("D"));
  else if (W.IsPurchase() || Slovak)
    W.Element(QStringLiteral("flowCode"), QStringLiteral("A"));
  W.Element(QStringLiteral("currencyCode"), CurrencyToCode(GetCountryCurrency(country, W.Now())));

  const std::vector<TIntrastatLine*> lines = W.WrittenLines(TLineSelection::PositiveValue);
  const bool withItems = !Slovak || function == QLatin1String("M") || function == QLatin1String("O");
  if (withItems) {
    for (TIntrastatLine* line : lines) {
      TIntrastatLine& L = *line;
      W.Open(QStringLiteral("Item"));
      W.Element(QStringLiteral("itemNumber"), QString::number(L.LineNumber));
      CN8Element(W, L, true);
      if (!Slovak || complete) {
        W.Element(QStringLiteral("goodsDescription"), W.Description(L, Slovak ? taSlovaaks : taZweeds, true));
        W.Element(QStringLiteral("MSConsDestCode"), CountryToCode(L.ActionCountry));
        if (!Slovak || W.IsPurchase()) W.Element(QStringLiteral("countryOfOriginCode"), CountryToCode(L.CountryOrigin));
        W.Element(QStringLiteral("netMass"), RoundedText(L.Quantity1));
        if (!L.Unit2.isEmpty()) W.Element(QStringLiteral("quantityInSU"), RoundedText(L.Quantity2));
        W.Element(QStringLiteral("invoicedAmount"), RoundedText(L.CommercialValue));
        NatureOfTransactionElements(W, L);
        W.Element(QStringLiteral("modeOfTransportCode"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
        W.Element(QStringLiteral("regionCode"), RegionCodeNL(L.Region, laNL));
        W.Open(QStringLiteral("DeliveryTerms"));
        W.Element(QStringLiteral("TODCode"), L.TermsOfDeliveryCode(country, W.StartDate()));
        W.Close();
      }
      W.Close();
    }
    W.Element(QStringLiteral("totalNumberLines"), QString::number(lines.size()));
    W.Element(QStringLiteral("totalNumberDetailedLines"), QString::number(lines.size()));
  }
  W.Close();
  W.Element(QStringLiteral("numberOfDeclarations"), QStringLiteral("1"));
  W.Close();
  W.Close();
}

void PartyOfSlovenianDeclarant(TNationalXMLWriter& W, bool Provider) {
  if (Provider)
    W.Open(QStringLiteral("Party"), {{QStringLiteral("partyType"), QStringLiteral("PSI")},
                                     {QStringLiteral("partyRole"), QStringLiteral("sender")}});
  else
    W.Open(QStringLiteral("Party"), {{QStringLiteral("partyType"), QStringLiteral("TDP")}});
  W.Element(QStringLiteral("partyId"), Provider ? W.Value("edtPSIVATNumber") + QStringLiteral("    ") +
                                                      W.Value("edtPSIOrganizationUnit")
                                                : W.Value("edtTDPVATNumber") + QStringLiteral("    ") +
                                                      W.Value("edtTDPOrganizationUnit"));
  W.Element(QStringLiteral("partyName"), Provider ? W.Value("edtPSIName") : W.Value("edtTDPName"));
  if (Provider)
    AddressElement(W, W.Value("edtPSIStreet"), W.Value("edtPSIZIP"), W.Value("edtPSICity"));
  else
    AddressElement(W, W.Value("edtTDPStreet"), W.Value("edtTDPZip"), W.Value("edtTDPCity"));
  W.Close();
}

}  // namespace

void WriteSwedishMessage(TNationalXMLWriter& W) { WriteSwedishOrSlovak(W, false); }

void WriteSlovakMessage(TNationalXMLWriter& W) { WriteSwedishOrSlovak(W, true); }

void WriteSlovenianMessage(TNationalXMLWriter& W) {
  W.Open(QStringLiteral("INSTAT"), {{QStringLiteral("xmlns:xsi"), kXMLSchemaInstance},
                                    {QStringLiteral("xsi:noNamespaceSchemaLocation"), kSlovenianSchemaLocation}});
  W.Open(QStringLiteral("Envelope"));
  W.Element(QStringLiteral("envelopeId"), W.Value("edtEnvelopeID"));
  DateTimeElement(W);
  PartyOfSlovenianDeclarant(W, W.Value("rgType") == QLatin1String("0"));
  W.Open(QStringLiteral("Party"), {{QStringLiteral("partyType"), QStringLiteral("CC")},
                                   {QStringLiteral("partyRole"), QStringLiteral("receiver")}});
  W.Element(QStringLiteral("partyId"), QStringLiteral("SI47731811    000"));
  W.Close();
  W.Element(QStringLiteral("softwareUsed"), kSoftwareUsed);

  W.Open(QStringLiteral("Declaration"));
  W.Element(QStringLiteral("declarationId"), W.Value("edtReturnDeclarationID"));
  W.Element(QStringLiteral("referencePeriod"), DateText(W.PickerDate("dtpReferencePeriod"), "yyyyMM"));
  W.Element(QStringLiteral("PSIId"), W.Value("edtPSIVATNumber") + W.Value("edtPSIOrganizationUnit"));
  const QString choice = W.Value("rgFunctionCode");
  const QString function = choice == QLatin1String("0")   ? QStringLiteral("I")
                           : choice == QLatin1String("1") ? QStringLiteral("N")
                           : choice == QLatin1String("2") ? QStringLiteral("0")
                                                          : QStringLiteral("B");
  W.Open(QStringLiteral("Function"));
  W.Element(QStringLiteral("functionCode"), function);
  if (function == QLatin1String("B") || function == QLatin1String("N"))
    W.Element(QStringLiteral("previousDeclarationId"), W.Value("edtPreviousDeclarationID").toUpper());
  W.Close();
  W.Element(QStringLiteral("flowCode"), W.IsDispatch() ? QStringLiteral("2") : QStringLiteral("1"));
  W.Element(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
  W.Element(QStringLiteral("firstLast"), QStringLiteral("1"));
  const std::vector<TIntrastatLine*> lines = W.WrittenLines(TLineSelection::PositiveValue);
  if (function == QLatin1String("I") || function == QLatin1String("N")) {
    int number = 0;
    for (TIntrastatLine* line : lines) {
      TIntrastatLine& L = *line;
      W.Open(QStringLiteral("Item"));
      W.Element(QStringLiteral("itemNumber"), QString::number(++number));
      CN8Element(W, L, false);
      W.Element(QStringLiteral("goodsDescription"), W.Description(L, taSloveens, true));
      W.Element(QStringLiteral("MSConsDestCode"), CountryToCode(L.ActionCountry));
      if (W.IsPurchase()) W.Element(QStringLiteral("countryOfOriginCode"), CountryToCode(L.CountryOrigin));
      W.Element(QStringLiteral("netMass"), FormatFixed(L.Quantity1, 3));
      if (!L.Unit2.isEmpty()) W.Element(QStringLiteral("quantityInSU"), FormatFixed(L.Quantity2, 3));
      W.Element(QStringLiteral("invoicedAmount"), FormatFixed(L.CommercialValue, 2));
      W.Element(QStringLiteral("statisticalValue"), FormatFixed(L.StatisticalValue, 2));
      NatureOfTransactionElements(W, L);
      W.Element(QStringLiteral("modeOfTransportCode"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
      W.Open(QStringLiteral("DeliveryTerms"));
      W.Element(QStringLiteral("TODCode"), L.TermsOfDeliveryCode(laSI, W.StartDate()));
      if (W.StartDate() >= EncodeDate(2014, 1, 1))
        W.Element(QStringLiteral("locationCode"), L.ActionCountry == laSI                      ? QStringLiteral("1")
                                                  : IsEUMember(L.ActionCountry, W.StartDate()) ? QStringLiteral("2")
                                                                                               : QStringLiteral("3"));
      W.Close();
      W.Close();
    }
    W.Element(QStringLiteral("totalNumberLines"), QString::number(lines.size()));
  }
  W.Close();
  W.Element(QStringLiteral("numberOfDeclarations"), QStringLiteral("1"));
  W.Close();
  W.Close();
}
