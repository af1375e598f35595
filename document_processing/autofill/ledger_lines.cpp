/*
 * Books an invoice line into the ledgers by adding Ledger elements to the reporting part of the
 * working document. For each country in Line.LedgerCountries it writes one element, whose type
 * follows the flow of the line, and an Italian purchase with a listed flow type gets a second one.
 * The step depends on LineHasFlowType, which CheckCombinationAmounts sets, so that check has to
 * run first.
 */
#include "document_processing/autofill/ledger_lines.h"

#include "document_processing/autofill/xml_node_helpers.h"

#include <QStringList>

namespace {

// The Italian flow types of purchases that are also booked in the sales book.
const QStringList kItalianReverseChargeFlowTypes = {
    "ICO",   "ICS",   "PRC",   "REM",   "SSU",   "TRA",   "TRC",   "CRC",   "DRC03", "DRC04", "DRC05", "DRC06", "DRC07",
    "DRC08", "DRC09", "DRC10", "DRC11", "DRC12", "DRC13", "DRC14", "DRC15", "DRC16", "DRC17", "DRC18", "DRC19"};

void AddChild(TDomDocument& dom, const TDomNode& parent, const QString& name, const QString& text) {
  TDomNode node;
  AddChildElement(dom, parent, node, name);
  node.SetText(text);
}

}  // namespace

TAutoFillStepResult LedgerLines(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // A line whose flow type came out as "N/A" has LineHasFlowType unset and gets no ledger, but the
  // pass goes on.
  if (Line.Combinations.empty() || !Line.LineHasFlowType) return TAutoFillStepResult::Continue;
  TDomDocument& dom = Pass.WorkingDOM;
  const bool flowOut = Line.Flow == QLatin1String("OUT");
  const TDomNode sequence = Line.LineNode.FirstChildElement(QStringLiteral("SequenceNumberToUse"));
  // The collection counts from 1, hence the bounds.
  for (int i = 1; i <= Line.LedgerCountries.Count(); ++i) {
    const TCountry country = Line.LedgerCountries.GetItem(i);
    const TDomNode ledger = Pass.Places.AddReportingElement(dom, QStringLiteral("Ledger"));
    AddChild(dom, ledger, QStringLiteral("LedgerCountry"), CountryToReportingCode(country));
    AddChild(dom, ledger, QStringLiteral("LedgerType"), flowOut ? QStringLiteral("S") : QStringLiteral("P"));
    for (const auto& c : Line.Combinations)
      if (c->Country() == country) {
        AddChild(dom, ledger, QStringLiteral("VATCodeExtraDescription"), c->ExtraDescription());
        // Only the first combination of the country supplies the description, so the element
        // occurs at most once per ledger.
        break;
      }
    if (!sequence.IsNull()) AddChild(dom, ledger, QStringLiteral("SequenceNumberToUse"), sequence.Text());
    AddChild(dom, ledger, QStringLiteral("ProducedByInvoiceItem"), QString::number(Line.LineNumber));

    if (country == laIT && !flowOut) {
      const QString flowType = Line.LineNode.FirstChildElement(QStringLiteral("LineFlowType")).Text().toUpper();
      // NRC triggers the second entry as well, although it is not in the list.
      if (kItalianReverseChargeFlowTypes.contains(flowType) || flowType == QLatin1String("NRC")) {
        const TDomNode second = Pass.Places.AddReportingElement(dom, QStringLiteral("Ledger"));
        AddChild(dom, second, QStringLiteral("LedgerCountry"), CountryToCode(laIT));
        AddChild(dom, second, QStringLiteral("LedgerType"), QStringLiteral("S"));
        AddChild(dom, second, QStringLiteral("ProducedByInvoiceItem"), QString::number(Line.LineNumber));
      }
    }
  }
  return TAutoFillStepResult::Continue;
}
