#pragma once
// Book (fiscal) years of companies whose book year starts on a given month and day. A book
// year that starts after June carries the number of the calendar year in which it ends; one
// that starts in January to June that of the year in which it starts.

#include "foundation/date_time.h"

class TBookYear {
 public:
  // A start day that the start month does not have raises EConvertError.
  static int FromDateTime(TDateTime ParseDateTime, int BookYearStartMonth, int BookYearStartDay);
  // First and last day of book year aYear. A start day that the start month does not have
  // raises EConvertError.
  static void GetStartAndEndDateBookYear(int aYear, int aBookYearStartMonth, int aBookYearStartDay, TDateTime& sDate,
                                         TDateTime& eDate);
  // The same for the book year that holds aDate.
  static void GetStartAndEndDateBookYear(TDateTime aDate, int aBookYearStartMonth, int aBookYearStartDay,
                                         TDateTime& sDate, TDateTime& eDate);
};
