#pragma once
// What auto-fill asks of the generic tax codes of the ERP schemes "CODA OCS", "JDE" and "GEN":
// a scheme's code rewritten as a generic code, the combinations a generic code describes and the
// combination of a refund code. They are kept with the reporting-combination store, so the
// program installs them here; without them a code that the company's own set-up does not know
// stays unknown.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "warehouse/store/vat_code_classification.h"

#include <QString>

class TDomDocument;

class IGenericTaxCodes {
 public:
  virtual ~IGenericTaxCodes() = default;
  // The scheme's code as a generic VAT code; raises for a rate the generic codes do not know.
  virtual QString ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode, TDateTime TransactionDate) = 0;
  // Appends the combinations that the generic code describes; raises for a code it cannot build.
  virtual void CompleteTransactions_CODAGeneric(const QString& Schema, int ReporterID, TDomDocument* XMLDoc,
                                                const QString& OriginalVATCode, const QString& VATCode,
                                                TReportingCombinationList& TransactionCombinations,
                                                TDateTime TransactionDate, TCountry CountryFEUsedByReporter) = 0;
  // Appends the one combination that a refund tax code describes.
  virtual void CompleteRefundTransaction(const QString& TaxCodeUsed,
                                         TReportingCombinationList& TransactionCombinations) = 0;
};

// Installs the generic tax codes (null removes them). The object is not owned.
void SetGenericTaxCodes(IGenericTaxCodes* GenericTaxCodes);
// The installed generic tax codes; null when none are installed.
IGenericTaxCodes* GenericTaxCodes();
