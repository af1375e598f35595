#pragma once
// The current Intrastat line: one row of the warehouse's grouped Intrastat statement, its values
// kept by field (TIntrastatField) exactly as the statement returns them, with typed views on them.
// The class functions give every field its name and type and, for the statement the warehouse
// builds, its SQL expression and whether it is selected, grouped and ordered.

#include "foundation/country.h"
#include "foundation/reporting_types.h"
#include "intrastat/lines/intrastat_field.h"
#include "intrastat/lines/intrastat_line_interface.h"
#include "intrastat/lines/stat_line_record.h"

#include <QString>
#include <QVariant>

#include <array>

class TIntrastatLineRecord_New : public TStatLineRecord, public IIntrastatLine {
 public:
  // Every value empty and the period 0.
  TIntrastatLineRecord_New() = default;

  // Field names (the display titles and the statement's column aliases); empty outside the
  // enumeration.
  static QString GetIntrastatFieldName(int aField);
  // The first field whose name equals Name without regard to case; ifsCommodityCode when none.
  static TIntrastatField GetIntrastatField(const QString& Name);
  static TExtrastatFieldType GetIntrastatFieldType(int aField);
  static int GetNumberOfFields() { return kIntrastatFieldCount; }
  static int GetNumberOfFields_Service() { return 0; }
  static QString GetFieldTitle(int aField) { return GetIntrastatFieldName(aField); }
  static QString GetFieldTitle_Service(int) { return QString(); }

  // The warehouse's grouped statement. ReportingTypeList: the [Reporting Type] values taken as
  // sales, inserted unchanged.
  static bool IsSelectField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country);
  static bool IsGroupByField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country);
  static bool IsOrderByField(TIntrastatField aField, TIntrastatReportType ReportType, TCountry Country);
  static QString IntrastatFieldToSQL(int aField, const QString& ReportingTypeList);
  // The transaction-type ordinals, comma-separated: 0 those that are not corrections, 1 those
  // that are, 2 all; "-1" when none is taken.
  static QString GetTransactionsAsSQLString(int TransactionTypes);

  QVariant GetField(TIntrastatField aField) const { return IntrastatValue[aField]; }
  void SetField(TIntrastatField aField, const QVariant& Value) { IntrastatValue[aField] = Value; }
  using IIntrastatLine::GetFieldAsText;
  // The value as text: doubles with two decimals, the transaction type as its document code, a
  // country of origin, ship-from or ship-to "RS" as "XS".
  QString GetFieldAsText(TIntrastatField Field) const;
  // As GetFieldAsText, the transaction type as its caption.
  QString GetFieldAsTextForGrid(TIntrastatField Field) const;
  QString GetFieldAsText_Service(TIntrastatField) const { return QString(); }
  QString fIntrastatCode() const { return GetIntrastatCode(); }

  // The invoice numbers of the pairs, sorted, each once, joined by ", "; "Manual document" for
  // a manual correction.
  QString GetListOfInvoicesFromInvoiceNrDocIDPairs() const;
  bool IsManualDocument() const;
  bool ManualDocument() const { return IsManualDocument(); }
  // The document ID of the pair at the 0-based index in stored order; empty outside the pairs.
  QString GetDocumentIDFromIndex(int Index) const;
  QString ListOfInvoiceNrDocIDPairs() const { return FListOfInvoiceNrDocIDPairs; }
  // The pairs of a comma text of invoice-number and document-ID pairs, each "number=ID".
  static QStringList ReadInvoiceNrDocIDPairs(const QString& Text);
  void SetListOfInvoiceNrDocIDPairs(const QString& Value) { FListOfInvoiceNrDocIDPairs = Value; }

  QString GetIntrastatCode() const override { return Text(ifsCommodityCode); }
  // Stores NormalizeGoodsCode(Value).
  void SetIntrastatCode(const QString& Value) override;
  QString GetAdditionDescription() const override { return Text(ifsAdditionalDescription); }
  void SetAdditionDescription(const QString& Value) override;
  int GetLineNumber() const override { return Integer(ifiLineNumber); }
  void SetLineNumber(int Value) override { IntrastatValue[ifiLineNumber] = Value; }
  double GetQuantity1() const override { return Double(ifdSumOfQuantity1); }
  void SetQuantity1(double Value) override { IntrastatValue[ifdSumOfQuantity1] = Value; }
  QString GetUnit1() const override { return Text(ifsUnit1); }
  void SetUnit1(const QString& Value) override { IntrastatValue[ifsUnit1] = Value; }
  double GetQuantity2() const override { return Double(ifdSumOfQuantity2); }
  void SetQuantity2(double Value) override { IntrastatValue[ifdSumOfQuantity2] = Value; }
  QString GetUnit2() const override { return Text(ifsUnit2); }
  void SetUnit2(const QString& Value) override { IntrastatValue[ifsUnit2] = Value; }
  TCountry GetActionCountry() const override { return Country(ifcPartnerCountry); }
  void SetActionCountry(TCountry Value) override { IntrastatValue[ifcPartnerCountry] = CountryToCode(Value); }
  QString GetInvoiceReference() const override { return Text(ifsInvoices); }
  void SetInvoiceReference(const QString& Value) override { IntrastatValue[ifsInvoices] = Value; }
  // The stored ordinal; one outside the enumeration raises EInvalidTransactionType.
  TTransactionType GetTransactionType() const override;
  void SetTransactionType(TTransactionType Value) override { IntrastatValue[ifiTransactionType] = int(Value); }
  TCountry GetReportCountry() const override { return Country(ifsReportingCountry); }
  void SetReportCountry(TCountry Value) override { IntrastatValue[ifsReportingCountry] = CountryToCode(Value); }
  QString GetRegion() const override { return Text(ifsRegion); }
  void SetRegion(const QString& Value) override { IntrastatValue[ifsRegion] = Value; }
  QString GetHarbour() const override { return Text(ifsHarbour); }
  void SetHarbour(const QString& Value) override { IntrastatValue[ifsHarbour] = Value; }
  double GetCommercialValue() const override { return Double(ifdSumOfCommercialValue); }
  void SetCommercialValue(double Value) override { IntrastatValue[ifdSumOfCommercialValue] = Value; }
  double GetStatisticalValue() const override { return Double(ifdSumOfStatisticalValue); }
  void SetStatisticalValue(double Value) override { IntrastatValue[ifdSumOfStatisticalValue] = Value; }
  double GetCommercialValueForeignCurrency() const override { return Double(ifdSumOfCommercialValue2); }
  void SetCommercialValueForeignCurrency(double Value) override { IntrastatValue[ifdSumOfCommercialValue2] = Value; }
  double GetStatisticalValueForeignCurrenc() const override { return Double(ifdSumOfStatisticalValue2); }
  void SetStatisticalValueForeignCurrenc(double Value) override { IntrastatValue[ifdSumOfStatisticalValue2] = Value; }
  // The stored Intrastat digit read as its mode (7 fixed installations, 8 inland waterway, 9 own
  // propulsion); any other value is no mode. Writing stores the mode's digit.
  int GetModeOfTransport() const override;
  void SetModeOfTransport(int Value) override;
  // The stored Incoterm code; an empty or unknown code raises "Invalid incoterm".
  int GetDeliveryConditions() const override;
  void SetDeliveryConditions(int Value) override;
  TCountry GetCountryOrigin() const override { return Country(ifcCountryOrigin); }
  void SetCountryOrigin(TCountry Value) override { IntrastatValue[ifcCountryOrigin] = CountryToCode(Value); }
  QString GetVATNumber() const override { return Text(ifsOwnVATNumber); }
  void SetVATNumber(const QString& Value) override { IntrastatValue[ifsOwnVATNumber] = Value; }
  // The statement keeps no invoice currency: the line's values are taken to be in the currency
  // of its reporting country at its period.
  TCurrency GetCurrency() const override;
  // Stores the currency's code as the extra currency, as SetForeignCurrency does.
  void SetCurrency(TCurrency Value) override { SetForeignCurrency(Value); }
  // The extra currency of the statement (its code, or an ordinal); cuNoCurrency when empty.
  TCurrency GetForeignCurrency() const override;
  void SetForeignCurrency(TCurrency Value) override { IntrastatValue[ifsForeignCurrency] = CurrencyToCode(Value); }
  QString GetPartnerVAT() const override { return Text(ifsPartnerVATNumber); }
  void SetPartnerVAT(const QString& Value) override { IntrastatValue[ifsPartnerVATNumber] = Value; }
  TDateTime GetPeriod() const override { return fPeriod; }
  void SetPeriod(TDateTime Value) override { fPeriod = Value; }
  QString GetListOfInvoicesString() const override { return Text(ifsInvoices); }
  void SetListOfInvoicesString(const QString& Value) override { IntrastatValue[ifsInvoices] = Value; }
  QString GetListOfInvoiceIDsString() const override { return QString(); }
  void SetListOfInvoiceIDsString(const QString&) override {}
  QString GetListOfDetailCommercialValues() const override { return QString(); }
  void SetListOfDetailCommercialValues(const QString&) override {}
  QString GetListOfDetailStatisticalValues() const override { return QString(); }
  void SetListOfDetailStatisticalValues(const QString&) override {}
  TInvoiceLineValuesList* GetListOfInvoiceValues() override { return nullptr; }
  QString GetAdditionalTransactionType() const override { return Text(ifsAdditionalTransactionType); }
  void SetAdditionalTransactionType(const QString& Value) override { IntrastatValue[ifsAdditionalTransactionType] = Value; }
  QString GetServiceCode() const override { return Text(ifsServiceCode); }
  void SetServiceCode(const QString& Value) override { IntrastatValue[ifsServiceCode] = Value; }
  TIntrastatItemType GetItemType() const override;
  void SetItemType(TIntrastatItemType Value) override { IntrastatValue[ifiItemType] = int(Value); }
  QString GetInvoiceNr() const override { return QString(); }
  void SetInvoiceNr(const QString&) override {}
  TDateTime GetInvoiceDate() const override { return -1; }
  void SetInvoiceDate(TDateTime) override {}
  TCountry GetNationalityTransportVehicle() const override { return Country(ifcNationalityTransportVehicle); }
  void SetNationalityTransportVehicle(TCountry Value) override {
    IntrastatValue[ifcNationalityTransportVehicle] = CountryToCode(Value);
  }

 protected:
  QString IDEPDeclarantReference(TCountry) const override { return QString(); }

 private:
  QString Text(TIntrastatField aField) const { return IntrastatValue[aField].toString(); }
  double Double(TIntrastatField aField) const { return IntrastatValue[aField].toDouble(); }
  int Integer(TIntrastatField aField) const { return IntrastatValue[aField].toInt(); }
  TCountry Country(TIntrastatField aField) const { return CodeToCountry(Text(aField), laNoCountry); }
  QStringList InvoiceNrDocIDPairs() const;

  TDateTime fPeriod = 0;
  QString FListOfInvoiceNrDocIDPairs;
  std::array<QVariant, kIntrastatFieldCount> IntrastatValue;
};
