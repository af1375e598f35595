#include "intrastat/lines/intrastat_line.h"

#include "foundation/language.h"
#include "foundation/number_text.h"

#include <array>

namespace {

constexpr std::array<const char*, 28> kFieldTitles = {
    "Invoice Nr", "Line", "Intrastat code", "Quantity 1", "Unit 1", "Quantity 2", "Unit 2",
    "Country of transaction", "User reference", "Transaction type", "Region", "Invoice value",
    "Statistical value", "Currency", "Transport method", "Delivery condition", "Country of origin", "Harbour",
    "VAT number", "Description", "Commercial value foreign currency", "Statistical value foreign currency",
    "Foreign currency", "VAT partner", "Period", "Nationality Transport Vehicle", "Invoices", "Invoice ID's"};

constexpr std::array<const char*, 12> kServiceTitles = {
    "", "Line", "Service code", "Invoice date", "Invoice number", "VAT Number", "Invoice value", "Currency",
    "Invoice value foreign currency", "Foreign currency", "Mode of delivery", "Mode of collection"};

}  // namespace

void TIntrastatLine::Assign(const TIntrastatLine& Line) {
  if (&Line == this) return;
  fIntrastatCode = Line.fIntrastatCode;
  FAdditionDescription = Line.FAdditionDescription;
  LineNumber = Line.LineNumber;
  Quantity1 = Line.Quantity1;
  Unit1 = Line.Unit1;
  Quantity2 = Line.Quantity2;
  Unit2 = Line.Unit2;
  ActionCountry = Line.ActionCountry;
  InvoiceReference = Line.InvoiceReference;
  TransactionType = Line.TransactionType;
  ReportCountry = Line.ReportCountry;
  Region = Line.Region;
  Harbour = Line.Harbour;
  CommercialValue = Line.CommercialValue;
  StatisticalValue = Line.StatisticalValue;
  CommercialValueForeignCurrency = Line.CommercialValueForeignCurrency;
  StatisticalValueForeignCurrenc = Line.StatisticalValueForeignCurrenc;
  ModeOfTransport = Line.ModeOfTransport;
  DeliveryConditions = Line.DeliveryConditions;
  CountryOrigin = Line.CountryOrigin;
  VATNumber = Line.VATNumber;
  Currency = Line.Currency;
  ForeignCurrency = Line.ForeignCurrency;
  PartnerVAT = Line.PartnerVAT;
  Period = Line.Period;
  ListOfInvoicesString = Line.ListOfInvoicesString;
  ListOfInvoiceIDsString = Line.ListOfInvoiceIDsString;
  ListOfDetailCommercialValues = Line.ListOfDetailCommercialValues;
  ListOfDetailStatisticalValues = Line.ListOfDetailStatisticalValues;
  ListOfInvoiceValues.clear();
  AppendInvoiceLineCopies(Line.ListOfInvoiceValues, ListOfInvoiceValues);
  AdditionalTransactionType = Line.AdditionalTransactionType;
  ServiceCode = Line.ServiceCode;
  ItemType = Line.ItemType;
  InvoiceNr = Line.InvoiceNr;
  InvoiceDate = Line.InvoiceDate;
  NationalityTransportVehicle = Line.NationalityTransportVehicle;
}

void TIntrastatLine::SetIntrastatCode(const QString& Value) { fIntrastatCode = NormalizeGoodsCode(Value); }

void TIntrastatLine::SetAdditionDescription(const QString& Value) { FAdditionDescription = RemoveSemicolons(Value); }

QString TIntrastatLine::GetFieldTitle(int FieldNumber) {
  if (FieldNumber < 0 || FieldNumber >= static_cast<int>(kFieldTitles.size())) return QString();
  return QString::fromLatin1(kFieldTitles[static_cast<std::size_t>(FieldNumber)]);
}

QString TIntrastatLine::GetFieldTitle_Service(int FieldNumber) {
  if (FieldNumber < 1 || FieldNumber >= static_cast<int>(kServiceTitles.size())) return QString();
  return QString::fromLatin1(kServiceTitles[static_cast<std::size_t>(FieldNumber)]);
}

QString TIntrastatLine::GetTitlesAsText() {
  QStringList titles;
  for (int i = 1; i <= GetNumberOfFields(); ++i) titles << GetFieldTitle(i);
  return titles.join(u'\t');
}

QString TIntrastatLine::GetFieldAsText_Service(int FieldNumber) const {
  const bool foreign = ForeignCurrency != Currency;
  switch (FieldNumber) {
    case 1: return QString::number(LineNumber);
    case 2: return ServiceCode;
    case 3: return SerialToDate(InvoiceDate).toString(QStringLiteral("dd-MM-yyyy"));
    case 4: return InvoiceNr;
    case 5: return PartnerVAT;
    case 6: return FormatFixed(CommercialValue, 2);
    case 7: return CurrencyToCode(Currency);
    case 8: return CommercialValueForeignCurrency > 0 && foreign ? FormatFixed(CommercialValueForeignCurrency, 2) : QString();
    case 9: return foreign ? CurrencyToCode(ForeignCurrency) : QString();
    case 10: return QStringLiteral("I");
    case 11: return QStringLiteral("B");
    default: return QString();
  }
}

QString TIntrastatLine::IDEPDeclarantReference(TCountry Country) const {
  return Country == laBE ? QString() : InvoiceReference;
}
