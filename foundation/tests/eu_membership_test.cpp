/*
 * Checks EU membership by country and date, and the expansion of a country into itself and its
 * regions. IsEUMember refuses a region code, while IsEUMemberOrRegion accepts it.
 */
#include "foundation/eu_membership.h"

#include <gtest/gtest.h>

namespace {

TEST(EuMembershipTest, AccessionDates) {
  // 0.999 of a day is about 23:58:34, so the time of day must not bring the accession forward.
  EXPECT_FALSE(IsEUMember(laPL, EncodeDate(2004, 4, 30) + 0.999));
  EXPECT_TRUE(IsEUMember(laPL, EncodeDate(2004, 5, 1)));
  EXPECT_FALSE(IsEUMember(laHR, EncodeDate(2013, 6, 30) + EncodeTime(23, 59, 0, 0)));
  EXPECT_TRUE(IsEUMember(laHR, EncodeDate(2013, 7, 1)));
  EXPECT_FALSE(IsEUMember(laRO, EncodeDate(2006, 12, 31)));
  EXPECT_TRUE(IsEUMember(laBG, EncodeDate(2007, 1, 1)));
  EXPECT_TRUE(IsEUMember(laGB, EncodeDate(2030, 1, 1)));
  // Date 0 lies in 1899, so these members count without a lower date limit.
  EXPECT_TRUE(IsEUMember(laFR, 0));
  EXPECT_TRUE(IsEUMember(laSE, 0));
  EXPECT_FALSE(IsEUMember(laAF, EncodeDate(2020, 1, 1)));
  EXPECT_FALSE(IsEUMember(laNoCountry, EncodeDate(2020, 1, 1)));
  EXPECT_FALSE(IsEUMember(lrFRDO, EncodeDate(2020, 1, 1)));
  EXPECT_TRUE(IsEUMemberOrRegion(lrFRDO, 0));
  EXPECT_TRUE(IsEUMemberOrRegion(lrATJU, 0));
  EXPECT_FALSE(IsEUMemberOrRegion(laCS, EncodeDate(2020, 1, 1)));
  EXPECT_FALSE(IsEUMemberOrRegion(laNoCountry, EncodeDate(2020, 1, 1)));
}

TEST(EuMembershipTest, CountryWithRegions) {
  TCountryCollection collection;
  collection.Add(laBE);
  GetCountryWithRegions(laES, collection);
  // The Belgium added before is gone: the call replaces the contents of the collection instead of
  // adding to them.
  EXPECT_EQ(collection.Countries(), std::vector<TCountry>{laES});
  GetCountryWithRegions(laGR, collection);
  EXPECT_EQ(collection.Countries(), (std::vector<TCountry>{laGR, lrGREZ}));
  EXPECT_EQ(GetCountryWithRegionsSQLList(laFR), "'FR','F1','F2','F3'");
  EXPECT_EQ(GetCountryWithRegionsSQLList(laPT), "'PT','P1','P2'");
  EXPECT_EQ(GetCountryWithRegionsSQLList(laGR), "'GR','G2'");
  EXPECT_EQ(GetCountryWithRegionsSQLList(laBE), "'BE'");
  // No country still gives one quoted empty item, not an empty text.
  EXPECT_EQ(GetCountryWithRegionsSQLList(laNoCountry), "''");
}

}  // namespace
