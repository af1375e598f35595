// The German and Lithuanian INSTAT/XML files, and the binding they are built with.

#include "intrastat/xml/instat_xml_files.h"

#include "intrastat/files/intrastat_file_frame.h"
#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "intrastat/xml/instat_xml_binding.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

const QStringList kGermanData = {
    QStringLiteral("EditBundeslandschlussel=09"),     QStringLiteral("EditUmsatzsteuernummer=12345678901"),
    QStringLiteral("EditUnterscheidungsnummer=001"),  QStringLiteral("EditID=00"),
    QStringLiteral("EditName=Statistisches Bundesamt"), QStringLiteral("EditStrasse=Gustav-Stresemann-Ring 11"),
    QStringLiteral("EditPostleitzahl=65189"),         QStringLiteral("EditOrt=Wiesbaden"),
    QStringLiteral("EditPostfach=PF 1"),              QStringLiteral("PartyName=M\u00fcller & S\u00f6hne GmbH"),
    QStringLiteral("EditMaterialnummer=XGT1"),        QStringLiteral("Address.StreetName=Hauptstra\u00dfe 5"),
    QStringLiteral("Address.PostalCode=80331"),       QStringLiteral("Address.CityName=M\u00fcnchen"),
    QStringLiteral("Address.CountryName=DE"),         QStringLiteral("CheckBoxTestFile=1")};

}  // namespace

TEST(InstatBinding, ElementsAreMadeInTheOrderFirstReached) {
  TXMLINSTAT instat = NewINSTAT();
  const TXMLEnvelope envelope = instat.Envelope();
  envelope.SetSoftwareUsed(QStringLiteral("x"));
  envelope.SetEnvelopeId(QStringLiteral("E1"));
  EXPECT_EQ(envelope.EnvelopeId(), QStringLiteral("E1"));
  const TXMLDeclaration declaration = envelope.Declaration().Add();
  declaration.Item().Add().SetItemNumber(1);
  declaration.Item().Insert(0).SetItemNumber(2);
  EXPECT_EQ(declaration.Item().Count(), 2);
  EXPECT_EQ(declaration.Item().Items(0).ItemNumber(), 2);
  declaration.Item().Delete(0);
  EXPECT_EQ(declaration.Item().Items(0).ItemNumber(), 1);
  EXPECT_THROW(declaration.Item().Items(1), Exception);
  envelope.SetTestIndicator(false);
  EXPECT_EQ(instat.Node().Xml(),
            QStringLiteral("<INSTAT><Envelope><softwareUsed>x</softwareUsed><envelopeId>E1</envelopeId><Declaration><Item>"
                           "<itemNumber>1</itemNumber></Item></Declaration><testIndicator>false</testIndicator></Envelope></INSTAT>"));
}

TEST(InstatXMLFiles, GoldenGermanFile) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laDE, it_Sales);
  r->Lines(laDE, it_Sales)[0]->SetAdditionDescription(QString(81, u'x'));
  r->Lines(laDE, it_Sales)[3]->SetAdditionDescription(QStringLiteral("Zubeh\u00f6r \u0093Spezial\u0094 \u20ac"));
  const QString file = OutputPath(QStringLiteral("instat.xml"));
  TInstatXMLFiles(*r).SaveAsInstatFileDE(&kGermanData, it_Sales, file);
  const QByteArray bytes = ReadFileBytes(file);
  ExpectMatchesGoldenBytes(GoldenPath("xml", QStringLiteral("instat_de_sales.xml")), bytes);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<INSTAT>"));
  EXPECT_TRUE(bytes.endsWith("</INSTAT>\r\n"));
  EXPECT_TRUE(bytes.contains("M\xfcller &amp; S\xf6hne GmbH"));  // Latin-1, escaped once
  TDomDocument document;
  ASSERT_TRUE(document.LoadXmlBytes(bytes));
  const std::vector<TDomNode> items = document.SelectNodes(QStringLiteral("//Item"));
  // Written: a value, a statistical value and a quantity above zero; numbered without gaps.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].FirstChildElement(QStringLiteral("itemNumber")).Text(), QStringLiteral("3"));
  EXPECT_EQ(items[0].FirstChildElement(QStringLiteral("goodsDescription")).Text(), QString(77, u'x') + QStringLiteral("..."));
  // The code points 128 to 159 are folded; others the code page lacks become references.
  EXPECT_EQ(items[2].FirstChildElement(QStringLiteral("goodsDescription")).Text(), QStringLiteral("Zubeh\u00f6r \"Spezial\" \u20ac"));
  EXPECT_TRUE(bytes.contains("&#8364;"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//totalNumberLines")).Text(), QStringLiteral("3"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_TRUE(ui.Dialogs[0].Text.contains(QLatin1String("values: 120.00\r\nSum of declaration: 2551.05")));
  // A line without a quantity is left out of the German message.
  r->Lines(laDE, it_Sales)[1]->SetQuantity1(0);
  TInstatXMLFiles(*r).SaveAsInstatFileDE(&kGermanData, it_Sales, file);
  ASSERT_TRUE(document.LoadXmlBytes(ReadFileBytes(file)));
  EXPECT_EQ(document.SelectNodes(QStringLiteral("//Item")).size(), 2u);
}

TEST(InstatXMLFiles, GoldenLithuanianFile) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laLT, it_Sales);
  const QStringList data = {QStringLiteral("txtMessageID=M-1"), QStringLiteral("txtSenderID=LT100"),
                            QStringLiteral("txtSenderAddress=Gedimino pr. 1"), QStringLiteral("txtSenderContactEmail=a@b.lt")};
  const QString file = OutputPath(QStringLiteral("instat_lt.xml"));
  TInstatXMLFiles(*r).SaveAsInstatFileLT(&data, it_Sales, file);
  const QByteArray bytes = ReadFileBytes(file);
  ExpectMatchesGoldenBytes(GoldenPath("xml", QStringLiteral("instat_lt_sales.xml")), bytes);
  TDomDocument document;
  ASSERT_TRUE(document.LoadXmlBytes(bytes));
  // Zero amounts are written; negative ones are not.
  EXPECT_EQ(document.SelectNodes(QStringLiteral("//Item")).size(), 3u);
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//totalInvoicedAmount")).Text(), QStringLiteral("2551"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//totalNetMass")).Text(), QStringLiteral("14"));
  EXPECT_TRUE(document.SelectSingleNode(QStringLiteral("//Item/countryOfOriginCode")).Text().isEmpty());
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//Party[@partyRole='sender']/Address/adresas")).Text(),
            QStringLiteral("Gedimino pr. 1"));
}

TEST(InstatXMLFiles, AFailureIsReportedAndNoFileWritten) {
  ScriptedUserInterface ui;
  const auto r = FixtureReturn(laLT, it_Sales);
  // The folder named for the file is a file.
  const QString blocker = OutputPath(QStringLiteral("blocker"));
  WriteFileAtOnce(blocker, QByteArrayLiteral("x"));
  const QString file = blocker + QStringLiteral("/failed.xml");
  TInstatXMLFiles(*r).SaveAsInstatFileLT(nullptr, it_Sales, file);
  EXPECT_FALSE(QFileInfo::exists(file));
  ASSERT_EQ(ui.Dialogs.size(), 2u);
  EXPECT_EQ(ui.Dialogs[0].Caption, QStringLiteral("Error saving to INSTAT file..."));
  EXPECT_TRUE(ui.Dialogs[0].Text.startsWith(QLatin1String("An error has occurred: 'Cannot write the file")))
      << ui.Dialogs[0].Text.toStdString();
  EXPECT_EQ(ui.Dialogs[1].DlgType, mtInformation);
}

TEST(InstatXMLFiles, EmptyListGivesADeclarationWithoutItems) {
  ScriptedUserInterface ui;
  TIntrastatReturn empty;
  empty.SetStartDate(EncodeDate(2014, 3, 1));
  const QString file = OutputPath(QStringLiteral("empty.xml"));
  TInstatXMLFiles(empty).SaveAsInstatFileLT(nullptr, it_Purchase, file);
  TDomDocument document;
  ASSERT_TRUE(document.LoadXmlBytes(ReadFileBytes(file)));
  EXPECT_TRUE(document.SelectNodes(QStringLiteral("//Item")).empty());
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//totalInvoicedAmount")).Text(), QStringLiteral("0"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//numberOfDeclarations")).Text(), QStringLiteral("1"));
  EXPECT_EQ(document.SelectSingleNode(QStringLiteral("//flowCode")).Text(), QStringLiteral("A"));
  EXPECT_TRUE(ui.Dialogs.empty());
}
