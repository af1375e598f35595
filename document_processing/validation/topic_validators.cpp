/*
 * Fills the topic entries of the validation driver's steps with functions that pass the driver's
 * arguments on to the validators, and prepares the reference data module for use on demand.
 */
#include "document_processing/validation/topic_validators.h"

#include "intrastat/reference/intrastat_data_module_installation.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/extrastat_return_validation.h"
#include "document_processing/validation/intrastat_return_validation.h"
#include "document_processing/validation/sk_vat_book_validation.h"
#include "document_processing/validation/vat_return_ledger_validation.h"

void InstallTopicValidators() {
  InstallIntrastatDataModule();
  // Starting from the current steps keeps those that this function does not name, such as
  // GeneralValidation.
  TContentValidationSteps steps = ContentValidationSteps();
  steps.ValidateVATReturn = [](TReportingDocument& d, TLog* log, const auto& line) { ValidateVATReturn(d, log, line); };
  // The caller holds the record of reads; handing on its address lets a later ledger skip line
  // reads that an earlier one made without a finding.
  steps.ValidateLedger = [](TReportingDocument& d, TLog* log, const auto& ledger, TEngineWarehouseDataModule* m,
                            TLedgerLineReads& reads) { ValidateLedger(d, log, ledger, m, &reads); };
  steps.ValidateSKVATBook = ValidateSKVATBook;
  steps.ValidateIntrastatReturn = [](TReportingDocument& d, TLog* log, const auto& line, int index,
                                     TEngineWarehouseDataModule* m, TIntrastatReturnReads& reads) {
    ValidateIntrastatReturn(d, log, line, index, m, &reads);
  };
  steps.ValidateExtrastatReturn = [](TReportingDocument& d, TLog* log, const auto& line, int index,
                                     TEngineWarehouseDataModule* m, TValueSetCurrencies& valueSets) {
    ValidateExtrastatReturn(d, log, line, index, m, &valueSets);
  };
  SetContentValidationSteps(steps);
}
