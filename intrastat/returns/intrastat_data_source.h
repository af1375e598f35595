#pragma once
// What the Intrastat and Extrastat calculations ask of the warehouse: the grouped Intrastat rows
// of a company and period (with the Intrastat header of the document each row comes from), the
// rows of the warehouse's field-mapped Intrastat and Extrastat statements as ready lines, and the
// company's data. Each calculation makes its own instance through a factory and frees it when it
// ends, also on failure.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "intrastat/lines/stat_line_record.h"
#include "foundation/exchange_rates.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IIntrastatLine;
class TExtrastatLineRecord;
class TIntrastatLine;
class TReportingCompany;

// The Intrastat header of a stored document as the warehouse reads it.
class TIntrastatQueryHeader {
 public:
  int DocumentID = 0;
  TCountry Country = laBE;  // the declaring country
  int ReportingType = 0;    // 1 dispatch (sale), 2 arrival (purchase)
  int TransactionType = 0;  // ordinal of TTransactionType
  QString AdditionalTransactionType;
  TCountry CountryDispatch = laNoCountry;
  TCountry CountryArrival = laNoCountry;
  QString VATNumberSupplier;
  QString VATNumberCustomer;
  QString FiscalNumber;
};

// One row of the warehouse's own grouped Intrastat statement, with its invoices.
class TIntrastatQueryRow : public TStatLineRecord {
 public:
  TIntrastatQueryRow() : ParentLine(std::make_unique<TIntrastatQueryHeader>()) {}

  std::unique_ptr<TIntrastatQueryHeader> ParentLine;
  QString IntrastatCode;
  QString FAdditionalDescription;
  double Quantity1 = 0;
  double Quantity2 = 0;
  QString Unit1;
  QString Unit2;
  QString DeliveryCondition;  // Incoterm code
  int ModeOfTransport = 0;    // Intrastat digit
  TCountry CountryOrigin = laNoCountry;
  QString RegionDispatch;
  QString RegionArrival;
  QString HarbourDispatch;
  QString HarbourArrival;
  TCurrency Currency = cuNoCurrency;       // the invoice currency
  TCurrency ExtraCurrency = cuNoCurrency;  // the invoice's extra currency
  double CommercialValue = 0;              // in Currency
  double StatisticalValue = 0;
  double CommercialValue2 = 0;  // in ExtraCurrency
  double StatisticalValue2 = 0;
  QString ServiceCode;
  TIntrastatItemType ItemType = itit_Good;
  QString InvoiceNr;
  TDateTime InvoiceDate = 0;
  TCountry NationalityTransportVehicle = laNoCountry;
  QString DataReferenceDocument;  // the reference document and line that the row stems from
  QString DataReferenceDocumentLine;
};

using TIntrastatQueryRowList = std::vector<std::unique_ptr<TIntrastatQueryRow>>;
using TIntrastatLineList = std::vector<std::unique_ptr<IIntrastatLine>>;
using TExtrastatLineList = std::vector<std::unique_ptr<TExtrastatLineRecord>>;

// Where a calculation shows its progress: the bar and the status panel of the caller's window.
class ICalculationProgress {
 public:
  virtual ~ICalculationProgress() = default;
  virtual void SetBarPosition(int Position) = 0;
  virtual void SetBarMaximum(int Maximum) = 0;
  virtual void SetPanelText(const QString& Text) = 0;
};

class IIntrastatDataSource {
 public:
  virtual ~IIntrastatDataSource() = default;

  // Appends one row per group of the warehouse's grouped Intrastat statement over the company's
  // (and its extra users') stored Intrastat lines dated in the period. Country laNoCountry takes
  // every declaring country; IntrastatLine narrows the rows to that line's values; with
  // ShowInvoiceNrs the rows carry their invoices; SpecificReturnType -1 and an empty InvoiceID
  // restrict nothing further.
  virtual void GetIntrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TIntrastatQueryRowList& IntrastatLines,
                            bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine, const QString& InvoiceID,
                            int SpecificReturnType, ICalculationProgress* Progress, TCountry Country) = 0;
  // Appends one current line (TIntrastatLineRecord_New) per row of the statement built from the
  // Intrastat field mapping for the country and report type, with Period set to StartDate.
  virtual void GetIntrastat_New(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                TIntrastatReportType IntrastatReportType, TIntrastatLineList& IntrastatLines,
                                bool ShowInvoiceNumbers, ICalculationProgress* Progress) = 0;
  // Appends one line per row of the statement built from the Extrastat field mapping.
  virtual void GetExtrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                            TExtrastatReportType ExtrastatReportType, TExtrastatLineList& ExtrastatLines,
                            bool ShowInvoiceNumbers, ICalculationProgress* Progress) = 0;
  // Fills the company-data document with the company of that ID.
  virtual void GetCompany(int ID, TReportingCompany& Company) = 0;
  // The warehouse's exchange rates, for the forms that convert values; none when the source
  // has no rates.
  virtual std::shared_ptr<IExchangeRateProvider> ExchangeRates() { return nullptr; }
};

using TIntrastatDataSourceFactory = std::function<std::unique_ptr<IIntrastatDataSource>()>;

// The factory the models use when they are given none (the warehouse installs its own).
void SetDefaultIntrastatDataSourceFactory(TIntrastatDataSourceFactory Factory);
// A new data source from Factory, else from the default; raises when there is neither.
std::unique_ptr<IIntrastatDataSource> NewIntrastatDataSource(const TIntrastatDataSourceFactory& Factory);
