#include "foundation/reporting_types.h"

#include <gtest/gtest.h>

TEST(ReportingTypes, PeriodTimeTypeTexts) {
  EXPECT_EQ(StrToVATReturnPeriodTimeType(QStringLiteral("Box 54 (q)")), vrpttQuarterly);
  EXPECT_EQ(StrToVATReturnPeriodTimeType(QStringLiteral("Box 12 (Y2)")), vrpttYearly2);
  EXPECT_EQ(StrToVATReturnPeriodTimeType(QStringLiteral("Box 12 Y2(D)")), vrpttYearlyDynamic2);
  EXPECT_EQ(StrToVATReturnPeriodTimeType(QStringLiteral("Box 12")), vrpttMonthly);
  EXPECT_EQ(VATReturnPeriodTimeTypeToStr(vrpttYearlyDynamic, false, true), QStringLiteral("(Y(D))"));
  EXPECT_EQ(VATReturnPeriodTimeTypeToStr(vrpttBiMonthly, true, false), QStringLiteral("Bi-Monthly"));
  EXPECT_EQ(VATReturnBoxTypeToStr(7, true), QStringLiteral("(Unknown Type)"));
}

TEST(ReportingTypes, ListingTextsAndPerInvoiceListing) {
  EXPECT_EQ(ICListingTypeToStr(icltCombinedServices), QStringLiteral("EC Combined Services Listing"));
  EXPECT_EQ(ICListingTypeToStr(42), QStringLiteral("EC Listing"));
  EXPECT_EQ(ICListingLineTypeToStr(iclltNone), QStringLiteral("No"));
  EXPECT_EQ(ICListingLineCorrectionTypeToStr(icllctCorrectionOriginalPlus), QStringLiteral("Original+"));
  EXPECT_TRUE(IsICListingPerInvoice(laLV, icltAcquisition));
  EXPECT_FALSE(IsICListingPerInvoice(laLV, icltSales));
  EXPECT_FALSE(IsICListingPerInvoice(laLT, icltAcquisition));
}

TEST(ReportingTypes, StatusAggregation) {
  struct Case { TReportingStatus current, next, expected; } cases[] = {
      {rsMade, rsTooEarly, rsTooEarly},        {rsTooEarly, rsMade, rsTooEarly},
      {rsNotNeeded, rsMade, rsMade},           {rsMade, rsNotNeeded, rsMade},
      {rsReadyToBeMade, rsOverdue, rsOverdue}, {rsBeforeClosingDay, rsTooEarly, rsBeforeClosingDay},
      {rsTooEarly, rsBeforeClosingDay, rsBeforeClosingDay}, {rsOverdue, rsMade, rsOverdue}};
  for (const Case& c : cases) EXPECT_EQ(AggregateReportingStatus(c.current, c.next), c.expected);
  EXPECT_EQ(FrSalesRegimeToCode(4), 29);
  EXPECT_EQ(FrPurchasesRegimeToCode(3), 0);
}
