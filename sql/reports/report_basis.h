#pragma once
// What every report over the warehouse starts from: the current user's profile and the
// report's filter settings, with the invoice-number filter turned into an SQL condition.
//
// The filter settings are "name=value" lines: "ApplyFilter" ("1" when the filter is on),
// "InverseFilter" ("1" to exclude the matching invoices instead of selecting them) and "Filter"
// (invoice-number patterns separated by ";", "*" at either end standing for any text).

#include <QString>
#include <QStringList>

#include "foundation/user_profile.h"
#include "platform/database_type.h"

class TReportBasis {
 public:
  // Both are referenced, not owned.
  TReportBasis(TActualUserProfile* ActualUser, const QStringList* Filter);
  virtual ~TReportBasis() = default;

  // Raise Exception when the report has no filter settings.
  bool FilterApplied() const;
  bool InverseFilter() const;
  // The "Filter" value; empty when there are no filter settings.
  QString GetAppliedFilterValue() const;
  // The invoice-number condition in the house style for a WHERE clause: one LIKE term per
  // pattern, joined by OR; with the inverse filter each term is a NOT LIKE and the terms are
  // joined by AND, so that an invoice is left out when it matches any pattern.
  QString ReturnFilterValuesFormatted(TDatabaseType DatabaseType) const;

  TActualUserProfile* ActualUser() const { return _ActualUser; }

 protected:
  TActualUserProfile* _ActualUser;
  const QStringList* _Filter;

 private:
  QString FilterValue(const QString& Name) const;
};
