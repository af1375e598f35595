#include "reporting_document/validation/error_recording.h"

#include "foundation/log.h"
#include "foundation/xml_reporting_field.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/validation/document_nodes.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/store_support.h"

#include <memory>

const char* const kValidationUserName = "Zarn Sentrix/SXCL";

namespace {

// The data module a finding is written through: the one of the validation run under way, as
// long as its connection is not inside a transaction that a rollback could take the finding
// with; otherwise a module of its own on the same warehouse, freed afterwards.
class TFindingModule {
 public:
  explicit TFindingModule(const TReportingDocument& Document) {
    TEngineWarehouseDataModule* run = Document.RunDataModule();
    if (run && !run->EngineWarehouseConnection().InTransaction()) {
      module_ = run;
      return;
    }
    own_ = run ? std::make_unique<TEngineWarehouseDataModule>(run->GetDatabaseType(), run->GetConnectionString())
               : std::make_unique<TEngineWarehouseDataModule>();
    module_ = own_.get();
  }
  TEngineWarehouseDataModule& operator*() const { return *module_; }

 private:
  std::unique_ptr<TEngineWarehouseDataModule> own_;
  TEngineWarehouseDataModule* module_ = nullptr;
};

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
  } catch (const Exception&) {
    return QString();
  }
}

}  // namespace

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
  TFindingModule module(Document);

  const QString invoiceNumber = InvoiceNumberOf(Document, Document.ReportingDocumentType() == rdtLevel2SAPClearing);

  const auto root = Document.GetInterface();
  const QString reporter = ChildText(root, QStringLiteral("ReporterID"));
  QString partner;
  {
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
  if (ErrorType == etUNIT2) {
    reference = Tag;
    tag = QStringLiteral("Unit2");
  }

  QString uuid;
  try {
    uuid = Document.GetZarnUUID();
    if (uuid.trimmed().isEmpty() || uuid.trimmed() == QLatin1String(kZeroGUID)) {
      Document.CheckZarnUUID();
      uuid = Document.GetZarnUUID();
    }
  } catch (const Exception&) {
    uuid = QString::fromLatin1(kZeroGUID);
  }

  TErrorLog(*module).StoreError(Document.XMLFileName(), invoiceNumber, Document.ReportingDocumentType(),
                                transactionDate, partner, tag, TagValue, ErrorMessage, Document.XMLErrorFileName(),
                                reporter, reference, Document.OriginalXMLString(), Document.ParentFileID(), ErrorType,
                                MessageType, ShortErrorMessage, uuid, laNoCountry);
  if (!warning) Document.ErrorsInValidation = true;
}

void LogFieldChange(TReportingDocument& Document, TXMLField Field, const QString& OldValue, const QString& NewValue,
                    bool UserChange, const QString& ReporterID, TDateTime TransactionDate) {
  if (!UserChange && StoreSetting(rsStoreNonUserChangesInLog) != QLatin1String("1")) return;
  TFindingModule module(Document);
  const QString invoiceNumber = InvoiceNumberOf(Document, false);
  TDocumentLogs(*module).StoreChangement(Document.XMLFileName(), invoiceNumber,
                                         TXMLReportingField(Field).GetXMLTagName(), OldValue, NewValue, UserChange,
                                         QString::fromLatin1(kValidationUserName), ReporterID, TransactionDate);
}

void GetShortErrorMessage(const QString& Text, QString& ShortText) {
  const int data = Text.indexOf(QLatin1String("data ("));
  if (data >= 0) {
    ShortText = Text.left(data + 4) + u'.';
    return;
  }
  const int code = Text.indexOf(QLatin1String("Unknown VAT Code:"));
  if (code >= 0) {
    ShortText = Text.left(code + 16) + u'.';
    return;
  }
  ShortText = Text;
}
