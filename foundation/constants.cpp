#include "foundation/constants.h"

#include "foundation/instance_name.h"

namespace {
QString g_usedDecimalSeparator;
QString g_usedThousandsSeparator;
QString g_activeConnectionDescription;

const char* const kXMLFieldNames[XMLFieldCount] = {"xfSupplierID",
                                                   "xfSupplierData",
                                                   "xfCustomerID",
                                                   "xfCustomerData",
                                                   "xfCurrency",
                                                   "xfBoxType",
                                                   "xfLedgerType",
                                                   "xfIntrastatCountry",
                                                   "xfReportingType",
                                                   "xfTransactionType",
                                                   "xfIntrastatCode",
                                                   "xfCountryDispatch",
                                                   "xfCountryArrival",
                                                   "xfModeOfTransport",
                                                   "xfDeliveryConditions",
                                                   "xfVATNumberSupplier",
                                                   "xfVATNumberCustomer",
                                                   "xfFiscalNumber",
                                                   "xfRegionDispatch",
                                                   "xfRegionArrival",
                                                   "xfHarbourDispatch",
                                                   "xfHarbourArrival",
                                                   "xfAdditionalDescription",
                                                   "xfCommercialValue",
                                                   "xfStatisticalValue",
                                                   "xfCountryOrigin",
                                                   "xfUnit1",
                                                   "xfUnit2",
                                                   "xfInvoiceNumber",
                                                   "xfInvoiceDate",
                                                   "xfDocumentType",
                                                   "xfLineFlowType",
                                                   "xfAppliedVATCode",
                                                   "xfVATReversed",
                                                   "xfItemType",
                                                   "xfDescription",
                                                   "xfGoodType",
                                                   "xfExtrastatCode",
                                                   "xfCustomsProcedureCode",
                                                   "xfPreferentialTreatment",
                                                   "xfCountryCustomsDeclaration",
                                                   "xfAdditionalTransactionType"};
}  // namespace

TDateTime MinimumDate() { return EncodeDate(1800, 1, 1); }
TDateTime MaximumDate() { return EncodeDate(9999, 12, 31); }

QString UsedDecimalSeparator() { return g_usedDecimalSeparator; }
void SetUsedDecimalSeparator(const QString& value) { g_usedDecimalSeparator = value; }
QString UsedThousandsSeparator() { return g_usedThousandsSeparator; }
void SetUsedThousandsSeparator(const QString& value) { g_usedThousandsSeparator = value; }
QString ActiveConnectionDescription() { return g_activeConnectionDescription; }
void SetActiveConnectionDescription(const QString& value) { g_activeConnectionDescription = value; }

void InitializeConstants() {
  g_activeConnectionDescription.clear();
  MakeInstanceNameUnique();
}

void FinalizeConstants() {
  g_usedDecimalSeparator.clear();
  g_usedThousandsSeparator.clear();
  g_activeConnectionDescription.clear();
  ReleaseInstanceName();
}

QString FormatFloatPoint(double Value, int Decimals) {
  // QString::number always writes the C convention: "." and no group separators.
  return QString::number(Value, 'f', Decimals < 0 ? 0 : Decimals);
}

QString DBSortToStr(int DBSort) {
  return DBSort == 0 ? QStringLiteral("Production Database") : QStringLiteral("Test Database");
}

QString XMLFieldToName(TXMLField Field) {
  const int i = static_cast<int>(Field);
  if (i < 0 || i >= XMLFieldCount) return QString();
  return QString::fromLatin1(kXMLFieldNames[i] + 2);
}

QString WithTrailingBackslash(const QString& Text) {
  if (Text.endsWith(QLatin1Char('\\'))) return Text;
  return Text + QLatin1Char('\\');
}
