#pragma once
// The warehouse error log: one row per validation finding or failed store, with the document's
// name, invoice number, dates, reporter, the tag and value at fault, the message, its kind and
// short code, and for errors the document's XML so that it can be corrected and sent back.
// Writing a row, reading rows back, their status, deleting a document's rows and the look-ups
// of single rows.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "foundation/reporting_types.h"
#include "platform/ado.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TErrorLogObjects = std::vector<std::unique_ptr<TErrorLogObject>>;

class TErrorLog {
 public:
  explicit TErrorLog(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Writes one row. Database errors reach the caller.
  void StoreError(const QString& DocumentName, const QString& InvoiceNumber,
                  TReportingDocumentType ReportingDocumentType, TDateTime TransactionDate, const QString& PartnerID,
                  const QString& Tag, const QString& TagValue, const QString& ErrorMessage,
                  const QString& NewLocation, const QString& ReporterID, const QString& AdditionalReference,
                  const QString& XMLDoc, int ParentFileID, TErrorType ErrorID, TErrorMessageType messageType,
                  const QString& ShortErrorMessage, const QString& aUUID, TCountry CountryUsedByReporter);
  void StoreError(const TErrorLogObject& aError);

  // Copies the current row of the dataset into the record.
  void AddDataSetFieldsToTErrorLogObject(TADOQuery& dataSetToUse, TErrorLogObject& ErrLo);
  // The row of that ID (owned by the caller), null when there is none.
  std::unique_ptr<TErrorLogObject> GetErrorFromID(int ErrorID);
  // The statuses that lists and counts select: "0", or "0, 2" with the hidden rows.
  static QString GetErrorLogRecordStatusString(bool IncludeHiddenErrors);

  void ChangeErrorLogEntryStatus(int aErrorID, TRecordStatus aNewStatus);
  // Does nothing for a null record; sets the record's status after the row's.
  void ChangeErrorLogEntryStatus(TErrorLogObject* aError, TRecordStatus aNewStatus);

  // Deletes the row and the other rows of its document in the same book year; with the flag,
  // also the scanned file the document names, when it is a plain file of the documents inbox
  // folder. Never raises for an ordinary failure: it is logged and the result is false.
  bool DeleteErrorLogEntry(const TErrorLogObject& aError, bool DeleteAttachedDocumentsFromDocumentsInbox);
  bool DeleteErrorLogEntry(int aErrorID, bool DeleteAttachedDocumentsFromDocumentsInbox);
  // The same deletion for a decision that rests on it (a delete task, the replacement of an
  // error-log copy): a failure raises as it came, its kind kept (Exception::Kind). The ID's form is
  // false where the error log no longer holds the row.
  void RemoveErrorLogEntry(const TErrorLogObject& aError, bool DeleteAttachedDocumentsFromDocumentsInbox);
  bool RemoveErrorLogEntry(int aErrorID, bool DeleteAttachedDocumentsFromDocumentsInbox);

  // The rows of one kind with that invoice number of the company (the list is cleared first).
  void GetErrorsWarningsForInvoiceNumber(const QString& InvoiceNr, int ReporterID, TErrorMessageType ErrorType,
                                         TErrorLogObjects& ObjectsList, bool IncludeHiddenErrors);
  // The row of that ID and kind, of the company when ReporterID >= 0; always true.
  bool GetErrorsWarningsForErrorLogID(int ErrorLogID, int ReporterID, TErrorMessageType ErrorType,
                                      TErrorLogObjects& ErrorsList);
  // The row's document name; empty when there is no row.
  QString GetErrorFileFileName(int ID);

 private:
  void DeleteDocumentRowsOfBookYear(const TErrorLogObject& aError);
  void ReadRows(const QString& Statement, TErrorLogObjects& List);

  TEngineWarehouseDataModule& Module;
};

// The XML text with the decimal separator of its number values (and only those) changed, and
// its Boolean values written in lower case, as the error log keeps a document. The value types
// come from the reporting-document schema of the program folder; a text that does not parse, or
// a missing schema, leaves the text as it is.
QString ConvertDocumentNumberSeparators(const QString& XML, const QString& OldDecimalSeparator,
                                        const QString& NewDecimalSeparator);
