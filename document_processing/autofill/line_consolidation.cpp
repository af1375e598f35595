/*
 * Folds invoice lines that cancel each other into one, working directly on the DOM.
 * ConsolidateLines repeats ConsolidateOnePair, which compares the lines two by two, shifts the VAT
 * of the kept line to its reversed elements and removes the other line, until a full scan finds no
 * match. The log is optional; without one the same changes are made silently.
 */
#include "document_processing/autofill/line_consolidation.h"

#include "foundation/log.h"
#include "document_processing/autofill/autofill_pass.h"

#include <optional>

namespace {

void DataLine(TLog* Log, const QString& Text) {
  if (Log) Log->AddText(Text, DataLog);
}

// The first amount of that name; nullopt when the line has none.
std::optional<double> FirstAmount(const TDomNode& Line, const QString& Name) {
  const TDomNode node = Line.FirstChildElement(Name);
  if (node.IsNull()) return std::nullopt;
  return ReadAmount(node.Text());
}

// Two lines that both lack the amount count as opposite, but an amount on one side alone does not.
// The comparison is exact: 21 and -21 match, 21 and -20.99 do not.
bool Opposite(const TDomNode& A, const TDomNode& B, const QString& Name) {
  const auto a = FirstAmount(A, Name);
  const auto b = FirstAmount(B, Name);
  if (!a && !b) return true;
  return a && b && *a == -*b;
}

bool Match(const TDomNode& A, const TDomNode& B) {
  const TDomNode codeA = A.FirstChildElement(QStringLiteral("LineVATCode"));
  const TDomNode codeB = B.FirstChildElement(QStringLiteral("LineVATCode"));
  if (codeA.IsNull() != codeB.IsNull()) return false;
  if (!codeA.IsNull() && codeA.Text() != codeB.Text()) return false;
  return Opposite(A, B, QStringLiteral("ValueExclVAT")) && Opposite(A, B, QStringLiteral("ValueVAT"));
}

// The k-th VATReversed of the line, made behind the last VAT amount when the line lacks it.
TDomNode ReversedAt(TDomNode& Line, std::size_t K) {
  auto reversed = Line.SelectNodes(QStringLiteral("./VATReversed"));
  while (reversed.size() <= K) {
    TDomNode after;
    // An existing VATReversed comes first in this search, so further ones line up behind it. For K
    // = 1 and one element present, one round adds the second and reversed[1] is returned.
    for (const char* name : {"VATReversed", "ValueNonDeductibleVAT", "ValueDeductibleVAT", "ValueVAT"}) {
      const auto nodes = Line.SelectNodes(QStringLiteral("./") + QLatin1String(name));
      if (!nodes.empty()) {
        after = nodes.back();
        break;
      }
    }
    TDomNode made = Line.OwnerDocument().CreateElement(QStringLiteral("VATReversed"));
    made.SetText(QStringLiteral("0"));
    Line.InsertBefore(made, after.IsNull() ? Line.FirstChild() : after.NextSibling());
    reversed = Line.SelectNodes(QStringLiteral("./VATReversed"));
  }
  return reversed[K];
}

bool ConsolidateOnePair(TLog* Log, TDomNode InvoiceProperties) {
  const auto lines = InvoiceProperties.SelectNodes(QStringLiteral("./InvoiceLines"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      DataLine(Log, QStringLiteral("Checking for consolidation%1/%2").arg(i + 1).arg(j + 1));
      if (!Match(lines[i], lines[j])) continue;
      DataLine(Log, QStringLiteral("Need to consolidate"));
      const bool keepFirst =
          lines[i].FirstChildElement(QStringLiteral("Flow")).Text() == QLatin1String("IN");
      TDomNode keep = keepFirst ? lines[i] : lines[j];
      const TDomNode drop = keepFirst ? lines[j] : lines[i];
      const auto vat = keep.SelectNodes(QStringLiteral("./ValueVAT"));
      for (std::size_t k = 0; k < vat.size(); ++k) {
        // The VAT text is copied before the next statement sets its source to 0; the other order
        // would lose the amount.
        ReversedAt(keep, k).SetText(vat[k].Text());
        TDomNode(vat[k]).SetText(QStringLiteral("0"));
      }
      InvoiceProperties.RemoveChild(drop);
      // Stop after one removal: lines still holds the dropped node, so the next call selects the
      // lines afresh.
      return true;
    }
  }
  return false;
}

}  // namespace

void ConsolidateLines(TLog* Log, const TDomNode& InvoiceProperties) {
  if (InvoiceProperties.IsNull()) return;
  while (ConsolidateOnePair(Log, InvoiceProperties)) {
  }
}
