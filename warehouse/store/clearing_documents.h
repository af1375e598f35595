#pragma once
// Clearing (payment) documents of invoices whose VAT is due on payment: the clearing data written
// onto the stored invoice (which is then redelivered when it still waits for its clearing), a
// clearing document parked until its invoice is stored, and the parked documents whose invoice
// has meanwhile arrived moved back into the database inbox.

#include "foundation/clearing_document_data.h"

class TEngineWarehouseDataModule;
class TReportingDocument;

class TClearingDocuments {
 public:
  explicit TClearingDocuments(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Writes the clearing data onto the stored document unless it is already cleared; a document
  // stored with the placeholder date 9000-01-01 whose lines need clearance is redelivered. 0
  // done, -1 when the update or the look-up failed (logged).
  int StoreClearingDocument(int DocumentID, const TClearingDocumentData& aClearingDocumentData);
  // Parks the clearing document (its received XML) in ClearingDocuments with the reporter,
  // invoice number and transaction date it names; false (logged) when the row was not written.
  bool SaveSAPClearingDocumentInDatabase(const TReportingDocument& SAPClearingDocument);
  // Moves every parked clearing document whose invoice is stored after StartDocumentID into the
  // inbox under the name of its collection document, in one transaction with their removal.
  // Never raises: a failure is logged and leaves both tables as they were.
  void ProcessClearingDocuments(int StartDocumentID);

 private:
  TEngineWarehouseDataModule& Module;
};
