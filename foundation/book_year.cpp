#include "foundation/book_year.h"

int TBookYear::FromDateTime(TDateTime ParseDateTime, int BookYearStartMonth, int BookYearStartDay) {
  // A start day that the start month never has fails here as in the dates of the book year.
  EncodeDate(2000, BookYearStartMonth, BookYearStartDay);
  int y = 0, m = 0, d = 0;
  DecodeDate(ParseDateTime, y, m, d);
  const int n = BookYearStartMonth > 6 ? y + 1 : y;
  if (m < BookYearStartMonth) return n - 1;
  if (m == BookYearStartMonth) return d < BookYearStartDay ? n - 1 : n;
  return n;
}

void TBookYear::GetStartAndEndDateBookYear(int aYear, int aBookYearStartMonth, int aBookYearStartDay, TDateTime& sDate,
                                           TDateTime& eDate) {
  sDate = EncodeDate(aBookYearStartMonth > 6 ? aYear - 1 : aYear, aBookYearStartMonth, aBookYearStartDay);
  eDate = IncMonth(sDate, 12) - 1;
}

void TBookYear::GetStartAndEndDateBookYear(TDateTime aDate, int aBookYearStartMonth, int aBookYearStartDay,
                                           TDateTime& sDate, TDateTime& eDate) {
  GetStartAndEndDateBookYear(FromDateTime(aDate, aBookYearStartMonth, aBookYearStartDay), aBookYearStartMonth,
                             aBookYearStartDay, sDate, eDate);
}
