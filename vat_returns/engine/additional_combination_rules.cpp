/*
 * Adjusts VAT return box lists that are already filled: one rule appends boxes, the other looks
 * the lists up in a legacy French table.
 */
#include "vat_returns/engine/additional_combination_rules.h"

#include "vat_returns/tables/table_lookup.h"

void TAdditionalVATReturnCombination::GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime,
                                                bool IsCredit) const {
  const TReportingCombination& combination = *reportingCombination_;
  // A credit goes to the same box number with a minus sign in front.
  if (combination.Country() == laME && combination.DeductibleVAT() < 100)
    BasisBoxes.AddObject(IsCredit ? QStringLiteral("-22") : QStringLiteral("22"), 1);
  if (combination.CombinationIDInvoice() == kFixedExtraBoxesCombinationID) {
    BasisBoxes.AddObject(QStringLiteral("Fenwy - TAXB"), 0);
    VATBoxes.AddObject(QStringLiteral("Fenwy - VAT"), 0);
  }
}

void TOldVATReturnCombination::GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime TransactionDate) const {
  // The limit is midnight at the start of 2006-08-31, so a later hour of that day already leaves
  // the lists untouched.
  if (country_ != laFR || !(TransactionDate <= kLegacyFrenchLastDate)) return;
  QString specialType;
  GetReturnFromTable(LegacyFrenchBoxTable(), &BasisBoxes, &VATBoxes, combinationID_, TransactionDate, specialType);
}
