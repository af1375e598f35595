#include "foundation/date_time.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

TEST(DateTime, SerialsOfKnownDates) {
  struct Case { int y, m, d; double serial; } cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1800, 1, 1, -36522}, {2024, 5, 1, 45413}, {9999, 12, 31, 2958465}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(c.y, c.m, c.d));
  }
}

TEST(DateTime, TimeOfDayRoundTrip) {
  const QDateTime dt(QDate(2024, 5, 1), QTime(13, 45, 7, 250));
  EXPECT_EQ(SerialToDateTime(DateTimeToSerial(dt)), dt);
}

TEST(DateTime, ImpossibleDatesAndTimesRaise) {
  struct Case { int y, m, d; } cases[] = {{2014, 2, 29}, {2014, 13, 1}, {0, 1, 1}, {2014, 4, 31}, {10000, 1, 1}};
  for (const auto& c : cases) EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(12, 60, 0, 0), EConvertError);
}

TEST(DateTime, IncMonthClipsToTheMonthEnd) {
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2014, 1, 31), 1), EncodeDate(2014, 2, 28));
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2014, 7, 1) + 0.5, 12), EncodeDate(2015, 7, 1) + 0.5);
}
