#include "listings/formats/fixed_width/ec_listing_fixed_format.h"

#include "listings/formats/fixed_width/es_model349_file.h"
#include "listings/formats/fixed_width/fi_tagged_file.h"
#include "listings/listing_file.h"
#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// Positions count from 1 as the file layouts give them.
QString Field(const QString& record, int from, int to) { return record.mid(from - 1, to - from + 1); }

class FixedFormatFile : public ::testing::Test {
 protected:
  void SetUp() override {
    listing.SetUserID(3);
    listing.SetStartDate(EncodeDate(2014, 4, 1));
    listing.SetEndDate(EncodeDate(2014, 6, 30));
    warehouse->Company.Name = QStringLiteral("Dovrin & Söhne NV");
    warehouse->Company.Address = QStringLiteral("Kerkstraat 12");
    warehouse->Company.ZIP = QStringLiteral("2000");
    warehouse->Company.City = QStringLiteral("Antwerpen");
    for (const auto& [country, number] : {std::pair{"BE", "BE0123456749"}, std::pair{"FI", "FI12345671"}}) {
      TVATNumbers registration;
      registration.Country = QString::fromLatin1(country);
      registration.VATNumber = QString::fromLatin1(number);
      warehouse->CompanyVATNumbers.push_back(registration);
    }
  }

  QStringList Records(TCountry country, const QStringList& settings) {
    QStringList records;
    GetInFixedFormat(listing, country, &settings, records);
    return records;
  }

  TInstalledListingWarehouse warehouse;
  TECListing listing;
};

TEST_F(FixedFormatFile, DanishFilesOfBothLayoutsAreTheReviewedFiles) {
  FillSmallListing(listing, laDK);
  for (const auto& [year, file] : {std::pair{2014, "dk_2010.txt"}, std::pair{2009, "dk_2009.txt"}}) {
    const QStringList settings = DialogSettings({{"EditVATNumber", QStringLiteral("DK 12.34.56.78")},
                                                 {"DateTimePickerEndDate", Serial(year, 6, 30)}});
    const QStringList records = Records(laDK, settings);
    // Records 00, 01 and 10 hold 80 characters; the line records 02 hold 89 from 2010.
    for (const QString& record : records)
      EXPECT_EQ(record.size(), year > 2009 && record.startsWith(QLatin1String("02")) ? 89 : 80) << record.toStdString();
    EXPECT_EQ(Field(records.first(), 3, 10), QStringLiteral("12345678"));
    ExpectMatchesGolden(FixedFormatFileBytes(laDK, records), QStringLiteral("formats/fixed_width/tests/data/") + QLatin1String(file));
  }
}

TEST_F(FixedFormatFile, DanishRecordsUntil2009SignCorrectionsAndCountEveryLine) {
  AddListingLine(listing, laDK, QStringLiteral("DE1"), 100, iclltNormal, true);
  AddListingLine(listing, laDK, QStringLiteral("FR1"), 40, iclltTriangulation);
  const QStringList records = Records(laDK, DialogSettings({{"DateTimePickerEndDate", QStringLiteral("x")}}));
  ASSERT_EQ(records.size(), 5);
  EXPECT_EQ(Field(records[2], 13, 18), QStringLiteral("991230"));
  EXPECT_EQ(Field(records[2], 41, 56), QStringLiteral("000000000000100-"));
  EXPECT_EQ(Field(records[3], 41, 56), QStringLiteral("000000000000000+"));
  EXPECT_EQ(Field(records[3], 58, 73), QStringLiteral("000000000000040+"));
  EXPECT_EQ(Field(records[4], 3, 11), QStringLiteral("000000002"));
  EXPECT_EQ(Field(records[4], 12, 27), QStringLiteral("000000000000060-"));
}

TEST_F(FixedFormatFile, TheBelgianFileIsTheReviewedFileAndItsTrailerAgreesWithItsRecords) {
  FillSmallListing(listing, laBE, false);
  const QStringList records = Records(laBE, {});
  for (const QString& record : records) EXPECT_EQ(record.size(), 128) << record.toStdString();
  double sum = 0;
  for (int i = 2; i < records.size() - 1; ++i) sum += Field(records[i], 106, 118).remove(QLatin1Char(' ')).toDouble();
  EXPECT_EQ(Field(records.last(), 106, 118).remove(QLatin1Char(' ')).toDouble(), sum);
  EXPECT_EQ(Field(records[5], 106, 118), QStringLiteral("-       10040"));
  EXPECT_EQ(Field(records[5], 119, 123), QStringLiteral("12014"));
  EXPECT_EQ(Field(records[1], 91, 102), QStringLiteral("BE0123456749"));
  ExpectMatchesGolden(FixedFormatFileBytes(laBE, records), QStringLiteral("formats/fixed_width/tests/data/be.txt"));
}

TEST_F(FixedFormatFile, BelgianRecordsStopAtACustomerWithoutVATNumberOrADeclarantWithoutRegistration) {
  FillSmallListing(listing, laBE);
  QStringList records;
  try {
    GetInFixedFormat(listing, laBE, nullptr, records);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Could not create EC Sales Listing. No vat number found for customer No Number Ltd"));
  }
  EXPECT_EQ(records.size(), 6);
  warehouse->CompanyVATNumbers.clear();
  records.clear();
  EXPECT_THROW(GetInFixedFormat(listing, laBE, nullptr, records), Exception);
  EXPECT_EQ(records.size(), 1);
}

TEST(FixedFormatHelpers, AmountsOfTheDanishAndBelgianRecords) {
  EXPECT_EQ(TDKReturns::FormatQuarterSalesDouble(-0.4, 16), QStringLiteral("000000000000000-"));
  EXPECT_EQ(TDKReturns::FormatQuarterSalesDouble(2.5, 16), QStringLiteral("000000000000002+"));
  EXPECT_EQ(TDKReturns::FormatQuarterSalesDouble(3.5, 16), QStringLiteral("000000000000004+"));
  EXPECT_EQ(TBEReturns::FormatQuarterSalesDouble(-12.5, 13), QStringLiteral("-        1250"));
  EXPECT_EQ(TBEReturns::FormatQuarterSalesDouble(0.125, 13), QStringLiteral("           12"));
  EXPECT_EQ(TBEReturns::FormatPeriodField(EncodeDate(2014, 5, 15)), QStringLiteral("22014"));
  EXPECT_EQ(TDKReturns::FormatVATNumber(QStringLiteral("DK 12.34 56 78")), QStringLiteral("12345678"));
}

TEST_F(FixedFormatFile, TheFinnishFileIsTheReviewedFile) {
  FillSmallListing(listing, laFI, false);
  const QStringList records = Records(laFI, DialogSettings({{"txtBusinessID", QStringLiteral("1234567-1")}}));
  EXPECT_EQ(records.last(), QStringLiteral("999:2\r\n"));
  ExpectMatchesGolden(FixedFormatFileBytes(laFI, records), QStringLiteral("formats/fixed_width/tests/data/fi.txt"));
}

TEST_F(FixedFormatFile, AFinnishFileOfCorrectionsOnlyHasOneHeaderWithTheCompanysBusinessID) {
  AddListingLine(listing, laFI, QStringLiteral("SE1"), 12.5, iclltNormal, true, EncodeDate(2014, 3, 3));
  const QStringList records = Records(laFI, {});
  ASSERT_EQ(records.size(), 3);
  EXPECT_TRUE(records[0].contains(QStringLiteral("010:1234567-1\r\n")));
  EXPECT_TRUE(records[1].contains(QStringLiteral("410:1250\r\n")));
  EXPECT_TRUE(records[1].contains(QStringLiteral("453:3/2014\r\n")));
  EXPECT_TRUE(records[1].contains(QStringLiteral("104:\r\n")));
  EXPECT_EQ(records[2], QStringLiteral("999:1\r\n"));
  TECListing empty;
  QStringList none;
  GetInFixedFormat(empty, laFI, nullptr, none);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(FormatFinnishBusinessID(QStringLiteral("fi12345671")), QStringLiteral("1234567-1"));
  EXPECT_EQ(FormatFinnishBusinessID(QStringLiteral("1234567-1")), QStringLiteral("1234567-1"));
}

QStringList SpanishSettings(const QString& year) {
  return DialogSettings({{"EditReturnYear", year},
                         {"EditVatNumber", QStringLiteral("ES B-12345678")},
                         {"EditName", QStringLiteral("Café & Co")},
                         {"cboTransMissionType", QStringLiteral("1")},
                         {"EditPhoneNumber", QStringLiteral("912345678")},
                         {"EditContactName", QStringLiteral("José Núñez")},
                         {"EditReferenceNumber", QStringLiteral("4711")},
                         {"chkSpecialDeclarationType", QStringLiteral("1")},
                         {"rbReplacementDeclaration", QStringLiteral("1")},
                         {"EditOldDeclarationReference", QStringLiteral("42")},
                         {"cbQuarterlyDeclaration", QStringLiteral("1")},
                         {"cboQuarter", QStringLiteral("1")},
                         {"EditAgentVatNumber", QStringLiteral("ES12345678Z")},
                         {"EditAgentName", QStringLiteral("Gestoría (Ñ)")},
                         {"EditZip", QStringLiteral("31001")},
                         {"EditCity", QStringLiteral("Pamplona")}});
}

TEST_F(FixedFormatFile, SpanishModel349FilesAreTheReviewedFiles) {
  FillSmallListing(listing, lrESNV);
  TICListingLine& correction = *listing.GetLine(lrESNV, 4);
  correction.AddToOriginalAmount(iclltNormal, 300);
  correction.AddToCorrectAmount(iclltNormal, 199.6);
  for (const auto& [year, file] : {std::pair{"2014", "es349_2014.txt"}, std::pair{"2009", "es349_2009.txt"}}) {
    const QStringList settings = SpanishSettings(QString::fromLatin1(year));
    QStringList records;
    GetAsBOE(listing, lrESNV, &settings, records);
    EXPECT_EQ(records.first().size(), 500);
    for (int i = 1; i < records.size(); ++i) EXPECT_EQ(records[i].size(), QLatin1String(year) == QLatin1String("2009") ? 250 : 500);
    ExpectMatchesGolden(TNationalFileEncoder::ForCodePage(kLatin1CodePage).EncodeLines(records), QStringLiteral("formats/fixed_width/tests/data/") + QLatin1String(file));
  }
}

TEST_F(FixedFormatFile, SpanishRecordsFollowThePositionsOfTheModel) {
  AddListingLine(listing, laES, QStringLiteral("FR12345678901"), 987.5, iclltNormal, false, 0, QStringLiteral("Café & Co"));
  const QStringList settings = SpanishSettings(QStringLiteral("2014"));
  QStringList records;
  GetAsBOE(listing, laES, &settings, records);
  ASSERT_EQ(records.size(), 2);
  const QString& declarant = records[0];
  EXPECT_EQ(Field(declarant, 9, 17), QStringLiteral("B12345678"));
  EXPECT_EQ(Field(declarant, 58, 58), QStringLiteral("T"));
  EXPECT_EQ(Field(declarant, 121, 122), QStringLiteral(" S"));
  EXPECT_EQ(Field(declarant, 123, 135), QStringLiteral("3490000000042"));
  EXPECT_EQ(Field(declarant, 136, 137), QStringLiteral("2T"));
  EXPECT_EQ(Field(declarant, 138, 146), QStringLiteral("000000001"));
  const QString& operation = records[1];
  EXPECT_EQ(Field(operation, 76, 77), QStringLiteral("FR"));
  EXPECT_EQ(Field(operation, 93, 132), QStringLiteral("CAFE   CO").leftJustified(40));
  EXPECT_EQ(Field(operation, 133, 133), QStringLiteral("E"));
  EXPECT_EQ(Field(operation, 134, 146), QStringLiteral("0000000098750"));
  const QStringList plain = DialogSettings({{"EditVatNumber", QStringLiteral("B12345678")}, {"EditReturnYear", QStringLiteral("2014")}});
  GetAsBOE(listing, laES, &plain, records);
  EXPECT_EQ(Field(records[0], 9, 17), QStringLiteral("12345678 "));
  EXPECT_EQ(Field(records[0], 136, 137), QStringLiteral("0A"));
}

TEST_F(FixedFormatFile, ASpanishAcquisitionWithoutOperationKeyIsRefusedInsteadOfShiftingTheRecord) {
  auto acquisition = std::make_unique<TICListingLine>(icltAcquisition, iclltTriangulation, false);
  acquisition->VATNumber = QStringLiteral("FR1");
  acquisition->Amount = 10;
  listing.AddLine(laES, std::move(acquisition));
  listing.SetStartDate(EncodeDate(2011, 4, 1));
  const QStringList settings = SpanishSettings(QStringLiteral("2011"));
  QStringList records;
  EXPECT_THROW(GetAsBOE(listing, laES, &settings, records), Exception);
}

}  // namespace
