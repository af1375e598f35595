/*
 * Builds statement text and reads result columns for the field-mapped statements; nothing here
 * runs a query or keeps state.
 */
#include "warehouse/data_sources/stat_line_statements.h"

// Users goes into the IN list as given, so it must hold at least one ID. Both dates are inclusive,
// and the trailing AND obliges the caller to append a condition.
QString StatLineCompanyPeriodWhere(const QString& Users, TDateTime StartDate, TDateTime EndDate, TDatabaseType DB) {
  return QStringLiteral("WHERE   /* Reporting user en datums connectie */   (     [User ID] IN (") + Users +
         QStringLiteral(") ") + QStringLiteral("  ) ") + QStringLiteral("  AND ") + QStringLiteral("  ( ") +
         QStringLiteral("    [Transaction Date] >= ") + TQueryField::FormatQueryDateValue(StartDate, DB) +
         QStringLiteral("  ) ") + QStringLiteral("  AND ") + QStringLiteral("  ( ") +
         QStringLiteral("    [Transaction Date] <= ") + TQueryField::FormatQueryDateValue(EndDate, DB) +
         QStringLiteral("  ) ") + QStringLiteral("  AND ");
}

// "a, b, " with Count 2 gives "a, b"; a text shorter than Count comes back whole.
QString WithoutLast(const QString& Text, int Count) { return Text.left(Text.size() - Count); }

QVariant StatFieldValue(const TADOField& Column, TExtrastatFieldType Type) {
  switch (Type) {
    case eftDouble:
      return Column.AsFloat();
    case eftInteger:
      return Column.AsInteger();
    case eftDate:
      return Column.AsDateTime();
    case eftString:
    case eftCountry:
      return Column.AsString();
  }
  return {};
}
