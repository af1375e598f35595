// Reading a template into pages and boxes: contents, line expansion, choice order, XPath markers,
// positions and text styles.

#include "generic_forms/form_data_details.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TFormXMLDataDetails> Load(const QString& xml, TDomDocument* keep = nullptr) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml));
  if (keep) *keep = doc;
  return std::make_unique<TFormXMLDataDetails>(QStringLiteral("/forms/"), doc);
}

TEST(TemplateReader, RefundLineBoxIsExpandedIntoOneBoxPerLine) {
  TDomDocument doc;
  const auto d = Load(QStringLiteral("<Declaration Type=\"Refund\"><FormPage>"
                                     "<FormBox ID=\"Amt\"><Position Y=\"100\" Height=\"80\" X=\"5\"/>"
                                     "<RefundBoxContent BoxType=\"TaxableBasis\" StartLine=\"1\" EndLine=\"4\" TriggersNewPage=\"TRUE\"/></FormBox>"
                                     "<FormBox ID=\"Sum\"><RefundBoxContent OnlyShowSum=\"TRUE\" StartLine=\"1\" EndLine=\"4\"/></FormBox>"
                                     "</FormPage></Declaration>"),
                      &doc);
  ASSERT_EQ(d->BoxesOnPageCount(0), 5);
  for (int i = 0; i < 4; ++i) {
    TFormXMLDataDetailsBoxObject* b = d->GetBox(0, i);
    EXPECT_EQ(b->BoxID, QStringLiteral("Amt_%1").arg(i + 1));
    EXPECT_EQ(b->BoxContent.RefundContentBox->StartLine, i + 1);
    EXPECT_EQ(b->BoxContent.RefundContentBox->EndLine, 4);
    EXPECT_EQ(b->BoxContent.RefundContentBox->LinesToJumpOnPageTrigger, 4);
    EXPECT_EQ(b->BoxContent.RefundContentBox->TriggersNewPage, i == 3);
    ASSERT_EQ(b->BoxPositions.size(), 1u);
    EXPECT_EQ(b->BoxPositions[0]->PositionY, 100 + 20 * i);
    EXPECT_EQ(b->BoxPositions[0]->PositionHeight, 20);
    EXPECT_EQ(b->BoxPositions[0]->PositionX, 5);
  }
  // The sum box is not copied; it learns how many lines a page advances.
  EXPECT_EQ(d->GetBox(0, 4)->BoxContent.RefundContentBox->LinesToJumpOnPageTrigger, 4);
  // The expansion is made in the caller's document.
  EXPECT_EQ(doc.SelectNodes(QStringLiteral("//FormBox")).size(), 5u);
}

TEST(TemplateReader, OpenEndedLinesAndSingleLinesAreNotExpanded) {
  const auto d = Load(QStringLiteral("<Declaration Type=\"ICListing\"><FormPage>"
                                     "<FormBox ID=\"L\"><Position Y=\"0\" Height=\"10\"/><ICListingBoxContent StartLine=\"3\" EndLine=\"MAX\"/></FormBox>"
                                     "<FormBox ID=\"One\"><Position Y=\"0\" Height=\"10\"/><ICListingBoxContent StartLine=\"2\" EndLine=\"2\"/></FormBox>"
                                     "<FormBox ID=\"S\"><ICListingBoxContent OnlyShowSum=\"TRUE\" StartLine=\"1\" EndLine=\"5\"/></FormBox>"
                                     "</FormPage></Declaration>"));
  ASSERT_EQ(d->BoxesOnPageCount(0), 3);
  EXPECT_EQ(d->GetBox(0, 0)->BoxContent.ICListingContentBox->EndLine, -1);
  EXPECT_EQ(d->GetBox(0, 1)->BoxID, QStringLiteral("One"));
  EXPECT_EQ(d->GetBox(0, 2)->BoxContent.ICListingContentBox->LinesToJumpOnPageTrigger, 0);
}

TEST(TemplateReader, ContentKindsAndUnknownBoxes) {
  const auto d = Load(QStringLiteral("<Declaration><FormPage>"
                                     "<FormBox ID=\"A.1/x\"><UserContent/><SQLBoxContent/></FormBox>"
                                     "<FormBox ID=\"D\"><DatabaseContent FieldName=\"return_enddate\"/></FormBox>"
                                     "</FormPage></Declaration>"));
  EXPECT_EQ(d->GetBox(0, 0)->BoxID, QStringLiteral("A_1_x"));
  EXPECT_EQ(d->GetBox(0, 0)->BoxContent.FormBoxContentType, fbtUser);
  EXPECT_EQ(d->GetBox(0, 0)->BoxContent.UserContentBox->BoxID, QStringLiteral("A_1_x"));
  EXPECT_EQ(d->GetBox(0, 1)->BoxContent.DatabaseContentBox->FieldType, fbdbfReturn_EndDate);
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<Declaration><FormPage><FormBox ID=\"X\"><Logic/></FormBox></FormPage></Declaration>")));
  try {
    TFormXMLDataDetails failing(QStringLiteral("/"), doc);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Generic forms, unknown box type found!"));
  }
}

TEST(TemplateReader, AChoiceGroupBoxStandsBeforeTheBoxesThatDependOnIt) {
  const auto d = Load(QStringLiteral("<Declaration><FormPage>"
                                     "<FormBox ID=\"B\" ParentChoiceNode=\"X\"><FixedValueBoxContent/></FormBox>"
                                     "<FormBox ID=\"C\"><FixedValueBoxContent/></FormBox>"
                                     "<FormBox ID=\"X\" ChoiceGroup=\"G\"><FixedValueBoxContent/></FormBox>"
                                     "</FormPage></Declaration>"));
  QStringList ids;
  for (int i = 0; i < d->BoxesOnPageCount(0); ++i) ids << d->GetBox(0, i)->BoxID;
  EXPECT_EQ(ids, (QStringList{QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(TemplateReader, XPathMarkerAndNamespacePath) {
  const auto d = Load(QStringLiteral("<Declaration><FormPage>"
                                     "<FormBox ID=\"A\"><FixedValueBoxContent/><XPath NameSpacePath=\"ns@x\">/R/L/Tag_PELMO_Amount_2@currency</XPath></FormBox>"
                                     "<FormBox ID=\"B\"><FixedValueBoxContent/><XPath>/R/L/_PELMO_Code</XPath></FormBox>"
                                     "<FormBox ID=\"C\"><FixedValueBoxContent/><XPath>a@b</XPath></FormBox>"
                                     "<FormBox ID=\"E\"><FixedValueBoxContent/><XPath>/R/P_PELMO_Amount_2x</XPath></FormBox>"
                                     "</FormPage></Declaration>"));
  EXPECT_EQ(d->GetBox(0, 0)->XPathContent.XPath(), QStringLiteral("/R/L/Amount[2]/@currency"));
  EXPECT_EQ(d->GetBox(0, 0)->XPathContent.NameSpacePath(), QStringLiteral("ns$x"));
  EXPECT_EQ(d->GetBox(0, 1)->XPathContent.XPath(), QStringLiteral("/R/L/Code"));
  EXPECT_EQ(d->GetBox(0, 2)->XPathContent.XPath(), QStringLiteral("a/@b"));
  EXPECT_EQ(d->GetBox(0, 3)->XPathContent.XPath(), QStringLiteral("/R/Amount_2x"));
}

TEST(TemplateReader, PagesPositionsAndTextStyles) {
  const auto d = Load(QStringLiteral(
      "<Declaration DocType=\"D\"><FormPage Orientation=\"landscape\" PageSize=\"B6\" PageNumber=\"x\">"
      "<BackgroundFile><FileName> back.bmp </FileName><FileName Language=\"nl\">nl.bmp</FileName></BackgroundFile>"
      "<FormBox ID=\"A\"><Position Language=\" nl \" Unit=\"PERCENT\" X=\"12.5\" Y=\"7\"/><Position/>"
      "<FixedValueBoxContent/><TextStyle FontStyle=\"bold, italic,Heavy\" FontColor=\"#0000FF\" PaddingCharacter=\"[SPACE]\" "
      "FontSize=\"big\" Trim=\"RIGHT\" CaseFormating=\"upper\"/></FormBox>"
      "<FormBox ID=\"B\"><FixedValueBoxContent/><TextStyle FontColor=\"#FF0000 \" CaseFormating=\"uppercase\"/></FormBox>"
      "</FormPage></Declaration>"));
  const TFormXMLDataDetailsPageObject& page = d->GetPage(0);
  EXPECT_EQ(page.PageOrientation, poPageLandscape);
  EXPECT_EQ(page.PageSize, psA4);
  EXPECT_EQ(page.PageNumber, 0);
  EXPECT_EQ(page.BackgroundFiles, (QStringList{QStringLiteral("DEFAULT=back.bmp"), QStringLiteral("NL=nl.bmp")}));
  EXPECT_EQ(page.DocType, QStringLiteral("D"));
  const TFormXMLDataDetailsBoxObject* a = d->GetBox(0, 0);
  ASSERT_EQ(a->BoxPositions.size(), 2u);
  EXPECT_EQ(a->BoxPositions[0]->PositionLanguage(), QStringLiteral("NL"));
  EXPECT_EQ(a->BoxPositions[0]->PositionType, tptPercent);
  EXPECT_EQ(a->BoxPositions[0]->PositionX, 0);
  EXPECT_EQ(a->BoxPositions[0]->PositionY, 7);
  EXPECT_EQ(a->BoxPositions[1]->PositionLanguage(), QStringLiteral("DEFAULT"));
  EXPECT_EQ(a->BoxPositions[1]->PositionType, tptPixels);
  EXPECT_EQ(a->BoxTextStyle->FontStyle, (1 << fsBold) | (1 << fsItalic));
  EXPECT_EQ(a->BoxTextStyle->FontColor, 16711680);
  EXPECT_EQ(a->BoxTextStyle->PaddingCharacter, QStringLiteral(" "));
  EXPECT_EQ(a->BoxTextStyle->FontSize, 10);
  EXPECT_EQ(a->BoxTextStyle->Trim, tpRight);
  EXPECT_EQ(a->BoxTextStyle->CaseFormating, cfNone);
  EXPECT_EQ(d->GetBox(0, 1)->BoxTextStyle->FontColor, 0);
  EXPECT_EQ(d->GetBox(0, 1)->BoxTextStyle->CaseFormating, cfUppercase);
  EXPECT_EQ(d->GetBox(0, 1)->BoxTextStyle->FontName, QStringLiteral("Arial"));
}

TEST(TemplateReader, ContentAttributes) {
  const auto d = Load(QStringLiteral(
      "<Declaration><FormPage>"
      "<FormBox ID=\"V\"><VATReturnBoxContent BoxName=\"bas_01 + vat_02\" BoxType=\"formula\" NumberOfDecimals=\" 0 \" "
      "RoundingType=\"roundup\" AllowedSigns=\"onlynegative\" DivideBy=\"abc\" DecimalSeparator=\",;\" "
      "TransferToNextPeriodBoxType=\"vat\" TransferToNextPeriodBoxFrequency=\"\" DrawWhenZero=\" true \" AbsoluteValue=\"yes\"/></FormBox>"
      "<FormBox ID=\"U\"><UserContent DropDownValues=\"first one;&quot;a;b&quot;;\" CacheField=\"no\" OrderNumber=\"x\"/></FormBox>"
      "<FormBox ID=\"I\"><ICListingBoxContent IncludeIC=\"TRUE\" IncludeTransfers=\"FALSE\" IncludeICCorrections=\"TRUE\" "
      "IncludeServicesCorrections=\"FALSE\"/></FormBox>"
      "<FormBox ID=\"D\"><DatabaseContent FieldName=\"Return_StartAndEndDate\" Param_DateFormatWithSeparatorInBrackets=\" dd.mm.yyyy ( - )\"/></FormBox>"
      "<FormBox ID=\"R\"><RefundBoxContent BoxType=\"ProRata\"/></FormBox>"
      "<FormBox ID=\"T\"><IntrastatBoxContent BoxType=\"intrastat code\"/></FormBox>"
      "<FormBox ID=\"L\"><OfficialLedgerBoxContent ColumnFieldsType=\"Row Number\"/></FormBox>"
      "</FormPage></Declaration>"));
  const auto* v = d->GetBox(0, 0)->BoxContent.VATReturnContentBox;
  EXPECT_EQ(v->BoxName(), QStringLiteral("bas_01+vat_02"));
  EXPECT_EQ(v->BoxType, vtFormula);
  EXPECT_EQ(v->NumberOfDecimals, 0);
  EXPECT_EQ(v->RoundingType, rtRoundUp);
  EXPECT_EQ(v->AllowSigns, asOnlyNegative);
  EXPECT_EQ(v->DivideBy, 1.0);
  EXPECT_EQ(v->DecimalSeparatorToUse, QLatin1Char(','));
  EXPECT_EQ(v->TransferToNextPeriodBoxType, 1);
  EXPECT_EQ(v->TransferToNextPeriodBoxFrequency, 4);
  EXPECT_TRUE(v->DrawWhenZero);
  EXPECT_FALSE(v->AbsoluteValue);
  const auto* u = d->GetBox(0, 1)->BoxContent.UserContentBox;
  EXPECT_EQ(u->DropDownValues, (QStringList{QStringLiteral("first one"), QStringLiteral("a;b"), QString()}));
  EXPECT_TRUE(u->CacheField);
  EXPECT_EQ(u->OrderNumber, -1);
  const auto* ic = d->GetBox(0, 2)->BoxContent.ICListingContentBox;
  EXPECT_TRUE(ic->IncludeSales);
  EXPECT_FALSE(ic->IncludeTransfers);
  EXPECT_TRUE(ic->IncludeTransfersAfterExemptedImport);
  EXPECT_FALSE(ic->IncludeCorrections);
  EXPECT_TRUE(ic->IncludeNormalLines);
  const auto* db = d->GetBox(0, 3)->BoxContent.DatabaseContentBox;
  EXPECT_EQ(db->Param_StartAndEndDateFormat, QStringLiteral("dd.mm.yyyy"));
  EXPECT_EQ(db->StartAndEndDateSeparator, QStringLiteral(" - "));
  EXPECT_TRUE(d->GetBox(0, 4)->BoxContent.RefundContentBox->ShowProRataIf100Percent);
  EXPECT_EQ(d->GetBox(0, 5)->BoxContent.IntrastatContentBox->BoxType, ifsCommodityCode);
  EXPECT_EQ(d->GetBox(0, 6)->BoxContent.OfficialLedgerContentBox->ColumnFieldsType, cftRowNumber);
}

TEST(TemplateReader, ANumberOfDecimalsThatIsNoNumberFailsTheLoad) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<Declaration><FormPage><FormBox ID=\"A\"><UserContent NumberOfDecimals=\"two\"/>"
                                         "</FormBox></FormPage></Declaration>")));
  EXPECT_THROW(TFormXMLDataDetails(QStringLiteral("/"), doc), EConvertError);
}

TEST(TemplateReader, RulesAfterSaveEventAndDataSources) {
  const auto d = Load(QStringLiteral("<Declaration><ValidationRules><Rule><SetResult Value=\"1\"/></Rule><Rule/></ValidationRules>"
                                     "<AfterSaveEvent><Event> url </Event><EventParameter> https://x.example </EventParameter></AfterSaveEvent>"
                                     "<Datasources><Datasource><SQL>SELECT 1</SQL></Datasource><Datasource><SQL>SELECT 2</SQL></Datasource></Datasources>"
                                     "<PageNodeOrder><A/></PageNodeOrder></Declaration>"));
  EXPECT_EQ(d->PageCount(), 0);
  ASSERT_EQ(d->ValidationRules().size(), 1u);
  EXPECT_EQ(d->ValidationRules()[0]->FXML, QStringLiteral("<SetResult Value=\"1\"/>"));
  EXPECT_EQ(d->AfterSaveEvent().AfterSaveEvent, gfasURL);
  EXPECT_EQ(d->AfterSaveEvent().AfterSaveParameter, QStringLiteral("https://x.example"));
  EXPECT_EQ(d->DataSources(), (QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}));
  ASSERT_NE(d->PageNodeOrder(), nullptr);
}

TEST(TemplateReader, SortBoxesByStartLineKeepsEqualKeysInOrder) {
  const auto d = Load(QStringLiteral("<Declaration><FormPage>"
                                     "<FormBox ID=\"a\"><SQLBoxContent StartLine=\"5\"/></FormBox>"
                                     "<FormBox ID=\"b\"><FixedValueBoxContent/></FormBox>"
                                     "<FormBox ID=\"c\"><SQLBoxContent StartLine=\"2\"/></FormBox>"
                                     "<FormBox ID=\"d\"><SQLBoxContent StartLine=\"2\"/></FormBox>"
                                     "</FormPage></Declaration>"));
  d->SortBoxes(0);
  QStringList ids;
  for (int i = 0; i < 4; ++i) ids << d->GetBox(0, i)->BoxID;
  EXPECT_EQ(ids, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a")}));
}

}  // namespace
