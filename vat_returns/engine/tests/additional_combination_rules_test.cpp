// The additional boxes (Montenegrin partly deductible VAT, the fixed pair of -99999) and the legacy
// French layout up to 2006-08-31.

#include "vat_returns/engine/additional_combination_rules.h"

#include <gtest/gtest.h>

#include "vat_returns/engine/tests/test_boxes.h"

namespace {

struct AdditionalCase {
  const char* Name;
  TCountry Country;
  double DeductibleVAT;
  int InvoiceID;
  bool IsCredit;
  const char* Basis;
  const char* VAT;
};

class AdditionalRule : public ::testing::TestWithParam<AdditionalCase> {};

TEST_P(AdditionalRule, AppendsBehindWhatTheListsHold) {
  const AdditionalCase& c = GetParam();
  TReportingCombination combination;
  combination.SetCountry(c.Country);
  combination.SetDeductibleVAT(c.DeductibleVAT);
  combination.SetCombinationIDInvoice(c.InvoiceID);
  TAdditionalVATReturnCombination rule;
  rule.SetReportingCombination(&combination);
  TBoxList basis = Boxes({{"1", 1}});
  TBoxList vat = Boxes({{"2", 11}});
  rule.GetReturn(basis, vat, EncodeDate(2015, 1, 1), c.IsCredit);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}

INSTANTIATE_TEST_SUITE_P(Rules, AdditionalRule,
                         ::testing::Values(AdditionalCase{"MEFullyDeductible", laME, 100, 1, false, "1=1", "2=11"},
                                           AdditionalCase{"MEPartlyInvoice", laME, 99.5, 1, false, "1=1|22=1", "2=11"},
                                           AdditionalCase{"MEPartlyCredit", laME, 99.5, 1, true, "1=1|-22=1", "2=11"},
                                           AdditionalCase{"FixedPairInvoice", laBE, 100, -99999, false,
                                                          "1=1|Fenwy - TAXB=0", "2=11|Fenwy - VAT=0"},
                                           AdditionalCase{"FixedPairCredit", laBE, 0, -99999, true,
                                                          "1=1|Fenwy - TAXB=0", "2=11|Fenwy - VAT=0"},
                                           AdditionalCase{"MEBoth", laME, 50, -99999, false, "1=1|22=1|Fenwy - TAXB=0",
                                                          "2=11|Fenwy - VAT=0"},
                                           AdditionalCase{"OtherCountryPartly", laRS, 50, 1, false, "1=1", "2=11"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct LegacyCase {
  const char* Name;
  TCountry Country;
  int CombinationID;
  TDateTime Date;
  const char* Basis;
  const char* VAT;
};

class LegacyRule : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyRule, ReplacesTheListsUpTo20060831) {
  const LegacyCase& c = GetParam();
  TOldVATReturnCombination rule;
  rule.SetCountry(c.Country);
  rule.SetCombinationID(c.CombinationID);
  TBoxList basis = Boxes({{"from tables", 1}});
  TBoxList vat = Boxes({{"from tables", 11}});
  rule.GetReturn(basis, vat, c.Date);
  EXPECT_EQ(BoxText(basis), c.Basis);
  EXPECT_EQ(BoxText(vat), c.VAT);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LegacyRule,
    ::testing::Values(
        LegacyCase{"ID1AtMidnight", laFR, 1, EncodeDate(2006, 8, 31), "01=1|08=1", "08=11"},
        LegacyCase{"ID1AtNoon", laFR, 1, EncodeDate(2006, 8, 31) + 0.5, "from tables=1", "from tables=11"},
        LegacyCase{"ID1NextDay", laFR, 1, EncodeDate(2006, 9, 1), "from tables=1", "from tables=11"},
        LegacyCase{"ID3NotInTable", laFR, 3, EncodeDate(2005, 6, 30), "", ""},
        LegacyCase{"BelgianID1", laBE, 1, EncodeDate(2005, 6, 30), "from tables=1", "from tables=11"},
        LegacyCase{"ID11", laFR, 11, EncodeDate(2005, 6, 30), "02=1|14=1|37=3", "14=11|37=13"},
        LegacyCase{"ID60EmptyBasis", laFR, 60, EncodeDate(2005, 6, 30), "", "19=21"},
        LegacyCase{"ID290", laFR, 290, EncodeDate(2005, 6, 30), "01=1|03=1|(03)=1|14=1|37=3", "14=11|17=21|37=13"},
        LegacyCase{"ID400", laFR, 400, EncodeDate(1999, 1, 1), "3B=1", "21=21|(21)=21"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
