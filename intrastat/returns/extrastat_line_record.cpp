#include "intrastat/returns/extrastat_line_record.h"

#include "foundation/number_text.h"

namespace {

struct FieldRow {
  const char* Enumerator;
  const char* SQL;  // "%D" stands for the direction list
  bool Grouped;
};

constexpr std::array<FieldRow, kExtrastatFieldCount> kFields = {{
    {"efiLineNumber", "ROW_NUMBER() OVER (ORDER BY [Extrastat Lines].[Extrastat Code])", false},
    {"efsReportingCountry", "[Extrastat].[Extrastat Country]", true},
    {"efsReportingDirection", "[Extrastat].Direction", true},
    {"efdSumOfCommercialValue", "Sum([Extrastat Lines].[Commercial Value])", false},
    {"efsCommodityCode", "[Extrastat Lines].[Extrastat Code]", true},
    {"efsShipFrom", "[Extrastat Lines].LineCountryDispatch", true},
    {"efsShipTo", "[Extrastat Lines].LineCountryArrival", true},
    {"efsAdditionalDescription", "[Extrastat Lines].[Additional Description]", true},
    {"efdSumOfQuantity1", "Sum([Extrastat Lines].Quantity1)", false},
    {"efsUnit1", "[Extrastat Lines].Unit1", true},
    {"efdSumOfQuantity2", "Sum([Extrastat Lines].Quantity2)", false},
    {"efsUnit2", "[Extrastat Lines].Unit2", true},
    {"efsModeOfTransport", "[Extrastat Lines].[Mode OF Transport]", true},
    {"efsDeliveryCondition", "[Extrastat Lines].[Delivery Condition]", true},
    {"efsCountryOrigin", "[Extrastat Lines].[Country Origin]", true},
    {"efsNationalityTransportMeans", "[Extrastat Lines].[Nationality Transport Means]", true},
    {"efsCountryCustomsDeclaration", "[Extrastat Lines].[CountryCustomsDeclaration]", true},
    {"efsInternalModeOfTransport", "[Extrastat Lines].[InternalModeOfTransport]", true},
    {"efsEUCountryDispatch", "[Extrastat Lines].[EUCountryDispatch]", true},
    {"efsEUCountryArrival", "[Extrastat Lines].[EUCountryArrival]", true},
    {"efsExtrastatContainer", "[Extrastat Lines].[ExtrastatContainer]", true},
    {"efsEORINRPSI", "[Extrastat].EORINRPSI", true},
    {"efsEORINRPSIAgent", "[Extrastat].EORINRPSIAgent", true},
    {"efsCustomsProcedureCode", "[Extrastat].CustomsProcedureCode", true},
    {"efsPreferentialTreatment", "[Extrastat].PreferentialTreatment", true},
    {"efsVATNumberSupplier", "[Extrastat].VATNumberSupplier", true},
    {"efsVATNumberCustomer", "[Extrastat].VATNumberCustomer", true},
    {"efsFiscalNumber", "[Extrastat].FiscalNumber", true},
    {"efsStatisticalProcedure", "[Extrastat].StatisticalProcedure", true},
    {"efsTransactionType", "[Extrastat].[Transaction Type]", true},
    {"efsInvoiceCurrency", "[Invoice Properties].[Extra Currency]", true},
    {"efsPartnerCountry",
     "(CASE WHEN Direction in (%D) THEN [Extrastat Lines].LineCountryArrival ELSE [Extrastat Lines].LineCountryDispatch "
     "END)",
     true},
    {"efsEUCountry",
     "(CASE WHEN Direction in (%D) THEN [Extrastat Lines].[EUCountryDispatch] ELSE [Extrastat Lines].[EUCountryArrival] "
     "END)",
     true},
    {"efsCompanyCode", "Companies.Code", true},
    {"efdSumOfCommercialValue2", "Sum([Extrastat Lines].[Commercial Value 2])", false},
    {"efsInvoices", "[Invoice Properties].[Invoice Number]", false},
}};

bool InRange(int aField) { return aField >= 0 && aField < kExtrastatFieldCount; }

}  // namespace

QString TExtrastatLineRecord::GetExtrastatFieldName(int aField) {
  if (!InRange(aField)) return QString();
  return QString::fromLatin1(kFields[static_cast<std::size_t>(aField)].Enumerator).mid(3);
}

TExtrastatField TExtrastatLineRecord::GetExtrastatField(const QString& Name) {
  const QString wanted = Name.toLower();
  for (int f = 0; f < kExtrastatFieldCount; ++f)
    if (GetExtrastatFieldName(f).toLower() == wanted) return static_cast<TExtrastatField>(f);
  return efsCommodityCode;
}

TExtrastatFieldType TExtrastatLineRecord::GetExtrastatFieldType(int aField) {
  const QString name = InRange(aField) ? QString::fromLatin1(kFields[static_cast<std::size_t>(aField)].Enumerator) : QString();
  return FieldTypeOfEnumeratorName(name, QStringLiteral("Invalid extrastat field type"));
}

bool TExtrastatLineRecord::IsGroupByField(TExtrastatField aField) {
  return InRange(aField) && kFields[static_cast<std::size_t>(aField)].Grouped;
}

QString TExtrastatLineRecord::ExtrastatFieldToSQL(int aField, const QString& DirectionList) {
  if (!InRange(aField)) return QString();
  QString sql = QString::fromLatin1(kFields[static_cast<std::size_t>(aField)].SQL);
  sql.replace(QLatin1String("%D"), DirectionList);
  return sql;
}

QString TExtrastatLineRecord::GetFieldAsText(TExtrastatField Field) const {
  const QVariant& value = ExtrastatValue[Field];
  QString text;
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
    text = GeneralNumberText(value.toDouble());
  else
    text = value.toString();
  if ((Field == efsShipFrom || Field == efsShipTo || Field == efsCountryOrigin) && text == QLatin1String("RS"))
    text = QStringLiteral("XS");
  return text;
}
