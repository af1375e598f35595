// A line without delivery terms in every national Intrastat file that carries them: the file is
// written, the field stays in its place and is empty (blank over its width in a fixed-width
// record), and the next line keeps its own terms. The Czech groups of delivery terms put a line
// without terms into the group "N" of all terms outside the other three.

#include "intrastat/files/delimited_files.h"
#include "intrastat/files/fixed_width_files_it_si.h"
#include "intrastat/files/idep_text_iris_files.h"
#include "intrastat/files/spreadsheet_text_file.h"
#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "intrastat/xml/instat_xml_files.h"
#include "intrastat/xml/national_intrastat_xml.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dovrin::test;

namespace {

// Two lines of the country and flow: the first without delivery terms, the second CIF.
std::unique_ptr<TIntrastatReturn> OneLineWithoutTerms(TCountry Country, TIntrastatReportType Type,
                                                      TIntrastatDataSourceFactory Source = {}) {
  auto r = FixtureReturn(Country, Type, EncodeDate(2014, 3, 1), std::move(Source));
  auto& lines = r->Lines(Country, Type);
  lines.clear();
  for (int number = 1; number <= 2; ++number) {
    auto line = FixtureLine(Country, 1, r->StartDate());
    line->LineNumber = number;
    line->DeliveryConditions = number == 1 ? kNoDeliveryConditions : itCIF;
    lines.push_back(std::move(line));
  }
  return r;
}

// Field Index of the records from the record First on, split at Separator.
QStringList Fields(const QString& File, int First, QChar Separator, int Index) {
  QStringList fields;
  const QStringList records = FileRecords(File);
  for (int i = First; i < records.size(); ++i) fields << records.at(i).split(Separator).value(Index, QStringLiteral("?"));
  return fields;
}

QStringList Selected(const QString& Text, const QString& Path) {
  TDomDocument document;
  EXPECT_TRUE(document.LoadXml(Text));
  QStringList texts;
  for (const TDomNode& node : document.SelectNodes(Path)) texts << node.Text();
  return texts;
}

QString Element(const char* Name) { return QStringLiteral("//*[local-name()='%1']").arg(QLatin1String(Name)); }

QStringList Message(TIntrastatReturn& Return, TCountry Country, TIntrastatReportType Type, const QStringList& Data,
                    const QString& Path) {
  double negative = 0, positive = 0;
  return Selected(TIntrastatNationalXML(Return).SaveAsIstatXMLFile(Country, &Data, Type, negative, positive), Path);
}

QStringList SpreadsheetText(TIntrastatReturn& Return, TCountry Country, TIntrastatReportType Type, int Index) {
  const QString file = OutputPath(QStringLiteral("terms.xls"));
  bool removed = false;
  double negative = 0, positive = 0;
  TIntrastatSpreadsheetTextFile(Return).SaveAsXLSFile(Country, Type, file, removed, negative, positive, nullptr);
  return Fields(file, 0, u'\t', Index);
}

struct TTermsCase {
  const char* Name;
  TCountry Country;
  TIntrastatReportType Type;
  std::function<QStringList(TIntrastatReturn&)> Codes;
  QStringList Expected = {QString(), QStringLiteral("CIF")};
};

std::vector<TTermsCase> TermsCases() {
  const QString march = QStringLiteral("=") + QString::number(EncodeDate(2014, 3, 1), 'f', 0);
  const QString file = OutputPath(QStringLiteral("terms.txt"));
  const QStringList registration = {QStringLiteral("EditRegistrationNumber=1234-5678.9")};
  return {
      {"Czech file", laCZ, it_Sales,
       [file](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFileCZ(it_Sales, file, QStringLiteral("CZ12345678"));
         return Fields(file, 0, u';', 9);
       },
       {QStringLiteral("N"), QStringLiteral("L")}},
      {"Czech IDEP file", laCZ, it_Sales,
       [file](TIntrastatReturn& r) {
         for (auto& line : r.Lines(laCZ, it_Sales)) line->SetRegion(QString());
         TIntrastatIDEPFiles(r).SaveAsIDEPFile(laCZ, it_Sales, file);
         return Fields(file, 1, u'\t', 14);
       },
       {QStringLiteral("N"), QStringLiteral("L")}},
      {"German IDEP file", laDE, it_Purchase,
       [file](TIntrastatReturn& r) {
         for (auto& line : r.Lines(laDE, it_Purchase)) line->SetRegion(QString());
         TIntrastatIDEPFiles(r).SaveAsIDEPFile(laDE, it_Purchase, file);
         return Fields(file, 1, u'\t', 14);
       }},
      {"Estonian file", laEE, it_Purchase,
       [file, registration](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsTXTFileEE(&registration, it_Purchase, file);
         return Fields(file, 1, u';', 6);
       }},
      {"Spanish file", laES, it_Purchase,
       [file](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFileES(it_Purchase, file);
         return Fields(file, 0, u';', 2);
       }},
      {"Polish file", laPL, it_Purchase,
       [file](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFilePL(it_Purchase, file);
         return Fields(file, 0, u';', 2);
       }},
      {"Slovak file", laSK, it_Sales,
       [file](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFileSK(it_Sales, file);
         return Fields(file, 1, u';', 4);
       }},
      {"Slovak spreadsheet text", laSK, it_Sales, [](TIntrastatReturn& r) { return SpreadsheetText(r, laSK, it_Sales, 8); }},
      {"Hungarian file", laHU, it_Sales,
       [file, registration](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFileHU(&registration, it_Sales, file);
         return Fields(file, 1, u';', 3);
       }},
      {"Hungarian spreadsheet text", laHU, it_Purchase,
       [](TIntrastatReturn& r) { return SpreadsheetText(r, laHU, it_Purchase, 3); }},
      {"United Kingdom file", laGB, it_Sales,
       [file](TIntrastatReturn& r) {
         TIntrastatDelimitedFiles(r).SaveAsCSVFileGB(nullptr, it_Sales, file);
         return Fields(file, 1, u',', 2);
       }},
      {"Slovenian fixed-width file", laSI, it_Purchase,
       [file](TIntrastatReturn& r) {
         const QStringList data = {QStringLiteral("EditVATNumber=SI12345678")};
         TIntrastatFixedWidthFilesITSI(r).SaveAsAsciiFileSI(&data, it_Purchase, file, QString());
         QStringList codes;
         for (const QString& record : FileRecords(file)) {
           EXPECT_EQ(record.size(), 150);
           if (record.mid(6).startsWith(QLatin1String("002"))) codes << record.mid(41, 3);
         }
         return codes;
       },
       {QStringLiteral("   "), QStringLiteral("CIF")}},
      {"Slovenian message", laSI, it_Purchase,
       [march](TIntrastatReturn& r) {
         return Message(r, laSI, it_Purchase, {QStringLiteral("dtpReferencePeriod") + march, QStringLiteral("rgFunctionCode=1")},
                        Element("TODCode"));
       }},
      {"Slovak message", laSK, it_Purchase,
       [march](TIntrastatReturn& r) {
         return Message(r, laSK, it_Purchase,
                        {QStringLiteral("DateTimePickerReferencePeriod") + march, QStringLiteral("rbStandardPeriod=1"),
                         QStringLiteral("rbDecTypeComplete=1")},
                        Element("TODCode"));
       }},
      {"Swedish message", laSE, it_Sales,
       [march](TIntrastatReturn& r) {
         return Message(r, laSE, it_Sales, {QStringLiteral("DateTimePickerReferencePeriod") + march}, Element("TODCode"));
       }},
      {"Irish message", laIE, it_Purchase,
       [](TIntrastatReturn& r) {
         return Message(r, laIE, it_Purchase, {}, QStringLiteral("//*[local-name()='ItemDetails']/@delivery"));
       }},
      {"Bulgarian message", laBG, it_Sales,
       [](TIntrastatReturn& r) { return Message(r, laBG, it_Sales, {}, Element("TODCode")); }},
      {"Cypriot message", laCY, it_Sales,
       [](TIntrastatReturn& r) { return Message(r, laCY, it_Sales, {}, Element("delivery-term-code")); }},
      {"Romanian message", laRO, it_Sales,
       [](TIntrastatReturn& r) {
         return Message(r, laRO, it_Sales,
                        {QStringLiteral("EditYear=2014"), QStringLiteral("EditMonth=3"),
                         QStringLiteral("RadioGroupReturnType=1"), QStringLiteral("EditVATNumber=RO123456")},
                        Element("DeliveryTermsCode"));
       }},
      {"Polish message", laPL, it_Purchase,
       [march](TIntrastatReturn& r) {
         return Message(r, laPL, it_Purchase, {QStringLiteral("DateTimePickerDate") + march, QStringLiteral("Company.ZIP=90-001"), QStringLiteral("VATNumber=PL 725-18-01-126"),
                         QStringLiteral("Company.RegisterOfCommerce=123456789")},
                        QStringLiteral("//*[local-name()='Towar']/@WarunkiDostawy"));
       }},
      {"Lithuanian message", laLT, it_Purchase,
       [](TIntrastatReturn& r) {
         return Message(r, laLT, it_Purchase,
                        {QStringLiteral("EditRefYear=2014"), QStringLiteral("EditRefMonth=03"),
                         QStringLiteral("rbDocTypeArrival=1")},
                        Element("PRISTATYMAS"));
       }},
      {"Lithuanian INSTAT file", laLT, it_Sales,
       [file](TIntrastatReturn& r) {
         TInstatXMLFiles(r).SaveAsInstatFileLT(nullptr, it_Sales, file);
         return Selected(QString::fromUtf8(ReadFileBytes(file)), QStringLiteral("//Item/DeliveryTerms/TODCode"));
       }},
      {"Maltese message", laMT, it_Sales,
       [](TIntrastatReturn& r) { return Message(r, laMT, it_Sales, {}, Element("TOD")); }},
  };
}

}  // namespace

TEST(DeliveryTermsCodes, ALineWithoutTermsHasAnEmptyFieldOrTheCzechGroupN) {
  ScriptedUserInterface ui;
  auto company = std::make_shared<TMemoryIntrastatData>();
  company->CompanyXML = CompanyXML(QStringLiteral("Bristol Ltd"), QString(), {QStringLiteral("GB=GB123456789")});
  for (const TTermsCase& c : TermsCases()) {
    auto r = OneLineWithoutTerms(c.Country, c.Type, MemorySourceFactory(company));
    try {
      EXPECT_EQ(c.Codes(*r), c.Expected) << c.Name;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.Name << ": " << e.Message().toStdString();
    }
  }
  EXPECT_TRUE(ui.Dialogs.empty()) << ui.Dialogs.front().Text.toStdString();
}
