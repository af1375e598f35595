#pragma once
// One VAT-refund application in memory: the refund listing with its documents (invoices, import
// documents, simplified invoices on which VAT was paid in another country) and their lines, one
// per nature-of-item code; the editable copy of one document; one detail line of a VAT-return
// box; and the text helpers of nature-of-item codes.

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/language.h"
#include "foundation/refund_properties_vat_number.h"
#include "foundation/reporting_model.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TRefundLineBase {
 public:
  virtual ~TRefundLineBase() = default;
  void Assign(const TRefundLineBase& Source);

  QString NatureOfItem;
  double TaxableBasis = 0;
  double VAT = 0;
  QString VATCode;
  double DeductibleVAT = 0;
  QString Description;
  QString ImportDocumentNumber;
  QString ImportReferenceInformation;
  double ProRata = 0;
  double PercentageDeductibleVAT = 0;
};

class TRefundLine : public TRefundLineBase {
 public:
  using TRefundLineBase::Assign;
  void Assign(const TRefundLine& Source);

  double DeductionRate = 0;
  int ID = 0;
  QString AttachmentFileName;
  QString DescriptionLanguage;
  QString AttachmentDescription;
  QString RefundingCountry;
  TDateTime FileCreationDate = 0;
  double VATAmount = 0;
};

// The rate that turns an amount of Currency on Date into EUR (EUR per unit); raises when it has none.
using TToEURRate = std::function<double(TCurrency Currency, TDateTime Date)>;

class TRefundDocumentBase {
 public:
  virtual ~TRefundDocumentBase() = default;
  int LineCount() const { return static_cast<int>(lines_.size()); }
  double TotalTaxBasis() const;
  // Whether the taxable total reaches the refund threshold of the document's kind: 250 EUR when a
  // line is fuel (its code begins with 01), 1000 EUR otherwise. The limits are in EUR: a total in
  // another currency is converted with ToEURRate at DocumentDate first (it must be given then).
  bool ThresholdReached(TCurrency Currency = cuEUR, TDateTime DocumentDate = 0, const TToEURRate& ToEURRate = {}) const;
  // The line at a 1-based index; outside 1..LineCount raises "List index out of bounds".
  TRefundLineBase* GetLineBase(int Index) const;

 protected:
  std::vector<std::unique_ptr<TRefundLineBase>> lines_;
};

class TRefundDocument : public TRefundDocumentBase {
 public:
  void AddLine(std::unique_ptr<TRefundLine> aRefundLine) { lines_.push_back(std::move(aRefundLine)); }
  TRefundLine* GetLine(int Index) const { return static_cast<TRefundLine*>(GetLineBase(Index)); }
  double TotalVATAmount() const;
  double TotalDeductible() const;
  bool ThresholdReached(const TToEURRate& ToEURRate = {}) const {
    return TRefundDocumentBase::ThresholdReached(Currency, InvoiceDate, ToEURRate);
  }

  int DocumentID = 0;
  int ParentFileID = 0;
  TRefundType RefundDocumentType = rftNone;
  QString SupplierName;
  QString SupplierAddress_City;
  QString SupplierTaxNumberCountry;
  QString SupplierTaxNumber;
  QString SupplierAddress_Nr;
  QString SupplierVATNumber;
  QString SupplierAddress_Zip;
  QString SupplierAddress;
  TCountry SupplierCountry = laBE;
  QString InvoiceNumber;
  TDateTime InvoiceDate = 0;
  TDateTime TransactionDate = 0;
  TCurrency Currency = cuEUR;
  QString SupplierInvoiceNumber;
  TCountry RefundCountry = laBE;
  QString SupplierVATNumberIssuedBy;
  TCountry RefundingCountry = laBE;
  QString DocumentDescription;
  QString DocumentFileName;
  QString SupplierAddress_POBox;
  QString SupplierCode;
};

class TRefundListing : public TReporting {
 public:
  TRefundDocument* GetRefundDocument(int Index) const;
  int GetNumberOfDocuments() const { return static_cast<int>(fRefundDocuments.size()); }
  int GetNumberOfCombinedLines() const;
  // The line with combined number Index (all documents' lines numbered from 1), or null.
  TRefundLine* GetRefundLine(int Index) const;
  TRefundDocument* GetRefundDocumentFromLineNr(int Index) const;
  // The distinct ParentFileID values in document order.
  std::vector<int> GetParentFileIDList() const;

  // The national files: Danish and German records (CSV), the Spanish fixed-width text, and the
  // tab-separated debug file.
  void GetRefundListingAsCSV(TCountry aCountry, const QStringList* aExtraInfo, QStringList& aResult) const;
  void GetRefundListingAsTxt(TCountry aCountry, const QStringList* aExtraInfo, QStringList& aResult) const;
  bool SaveDebugRefundReturn(TCountry aCountry, const QString& aFilename) const;

  TCountry Refund_Return_Country = laBE;
  TCountry Refund_Country = laBE;
  std::vector<std::unique_ptr<TRefundDocument>> fRefundDocuments;
};

class TManualRefundDocumentLine : public TRefundLineBase {
 public:
  TManualRefundDocumentLine() = default;
  explicit TManualRefundDocumentLine(const TRefundLine& RefundLine);
  using TRefundLineBase::Assign;
  void Assign(const TManualRefundDocumentLine& Source);
  void Clear();

  TTaal Language = taNederlands;
  double VATRate = 0;
};

// What building a manual document needs of the warehouse's master data (the warehouse gives
// the implementation on its master-data stores).
class IRefundMasterData {
 public:
  virtual ~IRefundMasterData() = default;
  virtual std::unique_ptr<TCompanies> GetCompany(int ID) = 0;
  // Null when no company owns the VAT number.
  virtual std::unique_ptr<TCompanies> GetCompanyByVATNumber(const QString& VATNumber) = 0;
  virtual int GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) = 0;
  virtual std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, const QString& VATNumber) = 0;
};

class TManualRefundDocument : public TRefundDocumentBase {
 public:
  TManualRefundDocument();
  // The editable copy of a stored refund document; the supplier records come from MasterData.
  TManualRefundDocument(const TRefundDocument& RefundDocument, int DocumentReporterID, IRefundMasterData& MasterData);
  TManualRefundDocumentLine* GetLine(int Index) const { return static_cast<TManualRefundDocumentLine*>(GetLineBase(Index)); }
  void AddLine(std::unique_ptr<TManualRefundDocumentLine> aRefundLine) { lines_.push_back(std::move(aRefundLine)); }

  QString ReporterID;
  std::unique_ptr<TCompanies> Supplier;
  std::unique_ptr<TVATNumbers> SupplierVATNumber;
  QString SupplierInvoiceNumber;
  TDateTime InvoiceDate = 0;
  TDateTime TransactionDate = 0;
  TCurrency Currency = cuEUR;
  TRefundType DocumentType = rftNone;
  TCountry RefundingCountry = laBE;
  TCountry ReporterCountry = laBE;
  QString DocumentDescription;
  QString DocumentFileName;
  QString OwnDocumentNumber;
  int ParentFileID = 0;
};

class TDynamic_VAT_Record_Line {
 public:
  void Assign(const TDynamic_VAT_Record_Line& Source) { *this = Source; }
  QString BoxName;
  TVATReturnPeriodTimeType BoxPeriod = vrpttNoPeriod;
  TVATReturnBoxType BoxType = btTaxableBasis;
  double BoxValue = 0;
  QString CompanyCode, Currency, ExtraCurrency, InvoiceNumber, ProducedByVATCode;
  double ValueExclVAT = 0, ValueExclVAT2 = 0, ValueVAT = 0, ValueVAT2 = 0;
  QString VATCode;
};

// The dotted form a.b.c without zero parts ("010101" gives 1.1.1, "010100" 1.1, "010000" empty).
QString FormatNatureOfItem(const QString& Code);
// The numbers of characters 1-2, 3-4 and 5-6 without leading zeros. A part that is not digits
// raises EConvertError.
QString GetNatureOfItemMainCode(const QString& Code);
QString GetNatureOfItemSubCode(const QString& Code);
QString GetNatureOfItemSubSubCode(const QString& Code);
