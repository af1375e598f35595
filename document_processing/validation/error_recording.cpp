/*
 * Turns validation findings and field changes into rows for the warehouse, and decides when and
 * over which connection they are written. AddError and LogFieldChange read what they need from the
 * document and pack the write into a closure, which KeepFindingRow either runs at once or puts
 * into an open batch. Open batches form one chain, from the innermost outward through outer_, so
 * they must end in the reverse order of their making. A flush empties the batch first and then
 * writes its rows in one transaction, over the run's connection or a separate one.
 */
#include "document_processing/validation/error_recording.h"

#include "foundation/invoice_number.h"
#include "foundation/log.h"
#include "foundation/xml_reporting_field.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/invoice_number_stages.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/outcome_transaction.h"
#include "warehouse/store/store_support.h"

#include <memory>

const char* const kValidationUserName = "Zarn Sentrix/SXCL";

namespace {

// The data module a finding is written through: the one of the validation run under way, as
// long as its connection is not inside a transaction that a rollback could take the finding
// with; otherwise a module of its own on the same warehouse, freed afterwards.
class TFindingModule {
 public:
  explicit TFindingModule(const TReportingDocument& Document, TEngineWarehouseDataModule* Fallback = nullptr) {
    // The document's own run module wins over the fallback, which counts only when the document
    // names none.
    TEngineWarehouseDataModule* run = Document.RunDataModule() ? Document.RunDataModule() : Fallback;
    if (run && !run->EngineWarehouseConnection().InTransaction()) {
      module_ = run;
      return;
    }
    // A run module that is inside a transaction still tells which warehouse to use: its type and
    // connection string open a second connection, whose writes a rollback on the first does not
    // touch.
    own_ = run ? std::make_unique<TEngineWarehouseDataModule>(run->GetDatabaseType(), run->GetConnectionString())
               : std::make_unique<TEngineWarehouseDataModule>();
    module_ = own_.get();
  }
  TEngineWarehouseDataModule& operator*() const { return *module_; }

 private:
  std::unique_ptr<TEngineWarehouseDataModule> own_;
  // Points to the borrowed run module or to own_; own_ stays empty in the first case, so the run's
  // module is never freed here.
  TEngineWarehouseDataModule* module_ = nullptr;
};

// An absent root, properties element or clearing reference gives an empty number. An exception
// goes to PassOnResourceFailure first; if that returns, the number is empty too, so that a finding
// can still be recorded without it.
QString InvoiceNumberOf(TReportingDocument& Document, bool Clearing) {
  try {
    const auto root = Document.GetInterface();
    if (!root) return QString();
    const auto properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
    if (!properties) return QString();
    if (Clearing) {
      const auto reference = properties->FindChildNode(QStringLiteral("AdditionalDocumentReference"));
      return reference ? reference->GetAttribute(QStringLiteral("ClearingDocumentNumber")) : QString();
    }
    return ChildText(properties, QStringLiteral("InvoiceNumber"));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return QString();
  }
}

// The batch that is open, innermost first through outer_.
TFindingBatch*& OpenBatch() {
  // One head pointer serves the batches of all documents, which is why KeepFindingRow compares
  // document_ while it walks the chain. It is returned by reference because the constructor and
  // destructor assign through it.
  static TFindingBatch* batch = nullptr;
  return batch;
}

}  // namespace

// Runs the row's write through the finding module now, or keeps it in the document's open batch.
void KeepFindingRow(TReportingDocument& Document, std::function<void(TEngineWarehouseDataModule&)> Write) {
  // The outermost batch of the document writes, unless one inside it keeps the rows for a finding.
  TFindingBatch* target = nullptr;
  // The target is overwritten at each match, so the outermost batch of the document wins unless a
  // keeping one ends the walk. With a plain batch A, a keeping batch B inside it and a plain batch
  // C inside B, a row goes to B: C is passed over and A is not reached.
  for (TFindingBatch* batch = OpenBatch(); batch; batch = batch->outer_) {
    if (&batch->document_ != &Document) continue;
    target = batch;
    if (batch->keeps_) break;
  }
  if (target) {
    target->rows_.push_back(std::move(Write));
    return;
  }
  TFindingModule module(Document);
  Write(*module);
}

TFindingBatch::TFindingBatch(TReportingDocument& Document, TEngineWarehouseDataModule* Module)
    : TFindingBatch(Document, Module, false) {}

TFindingBatch::TFindingBatch(TReportingDocument& Document, TEngineWarehouseDataModule* Module, bool Keeps)
    : document_(Document), module_(Module), outer_(OpenBatch()), keeps_(Keeps) {
  // outer_ has already taken the former head in the initializer list; setting the head any earlier
  // would make the batch its own outer one and the walk endless.
  OpenBatch() = this;
}

TFindingBatch::~TFindingBatch() {
  try {
    // Flushes without a claim, so the end of a batch does not take a row out of the inbox. No
    // exception may leave a destructor, hence the two handlers.
    Flush();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("The findings of ") + document_.XMLFileName() +
               QStringLiteral(" could not be written to the error log: ") + e.Message());
  } catch (...) {
  }
  // Batches end in the reverse order of their making.
  if (OpenBatch() == this) OpenBatch() = outer_;
}

void TFindingBatch::Flush(const TDBInboxClaim* Claim) {
  // An empty batch with a claim still goes on, because the inbox row has to be removed even when
  // there is nothing to record.
  if (rows_.empty() && !Claim) return;
  // Taking the rows before anything can fail leaves the batch empty after an exception, so the
  // destructor does not try the same rows again.
  const std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows = TakeRows();
  TFindingModule module(document_, module_);
  // Declared after the module, so that it ends before the connection it works on. The inbox row is
  // removed before the commit and thus stands or falls with the rows.
  TWarehouseTransaction transaction(*module);
  for (const auto& write : rows) write(*module);
  if (Claim) TDatabaseInbox(*module).RemoveClaimedRow(*Claim);
  transaction.Commit();
}

bool TFindingBatch::FlushWhereFindingsHold(const TDBInboxClaim* Claim) {
  // Out of the batch from the start: what fails here leaves nothing to be written later.
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows = TakeRows();
  TFindingModule module(document_, module_);
  TWarehouseLocks locks;
  const QString number =
      StoredInvoiceNumber(InvoiceNumberOf(document_, document_.ReportingDocumentType() == rdtLevel2SAPClearing));
  // A document without a number adds no invoice identity to the locks.
  if (!number.isEmpty()) locks.Add(InvoiceIdentity(number));
  TOutcomeTransaction outcome(*module, document_, locks);
  // Rows recorded since the batch was emptied are in rows_ by now. They are put behind the older
  // ones, so the order of recording is kept: with a and b taken out and c added since, the batch
  // holds a, b, c again.
  if (!outcome.Holds()) {
    for (auto& write : rows_) rows.push_back(std::move(write));
    rows_ = std::move(rows);
    return false;
  }
  outcome.WriteKeptRows();
  for (const auto& write : rows) write(*module);
  if (Claim) TDatabaseInbox(*module).RemoveClaimedRow(*Claim);
  outcome.Commit();
  return true;
}

// The swap leaves rows_ empty for certain, so no row can be written twice.
std::vector<std::function<void(TEngineWarehouseDataModule&)>> TFindingBatch::TakeRows() {
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows;
  rows.swap(rows_);
  return rows;
}

// before_ is declared ahead of batch_ and filled before the body replaces the document's module;
// read later, it would hold Module itself and the former one would be lost.
TFindingsKeptForTheStore::TFindingsKeptForTheStore(TReportingDocument& Document, TEngineWarehouseDataModule& Module)
    : document_(Document), before_(Document.RunDataModule()), batch_(Document, &Module, true) {
  Document.SetRunDataModule(&Module);
}

// The rows must be dropped here: batch_ is destroyed after this body, and its own destructor would
// write whatever it still held.
TFindingsKeptForTheStore::~TFindingsKeptForTheStore() {
  batch_.TakeRows();
  document_.SetRunDataModule(before_);
}

// The rows leave the batch before the null test, so a null finding means they are dropped.
// Repeated calls each hand over what was recorded since the last one, appended to KeptRows.
void TFindingsKeptForTheStore::KeepIn(IWarehouseFinding* Finding) {
  std::vector<std::function<void(TEngineWarehouseDataModule&)>> rows = batch_.TakeRows();
  if (!Finding) return;
  for (auto& write : rows) Finding->KeptRows.push_back(std::move(write));
}

void AddError(TReportingDocument& Document, TLog* Log, TErrorType ErrorType, const QString& Tag,
              const QString& TagValue, const QString& ErrorMessage, TErrorMessageType MessageType,
              const QString& ShortErrorMessage) {
  const bool warning = MessageType == etWarning;
  if (Log) {
    Log->AddText((warning ? QStringLiteral("Warning: ") : QStringLiteral("Error: ")) + ErrorMessage, DataLog);
  } else {
    LogMessage((warning ? QStringLiteral("Log = nil, with Warning: ") : QStringLiteral("Log = nil, with Error: ")) +
               ErrorMessage);
  }
  const QString invoiceNumber = InvoiceNumberOf(Document, Document.ReportingDocumentType() == rdtLevel2SAPClearing);

  const auto root = Document.GetInterface();
  const QString reporter = ChildText(root, QStringLiteral("ReporterID"));
  QString partner;
  {
    // The partner is the party that is not the reporter, with the supplier tried first. Reporter R
    // with supplier S and customer R gives S; supplier R and customer C gives C; R on both sides
    // gives "R/R".
    const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
    const QString supplier = ChildText(properties, QStringLiteral("SupplierID"));
    const QString customer = ChildText(properties, QStringLiteral("CustomerID"));
    if (reporter != supplier)
      partner = supplier;
    else if (reporter != customer)
      partner = customer;
    else
      partner = supplier + u'/' + customer;
  }

  TDateTime transactionDate = 0;
  {
    // Reads fixed positions: "2024-03-15" gives 2024, 03 and 15, and whatever follows the tenth
    // character is ignored. Text that yields no real date falls back to the current time, so the
    // row has a date in any case.
    const QString text = ChildText(root, QStringLiteral("TransactionDate"));
    bool ok = false;
    const int year = text.mid(0, 4).toInt(&ok);
    bool okMonth = false, okDay = false;
    const int month = text.mid(5, 2).toInt(&okMonth);
    const int day = text.mid(8, 2).toInt(&okDay);
    if (!(ok && okMonth && okDay && TryEncodeDate(year, month, day, transactionDate))) transactionDate = Now();
  }

  QString tag = Tag;
  QString reference;
  // For this error type callers pass the position of the line as Tag, as ValidateExtrastatDetails
  // does; it moves to the reference and the tag becomes the field's name.
  if (ErrorType == etUNIT2) {
    reference = Tag;
    tag = QStringLiteral("Unit2");
  }

  QString uuid;
  try {
    // A blank or zero identifier is given to CheckZarnUUID and read once more. If that throws and
    // the exception is not passed on, the zero GUID is stored, so the finding is not lost.
    uuid = Document.GetZarnUUID();
    if (uuid.trimmed().isEmpty() || uuid.trimmed() == QLatin1String(kZeroGUID)) {
      Document.CheckZarnUUID();
      uuid = Document.GetZarnUUID();
    }
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    uuid = QString::fromLatin1(kZeroGUID);
  }

  // Set before the row is handed on, so the document counts as failed even when the write throws.
  // A warning leaves the flag as it was.
  if (!warning) Document.ErrorsInValidation = true;
  // Everything is captured by value, because a batch may run this long after the call, when the
  // document has changed or the caller's strings are gone.
  KeepFindingRow(Document, [name = Document.XMLFileName(), invoiceNumber, type = Document.ReportingDocumentType(),
                            transactionDate, partner, tag, TagValue, ErrorMessage, location = Document.XMLErrorFileName(),
                            reporter, reference, xml = Document.OriginalXMLString(), parent = Document.ParentFileID(),
                            ErrorType, MessageType, ShortErrorMessage, uuid](TEngineWarehouseDataModule& m) {
    TErrorLog(m).StoreError(name, invoiceNumber, type, transactionDate, partner, tag, TagValue, ErrorMessage, location,
                            reporter, reference, xml, parent, ErrorType, MessageType, ShortErrorMessage, uuid,
                            laNoCountry);
  });
}

void LogFieldChange(TReportingDocument& Document, TXMLField Field, const QString& OldValue, const QString& NewValue,
                    bool UserChange, const QString& ReporterID, TDateTime TransactionDate) {
  // A user's change is recorded without reading the setting.
  if (!UserChange && StoreSetting(rsStoreNonUserChangesInLog) != QLatin1String("1")) return;
  const QString invoiceNumber = InvoiceNumberOf(Document, false);
  KeepFindingRow(Document, [name = Document.XMLFileName(), invoiceNumber, tag = TXMLReportingField(Field).GetXMLTagName(),
                            OldValue, NewValue, UserChange, ReporterID, TransactionDate](TEngineWarehouseDataModule& m) {
    TDocumentLogs(m).StoreChangement(name, invoiceNumber, tag, OldValue, NewValue, UserChange,
                                     QString::fromLatin1(kValidationUserName), ReporterID, TransactionDate);
  });
}

// Cuts the variable part off so that like messages share one short form: "Invalid data (x=5)"
// becomes "Invalid data." because the text is kept up to the end of "data". This form is tried
// first, and a text that matches neither is returned whole.
void GetShortErrorMessage(const QString& Text, QString& ShortText) {
  const int data = Text.indexOf(QLatin1String("data ("));
  if (data >= 0) {
    ShortText = Text.left(data + 4) + u'.';
    return;
  }
  const int code = Text.indexOf(QLatin1String("Unknown VAT Code:"));
  // Keeps the 16 characters before the colon, so "Unknown VAT Code: 99" becomes "Unknown VAT
  // Code."
  if (code >= 0) {
    ShortText = Text.left(code + 16) + u'.';
    return;
  }
  ShortText = Text;
}
