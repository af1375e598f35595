#include "foundation/date_time.h"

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
