/*
 * Cuts a document in two at the first change of third currency among its invoice lines and puts
 * both halves into the inbox as new documents. Split finds the cut in the working DOM, but Piece
 * builds each half from the original XML text, so the invoice lines of both must stand in the same
 * order. Piece removes the lines outside its range and TakeOffTotals subtracts their amounts from
 * the totals. Both inserts share one transaction; when it is not committed, the document gets an
 * error, and the overload for a pass also sets the pass result.
 */
#include "document_processing/autofill/currency_split.h"

#include "foundation/error_codes.h"
#include "platform/exception.h"
#include "document_processing/autofill/autofill_pass.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/database_inbox.h"

#include <QStringList>

#include <vector>

namespace {

// Each total of a value set with the line element that adds up to it. TotalValue is not in the
// table because it is the sum of two line elements.
const char* const kTotals[][2] = {
    {"TotalValueExclVAT", "ValueExclVAT"},
    {"TotalValueDeductibleVAT", "ValueDeductibleVAT"},
    {"TotalValueNonDeductibleVAT", "ValueNonDeductibleVAT"},
    {"TotalValueReversed", "VATReversed"},
    {"TotalValueVAT", "ValueVAT"},
};

// Set is the index of the value set: the first element of that name on a line belongs to the first
// InvoiceValues, and so on. A line with fewer values counts as 0.
double Amount(const TDomNode& Line, const char* Name, std::size_t Set) {
  const auto values = Line.SelectNodes(QStringLiteral("./") + QLatin1String(Name));
  return Set < values.size() ? ReadAmount(values[Set].Text()) : 0;
}

// Takes the amounts of the lines that went into the other piece off every total of every value
// set, so that each piece carries the totals of its own lines (and both together those of the
// whole document).
void TakeOffTotals(TDomDocument& Piece, const std::vector<TDomNode>& RemovedLines) {
  const auto sets = Piece.SelectNodes(QStringLiteral("/ReportingDocument/InvoiceProperties/InvoiceValues"));
  for (std::size_t k = 0; k < sets.size(); ++k) {
    auto takeOff = [&](const QString& TotalName, double Removed) {
      TDomNode total = sets[k].FirstChildElement(TotalName);
      // A missing total is not created, and a total from which nothing is taken keeps its text as
      // it was instead of being formatted again.
      if (!total.IsNull() && Removed != 0) total.SetText(AmountText(ReadAmount(total.Text()) - Removed));
    };
    for (const auto& [total, line] : kTotals) {
      double removed = 0;
      for (const TDomNode& l : RemovedLines) removed += Amount(l, line, k);
      takeOff(QLatin1String(total), removed);
    }
    double removedInclVAT = 0;
    // TotalValue includes VAT: removing one line of 100 with 21 VAT turns a TotalValue of 363 into
    // 242.
    for (const TDomNode& l : RemovedLines) removedInclVAT += Amount(l, "ValueExclVAT", k) + Amount(l, "ValueVAT", k);
    takeOff(QStringLiteral("TotalValue"), removedInclVAT);
  }
}

// One piece: the document as loaded, with the lines [From, To) of its invoice lines kept.
QString Piece(const QString& OriginalXML, int From, int To, const QString& Suffix, const QString& Currency,
              const QString& OtherTaxCountry) {
  TDomDocument piece;
  if (!piece.LoadXml(OriginalXML)) throw EDomError(piece.ParseError());
  TDomNode number = piece.SelectSingleNode(QStringLiteral("descendant::InvoiceNumber"));
  // The suffix keeps the invoice numbers of the pieces apart, also after a second split: A7 gives
  // A7|1 and A7|2, and the latter may later give A7|2|1 and A7|2|2.
  if (!number.IsNull()) number.SetText(number.Text() + Suffix);
  const auto sets = piece.SelectNodes(QStringLiteral("descendant::InvoiceValues"));
  // The third value set holds the third currency; with fewer than three sets there is no place for
  // it and the currencies stay as they are.
  if (sets.size() >= 3) {
    TDomNode currency = sets[2].FirstChildElement(QStringLiteral("Currency"));
    if (!currency.IsNull()) currency.SetText(Currency);
  }
  const auto lines = piece.SelectNodes(QStringLiteral("descendant::InvoiceLines"));
  std::vector<TDomNode> removed;
  // The list was collected before any line is removed, so i keeps matching the positions that
  // Split counted.
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TDomNode& line = lines[static_cast<std::size_t>(i)];
    if (i >= From && i < To) {
      // Split passes a null country when no LineVATCode has a TaxCountry; the kept lines then stay
      // untouched.
      if (OtherTaxCountry.isNull()) continue;
      TDomNode code = line.FirstChildElement(QStringLiteral("LineVATCode"));
      if (!code.IsNull()) code.SetAttribute(QStringLiteral("OtherTaxCountry"), OtherTaxCountry);
    } else {
      removed.push_back(line.ParentNode().RemoveChild(line));
    }
  }
  TakeOffTotals(piece, removed);
  return piece.Xml();
}

// NotNeeded and NotQueued both make the public functions return False, but only NotQueued may fail
// the pass.
enum class TSplit { NotNeeded, Split, NotQueued };

TSplit Split(TReportingDocument& Document, const TDomDocument& WorkingDOM, TEngineWarehouseDataModule* DataModule,
             TLog* Log) {
  // Positions are those of the invoice lines; a line without the attribute goes with its
  // neighbours.
  const auto lines = WorkingDOM.SelectNodes(QStringLiteral("descendant::InvoiceLines"));
  QString first;
  int cut = -1;
  QString second;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TDomNode attribute = lines[static_cast<std::size_t>(i)].GetAttributeNode(QStringLiteral("ThirdSAPCurrency"));
    if (attribute.IsNull()) continue;
    const QString currency = attribute.Text().trimmed().toUpper();
    if (first.isNull()) {
      first = currency;
    } else if (currency != first) {
      cut = i;
      second = currency;
      break;
    }
  }
  if (cut < 0) return TSplit::NotNeeded;

  const auto taxCountries = WorkingDOM.SelectNodes(QStringLiteral("descendant::LineVATCode/@TaxCountry"));
  const QString firstTaxCountry = taxCountries.empty() ? QString() : taxCountries.front().Text();
  const QString lastTaxCountry = taxCountries.empty() ? QString() : taxCountries.back().Text();
  const int count = static_cast<int>(lines.size());
  const QString& original = Document.OriginalXMLString();
  // Each piece gets the tax country from the other end of the document, so that
  // GetPurchaseAndSaleCountries can still find the side whose lines went into the other piece.
  const QString secondPiece = Piece(original, cut, count, QStringLiteral("|2"), second, firstTaxCountry);
  const QString firstPiece = Piece(original, 0, cut, QStringLiteral("|1"), first, lastTaxCountry);

  bool queued = false;
  if (DataModule) {
    try {
      TWarehouseTransaction transaction(*DataModule);
      TDatabaseInbox inbox(*DataModule);
      // Commit is reached only when both inserts succeed; a lone piece in the inbox would lose the
      // lines of the other.
      if (inbox.InsertDocumentInInbox(Document.XMLFileName(), secondPiece, Document.ParentFileID(), QString()) &&
          inbox.InsertDocumentInInbox(Document.XMLFileName(), firstPiece, Document.ParentFileID(), QString())) {
        transaction.Commit();
        queued = true;
      }
    } catch (const Exception&) {
      queued = false;
    }
  }
  if (!queued) {
    const QString message = QStringLiteral("Document not split: its pieces could not be put into the inbox.");
    AddError(Document, Log, etNoType, QString(), QString(), message, etError, message);
  }
  return queued ? TSplit::Split : TSplit::NotQueued;
}

}  // namespace

bool SplitDocumentPerCurrency(TReportingDocument& Document, const TDomDocument& WorkingDOM,
                              TEngineWarehouseDataModule* DataModule, TLog* Log) {
  return Split(Document, WorkingDOM, DataModule, Log) == TSplit::Split;
}

bool SplitDocumentPerCurrency(TAutoFillPass& Pass) {
  const TSplit split = Split(Pass.Document, Pass.WorkingDOM, Pass.DataModule, Pass.Log);
  if (split == TSplit::NotQueued) Pass.Result = kAutoFillFailed;
  return split == TSplit::Split;
}
