#pragma once
// The vocabulary of returns, periods, statuses, listings, records and options used throughout
// the engine. Every enumeration is stored or exchanged by its ordinal, so the order of the
// values is fixed.

#include "foundation/country.h"

#include <QString>

enum TPreviewType {
  ptVATReturn, ptIntrastat, ptReconciliation, ptAnalysis, ptICListing, ptLocalListing, ptOfficialLedger,
  ptRefund, ptExtraReport, ptExtrastat, ptVATBook, ptMoss
};
enum TReportingStatus { rsOverdue, rsReadyToBeMade, rsMade, rsTooEarly, rsNotNeeded, rsBeforeClosingDay };
enum TReturnType {
  rtpVAT, rtpIntrastat, rtpICListing, rtpLocalListing, rtpRefund, rtpReverseChargeListing, rtpExtrastat
};
enum TReturnPeriod { rpNextMonth, rpNextQuarter, rpNextYear, rpSecondNextMonth };
enum TVATNrCheckImages { viNone, viOK, viNOK, viFailed, viNotChecked, viOnlyTechnical };
enum TReporterType { ctNormal, ctReporter, ctAutomaticCreatedDivision };
enum TPelmoSaveType {
  vstShow, vstPDF, vstXML, vstFixedFormat, vstCSV, vstTXT, vstXFDF, vstFDF, vstBOE, vstFormXML, vstASCII,
  vstCBSIRIS, vstCBSIRISZarnFilter, vstIDEP, vstINSTAT, vstIstatXML
};
enum TDocumentType { dtProcessedCollectionDocuments, dtProcessedNonCollectionDocuments };
enum TSAPFilesCheckType { sfcVAT, sfcIntrastat };
enum TEmptyDatabaseTypes { edbtAll, edbtVAT, edbtIntrastat, edbtHistory };
enum TEmptyDatabaseRemovalTypes { edbrtDelete, edbrtTruncate };
enum TReportingDocumentType {
  rdtUnknown, rdtLevel2, rdtLevel1Intrastat, rdtLevel2SAPClearing, rdtWrongDocument, rdtLevel1Extrastat
};
enum TVATReturnPeriodTimeType {
  vrpttNoPeriod, vrpttMonthly, vrpttQuarterly, vrpttYearly, vrpttYearly2, vrpttYearlyDynamic,
  vrpttYearlyDynamic2, vrpttNoFiling, vrpttBiMonthly
};
enum TVATReturnType { vrtNormal, vrtCorrection };
enum TVATReturnDisplayType {
  vrdShowAll, vrdOnlyNonCorrections, vrdCorrectionsInThisPeriod, vrdShowCorrectionsGroupedByPeriod,
  vrdShowCorrectionsGroupedByPeriodIncludingOriginalDocuments
};
enum TVATReturnBoxType { btTaxableBasis, btVAT };
enum TIntrastatReportType { it_Sales, it_Purchase, it_Correction, it_Temp };
enum TIntrastatItemType { itit_Good, itit_Service };
enum TExtrastatReportType { et_Sales, et_Purchase, et_SalesPurchase };
enum TReconciliationType { recSales, recPurchases, recSalesFixed, recPurchasesFixed };
enum TAnalysisType {
  anaVATCode, anaVATCodeGeneric, anaBookingInformation, anaAcountNumber, anaAccountNumberVAT,
  anaAccountNumberDeductVAT, anaAccountNumberNonDeductVAT, anaAccountNumberReversedVAT, anaVATCodeMainCodeOnly,
  anaVATCodeGenericMainCodeOnly, anaAcountNumberMainCodeOnly, anaAccountNumberVATMainCodeOnly,
  anaAccountNumberDeductVATMainCodeOnly, anaAccountNumberNonDeductVATMainCodeOnly,
  anaAccountNumberReversedVATMainCodeOnly
};
enum TICListingType {
  icltSales, icltAcquisition, icltCombined, icltSalesGoods, icltAcquisitionGoods, icltCombinedGoods,
  icltSalesServices, icltAcquisitionServices, icltCombinedServices
};
enum TICListingLineType {
  iclltNone, iclltNormal, iclltTriangulation, iclltService, iclltServiceReversed, iclltTransfers,
  iclltTransfersAfterExemptedImport, iclltIncludeICGoodsAfterExemptedImport, iclltTriangulationPurchaseEndCustomer
};
enum TICListingCorrectionType { iclctNone, iclctCorrection };
enum TICListingLineCorrectionType {
  icllctNone, icllctCorrectionDelta, icllctCorrectionOriginal, icllctCorrectionCorrect, icllctCorrectionOriginalPlus
};
enum TLocalListingType { lltNormal, lltReverse };
enum TLocalListingLineType { locSales, locPurchases, locCombined };
enum TOfficialLedgerType { ltSales, ltPurchase };
enum TRefundType { rftNone, rftInvoice, rftImportDocument, rftSimplifiedInvoice };
enum TRefundReturnType { rrtNormal, rrtCorrection };
enum TRefundVATNumberProperties_BankOwnerType { rvnrpbotApplicant, rvnrpbotRepresentative };
enum TRefundVATNumberProperties_IDTypeAuthorized { rvnrpidaNone, rvnrpidaNVAT, rvnrpidaTIN, rvnrpidaOther };
enum TRedeliverOptions {
  rdInvoiceFlowAnalyzer, rdVATCode, rdManualDocument, rdCollectionDocument, rdCustomReport, rdErrorEditForm
};
enum TReportingCombinations_CheckDoubles {
  RepComb_Doubles_None, RepComb_Doubles_Different_StartDate, RepComb_Doubles_Identical_StartDate
};
enum TReportingCombinations_CopyOptions { RepComb_DontCopy, RepComb_DeleteAdd, RepComb_Append };
enum TInvoiceFlowAnalyzer_Search { InvoiceFlow_Search_InvNr, InvoiceFlow_Search_DocID, InvoiceFlow_Search_SupInvNr };
enum TClearingDateTypes { cdTransactionDate, cdClearingDate, cdInvoiceDate, cdVATDate };
enum TClearingDocumentPaymentMethod { cdpmNone, cdpmBankTransfer, cdpmCash, cdpmCreditCard, cdpmCheque };
// The state of a log row (it shares the prefix with TReportingStatus; the two are never mixed).
enum TRecordStatus { rsNormal, rsDeleted, rsHidden };
enum TMOSS { tmNo, tmYes };
enum TAttachmentType { atDocument, atComment };

// "vatrep" or "intrarep": the file-name prefix of the parent files of the two kinds.
QString SAPFilesCheckTypeToPrefix(TSAPFilesCheckType type);
// "Taxable Basis", "VAT", anything else "Unknown Type"; optionally in parentheses.
QString VATReturnBoxTypeToStr(int boxType, bool inParentheses);
inline QString VATReturnBoxTypeToStr(TVATReturnBoxType boxType, bool inParentheses) {
  return VATReturnBoxTypeToStr(static_cast<int>(boxType), inParentheses);
}
// Long ("Quarterly") or short ("Q") text of a periodicity; optionally in parentheses ("(Q)").
QString VATReturnPeriodTimeTypeToStr(TVATReturnPeriodTimeType timeType, bool longText, bool inParentheses);
// The periodicity named by a suffix in the text; monthly when none is found.
TVATReturnPeriodTimeType StrToVATReturnPeriodTimeType(const QString& text);
QString ICListingTypeToStr(int listingType);
QString ICListingLineTypeToStr(int lineType);
QString ICListingLineCorrectionTypeToStr(int correctionType);
// True only for Latvia with acquisition listings: lines are then matched per supplier invoice.
bool IsICListingPerInvoice(TCountry country, TICListingType listingType);
// Folds one more status into an aggregated status.
TReportingStatus AggregateReportingStatus(TReportingStatus current, TReportingStatus next);
int FrSalesRegimeToCode(int regime);
int FrPurchasesRegimeToCode(int regime);
