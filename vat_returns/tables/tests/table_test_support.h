#pragma once
// Helpers shared by the tests of the generated tables: the dates at which a table's layouts change,
// the counts of IDs that yield something, box lists as text, and the check of credit-note twins.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/tables/table_lookup.h"

namespace table_test {

inline TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

inline const TBoxTable& Boxes(TCountry country) { return FindCountryTables(country)->Boxes; }
inline const TTransactionTable& Transactions(TCountry country) { return FindCountryTables(country)->Transactions; }

// Every first day of a layout of the table, a minute before each, and one date before all of them.
inline std::vector<TDateTime> LayoutDates(const TBoxTable& table) {
  std::set<TDateTime> dates{Day(2000, 1, 1)};
  for (const auto& layout : table.Layouts)
    if (layout.From != kFromBeginning) {
      dates.insert(layout.From);
      dates.insert(layout.From - 1.0 / 1440);
    }
  return {dates.begin(), dates.end()};
}

inline int CombinationsWithBoxes(const TBoxTable& table) {
  int count = 0;
  for (const auto& c : table.Combinations) {
    bool any = false;
    for (std::uint32_t i = 0; i < c.LayoutCount; ++i) {
      const auto& l = table.Layouts[c.FirstLayout + i];
      any = any || l.BasisCount + l.VATCount > 0;
    }
    count += any;
  }
  return count;
}

inline int TransactionsWithCombination(const TTransactionTable& table) {
  int count = 0;
  for (const auto& row : table.Rows) {
    bool any = false;
    for (std::uint32_t i = 0; i < row.LayoutCount; ++i)
      any = any || table.Layouts[row.FirstLayout + i].CombinationID != 0;
    count += any;
  }
  return count;
}

// A box list as "name=code|name=code|".
inline std::string Text(const TBoxList& list) {
  std::string out;
  for (const auto& line : list.Lines()) out += line.Name.toStdString() + "=" + std::to_string(line.Code) + "|";
  return out;
}

inline TBoxList Negated(const TBoxList& list) {
  TBoxList out;
  for (const auto& line : list.Lines()) out.AddObject(QStringLiteral("-") + line.Name, line.Code);
  return out;
}

// A credit-note twin gives, at every date, the entries of its invoice ID with a leading "-" and the
// same special type.
inline void ExpectTwins(TCountry country, const std::vector<std::pair<int, int>>& twins) {
  const TBoxTable& table = Boxes(country);
  for (TDateTime date : LayoutDates(table))
    for (auto [invoice, credit] : twins) {
      TBoxList ib, iv, cb, cv;
      QString invoiceSpecial, creditSpecial;
      GetReturnFromTable(table, &ib, &iv, invoice, date, invoiceSpecial);
      GetReturnFromTable(table, &cb, &cv, credit, date, creditSpecial);
      const std::string where =
          CountryToCode(country).toStdString() + " " + std::to_string(credit) + " at " + std::to_string(date);
      EXPECT_EQ(Text(cb), Text(Negated(ib))) << where;
      EXPECT_EQ(Text(cv), Text(Negated(iv))) << where;
      EXPECT_EQ(creditSpecial, invoiceSpecial) << where;
    }
}

}  // namespace table_test
