/*
 * Completes and checks the totals of an invoice and puts the elements of the working document into
 * the schema's order. FillAndCheckInvoiceTotals fills missing totals from the lines, removes the
 * lines without a VAT code and then compares the sums gathered in the pass, SumExclVAT and SumVAT,
 * with the totals of the first value set. Those sums must therefore be complete before it is
 * called. A difference that no tolerance, setting or document type excuses raises an Exception.
 */
#include "document_processing/autofill/invoice_totals.h"

#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "document_processing/autofill/element_order.h"
#include "reporting_document/binding/reporting_document_nodes.h"
#include "warehouse/store/store_support.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

const QString kProperties = QStringLiteral("./ReportingDocument/InvoiceProperties");

// The schema's sequence of the children of the element at the path.
QStringList SchemaOrder(const char* Path) {
  QStringList order;
  for (const char* name : ReportingDocumentChildOrder(QString::fromLatin1(Path))) order << QString::fromLatin1(name);
  return order;
}

// The elements below the root that the pass adds children to, each with the order of the
// schema's sequence for its children. Neighbouring children that the order names are put in
// it; a child it does not name stays where it is and is passed by none (SortListedRuns).
struct TChildOrder {
  QString Path;
  QStringList Order;
};

// Built on the first call and kept. The same path text serves to look up the schema's sequence and
// to select the elements in the document.
const std::vector<TChildOrder>& ChildOrders() {
  static const std::vector<TChildOrder> orders = [] {
    std::vector<TChildOrder> result;
    for (const char* path :
         {"ReportingDocument/InvoiceProperties", "ReportingDocument/InvoiceProperties/CustomerData/VATNumber",
          "ReportingDocument/InvoiceProperties/InvoiceValues", "ReportingDocument/InvoiceProperties/InvoiceLines",
          "ReportingDocument/InvoiceProperties/InvoiceLines/IntrastatData/DetailValues", "ReportingDocument/VATReturn",
          "ReportingDocument/Ledger", "ReportingDocument/IntrastatReturn", "ReportingDocument/QuarterlySalesListing",
          "ReportingDocument/CutomerListing", "ReportingDocument/ReverseChargeListing", "ReportingDocument/RefundReturn"})
      result.push_back({QLatin1StringView(path), SchemaOrder(path)});
    return result;
  }();
  return orders;
}

// SAP document types whose total incl. VAT need not add up, and those whose total excl. VAT
// need not.
const QStringList kExcusedInclVAT = {QStringLiteral("DZ"), QStringLiteral("ZS"), QStringLiteral("ZP"), QStringLiteral("LA"),
                                     QStringLiteral("GA"), QStringLiteral("SA"), QStringLiteral("ST"), QStringLiteral("SK"),
                                     QStringLiteral("UL"), QStringLiteral("SW"), QStringLiteral("SS")};
// Both types also stand in the list above, so an SAP document of type SW or SS passes both total
// checks whatever its sums are.
const QStringList kExcusedExclVAT = {QStringLiteral("SW"), QStringLiteral("SS")};

double Amount(const TDomNode& Node) { return Node.IsNull() ? 0 : ReadAmount(Node.Text()); }

// A share of an amount as a tolerance, never below 0.1.
double Tolerance(double Percent, double Amount) { return std::max(Percent / 100 * std::abs(Amount), 0.1); }

// The VAT code of a line as the pass reads it.
QString LineVATCode(const TAutoFillPass& Pass, const TDomNode& Line) {
  // Without codes on the lines they share the document's one VATCode, so an empty one there makes
  // every line count as a line without a code.
  return Pass.LinesCarryVATCodes ? NodeText(Line.SelectSingleNode(QStringLiteral("./LineVATCode")))
                                 : NodeText(Pass.WorkingDOM.SelectSingleNode(QStringLiteral("./ReportingDocument/VATCode")));
}

// The total is appended behind the set's other children; its place in the schema's sequence is
// left to RestoreElementOrder.
void AddTotal(TAutoFillPass& Pass, TDomNode Set, const QString& Name, double Value) {
  Set.AppendChild(Pass.WorkingDOM.CreateElement(Name)).SetText(AmountText(Value));
}

void FillMissingTotals(TAutoFillPass& Pass, const std::vector<TDomNode>& Lines) {
  const auto sets = Pass.WorkingDOM.SelectNodes(kProperties + QStringLiteral("/InvoiceValues"));
  // With no lines there is nothing to add up, and no total of 0 is written.
  if (Lines.empty() || sets.empty()) return;
  if (sets.front().SelectSingleNode(QStringLiteral("./TotalValueExclVAT")).IsNull()) {
    for (int j = 1; j <= static_cast<int>(sets.size()); ++j) {
      const TDomNode& set = sets[j - 1];
      if (!set.SelectSingleNode(QStringLiteral("./TotalValueExclVAT")).IsNull()) continue;
      double sum = 0;
      for (int i = 1; i <= static_cast<int>(Lines.size()); ++i) {
        // XPath positions count from 1, so j picks the amount that belongs to set j. BaseAmount
        // stands in for a missing ValueExclVAT; a line with neither raises, since leaving it out
        // would give too low a total.
        TDomNode value = Lines[i - 1].SelectSingleNode(QStringLiteral("./ValueExclVAT[%1]").arg(j));
        if (value.IsNull()) value = Lines[i - 1].SelectSingleNode(QStringLiteral("./BaseAmount[%1]").arg(j));
        if (value.IsNull())
          throw Exception(QString::asprintf("Missing InvoiceLines(%d).ValueExclVAT(%d) (Possibly as a result of an "
                                            "Extractor error. See BugNet issue KXW-2471)",
                                            i, j));
        sum += Amount(value);
      }
      AddTotal(Pass, set, QStringLiteral("TotalValueExclVAT"), sum);
    }
  }
  if (sets.front().SelectSingleNode(QStringLiteral("./TotalValue")).IsNull()) {
    for (int j = 1; j <= static_cast<int>(sets.size()); ++j) {
      const TDomNode& set = sets[j - 1];
      if (!set.SelectSingleNode(QStringLiteral("./TotalValue")).IsNull()) continue;
      // Unlike above, a missing amount counts as 0 here: a line with a basis of 100 and VAT of 21
      // adds 121, one with the VAT alone adds 21.
      double sum = 0;
      for (const TDomNode& line : Lines)
        sum += Amount(line.SelectSingleNode(QStringLiteral("./ValueTaxableBasis[%1]").arg(j))) +
               Amount(line.SelectSingleNode(QStringLiteral("./ValueVAT[%1]").arg(j)));
      AddTotal(Pass, set, QStringLiteral("TotalValue"), sum);
    }
  }
}

void CheckTotalExclVAT(const TAutoFillPass& Pass, double Total) {
  const double sum = Pass.SumExclVAT;
  if (IsWithinTolerance(sum, Total, 0.9)) return;
  // An SAP document also passes when its lines add up to half the total, such as a sum of 50
  // against a total of 100.
  if (Pass.IsSAPDocument() && IsWithinTolerance(2 * sum, Total, 0.9)) return;
  if (kExcusedExclVAT.contains(Pass.SAPDocumentType)) return;
  throw Exception(QStringLiteral("The sum of the invoicelines doesn't match the total value excl VAT"));
}

void CheckTotalInclVAT(TAutoFillPass& Pass, double Total) {
  const double sumExcl = Pass.SumExclVAT;
  const double sumIncl = Pass.SumExclVAT + Pass.SumVAT;
  // This has to come before the tolerance tests, which a total of 0 would fail against a sum such
  // as 121.
  if (FloatInRange(Total, -0.01, 0.01) && sumIncl != 0 &&
      StoreSetting(rsDoNotCheckTotalValueInclVATWhenTotalValueInXMLIsZero) == QLatin1String("1")) {
    AddLogLine(Pass, QStringLiteral("Didn't check sum of invoicelines, while total value was zero"));
    return;
  }
  // The tolerance follows the sum of the lines, not the total: for 121 it is 7.26, while for 1 the
  // 0.06 is raised to 0.1.
  if (IsWithinTolerance(sumIncl, Total, Tolerance(6, sumIncl))) return;
  // For SAP, half the sum or the sum without VAT may match instead. The 3 percent is taken from
  // the whole sum, so 200 is halved to 100 but still allows 6.
  if (Pass.IsSAPDocument() &&
      (IsWithinTolerance(sumIncl / 2, Total, Tolerance(3, sumIncl)) ||
       IsWithinTolerance(sumExcl, Total, Tolerance(3, sumExcl)) || kExcusedInclVAT.contains(Pass.SAPDocumentType)))
    return;
  // Past this point come only SAP documents and those with importation lines, which get a last
  // comparison of the total with the VAT alone.
  if (!Pass.ImportationLines && !Pass.IsSAPDocument())
    throw Exception(QStringLiteral("The sum of the invoicelines doesn't match the total value incl VAT"));
  if (IsWithinTolerance(Pass.SumVAT, Total, Tolerance(6, Pass.SumVAT))) return;
  throw Exception(QStringLiteral("The sum of the invoicelines doesn't match the total value incl VAT (Importation "
                                 "transactions found, so only VAT compared for IMP lines)."));
}

}  // namespace

TAutoFillStepResult SkipLineWithoutVATCode(TAutoFillPass& Pass, TAutoFillLine& Line) {
  // An empty code stops the pass unless the setting is "1"; then the line is logged and skipped,
  // and FillAndCheckInvoiceTotals takes such lines out of the document.
  if (StoreSetting(rsAllowEmptyVATCodes) != QLatin1String("1")) throw Exception(QStringLiteral("The VAT Code is empty."));
  AddLogLine(Pass, QStringLiteral("Empty VAT Code was not processed for line %1").arg(Line.LineNumber));
  return TAutoFillStepResult::SkipLine;
}

TAutoFillStepResult FillAndCheckInvoiceTotals(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  const auto lines = dom.SelectNodes(kProperties + QStringLiteral("/InvoiceLines"));
  // Totals are filled before lines are removed, so a line without a VAT code still counts in a
  // total written here. The removal loop walks a list taken beforehand and is not disturbed by it.
  FillMissingTotals(Pass, lines);
  for (const TDomNode& line : lines)
    if (LineVATCode(Pass, line).isEmpty()) line.ParentNode().RemoveChild(line);

  // The setting and the JDE source switch off the comparison alone; the filling and the removal
  // above have been done by then.
  if (StoreSetting(rsCheckTotalAmountAndSumInvoiceLines) != QLatin1String("1") || Pass.JDESource)
    return TAutoFillStepResult::Continue;
  const TDomNode first = dom.SelectSingleNode(kProperties + QStringLiteral("/InvoiceValues"));
  if (first.IsNull()) return TAutoFillStepResult::Continue;
  const TDomNode exclVAT = first.SelectSingleNode(QStringLiteral("./TotalValueExclVAT"));
  // A total can still be absent here, for instance when the invoice has no lines, and is then not
  // compared.
  if (!exclVAT.IsNull()) CheckTotalExclVAT(Pass, Amount(exclVAT));
  const TDomNode inclVAT = first.SelectSingleNode(QStringLiteral("./TotalValue"));
  if (!inclVAT.IsNull()) CheckTotalInclVAT(Pass, Amount(inclVAT));
  return TAutoFillStepResult::Continue;
}

void RestoreElementOrder(TAutoFillPass& Pass) {
  TDomDocument& dom = Pass.WorkingDOM;
  const TDomNode root = dom.DocumentElement();
  if (root.IsNull()) return;
  // The children of the root take the schema's order; a name the schema does not know goes first.
  static const QStringList rootOrder = SchemaOrder("ReportingDocument");
  // The root's children are sorted over their full range, so they may pass an unlisted name, which
  // SortListedRuns below does not allow. Both sorts are stable: several IntrastatReturn elements
  // stay in the order of their lines.
  SortElementsByOrder(rootOrder, root, 1, root.ChildCount());
  for (const TChildOrder& order : ChildOrders())
    for (const TDomNode& parent : dom.SelectNodes(order.Path)) SortListedRuns(order.Order, parent);
}
