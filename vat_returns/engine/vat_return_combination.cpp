/*
 * Works out which boxes a combination fills on a given date, and gathers box names over all
 * combinations of a country. GetReturn reads the country's table for the current CombinationID,
 * and CleanSpecialBoxes then adapts the lines with period digit 5 to the user. GetAllBoxNames and
 * HasBoxesWithDigit drive GetReturn through WalkCombinationIDs, using the CombinationID member as
 * their loop variable. TVATReturnTransaction does the step before this, from a transaction to its
 * combination ID.
 */
#include "vat_returns/engine/vat_return_combination.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "vat_returns/tables/table_lookup.h"

namespace {

// Calls visit(id) for every combination ID of the country's box table within 0..20000, in
// ascending order. IDs the table does not hold give empty lists, so they add nothing to a walk.
template <typename Visit>
void WalkCombinationIDs(TCountry country, Visit visit) {
  const TCountryTables* tables = FindCountryTables(country);
  if (tables == nullptr) return;
  const auto& combinations = tables->Boxes.Combinations;
  // The binary search and the early end of the loop both rely on Combinations being sorted by
  // ascending CombinationID.
  auto it = std::lower_bound(combinations.begin(), combinations.end(), 0,
                             [](const TBoxCombination& c, int id) { return c.CombinationID < id; });
  for (; it != combinations.end() && it->CombinationID <= TVATReturnCombination::kLastWalkedCombinationID; ++it)
    if (!visit(it->CombinationID)) return;
}

void RemoveDigit(TBoxList& list, int digit) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (PeriodDigit(list.Code(i)) == digit) list.Delete(i);
}

void MakeGroupBoxesMonthly(TBoxList& list) {
  // Going backwards keeps the remaining indexes right after a Delete, and a line just changed to
  // digit 1 is not met again and deleted. Code 125, for example, becomes 125 / 10 * 10 + 1 = 121,
  // taking the place of the dropped digit 1 lines.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const int digit = PeriodDigit(list.Code(i));
    if (digit == 1)
      list.Delete(i);
    else if (digit == 5)
      list.SetCode(i, list.Code(i) / 10 * 10 + 1);
  }
}

struct CollectedName {
  int Digit;
  QString Name;  // without a leading "-"
  int Code;
};

// Adds the lines of a work list to the collection, after dropping the lines of other periods.
void Collect(const TBoxList& work, int aPeriodicity, std::vector<CollectedName>& into) {
  for (const auto& line : work.Lines()) {
    const int digit = PeriodDigit(line.Code);
    if (aPeriodicity != -1 && digit != aPeriodicity) continue;
    // Without the "-", a box that is listed both as "-a" and as "a" ends up as one name in
    // FillSorted.
    into.push_back({digit, line.Name.startsWith(u'-') ? line.Name.mid(1) : line.Name, line.Code});
  }
}

// The sorted box names: by period digit, then by name ignoring case; of names that compare equal
// only the first one collected stays.
void FillSorted(std::vector<CollectedName>& names, TBoxList& result) {
  std::stable_sort(names.begin(), names.end(), [](const CollectedName& a, const CollectedName& b) {
    if (a.Digit != b.Digit) return a.Digit < b.Digit;
    return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
  });
  result.Clear();
  const CollectedName* previous = nullptr;
  for (const auto& name : names) {
    // Sorting has made equal names neighbours, so comparing with the last kept one is enough. "B2"
    // and "b2" under digit 1 leave whichever was collected first, with its code; the same name
    // under digits 1 and 2 stays twice.
    if (previous != nullptr && previous->Digit == name.Digit &&
        QString::compare(previous->Name, name.Name, Qt::CaseInsensitive) == 0)
      continue;
    result.AddObject(name.Name, name.Code);
    previous = &name;
  }
}

}  // namespace

void TVATReturnCombination::GetReturn(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime StartDate, int UserID,
                                      ICompanyLookup* DataModuleToUse) {
  BasisBoxes.Clear();
  VATBoxes.Clear();
  QString specialType;
  if (const TCountryTables* tables = FindCountryTables(Country))
    GetReturnFromTable(tables->Boxes, &BasisBoxes, &VATBoxes, CombinationID, StartDate, specialType);
  CleanSpecialBoxes(BasisBoxes, VATBoxes, specialType, UserID, DataModuleToUse);
}

void TVATReturnCombination::CleanSpecialBoxes(TBoxList& BasisBoxes, TBoxList& VATBoxes, const QString& SpecialType,
                                              int UserID, ICompanyLookup* DataModuleToUse) {
  // A real user with a lookup gets digit 5 lines either turned into digit 1 lines or removed; -2
  // removes them without asking. With other values, such as -1, or without a lookup, the lists
  // keep them unchanged.
  if (UserID > 0 && DataModuleToUse != nullptr) {
    bool inGroup = false;
    if (SpecialType == QLatin1String("VG")) inGroup = DataModuleToUse->OperatesInVATGroup(UserID);
    if (inGroup) {
      MakeGroupBoxesMonthly(BasisBoxes);
      MakeGroupBoxesMonthly(VATBoxes);
    } else {
      RemoveDigit(BasisBoxes, 5);
      RemoveDigit(VATBoxes, 5);
    }
  } else if (UserID == -2) {
    RemoveDigit(BasisBoxes, 5);
    RemoveDigit(VATBoxes, 5);
  }
}

void TVATReturnCombination::GetAllBoxNames(TBoxList& BasisBoxes, TBoxList& VATBoxes, TDateTime StartDate,
                                           TDateTime EndDate, int aPeriodicity, int UserID,
                                           ICompanyLookup* DataModuleToUse) {
  std::optional<TCachedCompanyLookup> cache;
  // GetReturn may ask about the same UserID for each combination and date, so the walk goes
  // through this wrapper, which lives for this call alone.
  if (DataModuleToUse != nullptr) cache.emplace(*DataModuleToUse);
  ICompanyLookup* lookup = cache ? &*cache : nullptr;
  std::vector<CollectedName> basisNames, vatNames;
  TBoxList workBasis, workVAT;
  auto ask = [&](TDateTime date) {
    GetReturn(workBasis, workVAT, date, UserID, lookup);
    Collect(workBasis, aPeriodicity, basisNames);
    Collect(workVAT, aPeriodicity, vatNames);
  };
  WalkCombinationIDs(Country, [&](int id) {
    CombinationID = id;
    ask(StartDate);
    // An EndDate of 0 means a single date. Otherwise names valid on either date are collected, and
    // FillSorted removes those found twice.
    if (EndDate != 0) ask(EndDate);
    return true;
  });
  // The ID the caller had set is not restored, so it must be set again before the next GetReturn.
  CombinationID = kLastWalkedCombinationID;
  FillSorted(basisNames, BasisBoxes);
  FillSorted(vatNames, VATBoxes);
}

bool TVATReturnCombination::HasBoxesWithDigit(TDateTime SimulationDate, int digit) {
  bool found = false;
  TBoxList basis, vat;
  auto hasDigit = [digit](const TBoxList& list) {
    return std::any_of(list.Lines().begin(), list.Lines().end(),
                       [digit](const TBoxListLine& line) { return PeriodDigit(line.Code) == digit; });
  };
  WalkCombinationIDs(Country, [&](int id) {
    CombinationID = id;
    // User -1 without a lookup leaves digit 5 lines as they are, so they are not counted as
    // monthly ones.
    GetReturn(basis, vat, SimulationDate, -1, nullptr);
    found = hasDigit(basis) || hasDigit(vat);
    return !found;
  });
  CombinationID = kLastWalkedCombinationID;
  return found;
}

bool TVATReturnCombination::HasMonthlyBoxes(TDateTime SimulationDate) { return HasBoxesWithDigit(SimulationDate, 1); }

bool TVATReturnCombination::HasQuarterlyBoxes(TDateTime SimulationDate) { return HasBoxesWithDigit(SimulationDate, 2); }

bool TVATReturnCombination::HasMonthlyAndNoQuarterlyBoxes(TDateTime SimulationDate) {
  return HasMonthlyBoxes(SimulationDate) && !HasQuarterlyBoxes(SimulationDate);
}

void TVATReturnTransaction::GetCombination(int& CombinationID, TDateTime StartDate) const {
  // The parameter hides any member of that name and is pure output: it stays 0 when the country
  // has no tables.
  CombinationID = 0;
  if (const TCountryTables* tables = FindCountryTables(Country))
    GetCombinationFromTable(tables->Transactions, TransactionID, CombinationID, StartDate);
}

QString TVATReturnTransaction::GetVATCodeLetter() const {
  QString letter = FindVATCodeLetter(TransactionID);
  // Callers get an empty string in place of the "?" marker.
  if (letter == QLatin1String("?")) letter.clear();
  return letter;
}
