#pragma once
// What the field-mapped Intrastat and Extrastat statements share: the company-and-period
// condition they open their WHERE clause with, the temporary-table batch that has the database
// join each line's invoices, and the reading of a column by the type of its field.

#include <QString>
#include <QVariant>

#include "foundation/date_time.h"
#include "intrastat/lines/intrastat_field.h"
#include "platform/ado.h"
#include "sql/query_field.h"

// "WHERE" and the conditions on the companies ([User ID] in Users) and the transaction dates, as
// the statements write them, ending before their further conditions.
QString StatLineCompanyPeriodWhere(const QString& Users, TDateTime StartDate, TDateTime EndDate, TDatabaseType DB);

// Text cut of its last Count characters (the separator after the last item of a list).
QString WithoutLast(const QString& Text, int Count);

// A column's value by the field's type: text, double, integer, date, a country as its text;
// NULL as 0 or the empty text.
QVariant StatFieldValue(const TADOField& Column, TExtrastatFieldType Type);
