/*
 * Turns the signs of amounts and quantities for credit documents, and checks that the signs within
 * one statistical detail agree. Negation comes down to NegateNodeValue, which rewrites a node's
 * text in place. ReverseSignsOfCreditDocument changes a copy of the whole document and binds it,
 * while NegateLineAmounts changes the line it is given. A second run over the same amounts turns
 * them back, so each must be negated once only.
 */
#include "document_processing/autofill/credit_document_signs.h"

#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "document_processing/autofill/autofill_pass.h"
#include "reporting_document/binding/dom_read_back.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "reporting_document/document/reporting_document.h"

#include <set>

namespace {

const QString kLines = QStringLiteral("./ReportingDocument/InvoiceProperties/InvoiceLines");

// Counts the nodes rewritten, including those that hold 0; the total decides whether a changed
// copy needs binding.
int NegateAll(const std::vector<TDomNode>& Nodes, int Sign) {
  int negated = 0;
  for (const TDomNode& node : Nodes) negated += NegateNodeValue(Sign, node) ? 1 : 0;
  return negated;
}

// Negates every CommercialValue and StatisticalValue of the detail values of one holder.
int NegateDetailValues(const TDomNode& Holder, int Sign) {
  int negated = 0;
  for (const TDomNode& values : Holder.SelectNodes(QStringLiteral("./DetailValues"))) {
    negated += NegateAll(values.SelectNodes(QStringLiteral("./CommercialValue")), Sign);
    negated += NegateAll(values.SelectNodes(QStringLiteral("./StatisticalValue")), Sign);
  }
  return negated;
}

// Zero has no sign and is left out, so it conflicts with nothing. A set that holds both true and
// false means mixed signs.
void AddSign(std::set<bool>& Signs, const QString& Text) {
  const double value = StrToFloatLenient(Text);
  if (value != 0) Signs.insert(value > 0);
}

}  // namespace

// The node is a handle, so writing to this by-value parameter changes the document it belongs to.
// With Sign -1 a value of 12.5 becomes -12.5, formatted by AmountText; any other Sign leaves the
// text as it is. A null node is skipped, so callers can pass the result of a search unchecked.
bool NegateNodeValue(int Sign, TDomNode Node) {
  if (Node.IsNull() || Sign != -1) return false;
  Node.SetText(AmountText(-StrToFloatLenient(Node.Text())));
  return true;
}

// A document without InvoiceProperties or DocumentType is left as it is, but a DocumentType that
// is present and not an integer, empty text included, raises EConvertError.
int ReverseSignsOfCreditDocument(TReportingDocument& Document) {
  const auto root = Document.GetInterface();
  const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  if (!properties || !properties->FindChildNode(QStringLiteral("DocumentType"))) return 1;
  const QString typePath = QStringLiteral("./ReportingDocument/InvoiceProperties/DocumentType");
  const QString typeText = root->OwnerDocument()->DOMDocument().SelectSingleNode(typePath).Text().trimmed();
  bool ok = false;
  const int type = typeText.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(typeText));
  // Only a credit document has signs to turn; they are turned on a copy of the document, which
  // is then bound in its place.
  const int sign = type == 2 || type == 3 ? -1 : 1;
  if (sign == 1) return 1;
  TDomDocument dom;
  // The XML text is parsed only when the direct copy fails. If both fail the error is raised while
  // the bound document is still unchanged.
  if (!CopyAsReadBack(root->OwnerDocument()->DOMDocument(), dom) && !dom.LoadXml(root->OwnerDocument()->XML()))
    throw EDomError(dom.ParseError());
  int negated = 0;
  for (const char* path : {"./ReportingDocument/InvoiceProperties/InvoiceValues/TotalValueExclVAT",
                           "./ReportingDocument/InvoiceProperties/InvoiceValues/TotalValue"})
    negated += NegateAll(dom.SelectNodes(QLatin1String(path)), sign);
  for (const char* name : {"ValueExclVAT", "ValueTaxableBasis", "ValueVAT", "ValueDeductibleVAT",
                           "ValueNonDeductibleVAT", "VATReversed"})
    negated += NegateAll(dom.SelectNodes(kLines + QLatin1Char('/') + QLatin1String(name)), sign);
  // Intrastat quantities and values lie below IntrastatData, out of reach of the line paths above,
  // so they are visited line by line.
  for (const TDomNode& line : dom.SelectNodes(kLines)) {
    const TDomNode intrastat = line.SelectSingleNode(QStringLiteral("./IntrastatData"));
    if (intrastat.IsNull()) continue;
    negated += NegateAll(intrastat.SelectNodes(QStringLiteral("./Quantity1")), sign);
    negated += NegateAll(intrastat.SelectNodes(QStringLiteral("./Quantity2")), sign);
    negated += NegateDetailValues(intrastat, sign);
  }
  // Binding comes last, so an exception on the way leaves no half-negated document behind. With
  // nothing rewritten the existing binding stays.
  if (negated > 0) Document.SetInterface(ReportingDocumentFromDOM(dom));
  return 1;
}

// Looks at no document type: the caller decides that the line is to be turned. The commercial and
// statistical values are negated along with the amounts even when NegateQuantities is false.
void NegateLineAmounts(const TDomNode& Line, bool NegateQuantities) {
  for (const char* name : {"ValueExclVAT", "ValueTaxableBasis", "ValueVAT", "VATReversed", "ValueDeductibleVAT",
                           "ValueNonDeductibleVAT"})
    NegateAll(Line.SelectNodes(QStringLiteral("./") + QLatin1String(name)), -1);
  const TDomNode intrastat = Line.SelectSingleNode(QStringLiteral("./IntrastatData"));
  if (intrastat.IsNull()) return;
  if (NegateQuantities) {
    NegateNodeValue(-1, intrastat.SelectSingleNode(QStringLiteral("./Quantity1")));
    NegateNodeValue(-1, intrastat.SelectSingleNode(QStringLiteral("./Quantity2")));
  }
  NegateDetailValues(intrastat, -1);
}

// Returns -1 for mixed signs among the quantities, -2 among the values, and -3 when each group
// agrees in itself but not with the other. Quantities 5 and -2 give -1; quantity 5 with value -10
// gives -3. The Intrastat detail is used when both are passed, and with neither the result is 0,
// as for agreeing signs.
int CheckDetailSigns(const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
                     const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& ExtrastatDetail) {
  TDomNode detail;
  QString valuesName;
  if (IntrastatDetail) {
    detail = IntrastatDetail->DOMNode();
    valuesName = QStringLiteral("./DetailValues");
  } else if (ExtrastatDetail) {
    detail = ExtrastatDetail->DOMNode();
    valuesName = QStringLiteral("./ExtrastatDetailValues");
  } else {
    return 0;
  }
  std::set<bool> quantities, values;
  for (const char* name : {"./Quantity1", "./Quantity2"}) {
    const TDomNode quantity = detail.SelectSingleNode(QLatin1String(name));
    if (!quantity.IsNull()) AddSign(quantities, quantity.Text());
  }
  for (const TDomNode& set : detail.SelectNodes(valuesName))
    for (const char* name : {"./CommercialValue", "./StatisticalValue"})
      for (const TDomNode& value : set.SelectNodes(QLatin1String(name))) AddSign(values, value.Text());
  std::set<bool> both = quantities;
  both.insert(values.begin(), values.end());
  // The order matters: the union is mixed whenever one group is, so -3 is meaningful only after
  // both groups have passed.
  if (quantities.size() > 1) return -1;
  if (values.size() > 1) return -2;
  if (both.size() > 1) return -3;
  return 0;
}
