#pragma once
// The SAP clearing document, a document without lines that settles an invoice: its clearing
// data go onto the stored invoice it clears, or it waits in the warehouse until that invoice
// is stored.

class TEngineWarehouseDataModule;
class TLog;
class TReportingDocument;

// Puts the clearing data on the company's stored invoice whose invoice number is the clearing
// document's and whose invoice date is its transaction date; without such an invoice the
// clearing document waits in the warehouse. Never raises: a failure is a finding of the
// document, and a clearing document that can be neither applied nor kept waiting is a finding
// too, so that the error log keeps it.
void ProcessSAPClearingDocument(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule& DataModuleToUse);
// Writes the clearing data of the document's first AdditionalDocumentReference onto the stored
// document; when that fails, the finding is recorded and the clearing document kept waiting.
void AddClearingDataToDocument(TReportingDocument& Document, int DocumentID, TLog* Log,
                               TEngineWarehouseDataModule& DataModuleToUse);
