#include "intrastat/lines/intrastat_field.h"

#include "platform/exception.h"

#include <array>

namespace {

constexpr std::array<const char*, kIntrastatFieldCount> kEnumeratorNames = {
    "ifiLineNumber", "ifsCommodityCode", "ifdSumOfQuantity1", "ifsUnit1", "ifdSumOfQuantity2", "ifsUnit2",
    "ifcPartnerCountry", "ifiTransactionType", "ifsAdditionalTransactionType", "ifsRegion",
    "ifdSumOfStatisticalValue", "ifdSumOfStatisticalValue2", "ifiModeOfTransport", "ifsDeliveryCondition",
    "ifcCountryOrigin", "ifsHarbour", "ifsAdditionalDescription", "ifdSumOfCommercialValue",
    "ifdSumOfCommercialValue2", "ifsForeignCurrency", "ifsPartnerVATNumber", "ifcNationalityTransportVehicle",
    "ifsCompanyCode", "ifsServiceCode", "ifsOwnVATNumber", "ifsVATNumberSupplier", "ifsVATNumberCustomer",
    "ifsFiscalNumber", "ifsReportingDirection", "ifsShipFrom", "ifsShipTo", "ifiItemType", "ifsReportingCountry",
    "ifsInvoices"};

}  // namespace

QString IntrastatFieldEnumeratorName(int Field) {
  if (Field < 0 || Field >= kIntrastatFieldCount) return QString();
  return QString::fromLatin1(kEnumeratorNames[static_cast<std::size_t>(Field)]);
}

TExtrastatFieldType FieldTypeOfEnumeratorName(const QString& EnumeratorName, const QString& Message) {
  switch (EnumeratorName.size() > 2 ? EnumeratorName.at(2).unicode() : 0) {
    case u's': return eftString;
    case u'd': return eftDouble;
    case u'i': return eftInteger;
    case u'a': return eftDate;
    case u'c': return eftCountry;
    default: throw Exception(Message);
  }
}
