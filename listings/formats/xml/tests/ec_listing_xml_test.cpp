#include "listings/formats/xml/ec_listing_xml.h"

#include "foundation/program_folders.h"
#include "listings/formats/xml/nl_returns.h"
#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// The settings a listing dialog hands over, with "&", quotes and non-Latin letters in the texts.
QStringList Settings(const QString& vatNumber, std::initializer_list<std::pair<const char*, QString>> more = {}) {
  QStringList list = DialogSettings({{"EditReturnYear", QStringLiteral("2014")},
                                     {"EditYear", QStringLiteral("2014")},
                                     {"EditVATNumber", vatNumber},
                                     {"cboQuarter", QStringLiteral("1")},
                                     {"cboQuarterValue", QStringLiteral("2. Quartal")},
                                     {"cboReturnPeriod", QStringLiteral("1")},
                                     {"cboMonth", QStringLiteral("5")},
                                     {"EditName", QStringLiteral("Dovrin & Söhne \"Ost\"")},
                                     {"EditCompanyName", QStringLiteral("Dovrin & Söhne \"Ost\"")},
                                     {"EditAddress", QStringLiteral("Hauptstraße 1")},
                                     {"EditStreet", QStringLiteral("Hauptstraße")},
                                     {"EditNr", QStringLiteral("1")},
                                     {"EditNumber", QStringLiteral("1")},
                                     {"EditZip", QStringLiteral("1010")},
                                     {"EditCity", QStringLiteral("Wien")},
                                     {"EditPhone", QStringLiteral("+43 1 234")},
                                     {"EditTelephone", QStringLiteral("+43 1 234")},
                                     {"EditContactName", QStringLiteral("Ana Kovač")},
                                     {"EditReporterName", QStringLiteral("Ana Kovač")},
                                     {"EditReferenceNr", QStringLiteral("REF-2014-07")},
                                     {"DateTimePickerStartDate", Serial(2014, 4, 1)},
                                     {"DateTimePickerEndDate", Serial(2014, 6, 30)},
                                     {"DateTimePickerCreationDate", Serial(2014, 7, 10)},
                                     {"DateTimePickerSubscriptionDate", Serial(2014, 7, 10)},
                                     {"ReturnCountry", QStringLiteral("AT")}});
  for (const auto& [name, value] : more) SetDialogSetting(list, QString::fromLatin1(name), value);
  return list;
}

QByteArray MessageOf(TCountry country, const QStringList& settings, bool withoutVATNumber = true) {
  TECListing listing;
  FillSmallListing(listing, country, withoutVATNumber);
  QByteArray xml;
  GetAsXML(listing, country, &settings, xml);
  return xml;
}

TDomDocument Parsed(const QByteArray& xml) {
  TDomDocument document;
  EXPECT_TRUE(document.LoadXmlBytes(xml)) << document.ParseError().Reason.toStdString();
  return document;
}

QString TextAt(const QByteArray& xml, const QString& path) { return Parsed(xml).SelectSingleNode(path).Text(); }

struct TGoldenMessage {
  const char* file;
  TCountry country;
  QString vatNumber;
  std::vector<std::pair<const char*, QString>> more;
  bool withoutVATNumber = true;
};

class ECListingMessageGolden : public ::testing::TestWithParam<TGoldenMessage> {};

TEST_P(ECListingMessageGolden, TheMessageOfTheSmallListingIsTheReviewedFile) {
  const TFixedMessageMoment moment;
  const TGoldenMessage& golden = GetParam();
  QStringList settings = Settings(golden.vatNumber);
  for (const auto& [name, value] : golden.more) SetDialogSetting(settings, QString::fromLatin1(name), value);
  ExpectMatchesGolden(MessageOf(golden.country, settings, golden.withoutVATNumber), QStringLiteral("formats/xml/tests/data/") + QLatin1String(golden.file));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ECListingMessageGolden,
    ::testing::Values(
        TGoldenMessage{"nl_icp.xml", laNL, QStringLiteral("NL001234567B01"),
                       {{"RadioGroupMediumTypeValue", QStringLiteral("Internet")}, {"EditBeconNr", QStringLiteral("123456")},
                        {"cbFiscalUnity", QStringLiteral("1")}, {"EditVATNrICT", QStringLiteral("NL009999999B01")}}},
        TGoldenMessage{"nl_icl.xml", laNL, QStringLiteral("NL001234567B01"),
                       {{"EditReturnYear", QStringLiteral("2009")}, {"cbFiscalUnity", QStringLiteral("0")}}},
        TGoldenMessage{"gb.xml", laGB, QStringLiteral("GB123456789"),
                       {{"EditBranch", QStringLiteral("000")}, {"EditCurrency", QStringLiteral("GBP")}},
                       false},
        TGoldenMessage{"ie.xml", laIE, QStringLiteral("IE1234567T"),
                       {{"RadioGroupLanguage", QStringLiteral("0")}, {"rbThirdYes", QStringLiteral("1")},
                        {"EditVATNrThird", QStringLiteral("IE7654321A")}, {"RadioGroupReturnType", QStringLiteral("1")},
                        {"cboReturnPeriodValue", QStringLiteral("2")}, {"RadioGroupNilReturn", QStringLiteral("0")}}},
        TGoldenMessage{"si.xml", laSI, QStringLiteral("SI12345678"), {}},
        TGoldenMessage{"at.xml", laAT, QStringLiteral("ATU36975500"),
                       {{"MaskEditTaxOfficeNr", QStringLiteral("12")}, {"MaskEditIDNr", QStringLiteral("4711")}}},
        TGoldenMessage{"cy.xml", laCY, QStringLiteral("CY12345678X"), {}},
        TGoldenMessage{"lu_2014.xml", laLU, QStringLiteral("LU12345678"),
                       {{"EditXMLAgentIdentifier", QStringLiteral("ab12")}, {"RadioGroupLanguage", QStringLiteral("0")},
                        {"EditTaxNumber", QStringLiteral("20001234567")}, {"ECListingType", QStringLiteral("0")},
                        {"cbQuarterlyDeclaration", QStringLiteral("1")}}},
        TGoldenMessage{"lu_2010.xml", laLU, QStringLiteral("LU12345678"),
                       {{"EditReturnYear", QStringLiteral("2011")}, {"EditXMLAgentIdentifier", QStringLiteral("ab12")},
                        {"EditTaxNumber", QStringLiteral("20001234567")}, {"ECListingType", QStringLiteral("3")},
                        {"cbMonthlyDeclaration", QStringLiteral("1")}, {"EditXMLAuthenticationCode", QStringLiteral("X&Y")}}},
        TGoldenMessage{"lu_old.xml", laLU, QStringLiteral("LU12345678"),
                       {{"EditReturnYear", QStringLiteral("2009")}, {"EditXMLAgentIdentifier", QStringLiteral("ab12")},
                        {"EditXMLAgentID", QStringLiteral("A1")}, {"ECListingType", QStringLiteral("0")},
                        {"cbYearlyDeclaration", QStringLiteral("1")}, {"EditXMLCurrency", QStringLiteral("EUR")}}},
        TGoldenMessage{"be.xml", laBE, QStringLiteral("BE0123456749"), {}},
        TGoldenMessage{"de.xml", laDE, QStringLiteral("de 123.456.789"),
                       {{"chkCorrection", QStringLiteral("0")}, {"EditParticipationNr", QStringLiteral("Z-1")}}},
        TGoldenMessage{"lt.xml", laLT, QStringLiteral("LT100001234567"),
                       {{"EditMxfdFile", QStringLiteral("FR0564.mxfd")}, {"EditTaxNumber", QStringLiteral("300123456")},
                        {"EditFax", QStringLiteral(" +370 5 1 ")}, {"EditEMail", QStringLiteral("info@example.lt")},
                        {"cbQuarterlyDeclaration", QStringLiteral("1")}}},
        TGoldenMessage{"cz.xml", laCZ, QStringLiteral("CZ 1234.5678"),
                       {{"cbCorporateBody", QStringLiteral("1")}, {"EditCorporateBodyName", QStringLiteral("Dovrin & syn")},
                        {"EditCorporateType", QStringLiteral("s.r.o.")}, {"EditStreetNr", QStringLiteral("12")},
                        {"EditBox", QStringLiteral("3a")}, {"EditSubscriberName", QStringLiteral("Nováková")},
                        {"EditSubscriberSurname", QStringLiteral("Jana")}, {"EditSubscriberPosition", QStringLiteral("jednatelka")},
                        {"EditSubscriberPhone", QStringLiteral("+420 2 1")},
                        {"DateTimePickerSubmissionDate", Serial(2014, 7, 10)}}},
        TGoldenMessage{"sk_2009.xml", laSK, QStringLiteral("SK2020123456"),
                       {{"EditReturnYear", QStringLiteral("2009")}, {"ReturnCountry", QStringLiteral("SK")},
                        {"rbTypeCorrection", QStringLiteral("1")}, {"EditNameLine1", QStringLiteral("Dovrin & syn")},
                        {"EditPhoneNrPrefix", QStringLiteral("2")}, {"EditPhoneNrSuffix", QStringLiteral("5555")},
                        {"EditMeno", QStringLiteral("Ján Novák")}, {"DateTimePickerAdditional", Serial(2010, 1, 20)}}},
        TGoldenMessage{"sk_2014.xml", laSK, QStringLiteral("SK2020123456"),
                       {{"ReturnCountry", QStringLiteral("SK")}, {"cboTaxOfficeValue", QStringLiteral(" Bratislava I ")},
                        {"rbTypeNormal", QStringLiteral("1")}, {"rbMonthly", QStringLiteral("1")},
                        {"EditNameLine1", QStringLiteral("Dovrin & syn")}, {"EditPhoneNrPrefix", QStringLiteral("2")},
                        {"EditPhoneNrSuffix", QStringLiteral("5555")}, {"EditRespPhoneNrPrefix", QStringLiteral("905")},
                        {"EditRespPhoneNrSuffix", QStringLiteral("123456")}, {"EditMeno", QStringLiteral("Ján Novák")}}}));

// The Latvian and Polish declarations, both report types.
struct TGoldenDeclaration {
  const char* file;
  TCountry country;
  int reportType;
};

class ECListingDeclarationGolden : public ::testing::TestWithParam<TGoldenDeclaration> {};

TEST_P(ECListingDeclarationGolden, TheDeclarationOfTheSmallListingIsTheReviewedFile) {
  const TGoldenDeclaration& golden = GetParam();
  TECListing listing;
  FillSmallListing(listing, golden.country);
  const QStringList settings = Settings(golden.country == laLV ? QStringLiteral("LV40003123456") : QStringLiteral("5260001246"),
                                        {{"EditTaxOfficeCode", QStringLiteral("1471")},
                                         {"EditPersonName", QStringLiteral("Kowalska")},
                                         {"EditPersonFirstname", QStringLiteral("Zofia")},
                                         {"EditPersonDateOfBirth", QStringLiteral("1970-03-21")},
                                         {"EditCountry", QStringLiteral("PL")},
                                         {"EditVoivodship", QStringLiteral("mazowieckie")},
                                         {"EditLocality", QStringLiteral("Łódź")}});
  QByteArray xml;
  bool alsoCorrections = false;
  GetAsXML(listing, golden.country, &settings, xml, golden.reportType, alsoCorrections);
  EXPECT_EQ(alsoCorrections, golden.reportType == 0);
  ExpectMatchesGolden(xml, QStringLiteral("formats/xml/tests/data/") + QLatin1String(golden.file));
}

INSTANTIATE_TEST_SUITE_P(Declarations, ECListingDeclarationGolden,
                         ::testing::Values(TGoldenDeclaration{"lv_ks_parsk.xml", laLV, 0},
                                           TGoldenDeclaration{"lv_kk_dokum.xml", laLV, 1},
                                           TGoldenDeclaration{"pl_vat_ue.xml", laPL, 0},
                                           TGoldenDeclaration{"pl_vat_uek.xml", laPL, 1}));

TEST(ECListingMessages, ValuesKeepTheirSpecialCharactersThroughEscapingAndEncoding) {
  // The Belgian message is ISO 8859-1: letters beyond it travel as character references.
  const QByteArray xml = MessageOf(laBE, Settings(QStringLiteral("BE0123456749"), {{"EditName", QStringLiteral("A&B <Ωmega> \"Ł\" 'x'")}}));
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  EXPECT_EQ(TextAt(xml, QStringLiteral("/*/*[local-name()='AgentRepr']/*/*[local-name()='Name']")),
            QStringLiteral("A&B <Ωmega> \"Ł\" 'x'"));
  EXPECT_FALSE(xml.contains("<Ωmega>"));
}

TEST(ECListingMessages, ACountryWithoutAMessageOrWithoutSettingsLeavesTheTextAsItWas) {
  TECListing listing;
  FillSmallListing(listing, laFR);
  const QStringList settings = Settings(QStringLiteral("FR1"));
  QByteArray xml("kept");
  GetAsXML(listing, laFR, &settings, xml);
  EXPECT_EQ(xml, QByteArray("kept"));
  GetAsXML(listing, laNL, nullptr, xml);
  EXPECT_EQ(xml, QByteArray("kept"));
  bool alsoCorrections = true;
  GetAsXML(listing, laLT, &settings, xml, 0, alsoCorrections);
  EXPECT_EQ(xml, QByteArray("kept"));
  EXPECT_FALSE(alsoCorrections);
}

TEST(ECListingMessages, AQuarterThatIsNotANumberIsRefused) {
  EXPECT_THROW(MessageOf(laGB, Settings(QStringLiteral("GB1"), {{"cboQuarter", QStringLiteral("x")}})), EConvertError);
}

TEST(DutchMessage, TheCorrectedPeriodIsTheCalendarQuarterOfTheCorrectionDate) {
  const struct {
    int month;
    const char* expected;
  } cases[] = {{1, "1401"}, {3, "1401"}, {4, "1402"}, {6, "1402"}, {7, "1403"}, {9, "1403"}, {10, "1404"}, {12, "1404"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TNLReturns::ConvertDateToTimeSpan(EncodeDate(2014, c.month, 15)), QLatin1String(c.expected)) << c.month;
  }
}

TEST(DutchMessage, CustomerNumbersLoseTheirCountryCodeAndSeparators) {
  EXPECT_EQ(TNLReturns::FormatVATNumber(QStringLiteral("nl 1234.56.789.B01")), QStringLiteral("123456789B01"));
  EXPECT_EQ(TNLReturns::FormatVATNumber(QStringLiteral("123456789")), QStringLiteral("123456789"));
  EXPECT_EQ(TNLReturns::FormatVATNumber(QStringLiteral("EL.123.456.789")), QStringLiteral("123456789"));
}

TEST(DutchMessage, AmountsAreRoundedHalfToEvenAndGroupsWithoutEntriesAreLeftOut) {
  TECListing listing;
  AddListingLine(listing, laNL, QStringLiteral("FR1"), 1234.5);
  AddListingLine(listing, laNL, QStringLiteral("FR2"), 1235.5);
  AddListingLine(listing, laNL, QStringLiteral("FR3"), -10.4, iclltNormal, true, EncodeDate(2014, 8, 1));
  const QStringList settings = Settings(QStringLiteral("nl001234567B01"));
  QByteArray xml;
  GetAsXML(listing, laNL, &settings, xml);
  const TDomDocument document = Parsed(xml);
  const auto amounts = document.SelectNodes(QStringLiteral("//*[local-name()='Bedrag']"));
  ASSERT_EQ(amounts.size(), 3u);
  EXPECT_EQ(amounts[0].Text(), QStringLiteral("-10"));
  EXPECT_EQ(amounts[1].Text(), QStringLiteral("1234"));
  EXPECT_EQ(amounts[2].Text(), QStringLiteral("1236"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//*[local-name()='Tijdvak']")).Text(), QStringLiteral("1403"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//*[local-name()='BTWIdentificatienummerOB']")).Text(), QStringLiteral("001234567B01"));
  EXPECT_TRUE(document.SelectSingleNode(QStringLiteral("//*[local-name()='IntracommunautaireABCLeveringen']")).IsNull());
}

TEST(BritishMessage, ACustomersLinesAddUpWithCorrectionsSubtracted) {
  TECListing listing;
  AddListingLine(listing, laGB, QStringLiteral("FR 12345678901"), 10);
  AddListingLine(listing, laGB, QStringLiteral("FR12345678901"), 5);
  AddListingLine(listing, laGB, QStringLiteral("fr12345678901"), 3, iclltNormal, true);
  AddListingLine(listing, laGB, QStringLiteral("FR12345678901"), 4, iclltTriangulation);
  AddListingLine(listing, laGB, QStringLiteral("DE1"), 1, iclltNormal, true);
  const QStringList settings = Settings(QStringLiteral("GB1"));
  QByteArray xml;
  GetAsXML(listing, laGB, &settings, xml);
  const auto lines = Parsed(xml).SelectNodes(QStringLiteral("//SubmissionLine"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].SelectSingleNode(QStringLiteral("CustomerVRN")).Text(), QStringLiteral(" 12345678901"));
  EXPECT_EQ(lines[0].SelectSingleNode(QStringLiteral("Value")).Text(), QStringLiteral("12.00"));
  EXPECT_EQ(lines[1].SelectSingleNode(QStringLiteral("Indicator")).Text(), QStringLiteral("2"));
  EXPECT_EQ(lines[2].SelectSingleNode(QStringLiteral("Value")).Text(), QStringLiteral("-1.00"));
  AddListingLine(listing, laGB, QStringLiteral("FR"), 1);
  EXPECT_THROW(GetAsXML(listing, laGB, &settings, xml), Exception);
  EXPECT_THROW(MessageOf(laGB, settings), Exception);  // the partner without a VAT number
}

TEST(IrishMessage, CorrectionLinesAreDeclaredWithTheirAmounts) {
  TECListing listing;
  AddListingLine(listing, laIE, QStringLiteral("FR1"), 1234.5);
  AddListingLine(listing, laIE, QStringLiteral("DE1"), -20, iclltNormal, true);
  const QStringList settings = Settings(QStringLiteral("IE1"), {{"RadioGroupReturnType", QStringLiteral("1")},
                                                                {"RadioGroupNilReturn", QStringLiteral("0")},
                                                                {"EditReturnYear", QStringLiteral("2009")}});
  QByteArray xml;
  GetAsXML(listing, laIE, &settings, xml);
  const auto details = Parsed(xml).SelectNodes(QStringLiteral("//LineItemDetails/Details"));
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].GetAttribute(QStringLiteral("valsupplies")), QStringLiteral("1235"));
  EXPECT_EQ(details[1].GetAttribute(QStringLiteral("custnumber")), QStringLiteral("DE1"));
  EXPECT_EQ(details[1].GetAttribute(QStringLiteral("valsupplies")), QStringLiteral("-20"));
  EXPECT_FALSE(details[0].HasAttribute(QStringLiteral("services")));
}

TEST(AustrianMessage, AmountsAreTenPositionsWithTheSignInFront) {
  TECListing listing;
  for (double amount : {1234.5, 1235.5, -5.0}) AddListingLine(listing, laAT, QStringLiteral("DE1"), amount, iclltService);
  const QStringList settings = Settings(QStringLiteral("ATU36975500"), {{"MaskEditTaxOfficeNr", QStringLiteral("12")},
                                                                        {"DateTimePickerStartDate", Serial(2009, 12, 31)}});
  QByteArray xml;
  GetAsXML(listing, laAT, &settings, xml);
  const TDomDocument document = Parsed(xml);
  const auto sums = document.SelectNodes(QStringLiteral("//SUM_BGL"));
  ASSERT_EQ(sums.size(), 3u);
  EXPECT_EQ(sums[0].Text(), QStringLiteral("0000001234"));
  EXPECT_EQ(sums[1].Text(), QStringLiteral("0000001236"));
  EXPECT_EQ(sums[2].Text(), QStringLiteral("-000000005"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//IDENTIFIKATIONSBEGRIFF")).Text(), QStringLiteral("12U36975500"));
  EXPECT_TRUE(document.SelectSingleNode(QStringLiteral("//SOLEI")).IsNull());
}

TEST(SlovenianMessage, PeriodDatesHaveTwoDigitMonthsAndCorrectionsTheirQuarter) {
  TECListing listing;
  AddListingLine(listing, laSI, QStringLiteral("AT1"), 10, iclltNormal, true, EncodeDate(2011, 12, 15));
  AddListingLine(listing, laSI, QStringLiteral("AT2"), 5, iclltNormal, true, EncodeDate(2011, 3, 31));
  const QStringList settings = Settings(QStringLiteral("SI1"), {{"DateTimePickerStartDate", Serial(2012, 1, 1)}});
  QByteArray xml;
  GetAsXML(listing, laSI, &settings, xml);
  const TDomDocument document = Parsed(xml);
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//H1_ReportingPeriodStart")).Text(), QStringLiteral("2012-01-01"));
  const auto quarters = document.SelectNodes(QStringLiteral("//B30_Q"));
  ASSERT_EQ(quarters.size(), 2u);
  EXPECT_EQ(quarters[0].Text(), QStringLiteral("4"));
  EXPECT_EQ(quarters[1].Text(), QStringLiteral("1"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//A_Current")).ChildCount(), 0);
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//A25_CurrentTotal")).Text(), QStringLiteral("+15"));
}

TEST(CypriotMessage, RowsAreNumberedBackwardsAndTriangulationRoundsApart) {
  TECListing listing;
  AddListingLine(listing, laCY, QStringLiteral("GR1"), 10);
  AddListingLine(listing, laCY, QStringLiteral("GR2"), 99.5, iclltTriangulation);
  AddListingLine(listing, laCY, QStringLiteral("GR3"), 2.5);
  const QStringList settings = Settings(QStringLiteral("CY1"));
  QByteArray xml;
  GetAsXML(listing, laCY, &settings, xml);
  const auto rows = Parsed(xml).SelectNodes(QStringLiteral("//row"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].GetAttribute(QStringLiteral("number")), QStringLiteral("3"));
  EXPECT_EQ(rows[2].GetAttribute(QStringLiteral("number")), QStringLiteral("1"));
  EXPECT_EQ(rows[1].SelectSingleNode(QStringLiteral("triangle-transactions-amount")).Text(), QStringLiteral("100"));
  EXPECT_EQ(rows[2].SelectSingleNode(QStringLiteral("supplies-amount")).Text(), QStringLiteral("2"));
}

TEST(LuxembourgMessage, A2014ListingOfAnotherTypeHasNoDeclarationAndCorrectionsCarryTheirSign) {
  TECListing listing;
  TICListingLine& correction = AddListingLine(listing, laLU, QStringLiteral("BE1"), -150.456, iclltNormal, true, EncodeDate(2014, 2, 1));
  correction.CorrectionLineType = icllctCorrectionDelta;
  QStringList settings = Settings(QStringLiteral("LU12345678"), {{"ECListingType", QStringLiteral("0")},
                                                                 {"cbMonthlyDeclaration", QStringLiteral("1")},
                                                                 {"cboMonth", QStringLiteral("0")}});
  QByteArray xml;
  GetAsXML(listing, laLU, &settings, xml);
  const TDomDocument document = Parsed(xml);
  const auto declarations = document.SelectNodes(QStringLiteral("//*[local-name()='Declaration']"));
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0].GetAttribute(QStringLiteral("type")), QStringLiteral("RM"));
  EXPECT_EQ(declarations[1].GetAttribute(QStringLiteral("type")), QStringLiteral("PM"));
  auto field = [&](const char* id) {
    return declarations[0].SelectSingleNode(QStringLiteral(".//*[@id='%1']").arg(QLatin1String(id))).Text();
  };
  EXPECT_EQ(field("13"), QStringLiteral("-"));
  EXPECT_EQ(field("14"), QStringLiteral("150,46"));
  EXPECT_EQ(field("16"), QStringLiteral("-150,46"));
  SetDialogSetting(settings, QStringLiteral("ECListingType"), QStringLiteral("1"));
  GetAsXML(listing, laLU, &settings, xml);
  EXPECT_TRUE(Parsed(xml).SelectSingleNode(QStringLiteral("//*[local-name()='Declaration']")).IsNull());
}

TEST(BelgianMessage, TheDeclarantNumberIsTheListingsReferenceAndItMustBeGiven) {
  const QByteArray xml = MessageOf(laBE, Settings(QStringLiteral("BE0123456749")));
  const TDomNode list = Parsed(xml).SelectSingleNode(QStringLiteral("//*[local-name()='DeclarantList']"));
  EXPECT_EQ(list.GetAttribute(QStringLiteral("DeclarantNum")), QStringLiteral("REF-2014-07"));
  EXPECT_EQ(list.GetAttribute(QStringLiteral("AmountSum")), QStringLiteral("205885"));
  EXPECT_THROW(MessageOf(laBE, Settings(QStringLiteral("BE0123456749"), {{"EditReferenceNr", QString()}})), Exception);
}

TEST(LithuanianMessage, RowsBeyondTheFirstNineGoToAppendixPagesOfSixteen) {
  for (const auto& [rows, pages] : {std::pair{9, 1}, std::pair{10, 2}, std::pair{25, 2}, std::pair{26, 3}}) {
    TECListing listing;
    for (int i = 0; i < rows; ++i) AddListingLine(listing, laLT, QStringLiteral("PL%1").arg(i), 1);
    AddListingLine(listing, laLT, QStringLiteral("PLX"), 7, iclltNormal, true);
    const QStringList settings = Settings(QStringLiteral("LT1"));
    QByteArray xml;
    GetAsXML(listing, laLT, &settings, xml);
    const TDomDocument document = Parsed(xml);
    EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Pages")).GetAttribute(QStringLiteral("Count")), QString::number(pages));
    const auto pageNodes = document.SelectNodes(QStringLiteral("//Page"));
    ASSERT_EQ(static_cast<int>(pageNodes.size()), pages) << rows;
    EXPECT_EQ(pageNodes[0].SelectSingleNode(QStringLiteral("Fields")).GetAttribute(QStringLiteral("Count")),
              QString::number(6 * std::min(rows, 9) + 12));
    EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Field[@Name='E16']")).Text(), QStringLiteral("%1.00").arg(rows));
    if (pages > 1) {
      EXPECT_EQ(pageNodes[1].SelectSingleNode(QStringLiteral("Fields/Field[@Name='E10-1']")).Text(), QStringLiteral("10"));
      EXPECT_EQ(pageNodes[1].SelectSingleNode(QStringLiteral("Fields/Field[@Name='LapoNr']")).Text(), QStringLiteral("1"));
    }
  }
}

TEST(PolishDeclaration, TheCorrectiveDeclarationHasTheYearAndQuarterInTheirOwnFields) {
  TECListing listing;
  FillSmallListing(listing, laPL);
  const QStringList settings = Settings(QStringLiteral("5260001246"), {{"EditTaxOfficeCode", QStringLiteral("1471")},
                                                                       {"EditPersonName", QStringLiteral("Kowalska")},
                                                                       {"EditPersonFirstname", QStringLiteral("Zofia")},
                                                                       {"EditPersonDateOfBirth", QStringLiteral("21.03.1970")}});
  QByteArray xml;
  bool alsoCorrections = false;
  GetAsXML(listing, laPL, &settings, xml, 1, alsoCorrections);
  const TDomDocument document = Parsed(xml);
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Rok")).Text(), QStringLiteral("2014"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Kwartal")).Text(), QStringLiteral("2"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//KodUrzedu")).Text(), QStringLiteral("1471"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//ImiePierwsze")).Text(), QStringLiteral("Zofia"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Nazwisko")).Text(), QStringLiteral("Kowalska"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//DataUrodzenia")).Text(), QStringLiteral("1970-03-21"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//P_DBc")).Text(), QStringLiteral("300"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//P_DJc")).Text(), QStringLiteral("-100.4"));
  EXPECT_FALSE(alsoCorrections);
}

TEST(PolishDeclaration, WithoutTheTaxOfficeCodeNoDeclarationIsMade) {
  TECListing listing;
  const QStringList settings = Settings(QStringLiteral("5260001246"), {{"rbLegalPerson", QStringLiteral("1")}});
  QByteArray xml("kept");
  bool alsoCorrections = false;
  EXPECT_THROW(GetAsXML(listing, laPL, &settings, xml, 0, alsoCorrections), Exception);
  EXPECT_EQ(xml, QByteArray("kept"));
}

TEST(PolishDeclaration, TheNoticeComesFromTheProgramFoldersFile) {
  const QString folder = NewTempFolder(QStringLiteral("program"));
  SetProgramFolder(folder);
  QFile file(folder + QStringLiteral("/ZarnTalvikAdditionalData.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><PL><QSL><FixedSenses><Oswiadczenie>Za podanie "
             "nieprawdy &amp; inne</Oswiadczenie></FixedSenses></QSL></PL></Root>");
  file.close();
  TECListing listing;
  const QStringList settings = Settings(QStringLiteral("5260001246"), {{"rbLegalPerson", QStringLiteral("1")},
                                                                       {"EditTaxOfficeCode", QStringLiteral("1471")}});
  QByteArray xml;
  bool alsoCorrections = false;
  GetAsXML(listing, laPL, &settings, xml, 0, alsoCorrections);
  SetProgramFolder(QString());
  const TDomDocument document = Parsed(xml);
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("/Deklaracja/Pouczenie")).Text(), QStringLiteral("Za podanie nieprawdy & inne"));
  EXPECT_FALSE(document.SelectSingleNode(QStringLiteral("//OsobaNiefizyczna")).IsNull());
  EXPECT_FALSE(document.SelectSingleNode(QStringLiteral("//adreszagr")).IsNull());
}

}  // namespace
