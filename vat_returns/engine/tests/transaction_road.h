#pragma once
// Test helpers: a transaction code of a country through the engine to its combination, and that
// combination on to its boxes, each list written as "name=code|name=code"; a company lookup with one
// VAT-group company; the period types that the walks find.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vat_returns/engine/tests/test_boxes.h"
#include "vat_returns/engine/vat_return_combination.h"

struct TRoadCase {
  TCountry Country;
  int TransactionID;
  TDateTime Date;
  int Combination;
  const char* Basis;
  const char* VAT;
  int UserID = 0;  // handed to GetReturn
};

inline void PrintTo(const TRoadCase& c, std::ostream* os) {
  *os << CountryToCode(c.Country).toStdString() << " " << c.TransactionID << " at " << c.Date << ": " << c.Combination
      << " " << c.Basis << " / " << c.VAT;
}

// Expects the combination and boxes of the case.
inline void ExpectRoad(const TRoadCase& c) {
  SCOPED_TRACE(CountryToCode(c.Country).toStdString() + " " + std::to_string(c.TransactionID));
  TVATReturnTransaction transaction;
  transaction.Country = c.Country;
  transaction.TransactionID = c.TransactionID;
  int combinationID = -1;
  transaction.GetCombination(combinationID, c.Date);
  EXPECT_EQ(combinationID, c.Combination);
  TVATReturnCombination combination;
  combination.Country = c.Country;
  combination.CombinationID = combinationID;
  TBoxList basis, vat;
  combination.GetReturn(basis, vat, c.Date, c.UserID, nullptr);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}

// A company lookup in which only the company 7 operates in a VAT group.
class TGroupCompanies : public ICompanyLookup {
 public:
  bool OperatesInVATGroup(int UserID) override { return UserID == 7; }
};

struct TPeriodWalk {
  TCountry Country;
  TDateTime Date;
  bool Monthly, Quarterly;
};

inline void PrintTo(const TPeriodWalk& w, std::ostream* os) {
  *os << CountryToCode(w.Country).toStdString() << " at " << w.Date << ": monthly " << w.Monthly << ", quarterly "
      << w.Quarterly;
}

// Expects HasMonthlyBoxes and HasQuarterlyBoxes of the country at its date.
inline void ExpectPeriodTypes(const TPeriodWalk& w) {
  TVATReturnCombination combination;
  combination.Country = w.Country;
  EXPECT_EQ(combination.HasMonthlyBoxes(w.Date), w.Monthly);
  EXPECT_EQ(combination.HasQuarterlyBoxes(w.Date), w.Quarterly);
}
