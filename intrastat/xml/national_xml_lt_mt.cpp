// The Lithuanian "INTRX" document and the Maltese "SUPP_DECL" bulk declaration.

#include "foundation/number_utils.h"
#include "foundation/number_text.h"
#include "intrastat/xml/national_xml_writer.h"

#include <array>

namespace {

int NumberOr(const QString& Text, int Default) {
  int value = 0;
  return TryStrToInt(Text, value) ? value : Default;
}

QString LithuanianPlaceCode(int Choice) {
  static const std::array<const char*, 9> kCodes = {"VM00", "KM00", "KR60", "KR50", "LM00",
                                                    "LM00", "SM00", "PM00", "PR40"};
  return Choice >= 0 && Choice < static_cast<int>(kCodes.size()) ? QString::fromLatin1(kCodes[static_cast<std::size_t>(Choice)])
                                                                  : QString();
}

QString RemoveFirst(QString Text, const QString& What) {
  const qsizetype at = Text.indexOf(What, 0, Qt::CaseInsensitive);
  if (at >= 0) Text.remove(at, What.size());
  return Text;
}

}  // namespace

void WriteLithuanianMessage(TNationalXMLWriter& W) {
  // The header counts and sums the lines the document holds, so they are chosen first.
  const std::vector<TIntrastatLine*> lines = W.WrittenLines(TLineSelection::NonNegative);
  double total = 0;
  for (const TIntrastatLine* line : lines) total += line->CommercialValue;
  const auto joined = [&W](const char* A, const char* B, const char* C, const char* D) {
    return QStringList{W.Value(A), W.Value(B), W.Value(C), W.Value(D)}.join(u' ');
  };

  W.Open(QStringLiteral("INTRX"));
  W.Element(QStringLiteral("PVM_KOD"), W.Value("EditVATNumber"));
  W.Element(QStringLiteral("PERIODAS"), W.Value("EditRefYear") + W.Value("EditRefMonth"));
  if (W.Value("rbDocTypeArrival") == QLatin1String("1"))
    W.Element(QStringLiteral("PROCEDURA"), QStringLiteral("I"));
  else if (W.Value("rbDocTypeDispatch") == QLatin1String("1"))
    W.Element(QStringLiteral("PROCEDURA"), QStringLiteral("E"));
  W.Element(QStringLiteral("DEK_VIETA"), LithuanianPlaceCode(NumberOr(W.Value("cboPlaceCode"), -1)));
  W.Element(QStringLiteral("VERSIJA"), W.Value("EditSerialNr"));
  if (NumberOr(W.Value("EditSerialNr"), 1) != 0)
    W.Element(QStringLiteral("REG_NR"), W.Value("EditDeclarationsRegistration"));
  W.Element(QStringLiteral("RESPOND_NR"), W.Value("EditNrIntrastatRespondent"));
  W.Element(QStringLiteral("RESPOND_DATA"), SerialToDate(W.Now()).toString(QStringLiteral("yyyy.MM.dd")));
  W.Element(QStringLiteral("PVM_PAVAD"), W.Value("EditCompName"));
  W.Element(QStringLiteral("BUV_ADR"), joined("EditCompStreet", "EditCompNr", "EditCompZip", "EditCompCity"));
  W.Element(QStringLiteral("BUV_TEL"), W.Value("EditCompPhone"));
  W.Element(QStringLiteral("BUV_FAX"), W.Value("EditCompFax"));
  W.Element(QStringLiteral("BUV_EMAIL"), W.Value("EditCompMail"));
  if (W.Value("rbThirdPartyYes") == QLatin1String("1")) {
    W.Element(QStringLiteral("TARP_KODAS"), W.Value("EditAgentsCode"));
    W.Element(QStringLiteral("TARP_PAVAD"), W.Value("EditAgentName"));
    W.Element(QStringLiteral("TARP_BUV_ADR"), joined("EditAgentStreet", "EditAgentNr", "EditAgentZip", "EditAgentCity"));
    W.Element(QStringLiteral("TARP_BUV_TEL"), W.Value("EditAgentPhoneNumber"));
    W.Element(QStringLiteral("TARP_BUV_FAX"), W.Value("EditAgentFaxNumber"));
    W.Element(QStringLiteral("TARP_BUV_EMAIL"), W.Value("EditAgentEmailAddress"));
  }
  W.Element(QStringLiteral("PASIRAS_VADOV"), W.Value("EditRepName"));
  W.Element(QStringLiteral("PASIRAS_TEL"), W.Value("EditRepPhone"));
  W.Element(QStringLiteral("PASIRAS_FAX"), W.Value("EditRepFax"));
  W.Element(QStringLiteral("PASIRAS_EMAIL"), W.Value("EditRepMail"));
  W.Element(QStringLiteral("PREKIU_SK"), QString::number(lines.size()));
  W.Element(QStringLiteral("FAKT_VERTE_VISO"), GeneralNumberText(total));
  for (const TIntrastatLine* line : lines) {
    const TIntrastatLine& L = *line;
    W.Open(QStringLiteral("INTRX_PREKES"));
    W.Element(QStringLiteral("PREK_NR"), QString::number(L.LineNumber));
    W.Element(QStringLiteral("KPN_KODAS"), L.GetIntrastatCode());
    W.Element(QStringLiteral("KPN_APRASAS"), L.GetAdditionDescription().left(100));
    W.Element(QStringLiteral("APSKRITIS"), L.Region);
    W.Element(QStringLiteral("SANDORIS"), TransactionTypeToCode(L.TransactionType, 1, W.ReturnType()));
    W.Element(QStringLiteral("PRISTATYMAS"), L.TermsOfDeliveryCode(laLT, W.StartDate()));
    W.Element(QStringLiteral("TRANSPORTAS"), ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL));
    W.Element(QStringLiteral("SALIS_GAVEJ"), CountryToCode(L.ActionCountry));
    W.Element(QStringLiteral("KILMES_SALIS"), CountryToCode(L.CountryOrigin));
    W.Element(QStringLiteral("MASE"), FormatFixedWidth(L.Quantity1, 3, 19));
    if (!L.Unit2.isEmpty()) {
      W.Element(QStringLiteral("PAPILD_MAT"), L.Unit2);
      W.Element(QStringLiteral("PAPILD_KIEKIS"), FormatFixedWidth(L.Quantity2, 3, 19));
    }
    W.Element(QStringLiteral("FAKT_VERTE"), FormatFixedWidth(L.CommercialValue, 0, 11));
    W.Element(QStringLiteral("STAT_VERTE"), FormatFixedWidth(L.StatisticalValue, 0, 11));
    W.Close();
  }
  W.Close();
}

void WriteMalteseMessage(TNationalXMLWriter& W) {
  W.Open(QStringLiteral("SUPP_DECL"), {{QStringLiteral("xsi:noNamespaceSchemaLocation"), QStringLiteral("Supp_Dec_BulkImports.xsd")},
                                       {QStringLiteral("xmlns:xsi"), kXMLSchemaInstance}});
  const auto optional = [&W](const QString& Tag, const QString& Value) {
    if (!Value.isEmpty()) W.Element(Tag, Value);
  };
  for (const TIntrastatLine* line : W.WrittenLines(TLineSelection::PositiveValue)) {
    const TIntrastatLine& L = *line;
    W.Open(QStringLiteral("DECL"));
    W.Element(QStringLiteral("Period"), SerialToDate(W.StartDate()).toString(QStringLiteral("MMyyyy")));
    W.Element(QStringLiteral("TRADE_VAT_NO"), RemoveFirst(W.Value("EditVATNUmber"), QStringLiteral("MT")));
    optional(QStringLiteral("AGENT_VAT_NO"), RemoveFirst(W.Value("EditVATNumberAgent"), QStringLiteral("MT")));
    optional(QStringLiteral("TRADING_LICENCE"), W.Value("EditTradingLicenceNumber"));
    optional(QStringLiteral("TRADING_DOCUMENT_ID"), W.Value("EditTransportDocID"));
    optional(QStringLiteral("AIRWAY_LADING_BILL_NO"), W.Value("EditReferenceNrConsignment"));
    W.Element(QStringLiteral("Signatory"), W.Value("EditFillerName"));
    W.Element(QStringLiteral("ID_card_no"), W.Value("EditFillerID"));
    optional(QStringLiteral("Tel_No"), W.Value("EditTelephone"));
    W.Element(QStringLiteral("Decleration_Date"), SerialToDate(W.Now()).toString(QStringLiteral("yyyy-MM-dd")));
    W.Element(QStringLiteral("Locality"), W.Value("cboLocalityValue"));
    W.Element(QStringLiteral("FLOW"), W.IsDispatch() ? QStringLiteral("D") : QStringLiteral("A"));
    W.Element(QStringLiteral("VAT_CTRY_ID"), L.VATNumber.left(2));
    W.Element(QStringLiteral("Suppliers_VAT_No"), L.VATNumber.mid(2));
    W.Element(QStringLiteral("HS_Code"), L.GetIntrastatCode());
    W.Element(QStringLiteral("COO"), CountryToCode(L.CountryOrigin));
    W.Element(QStringLiteral("COC"), CountryToCode(L.ActionCountry));
    W.Element(QStringLiteral("MOT"), ModeOfTransportToCode(L.ModeOfTransport, laMT));
    W.Element(QStringLiteral("TOD"), L.IncotermCode());
    W.Element(QStringLiteral("NOT"), GetNatureOfTransactionA(L.TransactionType, laMT));
    W.Element(QStringLiteral("INVOICE_VALUE"), FormatFixed(L.CommercialValue, 0));
    W.Element(QStringLiteral("STAT_VALUE"), FormatFixed(L.StatisticalValue, 0));
    W.Element(QStringLiteral("NET_MASS"), FormatFixed(L.Quantity1, 0));
    if (L.Quantity2 > 0 && !L.Unit2.isEmpty()) {
      W.Element(QStringLiteral("SUPP_QTY"), FormatFixed(L.Quantity2, 0));
      W.Element(QStringLiteral("SUPP_UNIT"), L.Unit2);
    }
    W.Close();
  }
  W.Close();
}
