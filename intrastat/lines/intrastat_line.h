#pragma once
// The classic Intrastat line: the line the classic calculations of an Intrastat return build and
// merge and that the national files, messages and forms read, each value in a typed field.

#include "intrastat/lines/intrastat_line_interface.h"

class TIntrastatLine : public IIntrastatLine {
 public:
  // An empty line: no goods code, no mode of transport, no delivery terms, the first value of
  // every other enumeration (laBE, tt11, cuEUR, itit_Good) and zero everywhere else.
  TIntrastatLine() = default;
  TIntrastatLine(const TIntrastatLine&) = delete;
  TIntrastatLine& operator=(const TIntrastatLine&) = delete;

  // Copies every field of Line, its invoice records included (the line's own are replaced).
  void Assign(const TIntrastatLine& Line);

  static int GetNumberOfFields() { return 27; }
  static int GetNumberOfFields_Service() { return 11; }
  // Titles of the numbered texts 0 to 27 and of the numbered service texts 1 to 11.
  static QString GetFieldTitle(int FieldNumber);
  static QString GetFieldTitle_Service(int FieldNumber);
  QString GetFieldAsText_Service(int FieldNumber) const;
  // The titles 1 to 27 joined by tabs.
  static QString GetTitlesAsText();

  int LineNumber = 0;
  double Quantity1 = 0;
  QString Unit1;
  double Quantity2 = 0;
  QString Unit2;
  TCountry ActionCountry = laBE;
  QString InvoiceReference;
  TTransactionType TransactionType = tt11;
  TCountry ReportCountry = laBE;
  QString Region;
  QString Harbour;
  double CommercialValue = 0;
  double StatisticalValue = 0;
  double CommercialValueForeignCurrency = 0;
  double StatisticalValueForeignCurrenc = 0;
  int ModeOfTransport = kNoModeOfTransport;
  int DeliveryConditions = kNoDeliveryConditions;
  TCountry CountryOrigin = laBE;
  QString VATNumber;
  TCurrency Currency = cuEUR;
  TCurrency ForeignCurrency = cuEUR;
  QString PartnerVAT;
  TDateTime Period = 0;
  QString ListOfInvoicesString;
  QString ListOfInvoiceIDsString;
  QString ListOfDetailCommercialValues;
  QString ListOfDetailStatisticalValues;
  TInvoiceLineValuesList ListOfInvoiceValues;
  QString AdditionalTransactionType;
  QString ServiceCode;
  TIntrastatItemType ItemType = itit_Good;
  QString InvoiceNr;
  TDateTime InvoiceDate = 0;
  TCountry NationalityTransportVehicle = laBE;

  QString GetIntrastatCode() const override { return fIntrastatCode; }
  // Stores NormalizeGoodsCode(Value).
  void SetIntrastatCode(const QString& Value) override;
  QString GetAdditionDescription() const override { return FAdditionDescription; }
  // Stores the text without its semicolons.
  void SetAdditionDescription(const QString& Value) override;
  int GetLineNumber() const override { return LineNumber; }
  void SetLineNumber(int Value) override { LineNumber = Value; }
  double GetQuantity1() const override { return Quantity1; }
  void SetQuantity1(double Value) override { Quantity1 = Value; }
  QString GetUnit1() const override { return Unit1; }
  void SetUnit1(const QString& Value) override { Unit1 = Value; }
  double GetQuantity2() const override { return Quantity2; }
  void SetQuantity2(double Value) override { Quantity2 = Value; }
  QString GetUnit2() const override { return Unit2; }
  void SetUnit2(const QString& Value) override { Unit2 = Value; }
  TCountry GetActionCountry() const override { return ActionCountry; }
  void SetActionCountry(TCountry Value) override { ActionCountry = Value; }
  QString GetInvoiceReference() const override { return InvoiceReference; }
  void SetInvoiceReference(const QString& Value) override { InvoiceReference = Value; }
  TTransactionType GetTransactionType() const override { return TransactionType; }
  void SetTransactionType(TTransactionType Value) override { TransactionType = Value; }
  TCountry GetReportCountry() const override { return ReportCountry; }
  void SetReportCountry(TCountry Value) override { ReportCountry = Value; }
  QString GetRegion() const override { return Region; }
  void SetRegion(const QString& Value) override { Region = Value; }
  QString GetHarbour() const override { return Harbour; }
  void SetHarbour(const QString& Value) override { Harbour = Value; }
  double GetCommercialValue() const override { return CommercialValue; }
  void SetCommercialValue(double Value) override { CommercialValue = Value; }
  double GetStatisticalValue() const override { return StatisticalValue; }
  void SetStatisticalValue(double Value) override { StatisticalValue = Value; }
  double GetCommercialValueForeignCurrency() const override { return CommercialValueForeignCurrency; }
  void SetCommercialValueForeignCurrency(double Value) override { CommercialValueForeignCurrency = Value; }
  double GetStatisticalValueForeignCurrenc() const override { return StatisticalValueForeignCurrenc; }
  void SetStatisticalValueForeignCurrenc(double Value) override { StatisticalValueForeignCurrenc = Value; }
  int GetModeOfTransport() const override { return ModeOfTransport; }
  void SetModeOfTransport(int Value) override { ModeOfTransport = Value; }
  int GetDeliveryConditions() const override { return DeliveryConditions; }
  void SetDeliveryConditions(int Value) override { DeliveryConditions = Value; }
  TCountry GetCountryOrigin() const override { return CountryOrigin; }
  void SetCountryOrigin(TCountry Value) override { CountryOrigin = Value; }
  QString GetVATNumber() const override { return VATNumber; }
  void SetVATNumber(const QString& Value) override { VATNumber = Value; }
  TCurrency GetCurrency() const override { return Currency; }
  void SetCurrency(TCurrency Value) override { Currency = Value; }
  TCurrency GetForeignCurrency() const override { return ForeignCurrency; }
  void SetForeignCurrency(TCurrency Value) override { ForeignCurrency = Value; }
  QString GetPartnerVAT() const override { return PartnerVAT; }
  void SetPartnerVAT(const QString& Value) override { PartnerVAT = Value; }
  TDateTime GetPeriod() const override { return Period; }
  void SetPeriod(TDateTime Value) override { Period = Value; }
  QString GetListOfInvoicesString() const override { return ListOfInvoicesString; }
  void SetListOfInvoicesString(const QString& Value) override { ListOfInvoicesString = Value; }
  QString GetListOfInvoiceIDsString() const override { return ListOfInvoiceIDsString; }
  void SetListOfInvoiceIDsString(const QString& Value) override { ListOfInvoiceIDsString = Value; }
  QString GetListOfDetailCommercialValues() const override { return ListOfDetailCommercialValues; }
  void SetListOfDetailCommercialValues(const QString& Value) override { ListOfDetailCommercialValues = Value; }
  QString GetListOfDetailStatisticalValues() const override { return ListOfDetailStatisticalValues; }
  void SetListOfDetailStatisticalValues(const QString& Value) override { ListOfDetailStatisticalValues = Value; }
  TInvoiceLineValuesList* GetListOfInvoiceValues() override { return &ListOfInvoiceValues; }
  QString GetAdditionalTransactionType() const override { return AdditionalTransactionType; }
  void SetAdditionalTransactionType(const QString& Value) override { AdditionalTransactionType = Value; }
  QString GetServiceCode() const override { return ServiceCode; }
  void SetServiceCode(const QString& Value) override { ServiceCode = Value; }
  TIntrastatItemType GetItemType() const override { return ItemType; }
  void SetItemType(TIntrastatItemType Value) override { ItemType = Value; }
  QString GetInvoiceNr() const override { return InvoiceNr; }
  void SetInvoiceNr(const QString& Value) override { InvoiceNr = Value; }
  TDateTime GetInvoiceDate() const override { return InvoiceDate; }
  void SetInvoiceDate(TDateTime Value) override { InvoiceDate = Value; }
  TCountry GetNationalityTransportVehicle() const override { return NationalityTransportVehicle; }
  void SetNationalityTransportVehicle(TCountry Value) override { NationalityTransportVehicle = Value; }

 protected:
  QString IDEPDeclarantReference(TCountry Country) const override;

 private:
  QString fIntrastatCode;
  QString FAdditionDescription;
};
