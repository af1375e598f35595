#include "warehouse/reporting/listing_histories.h"

#include "listings/ec_listing/ec_listing.h"
#include "listings/local_listing/local_listing.h"
#include "listings/local_listing/reverse_charge_listing.h"
#include "refunds/refund_model.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

#include <tuple>

using query_test::Day;

namespace {

class ListingHistoriesTest : public ::testing::Test {
 protected:
  ListingHistoriesTest() : histories(*w.m) {
    parent = w.AddCompany(QStringLiteral("P"), QStringLiteral("Parent NV"));
    division = w.AddCompany(QStringLiteral("D"), QStringLiteral("Division NV"));
    w.AddDivision(parent, division);
  }

  TICListingHistory Header(int user, int year, int quarter) const {
    TICListingHistory h;
    h.ID = -1;
    h.UserID = user;
    h.Country = laBE;
    h.ReturnType = icltSales;
    h.ReturnYear = year;
    h.ReturnPeriod = quarter;
    h.ReturnPeriodType = vrpttQuarterly;
    h.DateSaved = Day(year, quarter * 3 + 1, 5) + 0.5;
    h.SavedBy = QStringLiteral("anna");
    h.CRC = QStringLiteral("abc");
    h.ReturnStartDate = Day(year, quarter * 3 - 2, 1);
    h.ReturnEndDate = Day(year, quarter * 3, quarter == 1 || quarter == 4 ? 31 : 30);
    return h;
  }

  static std::unique_ptr<TICListingLine> Line(const QString& vat, double amount) {
    auto l = std::make_unique<TICListingLine>();
    l->VATNumber = vat;
    l->Amount = amount;
    l->ListingType = icltSales;
    l->ListingLineType = iclltTriangulation;
    return l;
  }

  query_test::Warehouse w;
  TListingHistories histories;
  int parent = 0;
  int division = 0;
};

TEST_F(ListingHistoriesTest, FiledECListingIsStoredWithItsLinesUnderTheInsertsID) {
  TECListing listing;
  listing.AddLine(laBE, Line(QStringLiteral("NL") + QString(58, u'1'), 100.5));
  listing.AddLine(laBE, Line(QStringLiteral("DE123"), -20));
  listing.AddLine(laFR, Line(QStringLiteral("FR999"), 7));  // another country: not listed here
  TICListingHistory h = Header(division, 2024, 1);
  h.SavedBy = QString(300, u's');
  h.CRC = QString(64, u'c');

  const int id = histories.StoreICListingWithDetailsInHistory(h, listing, laBE);
  ASSERT_GT(id, 0);
  EXPECT_EQ(id, w.Scalar(QStringLiteral("SELECT ID FROM ICListingHistory")).toInt());
  EXPECT_EQ(250, w.Scalar(QStringLiteral("SELECT LENGTH(SavedBy) FROM ICListingHistory")).toInt());
  EXPECT_EQ(40, w.Scalar(QStringLiteral("SELECT LENGTH(CRC) FROM ICListingHistory")).toInt());
  EXPECT_EQ(QStringLiteral("BE"), w.Scalar(QStringLiteral("SELECT Country FROM ICListingHistory")).toString());
  EXPECT_EQ(2, w.Count(QStringLiteral("ICListingHistoryLines"), QStringLiteral("ICListingHistoryID = %1").arg(id)));
  EXPECT_EQ(50, w.Scalar(QStringLiteral("SELECT MAX(LENGTH(VATNumber)) FROM ICListingHistoryLines")).toInt());
  EXPECT_DOUBLE_EQ(80.5, w.Scalar(QStringLiteral("SELECT SUM(Amount) FROM ICListingHistoryLines")).toDouble());
  EXPECT_EQ(static_cast<int>(iclltTriangulation),
            w.Scalar(QStringLiteral("SELECT MIN(ListingLineType) FROM ICListingHistoryLines")).toInt());

  // The company list finds the division's submission; the test of the company alone does not.
  TDateTime saved = 0;
  QString by;
  EXPECT_TRUE(histories.ICListingExists(parent, laBE, icltSales, 2024, 1, vrpttQuarterly, saved, by));
  EXPECT_EQ(QString(250, u's'), by);
  EXPECT_DOUBLE_EQ(Day(2024, 4, 5) + 0.5, saved);
  EXPECT_FALSE(histories.ICListingExists(parent, laBE, icltSales, 2024, 2, vrpttQuarterly, saved, by));
  EXPECT_EQ(0, saved);
  EXPECT_TRUE(by.isEmpty());
  EXPECT_FALSE(histories.ECListingHistoryExists(parent, laBE, icltSales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 12, 31)));
  EXPECT_TRUE(histories.ECListingHistoryExists(division, laBE, icltSales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 12, 31)));
  EXPECT_FALSE(histories.ECListingHistoryExists(division, laBE, icltSales, vrpttQuarterly, Day(2024, 2, 1), Day(2024, 12, 31)));
}

TEST_F(ListingHistoriesTest, AFailingLineLeavesNoHeader) {
  TECListing listing;
  listing.AddLine(laBE, Line(QStringLiteral("DE123"), 1));
  w.Run(QStringLiteral("DROP TABLE ICListingHistoryLines"));
  EXPECT_EQ(-1, histories.StoreICListingWithDetailsInHistory(Header(parent, 2024, 1), listing, laBE));
  EXPECT_EQ(0, w.Count(QStringLiteral("ICListingHistory")));
}

TEST_F(ListingHistoriesTest, AHeaderWithAKnownIDIsUpdatedInPlace) {
  TICListingHistory h = Header(parent, 2024, 1);
  h.ID = histories.StoreICListingInHistory(h);
  ASSERT_GT(h.ID, 0);
  h.SavedBy = QStringLiteral("bert");
  EXPECT_EQ(h.ID, histories.StoreICListingInHistory(h));
  EXPECT_EQ(1, w.Count(QStringLiteral("ICListingHistory")));
  EXPECT_EQ(QStringLiteral("bert"), w.Scalar(QStringLiteral("SELECT SavedBy FROM ICListingHistory")).toString());
  h.ID = h.ID + 100;  // no such row: not reported as stored
  EXPECT_EQ(-1, histories.StoreICListingInHistory(h));
}

TEST_F(ListingHistoriesTest, WithdrawingDeletesHeadersAndLinesOfTheRangeOnly) {
  TECListing listing;
  listing.AddLine(laBE, Line(QStringLiteral("DE1"), 1));
  const int q1 = histories.StoreICListingWithDetailsInHistory(Header(parent, 2024, 1), listing, laBE);
  const int q2 = histories.StoreICListingWithDetailsInHistory(Header(parent, 2024, 2), listing, laBE);
  ASSERT_GT(q1, 0);
  ASSERT_GT(q2, q1);
  w.m->ECListingExistsBuffer << QStringLiteral("kept answer");

  EXPECT_FALSE(histories.DeleteECListingHistory(parent, laBE, icltSales, vrpttQuarterly, Day(2023, 1, 1), Day(2023, 12, 31)));
  EXPECT_EQ(2, w.Count(QStringLiteral("ICListingHistory")));
  EXPECT_TRUE(histories.DeleteECListingHistory(parent, laBE, icltSales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 3, 31)));
  EXPECT_EQ(0, w.Count(QStringLiteral("ICListingHistory"), QStringLiteral("ID = %1").arg(q1)));
  EXPECT_EQ(0, w.Count(QStringLiteral("ICListingHistoryLines"), QStringLiteral("ICListingHistoryID = %1").arg(q1)));
  EXPECT_EQ(1, w.Count(QStringLiteral("ICListingHistoryLines"), QStringLiteral("ICListingHistoryID = %1").arg(q2)));
  EXPECT_TRUE(w.m->ECListingExistsBuffer.isEmpty());
}

TEST_F(ListingHistoriesTest, AFiledECListingClosesItsPeriodUntilItIsWithdrawn) {
  TClosedPeriods closed(*w.m);
  TDateTime start = 0, end = 0;
  EXPECT_FALSE(closed.ECListingHistoryExistsOnDate(division, laBE, Day(2024, 2, 15), start, end));
  TECListing listing;
  listing.AddLine(laBE, Line(QStringLiteral("DE1"), 1));
  ASSERT_GT(histories.StoreICListingWithDetailsInHistory(Header(parent, 2024, 1), listing, laBE), 0);
  // The parent's listing closes the quarter for its division, and the kept answer is renewed.
  EXPECT_TRUE(closed.ECListingHistoryExistsOnDate(division, laBE, Day(2024, 2, 15), start, end));
  EXPECT_EQ(Day(2024, 1, 1), start);
  EXPECT_EQ(Day(2024, 3, 31), end);
  EXPECT_FALSE(closed.ECListingHistoryExistsOnDate(division, laBE, Day(2024, 4, 1), start, end));
  ASSERT_TRUE(histories.DeleteECListingHistory(parent, laBE, icltSales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 3, 31)));
  EXPECT_FALSE(closed.ECListingHistoryExistsOnDate(division, laBE, Day(2024, 2, 15), start, end));
}

TEST_F(ListingHistoriesTest, ListsFiledECListingsAndTheirCountries) {
  TECListing none;
  TICListingHistory fr = Header(division, 2024, 2);
  fr.Country = laFR;
  ASSERT_GT(histories.StoreICListingWithDetailsInHistory(fr, none, laFR), 0);
  ASSERT_GT(histories.StoreICListingWithDetailsInHistory(Header(parent, 2024, 2), none, laBE), 0);
  ASSERT_GT(histories.StoreICListingWithDetailsInHistory(Header(division, 2024, 1), none, laBE), 0);
  EXPECT_EQ(0, w.Count(QStringLiteral("ICListingHistoryLines")));

  TECListingHistoryListLines lines;
  ASSERT_TRUE(histories.GetECListingHistory(parent, laBE, Day(2024, 1, 1), Day(2024, 12, 31), &lines));
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(QStringLiteral("D"), lines[0]->CompanyCode);  // the first quarter first
  EXPECT_EQ(Day(2024, 1, 1), lines[0]->ReturnStartDate);
  EXPECT_EQ(QStringLiteral("P"), lines[1]->CompanyCode);
  EXPECT_EQ(vrpttQuarterly, lines[1]->ReturnPeriodType);
  EXPECT_FALSE(histories.GetECListingHistory(parent, laBE, 0, 0, nullptr));

  TCountryCollection countries;
  histories.GetCountriesFromECListingHistory(parent, Day(2024, 1, 1), Day(2024, 12, 31), countries);
  ASSERT_EQ(2, countries.Count());
  EXPECT_EQ(laBE, countries.GetItem(1));
  EXPECT_EQ(laFR, countries.GetItem(2));
}

TEST_F(ListingHistoriesTest, LocalListingHistoryWithItsLines) {
  TLocalListing listing;
  auto line = std::make_unique<TLocalListingLine>();
  line->VATNumberCustomer = QStringLiteral("BE0123");
  line->TotalSalesAmount = 121;
  line->AmountExclVAT = 100;
  line->AmountVAT = 21;
  listing.AddLine(laBE, std::move(line));
  TLocalListingHistory h;
  h.ID = -1;
  h.UserID = parent;
  h.Country = laBE;
  h.ReturnType = 7;
  h.ReturnYear = 2023;
  h.ReturnPeriod = 1;
  h.ReturnPeriodType = vrpttYearly;
  h.ReturnStartDate = Day(2023, 1, 1);
  h.ReturnEndDate = Day(2023, 12, 31);
  const int id = histories.StoreLocalListingWithDetailsInHistory(h, listing, laBE);
  ASSERT_GT(id, 0);
  EXPECT_EQ(QStringLiteral("BE0123|121|100|21"),
            w.Scalar(QStringLiteral("SELECT VATNumber || '|' || TotalValue || '|' || TotalValueExclVAT || '|' || TotalVAT "
                                    "FROM LocalListingHistoryLines WHERE LocalListingHistoryID = %1").arg(id))
                .toString()
                .replace(QStringLiteral(".0"), QString()));
  TDateTime saved = 0;
  QString by;
  EXPECT_TRUE(histories.LocalListingExists(parent, laBE, 7, 2023, 1, vrpttYearly, saved, by));
  EXPECT_FALSE(histories.LocalListingExists(parent, laBE, 8, 2023, 1, vrpttYearly, saved, by));
}

// A filed reverse-charge listing on a new warehouse: its header is a local-listing history of
// return type 1 (the type the reporting status looks for), its lines go under that header's ID.
TEST_F(ListingHistoriesTest, ReverseChargeLinesOfTheCountryAreStoredUnderTheCallersHeader) {
  TLocalListingHistory h;
  h.ID = -1;
  h.UserID = parent;
  h.Country = laBE;
  h.ReturnType = 1;
  h.ReturnYear = 2023;
  h.ReturnPeriod = 2;
  h.ReturnPeriodType = vrpttQuarterly;
  h.DateSaved = Day(2023, 7, 3);
  h.SavedBy = QStringLiteral("anna");
  h.ReturnStartDate = Day(2023, 4, 1);
  h.ReturnEndDate = Day(2023, 6, 30);
  const int header = histories.StoreLocalListingInHistory(h);
  ASSERT_GT(header, 0);
  TReverseChargeListing listing;
  for (const auto& [country, vat, basis, reversed] :
       {std::tuple{laBE, QStringLiteral("BE") + QString(60, u'7'), 1000.125, 210.5},
        std::tuple{laBE, QStringLiteral("BE0999"), -40.0, -8.4}, std::tuple{laNL, QStringLiteral("NL1"), 5.0, 1.0}}) {
    auto line = std::make_unique<TReverseChargeListingLine>();
    line->VATNumber = vat;
    line->TaxableBasis = basis;
    line->VATReversed = reversed;
    listing.AddLine(country, std::move(line));
  }
  histories.StoreReverseChargeListingDetailsInHistory(header, listing, laBE);
  EXPECT_EQ(2, w.Count(QStringLiteral("ReverseChargeListingHistoryLines")));
  const QString read = QStringLiteral(
      "SELECT h.ReturnType || '|' || l.VATNumber || '|' || l.TaxableBasis || '|' || l.VATReversed FROM "
      "ReverseChargeListingHistoryLines l INNER JOIN LocalListingHistory h ON h.ID = l.ReverseChargeListingHistoryID "
      "ORDER BY l.ID");
  EXPECT_EQ(QStringLiteral("1|BE") + QString(48, u'7') + QStringLiteral("|1000.125|210.5"), w.Scalar(read).toString());
  EXPECT_EQ(QStringLiteral("1|BE0999|-40.0|-8.4"), w.Scalar(read + QStringLiteral(" DESC")).toString());
  TDateTime saved = 0;
  QString by;
  EXPECT_TRUE(histories.LocalListingExists(parent, laBE, 1, 2023, 2, vrpttQuarterly, saved, by));
  EXPECT_EQ(by, QStringLiteral("anna"));
}

TEST_F(ListingHistoriesTest, RefundListingStoresEveryLineWithItsDocumentsSupplier) {
  TRefundListing listing;
  for (int d = 0; d < 2; ++d) {
    auto doc = std::make_unique<TRefundDocument>();
    doc->SupplierName = QStringLiteral("Supplier %1").arg(d);
    doc->SupplierInvoiceNumber = QStringLiteral("S-%1").arg(d);
    doc->RefundCountry = laBE;
    doc->RefundingCountry = laDE;
    doc->SupplierCountry = laDE;
    doc->Currency = cuEUR;
    doc->InvoiceDate = Day(2024, 3, 1 + d);
    for (int l = 0; l < 3; ++l) {
      auto line = std::make_unique<TRefundLine>();
      line->TaxableBasis = 100 * (l + 1);
      line->DeductibleVAT = 19;
      line->PercentageDeductibleVAT = 50;
      line->NatureOfItem = QStringLiteral("010000");
      doc->AddLine(std::move(line));
    }
    listing.fRefundDocuments.push_back(std::move(doc));
  }
  TRefundListingHistory h;
  h.ID = -1;
  h.UserID = parent;
  h.RefundCountry = laBE;
  h.RefundingCountry = laDE;
  h.Email = QString(260, u'e');
  const int id = histories.StoreRefundListingWithDetailsInHistory(h, listing);
  ASSERT_GT(id, 0);
  EXPECT_EQ(QStringLiteral("DE"), w.Scalar(QStringLiteral("SELECT RefundingCountry FROM RefundListingHistory")).toString());
  EXPECT_EQ(250, w.Scalar(QStringLiteral("SELECT LENGTH(Email) FROM RefundListingHistory")).toInt());
  EXPECT_EQ(6, w.Count(QStringLiteral("RefundListingHistoryLines"), QStringLiteral("RefundListingHistoryID = %1").arg(id)));
  EXPECT_EQ(3, w.Count(QStringLiteral("RefundListingHistoryLines"),
                       QStringLiteral("SupplierName = 'Supplier 1' AND SupplierInvoiceNumber = 'S-1' AND Currency = 'EUR'")));
  EXPECT_DOUBLE_EQ(1200, w.Scalar(QStringLiteral("SELECT SUM(TaxableBasis) FROM RefundListingHistoryLines")).toDouble());
  EXPECT_DOUBLE_EQ(50, w.Scalar(QStringLiteral("SELECT MAX(DeductionRate) FROM RefundListingHistoryLines")).toDouble());
}

}  // namespace
