#pragma once
// The lines of the invoice lines behind one VAT-return box: a title naming the box, a header and
// one line per row with the invoice number, the two currency sets and the box value; the totals
// line sums the box value over the whole table. Cells are joined by the delimiter unquoted.

#include "sql/paging/paging_formatter.h"

class TVATBoxDetailsPagingFormatter : public IPagingFormatter {
 public:
  // Takes no settings.
  void SetPropertyValue(const QString& PropertyName, const QVariant& Value) override;
  // Appends "Box [<name>]", the header and one line per row (the list is not cleared).
  void FormatPage(TADOQuery& ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                  QChar FieldDelimiter) override;
  // With rows: "Total: ", four delimiters and the sum of "Box Value" over all rows.
  void FormatSummationRow(TADOQuery* ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                          QChar FieldDelimiter) override;

  QString VATBox;  // the box name of the title line
};
