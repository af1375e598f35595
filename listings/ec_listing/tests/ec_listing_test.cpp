#include "listings/ec_listing/ec_listing.h"

#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

class ECListingCalculation : public ::testing::Test {
 protected:
  void SetUp() override {
    listing.SetUserID(7);
    listing.SetStartDate(EncodeDate(2014, 4, 1));
    listing.SetEndDate(EncodeDate(2014, 6, 30));
  }

  // One stored document holding the rows.
  void Document(std::vector<std::unique_ptr<TICListingLineRecord>> rows) {
    TDocumentQuarterlySales document;
    document.DocumentID = static_cast<int>(warehouse->Documents.size()) + 1;
    document.QuarterlySales = std::move(rows);
    warehouse->Documents.push_back(std::move(document));
  }
  void Document(std::unique_ptr<TICListingLineRecord> row) {
    std::vector<std::unique_ptr<TICListingLineRecord>> rows;
    rows.push_back(std::move(row));
    Document(std::move(rows));
  }

  static std::unique_ptr<TICListingLineRecord> Correction(const QString& vat, double amount, TICListingLineCorrectionType kind,
                                                          const QString& key, TDateTime date, TICListingLineType type = iclltNormal) {
    auto row = ListingRow(vat, amount, type);
    row->CorrectionType = iclctCorrection;
    row->CorrectionLineType = kind;
    row->CorrectionKey = key;
    row->CorrectionDate = date;
    return row;
  }

  TInstalledListingWarehouse warehouse;
  TECListing listing;
};

TEST_F(ECListingCalculation, RowsOfOnePartnerMergeIntoOneLineWithTheTrimmedUpperCaseNumber) {
  auto first = ListingRow(QStringLiteral("  fr12345678901 "), 100.25);
  first->InvoiceNumber = QStringLiteral("INV-1");
  auto second = ListingRow(QStringLiteral("FR12345678901"), 50.5);
  second->InvoiceNumber = QStringLiteral("INV-2");
  Document(std::move(first));
  Document(std::move(second));
  Document(ListingRow(QStringLiteral("DE123456789"), 10));

  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);

  ASSERT_EQ(listing.GetNumberOfLines(laNL), 2);
  const TICListingLine* line = listing.GetLine(laNL, 1);
  EXPECT_EQ(line->VATNumber, QStringLiteral("FR12345678901"));
  EXPECT_DOUBLE_EQ(line->Amount, 150.75);
  EXPECT_EQ(line->AggregatedLinesCount, 2);
  EXPECT_EQ(line->InvoiceNumber, QStringLiteral("INV-1;INV-2"));
  EXPECT_EQ(warehouse->AskedCountry, laNL);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 0);
}

TEST_F(ECListingCalculation, DifferentLineTypesAndCorrectionKindsStayApart) {
  Document(ListingRow(QStringLiteral("FR1"), 10, iclltNormal));
  Document(ListingRow(QStringLiteral("FR1"), 20, iclltTriangulation));
  Document(Correction(QStringLiteral("FR1"), -5, icllctCorrectionDelta, QStringLiteral("2014_01_FR1"), EncodeDate(2014, 1, 10)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  EXPECT_EQ(listing.GetNumberOfLines(laNL), 3);
}

TEST_F(ECListingCalculation, PortugalLeavesOutReversedServicesOtherCountriesKeepThem) {
  Document(ListingRow(QStringLiteral("ES1"), 10, iclltServiceReversed));
  Document(ListingRow(QStringLiteral("ES2"), 20, iclltService));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laPT, false);
  ASSERT_EQ(listing.GetNumberOfLines(laPT), 1);
  EXPECT_EQ(listing.GetLine(laPT, 1)->VATNumber, QStringLiteral("ES2"));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laBE, false);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 2);
}

TEST_F(ECListingCalculation, ALineOfZeroIsDroppedUnlessItIsACorrection) {
  Document(ListingRow(QStringLiteral("FR1"), 10));
  Document(ListingRow(QStringLiteral("FR1"), -10));
  Document(Correction(QStringLiteral("FR2"), 0, icllctCorrectionDelta, QStringLiteral("2014_01_FR2"), EncodeDate(2014, 1, 3)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  ASSERT_EQ(listing.GetNumberOfLines(laNL), 1);
  EXPECT_EQ(listing.GetLine(laNL, 1)->VATNumber, QStringLiteral("FR2"));
}

TEST_F(ECListingCalculation, TheCorrectionKeyChoosesAQuarterlyOrMonthlyPeriod) {
  Document(Correction(QStringLiteral("FR1"), -5, icllctCorrectionDelta, QStringLiteral("2014_Q1_FR1"), EncodeDate(2014, 2, 10)));
  Document(Correction(QStringLiteral("FR2"), -5, icllctCorrectionDelta, QStringLiteral("2014_02_FR2"), EncodeDate(2014, 2, 10)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  EXPECT_EQ(listing.GetLine(laNL, 1)->CorrectionPeriod->ToString2(), QStringLiteral("Q1 2014"));
  EXPECT_EQ(listing.GetLine(laNL, 2)->CorrectionPeriod->ToString2(), QStringLiteral("Feb 2014"));
  EXPECT_EQ(listing.GetLine(laNL, 1)->GetFieldAsText(laNL, 4), QStringLiteral("True - Q1 2014"));
}

TEST_F(ECListingCalculation, CorrectionsOfOnePeriodMergeAndOtherPeriodsStayApart) {
  const QString key = QStringLiteral("2014_Q1_FR1");
  Document(Correction(QStringLiteral("FR1"), -5, icllctCorrectionDelta, key, EncodeDate(2014, 1, 10)));
  Document(Correction(QStringLiteral("FR1"), -7, icllctCorrectionDelta, key, EncodeDate(2014, 3, 31)));
  Document(Correction(QStringLiteral("FR1"), -1, icllctCorrectionDelta, QStringLiteral("2013_Q4_FR1"), EncodeDate(2013, 12, 1)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  ASSERT_EQ(listing.GetNumberOfLines(laNL), 2);
  EXPECT_DOUBLE_EQ(listing.GetLine(laNL, 1)->Amount, -12);
}

TEST_F(ECListingCalculation, ADeltaLineGathersTheOriginalAndCorrectAmountsOfItsKey) {
  const QString key = QStringLiteral("2014_Q1_FR1");
  const TDateTime date = EncodeDate(2014, 2, 1);
  Document(Correction(QStringLiteral("FR1"), -30, icllctCorrectionDelta, key, date));
  Document(Correction(QStringLiteral("FR1"), 100, icllctCorrectionOriginal, key, date));
  Document(Correction(QStringLiteral("FR1"), 20, icllctCorrectionOriginal, key, date, iclltTriangulation));
  Document(Correction(QStringLiteral("FR1"), 70, icllctCorrectionCorrect, key, date));
  Document(Correction(QStringLiteral("FR1"), 55, icllctCorrectionOriginal, QStringLiteral("2013_Q4_FR1"), EncodeDate(2013, 11, 1)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  const TICListingLine* delta = listing.GetLine(laNL, 1);
  ASSERT_EQ(delta->CorrectionLineType, icllctCorrectionDelta);
  EXPECT_DOUBLE_EQ(delta->GetOriginalAmount(iclltNormal), 100);
  EXPECT_DOUBLE_EQ(delta->GetOriginalAmount(iclltTriangulation), 20);
  EXPECT_DOUBLE_EQ(delta->GetCorrectAmount(iclltNormal), 70);
  EXPECT_DOUBLE_EQ(delta->GetGroupedSumAmount(iclltNormal, 5), 100);
}

TEST_F(ECListingCalculation, SpanishDeltaRowsWithoutOriginalAreAskedAboutOnceAndKeptOnNo) {
  ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrNo);
  Document(Correction(QStringLiteral("FR1"), -5, icllctCorrectionDelta, QStringLiteral("2014_Q1_FR1"), EncodeDate(2014, 2, 1)));
  Document(Correction(QStringLiteral("FR2"), -6, icllctCorrectionDelta, QStringLiteral("2014_Q1_FR2"), EncodeDate(2014, 2, 1)));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laES, false);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Caption, QStringLiteral("Process data..."));
  EXPECT_FALSE(listing.EnableButtonSaveAs);
  ASSERT_EQ(listing.GetNumberOfLines(laES), 2);
  EXPECT_EQ(listing.GetLine(laES, 2)->CorrectionLineType, icllctCorrectionDelta);
}

TEST_F(ECListingCalculation, ConvertedSpanishDeltaRowsLeaveOutTheirLaterCorrectionRows) {
  ScriptedUserInterface ui;
  ui.QueueDialogAnswer(mrYes);
  const TDateTime date = EncodeDate(2014, 2, 1);
  auto delta = Correction(QStringLiteral("FR1"), -5, icllctCorrectionDelta, QStringLiteral("2014_Q1_FR1"), date);
  delta->Name = QStringLiteral("Client");
  auto original = Correction(QStringLiteral("FR1"), 100, icllctCorrectionOriginal, QStringLiteral("2014_Q1_FR1"), date);
  original->Name = QStringLiteral("Client");
  Document(std::move(delta));
  Document(std::move(original));
  warehouse->OriginalKeys.insert(QStringLiteral("2014_Q1_FR2"));
  Document(Correction(QStringLiteral("FR2"), -6, icllctCorrectionDelta, QStringLiteral("2014_Q1_FR2"), date));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, lrESGC, false);
  EXPECT_TRUE(listing.EnableButtonSaveAs);
  ASSERT_EQ(listing.GetNumberOfLines(lrESGC), 2);
  EXPECT_EQ(listing.GetLine(lrESGC, 1)->CorrectionType, iclctNone);
  EXPECT_EQ(listing.GetLine(lrESGC, 1)->CorrectionLineType, icllctNone);
  EXPECT_EQ(listing.GetLine(lrESGC, 2)->CorrectionLineType, icllctCorrectionDelta);
}

TEST_F(ECListingCalculation, EveryRowOfOneInvoiceMergesWhereTheCountryListsPerInvoice) {
  for (double amount : {10.0, 20.0, 30.0}) {
    auto row = ListingRow(QStringLiteral("LT1"), amount, iclltNormal, icltAcquisition);
    row->SupplierInvoiceNumber = QStringLiteral("S-9");
    row->SupplierName = QStringLiteral("Supplier");
    row->InvoiceNumber = QStringLiteral("I-9");
    row->InvoiceDate = EncodeDate(2014, 5, 2);
    Document(std::move(row));
  }
  listing.CalculateListingNew(nullptr, icltAcquisition, vrdShowAll, laLV, false);
  ASSERT_EQ(listing.GetNumberOfLines(laLV), 1);
  EXPECT_DOUBLE_EQ(listing.GetLine(laLV, 1)->Amount, 60);
  EXPECT_EQ(listing.GetLine(laLV, 1)->AggregatedLinesCount, 3);
}

TEST_F(ECListingCalculation, WithoutACompanyNothingIsAskedAndTheListIsCleared) {
  AddListingLine(listing, laNL, QStringLiteral("FR1"), 1);
  listing.SetUserID(-1);
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false);
  EXPECT_EQ(listing.GetNumberOfLines(laNL), 0);
  EXPECT_EQ(warehouse->QueriesMade, 0);
  EXPECT_EQ(listing.GetCorrectionECListingCount(1, laNL, icltSales, 0, 0), 0);
}

TEST_F(ECListingCalculation, TheFinishedListingIsHandedOverWithItsRecords) {
  Document(ListingRow(QStringLiteral("FR1"), 12.5, iclltTriangulation));
  listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, true);
  ASSERT_EQ(warehouse->HandedOver.size(), 1u);
  EXPECT_EQ(warehouse->HandedOver[0].ListingLineTypeText, QStringLiteral("Triangulation"));
  EXPECT_EQ(warehouse->HandedOver[0].Record, listing.GetLine(laNL, 1)->WriteToText());
  EXPECT_EQ(listing.ActiveXTableName(), QStringLiteral("#ECListing"));
}

TEST(ECListingWithoutWarehouse, ACalculationSaysThatNoWarehouseIsConnected) {
  TECListing listing;
  EXPECT_THROW(listing.CalculateListingNew(nullptr, icltSales, vrdShowAll, laNL, false), Exception);
}

TEST(ECListingLines, GetLineAndDeleteLineRefuseWhatIsNotThere) {
  TECListing listing;
  AddListingLine(listing, laBE, QStringLiteral("FR1"), 1, iclltNormal, true, EncodeDate(2014, 1, 1) + 0.5);
  EXPECT_THROW(listing.GetLine(laBE, 0), Exception);
  EXPECT_THROW(listing.GetLine(laBE, 2), Exception);
  TICListingLine other(icltSales, iclltNormal, false);
  other.VATNumber = QStringLiteral("FR1");
  EXPECT_THROW(listing.DeleteLine(laBE, other), Exception);
  TICListingLine same(icltSales, iclltNormal, true);
  same.VATNumber = QStringLiteral(" fr1");
  same.CorrectionDate = EncodeDate(2014, 1, 1);
  listing.DeleteLine(laBE, same);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 0);
}

TEST(ECListingText, TheTextFileNamesItselfAndListsEachLine) {
  TECListing listing;
  FillSmallListing(listing, laNL);
  const QString folder = NewTempFolder(QStringLiteral("txt"));
  listing.SaveAsTXT(laNL, folder + QStringLiteral("/EC listing Q2.txt"));
  QFile file(folder + QStringLiteral("/EC listing Q2.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ExpectMatchesGolden(file.readAll(), QStringLiteral("ec_listing/tests/data/nl_listing.txt"));
  TECListing empty;
  empty.SaveAsTXT(laNL, folder + QStringLiteral("/empty.txt"));
  QFile emptyFile(folder + QStringLiteral("/empty.txt"));
  ASSERT_TRUE(emptyFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(emptyFile.readAll(), QByteArray("empty\r\n\r\n"));
}

TEST(ECListingGrouping, LineTypesOfOneGroupFormOneLineWithTheirSumsKeptApart) {
  TECListing listing;
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 10.004, iclltNormal);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 5, iclltTransfers);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 2, iclltIncludeICGoodsAfterExemptedImport);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 7, iclltTriangulation);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 4, iclltServiceReversed);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 8, iclltTriangulationPurchaseEndCustomer);
  const QString key = QStringLiteral("1,5,6,7|2|3");
  ASSERT_EQ(listing.GetNumberOfLines(laDK, key, rtNormal, 2), 2);
  const TICListingLine* goods = listing.GetLine(laDK, 1, key, rtNormal, 2);
  EXPECT_EQ(goods->ListingLineType, iclltNormal);
  EXPECT_DOUBLE_EQ(goods->Amount, 17);
  EXPECT_DOUBLE_EQ(goods->GetGroupedSumAmount(iclltNormal, 0), 10.004);
  EXPECT_DOUBLE_EQ(goods->GetGroupedSumAmount(iclltTransfers, 0), 5);
  EXPECT_DOUBLE_EQ(goods->CalculateSumForGroupingKey(QStringLiteral("1+5+6+7"), 0), 17.004);
  EXPECT_EQ(listing.GetLine(laDK, 2, key, rtNormal, 2)->ListingLineType, iclltTriangulation);
  EXPECT_EQ(listing.GetNumberOfLines(laDK, QString(), rtNormal, 2), 6);
}

TEST(ECListingGrouping, TheGroupedLinesFollowLinesAddedAfterTheyWereBuilt) {
  TECListing listing;
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 10);
  const QString key = QStringLiteral("1,2,3,5,6,7");
  ASSERT_EQ(listing.GetNumberOfLines(laDK, key, rtNormal, 0), 1);
  AddListingLine(listing, laDK, QStringLiteral("DE1"), 20);
  EXPECT_EQ(listing.GetNumberOfLines(laDK, key, rtNormal, 0), 2);
}

TEST(ECListingGrouping, SalesAndAcquisitionPartsOfAKeyApplyToTheirListingTypes) {
  TECListing listing;
  AddListingLine(listing, laES, QStringLiteral("FR1"), 10, iclltTransfersAfterExemptedImport);
  auto acquisition = std::make_unique<TICListingLine>(icltAcquisition, iclltTransfersAfterExemptedImport, false);
  acquisition->VATNumber = QStringLiteral("FR2");
  acquisition->Amount = 3;
  listing.AddLine(laES, std::move(acquisition));
  auto combined = std::make_unique<TICListingLine>(icltCombined, iclltNormal, false);
  combined->VATNumber = QStringLiteral("FR3");
  listing.AddLine(laES, std::move(combined));
  const QString key = QStringLiteral("S=1,5|2|3|6,7/P=1,5|3");
  ASSERT_EQ(listing.GetNumberOfLines(laES, key, rtNormal, 2), 1);
  EXPECT_EQ(listing.GetLine(laES, 1, key, rtNormal, 2)->ListingLineType, iclltTransfersAfterExemptedImport);
}

}  // namespace
