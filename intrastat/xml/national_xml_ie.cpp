// The Irish Intrastat return: an "Istat" document whose data are attributes of empty elements.

#include "foundation/number_text.h"
#include "intrastat/xml/national_xml_writer.h"

namespace {

QString WithoutIE(QString VATNumber) { return VATNumber.remove(QLatin1String("IE"), Qt::CaseInsensitive); }

}  // namespace

void WriteIrishMessage(TNationalXMLWriter& W) {
  const QDate start = SerialToDate(W.StartDate());
  const bool from2012 = W.StartDate() >= EncodeDate(2012, 1, 1);
  TXMLAttributes root = {
      {QStringLiteral("formversion"), W.StartDate() < EncodeDate(2014, 1, 1) ? QStringLiteral("1") : QStringLiteral("3")},
      {QStringLiteral("language"), W.Value("RadioButtonEnglish") == QLatin1String("1") ? QStringLiteral("E") : QStringLiteral("G")},
      {QStringLiteral("periodend"), QDate(start.year(), 12, 31).toString(QStringLiteral("dd/MM/yyyy"))},
      {QStringLiteral("periodstart"), QDate(start.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy"))}};
  if (from2012) root << qMakePair(QStringLiteral("product"), kSoftwareProduct);
  W.Open(QStringLiteral("Istat"), root);
  W.Element(QStringLiteral("Return"), QString(),
            {{QStringLiteral("flow"), W.IsDispatch() ? QStringLiteral("D") : QStringLiteral("A")},
             {QStringLiteral("returnType"), W.Value("RadioButtonNormal") == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")},
             {QStringLiteral("statPeriod"), start.toString(QStringLiteral("MMyyyy"))}});
  const bool psi = W.Value("RadioButtonReporterTypePSI") == QLatin1String("1");
  TXMLAttributes reporter = {{QStringLiteral("address1"), W.Value("EditReporterAddress1")},
                             {QStringLiteral("address2"), W.Value("EditReporterAddress2")},
                             {QStringLiteral("address3"), W.Value("EditReporterAddress3")},
                             {QStringLiteral("contact"), W.Value("EditReporterContact")},
                             {QStringLiteral("email"), W.Value("EditReporterEMail")},
                             {QStringLiteral("name"), W.Value("EditReporterName")},
                             {QStringLiteral("partyType"), psi ? QStringLiteral("PSI") : QStringLiteral("TPD")}};
  if (psi && from2012)
    reporter << qMakePair(QStringLiteral("arrivals"),
                          W.Value("RadioGroupLiableArrival") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
             << qMakePair(QStringLiteral("dispatch"),
                          W.Value("RadioGroupLiableDispatch") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
             << qMakePair(QStringLiteral("statsValueRequired"),
                          W.Value("RadioGroupStatValues") == QLatin1String("0") ? QStringLiteral("N") : QStringLiteral("Y"));
  reporter << qMakePair(QStringLiteral("phone"), W.Value("EditReporterPhone"))
           << qMakePair(QStringLiteral("vatNum"), WithoutIE(W.Value("EditReporterVATNumber")));
  W.Element(QStringLiteral("Party"), QString(), reporter);
  if (W.Value("RadioButtonReporterTypeTPD") == QLatin1String("1"))
    W.Element(QStringLiteral("Party"), QString(),
              {{QStringLiteral("address1"), W.Value("EditThirdPartyAddress1")},
               {QStringLiteral("address2"), W.Value("EditThirdPartyAddress2")},
               {QStringLiteral("address3"), W.Value("EditThirdPartyAddress3")},
               {QStringLiteral("contact"), W.Value("EditThirdPartyContact")},
               {QStringLiteral("email"), W.Value("EditThirdPartyEMail")},
               {QStringLiteral("name"), W.Value("EditThirdPartyName")},
               {QStringLiteral("partyType"), QStringLiteral("PSI")},
               {QStringLiteral("phone"), W.Value("EditThirdPartyPhone")},
               {QStringLiteral("vatNum"), WithoutIE(W.Value("EditThirdPartyVATNumber"))}});
  for (TIntrastatLine* line : W.WrittenLines(TLineSelection::NonNegative)) {
    const TIntrastatLine& L = *line;
    W.Open(QStringLiteral("Item"));
    TXMLAttributes details = {{QStringLiteral("ctryConsignDestn"), CountryToCode(L.ActionCountry)}};
    if (W.IsPurchase()) details << qMakePair(QStringLiteral("ctryOrigin"), CountryToCode(L.CountryOrigin));
    details << qMakePair(QStringLiteral("delivery"), L.TermsOfDeliveryCode(laIE, W.StartDate()))
            << qMakePair(QStringLiteral("transaction"), TransactionTypeToCode(L.TransactionType, 1, W.ReturnType()).left(1))
            << qMakePair(QStringLiteral("transport"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
    W.Element(QStringLiteral("ItemDetails"), QString(), details);
    W.Element(QStringLiteral("CN8"), QString(),
              {{QStringLiteral("code"), L.GetIntrastatCode()},
               {QStringLiteral("netMass"), FormatFixed(L.Quantity1, 2)},
               {QStringLiteral("netMassOpt"), L.Unit1.isEmpty() ? QStringLiteral("O") : QStringLiteral("M")},
               {QStringLiteral("suCode"), L.Unit1},
               {QStringLiteral("suQuanity"), FormatFixed(L.Quantity2, 2)}});
    W.Element(QStringLiteral("ItemValues"), QString(),
              {{QStringLiteral("invEuroValue"), FormatFixed(L.CommercialValue, 2)},
               {QStringLiteral("statEuroValue"), FormatFixed(L.StatisticalValue, 2)}});
    W.Close();
  }
  W.Close();
}
