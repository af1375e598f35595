#pragma once
// The analysis report: for a company, a country and a period, the amounts of the stored invoice
// lines summed per VAT code, per generic VAT code, per booking account or per one of the five
// account-number fields of an invoice line, in the country's currency; and the invoices behind
// one summary line as tab-separated text lines with their totals.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "platform/ado.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

// One summary line of the report.
class TAnalysisListingLine {
 public:
  QString Code;
  double TaxableBasis = 0;
  double VAT = 0;
  double VATReversed = 0;
  TCurrency Currency = cuNoCurrency;
  TCountry Country = laNoCountry;
  int TransactionID = 0;  // the transaction number of the matched reporting combination
};

using TAnalysisListingLines = std::vector<std::unique_ptr<TAnalysisListingLine>>;

// One text line of the details with the stored document it lists (-1 for the other lines).
struct TAnalysisDetailLine {
  QString Text;
  int DocumentID = -1;
};

using TAnalysisDetailLines = std::vector<TAnalysisDetailLine>;

class TAnalysisQueries {
 public:
  explicit TAnalysisQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Clears both lists and appends the summary lines, and for every row used the row's parent
  // file (repeated as often as it comes). Nothing without a result list. Database errors raise;
  // the lines built before stay.
  void GetAnalysisData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                       TAnalysisListingLines* resultList, TAnalysisType ReturnType, std::vector<int>* ParentFiles);
  // Adds the current row of a summary statement to the line, in the listing country's currency
  // at the date (else in the row's third currency).
  static void AddDataSetFieldsToTAnalysisListingLine(const TADOQuery& dataSetToUse, TAnalysisListingLine& AnalysisLine,
                                                     TCountry ListingCountry, TDateTime TransactionDate,
                                                     TAnalysisType AnalysisType);
  // Clears the list and fills it with a caption line, the column titles, one tab-separated line
  // per invoice line (with its document), a blank line and the totals; dates are ISO dates and
  // amounts have two decimals. For booking information Code is the account, "_@_" and the
  // currency. True when an invoice line was listed; false without a list.
  bool GetAnalysisLineDetails(int UserID, TDateTime StartDate, TDateTime EndDate, const QString& Code,
                              TAnalysisDetailLines* DataList, TAnalysisType ReturnType, TCountry Country);

  // The invoice-line column that an account type groups by; LineVATCode for the other types.
  static QString AccountNumberField(TAnalysisType Type);

 private:
  TEngineWarehouseDataModule& Module;
};
