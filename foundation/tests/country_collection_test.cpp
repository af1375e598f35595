#include "foundation/country_collection.h"

#include <gtest/gtest.h>

namespace {

TEST(CountryCollectionTest, ContainsMatchesOnlyFrenchRegions) {
  TCountryCollection collection;
  collection.Add(laPT);
  collection.Add(laFR);
  EXPECT_TRUE(collection.Contains(lrFRCO, true));
  EXPECT_FALSE(collection.Contains(lrFRCO, false));
  EXPECT_FALSE(collection.Contains(lrPTMA, true));
  EXPECT_TRUE(collection.Contains(laPT, false));
}

TEST(CountryCollectionTest, AddDeleteAndPositions) {
  TCountryCollection collection;
  collection.Add(laDE);
  collection.Add(laBE);
  collection.Add(laBE);
  collection.AddIfNotContains(laDE);
  EXPECT_EQ(collection.Count(), 3);
  collection.Delete(laBE);
  collection.Delete(laNL);
  ASSERT_EQ(collection.Count(), 2);
  EXPECT_EQ(collection.GetCountryIndex(laBE), 1);
  EXPECT_EQ(collection.GetItem(2), laBE);
  collection.Delete(laDE);
  EXPECT_EQ(collection.GetCountryIndex(laBE), 0);
  EXPECT_EQ(collection.GetItem(1), laBE);
  EXPECT_EQ(collection.GetItem(0), laNoCountry);
  EXPECT_EQ(collection.GetItem(2), laNoCountry);
  EXPECT_EQ(collection.GetCountryIndex(laDE), -1);

  TCountryCollection copy;
  copy.Add(laIT);
  copy.Assign(collection);
  EXPECT_EQ(copy.Countries(), collection.Countries());
  copy.Assign(TCountryCollection());
  EXPECT_EQ(copy.Count(), 0);
}

}  // namespace
