#include "generic_forms/generic_form_types.h"

QStringList ValueNames(std::initializer_list<const char*> Names) {
  QStringList list;
  for (const char* n : Names) list.append(QLatin1String(n));
  return list;
}

const QStringList& FormBoxContentTypeNames() {
  static const QStringList names = ValueNames({"fbtDatabase", "fbtUser", "fbtVATBox", "fbtICBox", "fbtFixed", "fbtRefund", "fbtLocalListing", "fbtOfficialLedger", "fbtSQL", "fbtExtrastat", "fbtIntrastat"});
  return names;
}

const QStringList& VATBoxTypeNames() {
  static const QStringList names = ValueNames({"vtTaxableBasis", "vtVAT", "vtFormula", "vtFormulaWithDrawnValues"});
  return names;
}

const QStringList& OutputTypeNames() {
  static const QStringList names = ValueNames({"gfotNone", "gfotPDF", "gfotXML", "gfotFixedFormat"});
  return names;
}

const QStringList& AllowedSignsNames() {
  static const QStringList names = ValueNames({"asAll", "asOnlyPositive", "asOnlyNegative"});
  return names;
}

const QStringList& RoundingTypeNames() {
  static const QStringList names = ValueNames({"rtNormal", "rtRoundUp", "rtRoundDown"});
  return names;
}

const QStringList& AlignTypeNames() {
  static const QStringList names = ValueNames({"atLeft", "atRight", "atNotSet"});
  return names;
}

const QStringList& ContentFieldTypeNames() {
  static const QStringList names = ValueNames({"fbftText", "fbftNumber", "fbftDate", "fbftYesNo", "fbftPeriod", "fbftPredefined"});
  return names;
}

const QStringList& PageOrientationNames() {
  static const QStringList names = ValueNames({"poPagePortrait", "poPageLandscape"});
  return names;
}

const QStringList& PageSizeNames() {
  static const QStringList names = ValueNames({"psLetter", "psA4", "psA3", "psLegal", "psB5", "psC5", "ps8x11", "psB4", "psA5", "psFolio", "psExecutive", "psEnvB4", "psEnvB5", "psEnvC6", "psEnvDL", "psEnvMonarch", "psEnv9", "psEnv10", "psEnv11"});
  return names;
}

const QStringList& PositionTypeNames() {
  static const QStringList names = ValueNames({"tptPixels", "tptPercent"});
  return names;
}

const QStringList& TrimPositionNames() {
  static const QStringList names = ValueNames({"tpNone", "tpLeft", "tpRight"});
  return names;
}

const QStringList& CaseFormatingNames() {
  static const QStringList names = ValueNames({"cfNone", "cfLowercase", "cfUppercase"});
  return names;
}

const QStringList& FontStyleNames() {
  static const QStringList names = ValueNames({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return names;
}

const QStringList& GroupingTypeNames() {
  static const QStringList names = ValueNames({"grtNone", "grtGroupBy", "grtGroupByAndSum"});
  return names;
}

const QStringList& ColumnFieldsTypeNames() {
  static const QStringList names = ValueNames({"cftText", "cftAmount", "cftDate", "cftRowNumber"});
  return names;
}

const QStringList& AfterSaveEventNames() {
  static const QStringList names = ValueNames({"gfasNone", "gfasBapi", "gfasURL"});
  return names;
}

const QStringList& FixedFieldNames() {
  static const QStringList names = ValueNames({"fbdbfUnknown", "fbdbfReporter_Name", "fbdbfReporter_VATNumber", "fbdbfReporter_VATNumber_YTunnus", "fbdbfReporter_ZIP", "fbdbfReporter_City", "fbdbfReporter_ZIPAndCity", "fbdbfReporter_Telephone", "fbdbfReporter_Fax", "fbdbfReporter_Email", "fbdbfReporter_AddressFull", "fbdbfReporter_Address", "fbdbfReporter_Street", "fbdbfReporter_StreetNumber", "fbdbfReporter_TaxNumber", "fbdbfReporter_CountryISO", "fbdbfReporter_VATNumber_NoCountryCode", "fbdbfReporter_VATNumber_CountryCode", "fbdbfReturn_StartDate", "fbdbfReturn_EndDate", "fbdbfReturn_Period", "fbdbfReturn_PeriodFormatted", "fbdbfReturn_PeriodFormattedStartDate", "fbdbfReturn_PeriodFormattedEndDate", "fbdbfCreationDate", "fbdbfReturn_QuarterNumber", "fbdbfReturn_StartAndEndDate", "fbdbfReturn_Correction_Period", "fbdbfReturn_Correction_PeriodFormatted", "fbdbfReturn_Period_Dynamic", "fbdbfReturn_Period_DynamicFormatted", "fbdbfReturn_Period_Dynamic_StartDate", "fbdbfReturn_Period_Dynamic_EndDate", "fbdbfRandomNumber", "fbdbfReportingVersion", "fbdbfForm_PageNumber", "fbdbfForm_TotalNumberOfPages", "fbdbfForm_TotalNumberOfDuplicatedPages", "fbdbfReturn_Country", "fbdbfReporter_Referer_Name", "fbdbfReporter_Referer_Address", "fbdbfReporter_Referer_ZIP", "fbdbfReporter_Referer_City", "fbdbfReporter_Referer_Street", "fbdbfReporter_Referer_StreetNumber", "fbdbfReporter_Referer_ZIPAndCity", "fbdbfReporter_Referer_Telephone", "fbdbfReporter_Referer_Fax", "fbdbfReporter_Referer_Email", "fbdbfReporter_Referer_VATNumber", "fbdbfReporter_Referer_TaxNumber", "fbdbfReporter_Referer_Country", "fbdbfReturn_Refund_RefundingCountry", "fbdbfReturn_Refund_RefundingCountry_Currency", "fbdbfReporter_Refund_Bank_OwnerName", "fbdbfReporter_Refund_Bank_Type", "fbdbfReporter_Refund_Bank_IBAN", "fbdbfReporter_Refund_Bank_BIC", "fbdbfReporter_Refund_Bank_Currency", "fbdbfReporter_Refund_Bank_Country", "fbdbfReporter_Refund_Business_Nace", "fbdbfReporter_Refund_Repres_Name", "fbdbfReporter_Refund_Repres_Address", "fbdbfReporter_Refund_Repres_AddressStreet", "fbdbfReporter_Refund_Repres_AddressStreetNr", "fbdbfReporter_Refund_Repres_AddressZip", "fbdbfReporter_Refund_Repres_AddressCity", "fbdbfReporter_Refund_Repres_Country", "fbdbfReporter_Refund_Repres_EMail", "fbdbfReporter_Refund_Repres_ID", "fbdbfReporter_Refund_Repres_CountryID", "fbdbfReporter_Refund_Repres_IDType", "fbdbfReporter_Refund_Repres_IDTypeOtherDesc", "fbdbfReporter_Refund_Repres_Telephone", "fbdbfReporter_Refund_Repres_Fax", "fbdbfReturn_CustomFunction1", "fbdbfReturn_CustomFunction2", "fbdbfReturn_CustomFunction3", "fbdbfReturn_CustomFunction4", "fbdbfReporter_FullAddressWithCountry", "fbdbfVATRate_Z", "fbdbfVATRate_U", "fbdbfVATRate_L", "fbdbfVATRate_R", "fbdbfVATRate_T", "fbdbfVATRate_M", "fbdbfVATRate_S", "fbdbfVATRate_X", "fbdbfReporter_Refund_Bank_Name", "fbdbfReporter_Refund_Bank_Address"});
  return names;
}

const QStringList& ICListingFieldNames() {
  static const QStringList names = ValueNames({"fbICCountry", "fbICVATNumber", "fbICSupplierName", "fbICName", "fbICVATNumberNoCountry", "fbICAmount", "fbICAmountReversedVAT", "fbICAmount2", "fbICAmountReversedVAT2", "fbICLineType", "fbICLineNumber", "fbICCorrectionYear", "fbICCorrectionTrimester", "fbICCorrectionMonth", "fbICCorrectionDateFormatted", "fbICCustomerName", "fbICNrOfUniqueVATNumbers", "fbICFullCountryName", "fbICAmount_NormalIC", "fbICAmount_Triangulations", "fbICAmount_Services", "fbICAmount_Transfers", "fbICAmount_TransferAfterExemptedImport", "fbICAmount_ICGoodsAfterExemptedImport", "fbICAmount_ICGoodsAndTransfers", "fbICAmount_TransfersAfterExemptedImportAndICGoodsAfterExemptedImport", "fbICAmount_CorrectionNormalIC", "fbICAmount_CorrectionTriangulations", "fbICAmount_CorrectionServices", "fbICCurrency2", "fbICFixedValue", "fbICSupplierInvoiceNumber", "fbICInvoiceDate", "fbICAmount_NormalICAndICCorrections", "fbICAmount_TriangulationAndTriangulationCorrections", "fbICAmount_ServiceAndServiceCorrections", "fbICAggregatedLinesCount", "fbICTotalAggregatedLinesCount", "fbICCorrectAmount", "fbICOriginalAmount", "fbICCorrectionType", "fbICAmountOnlyForCorrections", "fbICAmountNegativeForOriginalLines", "fbICCorrectionStartDatePeriodFormatted", "fbICCorrectionEndDatePeriodFormatted", "fbICCountryEL"});
  return names;
}

const QStringList& LocalListingFieldNames() {
  static const QStringList names = ValueNames({"fbLLCountry", "fbLLVATNumber", "fbLLAmount", "fbLLAmountVAT", "fbLLLineNumber", "fbLLFullCountryName", "fbLLFixedValue", "fbLLName", "fbLLLineType", "fbLLPartnerCountry", "fbLLPartnerZip", "fbLLNrOfUniqueVATNumbers"});
  return names;
}

const QStringList& RefundListingFieldNames() {
  static const QStringList names = ValueNames({"fbRefRefundCountry", "fbRefSupplierInvoiceNumber", "fbRefSupplierName", "fbRefSupplierAddress", "fbRefSupplierAddressStreet", "fbRefSupplierAddressHouseNumber", "fbRefSupplierAddressZip", "fbRefSupplierAddressCity", "fbRefSupplierAddressFull", "fbRefSupplierVATNumber", "fbRefSupplierTaxNumber", "fbRefSupplierTaxNumberCountry", "fbRefSupplierCountry", "fbRefInvoiceDate", "fbRefInvoiceNumber", "fbRefTaxableBasis", "fbRefVAT", "fbRefVATAmount", "fbRefVATDeductible", "fbRefTaxableBasisTotal", "fbRefVATAmountTotal", "fbRefVATDeductibleTotal", "fbRefCurrency", "fbRefDeductionRate", "fbRefNatureOfItem", "fbRefVATCode", "fbRefDescription", "fbRefSupplierVATNumberIssuedBy", "fbRefRefundDocumentType", "fbRefLineNumber", "fbRefNatureOfItem_Formatted", "fbRefNatureOfItem_MainCode", "fbRefNatureOfItem_SubCode", "fbRefNatureOfItem_SubSubCode", "fbRefSequenceNumber", "fbRefAttachedDocumentFileName", "fbRefAttachedDocumentFileExtension", "fbRefAttachedDocumentDescription", "fbRefLanguage", "fbRefImportDocumentNumber", "fbRefImportReferenceInformation", "fbRefProRata", "fbRefFileCreationDate", "fbRefFixedValue", "fbRefSupplierAddressPOBox", "fbRefImportReferenceNumber", "fbRefImportDocNr_Or_InvoiceNr", "fbRefTotalAmountTotal"});
  return names;
}

int LookupValueName(const QStringList& Names, const QString& Name) {
  for (int i = 0; i < Names.size(); ++i) {
    if (Names[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}
