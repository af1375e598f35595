#include "foundation/reporting_settings_catalogue.h"

#include "foundation/engine_registry.h"
#include "foundation/program_folders.h"

#include <QDir>

#include <array>

namespace {

enum class TDefaultKind {
  Fixed,
  InboxFolder,
  InboxTestFolder,
  LogFileDirectory,
  LogFileDirectoryTalvik,
  ChangeLogSite,
  UpdateSite,
  ProxyServer,
  ProxyPort,
  ProxyUserName,
  ProxyPassword,
  ProxyBasicAuthentication,
  LocationBaseReturns,
};

struct TDefault {
  const char16_t* Text;
  TDefaultKind Kind;
};

constexpr TDefault Fixed(const char16_t* text) { return {text, TDefaultKind::Fixed}; }
constexpr TDefault Computed(TDefaultKind kind) { return {u"", kind}; }

struct TCatalogueRow {
  const char16_t* Key;
  const char16_t* StorageName;  // nullptr: the key's name without its "rs"
  TDefault Default;
};

// clang-format off
constexpr TCatalogueRow kCatalogue[ReportingSettingCount] = {
    {u"rsAcceptZeroWeightAndConvertItTo1Kg", u"Accept zero weight, and convert it to 1 kg", Fixed(u"0")},  // 0
    {u"rsAllowEmptyVATCodes", u"Allow Empty VAT Codes", Fixed(u"0")},  // 1
    {u"rsAllowdoubleinvoicenumbers", nullptr, Fixed(u"1")},  // 2
    {u"rsAllowdoubleinvoicenumbers_Showerror", nullptr, Fixed(u"1")},  // 3
    {u"rsArchiveInboxFiles", u"Archive Inbox Files", Fixed(u"2")},  // 4
    {u"rsArchiveInboxFilesDirectory", u"Archive Inbox Files Directory", Fixed(u"")},  // 5
    {u"rsAutoExpandErrors", u"Auto Expand Errors", Fixed(u"0")},  // 6
    {u"rsAutoFillReporting", u"Auto Fill Reporting", Fixed(u"1")},  // 7
    {u"rsAutoFillReportingIntrastat", u"Auto Fill Reporting Intrastat", Fixed(u"0")},  // 8
    {u"rsAutocreatedivisions", nullptr, Fixed(u"0")},  // 9
    {u"rsAutocreatedivisionsseperator", nullptr, Fixed(u"|")},  // 10
    {u"rsAutomaticexchangerateconversion", nullptr, Fixed(u"0")},  // 11
    {u"rsAutomaticallyRemoveDoubleInvoiceNumbers", nullptr, Fixed(u"0")},  // 12
    {u"rsAutomaticallyRemoveDoubleInvoiceNumbersForced", nullptr, Fixed(u"0")},  // 13
    {u"rsBalanceCorrections", u"Balance Corrections", Fixed(u"1")},  // 14
    {u"rsBufferIntrastatCodes", u"Buffer intrastat codes", Fixed(u"1")},  // 15
    {u"rsChangeSignsForCreditDocuments", u"Change Signs for Credit Documents", Fixed(u"0")},  // 16
    {u"rsCheckAppliedVATAmountInData", u"Check applied VAT amount in Data", Fixed(u"1")},  // 17
    {u"rsCheckCountryVATNumberForQSL", u"Check country VAT number for QSL", Fixed(u"1")},  // 18
    {u"rsCheckSumOfDeductibleAndNonDeductibleVAT", u"Check Sum of Deductible and Non Deductible VAT", Fixed(u"1")},  // 19
    {u"rsCheckTotalAmountAndSumInvoiceLines", u"Check Total Amount And Sum Invoice Lines", Fixed(u"1")},  // 20
    {u"rsCheckdoublesupplierinvoicenumbers", nullptr, Fixed(u"0")},  // 21
    {u"rsCheckexchangeratedate", nullptr, Fixed(u"1")},  // 22
    {u"rsCheckfilenameparentfile", nullptr, Fixed(u"1")},  // 23
    {u"rsCheckifinboxfilesarecompletelycopied", nullptr, Fixed(u"1")},  // 24
    {u"rsCheckintrastatservicecode", nullptr, Fixed(u"0")},  // 25
    {u"rsChecks_Additionaldescription", nullptr, Fixed(u"1")},  // 26
    {u"rsChecks_Appliedvatcode", nullptr, Fixed(u"1")},  // 27
    {u"rsChecks_Boxtype", nullptr, Fixed(u"1")},  // 28
    {u"rsChecks_Commercialvalue", nullptr, Fixed(u"1")},  // 29
    {u"rsChecks_Countryarrival", nullptr, Fixed(u"1")},  // 30
    {u"rsChecks_Countrydispatch", nullptr, Fixed(u"1")},  // 31
    {u"rsChecks_Countryorigin", nullptr, Fixed(u"1")},  // 32
    {u"rsChecks_Currency", nullptr, Fixed(u"1")},  // 33
    {u"rsChecks_Customerdata", nullptr, Fixed(u"1")},  // 34
    {u"rsChecks_Customerid", nullptr, Fixed(u"1")},  // 35
    {u"rsChecks_Deliveryconditions", nullptr, Fixed(u"1")},  // 36
    {u"rsChecks_Description", nullptr, Fixed(u"1")},  // 37
    {u"rsChecks_Documenttype", nullptr, Fixed(u"1")},  // 38
    {u"rsChecks_Fiscalnumber", nullptr, Fixed(u"1")},  // 39
    {u"rsChecks_Goodtype", nullptr, Fixed(u"1")},  // 40
    {u"rsChecks_Harbourarrival", nullptr, Fixed(u"1")},  // 41
    {u"rsChecks_Harbourdispatch", nullptr, Fixed(u"1")},  // 42
    {u"rsChecks_Intrastatcode", nullptr, Fixed(u"1")},  // 43
    {u"rsChecks_Intrastatcountry", nullptr, Fixed(u"1")},  // 44
    {u"rsChecks_Invoicedate", nullptr, Fixed(u"1")},  // 45
    {u"rsChecks_Invoicenumber", nullptr, Fixed(u"1")},  // 46
    {u"rsChecks_Itemtype", nullptr, Fixed(u"1")},  // 47
    {u"rsChecks_Ledgertype", nullptr, Fixed(u"1")},  // 48
    {u"rsChecks_Lineflowtype", nullptr, Fixed(u"1")},  // 49
    {u"rsChecks_Modeoftransport", nullptr, Fixed(u"1")},  // 50
    {u"rsChecks_Regionarrival", nullptr, Fixed(u"1")},  // 51
    {u"rsChecks_Regiondispatch", nullptr, Fixed(u"1")},  // 52
    {u"rsChecks_Reportingtype", nullptr, Fixed(u"1")},  // 53
    {u"rsChecks_Statisticalvalue", nullptr, Fixed(u"1")},  // 54
    {u"rsChecks_Supplierdata", nullptr, Fixed(u"1")},  // 55
    {u"rsChecks_Supplierid", nullptr, Fixed(u"1")},  // 56
    {u"rsChecks_Transactiontype", nullptr, Fixed(u"1")},  // 57
    {u"rsChecks_Unit1", nullptr, Fixed(u"1")},  // 58
    {u"rsChecks_Unit2", nullptr, Fixed(u"1")},  // 59
    {u"rsChecks_Vatnumbercustomer", nullptr, Fixed(u"1")},  // 60
    {u"rsChecks_Vatnumbersupplier", nullptr, Fixed(u"1")},  // 61
    {u"rsChecks_Vatreversed", nullptr, Fixed(u"1")},  // 62
    {u"rsCheckuserrights", nullptr, Fixed(u"0")},  // 63
    {u"rsCheckuserrightsusingwindowsdomain", nullptr, Fixed(u"0")},  // 64
    {u"rsClearAllDataEnabled", u"Clear All Data Enabled", Fixed(u"0")},  // 65
    {u"rsCombineTaxCountryAndVATCode", u"Combine Tax Country And VAT Code", Fixed(u"0")},  // 66
    {u"rsConcatenateUsedCountryToVATCode", u"Concatenate Used Country to VAT Code", Fixed(u"0")},  // 67
    {u"rsConsolidateInvoiceLines", u"Consolidate invoice lines", Fixed(u"0")},  // 68
    {u"rsConvertTo99500000ForValuesBelowTreshold", u"Convert to 99500000 for values below treshold", Fixed(u"0")},  // 69
    {u"rsCorrectionTransactionTransformation", u"Correction Transaction Transformation", Fixed(u"")},  // 70
    {u"rsCorrectionTransactions", u"Correction Transactions", Fixed(u"CO;CD;CA")},  // 71
    {u"rsCreateDictionaryFromVATREPFile", u"Create dictionary from VATREP file", Fixed(u"0")},  // 72
    {u"rsDaystowaitbetweenbeginmonthandendofbooking", nullptr, Fixed(u"5")},  // 73
    {u"rsDisableautomaticvatcorrectioncz", nullptr, Fixed(u"0")},  // 74
    {u"rsDisablerenumbering", nullptr, Fixed(u"0")},  // 75
    {u"rsDoIntrastatCheckForCorrectionDocuments", u"Do Intrastat Check for Correction Documents", Fixed(u"1")},  // 76
    {u"rsDoNotCheckTotalValueInclVATWhenTotalValueInXMLIsZero", u"Do not check total value incl VAT when total value in XML is zero", Fixed(u"1")},  // 77
    {u"rsDoXMLSchemaValidation", u"Do XML Schema Validation", Fixed(u"0")},  // 78
    {u"rsFinalyzeiclistingbydefault", nullptr, Fixed(u"1")},  // 79
    {u"rsFinalyzeintrastatbydefault", nullptr, Fixed(u"1")},  // 80
    {u"rsFinalyzelocallistingbydefault", nullptr, Fixed(u"1")},  // 81
    {u"rsFinalyzerefundlistingbydefault", nullptr, Fixed(u"1")},  // 82
    {u"rsFinalyzevatreturnbydefault", nullptr, Fixed(u"1")},  // 83
    {u"rsGenericExtrastatFileExtension", u"Generic Extrastat File Extension", Fixed(u"ExtraTxt")},  // 84
    {u"rsGenericIntrastatFileExtension", u"Generic Intrastat File Extension", Fixed(u"IntraTxt")},  // 85
    {u"rsHandleCorrectionsAsStandardTransactionOfType", u"Handle corrections as standard transaction of type", Fixed(u"")},  // 86
    {u"rsIgnoreIntrastatCode00000000WithZeroWeightAndUnit", u"Ignore intrastat code 00000000 with zero weight and unit", Fixed(u"0")},  // 87
    {u"rsInboxFolder", u"Inbox Folder", Computed(TDefaultKind::InboxFolder)},  // 88
    {u"rsInboxTestFolder", u"Inbox Test Folder", Computed(TDefaultKind::InboxTestFolder)},  // 89
    {u"rsIntrastatConvertINIToOUT", u"Intrastat - Convert INI to OUT", Fixed(u"0")},  // 90
    {u"rsIntrastatReportingCountryMustBeMemberState", u"Intrastat - Reporting Country Must Be Member State", Fixed(u"1")},  // 91
    {u"rsIntrastatUseInvoiceDateForCorrections", u"Intrastat - Use Invoice Date For Corrections", Fixed(u"0")},  // 92
    {u"rsIntrastatUseInvoiceDateOnPurchaseSide", u"Intrastat - Use Invoice Date On Purchase Side", Fixed(u"0")},  // 93
    {u"rsIntrastatUseInvoiceDateOnSaleSide", u"Intrastat - Use Invoice Date On Sale Side", Fixed(u"0")},  // 94
    {u"rsInvoicelinesasseparatedxmldocuments", nullptr, Fixed(u"0")},  // 95
    {u"rsMaxCompanyIDBuffer", u"Max Company ID Buffer", Fixed(u"100")},  // 96
    {u"rsMaximumLogFileCount", u"Log files - Keep for x days", Fixed(u"100")},  // 97
    {u"rsMinimalCompanyCodeLength", u"Minimal company code length", Fixed(u"-1")},  // 98
    {u"rsCheckAppliedVATDeductibleAmountInData", nullptr, Fixed(u"1")},  // 99
    {u"rsNegativeValuesAreCreditTransactions", u"Negative values are credit transactions", Fixed(u"1")},  // 100
    {u"rsNrofintrastatfilters", nullptr, Fixed(u"0")},  // 101
    {u"rsPeriodalreadyblocked_Showerror", nullptr, Fixed(u"1")},  // 102
    {u"rsRoundIDEPValuesTo1", u"Round IDEP Values To 1", Fixed(u"1")},  // 103
    {u"rsSapintegration", nullptr, Fixed(u"0")},  // 104
    {u"rsSaveCopyOfIndividualReportingDocuments", u"Save Copy Of Individual Reporting Documents", Fixed(u"1")},  // 105
    {u"rsSavecheckresulttofolder", nullptr, Fixed(u"0")},  // 106
    {u"rsSearchMissingVATCodesInMasterCompany", u"Search missing VAT codes in master company", Fixed(u"1")},  // 107
    {u"rsSeqnrtousepurchaseformatstring", nullptr, Fixed(u"%.8d")},  // 108
    {u"rsSeqnrtousepurchaseprefix", nullptr, Fixed(u"PL-")},  // 109
    {u"rsSeqnrtousesalesformatstring", nullptr, Fixed(u"%.8d")},  // 110
    {u"rsSeqnrtousesalesprefix", nullptr, Fixed(u"SL-")},  // 111
    {u"rsShowOnlyReportersSetUp", u"Show only reporters set up", Fixed(u"1")},  // 112
    {u"rsShowPageNumbers", u"Show page numbers", Fixed(u"1")},  // 113
    {u"rsShowemptydbbutton", nullptr, Fixed(u"0")},  // 114
    {u"rsShowworkflowformatstartup", nullptr, Fixed(u"1")},  // 115
    {u"rsSorterrorsby", nullptr, Fixed(u"0")},  // 116
    {u"rsStoreAutoFillFilesForTesting", u"Store Auto Fill Files for testing", Fixed(u"0")},  // 117
    {u"rsStoreInvoiceFileNames", u"Store Invoice File Names", Fixed(u"0")},  // 118
    {u"rsStoreNonUserChangesInLog", u"Store non user changes in log", Fixed(u"0")},  // 119
    {u"rsStoredetailsiclistinghistory", nullptr, Fixed(u"0")},  // 120
    {u"rsStoredetailsintrastathistory", nullptr, Fixed(u"0")},  // 121
    {u"rsStoredetailslocallistinghistory", nullptr, Fixed(u"0")},  // 122
    {u"rsStoredetailsrefundlistinghistory", nullptr, Fixed(u"0")},  // 123
    {u"rsTransactionsWithReferenceDocuments", u"Transactions with Reference Documents", Fixed(u"")},  // 124
    {u"rsUnknownCustomerCertificateStatusForSalesCreditNote", u"Unknown customer certificate status for sales credit note", Fixed(u"PL")},  // 125
    {u"rsUSSAPNotation", u"US SAP Notation", Fixed(u"0")},  // 126
    {u"rsUseDefaultAdditionaldescription", u"Use Default AdditionalDescription", Fixed(u"")},  // 127
    {u"rsUseDefaultAppliedvatcode", u"Use Default AppliedVATCode", Fixed(u"")},  // 128
    {u"rsUseDefaultBoxtype", u"Use Default BoxType", Fixed(u"")},  // 129
    {u"rsUseDefaultCommercialvalue", u"Use Default CommercialValue", Fixed(u"")},  // 130
    {u"rsUseDefaultCountryarrival", u"Use Default CountryArrival", Fixed(u"")},  // 131
    {u"rsUseDefaultCountrydispatch", u"Use Default CountryDispatch", Fixed(u"")},  // 132
    {u"rsUseDefaultCountryorigin", u"Use Default CountryOrigin", Fixed(u"")},  // 133
    {u"rsUseDefaultCurrency", u"Use Default Currency", Fixed(u"")},  // 134
    {u"rsUseDefaultCustomerdata", u"Use Default CustomerData", Fixed(u"")},  // 135
    {u"rsUseDefaultCustomerid", u"Use Default CustomerID", Fixed(u"")},  // 136
    {u"rsUseDefaultDeliveryconditions", u"Use Default DeliveryConditions", Fixed(u"")},  // 137
    {u"rsUseDefaultDescription", u"Use Default Description", Fixed(u"")},  // 138
    {u"rsUseDefaultDocumenttype", u"Use Default DocumentType", Fixed(u"")},  // 139
    {u"rsUseDefaultFiscalnumber", u"Use Default FiscalNumber", Fixed(u"")},  // 140
    {u"rsUseDefaultGoodtype", u"Use Default GoodType", Fixed(u"")},  // 141
    {u"rsUseDefaultHarbourarrival", u"Use Default HarbourArrival", Fixed(u"")},  // 142
    {u"rsUseDefaultHarbourdispatch", u"Use Default HarbourDispatch", Fixed(u"")},  // 143
    {u"rsUseDefaultIntrastatcode", u"Use Default IntrastatCode", Fixed(u"")},  // 144
    {u"rsUseDefaultIntrastatcountry", u"Use Default IntrastatCountry", Fixed(u"")},  // 145
    {u"rsUseDefaultInvoicedate", u"Use Default InvoiceDate", Fixed(u"")},  // 146
    {u"rsUseDefaultInvoicenumber", u"Use Default InvoiceNumber", Fixed(u"")},  // 147
    {u"rsUseDefaultItemtype", u"Use Default ItemType", Fixed(u"")},  // 148
    {u"rsUseDefaultLedgertype", u"Use Default LedgerType", Fixed(u"")},  // 149
    {u"rsUseDefaultLineflowtype", u"Use Default LineFlowType", Fixed(u"")},  // 150
    {u"rsUseDefaultModeoftransport", u"Use Default ModeOfTransport", Fixed(u"")},  // 151
    {u"rsUseDefaultMOTForIN", u"Use Default MOT for IN", Fixed(u"")},  // 152
    {u"rsUseDefaultMOTForOUT", u"Use Default MOT for OUT", Fixed(u"")},  // 153
    {u"rsUseDefaultRegionarrival", u"Use Default RegionArrival", Fixed(u"")},  // 154
    {u"rsUseDefaultRegiondispatch", u"Use Default RegionDispatch", Fixed(u"")},  // 155
    {u"rsUseDefaultReportingtype", u"Use Default ReportingType", Fixed(u"")},  // 156
    {u"rsUseDefaultStatisticalvalue", u"Use Default StatisticalValue", Fixed(u"")},  // 157
    {u"rsUseDefaultSupplierdata", u"Use Default SupplierData", Fixed(u"")},  // 158
    {u"rsUseDefaultSupplierid", u"Use Default SupplierID", Fixed(u"")},  // 159
    {u"rsUseDefaultTransactiontype", u"Use Default TransactionType", Fixed(u"")},  // 160
    {u"rsUseDefaultUnit1", u"Use Default Unit1", Fixed(u"")},  // 161
    {u"rsUseDefaultUnit2", u"Use Default Unit2", Fixed(u"")},  // 162
    {u"rsUseDefaultVatnumbercustomer", u"Use Default VATNumberCustomer", Fixed(u"")},  // 163
    {u"rsUseDefaultVatnumbersupplier", u"Use Default VATNumberSupplier", Fixed(u"")},  // 164
    {u"rsUseDefaultVatreversed", u"Use Default VATReversed", Fixed(u"")},  // 165
    {u"rsUsecountrydbtable", nullptr, Fixed(u"0")},  // 166
    {u"rsUsecurrencydbtable", nullptr, Fixed(u"0")},  // 167
    {u"rsUsedDecimalSeparator", u"Used Decimal Separator", Fixed(u".")},  // 168
    {u"rsUsedThosuandsSeparator", u"Used Thosuands Separator", Fixed(u"")},  // 169
    {u"rsUseexchangeratedateifavailable", nullptr, Fixed(u"1")},  // 170
    {u"rsPelmosqlserverextensionsAssemblyInstalled", u"PelmoSqlServerExtensions assembly installed", Fixed(u"0")},  // 171
    {u"rsVatnrlengthcheckforquarterlysaleslisting", nullptr, Fixed(u"0")},  // 172
    {u"rsXmlschemavalidationonerrorcorrection", nullptr, Fixed(u"0")},  // 173
    {u"rsIntrastatUseReportingCountryAsArrivalCountryForSales", u"Intrastat - Use ReportingCountry as ArrivalCountry for Sales", Fixed(u"0")},  // 174
    {u"rsExternalDBQueryConnectionString", u"External DB Query - Connection String", Fixed(u"")},  // 175
    {u"rsExternalDBQueryExportFullFilename", u"External DB Query - Export Full Filename", Fixed(u"")},  // 176
    {u"rsExternalDBQueryQuery", u"External DB Query - Query", Fixed(u"")},  // 177
    {u"rsUseExternalDatabaseQuery", u"Use external database query", Fixed(u"0")},  // 178
    {u"rsAskDatabaseConnectionAtStartup", nullptr, Fixed(u"0")},  // 179
    {u"rsCheckDatabaseConfigurationAtStart", u"Check database configuration at start", Fixed(u"1")},  // 180
    {u"rsDBSort", nullptr, Fixed(u"0")},  // 181
    {u"rsDefaultActivePeriod", nullptr, Fixed(u"0")},  // 182
    {u"rsDefaultActiveUser", nullptr, Fixed(u"0")},  // 183
    {u"rsDescription", nullptr, Fixed(u"")},  // 184
    {u"rsEngineWarehouseConnectionString", u"EngineWarehouse Connection String", Fixed(u"")},  // 185
    {u"rsLastDefinitionFolder", u"Last Definition Folder", Fixed(u"")},  // 186
    {u"rsLastFileToConvertFolder", u"Last File to Convert Folder", Fixed(u"")},  // 187
    {u"rsLastSaveFolder", u"Last Save Folder", Fixed(u"")},  // 188
    {u"rsLogFileDirectory", u"Log File Directory", Computed(TDefaultKind::LogFileDirectory)},  // 189
    {u"rsLogFileDirectoryTalvik", u"Log File Directory Talvik", Computed(TDefaultKind::LogFileDirectoryTalvik)},  // 190
    {u"rsLogReportingApplications", u"Log Reporting Applications", Fixed(u"0")},  // 191
    {u"rsLogReportingData", u"Log Reporting Data", Fixed(u"0")},  // 192
    {u"rsRunningOnSqlServer2005", u"Running on sql server 2005", Fixed(u"0")},  // 193
    {u"rsSortOnCompanyCode", nullptr, Fixed(u"1")},  // 194
    {u"rsLastFileToConvertFileName", u"Last File to Convert FileName", Fixed(u"")},  // 195
    {u"rsLastDefinitionFileName", u"Last Definition FileName", Fixed(u"")},  // 196
    {u"rsVorlundUserName", nullptr, Fixed(u"")},  // 197
    {u"rsVorlundPassword", nullptr, Fixed(u"")},  // 198
    {u"rsLastUpdateCheck", u"Last Update Check", Fixed(u"39000")},  // 199
    {u"rsChangeLogSite", u"ChangeLog site", Computed(TDefaultKind::ChangeLogSite)},  // 200
    {u"rsUpdateSite", nullptr, Computed(TDefaultKind::UpdateSite)},  // 201
    {u"rsDatabaseType", u"Database type", Fixed(u"0")},  // 202
    {u"rsProxyServer", nullptr, Computed(TDefaultKind::ProxyServer)},  // 203
    {u"rsProxyPort", nullptr, Computed(TDefaultKind::ProxyPort)},  // 204
    {u"rsProxyUserName", nullptr, Computed(TDefaultKind::ProxyUserName)},  // 205
    {u"rsProxyPassword", nullptr, Computed(TDefaultKind::ProxyPassword)},  // 206
    {u"rsProxyBasicAuthentication", nullptr, Computed(TDefaultKind::ProxyBasicAuthentication)},  // 207
    {u"rsFinalyzeExtrastatByDefault", nullptr, Fixed(u"1")},  // 208
    {u"rsStoreDetailsExtrastatHistory", nullptr, Fixed(u"0")},  // 209
    {u"rsAllowHotkeyF5", nullptr, Fixed(u"1")},  // 210
    {u"rsShowNumberOfErrorsAndWarnings", nullptr, Fixed(u"1")},  // 211
    {u"rsCalculateCancellationsAlsoOnVATAmount", nullptr, Fixed(u"0")},  // 212
    {u"rsActivateSAPCorrection6", nullptr, Fixed(u"1")},  // 213
    {u"rsLocationBaseReturns", nullptr, Computed(TDefaultKind::LocationBaseReturns)},  // 214
    {u"rsCompCountryCombinationForTaxDateUse", nullptr, Fixed(u"")},  // 215
    {u"rsKeepArchiveFilesForXDays", u"Archive files - Keep for x days", Fixed(u"365")},  // 216
    {u"rsWarnForNonFiscalUnitCodeInGroup", nullptr, Fixed(u"0")},  // 217
    {u"rsAutoCreateReporter", nullptr, Fixed(u"0")},  // 218
    {u"rsParseAdditionalTransactionDateFromDocHeadText", nullptr, Fixed(u"0")},  // 219
    {u"rsDeveloperOptions", nullptr, Fixed(u"0")},  // 220
    {u"rsLocalListingForceTransactionDate", nullptr, Fixed(u"")},  // 221
    {u"rsUseInvoicedateForExchangeRateDate", nullptr, Fixed(u"0")},  // 222
    {u"rsGenericMultiFileExtension", u"Generic Multi File Extension", Fixed(u"MultiTxt")},  // 223
    {u"rsAlsoCheckIntrastatExtrastat", nullptr, Fixed(u"0")},  // 224
    {u"rsLedgerRenumberingStartsFrom", nullptr, Fixed(u"0")},  // 225
    {u"rsChangeSignsWhenDCEqualsH", nullptr, Fixed(u"0")},  // 226
    {u"rsLedgerBasedUponDate", nullptr, Fixed(u"0")},  // 227
    {u"rsVATBookDefaultDocumentIndicator", nullptr, Fixed(u"0")},  // 228
    {u"rsClearingDocumentDefaultPaymentMethod", nullptr, Fixed(u"0")},  // 229
    {u"rsFrDefaultSalesRegime", nullptr, Fixed(u"0")},  // 230
    {u"rsFrDefaultPurchasesRegime", nullptr, Fixed(u"0")},  // 231
    {u"rsDefaultTXT2XMLConversionFile", nullptr, Fixed(u"")},  // 232
    {u"rsDetectAbnormalExchangeRate", nullptr, Fixed(u"0")},  // 233
    {u"rsAllowedExchangeRateDifference", nullptr, Fixed(u"1")},  // 234
    {u"rsCheckExchangeRatesOlderThanXdays", nullptr, Fixed(u"4")},  // 235
    {u"rsSkipSmallAmounts", nullptr, Fixed(u"")},  // 236
    {u"rsCountriesSpecialCurrencyNameSpaces", nullptr, Fixed(u"")},  // 237
    {u"rsChangeSignsForBookkeeping", nullptr, Fixed(u"0")},  // 238
    {u"rsCheckReversedVAT", nullptr, Fixed(u"1")},  // 239
    {u"rsNationalFileCodePages", u"National File Code Pages", Fixed(u"")},  // 240
};
// clang-format on

// The host of the web pages behind the change-log and update addresses. Both addresses are
// settings, so an installation points them elsewhere by storing a value.
constexpr char16_t kWebHost[] = u"www.dovrin.example";

struct TNames {
  std::array<QString, ReportingSettingCount> Keys;
  std::array<QString, ReportingSettingCount> StorageNames;
};

const TNames& Names() {
  static const TNames names = [] {
    TNames n;
    for (int i = 0; i < ReportingSettingCount; ++i) {
      n.Keys[i] = QString::fromUtf16(kCatalogue[i].Key);
      n.StorageNames[i] = kCatalogue[i].StorageName ? QString::fromUtf16(kCatalogue[i].StorageName)
                                                    : n.Keys[i].mid(2);
    }
    return n;
  }();
  return names;
}

// The proxy user name: the assistant edition's, else the update service's domain and user ID.
QString ProxyUserNameDefault() {
  QString name = GetAssistantProxyUserName();
  if (name.isEmpty()) {
    const QString domain = GetUpdateProxyUserDomain();
    name = domain;
    if (!domain.isEmpty() && !domain.endsWith(u'\\')) name += u'\\';
    name += GetUpdateProxyUserID();
  }
  return name.trimmed();
}

QString FirstNonEmpty(const QString& first, const QString& second) {
  return (first.isEmpty() ? second : first).trimmed();
}

QString BesideProgram(const QString& subPath) {
  return ReportingSettingsParentFolder(ProgramFolder()) + subPath;
}

QString ComputeDefault(TDefaultKind kind) {
  switch (kind) {
    case TDefaultKind::Fixed:
      return {};
    case TDefaultKind::InboxFolder:
      return BesideProgram(QStringLiteral("Sentrix/Inbox/"));
    case TDefaultKind::InboxTestFolder:
      return BesideProgram(QStringLiteral("Sentrix/InboxTest/"));
    case TDefaultKind::LogFileDirectory:
      return BesideProgram(QStringLiteral("Sentrix/Log/"));
    case TDefaultKind::LogFileDirectoryTalvik:
      return BesideProgram(QStringLiteral("Talvik/Log/"));
    case TDefaultKind::ChangeLogSite:
      return QStringLiteral("http://") + QString::fromUtf16(kWebHost) + QStringLiteral("/ChangeLog/");
    case TDefaultKind::UpdateSite:
      return QStringLiteral("http://") + QString::fromUtf16(kWebHost) + QStringLiteral("/installation");
    case TDefaultKind::ProxyServer:
      return FirstNonEmpty(GetAssistantProxyServer(), GetUpdateProxyServer());
    case TDefaultKind::ProxyPort:
      return FirstNonEmpty(GetAssistantProxyPort(), GetUpdateProxyPort());
    case TDefaultKind::ProxyUserName:
      return ProxyUserNameDefault();
    case TDefaultKind::ProxyPassword:
      return GetAssistantProxyPassword().trimmed();
    case TDefaultKind::ProxyBasicAuthentication:
      return GetAssistantProxyBasicAuthentication().trimmed();
    case TDefaultKind::LocationBaseReturns:
      return GetDefaultBaseReturnsFolder();
  }
  return {};
}

}  // namespace

const QString& GetReportingSettingKeyName(TReportingSetting aSetting) {
  static const QString empty;
  return IsReportingSetting(aSetting) ? Names().Keys[aSetting] : empty;
}

const QString& GetReportingSettingStorageName(TReportingSetting aSetting) {
  static const QString empty;
  return IsReportingSetting(aSetting) ? Names().StorageNames[aSetting] : empty;
}

QString GetReportingSettingDefault(TReportingSetting aSetting) {
  if (!IsReportingSetting(aSetting)) return QStringLiteral("0");
  const TDefault& d = kCatalogue[aSetting].Default;
  if (d.Kind == TDefaultKind::Fixed) return QString::fromUtf16(d.Text);
  return ComputeDefault(d.Kind);
}

bool ReportingSettingHasComputedDefault(TReportingSetting aSetting) {
  return IsReportingSetting(aSetting) && kCatalogue[aSetting].Default.Kind != TDefaultKind::Fixed;
}

QString ReportingSettingsParentFolder(const QString& programFolder) {
  QString folder = programFolder;
  folder.replace(u'\\', u'/');
  folder = QDir::cleanPath(folder);
  const qsizetype slash = folder.lastIndexOf(u'/');
  // The root has no parent: it is its own.
  folder = slash <= 0 ? (folder.startsWith(u'/') ? QStringLiteral("/") : QString()) : folder.left(slash);
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}
