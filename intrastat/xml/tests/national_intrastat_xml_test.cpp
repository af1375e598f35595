// The national Intrastat XML messages of the ten countries.

#include "intrastat/xml/national_intrastat_xml.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

struct TMessageCase {
  const char* golden;
  TCountry country;
  TIntrastatReportType type;
  QStringList data;
  double negative;
};

QString Picker(TDateTime Date) { return QString::number(Date, 'f', 0); }

std::vector<TMessageCase> MessageCases() {
  const QString march = Picker(EncodeDate(2014, 3, 1));
  return {
      {"istat_ie_purchases.xml", laIE, it_Purchase,
       {QStringLiteral("RadioButtonEnglish=1"), QStringLiteral("RadioButtonNormal=1"),
        QStringLiteral("EditReporterName=O'Brien & Sons"), QStringLiteral("RadioButtonReporterTypePSI=1"),
        QStringLiteral("RadioGroupLiableArrival=0"), QStringLiteral("RadioGroupLiableDispatch=1"),
        QStringLiteral("RadioGroupStatValues=0"), QStringLiteral("EditReporterVATNumber=ie1234567ieT")},
       120},
      {"instat_se_sales.xml", laSE, it_Sales,
       {QStringLiteral("txtEnvelopeID=ENV-1"), QStringLiteral("rbSenderTypePSI=1"), QStringLiteral("EditSenderID=SE556"),
        QStringLiteral("DateTimePickerReferencePeriod=") + march, QStringLiteral("rbAdjustmentPeriod=1"),
        QStringLiteral("EditPreviousDeclarationID=abc-1"), QStringLiteral("rbDecTypeComplete=1")},
       120},
      {"instat_sk_purchases.xml", laSK, it_Purchase,
       {QStringLiteral("rbSenderTypePSI=1"), QStringLiteral("EditSenderOrganizationUnit=01"),
        QStringLiteral("EditReceiverOrganizationUnit=02"), QStringLiteral("DateTimePickerReferencePeriod=") + march,
        QStringLiteral("rbStandardPeriod=1"), QStringLiteral("rbDecTypeComplete=1")},
       120},
      {"instat_si_purchases.xml", laSI, it_Purchase,
       {QStringLiteral("edtEnvelopeID=E-9"), QStringLiteral("rgType=0"), QStringLiteral("edtPSIVATNumber=SI12345678"),
        QStringLiteral("edtPSIOrganizationUnit=000"), QStringLiteral("dtpReferencePeriod=") + march,
        QStringLiteral("rgFunctionCode=1"), QStringLiteral("edtPreviousDeclarationID=p-7")},
       120},
      {"intrans_bg_sales.xml", laBG, it_Sales, {}, 120},
      {"intra12_cy_sales.xml", laCY, it_Sales, {QStringLiteral("VATNumber=cy10000000X")}, 120},
      {"intrx_lt_purchases.xml", laLT, it_Purchase,
       {QStringLiteral("EditVATNumber=LT100001"), QStringLiteral("EditRefYear=2014"), QStringLiteral("EditRefMonth=03"),
        QStringLiteral("rbDocTypeArrival=1"), QStringLiteral("cboPlaceCode=4"), QStringLiteral("EditSerialNr=0"),
        QStringLiteral("EditCompStreet=Gedimino"), QStringLiteral("EditCompCity=Vilnius")},
       120},
      {"supp_decl_mt_sales.xml", laMT, it_Sales,
       {QStringLiteral("EditVATNUmber=MT1234MT5678"), QStringLiteral("EditFillerName=J. Borg"),
        QStringLiteral("cboLocalityValue=Valletta")},
       120},
      {"ist_pl_purchases.xml", laPL, it_Purchase,
       {QStringLiteral("EditEmailAddress=biuro@example.pl"), QStringLiteral("EditDeclarationNumber=12"),
        QStringLiteral("ComboBoxDeclarationKindValue=Z - zgłoszenie"), QStringLiteral("ComboBoxCustomsOfficeCodeValue=301000 Izba"),
        QStringLiteral("DateTimePickerDate=") + Picker(EncodeDate(2014, 4, 9)), QStringLiteral("Company.Name=Łódź Sp. z o.o."),
        QStringLiteral("Company.ZIP=90-001"), QStringLiteral("VATNumber=PL 725-18-01-126"),
        QStringLiteral("Company.RegisterOfCommerce=123456789")},
       0},
      {"ins_ro_sales.xml", laRO, it_Sales,
       {QStringLiteral("EditYear=2014"), QStringLiteral("RadioGroupReturnType=1"), QStringLiteral("EditVATNumber=RO123456"),
        QStringLiteral("EditMonth=3"), QStringLiteral("EditCompanyName=Exemplu SRL")},
       120},
  };
}

class NationalXML : public ::testing::Test {
 protected:
  TInstalledReferenceData reference_{[](TTableReferenceData& data) {
    data.Descriptions.insert(QStringLiteral("00000000|") + QString::number(int(taZweeds)), QStringLiteral("Officiell text"));
    data.Descriptions.insert(QStringLiteral("00000000|") + QString::number(int(taPools)), QString(251, u'p'));
  }};
};

// The fixture return with the fourth line's goods code made "00000000", a code with an official
// description.
std::unique_ptr<TIntrastatReturn> MessageReturn(TCountry Country, TIntrastatReportType Type) {
  auto r = FixtureReturn(Country, Type);
  r->Lines(Country, Type)[3]->SetIntrastatCode(QString());
  return r;
}

}  // namespace

TEST_F(NationalXML, GoldenMessages) {
  for (const TMessageCase& c : MessageCases()) {
    auto r = MessageReturn(c.country, c.type);
    double negative = -1, positive = -1;
    const QByteArray bytes = TIntrastatNationalXML(*r).SaveAsIstatXMLBytes(c.country, &c.data, c.type, negative, positive);
    ExpectMatchesGoldenBytes(GoldenPath("xml", QString::fromLatin1(c.golden)), bytes);
    EXPECT_DOUBLE_EQ(negative, c.negative) << c.golden;
    // The text is the same message.
    double n2 = 0, p2 = 0;
    auto again = MessageReturn(c.country, c.type);
    const QString text = TIntrastatNationalXML(*again).SaveAsIstatXMLFile(c.country, &c.data, c.type, n2, p2);
    TDomDocument fromBytes, fromText;
    const qsizetype rootAt = text.indexOf(u'<', text.indexOf(QLatin1String("?>")));
    ASSERT_TRUE(fromBytes.LoadXmlBytes(bytes)) << c.golden;
    ASSERT_TRUE(fromText.LoadXml(text.mid(text.startsWith(QLatin1String("<?xml")) ? 0 : rootAt))) << c.golden;
    EXPECT_EQ(fromBytes.DocumentElement().Xml(), fromText.DocumentElement().Xml()) << c.golden;
  }
}

TEST_F(NationalXML, ValuesAreEscapedOnce) {
  auto r = MessageReturn(laIE, it_Purchase);
  double negative = 0, positive = 0;
  const QStringList data = {QStringLiteral("EditReporterName=O'Brien & <Sons> \"Ltd\"")};
  const QString text = TIntrastatNationalXML(*r).SaveAsIstatXMLFile(laIE, &data, it_Purchase, negative, positive);
  TDomDocument document;
  ASSERT_TRUE(document.LoadXml(text));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("/Istat/Party/@name")).Text(), QStringLiteral("O'Brien & <Sons> \"Ltd\""));
  EXPECT_FALSE(text.contains(QLatin1String("&amp;amp;")));
}

TEST_F(NationalXML, OtherCountriesGiveNothing) {
  auto r = MessageReturn(laDE, it_Sales);
  double negative = 5, positive = 5;
  EXPECT_EQ(TIntrastatNationalXML(*r).SaveAsIstatXMLFile(laDE, nullptr, it_Sales, negative, positive), QString());
  EXPECT_DOUBLE_EQ(negative, 0);
  EXPECT_DOUBLE_EQ(positive, 0);
}

TEST_F(NationalXML, OfficialDescriptions) {
  // Sweden stores the official text into the line; Poland cuts it to 250 and keeps it to itself.
  auto se = MessageReturn(laSE, it_Sales);
  double negative = 0, positive = 0;
  const QStringList data = {QStringLiteral("DateTimePickerReferencePeriod=41699")};
  TIntrastatNationalXML(*se).SaveAsIstatXMLFile(laSE, &data, it_Sales, negative, positive);
  EXPECT_EQ(se->Lines(laSE, it_Sales)[3]->GetAdditionDescription(), QStringLiteral("Officiell text"));
  auto pl = MessageReturn(laPL, it_Sales);
  const QStringList plData = {QStringLiteral("Company.ZIP=00-950"), QStringLiteral("DateTimePickerDate=41739")};
  const QString text = TIntrastatNationalXML(*pl).SaveAsIstatXMLFile(laPL, &plData, it_Sales, negative, positive);
  EXPECT_TRUE(text.contains(QString(250, u'p') + QStringLiteral("...\"")));
  EXPECT_EQ(pl->Lines(laPL, it_Sales)[3]->GetAdditionDescription(), QString());
}

TEST_F(NationalXML, KindsOfDeclaration) {
  double negative = 0, positive = 0;
  const auto text = [&](TCountry Country, TIntrastatReportType Type, const QStringList& Data) {
    auto r = MessageReturn(Country, Type);
    return TIntrastatNationalXML(*r).SaveAsIstatXMLFile(Country, &Data, Type, negative, positive);
  };
  const QString picker = QStringLiteral("DateTimePickerReferencePeriod=41699");
  // Sweden writes no flow for a correction, Slovakia an arrival.
  EXPECT_FALSE(text(laSE, it_Correction, {picker}).contains(QLatin1String("<flowCode>")));
  EXPECT_TRUE(text(laSK, it_Correction, {picker}).contains(QLatin1String("<flowCode>A</flowCode>")));
  // A Slovak zero declaration has neither items nor totals; one of type 2 short items.
  const QString zero = text(laSK, it_Sales, {picker, QStringLiteral("rbZeroPeriod=1")});
  EXPECT_FALSE(zero.contains(QLatin1String("<Item>")));
  EXPECT_FALSE(zero.contains(QLatin1String("totalNumberLines")));
  const QString brief = text(laSK, it_Sales, {picker, QStringLiteral("rbStandardPeriod=1")});
  EXPECT_TRUE(brief.contains(QLatin1String("<Item>")));
  EXPECT_FALSE(brief.contains(QLatin1String("<goodsDescription>")));
  // Slovenia: function "0" has no items; before 2014 no location code.
  const QString none = text(laSI, it_Sales, {QStringLiteral("dtpReferencePeriod=41699"), QStringLiteral("rgFunctionCode=2")});
  EXPECT_TRUE(none.contains(QLatin1String("<functionCode>0</functionCode>")));
  EXPECT_FALSE(none.contains(QLatin1String("<Item>")));
  EXPECT_FALSE(none.contains(QLatin1String("previousDeclarationId")));
  // Romania: a nil declaration has no items; an unknown kind, or a Cypriot correction, no message.
  const QString nil = text(laRO, it_Purchase, {QStringLiteral("EditYear=2009"), QStringLiteral("RadioGroupReturnType=4"),
                                               QStringLiteral("EditVATNumber=123")});
  EXPECT_TRUE(nil.contains(QLatin1String("<InsNillArrival")));
  EXPECT_FALSE(nil.contains(QLatin1String("InsArrivalItem")));
  EXPECT_TRUE(nil.contains(QLatin1String("<NatureOfTransactionAVer>2005</NatureOfTransactionAVer>")));
  EXPECT_TRUE(nil.contains(QLatin1String("<VatNr>0000000123</VatNr>")));
  EXPECT_THROW(text(laRO, it_Sales, {QStringLiteral("EditYear=2014"), QStringLiteral("RadioGroupReturnType=7"),
                                     QStringLiteral("EditVATNumber=1")}),
               Exception);
  EXPECT_THROW(text(laRO, it_Sales, {QStringLiteral("EditYear=x"), QStringLiteral("RadioGroupReturnType=1"),
                                     QStringLiteral("EditVATNumber=1")}),
               EConvertError);
  EXPECT_THROW(text(laCY, it_Correction, {}), Exception);
  // The Polish postcode must be of its form.
  EXPECT_THROW(text(laPL, it_Sales, {QStringLiteral("Company.ZIP=90001"), QStringLiteral("DateTimePickerDate=41739")}), Exception);
}
