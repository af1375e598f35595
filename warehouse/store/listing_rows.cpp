#include "warehouse/store/listing_rows.h"

#include "foundation/country.h"
#include "foundation/ec_listing_period.h"
#include "sql/query.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/stored_document_rows.h"

namespace {

using TInvoiceProperties = IXMLReportingDocument_InvoiceProperties;

// The partner's VAT number in the company data of the invoice, for the two-letter country cv.
QString VATNumberFromCompanyData(const std::shared_ptr<IXMLCompanyData>& Data, const QString& cv, bool CustomerSide) {
  const auto numbers = Data->VATNumber();
  if (numbers->Count() == 0) return CustomerSide ? cv.toUpper() + QStringLiteral("_NotAvailable") : QString();
  const QString prefix = cv.left(2).toUpper();
  for (int i = 0; i < numbers->Count(); ++i) {
    const auto entry = numbers->Items(i);
    const QString number = ChildElementText(entry, QStringLiteral("VATNumber"));
    if (ChildElementText(entry, QStringLiteral("VATNumberCountry")).toUpper() == prefix || number.toUpper().startsWith(prefix))
      return number.isEmpty() ? cv.toUpper() + QStringLiteral("_NotAvailable") : number;
  }
  return QString();
}

// The VAT number under which an EC sales listing line lists its partner: its own VATNumber, else
// the customer's (listing type 0) or the supplier's number in the country the invoice names.
QString ListingVATNumber(TStoredDocumentRows& Rows, const std::shared_ptr<IXMLReportingDocument_QuarterlySalesListing>& Line,
                         int ListingType) {
  const QString own = ChildElementText(Line, QStringLiteral("VATNumber")).trimmed();
  if (!own.isEmpty()) return own;
  const bool customerSide = ListingType == 0;
  const QString dataName = customerSide ? QStringLiteral("CustomerData") : QStringLiteral("SupplierData");
  const auto data = std::dynamic_pointer_cast<IXMLCompanyData>(Rows.HeaderElement(dataName));

  TCompanyStore companies(Rows.Module);
  int& sideID = customerSide ? Rows.CustomerCompanyID : Rows.SupplierCompanyID;
  sideID = companies.FindCompanyID(Rows.HeaderText(customerSide ? QStringLiteral("CustomerID") : QStringLiteral("SupplierID")),
                                   Rows.TransactionDate, Rows.UserID);
  if (sideID == -1) sideID = companies.FindCompanyID(ChildElementText(data, QStringLiteral("UserID")), Rows.TransactionDate, Rows.UserID);
  if (sideID == -1) return QString();

  const QString cv = Rows.HeaderText(customerSide ? QStringLiteral("CountryVATNumberUsedByCustomer")
                                                  : QStringLiteral("CountryVATNumberUsedBySupplier"));
  if (!data) return cv.size() > 2 ? cv : QString();
  TCompanyRecordStore records(Rows.Module);
  if (cv.isEmpty()) {
    const QString number = records.GetCompanyVATNumber(sideID, records.GetCompanyCountry(Rows.CustomerCompanyID));
    return number.isEmpty() ? QStringLiteral("Not Available") : number;
  }
  if (cv.size() > 2) return cv;
  try {
    return VATNumberFromCompanyData(data, cv, customerSide);
  } catch (const Exception&) {
    return records.GetCompanyVATNumber(sideID, CodeToCountry(cv, laNoCountry));
  }
}

// The elements of a list of the root, when the document has any; counted once, before its rows.
template <class List>
int Count(const std::shared_ptr<IXMLReportingDocument>& Root, const char* Name, const std::shared_ptr<List>& Items) {
  return HasChildElement(Root, Name) ? Items->Count() : 0;
}

}  // namespace

void WriteQuarterlySalesListingRows(TStoredDocumentRows& Rows) {
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto list = Rows.Root->QuarterlySalesListing();
  const int count = Count(Rows.Root, "QuarterlySalesListing", list);
  for (int i = 0; i < count; ++i) {
    const auto line = list->Items(i);
    const QString countryText = ChildElementText(line, QStringLiteral("QuarterlySalesListingCountry"));
    const TCountry country = CodeToCountry(countryText, laNoCountry);
    if (country == laNoCountry) continue;
    const int listingType = ChildValueOr(line, "ListingType", [&] { return line->ListingType(); }, 0);
    const QString vatNumber = ListingVATNumber(Rows, line, listingType);
    int lineType = 1;
    if (HasChildElement(line, "Triangulation")) {
      lineType = ChildValueOr(line, "Triangulation", [&] { return line->Triangulation() ? 2 : 1; }, 1);
    } else {
      lineType = ChildValueOr(line, "ListingLineType", [&] { return line->ListingLineType(); }, 1);
    }
    double amount = 0;
    try {
      amount = ChildNumber(line, "Amount", [&] { return line->Amount(); });
    } catch (const Exception&) {
      // The amount of the invoice stands for a listing amount that is no number.
      const auto properties = std::dynamic_pointer_cast<IXMLReportingDocument_InvoiceProperties>(Rows.Properties());
      if (!Rows.HeaderElement(QStringLiteral("InvoiceValues"))) throw;
      const auto values = properties->InvoiceValues()->Items(0);
      amount = ChildNumber(values, "TotalValueExclVAT", [&] { return values->TotalValueExclVAT(); });
    }
    QString key;
    try {
      key = GetECListingPeriodKey(Rows.UserID, country, vatNumber, Rows.CorrectionFlag ? Rows.OriginalTransactionDate : Rows.TransactionDate);
    } catch (const Exception&) {
      key.clear();
    }
    TInsertQuery insert(QStringLiteral("Quarterly Sales Listing"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), countryText);
    insert.AddUnicodeStringField(QStringLiteral("VAT Number Customer"), vatNumber);
    insert.AddIntegerField(QStringLiteral("ListingLineType"), lineType);
    insert.AddDoubleField(QStringLiteral("Amount"), amount, 4);
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"), Rows.ProducingLineID([&] { return line->ProducedByInvoiceItem(); }));
    insert.AddIntegerField(QStringLiteral("ListingType"), listingType);
    insert.AddStringField(QStringLiteral("VATNr_EC_Corr_ID"), key);
    insert.AddIntegerField(QStringLiteral("CorrectionType"), Rows.CorrectionFlag ? 1 : 0);
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}

void WriteCustomerListingRows(TStoredDocumentRows& Rows) {
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto list = Rows.Root->CutomerListing();
  const int count = Count(Rows.Root, "CutomerListing", list);
  for (int i = 0; i < count; ++i) {
    const auto line = list->Items(i);
    const QString countryText = ChildElementText(line, QStringLiteral("CustomerListingCountry"));
    if (CodeToCountry(countryText, laNoCountry) == laNoCountry) continue;
    const QString vatNumber = ChildElementText(line, QStringLiteral("VATNumberCustomer"));
    TInsertQuery insert(QStringLiteral("Customer Listing"), db);
    insert.AddIntegerField(QStringLiteral("Document ID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), countryText);
    insert.AddUnicodeStringField(QStringLiteral("VAT Number Customer"), vatNumber.trimmed().isEmpty() ? QStringLiteral(" ") : vatNumber);
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"), Rows.ProducingLineID([&] { return line->ProducedByInvoiceItem(); }));
    insert.AddIntegerField(QStringLiteral("ListingType"), ChildValueOr(line, "ListingType", [&] { return line->ListingType(); }, 0));
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}

void WriteReverseChargeListingRows(TStoredDocumentRows& Rows) {
  const TDatabaseType db = Rows.Module.GetDatabaseType();
  const auto list = Rows.Root->ReverseChargeListing();
  const int count = Count(Rows.Root, "ReverseChargeListing", list);
  for (int i = 0; i < count; ++i) {
    const auto line = list->Items(i);
    const QString countryText = ChildElementText(line, QStringLiteral("ReverseChargeListingCountry"));
    if (CodeToCountry(countryText, laNoCountry) == laNoCountry) continue;
    const QString vatNumber = ChildElementText(line, QStringLiteral("VATNumberCustomer"));
    TInsertQuery insert(QStringLiteral("ReverseChargeListing"), db);
    insert.AddIntegerField(QStringLiteral("DocumentID"), Rows.DocumentID);
    insert.AddUnicodeStringField(QStringLiteral("Country"), countryText);
    insert.AddUnicodeStringField(QStringLiteral("VATNumberCustomer"), vatNumber.trimmed().isEmpty() ? QStringLiteral(" ") : vatNumber);
    insert.AddIntegerField(QStringLiteral("ProducedByInvoiceLineID"), Rows.ProducingLineID([&] { return line->ProducedByInvoiceItem(); }));
    insert.AddIntegerField(QStringLiteral("ListingType"), ChildValueOr(line, "ListingType", [&] { return line->ListingType(); }, 0));
    insert.AddUnicodeStringField(QStringLiteral("Currency"), ChildElementText(line, QStringLiteral("Currency")));
    insert.AddDoubleField(QStringLiteral("TaxableBasis"), ChildValueOr(line, "TaxableBasis", [&] { return line->TaxableBasis(); }, 0.0), 4);
    insert.AddDoubleField(QStringLiteral("VATReversed"), ChildValueOr(line, "VATReversed", [&] { return line->VATReversed(); }, 0.0), 4);
    Rows.Insert(insert, Rows.Module.GenericEngineWarehouseUpdate());
  }
}
