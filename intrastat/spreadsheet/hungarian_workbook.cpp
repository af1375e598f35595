#include "intrastat/spreadsheet/hungarian_workbook.h"

#include "foundation/returns_formatting.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "platform/exception.h"
#include "platform/save_file.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

QString CannotWrite(const QString& FileName, const QString& Reason) {
  return QStringLiteral("Cannot write the file \"%1\": %2").arg(FileName, Reason);
}

// The workbook is written into a temporary file beside its destination, which takes the
// destination's place once the workbook is complete.
class TWorkbook {
 public:
  explicit TWorkbook(const QString& FileName) : fileName_(FileName), file_(FileName) {
    QString reason;
    if (!file_.Open(reason)) throw Exception(CannotWrite(FileName, reason));
    path_ = QFile::encodeName(file_.TemporaryName());
    book_ = workbook_new(path_.constData());
    if (!book_) throw Exception(QStringLiteral("Cannot create the workbook \"%1\"").arg(FileName));
  }
  ~TWorkbook() {
    if (book_) workbook_close(book_);
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  lxw_worksheet* AddSheet(const QString& Name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, Name.toUtf8().constData());
    if (!sheet) throw Exception(QStringLiteral("Cannot add the sheet \"%1\"").arg(Name));
    return sheet;
  }
  // Writes a text into the cell (row, column), both counting from 1.
  static void Cell(lxw_worksheet* Sheet, int Row, int Column, const QString& Text) {
    const lxw_error error =
        worksheet_write_string(Sheet, static_cast<lxw_row_t>(Row - 1), static_cast<lxw_col_t>(Column - 1),
                               Text.toUtf8().constData(), nullptr);
    if (error != LXW_NO_ERROR)
      throw Exception(QStringLiteral("Cannot write the cell (%1, %2): %3").arg(Row).arg(Column).arg(lxw_strerror(error)));
  }
  // Writes the workbook and puts it in place of the destination.
  void Close() {
    errno = 0;
    const lxw_error error = workbook_close(book_);
    const int system = errno;
    book_ = nullptr;
    if (error != LXW_NO_ERROR) {
      // Where the library's error comes from a call of the system, errno holds the system's reason.
      const bool systemError = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                               error == LXW_ERROR_ZIP_FILE_OPERATION;
      throw Exception(CannotWrite(fileName_, systemError && system != 0 ? QString::fromLocal8Bit(std::strerror(system))
                                                                        : QString::fromUtf8(lxw_strerror(error))));
    }
    QString reason;
    if (!file_.Commit(reason)) throw Exception(CannotWrite(fileName_, reason));
  }

 private:
  QString fileName_;
  TFileAtOnce file_;
  QByteArray path_;
  lxw_workbook* book_ = nullptr;
};

QString Digits(int Value, int Width) {
  return TReturnsFormattingUtils::SetStringLength(QString::number(Value), u'0', Width, true);
}

QString BlankLeft(const QString& Value, int Width) {
  return TReturnsFormattingUtils::SetStringLength(Value, u' ', Width, true);
}

// Writes the digits of a number one per cell, in the given columns of the row.
void DigitCells(lxw_worksheet* Sheet, int Row, std::initializer_list<int> Columns, int Value) {
  const QString digits = Digits(Value, static_cast<int>(Columns.size()));
  int i = 0;
  for (int column : Columns) TWorkbook::Cell(Sheet, Row, column, digits.mid(i++, 1));
}

}  // namespace

bool TIntrastatHungarianWorkbook::SaveAsRichXLSFile(TCountry Country, TIntrastatReportType ReturnType,
                                                    const QString& FileName) const {
  if (Country != laHU || (ReturnType != it_Sales && ReturnType != it_Purchase)) return false;
  const TIntrastatLineList& lines = WriterLines(FReturn, laHU, ReturnType);
  const int count = static_cast<int>(lines.size());
  const int pages = (count + 4) / 5;

  {
    TWorkbook book(FileName);
    std::vector<lxw_worksheet*> sheets;
    for (int p = 1; p <= std::max(pages, 1); ++p) sheets.push_back(book.AddSheet(QStringLiteral("Page %1").arg(p)));
    for (int n = 1; n <= count; ++n) {
      const TIntrastatLine& line = WriterLine(lines, n - 1);
      const int page = (n - 1) / 5 + 1;
      lxw_worksheet* sheet = sheets[static_cast<std::size_t>(page - 1)];
      if ((n - 1) % 5 == 0) {
        TWorkbook::Cell(sheet, 12, page == 1 ? 16 : 22, QStringLiteral("X"));
        DigitCells(sheet, 21, {9, 10}, SerialToDate(line.Period).month());
        DigitCells(sheet, 21, {16, 18}, page);
        DigitCells(sheet, 21, {33, 35}, pages);
        DigitCells(sheet, 21, {44, 45, 46}, count);
      }
      const int r = ((n - 1) % 5) * 10 + 24;
      TWorkbook::Cell(sheet, r, 1, QString::number(n));
      TWorkbook::Cell(sheet, r, 5, BlankLeft(line.GetIntrastatCode(), 8));
      TWorkbook::Cell(sheet, r, 13, BlankLeft(TransactionTypeToCode(line.TransactionType, 1, ReturnType), 4));
      TWorkbook::Cell(sheet, r, 18, BlankLeft(line.TermsOfDeliveryCode(line.ReportCountry, FReturn.StartDate()), 3));
      TWorkbook::Cell(sheet, r, 26, BlankLeft(ModeOfTransportToCode(line.ModeOfTransport, line.ReportCountry), 1));
      TWorkbook::Cell(sheet, r, 33, BlankLeft(CountryToCode(line.ActionCountry), 2));
      if (ReturnType == it_Purchase) TWorkbook::Cell(sheet, r, 40, BlankLeft(CountryToCode(line.CountryOrigin), 2));
      TWorkbook::Cell(sheet, r + 3, 1, line.GetAdditionDescription());
      TWorkbook::Cell(sheet, r + 3, 13, RoundedText(line.Quantity1));
      if (!line.Unit2.isEmpty() || line.Quantity2 != 0) TWorkbook::Cell(sheet, r + 3, 33, RoundedText(line.Quantity2));
      TWorkbook::Cell(sheet, r + 6, 13, RoundedText(line.CommercialValue));
      TWorkbook::Cell(sheet, r + 6, 33, RoundedText(line.StatisticalValue));
    }
    book.Close();
  }
  return true;
}
