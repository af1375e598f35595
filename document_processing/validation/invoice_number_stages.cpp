#include "document_processing/validation/invoice_number_stages.h"

#include "foundation/book_year.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/reporting_settings_catalogue.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/invoice_counts.h"
#include "warehouse/store/invoice_number_lookups.h"
#include "warehouse/store/period_locks.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/stored_document_rows.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kUser = QString::fromLatin1(kValidationUserName);

void Note(const TInvoiceNumberRun& Run, const QString& Text) {
  if (Run.Log)
    Run.Log->AddText(Text, DataLog);
  else
    LogMessage(Text);
}

void Refuse(const TInvoiceNumberRun& Run, const QString& Text) {
  if (Run.Refusal) *Run.Refusal = Text;
}

// A name or number as the delete reasons show it: in single quotes, inner quotes doubled.
QString Quoted(const QString& Text) { return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString Moment() { return QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss.zzz")); }

std::shared_ptr<IXMLNode> Properties(const TInvoiceNumberRun& Run) {
  const auto root = Run.Document.GetInterface();
  return root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
}

TDateTime DateOfElement(const std::shared_ptr<IXMLNode>& Node, const char* Name) {
  try {
    return ParseISOOrDottedDate(ChildElementText(Node, QString::fromLatin1(Name)));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return 0;
  }
}

// The period of the book year that holds the date, with the company's book-year start.
void BookYearOf(const TInvoiceNumberRun& Run, TDateTime Date, TDateTime& Start, TDateTime& End) {
  TBookYear::GetStartAndEndDateBookYear(Date, Run.Company.BookYearStartMonth(), Run.Company.BookYearStartDay(), Start,
                                        End);
}

// The copies of the invoice in the period: stored documents and error rows (hidden ones too).
struct TKnownCopies {
  int Stored = 0;
  int Errors = 0;
};

TKnownCopies KnownCopies(const TInvoiceNumberRun& Run, TDateTime Start, TDateTime End) {
  const TReportingDocumentType type = Run.Document.ReportingDocumentType();
  TInvoiceCounts counts(Run.Module);
  return {counts.GetNumberOfInvoicesInPeriod(Run.CompanyID, Run.InvoiceNumber, Start, End, type),
          counts.GetNumberOfErrorsInPeriod(Run.ReporterCode, Run.InvoiceNumber, Start, End, type, true)};
}

// True when the invoice number is known in the period by a stored document or an error row other
// than those of this document's own attempts that the warehouse could not store (a full disk, a
// lock): such a document comes again to be stored. Those rows are error rows, so they are looked
// for only where error rows alone are known. A document that came without a UUID has a new one
// at every load; its rows are known by the UUID of its delivered text.
bool IsDouble(const TInvoiceNumberRun& Run, TDateTime Start, TDateTime End) {
  const TKnownCopies copies = KnownCopies(Run, Start, End);
  if (copies.Stored + copies.Errors == 0) return false;
  return copies.Stored != 0 || TInvoiceCounts(Run.Module).GetNumberOfOwnFailedStoresInPeriod(
                                   Run.ReporterCode, Run.InvoiceNumber, Start, End,
                                   Run.Document.ReportingDocumentType(), true,
                                   {Run.UUID, Run.Document.DeliveredTextUUID()}) != copies.Errors;
}

// The delete-log row of a removed error-log entry of this invoice.
TDeleteLog ErrorEntryDeleteLog(const TInvoiceNumberRun& Run, const QString& Reason) {
  const auto root = Run.Document.GetInterface();
  TDeleteLog log;
  log.ID = -1;
  log.DeletionDate = Now();
  log.InvoiceNr = Run.InvoiceNumber;
  log.InvoiceDate = DateOfElement(Properties(Run), "InvoiceDate");
  log.SupplierID = -1;
  log.CustomerID = -1;
  log.Reason = Reason;
  log.Initials = kUser;
  log.ReporterID = ChildElementText(root, QStringLiteral("ReporterID"));
  log.DocumentName = RightText(Run.Document.XMLFileName(), 255);
  log.TransactionDate = DateOfElement(root, "TransactionDate");
  log.SetUUID(Run.UUID);
  return log;
}

// The book year of the document's transaction date, with the company's book-year start.
int TransactionBookYear(const TInvoiceNumberRun& Run) {
  return TBookYear::FromDateTime(DateOfElement(Run.Document.GetInterface(), "TransactionDate"),
                                 Run.Company.BookYearStartMonth(), Run.Company.BookYearStartDay());
}

// The stored documents and error rows of the invoice in the book year of the transaction date.
void StoredCopies(const TInvoiceNumberRun& Run, TReportingDocumentType Type, std::vector<int>& IDs) {
  std::vector<int> companies;
  TInvoiceNumberLookups(Run.Module)
      .GetDocumentIDsFromInvoiceNumber(Run.InvoiceNumber, IDs, companies, TransactionBookYear(Run),
                                       Run.Company.BookYearStartMonth(), Run.Company.BookYearStartDay(), Run.CompanyID,
                                       false, Type);
}

void ErrorCopies(const TInvoiceNumberRun& Run, TReportingDocumentType Type, std::vector<int>& IDs) {
  std::vector<int> companies;
  TInvoiceNumberLookups(Run.Module)
      .GetErrorDocumentIDsFromInvoiceNumber(Run.InvoiceNumber, IDs, companies, TransactionBookYear(Run),
                                            Run.Company.BookYearStartMonth(), Run.Company.BookYearStartDay(),
                                            Run.CompanyID, false, Type, etError, true);
}

QString DoubleRefusal(const QString& InvoiceNumber) {
  return QStringLiteral("Invoice number is already in database: ") + InvoiceNumber;
}

QString MultipleTimes(const TInvoiceNumberRun& Run, const char* Where) {
  return QStringLiteral("Invoice ") + Run.InvoiceNumber + QStringLiteral(" found multiple times in ") +
         QString::fromLatin1(Where) +
         QStringLiteral(". Automatic removal FAILED. This error is ignored, and invoice is NOT stored in database.");
}

// The IDs of the document's replaced copies of that kind, in order.
std::vector<int> ReplacedIDs(const TReportingDocument& Document, TReplacedCopy::TKind Kind) {
  std::vector<int> ids;
  for (const TReplacedCopy& copy : Document.ReplacedCopies)
    if (copy.Kind == Kind) ids.push_back(copy.ID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// What the double-invoice stage found: where it let the document go on to its store, no copy of
// the invoice, the copies the document replaces, or copies for which it carries the warning of a
// double (whose row it keeps, for the transaction that writes the document's outcome to write
// where the copies are still there); where it refused the document, copies of the invoice. The
// transaction that writes the document's outcome asks it again; the stage's run is kept for that,
// without its log.
class TDoubleInvoiceFinding : public IWarehouseFinding {
 public:
  enum TKind { NoCopy, ReplacesCopies, Warned, Refused };
  TDoubleInvoiceFinding(const TInvoiceNumberRun& Run, TKind Kind)
      : companyID_(Run.CompanyID),
        company_(Run.Company),
        reporterCode_(Run.ReporterCode),
        invoiceNumber_(Run.InvoiceNumber),
        uuid_(Run.UUID),
        kind_(Kind) {}

  // Stores of one invoice number wait for each other, whatever their reporter.
  TLockIdentity Identity() const override { return InvoiceIdentity(invoiceNumber_); }

  QString ChangedSinceValidation(TReportingDocument&) const override {
    return QStringLiteral("The copies of invoice %1 changed while the document was validated").arg(invoiceNumber_);
  }

  QString Refusal() const override {
    return kind_ == Refused ? DoubleRefusal(invoiceNumber_) : QString();
  }

  bool StillHolds(TReportingDocument& Document, TEngineWarehouseDataModule& Module) override {
    const TInvoiceNumberRun run = RunOn(Document, Module, nullptr);
    if (kind_ != ReplacesCopies) {
      TDateTime start = 0, end = 0;
      BookYearOf(run, DateOfElement(Document.GetInterface(), "TransactionDate"), start, end);
      return IsDouble(run, start, end) == (kind_ != NoCopy);
    }
    // The copies it replaces are still all the copies there are.
    const TReportingDocumentType type = Document.ReportingDocumentType();
    std::vector<int> stored;
    StoredCopies(run, type, stored);
    std::sort(stored.begin(), stored.end());
    if (stored != ReplacedIDs(Document, TReplacedCopy::StoredDocument)) return false;
    if (!stored.empty()) return true;
    std::vector<int> errors;
    ErrorCopies(run, type, errors);
    std::sort(errors.begin(), errors.end());
    return errors == ReplacedIDs(Document, TReplacedCopy::ErrorLogEntry);
  }

  int FindAnew(TReportingDocument& Document, TEngineWarehouseDataModule& Module, QString& Reason) override {
    Document.ReplacedCopies.clear();
    Document.DoubleInvoiceFinding.reset();
    // The stage runs as at the validation, where no error came before it (a refusal of this
    // finding, found at an earlier try of the store, is made anew here).
    Document.ErrorsInValidation = false;
    // What the stage records is written by the store, one step with the new finding.
    TFindingsKeptForTheStore store(Document, Module);
    const int result = RunDoubleInvoiceStage(RunOn(Document, Module, &Reason));
    store.KeepIn(Document.DoubleInvoiceFinding.get());
    if (result == 2) return 2;
    return result == kStageGoOn && !Document.ErrorsInValidation ? 1 : 0;
  }

 private:
  TInvoiceNumberRun RunOn(TReportingDocument& Document, TEngineWarehouseDataModule& Module, QString* Refusal) const {
    return {Document, nullptr, Module, companyID_, company_, reporterCode_, invoiceNumber_, uuid_, Refusal};
  }

  int companyID_;
  TCompanies company_;
  QString reporterCode_;
  QString invoiceNumber_;
  QString uuid_;
  TKind kind_;
};

void Found(const TInvoiceNumberRun& Run, TDoubleInvoiceFinding::TKind Kind) {
  Run.Document.DoubleInvoiceFinding = std::make_shared<TDoubleInvoiceFinding>(Run, Kind);
}

// True when an AdditionalDocumentReference of that ReferenceType has the text "1".
bool CheckSwitchedOff(const TInvoiceNumberRun& Run, const char* ReferenceType) {
  try {
    const auto properties = Properties(Run);
    if (!properties) return false;
    for (const auto& child : properties->ChildElements(QStringLiteral("AdditionalDocumentReference"))) {
      if (child->GetAttribute(QStringLiteral("ReferenceType")) == QLatin1String(ReferenceType) &&
          child->Text() == QLatin1String("1"))
        return true;
    }
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
  }
  return false;
}

// A delete task that could not delete the copy it found (a filed return covers its period):
// the task is refused, and the run's log and the error log say why.
int TaskNotCarriedOut(const TInvoiceNumberRun& Run, const QString& Why) {
  const QString message = QStringLiteral("InvoiceNumber ") + Run.InvoiceNumber + QStringLiteral(" NOT removed: ") + Why;
  AddError(Run.Document, Run.Log, etINVNR, QString(), Run.InvoiceNumber, message, etError, QString());
  Refuse(Run, message);
  return 0;
}

}  // namespace

int RunDeleteTaskStage(const TInvoiceNumberRun& Run) {
  Note(Run, QStringLiteral("Task received to delete: ") + Run.InvoiceNumber);
  TDateTime start = 0, end = 0;
  BookYearOf(Run, DateOfElement(Properties(Run), "InvoiceDate"), start, end);
  // The copies are counted and removed in one transaction, which takes the invoice's lock (and
  // the period of the stored copy it removes) before it reads: a copy of the program that stores
  // or removes a copy of the invoice at the same moment does so before or after, never between.
  TWarehouseLocks locks;
  locks.Add(InvoiceIdentity(Run.InvoiceNumber));
  for (;;) {
    TWarehouseTransaction transaction(Run.Module, locks);
    const TKnownCopies copies = KnownCopies(Run, start, end);
    if (copies.Stored + copies.Errors == 0) return 2;

    std::vector<int> stored;
    StoredCopies(Run, rdtUnknown, stored);
    if (stored.size() > 1) {
      Note(Run, MultipleTimes(Run, "database"));
      return 0;
    }
    if (stored.size() == 1) {
      if (transaction.Owner()) {
        // The copy leaves its period: where its lock is not taken yet, the transaction begins
        // anew with it.
        TWarehouseLocks needed = locks;
        AddStoredDocumentPeriod(needed, Run.Module, stored[0]);
        if (!locks.Covers(needed)) {
          locks = needed;
          continue;
        }
      }
      QString status;
      const QString reason = QStringLiteral("Removed from %1 because %2 received in file %3 for invoice %4 on %5.")
                                 .arg(Quoted(QStringLiteral("Documents")), Quoted(QStringLiteral("Task: DeleteOriginalDocument")),
                                      Quoted(Run.Document.XMLFileName()), Quoted(Run.InvoiceNumber), Moment());
      // A failure of the deletion reaches the validation as it came: a lock that another copy
      // held, or too little memory, leaves the task in the inbox to come again; any other refuses
      // it with the failure as its reason.
      if (TDocumentDeletion(Run.Module).RemoveDocument(stored[0], reason, kUser, status, Run.InvoiceNumber) !=
          TDocumentDeletion::TOutcome::Removed) {
        transaction.Rollback();
        return TaskNotCarriedOut(Run, status);
      }
      transaction.Commit();
      Note(Run, QStringLiteral("InvoiceNumber ") + Run.InvoiceNumber + QStringLiteral(" removed."));
      return 2;
    }
    std::vector<int> errors;
    ErrorCopies(Run, rdtUnknown, errors);
    if (errors.size() > 1) {
      Note(Run, MultipleTimes(Run, "the error log"));
      return 0;
    }
    if (errors.empty()) return 2;
    // The entry and its delete-log row go together.
    if (!TErrorLog(Run.Module).RemoveErrorLogEntry(errors[0], true)) {
      transaction.Rollback();
      return TaskNotCarriedOut(Run, QStringLiteral("the error log no longer holds its entry"));
    }
    TDocumentLogs(Run.Module)
        .AddDeleteLogItem(ErrorEntryDeleteLog(
            Run, QStringLiteral("Removed from %1 because %2 on %3.")
                     .arg(Quoted(QStringLiteral("Error Log")), Quoted(QStringLiteral("Task: DeleteOriginalDocument")), Moment())));
    transaction.Commit();
    Note(Run, QStringLiteral("InvoiceNumber ") + Run.InvoiceNumber + QStringLiteral(" removed."));
    return 2;
  }
}

int RunDoubleInvoiceStage(const TInvoiceNumberRun& Run) {
  Run.Document.DoubleInvoiceFinding.reset();
  const TReportingDocumentType type = Run.Document.ReportingDocumentType();
  const bool levelOne = type == rdtLevel1Intrastat || type == rdtLevel1Extrastat;
  if (Run.Document.ErrorsInValidation || StoreSetting(rsAllowdoubleinvoicenumbers) == QLatin1String("1") ||
      CheckSwitchedOff(Run, "DISABLEDOUBLEINVOICENUMBERCHECK") ||
      (levelOne && StoreSetting(rsAlsoCheckIntrastatExtrastat) != QLatin1String("1")))
    return kStageGoOn;
  TDateTime start = 0, end = 0;
  BookYearOf(Run, DateOfElement(Run.Document.GetInterface(), "TransactionDate"), start, end);
  if (!IsDouble(Run, start, end)) {
    Found(Run, TDoubleInvoiceFinding::NoCopy);
    return kStageGoOn;
  }

  if (StoreSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers) == QLatin1String("1")) {
    Note(Run, QStringLiteral("Automatic removal of double invoiceNumber: ") + Run.InvoiceNumber);
    const bool forced = StoreSetting(rsAutomaticallyRemoveDoubleInvoiceNumbersForced) != QLatin1String("0");
    const QString reasonFormat = QStringLiteral("Removed from %1 because %2 enabled on %3.");
    const QString cause = Quoted(QStringLiteral("AutomaticallyRemoveDoubleInvoiceNumbers"));
    std::vector<int> stored;
    StoredCopies(Run, type, stored);
    if (stored.size() > 1) {
      Note(Run, QStringLiteral("Multiple documents found"));
      if (!forced) {
        Note(Run, MultipleTimes(Run, "database"));
        Refuse(Run, MultipleTimes(Run, "database"));
        return 0;
      }
      Note(Run, QStringLiteral("Documents found: ") + QString::number(stored.size()));
    }
    if (!stored.empty()) {
      for (const int id : stored) {
        TReplacedCopy copy;
        copy.Kind = TReplacedCopy::StoredDocument;
        copy.ID = id;
        copy.InvoiceNumber = Run.InvoiceNumber;
        copy.Reason = reasonFormat.arg(Quoted(QStringLiteral("Documents")), cause, Moment());
        Run.Document.ReplacedCopies.push_back(copy);
      }
      Note(Run, QStringLiteral("Double invoiceNumber ") + Run.InvoiceNumber +
                    QStringLiteral(" is removed when the new document is stored."));
      Found(Run, TDoubleInvoiceFinding::ReplacesCopies);
      return kStageGoOn;
    }
    std::vector<int> errors;
    ErrorCopies(Run, type, errors);
    if (errors.size() > 1 && !forced) {
      Note(Run, MultipleTimes(Run, "the error log"));
      Refuse(Run, MultipleTimes(Run, "the error log"));
      return 0;
    }
    for (const int id : errors) {
      TReplacedCopy copy;
      copy.Kind = TReplacedCopy::ErrorLogEntry;
      copy.ID = id;
      copy.InvoiceNumber = Run.InvoiceNumber;
      copy.Reason = reasonFormat.arg(Quoted(QStringLiteral("Error Log")), cause, Moment());
      copy.DeleteLog = ErrorEntryDeleteLog(Run, copy.Reason);
      Run.Document.ReplacedCopies.push_back(copy);
    }
    if (!errors.empty())
      Note(Run, QStringLiteral("Double invoiceNumber ") + Run.InvoiceNumber +
                    QStringLiteral(" is removed from the error log when the new document is stored."));
    Found(Run, TDoubleInvoiceFinding::ReplacesCopies);
    return kStageGoOn;
  }

  const QString show = StoreSetting(rsAllowdoubleinvoicenumbers_Showerror);
  const QString message = DoubleRefusal(Run.InvoiceNumber);
  if (show == QLatin1String("1")) {
    AddError(Run.Document, Run.Log, etINVNR, QString(), Run.InvoiceNumber, message, etError, QString());
    Refuse(Run, message);
    Found(Run, TDoubleInvoiceFinding::Refused);
    return kStageGoOn;
  }
  if (show == QLatin1String("2")) {
    // The warning holds while a copy is there: the finding keeps its row for the transaction that
    // asks it again and writes the document's outcome.
    Found(Run, TDoubleInvoiceFinding::Warned);
    TFindingsKeptForTheStore warning(Run.Document, Run.Module);
    AddError(Run.Document, Run.Log, etINVNR, QString(), Run.InvoiceNumber, message, etWarning, QString());
    warning.KeepIn(Run.Document.DoubleInvoiceFinding.get());
    return kStageGoOn;
  }
  Note(Run, QStringLiteral("--- Invoice is double because already in database (or as an error). Due to this fact, this "
                           "document is ignored, and this new invoice is NOT stored in database. This error is not "
                           "shown to the user since the setting \u201CShow error for double invoices\u201D is disabled."));
  return 2;
}
