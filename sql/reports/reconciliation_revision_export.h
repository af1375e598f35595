#pragma once
// The purchase-invoice lines behind an input-tax reconciliation as the tab-separated text an
// auditor's revision expects: a header line of Dutch column titles and one line per row of the
// executed query. Nothing is quoted; amounts have two decimals and "." as separator, dates are
// written day-month-year.

#include <QStringList>

#include "platform/ado.h"

class TReconciliationToRevisionExport {
 public:
  // Empties ExportData, adds the header line, then one line per row of the open query from its
  // first row on. A field the query lacks raises the database layer's error; the lines added
  // before stay.
  void ExportToRevision(QStringList& ExportData, TADOQuery& ExecutedQuery);
};
