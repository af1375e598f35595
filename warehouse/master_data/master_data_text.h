#pragma once
// The literals of the master-data statements, as the dialect layer writes them: Unicode and
// plain text literals quoted for the dialect, numbers as decimal text, dates as the dialect's
// date literal.

#include "sql/query_field.h"

#include <QString>

namespace master_data {

inline QString Unicode(const QString& Value, TDatabaseType DB) {
  return TQueryField::FormatQueryUnicodeStringValue(Value, DB);
}
inline QString Plain(const QString& Value, TDatabaseType DB) { return TQueryField::FormatQueryStringValue(Value, DB); }
inline QString Int(int Value) { return QString::number(Value); }
inline QString DateLiteral(TDateTime Value, TDatabaseType DB) { return TQueryField::FormatQueryDateValue(Value, DB); }

}  // namespace master_data
