// The mode of transport as every national Intrastat file writes it. The expected codes are those
// of the Intrastat code list: 1 sea, 2 rail, 3 road, 4 air, 5 post, 7 fixed installations,
// 8 inland waterway, 9 own propulsion; only a Dutch file written under Dutch rules gives own
// propulsion as road, 3.

#include "intrastat/files/fixed_width_files_de_fi_gr.h"
#include "intrastat/files/fixed_width_files_it_si.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "intrastat/xml/instat_xml_files.h"
#include "intrastat/xml/national_intrastat_xml.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dovrin::test;

namespace {

// Writes the same eight transport modes through each national writer and reads the codes back out
// of the result. WriterCases lists the writers; for each case the test builds a return with
// EightModes, lets the case's function write it and extract the codes, and compares them with the
// expected list. Fixed-width files are read by character position with Column, XML by XPath with
// Selected. The three lists here run in parallel, so a mode added or moved in one must be added or
// moved in the others.
const TModeOfTransport kModes[] = {mtSea, mtRail, mtRoad, mtAir, mtPostal, mtNetworks, mtInnerwaters, mtOwnMeans};
const QStringList kCodeList = {"1", "2", "3", "4", "5", "7", "8", "9"};
const QStringList kDutchCodes = {"1", "2", "3", "4", "5", "7", "8", "3"};

// A return whose list of the country and flow holds eight lines, one per mode, in the order above.
std::unique_ptr<TIntrastatReturn> EightModes(TCountry Country, TIntrastatReportType Type) {
  // The fixture return supplies dates, user and clock; its four lines are then replaced.
  auto r = FixtureReturn(Country, Type);
  auto& lines = r->Lines(Country, Type);
  lines.clear();
  for (int i = 0; i < 8; ++i) {
    auto line = FixtureLine(Country, 1, r->StartDate());
    line->LineNumber = i + 1;
    // The codes run from 84713000 to 84713007, so each line has its own goods code of eight
    // digits.
    line->SetIntrastatCode(QStringLiteral("8471300%1").arg(i));
    line->ModeOfTransport = kModes[i];
    lines.push_back(std::move(line));
  }
  return r;
}

// The texts of the nodes an XPath selects, in document order.
QStringList Selected(TDomDocument& Document, const QString& Path) {
  QStringList texts;
  // Repeated texts are kept, so a code that occurs twice, such as 3 in the Dutch list, would still
  // count twice.
  for (const TDomNode& node : Document.SelectNodes(Path)) texts << node.Text();
  return texts;
}

// One character of each record that begins with Prefix (after Skip characters).
QStringList Column(const QStringList& Records, const QString& Prefix, int Skip, int Position) {
  QStringList codes;
  // Position counts from 1 and from the start of the whole record, also when Skip is used. For the
  // Slovenian file, "002" is looked for at index 6 and the code is taken from index 47. An empty
  // Prefix matches every record.
  for (const QString& record : Records)
    if (record.mid(Skip).startsWith(Prefix)) codes << record.mid(Position - 1, 1);
  return codes;
}

// One writer under test. Country and Type decide which list of the return is filled, so Codes has
// to write that same country and flow, or it would find the wrong lines. Name is shown when the
// comparison fails.
struct TWriterCase {
  const char* Name;
  TCountry Country;
  TIntrastatReportType Type;
  std::function<QStringList(TIntrastatReturn&)> Codes;
  QStringList Expected;
};

QStringList NationalMessage(TIntrastatReturn& Return, TCountry Country, TIntrastatReportType Type, const QStringList& Data,
                            const QString& Path) {
  double negative = 0, positive = 0;
  // This writer returns the message as text, so no file is involved. The two sums are required
  // arguments whose results are not checked here.
  const QString text = TIntrastatNationalXML(Return).SaveAsIstatXMLFile(Country, &Data, Type, negative, positive);
  TDomDocument document;
  // EXPECT_TRUE does not stop the function, so after a failed parse the code list is compared as
  // well.
  EXPECT_TRUE(document.LoadXml(text)) << CountryToCode(Country).toStdString();
  return Selected(document, Path);
}

// Writes the INSTAT file for Germany or Lithuania and reads it back from disk. The flow is fixed
// to it_Sales, so a case that uses this function must have that Type.
QStringList InstatFile(TIntrastatReturn& Return, bool German) {
  const QString file = OutputPath(QStringLiteral("instat.xml"));
  const QStringList data = {QStringLiteral("EditMaterialnummer=XGT1")};
  if (German) {
    TInstatXMLFiles(Return).SaveAsInstatFileDE(&data, it_Sales, file);
  } else {
    TInstatXMLFiles(Return).SaveAsInstatFileLT(&data, it_Sales, file);
  }
  TDomDocument document;
  EXPECT_TRUE(document.LoadXmlBytes(ReadFileBytes(file)));
  return Selected(document, QStringLiteral("//Item/modeOfTransportCode"));
}

// Matching on local-name() finds an element whatever its namespace; in XPath 1.0 a plain name
// would miss elements of a default namespace.
QString Element(const char* Name) { return QStringLiteral("//*[local-name()='%1']").arg(QLatin1String(Name)); }

std::vector<TWriterCase> WriterCases() {
  // The forms pass a date as its number in text; format 'f' with 0 decimals gives whole digits
  // without an exponent. The functions below capture the text by value because they run after
  // WriterCases has returned.
  const QString march = QString::number(EncodeDate(2014, 3, 1), 'f', 0);
  return {
      {"German fixed-width file", laDE, it_Sales,
       [](TIntrastatReturn& r) {
         const QString file = OutputPath(QStringLiteral("de.asc"));
         const QStringList data = {QStringLiteral("EditBundeslandschlussel=09")};
         TIntrastatFixedWidthFilesDEFIGR(r).SaveAsAsciiFileDE(&data, it_Sales, file);
         // Records that begin with "2" are the ones that carry the mode, at position 39.
         return Column(FileRecords(file), QStringLiteral("2"), 0, 39);
       },
       kCodeList},
      {"German INSTAT file", laDE, it_Sales, [](TIntrastatReturn& r) { return InstatFile(r, true); }, kCodeList},
      {"Lithuanian INSTAT file", laLT, it_Sales, [](TIntrastatReturn& r) { return InstatFile(r, false); }, kCodeList},
      {"Finnish file", laFI, it_Sales,
       [](TIntrastatReturn& r) {
         const QString file = OutputPath(QStringLiteral("fi.asc"));
         TIntrastatFixedWidthFilesDEFIGR(r).SaveAsAsciiFileFI(nullptr, it_Sales, file, QStringLiteral("FI01234567"));
         return Column(FileRecords(file), QStringLiteral("NIM"), 0, 23);
       },
       kCodeList},
      {"Greek file", laGR, it_Sales,
       [](TIntrastatReturn& r) {
         const QString file = OutputPath(QStringLiteral("gr.asc"));
         TIntrastatFixedWidthFilesDEFIGR(r).SaveAsAsciiFileGR(nullptr, it_Sales, file, QStringLiteral("EL123456789"));
         // With no prefix each record of the Greek file yields a code, so a header or trailer
         // would make the list longer than eight and fail the case.
         return Column(FileRecords(file), QString(), 0, 27);
       },
       kCodeList},
      {"Slovenian fixed-width file", laSI, it_Purchase,
       [](TIntrastatReturn& r) {
         const QString file = OutputPath(QStringLiteral("si.asc"));
         const QStringList data = {QStringLiteral("EditVATNumber=SI12345678")};
         TIntrastatFixedWidthFilesITSI(r).SaveAsAsciiFileSI(&data, it_Purchase, file, QString());
         return Column(FileRecords(file), QStringLiteral("002"), 6, 48);
       },
       kCodeList},
      {"Swedish message", laSE, it_Sales,
       [march](TIntrastatReturn& r) {
         return NationalMessage(r, laSE, it_Sales, {QStringLiteral("DateTimePickerReferencePeriod=") + march},
                                Element("modeOfTransportCode"));
       },
       kCodeList},
      {"Slovak message", laSK, it_Purchase,
       [march](TIntrastatReturn& r) {
         return NationalMessage(r, laSK, it_Purchase,
                                {QStringLiteral("DateTimePickerReferencePeriod=") + march, QStringLiteral("rbStandardPeriod=1"),
                                 QStringLiteral("rbDecTypeComplete=1")},
                                Element("modeOfTransportCode"));
       },
       kCodeList},
      {"Slovenian message", laSI, it_Purchase,
       [march](TIntrastatReturn& r) {
         return NationalMessage(r, laSI, it_Purchase,
                                {QStringLiteral("dtpReferencePeriod=") + march, QStringLiteral("rgFunctionCode=1")},
                                Element("modeOfTransportCode"));
       },
       kCodeList},
      {"Irish message", laIE, it_Purchase,
       [](TIntrastatReturn& r) {
         // The Irish message holds the mode in an attribute of the item, so the path ends in
         // @transport instead of an element.
         return NationalMessage(r, laIE, it_Purchase, {}, QStringLiteral("//*[local-name()='ItemDetails']/@transport"));
       },
       kCodeList},
      {"Bulgarian message", laBG, it_Sales,
       [](TIntrastatReturn& r) { return NationalMessage(r, laBG, it_Sales, {}, Element("modeOfTransportCode")); },
       kCodeList},
      {"Cypriot message", laCY, it_Sales,
       [](TIntrastatReturn& r) { return NationalMessage(r, laCY, it_Sales, {}, Element("transfer-type-code")); }, kCodeList},
      {"Lithuanian message", laLT, it_Purchase,
       [](TIntrastatReturn& r) {
         return NationalMessage(r, laLT, it_Purchase,
                                {QStringLiteral("EditRefYear=2014"), QStringLiteral("EditRefMonth=03"),
                                 QStringLiteral("rbDocTypeArrival=1")},
                                Element("TRANSPORTAS"));
       },
       kCodeList},
      {"Maltese message", laMT, it_Sales,
       [](TIntrastatReturn& r) { return NationalMessage(r, laMT, it_Sales, {}, Element("MOT")); }, kCodeList},
      {"Romanian message", laRO, it_Sales,
       [](TIntrastatReturn& r) {
         return NationalMessage(r, laRO, it_Sales, {QStringLiteral("EditYear=2014"), QStringLiteral("EditMonth=3"), QStringLiteral("RadioGroupReturnType=1"),
                                 QStringLiteral("EditVATNumber=RO123456")},
                                Element("ModeOfTransportCode"));
       },
       kCodeList},
      {"Dutch IRIS record", laNL, it_Purchase,
       [](TIntrastatReturn& r) {
         QStringList codes;
         const TIntrastatLineList& lines = r.Lines(laNL, it_Purchase);
         // No file is written here: each line is turned into its IRIS record directly. Index 30
         // counts from 0, which would be position 31 for Column. The date selects the layout of
         // March 2014.
         for (int i = 0; i < static_cast<int>(lines.size()); ++i)
           codes << WriterLine(lines, i).AsTextIRIS(it_Purchase, EncodeDate(2014, 3, 1)).mid(30, 1);
         return codes;
       },
       kDutchCodes},
  };
}

}  // namespace

TEST(TransportModeCodes, EveryWriterWritesTheCodeList) {
  // Takes any dialogs the writers show; they are not checked in this test.
  ScriptedUserInterface ui;
  for (const TWriterCase& c : WriterCases()) {
    // A new return for each case keeps a writer that changes its lines from affecting the next
    // one.
    auto r = EightModes(c.Country, c.Type);
    // Comparing whole lists also catches a missing, extra or misplaced line, not just a wrong
    // code.
    EXPECT_EQ(c.Codes(*r), c.Expected) << c.Name;
  }
}
