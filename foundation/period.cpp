#include "foundation/period.h"

#include "foundation/text_utils.h"

#include <QDate>

namespace {

int QuarterOfMonth(int month) { return (month - 1) / 3 + 1; }

int DaysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

TDateTime MonthStart(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime MonthEnd(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return EncodeDate(y, m, DaysInMonth(y, m));
}

TDateTime QuarterStart(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  return EncodeDate(y, 3 * QuarterOfMonth(m) - 2, 1);
}

TDateTime QuarterEnd(TDateTime date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  const int last = 3 * QuarterOfMonth(m);
  return EncodeDate(y, last, DaysInMonth(y, last));
}

// Moves a period number within a year of `count` periods by n (C++ division truncates toward
// zero as the rules ask); the year carries over at most once.
void Move(int& year, int& number, int n, int count, bool forward) {
  if (forward) {
    year += n / count;
    number += n % count;
    if (number > count) {
      number -= count;
      ++year;
    }
  } else {
    year -= n / count;
    number -= n % count;
    if (number < 1) {
      number += count;
      --year;
    }
  }
}

}  // namespace

TQuarterlyPeriod::TQuarterlyPeriod(TDateTime Date) : TPeriod(QuarterStart(Date), QuarterEnd(Date)) {}

int TQuarterlyPeriod::GetIndexInBookYear() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  return QuarterOfMonth(m);
}

TPeriodRef TQuarterlyPeriod::NextPeriod(int MoveNrOfPeriods) const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  int q = QuarterOfMonth(m);
  Move(y, q, MoveNrOfPeriods, 4, true);
  return Create(EncodeDate(y, 3 * q - 2, 1));
}

TPeriodRef TQuarterlyPeriod::PreviousPeriod(int MoveNrOfPeriods) const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  int q = QuarterOfMonth(m);
  Move(y, q, MoveNrOfPeriods, 4, false);
  return Create(EncodeDate(y, 3 * q - 2, 1));
}

QString TQuarterlyPeriod::ToString2() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  return QStringLiteral("Q%1 %2").arg(QuarterOfMonth(m)).arg(y);
}

TMonthlyPeriod::TMonthlyPeriod(TDateTime Date) : TPeriod(MonthStart(Date), MonthEnd(Date)) {}

int TMonthlyPeriod::GetIndexInBookYear() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  return m;
}

TPeriodRef TMonthlyPeriod::NextPeriod(int MoveNrOfPeriods) const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  Move(y, m, MoveNrOfPeriods, 12, true);
  return Create(EncodeDate(y, m, 1));
}

TPeriodRef TMonthlyPeriod::PreviousPeriod(int MoveNrOfPeriods) const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  Move(y, m, MoveNrOfPeriods, 12, false);
  return Create(EncodeDate(y, m, 1));
}

QString TMonthlyPeriod::ToString2() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(StartDate(), y, m, d);
  return MonthAbbreviation(m) + QLatin1Char(' ') + QString::number(y);
}
