#pragma once
// The formatter of one kind of paged temporary table: turns the rows of an open result set into
// lines of delimited text and writes the totals line.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/ado.h"
#include "platform/database_type.h"

class IPagingFormatter {
 public:
  virtual ~IPagingFormatter() = default;
  // A named setting handed from the table to its formatter (an integer or a list of texts).
  virtual void SetPropertyValue(const QString& PropertyName, const QVariant& Value) = 0;
  // The lines of all rows of the open result set.
  virtual void FormatPage(TADOQuery& ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                          QChar FieldDelimiter) = 0;
  // The totals line from the open result set of the totals query; nothing without a query.
  virtual void FormatSummationRow(TADOQuery* ExecutedQuery, QStringList& PagingResults, TDatabaseType DBType,
                                  QChar FieldDelimiter) = 0;
};
