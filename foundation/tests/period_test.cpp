#include "foundation/period.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(Period, QuartersAndMonthsHoldTheirCalendarDays) {
  const TQuarterlyPeriod q3(EncodeDate(2014, 8, 15));
  EXPECT_EQ(q3.StartDate(), EncodeDate(2014, 7, 1));
  EXPECT_EQ(q3.EndDate(), EncodeDate(2014, 9, 30));
  EXPECT_EQ(q3.IndexInBookYear(), 3);
  EXPECT_EQ(q3.ToString2(), QStringLiteral("Q3 2014"));
  const TMonthlyPeriod february(EncodeDate(2016, 2, 10) + 0.77);
  EXPECT_EQ(february.EndDate(), EncodeDate(2016, 2, 29));
  EXPECT_EQ(TMonthlyPeriod(EncodeDate(2015, 2, 10)).EndDate(), EncodeDate(2015, 2, 28));
  EXPECT_EQ(february.ToString2(), QStringLiteral("Feb 2016"));
  EXPECT_TRUE(february.IsInPeriod(EncodeDate(2016, 2, 1)));
  EXPECT_TRUE(february.IsInPeriod(EncodeDate(2016, 2, 29)));
  EXPECT_FALSE(february.IsInPeriod(EncodeDate(2016, 2, 29) + 0.5));
  EXPECT_FALSE(february.IsInPeriod(EncodeDate(2016, 3, 1)));
}

TEST(Period, MovesCrossTheYearAndRefuseAMonthOutsideIt) {
  const struct {
    TPeriodRef from;
    int move;
    bool forward;
    const char* expected;
  } cases[] = {
      {TQuarterlyPeriod::Create(EncodeDate(2014, 11, 1)), 1, true, "Q1 2015"},
      {TQuarterlyPeriod::Create(EncodeDate(2014, 1, 1)), 1, false, "Q4 2013"},
      {TQuarterlyPeriod::Create(EncodeDate(2014, 5, 1)), 4, true, "Q2 2015"},
      {TQuarterlyPeriod::Create(EncodeDate(2014, 11, 1)), 5, true, "Q1 2016"},
      {TQuarterlyPeriod::Create(EncodeDate(2014, 8, 1)), -1, true, "Q2 2014"},
      {TMonthlyPeriod::Create(EncodeDate(2014, 12, 1)), 1, true, "Jan 2015"},
      {TMonthlyPeriod::Create(EncodeDate(2014, 1, 1)), 13, false, "Dec 2012"},
      {TMonthlyPeriod::Create(EncodeDate(2014, 3, 1)), 12, true, "Mar 2015"},
  };
  for (const auto& c : cases) {
    const TPeriodRef moved = c.forward ? c.from->NextPeriod(c.move) : c.from->PreviousPeriod(c.move);
    EXPECT_EQ(moved->ToString2(), QLatin1String(c.expected)) << c.from->ToString2().toStdString() << " " << c.move;
  }
  EXPECT_THROW(TQuarterlyPeriod::Create(EncodeDate(2014, 1, 1))->NextPeriod(-1), EConvertError);
  const TPeriodRef copy = TQuarterlyPeriod::Create(EncodeDate(2014, 1, 1))->Copy();
  EXPECT_EQ(copy->GetStartDate(), EncodeDate(2014, 1, 1));
}

}  // namespace
