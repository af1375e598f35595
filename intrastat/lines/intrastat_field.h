#pragma once
// The fields of a current Intrastat line: their order, their names (the display titles and the
// column aliases of the warehouse's grouped statement) and the type of value each holds.

#include <QString>

// The value types of the statistical line fields (shared with the Extrastat fields).
enum TExtrastatFieldType { eftString, eftDouble, eftInteger, eftDate, eftCountry };

// The third letter of an enumerator tells its value type: s text, d double, i integer, c country.
enum TIntrastatField {
  ifiLineNumber, ifsCommodityCode, ifdSumOfQuantity1, ifsUnit1, ifdSumOfQuantity2, ifsUnit2, ifcPartnerCountry,
  ifiTransactionType, ifsAdditionalTransactionType, ifsRegion, ifdSumOfStatisticalValue, ifdSumOfStatisticalValue2,
  ifiModeOfTransport, ifsDeliveryCondition, ifcCountryOrigin, ifsHarbour, ifsAdditionalDescription,
  ifdSumOfCommercialValue, ifdSumOfCommercialValue2, ifsForeignCurrency, ifsPartnerVATNumber,
  ifcNationalityTransportVehicle, ifsCompanyCode, ifsServiceCode, ifsOwnVATNumber, ifsVATNumberSupplier,
  ifsVATNumberCustomer, ifsFiscalNumber, ifsReportingDirection, ifsShipFrom, ifsShipTo, ifiItemType,
  ifsReportingCountry, ifsInvoices
};

inline constexpr int kIntrastatFieldCount = ifsInvoices + 1;

// The enumerator's own name ("ifsCommodityCode"); empty outside the enumeration.
QString IntrastatFieldEnumeratorName(int Field);
// The value type that a field enumerator's third letter names. A letter other than s, d, i, a
// and c raises Message.
TExtrastatFieldType FieldTypeOfEnumeratorName(const QString& EnumeratorName, const QString& Message);
