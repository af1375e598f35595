/*
 * Reads single values of a document and falls back to a fixed value when that fails. ChildText
 * turns a missing document or element into an exception, which the date and reporter code readers
 * catch. Each catch block hands the exception to PassOnResourceFailure before it uses its
 * fallback. The two currency options go straight to the warehouse and have no fallback here.
 */
#include "document_processing/autofill/document_accessors.h"

#include "foundation/date_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "document_processing/validation/document_places.h"
#include "reporting_document/binding/reporting_company.h"
#include "reporting_document/document/reporting_document.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/document_lists.h"

#include <exception>

namespace {

// The text of the named child of the node; raises when it is missing or holds more than text.
QString ChildText(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  // Callers may pass a null node without testing it; it ends in the same catch block as a missing
  // element.
  if (!Node) throw Exception(QStringLiteral("No document"));
  const auto child = Node->FindChildNode(Name);
  if (!child) throw Exception(QStringLiteral("Element \"%1\" not found").arg(Name));
  return child->Text();
}

}  // namespace

int GetCurrencyPriority(int CompID, TEngineWarehouseDataModule& DataModule) {
  return TDocumentLists(DataModule).GetCurrencyPriority(CompID);
}

int GetUseFirstCurrencyIfValid(int CompID, TEngineWarehouseDataModule& DataModule) {
  return TDocumentLists(DataModule).GetUseFirstCurrencyIfValid(CompID);
}

TDateTime GetTransactionDate(TReportingDocument& Document) {
  try {
    return ParseISOOrDottedDate(ChildText(Document.GetInterface(), QStringLiteral("TransactionDate")));
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    return 0;
  }
}

TDateTime GetExchangeRateDate(TReportingDocument& Document) {
  try {
    const auto root = Document.GetInterface();
    const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
    // Without InvoiceProperties a null node is passed on, ChildText raises, and the result is the
    // same -1 as for a missing date.
    return ParseISOOrDottedDate(ChildText(properties, QStringLiteral("ExchangeRateDate")));
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    return -1;
  }
}

void GetXMLReporterID(TReportingDocument& Document, QString& Text) {
  try {
    Text = ChildText(Document.GetInterface(), QStringLiteral("ReporterID"));
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    // Text belongs to the caller, so an earlier value must not survive a failed read.
    Text.clear();
  }
}

QString GetZarnUUID(TReportingDocument& Document) {
  QString result;
  try {
    const auto root = Document.GetInterface();
    if (!root) return result;
    if (const auto uuid = root->FindChildNode(QStringLiteral("ZarnUUID"))) result = uuid->Text().trimmed();
    // The second spelling is tried both when the first element is missing and when it is blank.
    if (result.isEmpty())
      if (const auto upper = root->FindChildNode(QStringLiteral("ZARNUUID"))) result = upper->Text().trimmed();
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
  }
  return result;
}

TCountry GetCountryOfUsedVATNumber(bool FlowOut, const TDomDocument& XMLDoc, int CompanyID,
                                   TEngineWarehouseDataModule* DataModule, bool CheckCompany) {
  TDocumentPlaces places(XMLDoc);
  return GetCountryOfUsedVATNumber(FlowOut, places, CompanyID, DataModule, CheckCompany);
}

TCountry GetCountryOfUsedVATNumber(bool FlowOut, TDocumentPlaces& Places, int CompanyID,
                                   TEngineWarehouseDataModule* DataModule, bool CheckCompany) {
  TCountry result = laNoCountry;
  try {
    const TDomNode used = Places.Find(
        FlowOut ? QStringLiteral("./ReportingDocument/InvoiceProperties/CountryVATNumberUsedBySupplier")
                : QStringLiteral("./ReportingDocument/InvoiceProperties/CountryVATNumberUsedByCustomer"));
    // Only the first two characters count, so BE0123456789 gives the country of BE. A code that is
    // not known leaves laNoCountry.
    if (!used.IsNull() && !used.Text().isEmpty()) result = CodeToCountry(used.Text().left(2), laNoCountry);
    if (CheckCompany) {
      // This is caught below; without a data module the country read from the document is then the
      // result.
      if (!DataModule) throw Exception(QStringLiteral("No warehouse data module"));
      TReportingCompany company;
      TCompanyStore(*DataModule).GetCompany(CompanyID, &company);
      const TCountry home = CodeToCountry(company.GetInterface()->Country(), laNoCountry);
      if (result == laNoCountry) result = home;
      // With home BE and a used number from FR, FR stays only if the company has an FR
      // registration of type 1; otherwise the result is BE. The registration is tested first
      // because GetVATNumber is dereferenced.
      const bool keep = company.HasVATNumberInCountry(result) &&
                        (company.GetVATNumber(result)->VATNumberType() == QLatin1String("1") || result == home);
      if (!keep) result = home;
    }
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    // The stored country also replaces one that was already read from the document before the
    // failure.
    if (CompanyID != -1 && DataModule) result = TCompanyRecordStore(*DataModule).GetCompanyCountry(CompanyID);
  }
  return result;
}
