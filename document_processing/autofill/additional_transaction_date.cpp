/*
 * Decides whether a document must take its second date and, if so, sends it round again. The
 * setting is checked first, then the second date is looked up and compared as text with the
 * transaction date. Where they differ, the change is logged, written into the DOM at hand and
 * redelivered from the original text. The redelivered copy already carries the second date, so the
 * next round finds the two equal and goes on. A caller with a bare DOM and the line step of a pass
 * share this path; only the step watches for a date that an earlier rule gave.
 */
#include "document_processing/autofill/additional_transaction_date.h"

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/store_support.h"

#include <QRegularExpression>

namespace {

const QString kTransactionDatePath = QStringLiteral("./ReportingDocument/TransactionDate");

// Digits only, as a number; -1 when the text holds anything else.
int Digits(const QString& Text) {
  // toInt would give 0 for an empty text; -1 keeps that apart from a real "00", and IsoText
  // answers any negative part with an empty text.
  if (Text.isEmpty()) return -1;
  for (const QChar c : Text)
    if (!c.isDigit()) return -1;
  return Text.toInt();
}

QString IsoText(int Year, int Month, int Day) {
  TDateTime date = 0;
  if (Year < 0 || Month < 0 || Day < 0 || !TryEncodeDate(Year, Month, Day, date)) return QString();
  return QStringLiteral("%1-%2-%3")
      .arg(Year, 4, 10, QLatin1Char('0'))
      .arg(Month, 2, 10, QLatin1Char('0'))
      .arg(Day, 2, 10, QLatin1Char('0'));
}

}  // namespace

bool IsISODate(const QString& Text) {
  if (Text.size() != 10 || Text[4] != QLatin1Char('-') || Text[7] != QLatin1Char('-')) return false;
  // "2024-02-30" has the right shape but fails here, because IsoText gives nothing for a day that
  // does not exist.
  return !IsoText(Digits(Text.mid(0, 4)), Digits(Text.mid(5, 2)), Digits(Text.mid(8, 2))).isEmpty();
}

QString NormaliseDateText(const QString& Text) {
  if (IsISODate(Text)) return Text;
  // The separators are not looked at: "31.12.2024" and "31/12/2024" both give "2024-12-31". An
  // ISO-shaped text with an impossible month, such as "2024-13-01", also lands here; its year
  // slice "3-01" is no number, so the result is empty.
  if (Text.size() >= 9) return IsoText(Digits(Text.mid(6, 4)), Digits(Text.mid(3, 2)), Digits(Text.mid(0, 2)));
  if (Text.size() == 8) return IsoText(Digits(Text.mid(4, 4)), Digits(Text.mid(2, 2)), Digits(Text.mid(0, 2)));
  return QString();
}

bool SettingNamesKey(const QString& Setting, const QString& Key) {
  if (Key.isEmpty()) return false;
  // A key character (letter, digit, "_", "-", ".") on either side means a longer code.
  const QRegularExpression whole(QStringLiteral("(?<![\\w.-])") + QRegularExpression::escape(Key) +
                                     QStringLiteral("(?![\\w.-])"),
                                 QRegularExpression::CaseInsensitiveOption);
  // The key "1000-NL" is found in "1000-NL;2000-DE", but not in "1000-NLX" or "21000-NL".
  return whole.match(Setting).hasMatch();
}

void RedeliverWithTransactionDate(TReportingDocument& Document, TEngineWarehouseDataModule& DataModule,
                                  const TDomDocument& WorkingDOM, const QString& DatePath, const QString& Date) {
  const QString refused = QStringLiteral("The document could not be put back into the inbox.");
  // The working DOM holds the reporting lines of the lines done so far: a copy of it would take
  // the road of documents that arrive completed, and the later lines would get none.
  TDomDocument delivered;
  if (!delivered.LoadXml(Document.OriginalXMLString())) {
    delivered.RaiseWhereOutOfMemory();
    throw Exception(refused);
  }
  TDomNode transactionDate = delivered.SelectSingleNode(DatePath);
  if (transactionDate.IsNull()) throw Exception(refused);
  const TDomNode posting = WorkingDOM.SelectSingleNode(QStringLiteral("//TransactionDate/../IncomingPostingDate"));
  TDomNode parent = transactionDate.ParentNode();
  // AutoFillReporting notes the incoming date before any line runs. Without this copy the next
  // round would find none and take the new date for it. Delivered with 2024-03-15 and redated to
  // 2024-02-29, the document goes back with 2024-02-29 as transaction date and 2024-03-15 as
  // posting date. A posting date in the delivered text is kept.
  if (!posting.IsNull() && parent.SelectSingleNode(QStringLiteral("./IncomingPostingDate")).IsNull())
    parent.AppendChild(delivered.CreateElement(QStringLiteral("IncomingPostingDate"))).SetText(posting.Text());
  transactionDate.SetText(Date);
  if (!TDatabaseInbox(DataModule).InsertDocumentInInbox(Document.XMLFileName(), delivered.Xml(), Document.ParentFileID(),
                                                        QString()))
    throw Exception(refused);
}

void AddConflictingTransactionDate(TAutoFillPass& Pass, const QString& Date) {
  AddError(Pass.Document, Pass.Log, etTRANSDATE, QStringLiteral("TransactionDate"), Date,
           QStringLiteral("Conflicting transaction dates for different lines."), etError, QString());
}

QString AdditionalTransactionDate(TDomDocument& XMLDoc, const TReportingCombination* Combination,
                                  TDomNode& TransactionDate) {
  TDocumentPlaces places(XMLDoc);
  return AdditionalTransactionDate(places, Combination, TransactionDate);
}

QString AdditionalTransactionDate(TDocumentPlaces& Places, const TReportingCombination* Combination,
                                  TDomNode& TransactionDate) {
  // Cleared first, so that an early return leaves the caller a null node and not one from an
  // earlier call.
  TransactionDate = TDomNode();
  const QString setting = StoreSetting(rsCompCountryCombinationForTaxDateUse);
  if (!Combination || setting.isEmpty()) return QString();
  const QString key = (Combination->UserCode() + QLatin1Char('-') + CountryToCode(Combination->Country())).toUpper();
  if (!SettingNamesKey(setting.toUpper(), key)) return QString();

  TransactionDate = Places.Find(kTransactionDatePath);
  TDomNode additional;
  // Any value but "0" selects the header text; "0" selects the attribute, whose text is returned
  // as it stands, without normalising.
  if (StoreSetting(rsParseAdditionalTransactionDateFromDocHeadText) != QLatin1String("0")) {
    additional = Places.Find(QStringLiteral("./ReportingDocument/InvoiceProperties/AdditionalDocumentReference/@DocHeadText"));
    if (!additional.IsNull()) {
      const QString old = additional.Text();
      const QString normalised = NormaliseDateText(old);
      // Written back even when unreadable: the field is then empty, so a later line of the pass
      // does not log the same message again.
      additional.SetText(normalised);
      if (normalised.isEmpty() && !old.isEmpty())
        LogMessage(QStringLiteral("DocHeadText field has wrong format (") + old + QLatin1Char(')'));
    }
  } else {
    additional = Places.Find(QStringLiteral("./ReportingDocument/TransactionDate/@AdditionalTransactionDate"));
  }
  if (TransactionDate.IsNull() || additional.IsNull() || TransactionDate.Text().isEmpty()) return QString();
  return additional.Text();
}

namespace {

// Dates the document by its additional date and puts it back into the inbox with that date.
void Redate(TReportingDocument& Document, TDomDocument& XMLDoc, TEngineWarehouseDataModule& DataModule,
            TDomNode TransactionDate, const QString& NewDate) {
  const QString oldDate = TransactionDate.Text();
  TDateTime oldSerial = 0;
  // An old date that cannot be read must not stop the redating; the change is then logged with 0
  // as its serial.
  try {
    oldSerial = ParseISOOrDottedDate(oldDate);
  } catch (const Exception&) {
  }
  LogFieldChange(Document, xfInvoiceDate, oldDate, NewDate, false, Document.ReporterName(), oldSerial);
  TransactionDate.SetText(NewDate);
  RedeliverWithTransactionDate(Document, DataModule, XMLDoc, kTransactionDatePath, NewDate);
}

}  // namespace

bool ApplyAdditionalTransactionDate(TReportingDocument& Document, TDomDocument& XMLDoc,
                                    TEngineWarehouseDataModule& DataModule, const TReportingCombination* Combination) {
  TDomNode transactionDate;
  const QString newDate = AdditionalTransactionDate(XMLDoc, Combination, transactionDate);
  if (newDate.isEmpty() || newDate == transactionDate.Text()) return false;
  Redate(Document, XMLDoc, DataModule, transactionDate, newDate);
  return true;
}

TAutoFillStepResult AdditionalTransactionDateStep(TAutoFillPass& Pass, TAutoFillLine& Line) {
  if (!Pass.IsSAPDocument() || !Pass.DataModule) return TAutoFillStepResult::Continue;
  TDomNode transactionDate;
  const QString newDate = AdditionalTransactionDate(Pass.Places, Line.MainCombination, transactionDate);
  if (newDate.isEmpty()) return TAutoFillStepResult::Continue;
  if (newDate == transactionDate.Text()) {
    // Marks the date as given by a rule, so that a later rule wanting another one reports a
    // conflict instead of redelivering.
    Pass.TransactionDateFromRule = true;
    return TAutoFillStepResult::Continue;
  }
  // Sent round again, the document would come back to the earlier rule's date.
  if (Pass.TransactionDateFromRule) {
    AddConflictingTransactionDate(Pass, newDate);
    return TAutoFillStepResult::Continue;
  }
  Redate(Pass.Document, Pass.WorkingDOM, *Pass.DataModule, transactionDate, newDate);
  AddLogLine(Pass, QStringLiteral("Document redeliverd, due changed transaction date"));
  // EarlyEnd passes this result on unchanged. Left at kAutoFillGoOn, a pass with findings would
  // return "go on" for this document although its redated copy is already in the inbox.
  Pass.Result = kAutoFillStop;
  return TAutoFillStepResult::EndPass;
}
