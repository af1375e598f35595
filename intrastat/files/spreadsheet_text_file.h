#pragma once
// The tab-separated spreadsheet text of the Hungarian and Slovak Intrastat returns.

#include "intrastat/returns/intrastat_return.h"

#include <QStringList>

class TIntrastatSpreadsheetTextFile {
 public:
  explicit TIntrastatSpreadsheetTextFile(const TIntrastatReturn& Return) : FReturn(Return) {}

  // For Hungary and Slovakia only (otherwise nothing is done): FirstLines, then one line per line
  // without negative amounts (Hungarian lines numbered). The left-out lines set
  // NegativeLinesRemoved and add to the sums passed in; no message is shown. it_Temp has no list
  // and raises.
  void SaveAsXLSFile(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName,
                     bool& NegativeLinesRemoved, double& SumNegativeValues, double& SumPositiveValues,
                     const QStringList* FirstLines) const;

 private:
  const TIntrastatReturn& FReturn;
};
