#include "foundation/ec_listing_period.h"

#include <gtest/gtest.h>

namespace {

TEST(ECListingPeriodTest, KeysByFrequency) {
  const struct {
    TVATNumberECListingFrequency frequency;
    TDateTime date;
    const char* key;
  } cases[] = {
      {vnecfQuarterly, EncodeDate(2014, 8, 15), "2014_Q3_BE0123456789"},
      {vnecfQuarterly, EncodeDate(2014, 12, 31), "2014_Q4_BE0123456789"},
      {vnecfBiMonthly, EncodeDate(2016, 2, 29), "2016_B1_BE0123456789"},
      {vnecfBiMonthly, EncodeDate(2016, 11, 1), "2016_B6_BE0123456789"},
      {vnecfYear, EncodeDate(2020, 6, 1), "2020_Y1_BE0123456789"},
      {vnecfMonthly, EncodeDate(2020, 3, 1), "2020_03_BE0123456789"},
      {vnecfHalfYear, EncodeDate(2020, 11, 30), "2020_11_BE0123456789"},
      {vnecfNone, EncodeDate(2020, 1, 1), "2020_01_BE0123456789"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatECListingPeriodKey("be0123456789", c.frequency, c.date), c.key);
  }
}

TEST(ECListingPeriodTest, ReadingKeysBack) {
  const struct {
    const char* key;
    TDateTime start, end;
    const char* rest;
  } cases[] = {
      {"2014_Q3_BE0123456789", EncodeDate(2014, 7, 1), EncodeDate(2014, 9, 30), "BE0123456789"},
      {"2016_B1_X", EncodeDate(2016, 1, 1), EncodeDate(2016, 2, 29), "X"},
      {"2015_b1_X", EncodeDate(2015, 1, 1), EncodeDate(2015, 2, 28), "X"},
      {"2016_B6_X", EncodeDate(2016, 11, 1), EncodeDate(2016, 12, 31), "X"},
      {"2016_Y1_X", EncodeDate(2016, 1, 1), EncodeDate(2016, 12, 31), "X"},
      {"2016_04_X", EncodeDate(2016, 4, 1), EncodeDate(2016, 4, 30), "X"},
      {"2016_13_X", 0, 0, "X"},
      {"0000_04_X", 0, 0, "X"},
      {"2016_Q5_NL1", 0, 0, "NL1"},
      {"2016_XX_NL1", 0, 0, "NL1"},
      {"2016_00_NL1", 0, 0, "NL1"},
      {"short", 0, 0, ""},
  };
  for (const auto& c : cases) {
    QString rest = "old";
    TDateTime start = 1, end = 1;
    ParseECListingPeriodKey(c.key, rest, start, end);
    EXPECT_EQ(start, c.start) << c.key;
    EXPECT_EQ(end, c.end) << c.key;
    EXPECT_EQ(rest, c.rest) << c.key;
  }
}

TEST(ECListingPeriodTest, FrequencyComesFromTheWarehouse) {
  EXPECT_EQ(GetECListingPeriodKey(1, laBE, "be1", EncodeDate(2014, 8, 15)), "2014_08_BE1");
  SetECListingFrequencySource([](int companyID, TCountry country) {
    if (companyID == 7 && country == laBE) return vnecfQuarterly;
    throw std::runtime_error("no such company");
  });
  EXPECT_EQ(GetECListingPeriodKey(7, laBE, "be1", EncodeDate(2014, 8, 15)), "2014_Q3_BE1");
  EXPECT_EQ(GetECListingPeriodKey(8, laBE, "be1", EncodeDate(2014, 8, 15)), "2014_08_BE1");
  SetECListingFrequencySource(nullptr);
}

}  // namespace
