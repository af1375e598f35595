#pragma once
// A calendar month or quarter as an immutable value handed around by shared reference: its first
// and last day, its number within the year, membership of a date, the periods before and after
// it, and its display text ("Q3 2014", "Sep 2014").

#include "foundation/date_time.h"

#include <QString>

#include <memory>

class IPeriod;
using TPeriodRef = std::shared_ptr<const IPeriod>;

class IPeriod {
 public:
  virtual ~IPeriod() = default;
  // The first and the last day of the period, both at 00:00.
  virtual TDateTime GetStartDate() const = 0;
  virtual TDateTime GetEndDate() const = 0;
  // The quarter (1 to 4) or month (1 to 12) of the start date.
  virtual int GetIndexInBookYear() const = 0;
  // StartDate <= Date <= EndDate on the full date-time values (a time on the last day is outside).
  virtual bool IsInPeriod(TDateTime Date) const = 0;
  // The period that many periods later or earlier, of the same kind. A target outside the years
  // 1 to 9999, and a negative move that leaves the period numbers of the year, raise
  // EConvertError.
  virtual TPeriodRef NextPeriod(int MoveNrOfPeriods) const = 0;
  virtual TPeriodRef PreviousPeriod(int MoveNrOfPeriods) const = 0;
  virtual QString ToString2() const = 0;
  virtual TPeriodRef Copy() const = 0;
};

class TPeriod : public IPeriod {
 public:
  TDateTime GetStartDate() const override { return FStartDate; }
  TDateTime GetEndDate() const override { return FEndDate; }
  bool IsInPeriod(TDateTime Date) const override { return FStartDate <= Date && Date <= FEndDate; }
  TDateTime StartDate() const { return FStartDate; }
  TDateTime EndDate() const { return FEndDate; }
  int IndexInBookYear() const { return GetIndexInBookYear(); }

 protected:
  TPeriod(TDateTime StartDate, TDateTime EndDate) : FStartDate(StartDate), FEndDate(EndDate) {}

 private:
  TDateTime FStartDate;
  TDateTime FEndDate;
};

// The calendar quarter that holds a date.
class TQuarterlyPeriod : public TPeriod {
 public:
  explicit TQuarterlyPeriod(TDateTime Date);
  static TPeriodRef Create(TDateTime Date) { return std::make_shared<TQuarterlyPeriod>(Date); }
  int GetIndexInBookYear() const override;
  TPeriodRef NextPeriod(int MoveNrOfPeriods) const override;
  TPeriodRef PreviousPeriod(int MoveNrOfPeriods) const override;
  QString ToString2() const override;
  TPeriodRef Copy() const override { return Create(StartDate()); }
};

// The calendar month that holds a date.
class TMonthlyPeriod : public TPeriod {
 public:
  explicit TMonthlyPeriod(TDateTime Date);
  static TPeriodRef Create(TDateTime Date) { return std::make_shared<TMonthlyPeriod>(Date); }
  int GetIndexInBookYear() const override;
  TPeriodRef NextPeriod(int MoveNrOfPeriods) const override;
  TPeriodRef PreviousPeriod(int MoveNrOfPeriods) const override;
  QString ToString2() const override;
  TPeriodRef Copy() const override { return Create(StartDate()); }
};
