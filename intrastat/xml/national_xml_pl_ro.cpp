// The Polish "IST" declaration (all data in attributes, totals filled in at the end) and the
// Romanian declarations of new, revised and nil arrivals and dispatches.

#include "foundation/number_utils.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "intrastat/xml/national_xml_writer.h"
#include "platform/exception.h"

void WritePolishMessage(TNationalXMLWriter& W) {
  const auto value = [&W](const char* Name) { return FoldC1CharsToASCII(W.Value(Name)); };
  const QDate start = SerialToDate(W.StartDate());
  const QString flow = W.IsDispatch() ? QStringLiteral("W") : QStringLiteral("P");
  const QString month = QStringLiteral("%1").arg(start.month(), 2, 10, QLatin1Char('0'));
  const QString postcode = value("Company.ZIP");
  // The declaration names the company's postcode; one that is not of the Polish form is refused
  // rather than replaced by a made-up one.
  if (postcode.size() != 6 || postcode.at(2) != u'-')
    throw Exception(QStringLiteral("The postcode \"%1\" (Company.ZIP) is not of the form 00-000.").arg(postcode));
  QString regon = value("Company.RegisterOfCommerce");
  if (!regon.isEmpty()) regon = regon.rightJustified(14, u'0');

  W.Open(QStringLiteral("IST"), {{QStringLiteral("xmlns"), kPolishSchemaLocation}, {QStringLiteral("Email"), value("EditEmailAddress")}});
  W.Open(QStringLiteral("Deklaracja"),
         {{QStringLiteral("Typ"), flow},
          {QStringLiteral("Rok"), QString::number(start.year())},
          {QStringLiteral("Miesiac"), month},
          {QStringLiteral("Numer"), value("EditDeclarationNumber")},
          {QStringLiteral("Wersja"), value("EditDeclarationVersion")},
          {QStringLiteral("Rodzaj"), value("ComboBoxDeclarationKindValue").left(1)},
          {QStringLiteral("UC"), value("ComboBoxCustomsOfficeCodeValue").left(6)},
          {QStringLiteral("LacznaWartoscFaktur"), QString()},
          {QStringLiteral("LacznaWartoscStatystyczna"), QString()},
          {QStringLiteral("LacznaLiczbaPozycji"), QString()},
          {QStringLiteral("Miejscowosc"), value("EditPlaceOfFillingIn")},
          {QStringLiteral("Data"), SerialToDate(W.PickerDate("DateTimePickerDate")).toString(QStringLiteral("yyyy-MM-dd"))},
          {QStringLiteral("NrWlasny"), QString::number(start.year()).right(2) + QStringLiteral("IST") + month + flow + u'1'}});
  TDomNode declaration = W.Current();
  W.Element(QStringLiteral("PodmiotZobowiazany"), QString(),
            {{QStringLiteral("Nazwa"), value("Company.Name")},
             {QStringLiteral("UlicaNumer"), value("Company.Address")},
             {QStringLiteral("KodPocztowy"), postcode},
             {QStringLiteral("Miejscowosc"), value("Company.City")},
             {QStringLiteral("Nip"), DigitsOf(value("VATNumber"))},
             {QStringLiteral("Regon"), regon}});
  qint32 invoiceTotal = 0;
  qint32 statisticalTotal = 0;
  int number = 0;
  const std::vector<TIntrastatLine*> lines = W.WrittenLines(TLineSelection::All);
  for (TIntrastatLine* line : lines) {
    TIntrastatLine& L = *line;
    TXMLAttributes attributes = {
        {QStringLiteral("PozId"), QString::number(++number)},
        {QStringLiteral("OpisTowaru"), FoldC1CharsToASCII(W.Description(L, taPools, false))},
        {QStringLiteral("KrajPrzeznaczeniaWysylki"), CountryToCode(L.ActionCountry)},
        {QStringLiteral("WarunkiDostawy"), L.TermsOfDeliveryCode(laPL, L.Period)},
        {QStringLiteral("RodzajTransakcji"), TransactionTypeToCode(L.TransactionType, 3, W.ReturnType())},
        {QStringLiteral("KodTowarowy"), L.GetIntrastatCode()},
        {QStringLiteral("RodzajTransportu"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laFR)}};
    if (W.IsPurchase()) attributes << qMakePair(QStringLiteral("KrajPochodzenia"), CountryToCode(L.CountryOrigin));
    attributes << qMakePair(QStringLiteral("MasaNetto"), RoundedText(L.Quantity1))
               << qMakePair(QStringLiteral("WartoscFaktury"), RoundedText(L.CommercialValue))
               << qMakePair(QStringLiteral("WartoscStatystyczna"), RoundedText(L.StatisticalValue));
    invoiceTotal += static_cast<qint32>(RoundHalfEven64(L.CommercialValue));
    statisticalTotal += static_cast<qint32>(RoundHalfEven64(L.StatisticalValue));
    W.Element(QStringLiteral("Towar"), QString(), attributes);
  }
  W.Element(QStringLiteral("Wypelniajacy"), QString(),
            {{QStringLiteral("NazwiskoImie"), value("EditFullName")},
             {QStringLiteral("Email"), value("EditEmailAddress")},
             {QStringLiteral("Telefon"), value("EditTelephoneNumber")},
             {QStringLiteral("Faks"), value("EditFaxNumber")},
             {QStringLiteral("NrWpisu"), value("EditRegistrationNumber")}});
  declaration.SetAttribute(QStringLiteral("LacznaWartoscFaktur"), QString::number(invoiceTotal));
  declaration.SetAttribute(QStringLiteral("LacznaWartoscStatystyczna"), QString::number(statisticalTotal));
  declaration.SetAttribute(QStringLiteral("LacznaLiczbaPozycji"), QString::number(lines.size()));
  W.Close();
  W.Close();
}

void WriteRomanianMessage(TNationalXMLWriter& W) {
  struct TKind {
    const char* Root;
    const char* Item;  // null for a nil declaration
    bool Arrival;
  };
  static const TKind kKinds[] = {{"InsNewArrival", "InsArrivalItem", true},       {"InsNewDispatch", "InsDispatchItem", false},
                                 {"InsRevisedArrival", "InsArrivalItem", true},   {"InsRevisedDispatch", "InsDispatchItem", false},
                                 {"InsNillArrival", nullptr, true},               {"InsNillDispatch", nullptr, false}};
  int choice = -1;
  if (!TryStrToInt(W.Value("RadioGroupReturnType"), choice)) choice = -1;
  if (choice < 0 || choice > 5)
    throw Exception(QStringLiteral("The kind of the Romanian declaration (RadioGroupReturnType) must be 0 to 5, not \"%1\".")
                        .arg(W.Value("RadioGroupReturnType")));
  const TKind& kind = kKinds[choice];
  const int year = StrToInt(W.Value("EditYear"));
  QString vat = W.Value("EditVATNumber");
  if (vat.isEmpty()) throw Exception(QStringLiteral("The VAT number (EditVATNumber) of the Romanian declaration is missing."));
  if (!vat.at(0).isDigit()) vat.remove(0, 2);
  vat = vat.rightJustified(10, u'0');

  W.Open(QString::fromLatin1(kind.Root), {{QStringLiteral("SchemaVersion"), QStringLiteral("1.0")}, {QStringLiteral("xmlns"), kRomanianNamespace}});
  W.Open(QStringLiteral("InsCodeVersions"));
  W.Element(QStringLiteral("CountryVer"), QStringLiteral("2007"));
  W.Element(QStringLiteral("EuCountryVer"), QStringLiteral("2007"));
  W.Element(QStringLiteral("CnVer"), QString::number(year));
  W.Element(QStringLiteral("ModeOfTransportVer"), QStringLiteral("2005"));
  W.Element(QStringLiteral("DeliveryTermsVer"), year < 2011 ? QStringLiteral("2005") : QStringLiteral("2011"));
  const QString natureVersion = year < 2010 ? QStringLiteral("2005") : QStringLiteral("2010");
  W.Element(QStringLiteral("NatureOfTransactionAVer"), natureVersion);
  W.Element(QStringLiteral("NatureOfTransactionBVer"), natureVersion);
  W.Element(QStringLiteral("CountyVer"), QStringLiteral("1"));
  W.Element(QStringLiteral("LocalityVer"), QStringLiteral("06/2006"));
  W.Element(QStringLiteral("UnitVer"), QStringLiteral("1"));
  W.Close();
  W.Open(QStringLiteral("InsDeclarationHeader"));
  W.Element(QStringLiteral("VatNr"), vat);
  W.Element(QStringLiteral("FirmName"), W.Value("EditCompanyName"));
  W.Element(QStringLiteral("RefPeriod"), W.Value("EditYear") + u'-' +
                                             TReturnsFormattingUtils::SetStringLength(W.Value("EditMonth"), u'0', 2, true));
  W.Element(QStringLiteral("CreateDt"), SerialToDateTime(W.Now()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  W.Element(QStringLiteral("ApplicationRef"), kSoftwareProduct);
  W.Open(QStringLiteral("ContactPerson"));
  W.Element(QStringLiteral("LastName"), W.Value("EditContactLastName"));
  W.Element(QStringLiteral("FirstName"), W.Value("EditContactFirstName"));
  W.Element(QStringLiteral("Email"), W.Value("EditContactEmail"));
  W.Element(QStringLiteral("Phone"), W.Value("EditContactPhone"));
  W.Element(QStringLiteral("Fax"), W.Value("EditContactFax"));
  W.Element(QStringLiteral("Position"), W.Value("EditContactPosition"));
  W.Close();
  W.Close();
  if (kind.Item) {
    int number = 0;
    for (const TIntrastatLine* line : W.WrittenLines(TLineSelection::NonNegative)) {
      const TIntrastatLine& L = *line;
      const QString code = TReturnsFormattingUtils::SetStringLength(TransactionTypeToCode(L.TransactionType, 3, W.ReturnType()),
                                                                    u'0', 2, false);
      W.Open(QString::fromLatin1(kind.Item), {{QStringLiteral("OrderNr"), QString::number(++number)}});
      W.Element(QStringLiteral("Cn8Code"), L.GetIntrastatCode());
      W.Element(QStringLiteral("InvoiceValue"), FormatFixed(L.CommercialValue, 0));
      W.Element(QStringLiteral("StatisticalValue"), FormatFixed(L.StatisticalValue, 0));
      W.Element(QStringLiteral("NetMass"), L.Quantity1 < 1 ? QStringLiteral("1") : FormatFixed(L.Quantity1, 0));
      W.Element(QStringLiteral("NatureOfTransactionACode"), code.left(1));
      W.Element(QStringLiteral("NatureOfTransactionBCode"), code.left(1) + u'.' + code.mid(1));
      W.Element(QStringLiteral("DeliveryTermsCode"), L.TermsOfDeliveryCode(laRO, W.StartDate()));
      W.Element(QStringLiteral("ModeOfTransportCode"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
      if (!L.Unit2.isEmpty() || L.Quantity2 != 0) {
        W.Open(kind.Arrival ? QStringLiteral("InsSupplUnitsInfo") : QStringLiteral("InsSupplUnitsInfoType"));
        W.Element(QStringLiteral("SupplUnitCode"), L.Unit2);
        W.Element(QStringLiteral("QtyInSupplUnits"), FormatFixed(L.Quantity2, 0));
        W.Close();
      }
      if (kind.Arrival) {
        W.Element(QStringLiteral("CountryOfOrigin"), CountryToCode(L.CountryOrigin));
        W.Element(QStringLiteral("CountryOfConsignment"), CountryToCode(L.ActionCountry));
      } else {
        W.Element(QStringLiteral("CountryOfDestination"), CountryToCode(L.ActionCountry));
      }
      W.Close();
    }
  }
  W.Close();
}
