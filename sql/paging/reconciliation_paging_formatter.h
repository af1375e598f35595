#pragma once
// The lines of the VAT reconciliation: a header, then one line per document with its invoice
// data, partner, totals, VAT codes and, per VAT-return box column, the amount the document put
// into that box (read from the two box XML texts the reconciliation table keeps per document);
// the totals line adds the amounts and the box columns. Cells are written as delimited text: a
// cell holding a blank, a control character, a double quote or the delimiter is quoted, and an
// empty cell is written as a quoted blank.

#include <vector>

#include "sql/paging/paging_formatter.h"

// The running total of one box column.
class TBoxTotal {
 public:
  double TotalValue() const { return fTotalValue; }
  void SetTotalValue(double Value) { fTotalValue = Value; }

 private:
  double fTotalValue = 0;
};

class TReconciliationPagingFormatter : public IPagingFormatter {
 public:
  struct TBoxColumn {
    QString Label;  // box name, a blank and the periodicity in parentheses: "01 (M)"
    TBoxTotal Total;
  };

  // "RECONCILIATIONTYPE" (an integer), "VATBOXES" and "TAXABLEBASISBOXES" (lists of labels,
  // appended to the columns); the name ignores letter case, other names are ignored.
  void SetPropertyValue(const QString& PropertyName, const QVariant& Value) override;
  // Replaces the list's content with the header line and one line per row; the box totals then
  // cover these rows.
  void FormatPage(TADOQuery& ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                  QChar FieldDelimiter) override;
  // Appends the totals line from the first row of the totals query and the box totals.
  void FormatSummationRow(TADOQuery* ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                          QChar FieldDelimiter) override;
  // Sets the box totals to the sums over the rows of Rows (which need only the two box XML
  // columns), so that the totals line covers those rows.
  void SumBoxTotals(TADOQuery& Rows);

  int ReconciliationType() const { return FReconciliationType; }
  const std::vector<TBoxColumn>& TaxableBasisBoxes() const { return FTaxableBasisBoxes; }
  const std::vector<TBoxColumn>& VATBoxes() const { return FVATBoxes; }
  // Sums of Total, TotalExcl and TotalVAT over the rows formatted last.
  double TotalSum() const { return FTotalSum; }
  double TotalExclSum() const { return FTotalExclSum; }
  double TotalVATSum() const { return FTotalVATSum; }

 protected:
  static void AddCell(QStringList& Cells, const QString& Value);
  // One cell per column of Boxes with the sum of the matching Box elements of BoxesXML (empty
  // when none matches), added to the column's total.
  static void AddBoxValueCells(QStringList& Cells, std::vector<TBoxColumn>& Boxes, const QString& BoxesXML);
  void InsertHeaderLine(QStringList& Lines, QChar FieldDelimiter) const;

 private:
  bool IsPurchases() const { return FReconciliationType == 1 || FReconciliationType == 3; }
  void ResetBoxTotals();

  int FReconciliationType = 0;
  std::vector<TBoxColumn> FTaxableBasisBoxes;
  std::vector<TBoxColumn> FVATBoxes;
  double FTotalSum = 0;
  double FTotalExclSum = 0;
  double FTotalVATSum = 0;
};
