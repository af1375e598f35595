#pragma once
// Test helper: a transaction code of a country through the engine to its combination, and that
// combination on to its boxes, each list written as "name=code|name=code".

#include <gtest/gtest.h>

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
};

// Expects the combination and boxes of the case; UserID is handed to GetReturn.
inline void ExpectRoad(const TRoadCase& c, int UserID = 0) {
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
  combination.GetReturn(basis, vat, c.Date, UserID, nullptr);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}
