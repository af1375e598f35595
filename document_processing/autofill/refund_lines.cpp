/*
 * Turns the combinations of an invoice line that carry a refund code into RefundReturn elements of
 * the working XML. AddRefundLines runs the loop and writes the children in turn, while the helpers
 * find the applicant's country, the value set to report in and the deduction rate. The line is
 * shared state: when SettleRefundCurrency moves a value set to the front, it also rewrites the
 * line's first currency and amounts, and the amounts are written only after that. A later
 * combination therefore starts from the set that an earlier one left in front.
 */
#include "document_processing/autofill/refund_lines.h"

#include "foundation/currency.h"
#include "foundation/eu_membership.h"
#include "platform/exception.h"
#include "refunds/nature_of_item_codes.h"
#include "document_processing/autofill/reported_amounts.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "warehouse/master_data/company_record_store.h"

namespace {

// The position of a currency in this result serves as the index of its value set for MoveValueSet,
// which relies on one Currency in each InvoiceValues.
const QString kCurrencies = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceValues/Currency");

// An Exception from the lookup becomes an empty text, so an optional field cannot stop the refund
// line; callers test for empty to choose their fallback.
QString LineText(const TAutoFillLine& Line, const QString& Path) {
  try {
    return NodeText(Line.LineNode.SelectSingleNode(Path));
  } catch (const Exception&) {
    return QString();
  }
}

TDomNode AddText(TAutoFillPass& Pass, const TDomNode& Parent, const QString& Name, const QString& Value) {
  TDomNode child;
  AddChildElement(Pass.WorkingDOM, Parent, child, Name);
  child.SetText(Value);
  return child;
}

// The country of the applicant: the customer's country on the invoice, else the reporter's.
TCountry RefundCountry(TAutoFillPass& Pass) {
  const TDomNode country = Pass.Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/CustomerData/Country"));
  TCountry result = country.IsNull() ? laNoCountry : CodeToCountry(country.Text(), laNoCountry);
  // Without a data module the reporter cannot be looked up, and laNoCountry is returned.
  if (result == laNoCountry && Pass.DataModule) result = TCompanyRecordStore(*Pass.DataModule).GetCompanyCountry(Pass.CompanyID);
  return result;
}

// Brings the value set in the refunding country's currency to the front when the first set is in
// another one. False when the pass must end (the error is recorded).
bool SettleRefundCurrency(TAutoFillPass& Pass, TAutoFillLine& Line, TCountry RefundingCountry) {
  const TCurrency needed = GetCountryCurrency(RefundingCountry, Pass.TransactionDate);
  if (needed == CodeToCurrency(LineFirstCurrency(Pass, Line))) return true;
  TDomDocument& dom = Pass.WorkingDOM;
  auto currencies = Pass.Places.FindAll(kCurrencies);
  const QString neededCode = CurrencyToCode(needed);
  if (currencies.size() < 2) throw Exception(neededCode + QStringLiteral(" is needed for Refund"));
  const QString country = CountryToCode(RefundingCountry);
  auto fail = [&](const QString& shortText) {
    AddLineError(Pass, Line, etCURRENCY, QString(), NodeText(Pass.Places.Find(kCurrencies)), shortText, etError);
    return false;
  };
  bool moved = false;
  // Only the second and third sets are tried. The list is read again in each turn, because a move
  // changes which currency stands at which index. With EUR, USD, PLN and PLN needed, index 1 is
  // passed over and index 2 is moved.
  for (int set = 1; set <= 2; ++set) {
    currencies = Pass.Places.FindAll(kCurrencies);
    if (static_cast<int>(currencies.size()) <= set || CodeToCurrency(currencies[set].Text()) != needed) continue;
    const bool settled = MoveValueSet(dom, set, false);
    // Reported before the result is tested, so that later lookups through Places do not rest on
    // the order from before the attempt, even when the move failed.
    Pass.Places.Changed();
    if (!settled)
      return fail(QStringLiteral("First currency must be %1, because refund is needed in %2.").arg(neededCode, country));
    moved = true;
  }
  if (!moved) return fail(neededCode + QStringLiteral("is required, because refund is needed in %1.").arg(country));
  // The rest of the line reports in the moved set.
  Line.FirstCurrency = neededCode;
  const TDomNode node = Line.LineNode;
  // The amounts held in the line belong to the set that was in front before, so they are read
  // again from the XML.
  Line.LineAmount = ReadAmount(NodeText(node.SelectSingleNode(QStringLiteral("./ValueExclVAT"))));
  Line.LineVATAmount = ReadAmount(NodeText(node.SelectSingleNode(QStringLiteral("./ValueVAT"))));
  // A reverse-charged line has its VAT in VATReversed, so a ValueVAT of zero falls back to that.
  if (Line.LineVATAmount == 0) Line.LineVATAmount = ReadAmount(NodeText(node.SelectSingleNode(QStringLiteral("./VATReversed"))));
  return true;
}

// The deductible percentage of the claim as the element writes it.
QString DeductionRateText(const TAutoFillLine& Line, const TReportingCombination& Combination, TCountry RefundCountry,
                          TDateTime TransactionDate) {
  // The sources are tried in order: the rate given on the line, the percentage of its nature of
  // item in the combination's country, then the combination's own deductible VAT. The last one
  // counts only when at least one of the two countries is outside the EU at the transaction date;
  // between two members the text stays empty. An Exception on the way gives 100, a full deduction.
  try {
    const QString given = LineText(Line, QStringLiteral("./RefundData/DeductionRate")).trimmed();
    if (!given.isEmpty()) return given;
    const TDomNode nature = Line.LineNode.SelectSingleNode(QStringLiteral("./RefundData/RefundNatureOfitem"));
    if (!nature.IsNull())
      return QString::asprintf("%.2f", TNatureOfItemForRefundCombinations::GetNatureOfItemPercentage(
                                           nature.Text().trimmed(), Combination.Country()));
    if (!(IsEUMember(RefundCountry, TransactionDate) && IsEUMember(Combination.Country(), TransactionDate)))
      return QString::asprintf("%.2f", Combination.DeductibleVAT());
    return QString();
  } catch (const Exception&) {
    return QStringLiteral("100");
  }
}

}  // namespace

TAutoFillStepResult AddRefundLines(TAutoFillPass& Pass, TAutoFillLine& Line) {
  TDomDocument& dom = Pass.WorkingDOM;
  for (const auto& combination : Line.Combinations) {
    // The same code is written as RefundDocumentType below, which is therefore at least 1.
    if (combination->RefundVATCode() < 1) continue;
    const TCountry refunding = combination->Country();
    const TDomNode element = Pass.Places.AddReportingElement(dom, QStringLiteral("RefundReturn"));
    // Two similar names: refundCountry is the applicant's country, refunding the combination's
    // country, which is also written as SupplierCountry.
    const TCountry refundCountry = RefundCountry(Pass);
    AddText(Pass, element, QStringLiteral("RefundCountry"), CountryToCode(refundCountry));
    const TDomNode nature = Line.LineNode.SelectSingleNode(QStringLiteral("./RefundData/RefundNatureOfitem"));
    AddText(Pass, element, QStringLiteral("NatureOfItem"), nature.IsNull() ? combination->RefundType() : nature.Text());
    // A pro rata of 0 counts as not set and becomes 100; taken literally it would bring
    // VATDeductible to 0.
    const double proRata = combination->ProRata() == 0 ? 100 : combination->ProRata();
    AddText(Pass, element, QStringLiteral("ProRata"), QString::asprintf("%.2f", proRata));
    // The amounts are those of the value set in the refunding country's currency.
    if (!SettleRefundCurrency(Pass, Line, refunding)) return TAutoFillStepResult::EndPass;

    const int sign = Line.ReverseSign ? -1 : 1;
    AddText(Pass, element, QStringLiteral("TaxableBasis"), AmountText(ReportedAmount(Pass.DocumentType, sign, Line.LineAmount)));
    double refundVAT = ReportedAmount(Pass.DocumentType, sign, Line.LineVATAmount);
    AddText(Pass, element, QStringLiteral("VAT"), AmountText(refundVAT));
    const TDomNode rate = AddText(Pass, element, QStringLiteral("DeductionRate"),
                                  DeductionRateText(Line, *combination, refundCountry, Pass.TransactionDate));
    // The rate is read back from the element's text, so the amounts agree with the decimals
    // written there. A VAT of 200 at 50.00 gives a VATAmount of 100, and a pro rata of 80 then
    // gives a VATDeductible of 80; the VAT element keeps 200.
    refundVAT = refundVAT * ReadAmount(rate.Text()) / 100;
    AddText(Pass, element, QStringLiteral("VATAmount"), AmountText(refundVAT));
    AddText(Pass, element, QStringLiteral("VATDeductible"), AmountText(refundVAT * proRata / 100));
    AddText(Pass, element, QStringLiteral("Currency"), LineFirstCurrency(Pass, Line));
    AddText(Pass, element, QStringLiteral("SupplierInvoiceIssuedBy"), QString());
    AddText(Pass, element, QStringLiteral("SupplierCountry"), CountryToCode(refunding));
    AddText(Pass, element, QStringLiteral("RefundDocumentType"), QString::number(combination->RefundVATCode()));
    AddText(Pass, element, QStringLiteral("RefundingCountry"), CountryToCode(refunding));
    AddText(Pass, element, QStringLiteral("ProducedByVATCode"), Line.LineVATCode);
    QString description = LineText(Line, QStringLiteral("./RefundData/RefundDescription"));
    // The line's general description steps in only when the document has no SAP document type;
    // otherwise an empty refund description stays empty.
    if (description.isEmpty() && Pass.SAPDocumentType.isEmpty()) description = LineText(Line, QStringLiteral("./Description"));
    AddText(Pass, element, QStringLiteral("Description"), description);
    for (const char* name : {"DescriptionLanguage", "ImportDocumentNumber", "ImportReferenceInformation"})
      AddText(Pass, element, QLatin1String(name), LineText(Line, QStringLiteral("./RefundData/") + QLatin1String(name)));
  }
  return TAutoFillStepResult::Continue;
}
