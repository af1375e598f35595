// The Czech DPHSHV report and the two generations of the Slovak summary report.

#include "listings/formats/xml/ec_listing_xml.h"
#include "listings/tests/listing_test_support.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

TDomDocument Message(TECListing& Listing, TCountry Country, const QStringList& Settings) {
  QByteArray xml;
  GetAsXML(Listing, Country, &Settings, xml);
  TDomDocument document;
  EXPECT_TRUE(document.LoadXmlBytes(xml)) << document.ParseError().Reason.toStdString();
  return document;
}

QString Attribute(TDomDocument& Document, const char* Path, const char* Name) {
  return Document.SelectSingleNode(QString::fromLatin1(Path)).GetAttribute(QString::fromLatin1(Name));
}

TEST(CzechMessage, RecordsRoundHalvesToEvenAndAddUp) {
  TECListing listing;
  AddListingLine(listing, laCZ, QStringLiteral("CZ 123.456.78"), 100.5).AggregatedLinesCount = 3;
  AddListingLine(listing, laCZ, QStringLiteral("DE1"), 101.5, iclltTriangulation);
  TDomDocument xml = Message(listing, laCZ, DialogSettings({{"cboQuarter", QStringLiteral("3")},
                                                           {"EditPersonName", QStringLiteral("Novák")},
                                                           {"cbCorporateBody", QStringLiteral("0")}}));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaR[1]", "k_stat"), QStringLiteral("CZ"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaR[1]", "c_vat"), QStringLiteral("12345678"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaR[1]", "pln_hodnota"), QStringLiteral("100"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaR[2]", "pln_hodnota"), QStringLiteral("102"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaR[2]", "k_pln_eu"), QStringLiteral("2"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "suma_pln"), QStringLiteral("202"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "pln_poc_celk"), QStringLiteral("4"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "ctvrt"), QStringLiteral("4"));
  // a person, and a submission date that does not convert
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaP", "typ_ds"), QStringLiteral("F"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaP", "prijmeni"), QStringLiteral("Novák"));
  EXPECT_TRUE(xml.SelectSingleNode(QStringLiteral("/Pisemnost/DPHSHV/VetaP/@zkrobchjm")).IsNull());
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "d_poddp"), QStringLiteral("30.12.1899"));
}

TEST(CzechMessage, NoLinesAndABadQuarter) {
  TECListing listing;
  TDomDocument xml = Message(listing, laCZ, DialogSettings({{"cboQuarter", QStringLiteral("0")}}));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "poc_radku"), QStringLiteral("0"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "pln_poc_celk"), QStringLiteral("0"));
  EXPECT_EQ(Attribute(xml, "/Pisemnost/DPHSHV/VetaD", "suma_pln"), QStringLiteral("0"));
  EXPECT_EQ(xml.SelectNodes(QStringLiteral("//VetaR")).size(), 0u);
  QByteArray text;
  const QStringList bad = DialogSettings({{"cboQuarter", QStringLiteral("II")}});
  EXPECT_THROW(GetAsXML(listing, laCZ, &bad, text), EConvertError);
}

TEST(SlovakMessage, FirstGenerationWritesTheRecordsThereAreOnPagesOf27) {
  TECListing listing;
  for (int n = 1; n <= 28; ++n) AddListingLine(listing, laSK, QStringLiteral("HU%1").arg(n), n + 0.004);
  TDomDocument xml = Message(listing, laSK, DialogSettings({{"EditReturnYear", QStringLiteral("2009")},
                                                           {"cboReturnPeriod", QStringLiteral("0")}}));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//pocet2Stran")).Text(), QStringLiteral("2"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//pocet2Stran")).GetAttribute(QStringLiteral("err")), QStringLiteral("0"));
  EXPECT_EQ(xml.SelectNodes(QStringLiteral("/dokument/telo/strana[1]/zaznam")).size(), 27u);
  EXPECT_EQ(xml.SelectNodes(QStringLiteral("/dokument/telo/strana[2]/zaznam")).size(), 1u);
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("/dokument/telo/strana[2]/zaznam/idCislo")).Text(), QStringLiteral("28"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("/dokument/telo/strana[2]/oznacenie/aktualna")).Text(), QStringLiteral("2"));
  // no druhSV flags without a chosen kind; the total is the sum of the lines' amounts, 406.112
  EXPECT_EQ(xml.SelectNodes(QStringLiteral("/dokument/hlavicka/druhSV/*")).size(), 0u);
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//celkovaHodnota")).Text(), QStringLiteral("406.11"));
}

TEST(SlovakMessage, SecondGenerationTotalsTheGroupedAmountsAndKeepsTheVATNumbersAsStored) {
  // Two partners with two lines each: a grouped line rounds its first amount to whole units and
  // adds the later ones as they are, so the groups hold 1736.4, 350.4 and -100.
  TECListing listing;
  AddListingLine(listing, laSK, QStringLiteral("CZ 123.456.78"), 501);
  AddListingLine(listing, laSK, QStringLiteral("CZ 123.456.78"), 1235.4);
  AddListingLine(listing, laSK, QStringLiteral("HU12345678"), 250);
  AddListingLine(listing, laSK, QStringLiteral("HU12345678"), 100.4);
  AddListingLine(listing, laSK, QStringLiteral("AT U1234"), -100);
  TDomDocument xml = Message(listing, laSK, DialogSettings({{"EditReturnYear", QStringLiteral("2014")},
                                                           {"cboReturnPeriod", QStringLiteral("0")}}));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[kodStatu='CZ']/hodnota")).Text(), QStringLiteral("1736"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[kodStatu='HU']/hodnota")).Text(), QStringLiteral("350"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[kodStatu='AT']/hodnota")).Text(), QStringLiteral("-100"));
  // 1736.4 + 350.4 - 100 = 1986.8, written without decimals
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//celkovaHodnota")).Text(), QStringLiteral("1987"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[kodStatu='CZ']/idCislo")).Text(), QStringLiteral(" 123.456.78"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[kodStatu='AT']/idCislo")).Text(), QStringLiteral(" U1234"));
}

TEST(SlovakMessage, SecondGenerationFillsEveryPageWith27Records) {
  TECListing listing;
  AddListingLine(listing, laSK, QStringLiteral("AT1"), 10.4);
  TDomDocument xml = Message(listing, laSK, DialogSettings({{"EditReturnYear", QStringLiteral("2014")},
                                                           {"cboReturnPeriod", QStringLiteral("3")}}));
  EXPECT_EQ(xml.SelectNodes(QStringLiteral("//zaznam")).size(), 27u);
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[1]/hodnota")).Text(), QStringLiteral("10"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//zaznam[2]/hodnota")).Text(), QString());
  EXPECT_TRUE(xml.SelectSingleNode(QStringLiteral("//zaznam[1]/hodnota/@err")).IsNull());
  // quarterly: the period in stvrtrok, mesiac empty
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//obdobie/stvrtrok")).Text(), QStringLiteral("4"));
  EXPECT_EQ(xml.SelectSingleNode(QStringLiteral("//obdobie/mesiac")).Text(), QString());

  TECListing empty;
  TDomDocument none = Message(empty, laSK, DialogSettings({{"EditReturnYear", QStringLiteral("2014")},
                                                          {"cboReturnPeriod", QStringLiteral("0")}}));
  EXPECT_EQ(none.SelectSingleNode(QStringLiteral("//pocet2Stran")).Text(), QStringLiteral("1"));
  EXPECT_EQ(none.SelectNodes(QStringLiteral("//strana")).size(), 1u);
  EXPECT_EQ(none.SelectNodes(QStringLiteral("//zaznam")).size(), 27u);
  TDomDocument old = Message(empty, laSK, DialogSettings({{"EditReturnYear", QStringLiteral("2008")},
                                                         {"cboReturnPeriod", QStringLiteral("0")}}));
  EXPECT_EQ(old.SelectNodes(QStringLiteral("//strana")).size(), 1u);
  EXPECT_EQ(old.SelectNodes(QStringLiteral("//zaznam")).size(), 0u);
}

}  // namespace
