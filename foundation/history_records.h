#pragma once
// The rows that the document store writes for each stored document (reporting records: one
// per VAT-return box amount, per ledger entry), the saved listings and their detail lines,
// the EC-listing correction lines, and the in-memory statuses of each company's returns.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/transaction_types.h"

#include <QString>

#include <memory>
#include <vector>

class TReportingRecord {
 public:
  virtual ~TReportingRecord() = default;
  // Copies the document ID, the country and the parent-file ID only, also for derived records.
  void Assign(const TReportingRecord& source) {
    DocumentID = source.DocumentID;
    Country = source.Country;
    ParentFileID = source.ParentFileID;
  }
  int DocumentID = 0;
  TCountry Country = laBE;
  int ParentFileID = 0;
};

class TLedgerRecord : public TReportingRecord {
 public:
  QString DocumentNumber;
  TCountry ECommerceCountry = laBE;
  TLedgerReportType LedgerType = lt_Sales;
};

// One amount of one VAT-return box produced by one invoice line.
class TVATReturnRecord : public TReportingRecord {
 public:
  double BoxValue = 0;
  QString BoxName;
  TVATReturnBoxType BoxType = btTaxableBasis;
  TVATReturnPeriodTimeType BoxTimeType = vrpttNoPeriod;
  int ProducedByInvoiceLineID = 0;
  QString ProducedByVATCode;
};

class TVATReturnCorrectionRecord : public TVATReturnRecord {
 public:
  int CorYear = 0;
  int CorMonth = 0;
};

class TDocumentVATReturns : public TReportingRecord {
 public:
  std::vector<std::unique_ptr<TVATReturnRecord>> VATReturns;
  int GetVatReturnCount() const { return static_cast<int>(VATReturns.size()); }
};

class TECListingCorrectionLine {
 public:
  void Assign(const TECListingCorrectionLine& source) { *this = source; }

  double Amount = 0;
  int DocumentID = -1;
  int ProducedByInvoiceLineID = -1;
  int ID = -1;
  QString VATNumber;
  TCountry Country = laNoCountry;
  TDateTime OriginalTransactionDate = 0;
  TICListingLineType ListingLineType = iclltNone;
  TICListingType ListingType = icltSales;
  TICListingCorrectionType CorrectionType = iclctNone;

  // Stored and returned in upper case.
  QString VATNr_EC_Corr_ID() const { return vatNrECCorrID_.toUpper(); }
  void SetVATNr_EC_Corr_ID(const QString& value) { vatNrECCorrID_ = value.toUpper(); }

 private:
  QString vatNrECCorrID_;
};

// A filed return or listing of one company, country, kind and period: who filed which kind for
// which country and period, when, with which checksum. The EC listing, the local listing and the
// Intrastat and Extrastat returns keep the same header and differ only in the type of their kind
// (the local listing's kind is a plain number). ID -1: not stored yet.
template <class TReturnType>
class TPeriodReturnHistory {
 public:
  void Assign(const TPeriodReturnHistory& source) { *this = source; }
  int ID = -1;
  int UserID = 0;
  TCountry Country = laBE;
  TReturnType ReturnType{};
  int ReturnYear = 0;
  int ReturnPeriod = 0;
  TVATReturnPeriodTimeType ReturnPeriodType = vrpttNoPeriod;
  TDateTime DateSaved = 0;
  QString SavedBy;
  QString CRC;
  TDateTime ReturnEndDate = 0;
  TDateTime ReturnStartDate = 0;
};

using TICListingHistory = TPeriodReturnHistory<TICListingType>;
using TLocalListingHistory = TPeriodReturnHistory<int>;
using TIntrastatHistory = TPeriodReturnHistory<TIntrastatReportType>;
using TExtrastatHistory = TPeriodReturnHistory<TExtrastatReportType>;

class TICListingHistoryDetails {
 public:
  void Assign(const TICListingHistoryDetails& source) { *this = source; }
  double Amount = 0;
  TICListingType ReturnType = icltSales;
  int ID = 0;
  int ICListingHistoryID = 0;
  QString VATNumber;
  TICListingLineType ReturnLineType = iclltNone;
};

class TLocalListingHistoryDetails {
 public:
  void Assign(const TLocalListingHistoryDetails& source) { *this = source; }
  double TotalVAT = 0;
  double TotalValue = 0;
  double TotalValueExclVAT = 0;
  int ID = 0;
  int LocalListingHistoryID = 0;
  QString VATNumber;
};

class TReverseChargeListingHistoryDetails {
 public:
  void Assign(const TReverseChargeListingHistoryDetails& source) { *this = source; }
  double VATReversed = 0;
  double TaxableBasis = 0;
  int ID = 0;
  int ReverseChargeListingHistoryID = 0;
  QString VATNumber;
};

class TRefundListingHistory {
 public:
  void Assign(const TRefundListingHistory& source) { *this = source; }
  int UserID = 0;
  int ReturnPeriod = 0;
  int ID = 0;
  int ReturnYear = 0;
  QString SavedBy;
  QString CRC;
  TCountry RefundingCountry = laBE;
  TCountry RefundCountry = laBE;
  TDateTime DateSaved = 0;
  TRefundReturnType ReturnType = rrtNormal;
  TVATNumberRefundListingFrequency ReturnPeriodType = vnrefQuarterly;
  QString RepresentativeEmail;
  QString Email;
};

// One line of a filed Intrastat return.
class TIntrastatHistoryDetails {
 public:
  void Assign(const TIntrastatHistoryDetails& source) { *this = source; }
  int ID = -1;
  int IntrastatHistoryID = 0;
  QString IntrastatCode;
  double Quantity1 = 0;
  QString Unit1;
  double Quantity2 = 0;
  QString Unit2;
  TCountry CountryOfTransaction = laBE;
  QString UserReference;
  TTransactionType TransactionType = tt11;
  QString Region;
  double InvoiceValue = 0;
  double StatisticalValue = 0;
  TCurrency Currency = cuEUR;
  int TransportMethod = 0;
  int DeliveryCondition = 0;
  TCountry CountryOfOrigin = laBE;
  QString Harbour;
  QString VATNumber;
  QString Description;
  double CommercialValueForeignCurrency = 0;
  double StatisticalValueForeignCurrenc = 0;
  TCurrency ForeignCurrency = cuEUR;
  QString VATPartner;
  TDateTime Period = 0;
  QString Invoices;
  QString InvoiceIDs;
};

enum TVATReturnResultType { vrrVATToPay, vrrVATToReceive };

class TCompanyVATReturnStatus {
 public:
  TReportingStatus Status = rsTooEarly;
  bool HasVATReturnResult() const { return hasResult_; }
  TVATReturnResultType VATReturnResultType() const { return resultType_; }
  const QString& VATReturnResultBox() const { return resultBox_; }
  double VATReturnResultValue() const { return resultValue_; }
  void SetVATReturnResult(const QString& boxName, double value, TVATReturnResultType resultType);

 private:
  bool hasResult_ = false;
  TVATReturnResultType resultType_ = vrrVATToPay;
  QString resultBox_;
  double resultValue_ = 0;
};

using TStatusList = std::vector<TReportingStatus>;

// The statuses of one company's returns, one line per country and kind of return.
class TCompanyStatus {
 public:
  explicit TCompanyStatus(int companyID) : CompanyID(companyID) {}

  void SetVATReturnStatus(TCountry country, TReportingStatus status);
  void SetIntrastatStatus(TCountry country, TReportingStatus status);
  void SetICListingStatus(TCountry country, TReportingStatus status);
  void SetLocalListingStatus(TCountry country, TReportingStatus status);
  void SetReverseChargeListingStatus(TCountry country, TReportingStatus status);

  // The stored status; a country without a line raises.
  TReportingStatus GetVATReturnStatus(TCountry country) const;
  TReportingStatus GetIntrastatStatus(TCountry country) const;
  TReportingStatus GetICListingStatus(TCountry country) const;
  TReportingStatus GetLocalListingStatus(TCountry country) const;
  TReportingStatus GetReverseChargeListingStatus(TCountry country) const;

  bool HasVATReturnStatusForCountry(TCountry country) const;
  bool HasIntrastatStatusForCountry(TCountry country) const;
  bool HasICListingStatusForCountry(TCountry country) const;
  bool HasLocalListingStatusForCountry(TCountry country) const;
  bool HasReverseChargeListingStatusForCountry(TCountry country) const;

  // Records the result on the country's VAT-return status; nothing without one.
  void SetVATReturnResult(TCountry country, const QString& boxName, double value, TVATReturnResultType resultType);
  bool HasVATReturnResult(TCountry country) const;
  // The country's VAT-return status, nullptr when none.
  const TCompanyVATReturnStatus* GetVATReturnResult(TCountry country) const;

  // VAT-return statuses in list order, then Intrastat, EC-listing, local and reverse-charge.
  TStatusList GetAllStatussesInOneList() const;
  TReportingStatus GetAggregatedStatus() const;

  int CompanyID;

 private:
  struct VATLine {
    TCountry country;
    std::unique_ptr<TCompanyVATReturnStatus> status;
  };
  struct StatusLine {
    TCountry country;
    TReportingStatus status;
  };
  using StatusLines = std::vector<StatusLine>;
  static void SetStatus(StatusLines& lines, TCountry country, TReportingStatus status);
  static TReportingStatus GetStatus(const StatusLines& lines, TCountry country, const char* kindName);
  static bool HasStatus(const StatusLines& lines, TCountry country);
  const VATLine* FindVAT(TCountry country) const;

  std::vector<VATLine> vatReturn_;
  StatusLines intrastat_;
  StatusLines icListing_;
  StatusLines localListing_;
  StatusLines reverseChargeListing_;
};

class TCompanyStatusCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Appends a new status for the company without looking for an existing one.
  TCompanyStatus* CreateCompanyStatus(int companyID);
  // The first status of that company, nullptr when none.
  TCompanyStatus* GetCompanyStatus(int companyID) const;
  // 0-based; nullptr outside 0 to Count() - 1.
  TCompanyStatus* GetCompanyStatusAtIndex(int index) const;

 private:
  std::vector<std::unique_ptr<TCompanyStatus>> items_;
};
