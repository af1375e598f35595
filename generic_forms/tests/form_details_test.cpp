// The header of a template read from its Declaration attributes, and its own text form.

#include "generic_forms/form_details.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TFormXMLDetails> Read(const QString& attributes, const QString& inside = QString()) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(QStringLiteral("<Declaration %1>%2</Declaration>").arg(attributes, inside)));
  return ReadFormXMLDetails(doc, QStringLiteral("form.xml"));
}

template <typename C>
std::vector<int> Members(const C& c) {
  std::vector<int> v;
  for (int i = 0; i < c.Count(); ++i) v.push_back(c.GetItem(i));
  return v;
}

TEST(FormDetails, NoDeclarationGivesNoHeader) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<Form/>")));
  EXPECT_EQ(ReadFormXMLDetails(doc, QString()), nullptr);
  EXPECT_EQ(ReadDeclarationOutputType(doc), gfotNone);
}

TEST(FormDetails, DefaultsOfABareDeclaration) {
  const auto h = Read(QString());
  ASSERT_TRUE(h);
  EXPECT_EQ(h->DeclarationTypes.Count(), 0);
  EXPECT_EQ(Members(h->DeclarationPeriodicity), std::vector<int>{gfdpMonth});
  EXPECT_EQ(Members(h->DeclarationVATReturnTypes), std::vector<int>{gfvrtNone});
  EXPECT_EQ(Members(h->DeclarationECListingReturnTypes), std::vector<int>{gfeclrtNone});
  EXPECT_EQ(h->DeclarationExtrastatReturnTypes, 0);
  EXPECT_EQ(h->DeclarationCountry, laNoCountry);
  EXPECT_EQ(h->DeclarationOutputType, gfotPDF);
  EXPECT_EQ(h->Default_File_Extension, QStringLiteral("pdf"));
  EXPECT_EQ(h->Default_XML_Encoding, QStringLiteral("UTF-8"));
  EXPECT_EQ(h->Default_File_Encoding, QStringLiteral("UTF8"));
  EXPECT_EQ(h->DeclarationValidFromDate, 0);
}

TEST(FormDetails, TypesDecideTheDefaultsOfTheReturnTypeLists) {
  auto h = Read(QStringLiteral("Type=\" ICListing , LocalListingReverseCharge \""));
  EXPECT_EQ(Members(h->DeclarationTypes), (std::vector<int>{gfdtICListing, gfdtLocalListingReverseCharge}));
  EXPECT_EQ(Members(h->DeclarationECListingReturnTypes), std::vector<int>{gfeclrtSales});
  EXPECT_EQ(Members(h->DeclarationLocalListingReturnTypes), std::vector<int>{gflllrtSales});
  EXPECT_EQ(Members(Read(QStringLiteral("Type=\"VATReturn\""))->DeclarationVATReturnTypes), std::vector<int>{gfvrtNormal});
  EXPECT_EQ(Members(Read(QStringLiteral("Type=\"Refund13\""))->DeclarationRefundReturnTypes), std::vector<int>{gfrftNone});
  EXPECT_EQ(Members(Read(QStringLiteral("Type=\"Refund\""))->DeclarationRefundReturnTypes), std::vector<int>{gfrftNormal});
  EXPECT_EQ(Read(QStringLiteral("Type=\"ExtrastatFull\""))->DeclarationExtrastatReturnTypes, SetBit(gfertSales));
  EXPECT_EQ(Read(QStringLiteral("Type=\"ExtrastatFull\" ExtrastatReturnTypes=\"\""))->DeclarationExtrastatReturnTypes, 0);
}

TEST(FormDetails, ValueLists) {
  EXPECT_EQ(Members(Read(QStringLiteral("Periodicity=\" quarter ,YEAR2,Quarter\""))->DeclarationPeriodicity),
            (std::vector<int>{gfdpQuarter, gfdpYear2}));
  EXPECT_EQ(Members(Read(QStringLiteral("Periodicity=\"Year,Weekly\""))->DeclarationPeriodicity),
            (std::vector<int>{gfdpYear, gfdpMonth}));
  EXPECT_EQ(Members(Read(QStringLiteral("Periodicity=\"gfdpQuarter\""))->DeclarationPeriodicity), std::vector<int>{gfdpMonth});
  EXPECT_EQ(Read(QStringLiteral("ExtrastatReturnTypes=\"Sales,Weekly\""))->DeclarationExtrastatReturnTypes, SetBit(gfertSales));
  EXPECT_EQ(Read(QStringLiteral("CorrectionFilter=\"ShowAll,OnlyNonCorrections\""))->DeclarationCorrectionFilter,
            SetBit(vrdShowAll) | SetBit(vrdOnlyNonCorrections));
}

TEST(FormDetails, SingleValues) {
  EXPECT_EQ(Read(QStringLiteral("OutputType=\"xml\""))->Default_File_Extension, QStringLiteral("xml"));
  EXPECT_EQ(Read(QStringLiteral("OutputType=\"FixedFormat\""))->Default_File_Extension, QStringLiteral("txt"));
  EXPECT_EQ(Read(QStringLiteral("OutputType=\"Word\""))->DeclarationOutputType, gfotPDF);
  EXPECT_EQ(Read(QStringLiteral("OutputType=\"XML\" DefaultFileExtension=\"\""))->Default_File_Extension, QString());
  const TDateTime jan2014 = EncodeDate(2014, 1, 1);
  EXPECT_EQ(Read(QStringLiteral("ValidFrom=\"2014-01-01\""))->DeclarationValidFromDate, jan2014);
  EXPECT_EQ(Read(QStringLiteral("ValidFrom=\"01.01.2014\""))->DeclarationValidFromDate, jan2014);
  EXPECT_EQ(Read(QStringLiteral("ValidFrom=\"\""))->DeclarationValidFromDate, -1);
  EXPECT_EQ(Read(QStringLiteral("ValidFrom=\"soon\""))->DeclarationValidFromDate, 0);
  EXPECT_TRUE(Read(QStringLiteral("ManualProgramming=\" true \""))->ManualProgramming);
  EXPECT_FALSE(Read(QStringLiteral("ManualProgramming=\"yes\""))->ManualProgramming);
  EXPECT_EQ(Read(QStringLiteral("Country=\"EL\""))->DeclarationCountry, laGR);
  EXPECT_EQ(Read(QStringLiteral("Country=\"XX\""))->DeclarationCountry, laNoCountry);
  EXPECT_EQ(Read(QStringLiteral("DefaultFileName=\"vat: BE/2024 q1\""))->Default_File_Name, QStringLiteral("vat_ BE_2024 q1"));
  EXPECT_EQ(Read(QStringLiteral("DefaultXmlEncoding=\"utf-8\""))->Default_XML_Encoding, QStringLiteral("UTF-8"));
  EXPECT_EQ(Read(QStringLiteral("DefaultFileEncoding=\"ascii\""))->GetFileEncodingToUse(), TFileEncoding::ASCII);
  EXPECT_EQ(Read(QStringLiteral("DefaultFileEncoding=\"UTF-16\""))->GetFileEncodingToUse(), TFileEncoding::UTF8);
  EXPECT_EQ(Read(QStringLiteral("LastSavedOn=\"2024-03-15T14:30:00\""))->DateLastSaved, EncodeDate(2024, 3, 15) + 14.5 / 24);
}

TEST(FormDetails, BackgroundLanguagesOnceInOrder) {
  const auto h = Read(QString(), QStringLiteral("<FormPage><BackgroundFile><FileName Language=\"nl\">a</FileName>"
                                                "<FileName Language=\"NL \">b</FileName></BackgroundFile></FormPage>"
                                                "<FormPage><BackgroundFile><FileName Language=\"fr\">c</FileName>"
                                                "</BackgroundFile></FormPage>"));
  EXPECT_EQ(h->BackgroundImageLanguages, (QStringList{QStringLiteral("NL"), QStringLiteral("FR")}));
}

TEST(FormDetails, AssignMakesAnIndependentCopy) {
  auto source = Read(QStringLiteral("Type=\"VATReturn,ICListing\" FormName=\"A\""));
  TFormXMLDetails copy;
  copy.Assign(*source);
  source.reset();
  EXPECT_EQ(copy.DeclarationTypes.Count(), 2);
  EXPECT_EQ(copy.DeclarationFormName, QStringLiteral("A"));
}

TEST(FormDetailsText, FreshHeaderIsWrittenInTheFixedForm) {
  const TFormXMLDetails h;
  EXPECT_EQ(h.Serialize(),
            QStringLiteral(
                "<FormXMLDetails><DeclarationLanguages></DeclarationLanguages><DeclarationCountry></DeclarationCountry>"
                "<DeclarationFormName></DeclarationFormName><DeclarationValidFromDate>1899-12-30</DeclarationValidFromDate>"
                "<DeclarationValidUntilDate>1899-12-30</DeclarationValidUntilDate>"
                "<GenericFormDeclarationPeriodicityCollection><Item>0</Item></GenericFormDeclarationPeriodicityCollection>"
                "<GenericFormDeclarationTypeCollection><Item>0</Item></GenericFormDeclarationTypeCollection>"
                "<DeclarationFilename></DeclarationFilename><DeclarationOutputType>1</DeclarationOutputType>"
                "<DeclarationCorrectionFilter></DeclarationCorrectionFilter>"
                "<GenericFormDeclarationECListingReturnTypesCollection><Item>0</Item></GenericFormDeclarationECListingReturnTypesCollection>"
                "<GenericFormDeclarationVATReturnTypesCollection><Item>0</Item></GenericFormDeclarationVATReturnTypesCollection>"
                "<ValidationFile></ValidationFile>"
                "<GenericFormDeclarationOfficialLedgerReturnTypesCollection><Item>0</Item></GenericFormDeclarationOfficialLedgerReturnTypesCollection>"
                "<GenericFormDeclarationRefundReturnTypesCollection><Item>0</Item></GenericFormDeclarationRefundReturnTypesCollection>"
                "<GenericFormDeclarationLocalListingReturnTypesCollection><Item>0</Item></GenericFormDeclarationLocalListingReturnTypesCollection>"
                "<ManualProgramming>0</ManualProgramming><Default_File_Name></Default_File_Name>"
                "<Default_File_Extension>pdf</Default_File_Extension><Default_XML_Encoding>UTF-8</Default_XML_Encoding>"
                "<Default_File_Encoding>UTF8</Default_File_Encoding><DeclarationExtrastatReturnTypes></DeclarationExtrastatReturnTypes>"
                "<DeclarationIntrastatReturnTypes></DeclarationIntrastatReturnTypes>"
                "<BackgroundImageLanguages></BackgroundImageLanguages><DateLastSaved>1899-12-30</DateLastSaved></FormXMLDetails>"));
}

TEST(FormDetailsText, RoundTripKeepsEveryValue) {
  auto h = Read(QStringLiteral("Type=\"ICListing,VATReturn\" Country=\"ESGC\" FormName=\"A &amp; &lt;B&gt;\" "
                               "ValidFrom=\"\" ValidUntil=\"2024-12-31\" CorrectionFilter=\"ShowAll,CorrectionsInThisPeriod\" "
                               "IntrastatReturnTypes=\"Sales,Correction\" ManualProgramming=\"TRUE\""),
                QStringLiteral("<FormPage><BackgroundFile><FileName Language=\"de\">x</FileName></BackgroundFile></FormPage>"));
  const QString text = h->Serialize();
  EXPECT_TRUE(text.contains(QStringLiteral("<DeclarationFormName>A &amp; &lt;B&gt;</DeclarationFormName>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<DeclarationCorrectionFilter><Item>0</Item><Item>2</Item></DeclarationCorrectionFilter>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<DeclarationValidFromDate>1899-12-29</DeclarationValidFromDate>")));
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(text));
  TFormXMLDetails back;
  back.DeSerialize(doc.DocumentElement());
  EXPECT_EQ(back.Serialize(), text);
  EXPECT_EQ(back.DeclarationCountry, lrESGC);
  EXPECT_EQ(back.DeclarationFormName, QStringLiteral("A & <B>"));
  EXPECT_EQ(back.DeclarationValidFromDate, -1);
  EXPECT_TRUE(back.ManualProgramming);
}

TEST(FormDetailsText, AnItemThatIsNoNumberIsRefused) {
  TDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(QStringLiteral("<FormXMLDetails><GenericFormDeclarationTypeCollection><Item>x</Item>"
                                         "</GenericFormDeclarationTypeCollection></FormXMLDetails>")));
  TFormXMLDetails h;
  EXPECT_THROW(h.DeSerialize(doc.DocumentElement()), EConvertError);
}

}  // namespace
