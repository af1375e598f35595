#pragma once
// EC sales listing lines read from a tab-separated text file whose header line names the columns
// (VAT number, total sales amount, triangulation, correction, correction date, EC type), and two
// customer layouts that are first cut down to such a table: one with a grand-total line that the
// lines must add up to, one whose header is implied.

#include "listings/ec_listing/ic_listing_line.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum class TImportQSListingFileColumnType { IsTriangulation, IsCorrection, CorrectionDate, VATNumber, TotalSalesAmount, ECType };

class TImportQSListingFileColumn {
 public:
  virtual ~TImportQSListingFileColumn() = default;
  // The header text that identifies a column of this type.
  virtual QString GetColumnTitle() const;

  TImportQSListingFileColumnType ColumnType() const { return FColumnType; }
  void SetColumnType(TImportQSListingFileColumnType Value) { FColumnType = Value; }
  // The 1-based position of the column in the file.
  int ColumnIndex() const { return FColumnIndex; }
  void SetColumnIndex(int Value) { FColumnIndex = Value; }

 private:
  TImportQSListingFileColumnType FColumnType = TImportQSListingFileColumnType::IsTriangulation;
  int FColumnIndex = 0;
};

// The titles of the grand-total layout: "Total" for the amount, no EC type column.
class TGruskImportQSListingFileColumn : public TImportQSListingFileColumn {
 public:
  QString GetColumnTitle() const override;
};

class TImportQSListingFile {
 public:
  TImportQSListingFile() = default;
  virtual ~TImportQSListingFile() = default;
  TImportQSListingFile(const TImportQSListingFile&) = delete;
  TImportQSListingFile& operator=(const TImportQSListingFile&) = delete;

  virtual std::unique_ptr<TImportQSListingFileColumn> CreateColumn() const;
  // Reads the file when it exists; a missing file leaves the object empty. A line that cannot be
  // read raises "Error importing file at line " + its line number in the file + " : " + the
  // reason; the model then adds no line of the file.
  virtual void LoadFile(const QString& FilePath);

  int ListingLinesCount() const { return static_cast<int>(QuarterlySalesListingLines.size()); }
  // The imported line itself (Index from 1); nullptr past the end; an index below 1 raises.
  TICListingLine* GetLine(int Index) const;

 protected:
  // The lines of the file, and for each its number in the file (0 for a line the layout adds).
  struct TFileLines {
    QStringList Lines;
    std::vector<int> Numbers;
    void RemoveFrom(int Index);
  };
  static TFileLines ReadFileLines(const QString& FilePath);
  void ReadLines(const TFileLines& File);

  std::vector<std::unique_ptr<TImportQSListingFileColumn>> MappedColumnsList;
  std::vector<std::unique_ptr<TICListingLine>> QuarterlySalesListingLines;

 private:
  void ReadHeader(const QStringList& Cells);
  void ReadRow(const QStringList& Cells, TICListingLine& Line) const;
};

// The layout with a grand-total line: rows start at the "VATNumber" header, end before the
// "GrandTotal" line, and must add up to its total within 1.
class TGruskQSListingFile : public TImportQSListingFile {
 public:
  std::unique_ptr<TImportQSListingFileColumn> CreateColumn() const override;
  void LoadFile(const QString& FilePath) override;
  double SubmittedTotalValue() const { return FSubmittedTotalValue; }
  double CalculatedTotalValue() const { return FCalculatedTotalValue; }

 private:
  double FSubmittedTotalValue = 0;
  double FCalculatedTotalValue = 0;
};

// The layout without a header: leading lines up to the first whose first cell is a number are
// skipped, the VAT number is column 1 and the amount column 4, and the table ends at the first
// line whose first cell is empty.
class TUlkaQSListingFile : public TImportQSListingFile {
 public:
  void LoadFile(const QString& FilePath) override;
};
