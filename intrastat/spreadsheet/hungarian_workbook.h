#pragma once
// The Hungarian Intrastat return as the official form in spreadsheet shape: one sheet per page of
// five lines, the page and line cells filled with the return's values, saved as a workbook.

#include "intrastat/returns/intrastat_return.h"

class TIntrastatHungarianWorkbook {
 public:
  explicit TIntrastatHungarianWorkbook(const TIntrastatReturn& Return) : FReturn(Return) {}

  // For Hungarian dispatches and arrivals: writes the workbook (every cell as text) and gives
  // true; for any other country or report type nothing is done and the result is false.
  bool SaveAsRichXLSFile(TCountry Country, TIntrastatReportType ReturnType, const QString& FileName) const;

 private:
  const TIntrastatReturn& FReturn;
};
