#include "listings/local_listing/local_listing.h"

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "listings/local_listing/local_listing_national_files.h"
#include "listings/local_listing/reverse_charge_listing.h"
#include "listings/listing_file.h"
#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

TLocalListingRecord LocalRow(const QString& vat, double exclVAT, double vat_, TLocalListingLineType type = locSales,
                             int month = 0, const QString& zip = QString()) {
  TLocalListingRecord row;
  row.VATNumberCustomer = vat;
  row.TotalValueExclVAT = exclVAT;
  row.TotalVAT = vat_;
  row.TotalValue = exclVAT + vat_;
  row.ListingLineType = type;
  row.TransactionDateMonth = month;
  row.TransactionDateYear = month == 0 ? 0 : 2014;
  row.ZIP = zip;
  row.Name = QStringLiteral("Client ") + vat;
  return row;
}

class LocalListingCalculation : public ::testing::Test {
 protected:
  void SetUp() override {
    listing.SetUserID(5);
    reverse.SetUserID(5);
  }
  TInstalledListingWarehouse warehouse;
  TLocalListing listing;
  TReverseChargeListing reverse;
};

TEST_F(LocalListingCalculation, RowsOfOnePartnerAndTypeMergeWhileBritishMonthsStayApart) {
  warehouse->LocalRows.push_back(LocalRow(QStringLiteral("BE0123456749"), 100, 21, locSales, 0, QStringLiteral("1000")));
  warehouse->LocalRows.push_back(LocalRow(QStringLiteral("BE0123456749"), 50, 10.5, locSales, 0, QStringLiteral("2000")));
  warehouse->LocalRows.push_back(LocalRow(QStringLiteral("BE0123456749"), 7, 0, locPurchases));
  listing.CalculateListing(nullptr, locCombined, laBE);
  ASSERT_EQ(listing.GetNumberOfLines(laBE), 2);
  EXPECT_DOUBLE_EQ(listing.GetLine(laBE, 1)->AmountExclVAT, 150);
  EXPECT_DOUBLE_EQ(listing.GetLine(laBE, 1)->TotalSalesAmount, 181.5);
  EXPECT_EQ(listing.GetLine(laBE, 1)->Zip, QStringLiteral("1000"));
  warehouse->LocalRows = {LocalRow(QStringLiteral("GB1"), 1, 0, locSales, 1), LocalRow(QStringLiteral("GB1"), 2, 0, locSales, 2)};
  listing.CalculateListing(nullptr, locSales, laGB);
  EXPECT_EQ(listing.GetNumberOfLines(laGB), 2);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 2);
  listing.SetUserID(-1);
  listing.CalculateListing(nullptr, locSales, laBE);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 0);
}

TEST_F(LocalListingCalculation, ChangingAVATNumberMergesExactlyTheLinesThatNowCarryIt) {
  for (const char* vat : {"BE1", "be2", "BE3", "BE2", "BE4", "BE2"}) {
    auto line = std::make_unique<TLocalListingLine>();
    line->VATNumberCustomer = QString::fromLatin1(vat);
    line->AmountExclVAT = 10;
    listing.AddLine(laBE, std::move(line));
  }
  listing.ChangeVATNumber(laBE, 1, QStringLiteral("BE1"), QStringLiteral("BE2"));
  ASSERT_EQ(listing.GetNumberOfLines(laBE), 3);
  EXPECT_DOUBLE_EQ(listing.GetLine(laBE, 1)->AmountExclVAT, 40);
  EXPECT_EQ(listing.GetLine(laBE, 2)->VATNumberCustomer, QStringLiteral("BE3"));
  EXPECT_EQ(listing.GetLine(laBE, 3)->VATNumberCustomer, QStringLiteral("BE4"));
  listing.RemoveLine(laBE, 9);
  EXPECT_EQ(listing.GetNumberOfLines(laBE), 3);
  EXPECT_THROW(listing.DeleteLine(laBE, TLocalListingLine()), Exception);
}

TEST_F(LocalListingCalculation, TheBritishBulkFileHasAColumnPerMonthOfThePeriod) {
  warehouse->LocalRows = {LocalRow(QStringLiteral("GB111"), 10.5, 0, locSales, 11), LocalRow(QStringLiteral("GB111"), 4, 0, locSales, 1),
                          LocalRow(QStringLiteral("GB 222"), 3, 0, locSales, 12), LocalRow(QStringLiteral("GB222"), 2, 0, locSales, 12),
                          LocalRow(QStringLiteral("FR9"), 99, 0, locSales, 12)};
  listing.CalculateListing(nullptr, locSales, laGB);
  const QStringList settings = DialogSettings({{"EditVATNumber", QStringLiteral("GB123456789")},
                                               {"DateTimePickerStartDate", Serial(2013, 11, 1)},
                                               {"DateTimePickerEndDate", Serial(2014, 1, 31)}});
  QStringList file;
  listing.GetInCSV(laGB, &settings, file);
  EXPECT_EQ(file, QStringList({QStringLiteral("HMRC_VAT_RCSL_BULK_SUBMISSION_FILE"), QStringLiteral("123456789,01112013,31012014"),
                               QStringLiteral("111,11,0,4"), QStringLiteral(" 222,0,3,0"), QStringLiteral("222,0,2,0")}));
  auto manual = std::make_unique<TLocalListingLine>();
  manual->VATNumberCustomer = QStringLiteral("GB333");
  listing.AddLine(laGB, std::move(manual));
  file.clear();
  EXPECT_THROW(listing.GetInCSV(laGB, &settings, file), Exception);
}

TEST_F(LocalListingCalculation, TheRomanianFileNamesItsPartnersAndListsTheirAmounts) {
  warehouse->LocalRows = {LocalRow(QStringLiteral("RO123"), 1000, 190), LocalRow(QStringLiteral("RO456"), 10, 1.9),
                          LocalRow(QStringLiteral("RO789"), 55.5, 0, locPurchases), LocalRow(QStringLiteral("HU1"), 5, 1)};
  warehouse->CompanyNames.insert(QStringLiteral("RO123"), QStringLiteral("Client #1 SRL"));
  warehouse->SupplierNames.insert(QStringLiteral("RO0789"), QStringLiteral("Furnizor Ș.A."));
  listing.CalculateListing(nullptr, locCombined, laRO);
  const QStringList settings = DialogSettings({{"EditDeclarationYear", QStringLiteral("14")},
                                               {"EditDeclarationSemester", QStringLiteral("1")},
                                               {"EditVATNumber", QStringLiteral("RO 1234.567")},
                                               {"EditName", QStringLiteral("Dovrin SRL")},
                                               {"EditReprVATNumber", QStringLiteral("RO 99.88")}});
  QStringList file;
  listing.GetInCSV(laRO, &settings, file);
  ExpectMatchesGolden(TNationalFileEncoder(laRO).EncodeLines(file), QStringLiteral("local_listing/tests/data/ro_local.txt"));
  EXPECT_EQ(file[1].left(12), QStringLiteral("0014,#S1#,##"));
  EXPECT_EQ(file[2], QStringLiteral("123,#Client  1 SRL#"));
  EXPECT_EQ(file[3], QStringLiteral("789,#Furnizor Ș.A.#"));
  EXPECT_EQ(file[4], QStringLiteral("STOP1"));
}

TEST(LocalListingDateColumn, SpainAndRomaniaFilterOnTheInvoiceDateUnlessTheSettingNamesThem) {
  EXPECT_EQ(TLocalLisingHelper::GetLocalListingDateCriterium(laES), QStringLiteral(" [Invoice Properties].[Invoice Date] "));
  EXPECT_EQ(TLocalLisingHelper::GetLocalListingDateCriterium(lrESGC), QStringLiteral(" Documents.[Transaction Date] "));
  EXPECT_EQ(TLocalLisingHelper::GetLocalListingDateCriterium(laBE), QStringLiteral(" Documents.[Transaction Date] "));
  const auto table = InstallFakeSettingsWarehouse();
  TReportingSettings settings;
  ASSERT_TRUE(settings.SetReportingSetting(rsLocalListingForceTransactionDate, QStringLiteral("es ; RO;")));
  SetGlobalReportingSettings(&settings);
  EXPECT_EQ(TLocalLisingHelper::GetLocalListingDateCriterium(laES), QStringLiteral(" Documents.[Transaction Date] "));
  EXPECT_EQ(TLocalLisingHelper::GetLocalListingDateCriterium(laRO), QStringLiteral(" Documents.[Transaction Date] "));
  SetGlobalReportingSettings(nullptr);
}

QStringList BelgianSettings(const QString& year) {
  return DialogSettings({{"EditVATNumber", QStringLiteral("BE0123456749")},
                         {"EditReferenceNr", QStringLiteral("CL-2014-1")},
                         {"EditRepresentativeID", QStringLiteral("R1")},
                         {"DateTimePickerSubscriptionDate", Serial(2015, 3, 2)},
                         {"EditName", QStringLiteral("Dovrin & Fils <SA>")},
                         {"EditAddress", QStringLiteral("Rue Łódź 1")},
                         {"EditCity", QStringLiteral("Liège")},
                         {"EditZip", QStringLiteral("4000")},
                         {"ReturnCountry", QStringLiteral("BE")},
                         {"EditDeclarationYear", year}});
}

TEST_F(LocalListingCalculation, TheBelgianClientListingIsTheReviewedFile) {
  warehouse->LocalRows = {LocalRow(QStringLiteral("BE123456789"), 1000.4, 210.1), LocalRow(QStringLiteral("BE0987654321"), 50, 10.5)};
  listing.CalculateListing(nullptr, locSales, laBE);
  const QStringList settings = BelgianSettings(QStringLiteral("2014"));
  const QByteArray xml = GenerateXML(listing, laBE, &settings);
  ExpectMatchesGolden(xml, QStringLiteral("local_listing/tests/data/be_vatlist.xml"));
  TDomDocument document;
  ASSERT_TRUE(document.LoadXmlBytes(xml));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//*[local-name()='ClientList'][1]/*/*[local-name()='VATNum']")).Text(),
            QStringLiteral("0123456789"));
  EXPECT_TRUE(xml.contains(" xsi:schemaLocation=\"http://www.minfin.fgov.be/VatList VatList-11.xsd\" xmlns:xsi="));
  const QStringList old = BelgianSettings(QStringLiteral("2008"));
  EXPECT_FALSE(GenerateXML(listing, laBE, &old).contains("schemaLocation"));
  EXPECT_TRUE(GenerateXML(listing, laNL, &old).isEmpty());
  QStringList noReference = settings;
  SetDialogSetting(noReference, QStringLiteral("EditReferenceNr"), QString());
  EXPECT_THROW(GenerateXML(listing, laBE, &noReference), Exception);
}

TEST_F(LocalListingCalculation, TheSpanish347FileListsLinesAboveTheThreshold) {
  warehouse->LocalRows = {LocalRow(QStringLiteral("ES12345678Z"), 3005.06, 0, locSales, 0, QStringLiteral("8")),
                          LocalRow(QStringLiteral("ES87654321X"), 3005.07, 0, locSales, 0, QStringLiteral(" 28001")),
                          LocalRow(QStringLiteral("FR12345678901"), 5000, 0, locPurchases)};
  listing.CalculateListing(nullptr, locCombined, laES);
  const QStringList settings = DialogSettings({{"EditVATNumber", QStringLiteral("ES-B12345678")},
                                               {"EditDeclarationYear", QStringLiteral("2014")},
                                               {"EditName", QStringLiteral("Dovrin SL")},
                                               {"cboTransMissionType", QStringLiteral("0")},
                                               {"edReferenceNumberSuffix", QStringLiteral("0000000001")}});
  const QString text = SaveAsFixedFormat(listing, laES, &settings);
  ExpectMatchesGolden(TNationalFileEncoder::ForCodePage(kLatin1CodePage).Encode(text), QStringLiteral("local_listing/tests/data/es347.txt"));
  const QStringList records = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(records.size(), 3);
  for (const QString& record : records) EXPECT_EQ(record.size(), 500);
  EXPECT_EQ(records[0].mid(8, 9), QStringLiteral("B12345678"));
  EXPECT_EQ(records[0].mid(135, 9), QStringLiteral("000000002"));
  EXPECT_EQ(records[1].mid(17, 9), QStringLiteral("87654321X"));
  EXPECT_EQ(records[1].mid(76, 4), QStringLiteral("28  "));
  EXPECT_EQ(records[1].mid(82, 15), QStringLiteral("000000000300507"));
  EXPECT_EQ(records[2].mid(17, 9), QStringLiteral("345678901"));
  EXPECT_EQ(records[2].mid(76, 4), QStringLiteral("99FR"));
  EXPECT_EQ(records[2].mid(81, 1), QStringLiteral("A"));
  EXPECT_TRUE(SaveAsFixedFormat(listing, laBE, &settings).isEmpty());
}

TEST_F(LocalListingCalculation, ReverseChargeRowsMergePerPartnerTypeAndMonth) {
  auto row = [](const QString& vat, double basis, TLocalListingLineType type, int month) {
    TReverseChargeListingRecord r;
    r.VATNumber = vat;
    r.TaxableBasis = basis;
    r.VATReversed = basis / 5;
    r.ListingLineType = type;
    r.TransactionDateMonth = month;
    r.Country = laGB;
    return r;
  };
  warehouse->ReverseChargeRows = {row(QStringLiteral("GB1"), 100, locSales, 4), row(QStringLiteral("GB1"), 50, locSales, 4),
                                  row(QStringLiteral("GB1"), 25, locSales, 5), row(QStringLiteral("GB1"), 7, locPurchases, 4)};
  reverse.CalculateListing(nullptr, locCombined, laGB);
  ASSERT_EQ(reverse.GetNumberOfLines(laGB), 3);
  EXPECT_DOUBLE_EQ(reverse.GetLine(laGB, 1)->TaxableBasis, 150);
  EXPECT_DOUBLE_EQ(reverse.GetLine(laGB, 1)->VATReversed, 30);
  EXPECT_EQ(reverse.GetLine(laGB, 1)->Country, laGB);
  const QStringList settings = DialogSettings({{"EditVATNumber", QStringLiteral("123456789")},
                                               {"DateTimePickerStartDate", Serial(2014, 4, 1)},
                                               {"DateTimePickerEndDate", Serial(2014, 6, 30)}});
  QStringList file;
  reverse.GetInCSV(laGB, &settings, file);
  EXPECT_EQ(file.last(), QStringLiteral("1,157,25,0"));
  QStringList other{QStringLiteral("kept")};
  reverse.GetInCSV(laFR, &settings, other);
  EXPECT_EQ(other, QStringList{QStringLiteral("kept")});
  const TReverseChargeListingLine fresh;
  EXPECT_EQ(fresh.AsText(), QStringLiteral("\t0.00\t0.00\tOut\t\t\t"));
}

TEST_F(LocalListingCalculation, TheTextFilesNameTheirFileAndListTheLines) {
  warehouse->LocalRows = {LocalRow(QStringLiteral("BE1"), 1.5, 0.25)};
  listing.CalculateListing(nullptr, locSales, laBE);
  const QString path = NewTempFolder(QStringLiteral("txt")) + QStringLiteral("/Local 2014.txt");
  ASSERT_TRUE(listing.SaveAsTXT(laBE, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Local 2014\r\n\r\nVAT Number\tTotal Amount\tTotal Amount Excl VAT\tTotal Amount VAT\tIn/Out\t"
                                       "VAT Nr Check\tName\tName (check)\r\nBE1\t1.75\t1.5\t0.25\tOut\t\tClient BE1\t\r\n"));
  EXPECT_FALSE(listing.SaveAsTXT(laBE, path + QStringLiteral("/none/x.txt")));
}

}  // namespace
