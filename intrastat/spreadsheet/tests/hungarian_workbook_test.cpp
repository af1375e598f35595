// The Hungarian Intrastat form written as a workbook: its sheets and the cells of its pages and
// lines.

#include "intrastat/spreadsheet/hungarian_workbook.h"

#include "intrastat/files/tests/intrastat_file_fixture.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "tests/support/zip_reader.h"

#include <QMap>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// The text cells of every sheet of a workbook: sheet (from 1) -> "row,column" (from 1) -> text.
struct TWorkbookCells {
  QStringList SheetNames;
  QMap<int, QMap<QString, QString>> Cells;
  QString At(int Sheet, int Row, int Column) const { return Cells.value(Sheet).value(QStringLiteral("%1,%2").arg(Row).arg(Column)); }
  bool Has(int Sheet, int Row, int Column) const {
    return Cells.value(Sheet).contains(QStringLiteral("%1,%2").arg(Row).arg(Column));
  }
};

int ColumnNumber(const QString& Letters) {
  int column = 0;
  for (QChar c : Letters) column = column * 26 + (c.unicode() - u'A' + 1);
  return column;
}

TWorkbookCells ReadWorkbook(const QString& FileName) {
  const QMap<QString, QByteArray> zip = ReadZipEntries(FileName);
  TWorkbookCells result;
  QStringList shared;
  TDomDocument strings;
  if (strings.LoadXmlBytes(zip.value(QStringLiteral("xl/sharedStrings.xml")))) {
    strings.SetSelectionNamespaces(QStringLiteral("xmlns:s='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"));
    for (const TDomNode& si : strings.SelectNodes(QStringLiteral("//s:si"))) shared << si.Text();
  }
  TDomDocument book;
  book.LoadXmlBytes(zip.value(QStringLiteral("xl/workbook.xml")));
  book.SetSelectionNamespaces(QStringLiteral("xmlns:s='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"));
  for (const TDomNode& sheet : book.SelectNodes(QStringLiteral("//s:sheet"))) result.SheetNames << sheet.GetAttribute(QStringLiteral("name"));
  for (int s = 1; s <= result.SheetNames.size(); ++s) {
    TDomDocument sheet;
    sheet.LoadXmlBytes(zip.value(QStringLiteral("xl/worksheets/sheet%1.xml").arg(s)));
    sheet.SetSelectionNamespaces(QStringLiteral("xmlns:s='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"));
    for (const TDomNode& c : sheet.SelectNodes(QStringLiteral("//s:c"))) {
      const QString ref = c.GetAttribute(QStringLiteral("r"));
      qsizetype digits = 0;
      while (digits < ref.size() && ref.at(digits).isLetter()) ++digits;
      const QString key = QStringLiteral("%1,%2").arg(ref.mid(digits)).arg(ColumnNumber(ref.left(digits)));
      const QString value = c.FirstChildElement(QStringLiteral("v")).Text();
      EXPECT_EQ(c.GetAttribute(QStringLiteral("t")), QStringLiteral("s")) << "every cell holds text";
      result.Cells[s].insert(key, shared.value(value.toInt()));
    }
  }
  return result;
}

std::unique_ptr<TIntrastatReturn> SevenLines(TIntrastatReportType Type) {
  auto r = FixtureReturn(laHU, Type);
  for (int i = 5; i <= 7; ++i) {
    auto line = FixtureLine(laHU, 1, r->StartDate());
    line->LineNumber = i;
    line->ActionCountry = laDE;
    line->Quantity2 = 0;
    line->Unit2.clear();
    r->Lines(laHU, Type).push_back(std::move(line));
  }
  return r;
}

}  // namespace

TEST(HungarianWorkbook, SevenPurchaseLinesOnTwoPages) {
  const auto r = SevenLines(it_Purchase);
  const QString file = OutputPath(QStringLiteral("Arrivals.xlsx"));
  ASSERT_TRUE(TIntrastatHungarianWorkbook(*r).SaveAsRichXLSFile(laHU, it_Purchase, file));
  const TWorkbookCells book = ReadWorkbook(file);
  ASSERT_EQ(book.SheetNames.size(), 2);
  // Page cells.
  EXPECT_EQ(book.At(1, 12, 16), QStringLiteral("X"));
  EXPECT_FALSE(book.Has(1, 12, 22));
  EXPECT_EQ(book.At(2, 12, 22), QStringLiteral("X"));
  EXPECT_EQ(book.At(2, 21, 9) + book.At(2, 21, 10), QStringLiteral("03"));
  EXPECT_EQ(book.At(2, 21, 16) + book.At(2, 21, 18), QStringLiteral("02"));
  EXPECT_EQ(book.At(2, 21, 33) + book.At(2, 21, 35), QStringLiteral("02"));
  EXPECT_EQ(book.At(2, 21, 44) + book.At(2, 21, 45) + book.At(2, 21, 46), QStringLiteral("007"));
  // The first line in row 24 of the first sheet.
  EXPECT_EQ(book.At(1, 24, 1), QStringLiteral("1"));
  EXPECT_EQ(book.At(1, 24, 5), QStringLiteral("84713000"));
  EXPECT_EQ(book.At(1, 24, 13), QStringLiteral("  11"));
  EXPECT_EQ(book.At(1, 24, 18), QStringLiteral("DDP"));
  EXPECT_EQ(book.At(1, 24, 26), QStringLiteral("3"));
  EXPECT_EQ(book.At(1, 24, 33), QStringLiteral("FR"));
  EXPECT_EQ(book.At(1, 24, 40), QStringLiteral("CN"));
  EXPECT_EQ(book.At(1, 27, 1), QStringLiteral("Laptops & tablets <14\">"));
  EXPECT_EQ(book.At(1, 27, 13), QStringLiteral("12"));
  EXPECT_EQ(book.At(1, 27, 33), QStringLiteral("3"));
  EXPECT_EQ(book.At(1, 30, 13), QStringLiteral("2501"));
  EXPECT_EQ(book.At(1, 30, 33), QStringLiteral("2600"));
  // The negative line is written too; the line without goods code has a blank code.
  EXPECT_EQ(book.At(1, 50, 13), QStringLiteral("-120"));
  EXPECT_TRUE(book.Has(1, 54, 5));  // eight blanks (the reader here drops blank texts)
  // Lines 6 and 7 on the second sheet, in rows 24 and 34; no supplementary quantity.
  EXPECT_EQ(book.At(2, 24, 1), QStringLiteral("6"));
  EXPECT_EQ(book.At(2, 34, 1), QStringLiteral("7"));
  EXPECT_EQ(book.At(2, 34, 33), QStringLiteral("DE"));
  EXPECT_FALSE(book.Has(2, 37, 33));
  EXPECT_FALSE(book.Has(2, 44, 1));
}

TEST(HungarianWorkbook, SalesAndOtherCalls) {
  const auto r = SevenLines(it_Sales);
  r->Lines(laHU, it_Sales)[6]->SetDeliveryConditions(kNoDeliveryConditions);
  const QString file = OutputPath(QStringLiteral("Dispatch.xlsx"));
  ASSERT_TRUE(TIntrastatHungarianWorkbook(*r).SaveAsRichXLSFile(laHU, it_Sales, file));
  const TWorkbookCells book = ReadWorkbook(file);
  EXPECT_FALSE(book.Has(1, 24, 40));
  // Line 7 without delivery terms: three blanks in their cell.
  EXPECT_TRUE(book.Has(2, 34, 18));
  EXPECT_EQ(book.At(2, 34, 18).trimmed(), QString());
  EXPECT_EQ(book.At(2, 24, 18), QStringLiteral("DDP"));
  EXPECT_EQ(book.At(1, 24, 33), QStringLiteral("FR"));
  EXPECT_FALSE(TIntrastatHungarianWorkbook(*r).SaveAsRichXLSFile(laSK, it_Sales, OutputPath(QStringLiteral("sk.xlsx"))));
  EXPECT_FALSE(TIntrastatHungarianWorkbook(*r).SaveAsRichXLSFile(laHU, it_Correction, OutputPath(QStringLiteral("c.xlsx"))));
  TIntrastatReturn empty;
  const QString none = OutputPath(QStringLiteral("none.xlsx"));
  ASSERT_TRUE(TIntrastatHungarianWorkbook(empty).SaveAsRichXLSFile(laHU, it_Sales, none));
  const TWorkbookCells blank = ReadWorkbook(none);
  EXPECT_EQ(blank.SheetNames.size(), 1);
  EXPECT_TRUE(blank.Cells.value(1).isEmpty());
}

// A workbook that cannot be written names the file and the system's reason.
TEST(HungarianWorkbook, AWorkbookThatCannotBeWrittenSaysWhichFileAndWhy) {
  TIntrastatReturn empty;
  const QString missing = NewTempFolder(QStringLiteral("out")) + QStringLiteral("/no folder/Dispatch.xlsx");
  try {
    TIntrastatHungarianWorkbook(empty).SaveAsRichXLSFile(laHU, it_Sales, missing);
    ADD_FAILURE() << "written";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot write the file \"%1\": %2")
                               .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
  }
}
