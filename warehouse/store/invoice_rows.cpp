#include "warehouse/store/invoice_rows.h"

#include "foundation/country.h"
#include "foundation/date_utils.h"
#include "foundation/invoice_number.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_rows.h"

#include <cstdint>

namespace {

using TInvoicePropertiesNode = IXMLReportingDocument_InvoiceProperties;
using TInvoiceLineNode = IXMLReportingDocument_InvoiceProperties_InvoiceLines;

// The binding's type of DocumentType and OriginalDocumentType keeps the low 8 bits, signed.
int SignedByte(int Value) { return static_cast<int>(static_cast<std::int8_t>(Value & 0xFF)); }

QString Suffix(int k) { return k == 1 ? QString() : QStringLiteral(" %1").arg(k); }

// The digits of an invoice number, shortened from the front until they fit a 32-bit integer.
QString SortInvoiceNumber(const QString& InvoiceNumber) {
  QString digits;
  for (QChar c : InvoiceNumber)
    if (c >= u'0' && c <= u'9') digits += c;
  while (!digits.isEmpty() && !IsIntegerText(digits)) digits.remove(0, 1);
  return digits;
}

// The k-th value (1-based) of a number list of the line; 0 past its end.
double ListValue(const std::shared_ptr<IXMLDoubleList>& List, int k) { return k <= List->Count() ? List->Items(k - 1) : 0.0; }

}  // namespace

void WriteInvoicePropertiesRow(TStoredDocumentRows& Rows) {
  TEngineWarehouseDataModule& m = Rows.Module;
  const TDatabaseType db = m.GetDatabaseType();
  const auto properties = std::dynamic_pointer_cast<TInvoicePropertiesNode>(Rows.Properties());
  auto text = [&](const char* name) { return ChildElementText(properties, QString::fromLatin1(name)); };
  auto has = [&](const char* name) { return properties && properties->FindChildNode(QString::fromLatin1(name)); };

  TInsertQuery insert(QStringLiteral("Invoice Properties"), db);
  insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
  // The number as the validation looks for it, its surrounding blanks left off: a copy of the
  // invoice delivered with them and one without are one invoice in every order.
  const QString invoiceNumber = StoredInvoiceNumber(text("InvoiceNumber"));
  insert.AddUnicodeStringField(QStringLiteral("Invoice Number"), invoiceNumber.isEmpty() ? QStringLiteral("N/A") : invoiceNumber);
  const QString invoiceDate = text("InvoiceDate");
  insert.AddDateField(QStringLiteral("Invoice Date"),
                      invoiceDate.isEmpty() ? Date() : StrToDateTimeByFormat(invoiceDate, QStringLiteral("yyyy-mm-dd")));
  insert.AddIntegerField(QStringLiteral("Supplier ID"), Rows.SupplierCompanyID);
  insert.AddIntegerField(QStringLiteral("Customer ID"), Rows.CustomerCompanyID);

  const QString supplierCountryCode = text("CountryVATNumberUsedBySupplier").left(2);
  const QString customerCountryCode = text("CountryVATNumberUsedByCustomer").left(2);
  const TCountry supplierCountry = CodeToCountry(supplierCountryCode, laNoCountry);
  const TCountry customerCountry = CodeToCountry(customerCountryCode, laNoCountry);
  TCompanyRecordStore companies(m);
  QString supplierTaxNumber, customerTaxNumber;
  companies.GetCompanyRegistrationNumbers(Rows.SupplierCompanyID, supplierCountry, Rows.SupplierVATNumber, supplierTaxNumber);
  companies.GetCompanyRegistrationNumbers(Rows.CustomerCompanyID, customerCountry, Rows.CustomerVATNumber, customerTaxNumber);
  insert.AddUnicodeStringField(QStringLiteral("VAT Number Used By Supplier"), Rows.SupplierVATNumber);
  insert.AddUnicodeStringField(QStringLiteral("VAT Number Used By Customer"), Rows.CustomerVATNumber);
  insert.AddUnicodeStringField(QStringLiteral("TaxNumberUsedBySupplier"), supplierTaxNumber);
  insert.AddUnicodeStringField(QStringLiteral("TaxNumberUsedByCustomer"), customerTaxNumber);
  insert.AddUnicodeStringField(QStringLiteral("CountryVATNumberUsedBySupplier"), supplierCountryCode);
  insert.AddUnicodeStringField(QStringLiteral("CountryVATNumberUsedByCustomer"), customerCountryCode);

  const int valueSets = has("InvoiceValues") ? properties->InvoiceValues()->Count() : 0;
  if (valueSets == 0) Rows.Refuse(QStringLiteral("No invoice values found"), QStringLiteral("InvoiceValues"));
  static const char* const kCurrencyColumns[] = {"Currency", "Extra Currency", "Currency3", "Currency4", "Currency5"};
  for (int k = 1; k <= 5 && k <= valueSets; ++k) {
    const auto values = properties->InvoiceValues()->Items(k - 1);
    const QString currency = values->Currency();
    if (!currency.isEmpty()) insert.AddUnicodeStringField(QString::fromLatin1(kCurrencyColumns[k - 1]), currency);
    if (values->FindChildNode(QStringLiteral("TotalValueExclVAT")))
      insert.AddDoubleField(QStringLiteral("Total Value excl VAT") + Suffix(k), values->TotalValueExclVAT(), 4);
    if (values->FindChildNode(QStringLiteral("TotalValue")))
      insert.AddDoubleField(QStringLiteral("Total Value") + Suffix(k), values->TotalValue(), 4);
  }
  if (has("DocumentType")) insert.AddIntegerField(QStringLiteral("DocumentType"), SignedByte(properties->DocumentType()));
  const QString sortNumber = SortInvoiceNumber(invoiceNumber);
  if (!sortNumber.isEmpty()) insert.AddDecimalField(QStringLiteral("SortInvoiceNumber"), sortNumber);
  if (valueSets >= 2) {
    const QString first = properties->InvoiceValues()->Items(0)->Currency();
    const QString second = properties->InvoiceValues()->Items(1)->Currency();
    if (first != second && !second.isEmpty()) {
      TDateTime used = 0;
      try {
        const QString rateDate = text("ExchangeRateDate");
        used = ParseISOOrDottedDate(rateDate.isEmpty() ? ChildElementText(Rows.Root, QStringLiteral("TransactionDate")) : rateDate);
      } catch (const Exception&) {
        used = Now();
      }
      insert.AddDateField(QStringLiteral("ExchangeRateDateUsed"), used);
    }
  }
  if (!text("ExchangeRateDate").isEmpty())
    insert.AddDateTimeField(QStringLiteral("ExchangeRateDate"), ParseISOOrDottedDate(text("ExchangeRateDate")));
  if (!text("AutoFatturaNumber").isEmpty())
    insert.AddUnicodeStringField(QStringLiteral("AutofatturaNumber"), text("AutoFatturaNumber").left(255));
  if (!text("SupplierInvoiceNumber").isEmpty())
    insert.AddUnicodeStringField(QStringLiteral("SupplierInvoiceNumber"), text("SupplierInvoiceNumber").left(255));
  if (const auto reference = properties ? properties->FindChildNode(QStringLiteral("AdditionalDocumentReference")) : nullptr) {
    if (reference->HasAttribute(QStringLiteral("ReferenceDocument")))
      insert.AddUnicodeStringField(QStringLiteral("SAPReferenceDocument"),
                                   reference->GetAttribute(QStringLiteral("ReferenceDocument")).left(50));
    if (reference->HasAttribute(QStringLiteral("SAPDocumentType")))
      insert.AddUnicodeStringField(QStringLiteral("SAPDocumentType"), reference->GetAttribute(QStringLiteral("SAPDocumentType")).left(4));
  }
  if (!text("CreditNoteOriginalDocument").isEmpty())
    insert.AddUnicodeStringField(QStringLiteral("CreditNoteOriginalDocument"), text("CreditNoteOriginalDocument").left(250));
  if (!text("CreditNoteReason").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("CreditNoteReason"), text("CreditNoteReason"));
  if (has("DocumentIndicator")) {
    try {
      const int indicator = properties->DocumentIndicator();
      if (indicator >= 1 && indicator <= 3) insert.AddIntegerField(QStringLiteral("DocumentIndicator"), indicator);
    } catch (const Exception&) {
    }
  }
  if (!text("CashRegisterNumber").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("CashRegisterNumber"), text("CashRegisterNumber"));
  int originalType = -1;
  try {
    if (has("OriginalDocumentType")) originalType = SignedByte(properties->OriginalDocumentType());
  } catch (const Exception&) {
    originalType = -1;
  }
  insert.AddIntegerField(QStringLiteral("OriginalDocumentType"), originalType);
  // The column holds text without limit on every system: the element is kept whole.
  if (has("ExtraDocumentData"))
    insert.AddUnicodeStringField(QStringLiteral("ExtraDocumentData"), properties->FindChildNode(QStringLiteral("ExtraDocumentData"))->XML());
  if (!text("DocumentCurrency").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("DocumentCurrency"), text("DocumentCurrency"));
  if (!text("TaxCurrency").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("TaxCurrency"), text("TaxCurrency"));

  Rows.Insert(insert, m.GenericEngineWarehouseID(), true);
  Rows.InvoicePropertiesID = Rows.ReadIdentity(QStringLiteral("Invoice Properties"));
}

void WriteBookingInformationRows(TStoredDocumentRows& Rows) {
  const auto properties = std::dynamic_pointer_cast<TInvoicePropertiesNode>(Rows.Properties());
  if (!properties || !properties->FindChildNode(QStringLiteral("BookingInformation"))) return;
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto list = properties->BookingInformation();
  for (int i = 0; i < list->Count(); ++i) {
    const auto booking = list->Items(i);
    auto text = [&](const char* name) { return ChildElementText(booking, QString::fromLatin1(name)); };
    TInsertQuery insert(QStringLiteral("BookingInformation"), db);
    insert.AddIntegerField(QStringLiteral("InvPropID"), Rows.InvoicePropertiesID);
    insert.AddUnicodeStringField(QStringLiteral("AccountNumber"), text("AccountNumber"));
    if (booking->FindChildNode(QStringLiteral("Amount"))) insert.AddDoubleField(QStringLiteral("Amount"), booking->Amount(), 4);
    for (const char* name : {"Currency", "VATCode", "Description"})
      if (!text(name).isEmpty()) insert.AddUnicodeStringField(QString::fromLatin1(name), text(name));
    Rows.Insert(insert, *Rows.Module.FindAvailableGenericQuery());
  }
}

void WriteInvoiceLineRow(TStoredDocumentRows& Rows, int Index) {
  TEngineWarehouseDataModule& m = Rows.Module;
  const TDatabaseType db = m.GetDatabaseType();
  const auto properties = std::dynamic_pointer_cast<TInvoicePropertiesNode>(Rows.Properties());
  const auto lines = properties->InvoiceLines();
  if (Rows.InvoiceLineIDs.size() != static_cast<size_t>(lines->Count())) Rows.InvoiceLineIDs.assign(lines->Count(), -1);
  const std::shared_ptr<TInvoiceLineNode> line = lines->Items(Index);
  auto text = [&](const char* name) { return ChildElementText(line, QString::fromLatin1(name)); };
  auto has = [&](const char* name) { return line->FindChildNode(QString::fromLatin1(name)) != nullptr; };
  auto orBlank = [](const QString& value) { return value.isEmpty() ? QStringLiteral(" ") : value; };

  TInsertQuery insert(QStringLiteral("Invoice Lines"), db);
  insert.AddIntegerField(QStringLiteral("Invoice Properties ID"), Rows.InvoicePropertiesID);
  const QString description = text("Description");
  insert.AddUnicodeStringField(QStringLiteral("Description"), orBlank(description.isEmpty() ? text("LineVATCode") : description));
  const struct {
    const char* element;
    const char* column;
    std::shared_ptr<IXMLDoubleList> list;
  } required[] = {{"ValueExclVAT", "Value Excl VAT", line->ValueExclVAT()},
                  {"ValueTaxableBasis", "Value Taxable Basis", line->ValueTaxableBasis()},
                  {"ValueVAT", "Value VAT", line->ValueVAT()}};
  for (const auto& r : required) {
    if (r.list->Count() == 0)
      Rows.Refuse(QStringLiteral("Tag \"%1\" is required! (Rep-1999)").arg(QLatin1String(r.element)));
    for (int k = 1; k <= 5; ++k) insert.AddDoubleField(QLatin1String(r.column) + Suffix(k), ListValue(r.list, k), 4);
  }
  const auto deductible = line->ValueDeductibleVAT();
  const bool hasDeductible = has("ValueDeductibleVAT") && !text("ValueDeductibleVAT").trimmed().isEmpty();
  insert.AddDoubleField(QStringLiteral("Value Deductible VAT"),
                        hasDeductible ? ListValue(deductible, 1) : ListValue(line->ValueVAT(), 1), 4);
  for (int k = 2; k <= 5; ++k) insert.AddDoubleField(QStringLiteral("Value Deductible VAT") + Suffix(k), ListValue(deductible, k), 4);
  const auto nonDeductible = line->ValueNonDeductibleVAT();
  for (int k = 1; k <= 5; ++k)
    insert.AddDoubleField(QStringLiteral("Value Non Deductible VAT") + Suffix(k), ListValue(nonDeductible, k), 4);
  insert.AddDoubleField(QStringLiteral("Applied VAT Rate"), has("AppliedVATRate") ? line->AppliedVATRate() : 0.0, 4);
  insert.AddStringField(QStringLiteral("Applied VAT Code"), orBlank(text("AppliedVATCode")));
  insert.AddStringField(QStringLiteral("Country Applied VAT Rate"), orBlank(text("CountryAppliedVAT")));
  QString exemption = orBlank(text("ExemptionReason"));
  if (exemption.size() > 240) exemption = exemption.left(237) + QStringLiteral("...");
  insert.AddStringField(QStringLiteral("Exemption Reason"), exemption);
  if (!text("GoodType").isEmpty()) insert.AddStringField(QStringLiteral("GoodType"), text("GoodType"));
  if (!text("ItemType").isEmpty()) insert.AddStringField(QStringLiteral("ItemType"), text("ItemType"));
  if (!text("LineFlowType").isEmpty()) insert.AddStringField(QStringLiteral("TransactionType"), text("LineFlowType"));
  const auto reversed = line->VATReversed();
  for (int k = 1; k <= 5; ++k)
    insert.AddDoubleField(QStringLiteral("VATReversed") + (k == 1 ? QString() : QString::number(k)), ListValue(reversed, k), 4);
  if (!text("LineVATCode").isEmpty()) insert.AddStringField(QStringLiteral("LineVATCode"), text("LineVATCode").trimmed());
  if (!text("AccountNumber").trimmed().isEmpty())
    insert.AddStringField(QStringLiteral("AccountNumber"), text("AccountNumber").trimmed());
  for (const char* name : {"AccountNumberVAT", "AccountNumberDeductVAT", "AccountNumberNonDeductVAT", "AccountNumberReversedVAT"})
    if (!text(name).trimmed().isEmpty()) insert.AddUnicodeStringField(QString::fromLatin1(name), text(name).trimmed());
  if (!text("LineGenericVATCode").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("GenericVATCode"), text("LineGenericVATCode"));
  if (!text("ServiceCode").isEmpty()) insert.AddStringField(QStringLiteral("ServiceCode"), text("ServiceCode"));
  const QString referenceNumber = Rows.HeaderText(QStringLiteral("ReferenceInvoiceNumber"));
  if (!referenceNumber.isEmpty()) insert.AddStringField(QStringLiteral("ReferenceInvoiceNumber"), referenceNumber);
  const QString referenceDate = Rows.HeaderText(QStringLiteral("ReferenceInvoiceDate"));
  if (!referenceDate.isEmpty()) insert.AddDateField(QStringLiteral("ReferenceInvoiceDate"), ParseISOOrDottedDate(referenceDate));
  if (has("ReferenceTaxableBasis")) insert.AddDoubleField(QStringLiteral("ReferenceTaxableBasis"), line->ReferenceTaxableBasis(), 4);
  if (has("ReferenceVAT")) insert.AddDoubleField(QStringLiteral("ReferenceVAT"), line->ReferenceVAT(), 4);
  if (has("CountryMainTransaction"))
    insert.AddUnicodeStringField(QStringLiteral("CountryMainTransaction"), text("CountryMainTransaction"));
  int transactionID = 0;
  if (has("TransactionID")) {
    try {
      transactionID = line->TransactionID();
    } catch (const Exception&) {
      transactionID = 0;
    }
  }
  insert.AddIntegerField(QStringLiteral("TransactionID"), transactionID);
  if (has("Quantity")) insert.AddDoubleField(QStringLiteral("Quantity"), line->Quantity(), 4);
  if (!text("Unit").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("Unit"), text("Unit"));
  if (!text("ItemIdentifier").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("ItemIdentifier"), text("ItemIdentifier"));
  if (has("Flow")) {
    const QString flow = text("Flow").toUpper();
    if (flow == QLatin1String("IN")) insert.AddIntegerField(QStringLiteral("Flow"), 2);
    if (flow == QLatin1String("OUT")) insert.AddIntegerField(QStringLiteral("Flow"), 1);
  }
  int reverseCharge = 0;
  if (has("ReverseChargeDocument")) {
    bool ok = false;
    reverseCharge = text("ReverseChargeDocument").trimmed().toInt(&ok);
    if (!ok) reverseCharge = 0;
  }
  insert.AddIntegerField(QStringLiteral("ReverseChargeDocument"), reverseCharge);
  if (has("ExtraDocumentData"))
    insert.AddUnicodeStringField(QStringLiteral("ExtraDocumentData"), line->FindChildNode(QStringLiteral("ExtraDocumentData"))->XML());

  TWarehouseQuery& q = m.GenericEngineWarehouseUpdate();
  q.SetParamCheck(false);
  Rows.Insert(insert, q);
  Rows.InvoiceLineIDs[Index] = Rows.ReadIdentity(QStringLiteral("Invoice Lines"));
}
