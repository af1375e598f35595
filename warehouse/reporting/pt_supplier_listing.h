#pragma once
// The rows of the Portuguese listing of supplier invoices behind the deduction boxes 20 to 24 of
// the Portuguese VAT return: per stored document of a company and box, the supplier's VAT
// number, the clearing document's number, the date and the sums of the taxable basis and the
// deductible VAT.

#include "foundation/date_time.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

class TPTSupplierListingLine {
 public:
  QString BoxName;
  QString VATNumber;
  QString DocumentNumber;
  TDateTime InvoiceDate = 0;
  double TaxableBasis = 0;
  double DeductibleVAT = 0;
};

using TPTSupplierListingLines = std::vector<std::unique_ptr<TPTSupplierListingLine>>;

class TPTSupplierListing {
 public:
  explicit TPTSupplierListing(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends the lines of the company and its divisions for the documents dated within the dates,
  // ordered by clearing document number and box; nothing without a list. Every invoice line of a
  // document counts once per VAT-return row of the same box.
  void GetPTSupplierListing(int UserID, TDateTime StartDate, TDateTime EndDate, TPTSupplierListingLines* Listing);

 private:
  TEngineWarehouseDataModule& Module;
};
