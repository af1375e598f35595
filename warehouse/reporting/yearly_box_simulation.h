#pragma once
// The yearly boxes of a company's VAT return recomputed from its stored invoice lines: every
// line of the period goes again through the company's current VAT-code set-up (or the generic
// set-ups of its generic tax codes) and the combination engine, only the boxes of the yearly periodicity stay, and the boxes of manual
// correction documents are added as they are stored; each produced box is also listed as a
// detail line.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_types.h"
#include "refunds/refund_model.h"

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TDynamicBoxDetails = std::vector<std::unique_ptr<TDynamic_VAT_Record_Line>>;

class TYearlyBoxSimulation {
 public:
  explicit TYearlyBoxSimulation(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends the boxes (one record per box, periodicity and country, values summed) to
  // VATReturns and fills DynamicBoxDetailsList (cleared first) with one line per produced box.
  // With normal codes the newest set-up row of the document's own company decides each invoice
  // line once; a line whose row starts after SimulationDate yields nothing. With generic codes
  // each line's own code is converted again ("GEN" codes, or "CODA OCS" codes for the rest of
  // the run once a first lookup finds nothing), classified against the generic set-ups and
  // completed for a reporter in CompanyCountry; its combination in Country decides the line at
  // the line's own date.
  void SimulateVATBoxesFromLines(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                 TCountry CompanyCountry, std::vector<std::unique_ptr<TVATReturnRecord>>& VATReturns,
                                 TDateTime SimulationDate, TVATReturnPeriodTimeType PeriodType,
                                 TDynamicBoxDetails& DynamicBoxDetailsList, bool UseGenericCodes);

 private:
  TEngineWarehouseDataModule& Module;
};
