#pragma once
// What the whole engine shares without a class of its own: the date bounds, the separators of
// the reporting settings, the active connection's description, the kinds of incoming documents
// and the checked fields of a reporting-document line, and a few small helpers.

#include <QString>

#include "foundation/date_time.h"

enum TDocType {
  tUnknownDocumentType,
  tDictionnaryDocumentType,
  tCollectionDocumentType,
  tReportingDocumentType,
  tGenericDataDocument,
  tClearingDocument
};

enum TParentFilesStatus { pfsFound, pfsProcessing, pfsDone };

enum TXMLFieldType { xtCountry, xtByte, xtString, xtComplex, xtFloat, xtDate };

enum TGenericDataUse { gduNone, gduGLLinesRecon, gduGLBalancesRecon };

enum TXMLField {
  xfSupplierID,
  xfSupplierData,
  xfCustomerID,
  xfCustomerData,
  xfCurrency,
  xfBoxType,
  xfLedgerType,
  xfIntrastatCountry,
  xfReportingType,
  xfTransactionType,
  xfIntrastatCode,
  xfCountryDispatch,
  xfCountryArrival,
  xfModeOfTransport,
  xfDeliveryConditions,
  xfVATNumberSupplier,
  xfVATNumberCustomer,
  xfFiscalNumber,
  xfRegionDispatch,
  xfRegionArrival,
  xfHarbourDispatch,
  xfHarbourArrival,
  xfAdditionalDescription,
  xfCommercialValue,
  xfStatisticalValue,
  xfCountryOrigin,
  xfUnit1,
  xfUnit2,
  xfInvoiceNumber,
  xfInvoiceDate,
  xfDocumentType,
  xfLineFlowType,
  xfAppliedVATCode,
  xfVATReversed,
  xfItemType,
  xfDescription,
  xfGoodType,
  xfExtrastatCode,
  xfCustomsProcedureCode,
  xfPreferentialTreatment,
  xfCountryCustomsDeclaration,
  xfAdditionalTransactionType
};
constexpr int XMLFieldCount = xfAdditionalTransactionType + 1;

// 1800-01-01 and 9999-12-31 as day serials.
TDateTime MinimumDate();
TDateTime MaximumDate();

// The separators of the reporting settings (set by the settings load).
QString UsedDecimalSeparator();
void SetUsedDecimalSeparator(const QString& value);
QString UsedThousandsSeparator();
void SetUsedThousandsSeparator(const QString& value);

// The description of the active database connection (set by the connection resolver).
QString ActiveConnectionDescription();
void SetActiveConnectionDescription(const QString& value);

// Module start-up: clears the connection description and makes the instance name unique.
void InitializeConstants();
// Module shut-down: clears the string values and releases the instance name.
void FinalizeConstants();

// Value in fixed-point notation with "." as decimal separator and no thousands separator.
QString FormatFloatPoint(double Value, int Decimals);
// 0 gives "Production Database", every other value "Test Database".
QString DBSortToStr(int DBSort);
// The field's element name: "SupplierID" for xfSupplierID.
QString XMLFieldToName(TXMLField Field);
// Text followed by "\" unless it already ends with one; an empty text gives "\".
QString WithTrailingBackslash(const QString& Text);
