#pragma once
// One VAT return of one company (with its divisions) for one country (with its VAT regions) and
// one period, summed from the box rows that the store keeps for every stored document: the box
// totals of the period, the totals of corrections that belong to earlier periods (grouped by
// the month, two-month group or quarter and the year of the original transaction), and the
// files whose documents contributed.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_types.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TDynamic_VAT_Record_Line;

using TVATReturnRecords = std::vector<std::unique_ptr<TVATReturnRecord>>;
using TVATReturnCorrectionRecords = std::vector<std::unique_ptr<TVATReturnCorrectionRecord>>;

class TVATReturnCalculation {
 public:
  explicit TVATReturnCalculation(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Fills VATReturns with the box totals of the period and Corrections with those of earlier
  // periods (either may be null: not computed), and ParentFileIDs with the files met (cleared
  // first). selectedPeriod vrpttNoPeriod takes every declaration type; the two yearly-dynamic
  // types recompute the boxes from the stored invoice lines instead. Database failures raise.
  void CalculateVATReturn(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry VATReturnCountry,
                          TCountry CompanyCountry, TVATReturnRecords* VATReturns, TVATReturnCorrectionRecords* Corrections,
                          std::vector<std::unique_ptr<TDynamic_VAT_Record_Line>>* DynamicBoxDetailsList,
                          TDateTime SimulationDate, bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes,
                          bool IncludeCorrectionsInOriginalPeriod, std::vector<int>& ParentFileIDs,
                          TVATReturnPeriodTimeType selectedPeriod, bool UseClearingDate, bool IncludeFutureCorrections,
                          TDateTime RealEndDate);

  // How corrections are grouped for the period: 0 by month, 1 by quarter, 2 by two months.
  int GetCorrectionGrouping(TDateTime StartDate, TDateTime EndDate) const;

 private:
  TEngineWarehouseDataModule& Module;
};
