#pragma once
// The Intrastat return of one company for one period: for every country four lists of lines
// (sales, purchases, corrections, and a temporary list for the invoices behind one line), filled
// from the warehouse by the classic calculations (merged classic lines) or by the grouped one
// (current lines, one per row of the warehouse's statement), read and changed by callers, and
// written by the national files and messages. TSwitch reaches the classic lines of a return.

#include "foundation/country.h"
#include "foundation/reporting_model.h"
#include "foundation/reporting_types.h"
#include "intrastat/lines/intrastat_field.h"
#include "intrastat/lines/intrastat_line.h"
#include "intrastat/returns/intrastat_data_source.h"


#include <array>
#include <functional>
#include <map>
#include <memory>

using TIntrastatCollection = std::array<TIntrastatLineList, kCountryCount>;

class TIntrastatReturn : public TReporting {
 public:
  // DataSource makes the warehouse access of each calculation and writer; without one the
  // installed default is used.
  explicit TIntrastatReturn(TIntrastatDataSourceFactory DataSource = {});
  TIntrastatReturn(const TIntrastatReturn&) = delete;
  TIntrastatReturn& operator=(const TIntrastatReturn&) = delete;

  TIntrastatCollection IntrastatLines_Temp;
  TIntrastatCollection IntrastatLines_Sales;
  TIntrastatCollection IntrastatLines_Purchases;
  TIntrastatCollection IntrastatLines_Correction;

  // The collection of the report type, and its list of the country.
  TIntrastatCollection& Collection(TIntrastatReportType ReturnType);
  const TIntrastatCollection& Collection(TIntrastatReportType ReturnType) const;
  TIntrastatLineList& Lines(TCountry Country, TIntrastatReportType ReturnType);
  const TIntrastatLineList& Lines(TCountry Country, TIntrastatReportType ReturnType) const;

  // Classic calculation over all countries. IntrastatLine null for a full calculation, or a line
  // whose invoices are wanted (they land in the temporary lists). Rows that cannot be taken are
  // reported one by one and left out.
  void CalculateIntrastatReturn(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine,
                                ICalculationProgress* Progress);
  // The same for one country, with the service, invoice and foreign-currency fields.
  void CalculateIntrastatReturnNew(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine,
                                   ICalculationProgress* Progress, TCountry Country);
  // Grouped calculation of one country and report type: current lines. it_Temp raises
  // "Intrastattype not supported".
  void CalculateIntrastatReturnNew2(TCountry Country, TIntrastatReportType IntrastatReportType,
                                    bool ShowInvoiceNumbers, ICalculationProgress* Progress);
  void GetInvoiceNumbersFromIntrastatReturn(const TIntrastatLine* IntrastatLine);

  int GetNumberOfLines(TCountry Country, TIntrastatReportType ReturnType) const;
  int GetNumberOfLines(TCountry Country, TIntrastatReportType ReturnType, TIntrastatItemType ItemType) const;
  // The classic line at the 1-based index; outside 1 to the count raises the list's index error,
  // a current line "Invalid class typecast".
  TIntrastatLine* GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType) const;
  // The Index-th (from 1) line of that item type; null when there are fewer.
  TIntrastatLine* GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType,
                          TIntrastatItemType ItemType) const;
  // Merges a copy of the line into the list of the report type (or the temporary list when
  // SpecificLine): into the first good line with the same statistical key, else as a new line
  // numbered after the highest. The correction check may change the caller's line.
  void AddIntrastatLine(TCountry Country, TIntrastatLine& IntrastatLine, TIntrastatReportType ReturnType,
                        bool SpecificLine, bool DoCorrectionTransactionCheck);
  // False when Index is above the number of lines; below 1 raises the list's index error.
  bool DeleteIntrastatLine(TCountry Country, int Index, TIntrastatReportType ReturnType);
  // The field of a 1-based column number.
  static TIntrastatField GetField(int FieldNumber);
  // The information message about lines left out of a file for negative amounts; nothing when
  // SumNegativeValues is 0.
  static void ShowMessageNegativeAmounts(double SumNegativeValues, double SumPositiveValues);

  void UnitTestingIntrastatSalesCreate(TCountry Country);
  void UnitTestingIntrastatSalesAppend(TCountry Country, std::unique_ptr<IIntrastatLine> Rec);

  // The warehouse access for one call.
  std::unique_ptr<IIntrastatDataSource> NewDataSource() const { return NewIntrastatDataSource(FDataSource); }
  // The current date and time as the writers stamp it into files.
  TDateTime CurrentDateTime() const;
  void SetClock(std::function<TDateTime()> Clock) { FClock = std::move(Clock); }

 private:
  struct MergeIndex;
  void CalculateClassic(bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine, ICalculationProgress* Progress,
                        bool OneCountry, TCountry Country);
  std::unique_ptr<TIntrastatLine> LineOfRow(const TIntrastatQueryRow& Row, bool OneCountry, TReportingCompany& Company,
                                            TIntrastatReportType& Direction, std::map<int, QString>& VATNumbers) const;
  // Index: the calculation's index of its lists; Owned: the line itself, when the list may keep
  // it instead of a copy.
  void AddLine(TCountry Country, TIntrastatLine& IntrastatLine, TIntrastatReportType ReturnType, bool SpecificLine,
               bool DoCorrectionTransactionCheck, MergeIndex* Index, std::unique_ptr<TIntrastatLine>* Owned);

  TIntrastatDataSourceFactory FDataSource;
  std::function<TDateTime()> FClock;
};

class TSwitch {
 public:
  static std::unique_ptr<TIntrastatLine> CreateIntrastatLine() { return std::make_unique<TIntrastatLine>(); }
  // The item at the 0-based index, which must be a classic line ("Invalid class typecast").
  static TIntrastatLine* GetIntrastatLine(const TIntrastatLineList& ObjectList, int Index);
  // The return's line when aClass is exactly an Intrastat return; null otherwise.
  static TIntrastatLine* GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType, const TReporting* aClass);
  static TIntrastatLine* GetLine(TCountry Country, int Index, TIntrastatReportType ReturnType,
                                 TIntrastatItemType ItemType, const TReporting* aClass);
};
