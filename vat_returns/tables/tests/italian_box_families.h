#pragma once
// The families of the Italian box table as the tests spell them out: the lookup, the dates the table
// can tell apart, which IDs are credit notes and the base row of each, and the kind rule of the 11000
// family.

#include "vat_returns/tables/tests/table_walk.h"

namespace table_walk {

inline TLists IT(int id, TDateTime date) { return PlainListsAt(laIT, id, date); }

// A date from the middle of each interval the Italian table can tell apart, and each bound with the
// minute before it.
inline const std::vector<TDateTime>& ItalianDates() {
  static const std::vector<TDateTime> dates = [] {
    std::vector<TDateTime> d{Day(1990, 1, 1), Day(2030, 6, 30)};
    for (int y = 2007; y <= 2014; ++y) d.push_back(Day(y, 6, 30));
    for (int y = 2008; y <= 2014; ++y) {
      d.push_back(JustBefore(y, 1, 1));
      d.push_back(Day(y, 1, 1));
    }
    return d;
  }();
  return dates;
}

inline bool InYear(TDateTime date, int first, int last) {
  return date >= Day(first, 1, 1) && date < Day(last + 1, 1, 1);
}

inline bool IsItalianCreditNote(int id) {
  return (id >= 101 && id <= 158) || (id >= 601 && id <= 999) || (id >= 10500 && id <= 10508) ||
         (id >= 11500 && id <= 14541 && id % 1000 >= 500) || (id >= 99005 && id <= 99009) ||
         (id >= 99034 && id <= 99057) || (id >= 99082 && id <= 99105) || (id >= 99134 && id <= 99157) ||
         (id >= 99182 && id <= 99205);
}

// The base ID of an Italian credit note.
inline int ItalianBase(int twin) {
  if (twin <= 158) return twin - 100;
  if (twin <= 999) return twin - 400;
  if (twin <= 14541) return twin - 500;
  if (twin <= 99009) return twin - 5;
  if (twin == 99156) return 99130;
  if (twin == 99157) return 99133;
  if (twin >= 99134 && twin <= 99155) return twin - 28;
  return twin - 24;
}

// The kind rule of the 11000 family: the first basis entry "VF24/1", "VF25/1" or "VF26/1" takes the
// column of the kind; the third and fourth kinds carry no "CD25".
inline TLists KindRule(TLists row, int kind) {
  for (int i = 0; i < row.Basis.Count(); ++i)
    if (row.Basis.Name(i) == u"VF24/1" || row.Basis.Name(i) == u"VF25/1" || row.Basis.Name(i) == u"VF26/1") {
      row.Basis.SetName(i, row.Basis.Name(i).chopped(1) + QString::number(kind));
      break;
    }
  if (kind >= 3) Remove(row.Basis, QStringLiteral("CD25"));
  return row;
}

}  // namespace table_walk
