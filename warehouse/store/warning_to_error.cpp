#include "warehouse/store/warning_to_error.h"

#include "foundation/error_codes.h"
#include "platform/exception.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/document_lists.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/stored_document_xml.h"

bool TWarningToError::ConvertWarningToError(TErrorLogObject* aError, const QString& reporterName, QString& outMessage) {
  outMessage.clear();
  if (!aError) return false;
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool wasOpen = connection.Connected();
  if (!wasOpen) connection.Open();
  bool converted = false;
  {
    TWarehouseTransaction transaction(Module);
    const int document = TDocumentLists(Module).GetDocumentIdFromError(*aError);
    QString country;
    if (document == -1) {
      outMessage = QStringLiteral("ConvertWarning2Error: Unable to convert ::: Document data not found for this warning");
    } else if (TCollectionDocuments(Module).IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, document, country)) {
      outMessage = QStringLiteral("Unable to ConvertWarning2Error. Period already closed for country ") + country + u'.';
    } else {
      TErrorLogObject error;
      error.Assign(*aError);
      for (int i = 0; i < aError->ChangedTags().size(); ++i)
        error.AddChangeLogItem(aError->ChangedTags()[i], aError->OriginalValues()[i], aError->NewValues()[i]);
      error.XML = TStoredDocumentXML(Module).GetSituationData(document);
      error.ErrorMessageType = etError;
      error.AddChangeLogItem(QStringLiteral("MessageType"), QStringLiteral("1"), QStringLiteral("0"));
      QString status;
      if (TDocumentDeletion(Module).DeleteDocument(document, QStringLiteral("Warning converted to error"), reporterName,
                                                   status, aError->InvoiceNumber)) {
        TErrorLog(Module).StoreError(error);
        if (!TDocumentLogs(Module).InsertErrorChangeLog(error, reporterName))
          throw Exception(QStringLiteral("The change log of the converted warning could not be written"));
        transaction.Commit();
        aError->Assign(error);
        aError->ClearChangeLog();
        for (int i = 0; i < error.ChangedTags().size(); ++i)
          aError->AddChangeLogItem(error.ChangedTags()[i], error.OriginalValues()[i], error.NewValues()[i]);
        converted = true;
      } else {
        outMessage = status;
      }
    }
  }
  if (!wasOpen) connection.Close();
  return converted;
}
