#include "platform/jet/jet_date_serial.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Expected serials are the days since 1899-12-30 (with the time as the fraction).
TEST(JetDateSerialTest, TextsAccessReadsAsDates) {
  const struct {
    const char* text;
    double serial;
  } cases[] = {
      {"2024-01-01", 45292},
      {"2024-02-29", 45351},
      {"1/2/2023", 44928},  // month first, as in #…# literals
      {"1/5/99", 36165},    // two-digit years 30-99 in the last century
      {"1/5/29", 47123},    // 00-29 in this one
      {"2010-01-31 14:05:09", 40209 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
      {"2024-01-15T10:30", 45306.4375},
      {"1/15/2024 10:30 PM", 45306 + 22.5 / 24},
      {"12/30/1899", 0},
      {"14:30", 14.5 / 24},  // a time alone lies on day 0
      {"12:00 AM", 0},
      {" 0100-01-01 ", -657434},
      {"9999-12-31", 2958465},
  };
  for (const auto& c : cases) {
    double serial = -1e9;
    EXPECT_TRUE(JetTextToDateSerial(QString::fromUtf8(c.text), serial)) << c.text;
    EXPECT_NEAR(serial, c.serial, 1e-9) << c.text;
  }
  for (const char* text : {"2023-02-29", "13/1/2024", "2024-01-01 25:00", "soon", "", "20240101", "2024-01-0110:00",
                           "2024-01-01 10:00 xx", "0099-12-31", "13:00 PM"}) {
    double serial = 0;
    EXPECT_FALSE(JetTextToDateSerial(QString::fromUtf8(text), serial)) << text;
  }
}

TEST(JetDateSerialTest, BeforeTheEpochTheFractionCountsForward) {
  // 1899-12-29 06:00 is day -1 and a quarter of a day after its midnight.
  EXPECT_DOUBLE_EQ(JetDateSerial(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
  QDate d;
  QTime t;
  ASSERT_TRUE(JetSerialToDateTime(-1.25, d, t));
  EXPECT_EQ(d, QDate(1899, 12, 29));
  EXPECT_EQ(t, QTime(6, 0));
}

TEST(JetDateSerialTest, StoredTextsAndIsoText) {
  QDate d;
  QTime t;
  // Earlier files kept "yyyymmdd" too.
  ASSERT_TRUE(JetParseDateTime("20100131 14:05", d, t));
  EXPECT_EQ(d, QDate(2010, 1, 31));
  EXPECT_EQ(t, QTime(14, 5));
  EXPECT_FALSE(JetParseDateTime("14:05", d, t));  // no date
  EXPECT_EQ(JetSerialIsoText(40209 + (14 * 3600 + 5 * 60 + 9) / 86400.0 + 0.007 / 86400), "2010-01-31 14:05:09.007");
  EXPECT_EQ(JetSerialIsoText(0), "1899-12-30 00:00:00");
  // A fraction that rounds to a whole day is the next day's midnight.
  EXPECT_EQ(JetSerialIsoText(45292.9999999999), "2024-01-02 00:00:00");
  EXPECT_EQ(JetSerialIsoText(3e6), "");
}

}  // namespace
