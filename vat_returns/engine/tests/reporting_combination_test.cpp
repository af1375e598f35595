// Reporting-combination records: defaults, accessor rules, copies, the box-list text, the export
// line and the derived second- and ninth-line combinations.

#include "vat_returns/engine/reporting_combination.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "vat_returns/engine/tests/test_boxes.h"

namespace {

TEST(ReportingCombination, NewObjectDefaults) {
  TReportingCombination c;
  EXPECT_EQ(c.Country(), laBE);
  EXPECT_EQ(c.ProRata(), 100);
  EXPECT_EQ(c.MainVATCode(), 1);
  EXPECT_EQ(c.ICListing(), iclltNone);
  EXPECT_EQ(c.DocumentsCleared(), cdTransactionDate);
  EXPECT_EQ(c.MiniOneStopShop(), tmNo);
  EXPECT_TRUE(c.ExtraTaxbBoxes().IsEmpty());
  const QStringList fields = c.AsTxtString().split(u'\t');
  ASSERT_EQ(fields.size(), 35);
  EXPECT_EQ(fields[11], "0");  // MainVATCode is exported as stored
  EXPECT_EQ(fields[14], "");   // StartDate 0
  EXPECT_EQ(fields[27], "");   // EndDate 0
}

TEST(ReportingCombination, AccessorRules) {
  TReportingCombination c;
  c.SetMainVATCode(0);
  EXPECT_EQ(c.MainVATCode(), 1);
  c.SetMainVATCode(-1);
  EXPECT_EQ(c.MainVATCode(), -1);
  c.SetItemType(0);
  EXPECT_EQ(c.ItemType(), 1);
  c.SetItemType(2);
  EXPECT_EQ(c.ItemType(), 2);
  c.SetVATRateType(-1);
  EXPECT_EQ(c.VATRateType(), 0);
  c.SetVATRateType(1);
  EXPECT_EQ(c.VATRateType(), 1);
  c.SetRefundVATCode(4);
  EXPECT_EQ(c.RefundVATCode(), 0);
  c.SetRefundVATCode(3);
  EXPECT_EQ(c.RefundVATCode(), 3);
  c.SetFixedAsset(2);
  EXPECT_EQ(c.FixedAsset(), 0);
  c.SetRevisionVATCodeTaxBConvertedToVAT(5);
  EXPECT_EQ(c.RevisionVATCodeTaxBConvertedToVAT(), 0);
  c.SetVATCodeForVATUnit(1);
  EXPECT_EQ(c.VATCodeForVATUnit(), 1);
  c.SetRefundType(QStringLiteral("  A1 "));
  EXPECT_EQ(c.RefundType(), "A1");
  c.SetLineFlowType(QStringLiteral(" tra "));
  EXPECT_EQ(c.LineFlowType(), "tra");
  EXPECT_EQ(c.AsTxtString().split(u'\t')[12], " tra ");  // exported as stored
}

TEST(ReportingCombination, AssignCopiesStoredValuesAndListsByContent) {
  TReportingCombination source;
  source.SetID(17);
  source.SetVATCode(QStringLiteral("V21"));
  source.SetCountry(laFR);
  source.SetVATRate(20);
  source.SetCombinationIDInvoice(3);
  source.SetCombinationIDCredit(13);
  source.SetLineFlowType(QStringLiteral(" POC "));
  source.SetProRata(80);
  source.SetMiniOneStopShop(tmYes);
  source.ExtraVATBoxes().AddObject(QStringLiteral("54"), 11);
  TReportingCombination copy;
  copy.ExtraVATBoxes().AddObject(QStringLiteral("old"), 1);
  copy.Assign(source);
  EXPECT_EQ(copy.AsTxtString(), source.AsTxtString());
  EXPECT_EQ(copy.ID(), 17);
  source.ExtraVATBoxes().Clear();
  EXPECT_EQ(BoxText(copy.ExtraVATBoxes()), "54=11");
}

TEST(BoxesText, WritesAndReadsTheWarehouseForm) {
  const TBoxList list = Boxes({{"54", 11}, {"-59", 41}});
  EXPECT_EQ(TReportingCombination::GetBoxesText(list), "54=11|-59=41|");
  EXPECT_EQ(TReportingCombination::GetBoxesText(TBoxList()), "");

  struct Case {
    const char* Text;
    const char* Expected;
  } cases[] = {{"", ""},
               {"54=11|-59=41|", "54=11|-59=41"},
               {"54=11|-59=41", "54=11|-59=41"},
               {"  54=11  |", "54=11"},
               {"||Fenwy - VAT=0||", "Fenwy - VAT=0"}};
  for (const auto& c : cases) {
    TBoxList read;
    EXPECT_NO_THROW(TReportingCombination::SetBoxesText(read, QString::fromUtf8(c.Text))) << c.Text;
    EXPECT_EQ(BoxText(read), c.Expected) << c.Text;
  }
}

TEST(BoxesText, ReadingAppendsAndStopsAtABadCode) {
  TBoxList list;
  TReportingCombination::SetBoxesText(list, QStringLiteral("54=11|"));
  TReportingCombination::SetBoxesText(list, QStringLiteral("54=11|"));
  EXPECT_EQ(BoxText(list), "54=11|54=11");
  for (const char* bad : {"55=1|56=x|57=2", "55=1|56|57=2", "55=1|56=|57=2", "55=1|56=1.5|", "55=1|a=b=3"}) {
    TBoxList partial;
    EXPECT_THROW(TReportingCombination::SetBoxesText(partial, QString::fromLatin1(bad)), Exception) << bad;
    EXPECT_EQ(BoxText(partial), "55=1") << bad;
  }
}

TEST(ExportLine, FieldsInHeaderOrder) {
  TReportingCombination c;
  c.SetUserCode(QStringLiteral("C1"));
  c.SetVATCode(QStringLiteral("V1"));
  c.SetCountry(laNL);
  c.SetVATRate(21);
  c.SetCombinationIDInvoice(24);
  c.SetCombinationIDCredit(44);
  c.SetIntrastatIn(true);
  c.SetICListing(iclltService);
  c.SetDeductibleVAT(12.5);
  c.SetMainVATCode(2);
  c.SetStartDate(EncodeDate(2014, 1, 1));
  c.SetEndDate(EncodeDate(2015, 12, 31) + 0.5);
  c.SetDocumentsCleared(cdVATDate);
  c.ExtraTaxbBoxes().AddObject(QStringLiteral("1a"), 1);
  c.ExtraVATBoxesCredit().AddObject(QStringLiteral("-5b"), 41);
  c.SetMiniOneStopShop(tmYes);
  const QStringList header = TReportingCombination::GetTxtHeaderString().split(u'\t');
  const QStringList fields = c.AsTxtString().split(u'\t');
  ASSERT_EQ(header.size(), 35);
  ASSERT_EQ(fields.size(), 35);
  auto field = [&](const char* name) { return fields[header.indexOf(QString::fromLatin1(name))].toStdString(); };
  EXPECT_EQ(field("UserCode"), "C1");
  EXPECT_EQ(field("Country"), "NL");
  EXPECT_EQ(field("VATRate"), "21.00");
  EXPECT_EQ(field("ProRata"), "100.00");
  EXPECT_EQ(field("CombinationID"), "24");
  EXPECT_EQ(field("CombinationIDCredit"), "44");
  EXPECT_EQ(field("IntrastatIncoming"), "1");
  EXPECT_EQ(field("IntrastatOutgoing"), "0");
  EXPECT_EQ(field("ICListing"), "3");
  EXPECT_EQ(field("DeductibleVAT"), "12.5");
  EXPECT_EQ(field("MainVATCode"), "2");
  EXPECT_EQ(field("StartDate"), "2014-01-01");
  EXPECT_EQ(field("EndDate"), "2015-12-31");
  EXPECT_EQ(field("DocumentsCleared"), "3");
  EXPECT_EQ(field("ExtraTaxb"), "1a=1|");
  EXPECT_EQ(field("ExtraVAT"), "");
  EXPECT_EQ(field("ExtraVATCredit"), "-5b=41|");
  EXPECT_EQ(field("MOSS"), "1");
  c.SetDeductibleVAT(100);
  EXPECT_EQ(c.AsTxtString().split(u'\t')[9], "100");
  EXPECT_FALSE(c.AsTxtString().contains(u'\n'));
}

// A foreign sales or purchase combination with every flag the derived line resets.
void FillForeign(TReportingCombination& c, int vatCodeFlow, int goodType) {
  c.SetCountry(laNL);
  c.SetVATRate(21);
  c.SetCombinationIDInvoice(1);
  c.SetCombinationIDCredit(11);
  c.SetVATCodeFlow(vatCodeFlow);
  c.SetGoodType(goodType);
  c.SetICListing(iclltNormal);
  c.SetIntrastatIn(true);
  c.SetIntrastatOut(true);
  c.SetRefundVATCode(2);
  c.SetDeductibleVAT(50);
  c.SetLineFlowType(QStringLiteral("ICL"));
  c.ExtraVATBoxes().AddObject(QStringLiteral("x"), 11);
}

struct DerivedCase {
  const char* Name;
  TCountry Company;
  int VATCodeFlow;
  int GoodType;
  bool SecondResult;
  int SecondInvoice, SecondCredit;
  bool NinthResult;
  int NinthInvoice, NinthCredit;
};

class DerivedLines : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedLines, GiveTheCompanyCountrysCombination) {
  const DerivedCase& c = GetParam();
  TReportingCombination source;
  FillForeign(source, c.VATCodeFlow, c.GoodType);
  const QString before = source.AsTxtString();

  TReportingCombination second;
  const QString untouched = second.AsTxtString();
  EXPECT_EQ(source.CalculateSecondLineCombination(c.Company, &second, laNL), c.SecondResult);
  if (c.SecondResult) {
    EXPECT_EQ(second.Country(), c.Company);
    EXPECT_EQ(second.CombinationIDInvoice(), c.SecondInvoice);
    EXPECT_EQ(second.CombinationIDCredit(), c.SecondCredit);
    EXPECT_EQ(second.VATRate(), 0);
    EXPECT_EQ(second.MainVATCode(), 2);
    EXPECT_EQ(second.LineFlowType(), "POC");
    EXPECT_EQ(second.DeductibleVAT(), 100);
    EXPECT_EQ(second.ICListing(), iclltNone);
    EXPECT_FALSE(second.IntrastatIn());
    EXPECT_FALSE(second.IntrastatOut());
    EXPECT_EQ(second.RefundVATCode(), 0);
    EXPECT_EQ(BoxText(second.ExtraVATBoxes()), "x=11");
  } else {
    EXPECT_EQ(second.AsTxtString(), untouched);
  }

  TReportingCombination ninth;
  EXPECT_EQ(source.CalculateNinthLineCombination(c.Company, &ninth), c.NinthResult);
  if (c.NinthResult) {
    EXPECT_EQ(ninth.CombinationIDInvoice(), c.NinthInvoice);
    EXPECT_EQ(ninth.CombinationIDCredit(), c.NinthCredit);
    EXPECT_EQ(ninth.ICListing(), iclltNormal);  // kept on the ninth line
    EXPECT_TRUE(ninth.IntrastatIn());
    EXPECT_EQ(ninth.RefundVATCode(), 2);
  } else {
    EXPECT_EQ(ninth.AsTxtString(), untouched);
  }
  EXPECT_EQ(source.AsTxtString(), before);
}

INSTANTIATE_TEST_SUITE_P(Rules, DerivedLines,
                         ::testing::Values(DerivedCase{"BESales", laBE, 2, 0, true, 8, 11, true, 8, 11},
                                           DerivedCase{"FISales", laFI, 2, 0, true, 4, 14, true, 4, 14},
                                           DerivedCase{"DESales", laDE, 2, 0, true, 30, 70, true, 30, 70},
                                           DerivedCase{"LTSales", laLT, 2, 0, true, 15, 65, true, 15, 65},
                                           DerivedCase{"CHSales", laCH, 2, 0, true, 12, 32, true, 7, 27},
                                           DerivedCase{"BEPurchaseGood2", laBE, 1, 2, true, 26, 46, true, 26, 46},
                                           DerivedCase{"BEPurchaseGood40", laBE, 1, 40, true, 26, 46, true, 26, 46},
                                           DerivedCase{"BEPurchaseGood3", laBE, 1, 3, true, 32, 52, true, 32, 52},
                                           DerivedCase{"BEPurchaseGood37", laBE, 1, 37, true, 32, 52, true, 32, 52},
                                           DerivedCase{"BEPurchaseOther", laBE, 1, 9, true, 20, 40, true, 20, 40},
                                           DerivedCase{"CHPurchase", laCH, 1, 0, true, 0, 0, false, 0, 0},
                                           DerivedCase{"FIPurchase", laFI, 1, 0, false, 0, 0, false, 0, 0},
                                           DerivedCase{"DEPurchase", laDE, 1, 0, false, 0, 0, false, 0, 0},
                                           DerivedCase{"LTPurchase", laLT, 1, 0, false, 0, 0, false, 0, 0},
                                           DerivedCase{"OtherCountry", laFR, 2, 0, false, 0, 0, false, 0, 0},
                                           DerivedCase{"OwnCountry", laNL, 2, 0, false, 0, 0, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DerivedLines, SameCountryTransitAndMissingTargetGiveFalse) {
  TReportingCombination source;
  FillForeign(source, 2, 0);
  TReportingCombination target;
  EXPECT_FALSE(source.CalculateSecondLineCombination(laBE, &target, laBE));
  EXPECT_TRUE(source.CalculateNinthLineCombination(laBE, &target));  // compares with the own country NL
  source.SetCountry(laBE);
  TReportingCombination fresh;
  EXPECT_FALSE(source.CalculateNinthLineCombination(laBE, &fresh));
  EXPECT_EQ(fresh.Country(), laBE);
  EXPECT_EQ(fresh.CombinationIDInvoice(), 0);
  source.SetCountry(laNL);
  source.SetLineFlowType(QStringLiteral("  tRa "));
  EXPECT_FALSE(source.CalculateSecondLineCombination(laBE, &fresh, laNL));
  EXPECT_FALSE(source.CalculateNinthLineCombination(laBE, &fresh));
  EXPECT_EQ(fresh.CombinationIDInvoice(), 0);
  source.SetLineFlowType(QString());
  EXPECT_FALSE(source.CalculateSecondLineCombination(laBE, nullptr, laNL));
}

TEST(DerivedLines, OnTheObjectItself) {
  TReportingCombination c;
  FillForeign(c, 1, 0);
  const QString before = c.AsTxtString();
  EXPECT_FALSE(c.CalculateSecondLineCombination(laFI, &c, laNL));  // False leaves it as it was
  EXPECT_EQ(c.AsTxtString(), before);
  EXPECT_TRUE(c.CalculateSecondLineCombination(laBE, &c, laNL));
  EXPECT_EQ(c.Country(), laBE);
  EXPECT_EQ(c.CombinationIDInvoice(), 20);
  EXPECT_EQ(c.CombinationIDCredit(), 40);
  EXPECT_EQ(BoxText(c.ExtraVATBoxes()), "x=11");
}

TEST(History, AssignFromACombinationAndFromAHistory) {
  TReportingCombination live;
  live.SetID(17);
  live.SetVATCode(QStringLiteral("V1"));
  TReportingCombinationHistory history;
  EXPECT_EQ(history.History_ID(), 0);
  EXPECT_EQ(history.DeletionDate(), 0);
  const TDateTime before = Now();
  history.Assign(live);
  EXPECT_EQ(history.ReportingCombinationID(), 17);
  EXPECT_EQ(history.History_ID(), -1);
  EXPECT_EQ(history.DeletionDate(), -1.0);
  EXPECT_EQ(history.Username(), "Zarn Reporting");
  EXPECT_GE(history.StartingDate(), before);
  EXPECT_EQ(history.VATCode(), "V1");

  history.SetHistory_ID(5);
  history.SetUsername(QStringLiteral("someone"));
  TReportingCombinationHistory copy;
  copy.Assign(history);
  EXPECT_EQ(copy.History_ID(), 5);
  EXPECT_EQ(copy.Username(), "someone");
  EXPECT_EQ(copy.ReportingCombinationID(), 17);
  EXPECT_EQ(copy.StartingDate(), history.StartingDate());
}

}  // namespace
