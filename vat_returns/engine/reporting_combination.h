#pragma once
// A reporting combination: one VAT-code set-up row of a company for one country, saying which
// combination IDs an invoice line and a credit-note line of that VAT code produce, at which rate and
// deductible share, with which listing, Intrastat, refund and one-stop-shop flags, and which extra
// boxes it books. TReportingCombinationHistory is a dated copy of such a row.

#include <QString>

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/engine/reporting_vocabulary.h"
#include "vat_returns/tables/box_list.h"

class TReportingCombination {
 public:
  TReportingCombination() = default;
  virtual ~TReportingCombination() = default;
  TReportingCombination(const TReportingCombination&) = delete;
  TReportingCombination& operator=(const TReportingCombination&) = delete;

  // Copies every field as stored (no accessor rules) and the four box lists by content.
  void Assign(const TReportingCombination& Source);

  int ID() const { return id_; }
  void SetID(int value) { id_ = value; }
  int UserID() const { return userID_; }
  void SetUserID(int value) { userID_ = value; }
  const QString& VATCode() const { return vatCode_; }
  void SetVATCode(const QString& value) { vatCode_ = value; }
  TCountry Country() const { return country_; }
  void SetCountry(TCountry value) { country_ = value; }
  double VATRate() const { return vatRate_; }
  void SetVATRate(double value) { vatRate_ = value; }
  // -99999 as the invoice combination selects the fixed extra boxes of the additional rule.
  int CombinationIDInvoice() const { return combinationIDInvoice_; }
  void SetCombinationIDInvoice(int value) { combinationIDInvoice_ = value; }
  int CombinationIDCredit() const { return combinationIDCredit_; }
  void SetCombinationIDCredit(int value) { combinationIDCredit_ = value; }
  bool IntrastatIn() const { return intrastatIn_; }
  void SetIntrastatIn(bool value) { intrastatIn_ = value; }
  bool IntrastatOut() const { return intrastatOut_; }
  void SetIntrastatOut(bool value) { intrastatOut_ = value; }
  TICListingLineType ICListing() const { return icListing_; }
  void SetICListing(TICListingLineType value) { icListing_ = value; }
  // Stored unchanged, read back without surrounding blanks.
  QString LineFlowType() const { return lineFlowType_.trimmed(); }
  void SetLineFlowType(const QString& value) { lineFlowType_ = value; }
  int ZarnTransactionID() const { return zarnTransactionID_; }
  void SetZarnTransactionID(int value) { zarnTransactionID_ = value; }
  double DeductibleVAT() const { return deductibleVAT_; }
  void SetDeductibleVAT(double value) { deductibleVAT_ = value; }
  int GoodType() const { return goodType_; }
  void SetGoodType(int value) { goodType_ = value; }
  // 1 = the main combination of the VAT code, 2 = a derived line. A stored 0 reads as 1; writing 0
  // stores 1.
  int MainVATCode() const { return mainVATCode_ == 0 ? 1 : mainVATCode_; }
  void SetMainVATCode(int value) { mainVATCode_ = value == 0 ? 1 : value; }
  TDateTime StartDate() const { return startDate_; }
  void SetStartDate(TDateTime value) { startDate_ = value; }
  TDateTime EndDate() const { return endDate_; }
  void SetEndDate(TDateTime value) { endDate_ = value; }
  int VATRateType() const { return vatRateType_; }
  void SetVATRateType(int value) { vatRateType_ = value == 0 || value == 1 ? value : 0; }
  int ItemType() const { return itemType_; }
  void SetItemType(int value) { itemType_ = value == 1 || value == 2 ? value : 1; }
  int VATCodeFlow() const { return vatCodeFlow_; }
  void SetVATCodeFlow(int value) { vatCodeFlow_ = value; }
  const QString& ExtraReports() const { return extraReports_; }
  void SetExtraReports(const QString& value) { extraReports_ = value; }
  int RevisionVATCodeTaxBConvertedToVAT() const { return revisionVATCodeTaxBConvertedToVAT_; }
  void SetRevisionVATCodeTaxBConvertedToVAT(int value) {
    revisionVATCodeTaxBConvertedToVAT_ = value == 0 || value == 1 ? value : 0;
  }
  int FixedAsset() const { return fixedAsset_; }
  void SetFixedAsset(int value) { fixedAsset_ = value == 0 || value == 1 ? value : 0; }
  int RefundVATCode() const { return refundVATCode_; }
  void SetRefundVATCode(int value) { refundVATCode_ = value >= 0 && value <= 3 ? value : 0; }
  const QString& RefundType() const { return refundType_; }
  void SetRefundType(const QString& value) { refundType_ = value.trimmed(); }
  int VATCodeForVATUnit() const { return vatCodeForVATUnit_; }
  void SetVATCodeForVATUnit(int value) { vatCodeForVATUnit_ = value == 0 || value == 1 ? value : 0; }
  const QString& UserCode() const { return userCode_; }
  void SetUserCode(const QString& value) { userCode_ = value; }
  double ProRata() const { return proRata_; }
  void SetProRata(double value) { proRata_ = value; }
  int RecalculateVAT() const { return recalculateVAT_; }
  void SetRecalculateVAT(int value) { recalculateVAT_ = value; }
  TClearingDateTypes DocumentsCleared() const { return documentsCleared_; }
  void SetDocumentsCleared(TClearingDateTypes value) { documentsCleared_ = value; }
  // The four extra-box lists are owned by the record for its whole life; they are refilled, never
  // replaced.
  TBoxList& ExtraTaxbBoxes() { return extraTaxbBoxes_; }
  const TBoxList& ExtraTaxbBoxes() const { return extraTaxbBoxes_; }
  TBoxList& ExtraVATBoxes() { return extraVATBoxes_; }
  const TBoxList& ExtraVATBoxes() const { return extraVATBoxes_; }
  TBoxList& ExtraTaxbBoxesCredit() { return extraTaxbBoxesCredit_; }
  const TBoxList& ExtraTaxbBoxesCredit() const { return extraTaxbBoxesCredit_; }
  TBoxList& ExtraVATBoxesCredit() { return extraVATBoxesCredit_; }
  const TBoxList& ExtraVATBoxesCredit() const { return extraVATBoxesCredit_; }
  const QString& ExtraDescription() const { return extraDescription_; }
  void SetExtraDescription(const QString& value) { extraDescription_ = value; }
  int ReverseChargeDocument() const { return reverseChargeDocument_; }
  void SetReverseChargeDocument(int value) { reverseChargeDocument_ = value; }
  TMOSS MiniOneStopShop() const { return miniOneStopShop_; }
  void SetMiniOneStopShop(TMOSS value) { miniOneStopShop_ = value; }

  // The box-list text form "name=code|name=code|" in which the warehouse keeps the extra boxes.
  static QString GetBoxesText(const TBoxList& BoxesList);
  // Appends the entries of a box-list text to BoxesList (which is not cleared first). Raises an
  // Exception when the code of a piece is not a decimal integer; the pieces before it stay added.
  static void SetBoxesText(TBoxList& BoxesList, const QString& Text);

  // One tab-separated export line of the combination, with the fields of GetTxtHeaderString.
  QString AsTxtString() const;
  static QString GetTxtHeaderString();

  // Derive the line that a company in Belgium, Finland, Germany, Lithuania or Switzerland also books
  // in its own country's return from a combination of another country. On True, SecondLineCombination
  // holds the derived line; on False it is left as it was. SecondLineCombination may be this object.
  bool CalculateSecondLineCombination(TCountry CompanyCountry, TReportingCombination* SecondLineCombination,
                                      TCountry AnalysisCountry) const;
  bool CalculateNinthLineCombination(TCountry CompanyCountry, TReportingCombination* SecondLineCombination) const;

 private:
  bool CalculateDerivedLine(TCountry CompanyCountry, TReportingCombination* SecondLineCombination,
                            bool ninthLine) const;

  int id_ = 0;
  int userID_ = 0;
  QString vatCode_;
  TCountry country_ = laBE;
  double vatRate_ = 0;
  int combinationIDInvoice_ = 0;
  int combinationIDCredit_ = 0;
  bool intrastatIn_ = false;
  bool intrastatOut_ = false;
  TICListingLineType icListing_ = iclltNone;
  QString lineFlowType_;
  int zarnTransactionID_ = 0;
  double deductibleVAT_ = 0;
  int goodType_ = 0;
  int mainVATCode_ = 0;
  TDateTime startDate_ = 0;
  TDateTime endDate_ = 0;
  int vatRateType_ = 0;
  int itemType_ = 0;
  int vatCodeFlow_ = 0;
  QString extraReports_;
  int revisionVATCodeTaxBConvertedToVAT_ = 0;
  int fixedAsset_ = 0;
  int refundVATCode_ = 0;
  QString refundType_;
  int vatCodeForVATUnit_ = 0;
  QString userCode_;
  double proRata_ = 100;
  int recalculateVAT_ = 0;
  TClearingDateTypes documentsCleared_ = cdTransactionDate;
  TBoxList extraTaxbBoxes_;
  TBoxList extraVATBoxes_;
  TBoxList extraTaxbBoxesCredit_;
  TBoxList extraVATBoxesCredit_;
  QString extraDescription_;
  int reverseChargeDocument_ = 0;
  TMOSS miniOneStopShop_ = tmNo;
};

class TReportingCombinationHistory : public TReportingCombination {
 public:
  // The user text of a history row made from a live combination.
  static constexpr const char16_t* kHistoryUsername = u"Zarn Reporting";

  // Copies another history, its five history fields included.
  void Assign(const TReportingCombinationHistory& Source);
  // Copies a live combination as a new, not yet stored history row made now.
  void Assign(const TReportingCombination& Source);

  int ReportingCombinationID() const { return reportingCombinationID_; }
  void SetReportingCombinationID(int value) { reportingCombinationID_ = value; }
  TDateTime StartingDate() const { return startingDate_; }
  void SetStartingDate(TDateTime value) { startingDate_ = value; }
  int History_ID() const { return historyID_; }
  void SetHistory_ID(int value) { historyID_ = value; }
  TDateTime DeletionDate() const { return deletionDate_; }
  void SetDeletionDate(TDateTime value) { deletionDate_ = value; }
  const QString& Username() const { return username_; }
  void SetUsername(const QString& value) { username_ = value; }

 private:
  int reportingCombinationID_ = 0;
  TDateTime startingDate_ = 0;
  int historyID_ = 0;
  TDateTime deletionDate_ = 0;
  QString username_;
};
