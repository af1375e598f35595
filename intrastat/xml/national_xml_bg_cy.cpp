// The Bulgarian "INTRANS" document and the Cypriot dispatch and arrival declarations.

#include "foundation/number_text.h"
#include "intrastat/xml/national_xml_writer.h"
#include "platform/exception.h"

void WriteBulgarianMessage(TNationalXMLWriter& W) {
  W.Open(QStringLiteral("INTRANS"));
  int number = 0;
  for (TIntrastatLine* line : W.WrittenLines(TLineSelection::PositiveValue)) {
    TIntrastatLine& L = *line;
    W.Open(QStringLiteral("Item"));
    W.Element(QStringLiteral("itemNumber"), QString::number(++number));
    W.Element(QStringLiteral("goodsDescription"), W.Description(L, taBulgaars, true).trimmed());
    W.Open(QStringLiteral("CN8"));
    W.Element(QStringLiteral("CN8Code"), L.GetIntrastatCode());
    W.Close();
    W.Element(QStringLiteral("countryOfOriginCode"), CountryToCode(L.CountryOrigin));
    W.Element(QStringLiteral("MSConsDestCode"), CountryToCode(L.ActionCountry));
    W.Element(QStringLiteral("nationalityOfTransportVehicle"), CountryToCode(L.NationalityTransportVehicle));
    W.Element(QStringLiteral("netMass"), FormatFixed(L.Quantity1, 3));
    W.Element(QStringLiteral("invoicedAmount"), FormatFixed(L.CommercialValue, 0));
    W.Element(QStringLiteral("statisticalValue"), FormatFixed(L.StatisticalValue, 0));
    W.Element(QStringLiteral("supplementaryUnit"), L.Quantity2 != 0 ? FormatFixed(L.Quantity2, 0) : QString());
    W.Element(QStringLiteral("statisticalProcedureCode"), QString());
    NatureOfTransactionElements(W, L);
    W.Element(QStringLiteral("modeOfTransportCode"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
    W.Element(QStringLiteral("regionCode"), L.Region);
    W.Open(QStringLiteral("DeliveryTerms"));
    W.Element(QStringLiteral("TODCode"), L.TermsOfDeliveryCode(laBG, W.StartDate()));
    W.Close();
    W.Close();
  }
  W.Close();
}

void WriteCypriotMessage(TNationalXMLWriter& W) {
  // The Cypriot office takes dispatches and arrivals only; a message without its declaration
  // would be no message at all.
  if (!W.IsDispatch() && !W.IsPurchase())
    throw Exception(QStringLiteral("The Cypriot Intrastat message holds dispatches or arrivals only."));
  const QString kind = W.IsDispatch() ? QStringLiteral("intra12") : QStringLiteral("intra11");
  const QDate start = SerialToDate(W.StartDate());
  QString taxpayer = W.Value("VATNumber");
  if (W.IsDispatch()) taxpayer.remove(QLatin1String("CY"), Qt::CaseInsensitive);
  W.Open(kind + QStringLiteral("-declarations"),
         {{QStringLiteral("xsi:schemaLocation"), kCypriotNamespace + QStringLiteral(" cy-") + kind + QStringLiteral("-declaration.xsd")},
          {QStringLiteral("xmlns:mof"), kCypriotNamespace},
          {QStringLiteral("xmlns:xsi"), kXMLSchemaInstance}});
  W.Open(kind + QStringLiteral("-declaration"),
         {{QStringLiteral("taxpayer"), taxpayer},
          {QStringLiteral("version"), start.year() < 2010 ? QStringLiteral("2004-1.0") : QStringLiteral("2010-1.0")}});
  W.Element(QStringLiteral("period"), QString(),
            {{QStringLiteral("month"), QString::number(start.month())}, {QStringLiteral("year"), QString::number(start.year())}});
  const std::vector<TIntrastatLine*> lines = W.WrittenLines(TLineSelection::NonNegative);
  // The declaration counts and numbers the rows it holds.
  W.Element(QStringLiteral("total-rows"), QString::number(lines.size()));
  int number = 0;
  for (TIntrastatLine* line : lines) {
    const TIntrastatLine& L = *line;
    W.Open(QStringLiteral("row"), {{QStringLiteral("number"), QString::number(++number)}});
    W.Element(QStringLiteral("goods-code"), L.GetIntrastatCode());
    W.Element(QStringLiteral("origin-country-code"), CountryToCode(L.CountryOrigin));
    W.Element(QStringLiteral("from-country-code"), CountryToCode(L.ActionCountry));
    W.Element(QStringLiteral("transfer-type-code"), ModeOfTransportToCode(L.ModeOfTransport, laCY));
    W.Element(QStringLiteral("transaction-type-code"), TransactionTypeToCode(L.TransactionType, 3, W.ReturnType()));
    W.Element(QStringLiteral("statistic-type-code"), QString());
    W.Element(QStringLiteral("price"), GeneralNumberText(static_cast<double>(RoundHalfEven64(L.CommercialValue))));
    W.Element(QStringLiteral("delivery-term-code"), L.TermsOfDeliveryCode(laCY, W.StartDate()));
    W.Element(QStringLiteral("statistic-value"), GeneralNumberText(static_cast<double>(RoundHalfEven64(L.StatisticalValue))));
    W.Element(QStringLiteral("mass"), GeneralNumberText(static_cast<double>(RoundHalfEven64(L.Quantity1))));
    W.Element(QStringLiteral("additional-units"),
              L.Quantity2 != 0 ? GeneralNumberText(static_cast<double>(RoundHalfEven64(L.Quantity2))) : QString());
    W.Close();
  }
  W.Close();
  W.Close();
}
