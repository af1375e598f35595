#include "intrastat/lines/intrastat_line_interface.h"

#include "foundation/text_utils.h"
#include "foundation/number_text.h"
#include "intrastat/lines/intrastat_reference_data.h"

namespace {

QString PeriodText(TDateTime Period) {
  const QDate date = SerialToDate(Period);
  return QStringLiteral("%1 %2 %3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(MonthAbbreviation(date.month()))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace

QString IIntrastatLine::GetFieldAsText(int FieldNumber) const {
  if (FieldNumber != 10 || GetRegion().isEmpty()) return GetFieldAsText(FieldNumber, nullptr);
  const auto reference = NewIntrastatReferenceData(QStringLiteral("TIntrastatLine.GetFieldAsText"));
  return GetFieldAsText(FieldNumber, reference.get());
}

QString IIntrastatLine::GetFieldAsText(int FieldNumber, IIntrastatReferenceData* Reference) const {
  const bool foreign = GetForeignCurrency() != GetCurrency();
  switch (FieldNumber) {
    case 1: return QString::number(GetLineNumber());
    case 2: return GetIntrastatCode();
    case 3: return FormatFixed(GetQuantity1(), 2);
    case 4: return GetUnit1();
    case 5: return GetQuantity2() == 0 ? QString() : FormatFixed(GetQuantity2(), 2);
    case 6: return GetUnit2();
    case 7: return CountryToCode(GetActionCountry());
    case 8: return GetInvoiceReference();
    case 9: return TransactionTypeCaption(GetTransactionType());
    case 10: return Reference ? Reference->GetRegionIDEPValue(GetReportCountry(), GetRegion()) : GetRegion();
    case 11: return FormatFixed(GetCommercialValue(), 2);
    case 12: return FormatFixed(GetStatisticalValue(), 2);
    case 13: return CurrencyToCode(GetCurrency());
    case 14: return ModeOfTransportToCode(GetModeOfTransport(), GetReportCountry());
    case 15: return TermsOfDeliveryCode(GetReportCountry(), GetPeriod());
    case 16: return CountryToCode(GetCountryOrigin());
    case 17: return GetHarbour();
    case 18: return GetVATNumber();
    case 19: return GetAdditionDescription();
    case 20:
      return GetCommercialValueForeignCurrency() > 0 && foreign ? FormatFixed(GetCommercialValueForeignCurrency(), 2)
                                                                : QString();
    case 21:
      return GetStatisticalValueForeignCurrenc() > 0 && foreign ? FormatFixed(GetStatisticalValueForeignCurrenc(), 2)
                                                                : QString();
    case 22: return foreign ? CurrencyToCode(GetForeignCurrency()) : QString();
    case 23: return GetPartnerVAT();
    case 24: return PeriodText(GetPeriod());
    case 25: return CountryToCode(GetNationalityTransportVehicle());
    case 26: return GetListOfInvoicesString();
    case 27: return GetListOfInvoiceIDsString();
    default: return QString();
  }
}

bool IIntrastatLine::HasDeliveryTerms() const {
  const int conditions = GetDeliveryConditions();
  return conditions >= itDAF && conditions <= itDAP;
}

QString IIntrastatLine::TermsOfDeliveryCode(TCountry Country, TDateTime Date) const {
  return GetTermsOfDeliveryCode(static_cast<TDeliveryConditions>(GetDeliveryConditions()), Country, Date);
}

QString IIntrastatLine::IncotermCode() const {
  if (!HasDeliveryTerms()) return QString();
  return IncotermToCode(static_cast<TDeliveryConditions>(GetDeliveryConditions()));
}

QString IIntrastatLine::LineCaption() const {
  return QStringLiteral("line %1 (goods code %2)").arg(GetLineNumber()).arg(GetIntrastatCode());
}
