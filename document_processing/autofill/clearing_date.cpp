/*
 * Moves a document's transaction date to the one that the VAT combination of a line calls for, and
 * tells the pass to go on, to stop, or that the document goes round again. ClearingDateStep and
 * ApplyClearingDate lead into the same routine and differ in where the document's places and the
 * line's clearing check come from. Two pieces of state carry over from line to line:
 * LastCalculatedTransactionDate, with which later lines are compared, and TransactionDateFromRule,
 * which turns a later move into a conflict. The outcome therefore depends on the order of the
 * lines.
 */
#include "document_processing/autofill/clearing_date.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "document_processing/autofill/additional_transaction_date.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/further_document_checks.h"
#include "document_processing/validation/document_places.h"
#include "vat_returns/engine/reporting_combination.h"

#include <functional>

namespace {

// Dates are compared as text here, so a document already on hold is recognised only by exactly
// this spelling.
const QString kOnHold = QStringLiteral("9000-01-01");
const QString kEmptyDate = QStringLiteral("1899-12-30");

void DataLine(TLog* Log, const QString& Text) {
  if (Log) Log->AddText(Text, DataLog);
}

// Whether the combination's rule dated the document at Date without moving it: at its clearing
// (or on hold for it), or at its invoice date.
bool DatedByRule(TDocumentPlaces& Places, const TReportingCombination* Combination, const QString& Date) {
  // Without a combination the rule counts as cdTransactionDate, which never moves the date, so the
  // answer is false.
  const TClearingDateTypes cleared = Combination ? Combination->DocumentsCleared() : cdTransactionDate;
  if (cleared == cdClearingDate) return true;
  if (cleared != cdInvoiceDate) return false;
  const TDomNode invoiceDate = Places.Find(QStringLiteral("descendant::InvoiceDate"));
  return !invoiceDate.IsNull() && invoiceDate.Text() == Date && Date != kEmptyDate;
}

// ApplyClearingDate with the document's places, and the check of the line's clearing information.
void ApplyClearingDateAt(TReportingDocument& Document, TDomNode TransactionDateNode, TDocumentPlaces& Places,
                         const TReportingCombination* Combination, TLog* Log,
                         const std::function<bool()>& ClearingInfoValid, bool& Redeliver, bool& Stop) {
  Stop = false;
  Redeliver = false;
  if (TransactionDateNode.IsNull()) return;
  const TClearingDateTypes cleared = Combination ? Combination->DocumentsCleared() : cdTransactionDate;
  if (cleared == cdClearingDate) {
    // A missing attribute and an empty one both become empty text; 1899-12-30 counts as no
    // clearing date as well.
    const TDomNode clearing = Places.Find(QStringLiteral("//@ClearingDocumentDate"));
    const QString clearingDate = clearing.IsNull() ? QString() : clearing.Text();
    const QString date = TransactionDateNode.Text();
    // With clearing date 2024-03-15 and transaction date 2024-02-28 the date becomes 2024-03-15
    // and Redeliver is set. Once the two are equal neither branch applies, which is what ends the
    // cycle of redelivery.
    if (!clearingDate.isEmpty() && clearingDate != date && clearingDate != kEmptyDate) {
      DataLine(Log, QStringLiteral("Changing date for clearing and resending"));
      TransactionDateNode.SetText(clearingDate);
      Redeliver = true;
    } else if (clearingDate == kEmptyDate || (clearingDate.isEmpty() && date != kOnHold)) {
      // Going on hold does not set Redeliver: the current pass goes on with the hold date, and
      // that date takes part in the comparison of lines below.
      DataLine(Log, QStringLiteral("Put invoice on hold waiting for the clearing document"));
      TransactionDateNode.SetText(kOnHold);
    }
    // Tested after the date is settled, so a document on hold is not checked for clearing data. A
    // redated one is checked before it goes round again.
    if (TransactionDateNode.Text() != kOnHold) Stop = !ClearingInfoValid();
  } else if (cleared == cdInvoiceDate) {
    const TDomNode invoiceDate = Places.Find(QStringLiteral("descendant::InvoiceDate"));
    const QString text = invoiceDate.IsNull() ? QString() : invoiceDate.Text();
    if (!text.isEmpty() && text != TransactionDateNode.Text() && text != kEmptyDate) {
      TransactionDateNode.SetText(text);
      Redeliver = true;
    }
  }
  // A document sent round again is dated anew from its first line: its lines are compared there.
  if (Redeliver) return;
  const QString date = TransactionDateNode.Text();
  // The first line's date stays the reference. If it left 2024-02-28 and a later line puts the
  // document on hold, 9000-01-01 is recorded as the conflict and the stored date is kept.
  if (Document.LastCalculatedTransactionDate.isEmpty()) {
    Document.LastCalculatedTransactionDate = date;
  } else if (Document.LastCalculatedTransactionDate != date) {
    AddError(Document, Log, etTRANSDATE, QStringLiteral("TransactionDate"), date,
             QStringLiteral("Conflicting transaction dates for different lines."), etError, QString());
  }
}

}  // namespace

void ApplyClearingDate(TReportingDocument& Document, TDomNode TransactionDateNode, TDomDocument& XMLDoc,
                       const TReportingCombination* Combination, TLog* Log, int LineIndex, bool& Redeliver,
                       bool& Stop) {
  TDocumentPlaces places(XMLDoc);
  // The check is passed as a callable because it must run only once the date is settled, and only
  // for a document dated at its clearing.
  ApplyClearingDateAt(
      Document, TransactionDateNode, places, Combination, Log,
      [&] { return ClearingInfoValidation(Document, Log, &XMLDoc, LineIndex); }, Redeliver, Stop);
}

TAutoFillStepResult ClearingDateStep(TAutoFillPass& Pass, TAutoFillLine& Line) {
  bool redeliver = false, stop = false;
  const QString datePath = QStringLiteral("//TransactionDate");
  TDomNode date = Pass.Places.Find(datePath);
  // The routine below writes into the working document itself, so the earlier text is kept here to
  // be put back on a conflict.
  const QString before = date.IsNull() ? QString() : date.Text();
  ApplyClearingDateAt(
      Pass.Document, date, Pass.Places, Line.MainCombination, Pass.Log,
      [&] { return ClearingInfoValidation(Pass.Document, Pass.Log, Pass.Places, Line.LineNode); }, redeliver, stop);
  // Stop is looked at before Redeliver: a document whose clearing check failed is not sent round
  // again, even if its date moved.
  if (stop) return TAutoFillStepResult::EndPass;
  if (!redeliver) {
    // Also set when the date already agreed with the rule and nothing moved, so that a later line
    // with another rule still meets a conflict.
    if (!date.IsNull() && DatedByRule(Pass.Places, Line.MainCombination, date.Text()))
      Pass.TransactionDateFromRule = true;
    return TAutoFillStepResult::Continue;
  }
  // Sent round again, the document would come back to the earlier rule's date: it fails with the
  // finding, and its later lines are compared with that date.
  if (Pass.TransactionDateFromRule) {
    // The finding needs the rejected date, so it is recorded before the node gets its earlier text
    // back.
    AddConflictingTransactionDate(Pass, date.Text());
    date.SetText(before);
    return TAutoFillStepResult::Continue;
  }
  // Redelivery needs the data module; without one the step raises rather than end the pass as if
  // the document had been put back.
  if (!Pass.DataModule) throw Exception(QStringLiteral("The document could not be put back into the inbox."));
  RedeliverWithTransactionDate(Pass.Document, *Pass.DataModule, Pass.WorkingDOM, datePath, date.Text());
  Pass.Result = kAutoFillStop;
  return TAutoFillStepResult::EndPass;
}
