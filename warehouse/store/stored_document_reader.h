#pragma once
// A stored reporting document read back out of the warehouse into the engine's records: its
// Documents row, its invoice header with the names of its parties, its booking information and
// invoice lines, its VAT-return boxes and ledger records, its clearing data and its UUID.

#include "foundation/clearing_document_data.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/transaction_types.h"
#include "foundation/warehouse_rows.h"
#include "platform/xml_dom.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TADOQuery;

struct TInvoiceProperties {
  QString InvoiceNumber;
  TDateTime InvoiceDate = 0;
  QString Supplier;  // "name (Code: code)" of the supplier company
  QString Customer;
  TCurrency Currency = cuNoCurrency;
  double Total = 0;
  double TotalExcl = 0;
  double Commission = 0;
  TCurrency CurrencyExtra = cuNoCurrency;
  double Total2 = 0;
  double TotelExcl2 = 0;
  double Commission2 = 0;
  QString VATNumerUsedCustomer;
  int DocumentType = 0;
  int OriginalDocumentType = 0;
  TDateTime ExchangeRateDate = -1;
  TDateTime ExchangeRateDateUsed = -1;
  QString CustomerVATNumberUsed;
  QString SupplierVATNumberUsed;
  QString AutofatturaNumber;
  QString SupplierInvoiceNumber;
  TCurrency Currency3 = cuNoCurrency;
  double Total3 = 0;
  double TotelExcl3 = 0;
  double Commission3 = 0;
  QString SAPReferenceDocument;
  QString SAPDocumentType;
  QString VATCodeUsed;
  TCountry CustomerCountry = laNoCountry;
  TCountry SupplierCountry = laNoCountry;
  // The element's XML loaded as a document (empty when it does not parse).
  std::shared_ptr<TDomDocument> ExtraDocumentData;
};

class TBookingInformation {
 public:
  QString AccountNumber;
  QString Description;
};

class TInvoiceLine {
 public:
  int ID = 0;
  int InvoicePropertiesID = 0;
  QString Description;
  double ValueExclVAT = 0, ValueExclVAT2 = 0, ValueExclVAT3 = 0;
  double ValueTaxableBasis = 0, ValueTaxableBasis2 = 0, ValueTaxableBasis3 = 0;
  double ValueVAT = 0, ValueVAT2 = 0, ValueVAT3 = 0;
  double ValueDeductibleVAT = 0, ValueDeductibleVAT2 = 0, ValueDeductibleVAT3 = 0;
  double ValueNonDeductibleVAT = 0, ValueNonDeductibleVAT2 = 0, ValueNonDeductibleVAT3 = 0;
  double AppliedVATRate = 0;
  QString AppliedVATCode;
  QString CountryAppliedVATRate;
  QString ExemptionReason;
  QString GoodType, ItemType, TransactionType;
  double VATReversed = 0, VATReversed2 = 0, VATReversed3 = 0;
  QString LineVATCode, AccountNumber, AccountNumberVAT, AccountNumberDeductVAT, AccountNumberNonDeductVAT,
      AccountNumberReversedVAT, ServiceCode, ReferenceInvoiceNumber;
  TDateTime ReferenceInvoiceDate = 0;
  QString GenericVATCode;
  double ReferenceTaxableBasis = 0, ReferenceVAT = 0;
  int TransactionID = 0;
  QString CountryMainTransaction;
  std::shared_ptr<TDomDocument> ExtraDocumentData;
};

class TStoredDocumentReader {
 public:
  explicit TStoredDocumentReader(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The document's row (with its decoded XML when asked); a record with its defaults when the
  // row is missing.
  std::unique_ptr<TDocument> GetDocumentData(int DocID, bool IncludeSituationData);
  // The invoice header of the document; False, leaving Properties alone, when it has none. An
  // unknown party reads as an empty name and code.
  bool GetInvoiceProperties(int DocumentID, TInvoiceProperties& Properties);
  // Appends the bookings of the document; True when it has any.
  bool GetBookingInformation(int DocumentID, std::vector<std::unique_ptr<TBookingInformation>>& aList);
  // The invoice lines of the document; the list is cleared first.
  void GetInvoiceLines(int DocID, std::vector<std::unique_ptr<TInvoiceLine>>& InvoiceLinesList);
  // The box amounts of the document in the country as lines "name=value" (taxable basis) and
  // "bname=value" (VAT), a leading sign of the name dropped; the list is cleared first.
  void GetVATReturnBoxes(int DocumentID, TCountry HCountry, QStringList* Boxes);
  // The box rows of the document by country; the list is cleared first.
  void GetVATReturnBoxesForDocument(int DocumentID, std::vector<std::unique_ptr<TVATReturnRecord>>* VATRetBoxes);
  // One ledger record by its row ID; raises for a missing row and for any other record type.
  void GetReportingRecord(int RecordID, TRecordType ReportingType, TReportingRecord& ARecord);
  // The IDs of the document's ledger rows of the stored ledger type Parameter; raises for any
  // other record type.
  void GetRecordIDsForDocument(int DocumentID, TRecordType ReportingType, int Parameter, std::vector<int>& RecordIDs);
  // The clearing columns of the document's row; False, the object untouched, when there is no
  // row. A payment method that cannot be read leaves that field as it was.
  bool GetClearingInfo(int DocumentID, TClearingDocumentData& aClearingDocumentData);
  // The document's UUID; the all-zero GUID text when it has none.
  QString GetUUID(int DocumentID);

 private:
  // Shows and logs that the record type is not served, then raises.
  [[noreturn]] void RefuseRecordType(TRecordType ReportingType, const char* Procedure);

  TEngineWarehouseDataModule& Module;
};
