#include "foundation/return_due_days.h"

#include <gtest/gtest.h>

namespace {

struct DueCase {
  TCountry country;
  TReturnType type;
  int day;
  TReturnPeriod period;
};

TEST(ReturnDueDaysTest, DaysPerCountryAndKind) {
  const DueCase cases[] = {
      {laBE, rtpVAT, 20, rpNextMonth},          {laBE, rtpIntrastat, 1, rpNextMonth},
      {laBE, rtpICListing, 1, rpNextQuarter},   {laNL, rtpVAT, 28, rpSecondNextMonth},
      {laAT, rtpVAT, 45, rpNextMonth},          {laIT, rtpVAT, 28, rpNextQuarter},
      {laCY, rtpVAT, 10, rpNextQuarter},        {laCY, rtpICListing, 10, rpSecondNextMonth},
      {lrGREZ, rtpVAT, 26, rpNextMonth},        {lrGREZ, rtpIntrastat, 26, rpNextMonth},
      {lrFRDO, rtpVAT, 1, rpNextMonth},         {lrFRDO, rtpICListing, 1, rpNextQuarter},
      {laCH, rtpICListing, 1, rpNextMonth},     {laUS, rtpICListing, 1, rpNextQuarter},
      {laLU, rtpIntrastat, 6, rpNextMonth},     {laGB, rtpIntrastat, 28, rpNextMonth},
      {laES, rtpLocalListing, 20, rpNextMonth}, {laBE, rtpLocalListing, 1, rpNextQuarter},
      {laES, rtpRefund, 1, rpNextMonth},        {laNL, rtpReverseChargeListing, 1, rpNextMonth},
      {laDE, rtpExtrastat, 1, rpNextMonth},     {laNoCountry, rtpVAT, 1, rpNextMonth},
  };
  for (const DueCase& c : cases) {
    int day = -1;
    TReturnPeriod period = rpNextYear;
    GetReturnDueDay(c.country, c.type, day, period, EncodeDate(2020, 1, 1));
    EXPECT_EQ(day, c.day) << CountryToCode(c.country).toStdString() << " " << c.type;
    EXPECT_EQ(period, c.period) << CountryToCode(c.country).toStdString() << " " << c.type;
  }
}

TEST(ReturnDueDaysTest, SlovakListingChangesIn2014) {
  int day = 0;
  TReturnPeriod period = rpNextYear;
  GetReturnDueDay(laSK, rtpICListing, day, period, EncodeDate(2013, 12, 31) + 0.9);
  EXPECT_EQ(day, 20);
  GetReturnDueDay(laSK, rtpICListing, day, period, EncodeDate(2014, 1, 1));
  EXPECT_EQ(day, 25);
  EXPECT_EQ(period, rpNextMonth);
}

TEST(ReturnDueDaysTest, AssignCopiesEveryField) {
  TVATNumbersDueDate source;
  source.SetReturnType(rtpExtrastat);
  source.SetVATNumberID(42);
  source.SetReturnPeriod(rpSecondNextMonth);
  source.SetReturnDay(45);
  TVATNumbersDueDate copy;
  copy.Assign(source);
  EXPECT_EQ(copy.ReturnType(), rtpExtrastat);
  EXPECT_EQ(copy.VATNumberID(), 42);
  EXPECT_EQ(copy.ReturnPeriod(), rpSecondNextMonth);
  EXPECT_EQ(copy.ReturnDay(), 45);
}

}  // namespace
