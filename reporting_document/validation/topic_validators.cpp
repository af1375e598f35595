#include "reporting_document/validation/topic_validators.h"

#include "intrastat/reference/intrastat_data_module_installation.h"
#include "reporting_document/validation/content_validation.h"
#include "reporting_document/validation/extrastat_return_validation.h"
#include "reporting_document/validation/sk_vat_book_validation.h"

void InstallTopicValidators() {
  InstallIntrastatDataModule();
  TContentValidationSteps steps = ContentValidationSteps();
  steps.ValidateSKVATBook = ValidateSKVATBook;
  steps.ValidateExtrastatReturn = [](TReportingDocument& d, TLog* log, const auto& line, int index,
                                     TEngineWarehouseDataModule* m) { ValidateExtrastatReturn(d, log, line, index, m); };
  SetContentValidationSteps(steps);
}
