#pragma once
// What the listing models read of the warehouse: the stored EC-listing rows of a period per
// document, the count of correction documents, the test for an original row, the hand-over
// table of a finished listing, the summed local and reverse-charge listing rows, and the
// company data the national files carry. The warehouse installs a factory; each calculation
// asks it for a source of its own and releases it when it ends.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One stored EC-listing row as the warehouse reads it back.
class TICListingLineRecord : public TReportingRecord {
 public:
  double Amount = 0;
  QString VATNumber;
  QString Name;
  TICListingLineType ICListingLineType = iclltNormal;
  TICListingType ICListingType = icltSales;
  TDateTime CorrectionDate = 0;
  QString SupplierName;
  double AmountVATReversedOtherCurrency = 0;
  double AmountTaxableBasisOtherCurrency = 0;
  double AmountVATReversed = 0;
  QString Currency;
  QString Currency2;
  QString SupplierInvoiceNumber;
  TDateTime InvoiceDate = 0;
  QString InvoiceNumber;
  int NameID = -1;
  int SupplierID = -1;
  TICListingCorrectionType CorrectionType = iclctNone;
  TICListingLineCorrectionType CorrectionLineType = icllctNone;
  QString CorrectionKey;
};

// One stored document with its EC-listing rows.
class TDocumentQuarterlySales : public TReportingRecord {
 public:
  std::vector<std::unique_ptr<TICListingLineRecord>> QuarterlySales;
};

// One local-listing row, summed per partner, listing type, currency, names, IDs and postcode
// (for the United Kingdom also per month and year).
class TLocalListingRecord : public TReportingRecord {
 public:
  QString VATNumberCustomer;
  double TotalValue = 0;
  double TotalValueExclVAT = 0;
  double TotalVAT = 0;
  TLocalListingLineType ListingLineType = locSales;
  QString Name;
  int NameID = -1;
  QString ZIP;
  int TransactionDateMonth = 0;
  int TransactionDateYear = 0;
};

// One reverse-charge row, summed per country, partner, listing type and currency (for the United
// Kingdom also per month and year).
class TReverseChargeListingRecord : public TReportingRecord {
 public:
  QString VATNumber;
  QString Name;
  int NameID = -1;
  TLocalListingLineType ListingLineType = locSales;
  double TaxableBasis = 0;
  double VATReversed = 0;
  int TransactionDateMonth = 0;
  int TransactionDateYear = 0;
};

// One line of a finished EC listing as the hand-over table keeps it.
struct TECListingHandOverRow {
  double Amount = 0;
  QString VATNumber;
  TICListingLineType ListingLineType = iclltNormal;
  QString ListingLineTypeText;
  QString Record;  // the line's tab-separated text record
};

// Where a listing calculation shows its progress: the bar (its minimum is 0) and the status
// panel of the caller's window. Pending window messages are processed after each change.
class IListingProgress {
 public:
  virtual ~IListingProgress() = default;
  virtual void SetBarMaximum(int Maximum) = 0;
  virtual void SetBarPosition(int Position) = 0;
  virtual void SetPanelText(const QString& Text) = 0;
};

class IListingQueries {
 public:
  virtual ~IListingQueries() = default;

  // Appends one entry per stored document of the period and country with its EC-listing rows of
  // the listing type, as the display type and the correction period select them.
  virtual void GetDocumentsAndQuarterlySales(int UserID, TDateTime StartDate, TDateTime EndDate,
                                             std::vector<std::unique_ptr<TDocumentQuarterlySales>>& QuarterlySalesListing,
                                             TICListingType ListingType, TVATReturnDisplayType DisplayType,
                                             TCountry ListingCountry, TDateTime CorrectionPeriodStartDate,
                                             TDateTime CorrectionPeriodEndDate) = 0;
  // The number of documents of the period with EC-listing correction rows of the listing type.
  virtual int CountECListingCorrections(int UserID, int CompanyID, TDateTime StartDate, TDateTime EndDate,
                                        TICListingType ListingType, TCountry ListingCountry) = 0;
  // Whether an original (non-correction) row exists for the VAT number and period of the key.
  virtual bool OriginalQuarterlySalesFound(int UserID, TCountry Country, const QString& VATNr_EC_Corr_ID) = 0;
  // (Re)creates the hand-over table of the connection with one row per line; returns its name.
  virtual QString StoreECListInTempTable(int UserID, TCountry Country, const std::vector<TECListingHandOverRow>& Rows) = 0;

  virtual void GetDocumentsAndLocalListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                           std::vector<std::unique_ptr<TLocalListingRecord>>& CustomerListing,
                                           TCountry CustomerCountry, TLocalListingLineType ListingLineType) = 0;
  virtual void GetReverseChargeListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                       std::vector<std::unique_ptr<TReverseChargeListingRecord>>& ReverseChargeListing,
                                       TCountry Country, TLocalListingLineType ListingLineType) = 0;

  // The company row of the ID with its VAT registrations; an ID without a row gives code and
  // name equal to the ID and no registrations.
  virtual void GetCompany(int ID, TCompanies& Company, std::vector<TVATNumbers>& VATNumbers) = 0;
  // The name of the warehouse company owning the VAT number; empty when none.
  virtual QString GetCompanyName(const QString& CompanyVATNumber) = 0;
  // The supplier name found on invoices under that supplier VAT number; empty when none.
  virtual QString GetSupplierName(const QString& CompanyVATNumber) = 0;
};

// The date column that the local-listing statements filter and group on: " [Invoice
// Properties].[Invoice Date] " for Spain and Romania unless the setting
// rsLocalListingForceTransactionDate names them, else " Documents.[Transaction Date] ".
QString LocalListingDateColumn(TCountry aCountry);

using TListingQueriesFactory = std::function<std::unique_ptr<IListingQueries>()>;
// The warehouse installs the factory; an empty one removes it.
void SetListingQueriesFactory(TListingQueriesFactory factory);
// A new source for one calculation. Raises Exception when no warehouse is installed.
std::unique_ptr<IListingQueries> CreateListingQueries();
