#pragma once
// The Extrastat line: one row of the warehouse's grouped Extrastat statement, its values kept by
// field (TExtrastatField). The class functions give every field its name (the statement's column
// alias and the element name of the history XML), its type, its SQL expression and whether the
// statement groups by it.

#include "intrastat/lines/intrastat_field.h"
#include "intrastat/lines/stat_line_record.h"

#include <QString>
#include <QVariant>

#include <array>

// The third letter of an enumerator tells its value type, as for the Intrastat fields.
enum TExtrastatField {
  efiLineNumber, efsReportingCountry, efsReportingDirection, efdSumOfCommercialValue, efsCommodityCode, efsShipFrom,
  efsShipTo, efsAdditionalDescription, efdSumOfQuantity1, efsUnit1, efdSumOfQuantity2, efsUnit2, efsModeOfTransport,
  efsDeliveryCondition, efsCountryOrigin, efsNationalityTransportMeans, efsCountryCustomsDeclaration,
  efsInternalModeOfTransport, efsEUCountryDispatch, efsEUCountryArrival, efsExtrastatContainer, efsEORINRPSI,
  efsEORINRPSIAgent, efsCustomsProcedureCode, efsPreferentialTreatment, efsVATNumberSupplier, efsVATNumberCustomer,
  efsFiscalNumber, efsStatisticalProcedure, efsTransactionType, efsInvoiceCurrency, efsPartnerCountry, efsEUCountry,
  efsCompanyCode, efdSumOfCommercialValue2, efsInvoices
};

inline constexpr int kExtrastatFieldCount = efsInvoices + 1;

class TExtrastatLineRecord : public TStatLineRecord {
 public:
  // The enumerator name without its first three letters; empty outside the enumeration.
  static QString GetExtrastatFieldName(int aField);
  // The first field whose name equals Name without regard to case; efsCommodityCode when none.
  static TExtrastatField GetExtrastatField(const QString& Name);
  static TExtrastatFieldType GetExtrastatFieldType(int aField);
  static int GetNumberOfFields() { return kExtrastatFieldCount; }
  static QString GetFieldTitle(int aField) { return GetExtrastatFieldName(aField); }
  static bool IsGroupByField(TExtrastatField aField);
  // DirectionList: the [Extrastat].Direction values taken as outgoing, inserted unchanged.
  static QString ExtrastatFieldToSQL(int aField, const QString& DirectionList);

  QVariant GetField(TExtrastatField Field) const { return ExtrastatValue[Field]; }
  void SetField(TExtrastatField Field, const QVariant& Value) { ExtrastatValue[Field] = Value; }
  // The value's own text (numbers with as many digits as they need); a ship-from, ship-to or
  // origin "RS" as "XS".
  QString GetFieldAsText(TExtrastatField Field) const;

 private:
  std::array<QVariant, kExtrastatFieldCount> ExtrastatValue;
};
