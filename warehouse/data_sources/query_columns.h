#pragma once
// The named columns of the current row of a statement that the Intrastat queries read: as text,
// as a number, as an integer, or as the country its code names (no country for an unknown code).
// An unknown column name raises, as FieldByName does.

#include <QLatin1String>
#include <QString>

#include "foundation/country.h"
#include "platform/ado.h"

namespace query_columns {

inline QString Text(const TADOQuery& q, const char* Column) { return q.FieldByName(QLatin1String(Column)).AsString(); }
inline double Number(const TADOQuery& q, const char* Column) { return q.FieldByName(QLatin1String(Column)).AsFloat(); }
inline int Integer(const TADOQuery& q, const char* Column) { return q.FieldByName(QLatin1String(Column)).AsInteger(); }
inline TCountry CountryOf(const TADOQuery& q, const char* Column) {
  return CodeToCountry(Text(q, Column), laNoCountry);
}

}  // namespace query_columns
