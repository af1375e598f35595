// The SQL of each Intrastat field for the warehouse's grouped statement, and the rules that
// select, group and order the fields per report type and country.

#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_catalogue.h"
#include "foundation/transaction_types.h"
#include "intrastat/lines/intrastat_line_record.h"

namespace {

QString BalanceCorrectionsSetting() { return ReadGlobalReportingSetting(rsBalanceCorrections); }

QString BySalesSide(const QString& L, const QString& Sale, const QString& Otherwise) {
  return QStringLiteral("(CASE WHEN [Reporting Type] in (") + L + QStringLiteral(") THEN ") + Sale +
         QStringLiteral(" ELSE ") + Otherwise + QStringLiteral(" END)");
}

bool ItOrFr(TCountry Country) { return Country == laIT || Country == laFR; }
bool PolishSale(TIntrastatReportType ReportType, TCountry Country) { return Country == laPL && ReportType == it_Sales; }

// Selected and grouped agree for every field but the line number and the sums.
bool IsGroupedKey(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country) {
  switch (aField) {
    case ifcCountryOrigin: return !PolishSale(ReportType, Country);
    case ifsPartnerVATNumber: return ItOrFr(Country);
    case ifsVATNumberSupplier: return ItOrFr(Country) || ReportType == it_Sales;
    case ifsVATNumberCustomer: return ItOrFr(Country) || ReportType == it_Purchase;
    case ifsInvoices: return false;
    default: return true;
  }
}

bool IsAggregate(TIntrastatField aField) {
  switch (aField) {
    case ifiLineNumber:
    case ifdSumOfQuantity1:
    case ifdSumOfQuantity2:
    case ifdSumOfStatisticalValue:
    case ifdSumOfStatisticalValue2:
    case ifdSumOfCommercialValue:
    case ifdSumOfCommercialValue2: return true;
    default: return false;
  }
}

}  // namespace

bool TIntrastatLineRecord_New::IsSelectField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country) {
  return IsAggregate(aField) || IsGroupedKey(aField, ReportType, Country);
}

bool TIntrastatLineRecord_New::IsGroupByField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country) {
  return !IsAggregate(aField) && IsGroupedKey(aField, ReportType, Country);
}

bool TIntrastatLineRecord_New::IsOrderByField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country) {
  switch (aField) {
    case ifiLineNumber:
    case ifsCommodityCode:
    case ifsUnit1:
    case ifsUnit2:
    case ifcPartnerCountry:
    case ifiTransactionType:
    case ifsRegion:
    case ifiModeOfTransport:
    case ifsDeliveryCondition:
    case ifsHarbour:
    case ifsAdditionalDescription:
    case ifsForeignCurrency:
    case ifsReportingCountry: return true;
    case ifcCountryOrigin: return !PolishSale(ReportType, Country);
    case ifsVATNumberCustomer: return ItOrFr(Country) || ReportType == it_Purchase;
    default: return false;
  }
}

QString TIntrastatLineRecord_New::IntrastatFieldToSQL(int aField, const QString& L) {
  switch (aField) {
    case ifiLineNumber: return QStringLiteral("ROW_NUMBER() OVER (ORDER BY [Intrastat Lines].[Intrastat Code])");
    case ifsCommodityCode: return QStringLiteral("[Intrastat Lines].[Intrastat Code]");
    case ifdSumOfQuantity1: return QStringLiteral("SUM([Intrastat Lines].Quantity1)");
    case ifsUnit1: return QStringLiteral("[Intrastat Lines].Unit1");
    case ifdSumOfQuantity2: return QStringLiteral("SUM([Intrastat Lines].Quantity2)");
    case ifsUnit2: return QStringLiteral("[Intrastat Lines].Unit2");
    case ifcPartnerCountry:
      return BySalesSide(L, QStringLiteral("[Intrastat].[Country Arrival]"), QStringLiteral("[Intrastat].[Country Dispatch]"));
    case ifiTransactionType:
      if (BalanceCorrectionsSetting() == QLatin1String("0")) return QStringLiteral("[Intrastat].[Transaction Type]");
      return QStringLiteral("(Case When [Intrastat].[Transaction Type] in (") + GetTransactionsAsSQLString(1) +
             QStringLiteral(") Then 0 else [Intrastat].[Transaction Type] End)");
    case ifsAdditionalTransactionType: return QStringLiteral("[Intrastat].[AdditionalTransactionType]");
    case ifsRegion: return BySalesSide(L, QStringLiteral("[Region Dispatch]"), QStringLiteral("[Region Arrival]"));
    case ifdSumOfStatisticalValue: return QStringLiteral("SUM([Intrastat Lines].[Statistical Value])");
    case ifdSumOfStatisticalValue2:
      return QStringLiteral(
          "(CASE WHEN [Invoice Properties].[Extra Currency] = [Invoice Properties].[Currency] THEN 0 ELSE "
          "SUM([Intrastat Lines].[Statistical Value 2]) END)");
    case ifiModeOfTransport: return QStringLiteral("[Intrastat Lines].[Mode OF Transport]");
    case ifsDeliveryCondition: return QStringLiteral("[Intrastat Lines].[Delivery Condition]");
    case ifcCountryOrigin: return QStringLiteral("[Intrastat Lines].[Country Origin]");
    case ifsHarbour: return BySalesSide(L, QStringLiteral("[Harbour Dispatch]"), QStringLiteral("[Harbour Arrival]"));
    case ifsAdditionalDescription: return QStringLiteral("[Intrastat Lines].[Additional Description]");
    case ifdSumOfCommercialValue: return QStringLiteral("SUM([Intrastat Lines].[Commercial Value])");
    case ifdSumOfCommercialValue2:
      return QStringLiteral(
          "(CASE WHEN [Invoice Properties].[Extra Currency] = [Invoice Properties].[Currency] THEN 0 ELSE "
          "SUM([Intrastat Lines].[Commercial Value 2]) END)");
    case ifsForeignCurrency:
      return QStringLiteral(
          "(CASE WHEN [Invoice Properties].[Extra Currency] = [Invoice Properties].[Currency] THEN '' ELSE "
          "[Invoice Properties].[Extra Currency] END)");
    case ifsPartnerVATNumber:
      return BySalesSide(L, QStringLiteral("[Invoice Properties].[VAT Number Used By Customer]"),
                         QStringLiteral("[Invoice Properties].[VAT Number Used By Supplier]"));
    case ifcNationalityTransportVehicle: return QStringLiteral("NationalityTransportVehicle");
    case ifsCompanyCode: return QStringLiteral("[Companies].[Code]");
    case ifsServiceCode: return QStringLiteral("[ServiceCode]");
    case ifsOwnVATNumber:
      return BySalesSide(L, QStringLiteral("[Invoice Properties].[VAT Number Used By Supplier]"),
                         QStringLiteral("[Invoice Properties].[VAT Number Used By Customer]"));
    case ifsVATNumberSupplier: return QStringLiteral("[Invoice Properties].[VAT Number Used By Supplier]");
    case ifsVATNumberCustomer: return QStringLiteral("[Invoice Properties].[VAT Number Used By Customer]");
    case ifsFiscalNumber: return QStringLiteral("[Intrastat].[Fiscal Number]");
    case ifsReportingDirection: return QStringLiteral("[Intrastat].[Reporting Type]");
    case ifsShipFrom: return QStringLiteral("[Intrastat].[Country Dispatch]");
    case ifsShipTo: return QStringLiteral("[Intrastat].[Country Arrival]");
    case ifiItemType: return QStringLiteral("[ItemType]");
    case ifsReportingCountry: return QStringLiteral("[Intrastat].[Country]");
    case ifsInvoices: return QStringLiteral("[Invoice Properties].[Invoice Number]");
    default: return QString();
  }
}

QString TIntrastatLineRecord_New::GetTransactionsAsSQLString(int TransactionTypes) {
  QStringList taken;
  for (int ordinal = 0; ordinal < kTransactionTypeCount; ++ordinal) {
    bool take = false;
    switch (TransactionTypes) {
      case 0: take = !IsCorrectionTransactionType(static_cast<TTransactionType>(ordinal)); break;
      case 1: take = IsCorrectionTransactionType(static_cast<TTransactionType>(ordinal)); break;
      case 2: take = true; break;
      default: break;
    }
    if (take) taken << QString::number(ordinal);
  }
  return taken.isEmpty() ? QStringLiteral("-1") : taken.join(u',');
}
