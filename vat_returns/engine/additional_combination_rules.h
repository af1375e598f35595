#pragma once
// Two rules that complete the box lists of the combination dispatch for one reporting combination:
// TAdditionalVATReturnCombination appends boxes the country tables do not give (the Montenegrin
// basis box for partly deductible VAT, and the fixed extra pair of the combination ID -99999), and
// TOldVATReturnCombination replaces the lists by the French return layout for transactions up to
// 2006-08-31. Callers run the dispatch, then the additional rule, then the legacy rule.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/engine/reporting_combination.h"
#include "vat_returns/tables/box_list.h"

class TAdditionalVATReturnCombination {
 public:
  // The combination the rule reads; not owned. Must be set before GetReturn.
  TReportingCombination* ReportingCombination() const { return reportingCombination_; }
  void SetReportingCombination(TReportingCombination* value) { reportingCombination_ = value; }

  // Appends the additional boxes behind what the lists hold.
  void GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime TransactionDate, bool IsCredit) const;

  // The invoice combination ID that selects the fixed extra pair of boxes.
  static constexpr int kFixedExtraBoxesCombinationID = -99999;

 private:
  TReportingCombination* reportingCombination_ = nullptr;
};

class TOldVATReturnCombination {
 public:
  int CombinationID() const { return combinationID_; }
  void SetCombinationID(int value) { combinationID_ = value; }
  TCountry Country() const { return country_; }
  void SetCountry(TCountry value) { country_ = value; }

  // For France and a TransactionDate up to 2006-08-31 00:00, replaces both lists by the legacy
  // layout of CombinationID (empty for an ID it does not hold); otherwise leaves them untouched.
  void GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime TransactionDate) const;

  // The last moment the legacy French layout applies to: 2006-08-31 at midnight.
  static constexpr TDateTime kLegacyFrenchLastDate = 38960;

 private:
  int combinationID_ = 0;
  TCountry country_ = laBE;
};
