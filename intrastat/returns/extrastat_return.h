#pragma once
// The Extrastat return of one company for one period: for every country three lists of lines
// (sales, purchases, both together), each calculated from the warehouse's Extrastat statement,
// and the lines of a country and kind as the XML text the warehouse keeps as the history.

#include "foundation/country.h"
#include "foundation/reporting_model.h"
#include "foundation/reporting_types.h"
#include "intrastat/returns/extrastat_line_record.h"
#include "intrastat/returns/intrastat_data_source.h"

#include <array>

using TExtrastatCollection = std::array<TExtrastatLineList, kCountryCount>;

class TExtrastatReturn : public TReporting {
 public:
  explicit TExtrastatReturn(TIntrastatDataSourceFactory DataSource = {});
  TExtrastatReturn(const TExtrastatReturn&) = delete;
  TExtrastatReturn& operator=(const TExtrastatReturn&) = delete;

  TExtrastatCollection ExtrastatLines_Sales;
  TExtrastatCollection ExtrastatLines_Purchases;
  TExtrastatCollection ExtrastatLines_Combined;

  // Replaces the list of the country and kind by the warehouse's lines. A kind outside the three
  // raises "Extrastattype not supported".
  void CalculateExtrastatReturn(TCountry Country, TExtrastatReportType ExtrastatReportType, bool ShowInvoiceNumbers,
                                ICalculationProgress* Progress);
  // Empties the country's sales list.
  void ClearExtrastatReturn(TCountry Country) { ExtrastatLines_Sales[Country].clear(); }
  int GetNumberOfLines(TCountry Country, TExtrastatReportType ReturnType) const;
  // The line at the 1-based index; outside 1 to the count raises the list's index error.
  TExtrastatLineRecord* GetLine(TCountry Country, int Index, TExtrastatReportType ReturnType) const;
  static int GetNumberOfFields() { return TExtrastatLineRecord::GetNumberOfFields(); }
  // The field of a 1-based column number.
  static TExtrastatField GetField(int FieldNumber);
  // "ExtrastatHistoryLines" with one "ExtrastatHistoryLine" per line holding one element per
  // field, as XML text without declaration; empty when the list has no lines.
  QString GetExtrastatHistoryXml(TCountry ACountry, TExtrastatReportType aReturnType) const;

  TExtrastatLineList& Lines(TCountry Country, TExtrastatReportType ReturnType);
  const TExtrastatLineList& Lines(TCountry Country, TExtrastatReportType ReturnType) const;

 private:
  TIntrastatDataSourceFactory FDataSource;
};
