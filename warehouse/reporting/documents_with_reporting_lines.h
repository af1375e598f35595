#pragma once
// Stored documents read back with the reporting lines the store wrote for them: the VAT-return
// box rows of every document of a company in a period (with the Czech corrections and the nil
// returns of a reporting company), and the ledger rows of the documents of a period or of one
// document. Each document becomes one record that owns its lines.

#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "warehouse/store/stored_document_reader.h"

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class IListingProgress;

// One document with its ledger rows.
class TDocumentLedgers : public TReportingRecord {
 public:
  TInvoiceProperties InvoiceProperties;
  std::vector<std::unique_ptr<TLedgerRecord>> Ledgers;
};

// One invoice of an official ledger with its box amounts.
class TInvoiceLedger {
 public:
  TCountry Country = laNoCountry;
  QString DocumentLedgerNumber;
  TInvoiceProperties InvoiceProperties;
  std::vector<std::unique_ptr<TVATReturnRecord>> VATReturnRecords;
};

using TDocumentVATReturnsList = std::vector<std::unique_ptr<TDocumentVATReturns>>;
using TDocumentLedgersList = std::vector<std::unique_ptr<TDocumentLedgers>>;
using TLedgerRecords = std::vector<std::unique_ptr<TLedgerRecord>>;

class TDocumentsWithReportingLines {
 public:
  explicit TDocumentsWithReportingLines(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends the documents of the period with their box rows: all of them, those whose invoice
  // date lies in the period too, the Czech ones invoiced before the period (their records carry
  // the invoice's year and month), and for a reporting company one nil entry per VAT-number
  // country without box rows. selectedPeriod 1 to 4 takes only box rows of that declaration
  // type (1 also those without one) and makes no nil entries. Nothing is read unless all four
  // lists are given. Progress is shown when given. Database failures raise.
  void GetDocumentsAndVATReturns(int UserID, TDateTime StartDate, TDateTime EndDate,
                                 TDocumentVATReturnsList* ReportingDocuments,
                                 TDocumentVATReturnsList* ReportingDocumentsWithCor,
                                 TDocumentVATReturnsList* CorrectionDocuments, TDocumentVATReturnsList* NihilReturn,
                                 IListingProgress* Progress, int selectedPeriod);
  // Appends one record per document of the period with ledger rows of the stored ledger type
  // (1 sales, 2 purchases, 3 e-commerce). Nothing happens for a null list.
  void GetDocumentsAndLedgers(int UserID, TDateTime StartDate, TDateTime EndDate, int LedgerType,
                              TDocumentLedgersList* ReportingDocuments);
  // Clears the list and fills it with one record per country and ledger type of the document.
  void GetLedgersForDocument(int DocID, TLedgerRecords* ReportingDocuments);

 private:
  TEngineWarehouseDataModule& Module;
};
