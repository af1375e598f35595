#include "listings/ec_listing/listing_file_import.h"

#include "foundation/ansi_code_page.h"
#include "foundation/date_utils.h"
#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "listings/country_line_lists.h"
#include "listings/dialog_values.h"
#include "platform/exception.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

using ColumnType = TImportQSListingFileColumnType;

namespace {

constexpr ColumnType kColumnTypes[] = {ColumnType::IsTriangulation, ColumnType::IsCorrection,
                                       ColumnType::CorrectionDate,  ColumnType::VATNumber,
                                       ColumnType::TotalSalesAmount, ColumnType::ECType};

QString Compact(QString text) {
  RemoveChar(text, QLatin1Char(' '));
  return text;
}
QString CompactLower(const QString& text) { return Compact(text).toLower(); }

bool IsBlank(const QString& line) {
  QString rest = Compact(line);
  RemoveChar(rest, QLatin1Char('\t'));
  return rest.isEmpty();
}

// The compact upper-case text before the first tab; empty for a line without a tab.
QString FirstCell(const QString& line) {
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  return tab < 0 ? QString() : Compact(line.left(tab)).toUpper();
}

// Text files of the listing customers: the encoding of a byte-order mark, else UTF-8 when the
// bytes are valid UTF-8, else the family's ANSI code page.
QString DecodeFileText(const QByteArray& bytes) {
  if (auto encoding = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(bytes);
    if (!text.isEmpty() && text[0] == QChar::ByteOrderMark) text.remove(0, 1);
    return text;
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return AnsiCodePageToText(bytes);
}

TDateTime ReadCorrectionDate(const QString& cell) {
  TDateTime value = 0;
  if (TryReadShortDate(cell, value)) return value;
  throw Exception(QStringLiteral("Could not read date value.\r\nMake sure the date is correctly formatted: ") +
                  QLocale().dateFormat(QLocale::ShortFormat));
}

[[noreturn]] void RaiseAtLine(int lineNumber, const QString& reason) {
  throw Exception(QStringLiteral("Error importing file at line %1 : %2").arg(lineNumber).arg(reason));
}

}  // namespace

QString TImportQSListingFileColumn::GetColumnTitle() const {
  switch (FColumnType) {
    case ColumnType::IsTriangulation: return QStringLiteral("Triangulation");
    case ColumnType::IsCorrection: return QStringLiteral("Correction");
    case ColumnType::CorrectionDate: return QStringLiteral("Correction Date");
    case ColumnType::VATNumber: return QStringLiteral("VAT Number");
    case ColumnType::TotalSalesAmount: return QStringLiteral("Total sales amount");
    case ColumnType::ECType: return QStringLiteral("ECType");
  }
  return QString();
}

QString TGruskImportQSListingFileColumn::GetColumnTitle() const {
  switch (ColumnType()) {
    case ColumnType::TotalSalesAmount: return QStringLiteral("Total");
    case ColumnType::ECType: return QString();
    default: return TImportQSListingFileColumn::GetColumnTitle();
  }
}

std::unique_ptr<TImportQSListingFileColumn> TImportQSListingFile::CreateColumn() const {
  return std::make_unique<TImportQSListingFileColumn>();
}

TICListingLine* TImportQSListingFile::GetLine(int Index) const {
  if (Index < 1) throw ListIndexError(Index - 1);
  if (Index > ListingLinesCount()) return nullptr;
  return QuarterlySalesListingLines[Index - 1].get();
}

void TImportQSListingFile::TFileLines::RemoveFrom(int Index) {
  while (Lines.size() > Index) {
    Lines.removeLast();
    Numbers.pop_back();
  }
}

TImportQSListingFile::TFileLines TImportQSListingFile::ReadFileLines(const QString& FilePath) {
  TFileLines file;
  QFile f(FilePath);
  if (!f.exists()) return file;
  if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot open file \"%1\".").arg(FilePath));
  QString text = DecodeFileText(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (text.isEmpty()) return file;
  file.Lines = text.split(QLatin1Char('\n'));
  for (int i = 1; i <= file.Lines.size(); ++i) file.Numbers.push_back(i);
  return file;
}

void TImportQSListingFile::LoadFile(const QString& FilePath) {
  if (!QFile::exists(FilePath)) return;
  ReadLines(ReadFileLines(FilePath));
}

void TImportQSListingFile::ReadHeader(const QStringList& Cells) {
  for (int c = 0; c < Cells.size(); ++c) {
    if (Cells[c].isEmpty()) continue;
    const QString cell = CompactLower(Cells[c]);
    for (ColumnType type : kColumnTypes) {
      std::unique_ptr<TImportQSListingFileColumn> column = CreateColumn();
      column->SetColumnType(type);
      const QString title = CompactLower(column->GetColumnTitle());
      if (!title.isEmpty() && title == cell) {
        column->SetColumnIndex(c + 1);
        MappedColumnsList.push_back(std::move(column));
        break;
      }
    }
  }
  // Without these two columns every row would read as a line without VAT number or amount.
  for (ColumnType required : {ColumnType::VATNumber, ColumnType::TotalSalesAmount}) {
    bool mapped = false;
    for (const auto& column : MappedColumnsList) mapped = mapped || column->ColumnType() == required;
    if (!mapped) {
      std::unique_ptr<TImportQSListingFileColumn> column = CreateColumn();
      column->SetColumnType(required);
      throw Exception(QStringLiteral("The header has no column \"%1\"").arg(column->GetColumnTitle()));
    }
  }
}

void TImportQSListingFile::ReadRow(const QStringList& Cells, TICListingLine& Line) const {
  bool amountRead = false;
  for (int c = 0; c < Cells.size(); ++c) {
    const QString& cell = Cells[c];
    if (cell.isEmpty()) continue;
    for (const auto& column : MappedColumnsList) {
      if (column->ColumnIndex() != c + 1) continue;
      const QString lower = CompactLower(cell);
      switch (column->ColumnType()) {
        case ColumnType::IsTriangulation:
          if (lower == QLatin1String("true") || lower == QLatin1String("1")) Line.ListingLineType = iclltTriangulation;
          break;
        case ColumnType::IsCorrection:
          Line.CorrectionType =
              (lower == QLatin1String("true") || lower == QLatin1String("1")) ? iclctCorrection : iclctNone;
          break;
        case ColumnType::CorrectionDate: Line.CorrectionDate = ReadCorrectionDate(Compact(cell)); break;
        case ColumnType::VATNumber: Line.VATNumber = Compact(cell); break;
        case ColumnType::TotalSalesAmount:
          if (!IsNumericText(cell)) throw Exception(QStringLiteral("Invalid value for Total Sales Amount: ") + cell);
          Line.Amount = StrToFloatLenient(Compact(cell));
          amountRead = true;
          break;
        case ColumnType::ECType:
          if (IsIntegerText(lower)) {
            const int value = StrToInt(lower);
            if (value >= 1 && value <= 4) Line.ListingLineType = static_cast<TICListingLineType>(value);
          }
          break;
      }
    }
  }
  // A row with a VAT number must say its amount: an empty cell would be taken for 0.
  if (!amountRead && !Line.VATNumber.isEmpty()) {
    throw Exception(QStringLiteral("Missing value for Total Sales Amount"));
  }
}

void TImportQSListingFile::ReadLines(const TFileLines& File) {
  bool headerRead = false;
  for (int i = 0; i < File.Lines.size(); ++i) {
    const QString& text = File.Lines[i];
    if (IsBlank(text)) continue;
    const int lineNumber = File.Numbers[i];
    try {
      const QStringList cells = text.split(QLatin1Char('\t'));
      if (!headerRead) {
        ReadHeader(cells);
        headerRead = true;
        continue;
      }
      if (cells[0].isEmpty()) continue;
      auto line = std::make_unique<TICListingLine>();
      ReadRow(cells, *line);
      QuarterlySalesListingLines.push_back(std::move(line));
    } catch (const Exception& e) {
      RaiseAtLine(lineNumber, e.Message());
    }
  }
}

std::unique_ptr<TImportQSListingFileColumn> TGruskQSListingFile::CreateColumn() const {
  return std::make_unique<TGruskImportQSListingFileColumn>();
}

void TGruskQSListingFile::LoadFile(const QString& FilePath) {
  if (!QFile::exists(FilePath)) return;
  TFileLines file = ReadFileLines(FilePath);
  int first = 0;
  while (first < file.Lines.size() && !Compact(file.Lines[first]).toUpper().startsWith(QLatin1String("VATNUMBER"))) {
    ++first;
  }
  file.Lines = file.Lines.mid(first);
  file.Numbers.erase(file.Numbers.begin(), file.Numbers.begin() + first);
  int grandTotal = -1;
  for (int i = 0; i < file.Lines.size(); ++i) {
    const QString& line = file.Lines[i];
    if (!Compact(line).toUpper().startsWith(QLatin1String("GRANDTOTAL"))) continue;
    grandTotal = i;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    QString value = tab < 0 ? QString() : line.mid(tab + 1);
    const qsizetype next = value.indexOf(QLatin1Char('\t'));
    if (next >= 0) value = value.left(next);
    try {
      FSubmittedTotalValue = StrToFloatLenient(value);
    } catch (const Exception& e) {
      RaiseAtLine(file.Numbers[i], e.Message());
    }
  }
  if (grandTotal >= 0) file.RemoveFrom(grandTotal);
  ReadLines(file);
  FCalculatedTotalValue = 0;
  for (const auto& line : QuarterlySalesListingLines) FCalculatedTotalValue += line->Amount;
  if (std::fabs(FCalculatedTotalValue - FSubmittedTotalValue) >= 1) {
    throw Exception(QStringLiteral("Import failed: Grand Total is incorrect"));
  }
}

void TUlkaQSListingFile::LoadFile(const QString& FilePath) {
  if (!QFile::exists(FilePath)) return;
  TFileLines file = ReadFileLines(FilePath);
  const bool hadLines = !file.Lines.isEmpty();
  while (!file.Lines.isEmpty()) {
    const QString cell = FirstCell(file.Lines.first());
    if (!cell.isEmpty() && !cell.contains(QLatin1String("BTW"))) break;
    file.Lines.removeFirst();
    file.Numbers.erase(file.Numbers.begin());
  }
  if (hadLines) {
    file.Lines.prepend(QStringLiteral("VAT Number\tNot Used\tNot used\tTotal sales Amount\t"));
    file.Numbers.insert(file.Numbers.begin(), 0);
  }
  for (int i = 0; i < file.Lines.size(); ++i) {
    if (FirstCell(file.Lines[i]).isEmpty()) {
      file.RemoveFrom(i);
      break;
    }
  }
  ReadLines(file);
}
