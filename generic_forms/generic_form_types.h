#pragma once
// The vocabulary of generic-form templates: the enumerations that templates name by their value
// names (written without prefix, in any letter case) and the lookup that turns such a text into
// a value.

#include "foundation/rounding_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

enum TFormBoxContentType : std::uint8_t {
  fbtDatabase, fbtUser, fbtVATBox, fbtICBox, fbtFixed, fbtRefund, fbtLocalListing, fbtOfficialLedger, fbtSQL,
  fbtExtrastat, fbtIntrastat, fbtUnset = 255
};
enum TVATBoxType : std::uint8_t { vtTaxableBasis, vtVAT, vtFormula, vtFormulaWithDrawnValues };
enum TGenericFormOutputType : std::uint8_t { gfotNone, gfotPDF, gfotXML, gfotFixedFormat };
enum TAllowedSigns : std::uint8_t { asAll, asOnlyPositive, asOnlyNegative };
enum TAlignType : std::uint8_t { atLeft, atRight, atNotSet };
enum TFormBoxContentFieldType : std::uint8_t { fbftText, fbftNumber, fbftDate, fbftYesNo, fbftPeriod, fbftPredefined };
enum TPDFPageOrientation : std::uint8_t { poPagePortrait, poPageLandscape };
enum TPDFPageSize : std::uint8_t {
  psLetter, psA4, psA3, psLegal, psB5, psC5, ps8x11, psB4, psA5, psFolio, psExecutive, psEnvB4, psEnvB5, psEnvC6,
  psEnvDL, psEnvMonarch, psEnv9, psEnv10, psEnv11
};
enum TPositionType : std::uint8_t { tptPixels, tptPercent, tptUnset = 255 };
enum TTrimPosition : std::uint8_t { tpNone, tpLeft, tpRight };
enum TCaseFormating : std::uint8_t { cfNone, cfLowercase, cfUppercase };
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::uint8_t;  // one bit per TFontStyle ordinal
enum TGroupingType : std::uint8_t { grtNone, grtGroupBy, grtGroupByAndSum };
enum TColumnFieldsType : std::uint8_t { cftText, cftAmount, cftDate, cftRowNumber };
enum TGenericFormAfterSaveEventType : std::uint8_t { gfasNone, gfasBapi, gfasURL };

// The 90 fields of database boxes; the order is binding.
enum TFormBoxFixedField : std::uint8_t {
  fbdbfUnknown, fbdbfReporter_Name, fbdbfReporter_VATNumber, fbdbfReporter_VATNumber_YTunnus, fbdbfReporter_ZIP,
  fbdbfReporter_City, fbdbfReporter_ZIPAndCity, fbdbfReporter_Telephone, fbdbfReporter_Fax, fbdbfReporter_Email,
  fbdbfReporter_AddressFull, fbdbfReporter_Address, fbdbfReporter_Street, fbdbfReporter_StreetNumber,
  fbdbfReporter_TaxNumber, fbdbfReporter_CountryISO, fbdbfReporter_VATNumber_NoCountryCode,
  fbdbfReporter_VATNumber_CountryCode, fbdbfReturn_StartDate, fbdbfReturn_EndDate, fbdbfReturn_Period,
  fbdbfReturn_PeriodFormatted, fbdbfReturn_PeriodFormattedStartDate, fbdbfReturn_PeriodFormattedEndDate,
  fbdbfCreationDate, fbdbfReturn_QuarterNumber, fbdbfReturn_StartAndEndDate, fbdbfReturn_Correction_Period,
  fbdbfReturn_Correction_PeriodFormatted, fbdbfReturn_Period_Dynamic, fbdbfReturn_Period_DynamicFormatted,
  fbdbfReturn_Period_Dynamic_StartDate, fbdbfReturn_Period_Dynamic_EndDate, fbdbfRandomNumber, fbdbfReportingVersion,
  fbdbfForm_PageNumber, fbdbfForm_TotalNumberOfPages, fbdbfForm_TotalNumberOfDuplicatedPages, fbdbfReturn_Country,
  fbdbfReporter_Referer_Name, fbdbfReporter_Referer_Address, fbdbfReporter_Referer_ZIP, fbdbfReporter_Referer_City,
  fbdbfReporter_Referer_Street, fbdbfReporter_Referer_StreetNumber, fbdbfReporter_Referer_ZIPAndCity,
  fbdbfReporter_Referer_Telephone, fbdbfReporter_Referer_Fax, fbdbfReporter_Referer_Email,
  fbdbfReporter_Referer_VATNumber, fbdbfReporter_Referer_TaxNumber, fbdbfReporter_Referer_Country,
  fbdbfReturn_Refund_RefundingCountry, fbdbfReturn_Refund_RefundingCountry_Currency, fbdbfReporter_Refund_Bank_OwnerName,
  fbdbfReporter_Refund_Bank_Type, fbdbfReporter_Refund_Bank_IBAN, fbdbfReporter_Refund_Bank_BIC,
  fbdbfReporter_Refund_Bank_Currency, fbdbfReporter_Refund_Bank_Country, fbdbfReporter_Refund_Business_Nace,
  fbdbfReporter_Refund_Repres_Name, fbdbfReporter_Refund_Repres_Address, fbdbfReporter_Refund_Repres_AddressStreet,
  fbdbfReporter_Refund_Repres_AddressStreetNr, fbdbfReporter_Refund_Repres_AddressZip,
  fbdbfReporter_Refund_Repres_AddressCity, fbdbfReporter_Refund_Repres_Country, fbdbfReporter_Refund_Repres_EMail,
  fbdbfReporter_Refund_Repres_ID, fbdbfReporter_Refund_Repres_CountryID, fbdbfReporter_Refund_Repres_IDType,
  fbdbfReporter_Refund_Repres_IDTypeOtherDesc, fbdbfReporter_Refund_Repres_Telephone, fbdbfReporter_Refund_Repres_Fax,
  fbdbfReturn_CustomFunction1, fbdbfReturn_CustomFunction2, fbdbfReturn_CustomFunction3, fbdbfReturn_CustomFunction4,
  fbdbfReporter_FullAddressWithCountry, fbdbfVATRate_Z, fbdbfVATRate_U, fbdbfVATRate_L, fbdbfVATRate_R,
  fbdbfVATRate_T, fbdbfVATRate_M, fbdbfVATRate_S, fbdbfVATRate_X, fbdbfReporter_Refund_Bank_Name,
  fbdbfReporter_Refund_Bank_Address
};

// The 46 fields of EC-listing boxes.
enum TFormBoxICListingField : std::uint8_t {
  fbICCountry, fbICVATNumber, fbICSupplierName, fbICName, fbICVATNumberNoCountry, fbICAmount, fbICAmountReversedVAT,
  fbICAmount2, fbICAmountReversedVAT2, fbICLineType, fbICLineNumber, fbICCorrectionYear, fbICCorrectionTrimester,
  fbICCorrectionMonth, fbICCorrectionDateFormatted, fbICCustomerName, fbICNrOfUniqueVATNumbers, fbICFullCountryName,
  fbICAmount_NormalIC, fbICAmount_Triangulations, fbICAmount_Services, fbICAmount_Transfers,
  fbICAmount_TransferAfterExemptedImport, fbICAmount_ICGoodsAfterExemptedImport, fbICAmount_ICGoodsAndTransfers,
  fbICAmount_TransfersAfterExemptedImportAndICGoodsAfterExemptedImport, fbICAmount_CorrectionNormalIC,
  fbICAmount_CorrectionTriangulations, fbICAmount_CorrectionServices, fbICCurrency2, fbICFixedValue,
  fbICSupplierInvoiceNumber, fbICInvoiceDate, fbICAmount_NormalICAndICCorrections,
  fbICAmount_TriangulationAndTriangulationCorrections, fbICAmount_ServiceAndServiceCorrections,
  fbICAggregatedLinesCount, fbICTotalAggregatedLinesCount, fbICCorrectAmount, fbICOriginalAmount, fbICCorrectionType,
  fbICAmountOnlyForCorrections, fbICAmountNegativeForOriginalLines, fbICCorrectionStartDatePeriodFormatted,
  fbICCorrectionEndDatePeriodFormatted, fbICCountryEL
};

// The 12 fields of local-listing boxes.
enum TFormBoxLocalListingField : std::uint8_t {
  fbLLCountry, fbLLVATNumber, fbLLAmount, fbLLAmountVAT, fbLLLineNumber, fbLLFullCountryName, fbLLFixedValue,
  fbLLName, fbLLLineType, fbLLPartnerCountry, fbLLPartnerZip, fbLLNrOfUniqueVATNumbers
};

// The 48 fields of refund boxes.
enum TFormBoxRefundListingField : std::uint8_t {
  fbRefRefundCountry, fbRefSupplierInvoiceNumber, fbRefSupplierName, fbRefSupplierAddress, fbRefSupplierAddressStreet,
  fbRefSupplierAddressHouseNumber, fbRefSupplierAddressZip, fbRefSupplierAddressCity, fbRefSupplierAddressFull,
  fbRefSupplierVATNumber, fbRefSupplierTaxNumber, fbRefSupplierTaxNumberCountry, fbRefSupplierCountry,
  fbRefInvoiceDate, fbRefInvoiceNumber, fbRefTaxableBasis, fbRefVAT, fbRefVATAmount, fbRefVATDeductible,
  fbRefTaxableBasisTotal, fbRefVATAmountTotal, fbRefVATDeductibleTotal, fbRefCurrency, fbRefDeductionRate,
  fbRefNatureOfItem, fbRefVATCode, fbRefDescription, fbRefSupplierVATNumberIssuedBy, fbRefRefundDocumentType,
  fbRefLineNumber, fbRefNatureOfItem_Formatted, fbRefNatureOfItem_MainCode, fbRefNatureOfItem_SubCode,
  fbRefNatureOfItem_SubSubCode, fbRefSequenceNumber, fbRefAttachedDocumentFileName,
  fbRefAttachedDocumentFileExtension, fbRefAttachedDocumentDescription, fbRefLanguage, fbRefImportDocumentNumber,
  fbRefImportReferenceInformation, fbRefProRata, fbRefFileCreationDate, fbRefFixedValue, fbRefSupplierAddressPOBox,
  fbRefImportReferenceNumber, fbRefImportDocNr_Or_InvoiceNr, fbRefTotalAmountTotal
};

// The value names of each enumeration, in ordinal order.
const QStringList& FormBoxContentTypeNames();
const QStringList& VATBoxTypeNames();
const QStringList& OutputTypeNames();
const QStringList& AllowedSignsNames();
const QStringList& RoundingTypeNames();
const QStringList& AlignTypeNames();
const QStringList& ContentFieldTypeNames();
const QStringList& PageOrientationNames();
const QStringList& PageSizeNames();
const QStringList& PositionTypeNames();
const QStringList& TrimPositionNames();
const QStringList& CaseFormatingNames();
const QStringList& FontStyleNames();
const QStringList& GroupingTypeNames();
const QStringList& ColumnFieldsTypeNames();
const QStringList& AfterSaveEventNames();
const QStringList& FixedFieldNames();
const QStringList& ICListingFieldNames();
const QStringList& LocalListingFieldNames();
const QStringList& RefundListingFieldNames();

// A list of value names from literal texts.
QStringList ValueNames(std::initializer_list<const char*> Names);

// The ordinal of the value whose name equals Name, compared without regard to letter case; -1
// when no value has that name.
int LookupValueName(const QStringList& Names, const QString& Name);
