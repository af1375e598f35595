#include "document_processing/autofill/clearing_document_processing.h"

#include "foundation/clearing_document_data.h"
#include "foundation/currency.h"
#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/clearing_documents.h"
#include "warehouse/store/document_lists.h"

#include <exception>

namespace {

const QString kNotStored = QStringLiteral("Clearing document cannot be stored.");
const QString kProcessingFailed = QStringLiteral("Error while processing clearing document");

std::shared_ptr<IXMLNode> InvoiceProperties(const TReportingDocument& Document) {
  const auto root = Document.GetInterface();
  return root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
}

// The clearing data of the first reference; each attribute on its own, so that a missing or
// unreadable one leaves its field as a new object has it.
TClearingDocumentData ReadClearingData(const TReportingDocument& Document) {
  TClearingDocumentData data;
  const auto properties = InvoiceProperties(Document);
  const auto reference = properties ? properties->FindChildNode(QStringLiteral("AdditionalDocumentReference")) : nullptr;
  auto read = [&](const char* Name, const auto& Apply) {
    if (!reference || !reference->HasAttribute(QLatin1String(Name))) return;
    try {
      Apply(reference->GetAttribute(QLatin1String(Name)));
    } catch (const Exception&) {
    }
  };
  read("ClearingDocumentNumber", [&](const QString& t) { data.ClearingDocumentNumber = t; });
  // Without a date the invoice stays uncleared (the empty date), so that it keeps waiting for
  // a clearing that has one instead of being dated at the day before the empty date.
  read("ClearingDocumentDate", [&](const QString& t) {
    if (!t.trimmed().isEmpty()) data.ClearingDocumentDate = ParseISOOrDottedDate(t.trimmed());
  });
  read("ClearingDocumentAmount", [&](const QString& t) { data.ClearingAmount = StrToFloatLenient(t); });
  read("ClearingDocumentCurrency", [&](const QString& t) { data.ClearingCurrency = CodeToCurrency(t.trimmed()); });
  read("ClearingDocumentAccountInformation", [&](const QString& t) { data.AccountInformation = t; });
  read("ClearingDocumentPayementMethod", [&](const QString& t) {
    const int value = IntegerValue(t);
    if (value >= cdpmNone && value <= cdpmCheque) data.PaymentMethod = static_cast<TClearingDocumentPaymentMethod>(value);
  });
  return data;
}

// The clearing document waits in the warehouse for its invoice; when it cannot, the finding
// keeps it in the error log instead.
void KeepWaiting(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule& Module) {
  if (TClearingDocuments(Module).SaveSAPClearingDocumentInDatabase(Document)) return;
  AddError(Document, Log, etNoType, QString(), QString(), kNotStored, etError, QString());
}

}  // namespace

void AddClearingDataToDocument(TReportingDocument& Document, int DocumentID, TLog* Log,
                               TEngineWarehouseDataModule& DataModuleToUse) {
  const TClearingDocumentData data = ReadClearingData(Document);
  if (TClearingDocuments(DataModuleToUse).StoreClearingDocument(DocumentID, data) == -1) {
    AddError(Document, Log, etNoType, QString(), QString(), kNotStored, etError, QString());
    // The finding holds the document already; waiting in the warehouse it is tried again.
    TClearingDocuments(DataModuleToUse).SaveSAPClearingDocumentInDatabase(Document);
    return;
  }
  if (Log) Log->AddText(QStringLiteral("--- Clearing document stored in warehouse"), DataLog);
}

void ProcessSAPClearingDocument(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule& DataModuleToUse) {
  try {
    const auto root = Document.GetInterface();
    const TDateTime date = ParseISOOrDottedDate(ChildText(root, QStringLiteral("TransactionDate")));
    const QString number = ChildText(InvoiceProperties(Document), QStringLiteral("InvoiceNumber"));
    const QString reporter = ChildText(root, QStringLiteral("ReporterID"));
    const int company = TCompanyStore(DataModuleToUse).GetCompanyID(reporter, date, -1);
    const int id = TDocumentLists(DataModuleToUse).GetDocumentIDFromInvoiceNumberInvoiceDate(company, number, date);
    if (id == -1) {
      KeepWaiting(Document, Log, DataModuleToUse);
    } else {
      AddClearingDataToDocument(Document, id, Log, DataModuleToUse);
    }
  } catch (const std::exception& e) {
    AddError(Document, Log, etNoType, QString(), QString(), QStringLiteral("%1: %2").arg(kProcessingFailed, ExceptionMessage(e)),
             etError, kProcessingFailed);
  }
}
