#pragma once
// Lists and look-ups of stored documents: the documents of a company in a period, the stored
// documents and open errors of one delivered file, the delivered files with their document and
// error counts, the manually corrected documents, the documents behind an invoice number or an
// error-log entry, and the two currency settings of a company that auto-fill reads.

#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "foundation/reporting_types.h"
#include "foundation/warehouse_rows.h"
#include "warehouse/store/numbered_lines.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TDynamicCollectionLines = std::vector<std::unique_ptr<TDynamic_Collection_Record_Line>>;
using TProcessedCollectionDocumentsList = std::vector<std::unique_ptr<TProcessedCollectionDocuments>>;
using TProcessedManualDocumentsList = std::vector<std::unique_ptr<TProcessedManualDocuments>>;

class TDocumentLists {
 public:
  explicit TDocumentLists(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The IDs of the documents of the company (and its divisions) with a transaction date in the
  // period, in the order the database gives them.
  void GetReportingDocuments(int UserID, TDateTime StartDate, TDateTime EndDate, std::vector<int>& RecordIDs);
  // The stored documents (currency, total) and open errors ("In Error") of the delivered file,
  // by invoice number; the list is cleared first.
  void Get_Dynamic_Details_List(const QString& FN, TDynamicCollectionLines& hList);
  // The delivered files with their document and error counts. Filters are name=value lines:
  // StartDate and EndDate (day numbers, -1 for none; both required), FilterCompany "1" with
  // CompanyID, FilterFilename "1" with Filename (a pattern). A missing or non-numeric number
  // raises EConvertError.
  void GetListOfAllProcessedDocuments(TProcessedCollectionDocumentsList& Listing, const QStringList& Filters);
  // The documents whose invoice number carries the manual-correction marker, newest invoice
  // first; with FilterCompany also FilterCountry "1" with Country (a reporting code).
  void GetListOfAllManualDocuments(TProcessedManualDocumentsList& Listing, const QStringList& Filters);
  // Appends the invoice numbers (with their document IDs) of the company's documents processed
  // on that day, or with a transaction date in the period; ordered by invoice number.
  void GetListOfDocumentsProcessedOnDate(TDateTime ProcessingDate, int UserID, TNumberedLines& List);
  void GetListOfDocumentsWithTransactionDate(TDateTime StartDate, TDateTime EndDate, int UserID, TNumberedLines& List);
  // The document ID of the last stored invoice with that number; -1 when there is none or the
  // question fails.
  int GetReportingDocumentID(const QString& InvoiceNumber);
  // The one document of the error's file, reporter, invoice number and transaction date; -1
  // unless exactly one matches.
  int GetDocumentIdFromError(const TErrorLogObject& aError);
  // The company's document with that invoice number and transaction date (or invoice date);
  // -1 when there is none.
  int GetDocumentIDFromInvoiceNumber(int UserID, const QString& InvoiceNr, TDateTime TransactionDate);
  int GetDocumentIDFromInvoiceNumberInvoiceDate(int UserID, const QString& InvoiceNr, TDateTime TransactionDate);
  // The company and transaction date of the stored document, or of the first document of the
  // delivered file; false (both unchanged) when there is none.
  bool GetDocumentsTableValues(TDocumentType DocumentType, int DocumentID, int& UserID, TDateTime& TransactionDate);
  // The company's currency settings; 3 and 1 when they are not set or cannot be read.
  int GetCurrencyPriority(int CompId);
  int GetUseFirstCurrencyIfValid(int CompId);

 private:
  int ReadCompanyInteger(int CompId, const QString& Column, int Default);
  void AppendInvoiceNumbers(const QString& Condition, int UserID, TNumberedLines& List);
  int FirstDocumentOfInvoice(int UserID, const QString& InvoiceNr, const QString& DateCondition);

  TEngineWarehouseDataModule& Module;
};

// The value of a name=value filter line as an integer; raises EConvertError when the line is
// missing or its value is no whole number.
int FilterInteger(const QStringList& Filters, const QString& Name);
// The text of a name=value filter line; empty when it is missing.
QString FilterText(const QStringList& Filters, const QString& Name);
