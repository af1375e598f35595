#pragma once
// The entry points of the VAT-return combination engine: for one country or VAT region and a date,
// the boxes of the national return that a reporting combination feeds (TVATReturnCombination) and
// the reporting combination of a generic transaction code (TVATReturnTransaction). Both dispatch on
// the country to its generated table pair; a country without a pair gives empty lists and 0.

#include <QString>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/engine/company_lookup.h"
#include "vat_returns/tables/box_list.h"

class TVATReturnCombination {
 public:
  TCountry Country = laBE;
  int CombinationID = 0;

  // Fills both lists with the boxes of (Country, CombinationID) valid at StartDate, then removes or
  // converts the VAT-group boxes for the company UserID (CleanSpecialBoxes).
  void GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime StartDate, int UserID,
                 ICompanyLookup* DataModuleToUse);

  // VAT-group boxes carry the period digit 5. With UserID > 0 and a lookup: for SpecialType "VG" and
  // a company in a VAT group the ordinary monthly lines go and the group lines become monthly; in
  // every other case the group lines go. UserID -2 removes the group lines; any other UserID, or a
  // company ID without a lookup, leaves the lists as they are.
  void CleanSpecialBoxes(TBoxList& BasisBoxes, TBoxList& VATBoxes, const QString& SpecialType, int UserID,
                         ICompanyLookup* DataModuleToUse);

  // Replaces both lists with every box name of the country at StartDate (and EndDate when it is
  // not 0) over the combinations 0 to 20000: one line per period digit and name without "-",
  // ordered by digit and then by name ignoring case; the first line added keeps its code.
  // aPeriodicity -1 keeps every digit, another value only that digit.
  void GetAllBoxNames(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime StartDate, TDateTime EndDate,
                      int aPeriodicity, int UserID, ICompanyLookup* DataModuleToUse);

  // Whether some combination of the country has a monthly (quarterly) box at that date.
  bool HasMonthlyBoxes(TDateTime SimulationDate);
  bool HasQuarterlyBoxes(TDateTime SimulationDate);
  bool HasMonthlyAndNoQuarterlyBoxes(TDateTime SimulationDate);

  // The highest combination ID that the box-name and periodicity walks visit.
  static constexpr int kLastWalkedCombinationID = 20000;

 private:
  bool HasBoxesWithDigit(TDateTime SimulationDate, int digit);
};

class TVATReturnTransaction {
 public:
  TCountry Country = laBE;
  int TransactionID = 0;

  // Sets CombinationID to the combination of (Country, TransactionID) valid at StartDate, 0 when
  // there is none.
  void GetCombination(int& CombinationID, TDateTime StartDate) const;

  // The one-letter VAT code of TransactionID ("S", "R", "x", "0", ...), the same for every country;
  // the empty text when the transaction has none.
  QString GetVATCodeLetter() const;
};
