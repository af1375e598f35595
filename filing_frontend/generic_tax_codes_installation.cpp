/*
 * Connects the IGenericTaxCodes interface to the warehouse store's TGenericTaxCodes through one
 * adapter object, registered by pointer. Two of its calls go straight to static functions of the
 * store; completing CODA generic transactions also needs the global warehouse data module. The
 * adapter holds no state and looks that module up at each such call.
 */
#include "filing_frontend/generic_tax_codes_installation.h"

#include "foundation/reporting_settings_persistence.h"
#include "platform/exception.h"
#include "document_processing/autofill/generic_tax_codes.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/generic_tax_codes.h"

namespace {

// The generic tax codes of the warehouse store, on the program's warehouse data module.
class TProgramGenericTaxCodes : public IGenericTaxCodes {
 public:
  QString ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode, TDateTime TransactionDate) override {
    return TGenericTaxCodes::ConvertToGenericTaxCode(Schema, VATCode, TransactionDate);
  }
  void CompleteTransactions_CODAGeneric(const QString& Schema, int ReporterID, TDomDocument* XMLDoc,
                                        const QString& OriginalVATCode, const QString& VATCode,
                                        TReportingCombinationList& TransactionCombinations, TDateTime TransactionDate,
                                        TCountry CountryFEUsedByReporter) override {
    // The pointer form of the cast gives null for a module of another type, where a reference cast
    // would throw std::bad_cast; the next line turns that null into an Exception with a readable
    // message.
    auto* module = dynamic_cast<TEngineWarehouseDataModule*>(&EnsureGlobalWarehouseDataModule());
    if (!module) throw Exception(QStringLiteral("The warehouse is not available for the generic tax codes"));
    TGenericTaxCodes(*module).CompleteTransactions_CODAGeneric(Schema, ReporterID, XMLDoc, OriginalVATCode, VATCode,
                                                               TransactionCombinations, TransactionDate,
                                                               CountryFEUsedByReporter);
  }
  void CompleteRefundTransaction(const QString& TaxCodeUsed, TReportingCombinationList& TransactionCombinations) override {
    TGenericTaxCodes::CompleteRefundTransaction(TaxCodeUsed, TransactionCombinations);
  }
};

}  // namespace

void InstallGenericTaxCodes() {
  // Only the adapter's address is registered, so it must outlive this function; being static, it
  // is made once and repeated installs register the same object.
  static TProgramGenericTaxCodes codes;
  SetGenericTaxCodes(&codes);
}

void UninstallGenericTaxCodes() { SetGenericTaxCodes(nullptr); }
