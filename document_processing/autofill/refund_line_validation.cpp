/*
 * Checks a refund line against the document and the warehouse, and separately looks for a supplier
 * invoice number that was already used. RefundValidation stops at the first broken rule by
 * throwing an Exception, in the order reporter's VAT countries, currency, document type and
 * description language. It can also change the line, because it clears a description that is not
 * needed. The language table is built on first use and shared by all later calls.
 */
#include "document_processing/autofill/refund_line_validation.h"

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/date_utils.h"
#include "foundation/eu_membership.h"
#include "platform/exception.h"
#include "document_processing/autofill/document_accessors.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "reporting_document/document/reporting_document.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QDate>
#include <QStringList>

#include <map>

namespace {

// The languages a refund description may be written in, by refunding country; a country
// without a row accepts any language.
const std::map<QString, QStringList>& DescriptionLanguages() {
  static const std::map<QString, QStringList> table = [] {
    std::map<QString, QStringList> t;
    auto add = [&](std::initializer_list<const char*> countries, std::initializer_list<const char*> languages) {
      QStringList list;
      for (const char* l : languages) list << QLatin1String(l);
      // Every country code in a row gets its own copy of the list, and the lookup needs the exact
      // code: "FRCO" is found through its own entry, not through "FR".
      for (const char* c : countries) t[QLatin1String(c)] = list;
    };
    add({"BE"}, {"FR", "NL", "DE"});
    add({"DK"}, {"DA", "DE", "EN"});
    add({"NL"}, {"NL", "DE", "EN"});
    add({"FR", "FRMO", "FRCO", "FRDO"}, {"FR", "EN"});
    add({"LU"}, {"FR", "DE", "EN"});
    add({"IT"}, {"IT", "FR", "EN"});
    add({"IE"}, {"GA", "EN"});
    add({"FI"}, {"FI", "SV", "EN"});
    add({"AT"}, {"DE", "EN"});
    add({"GB"}, {"EN"});
    add({"PT"}, {"PT", "EN"});
    add({"ES", "ESGC", "ESAN", "ESCM"}, {"ES", "EN"});
    add({"GR", "GRAT", "GREZ"}, {"EL", "GR", "FR", "EN"});
    add({"DE"}, {"DE", "EN"});
    add({"SE"}, {"SV", "DE", "EN"});
    add({"BG"}, {"BG", "EN"});
    add({"CY"}, {"EL", "TR", "EN"});
    add({"CZ"}, {"CS"});
    add({"EE"}, {"ET", "EN"});
    add({"HU"}, {"HU", "EN"});
    add({"LV"}, {"LV", "EN"});
    add({"LT"}, {"LT", "EN"});
    add({"MT"}, {"MT", "EN"});
    add({"PL"}, {"PL", "EN"});
    add({"SK"}, {"SK", "DE", "EN"});
    add({"SI"}, {"SL", "EN"});
    return t;
  }();
  return table;
}

void CheckLanguage(TCountry Refunding, const QString& Language) {
  const auto found = DescriptionLanguages().find(CountryToCode(Refunding));
  if (found == DescriptionLanguages().end()) return;
  // The language is trimmed and upper-cased first, so " fr " passes for Belgium. An empty language
  // fails for every country that has a row.
  if (!found->second.contains(Language.trimmed().toUpper()))
    throw Exception(QStringLiteral("Invalid language used for the refund description."));
}

QString SupplierCountryText(TReportingDocument& Document) {
  // Each step tolerates a missing parent, so the result is an empty text when any level is absent.
  const auto root = Document.GetInterface();
  const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  const auto supplier = properties ? properties->FindChildNode(QStringLiteral("SupplierData")) : nullptr;
  const auto country = supplier ? supplier->FindChildNode(QStringLiteral("Country")) : nullptr;
  return country ? country->Text() : QString();
}

}  // namespace

bool AreBothEUMembers(TReportingDocument& Document, TCountry CountryA, TCountry CountryB) {
  // Both countries are tested on the document's transaction date, so the answer can differ between
  // documents for the same pair.
  const TDateTime date = GetTransactionDate(Document);
  return IsEUMember(CountryA, date) && IsEUMember(CountryB, date);
}

void RefundValidation(TReportingDocument& Document, TLog* Log,
                      const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundLine,
                      TEngineWarehouseDataModule& DataModule) {
  if (!Log || !RefundLine) return;
  const TCountry refundCountry = CodeToCountry(RefundLine->RefundCountry(), laNoCountry);
  const QString refundingText = RefundLine->RefundingCountry();
  const TCountry refunding = CodeToCountry(refundingText, laNoCountry);
  const auto root = Document.GetInterface();
  const auto dateNode = root ? root->FindChildNode(QStringLiteral("TransactionDate")) : nullptr;
  const TDateTime date = ParseISOOrDottedDate(dateNode ? dateNode->Text() : QString());

  // For France, Spain and Germany the condition ends before the warehouse is asked, so a reporter
  // may have a VAT number there.
  if (refunding != laFR && refunding != laES && refunding != laDE &&
      TVATNumberStore(DataModule).GetVATNumberCountries(Document.ReporterID(), date).Contains(refunding, false))
    throw Exception(
        QStringLiteral("The refunding country cannot be a country where the Reporter has a VAT number. Value is now: \"%1\"")
            .arg(refundingText));

  if (CodeToCurrency(RefundLine->Currency()) != GetCountryCurrency(refunding, date)) {
    const QString supplierCountry = SupplierCountryText(Document);
    throw Exception(QStringLiteral("For a supplier in %1, currency %2 is expected")
                        .arg(supplierCountry,
                             CurrencyToCode(GetCountryCurrency(CodeToCountry(supplierCountry, laNoCountry), date))));
  }

  // A type that cannot be read becomes 0, which the range test below refuses. Unreadable and
  // out-of-range types therefore end in the same message, with 0 or the actual value, such as 4,
  // in it.
  int documentType = 0;
  try {
    documentType = RefundLine->RefundDocumentType();
  } catch (const Exception&) {
    documentType = 0;
  }
  if (documentType < 1 || documentType > 3)
    throw Exception(QStringLiteral("No valid refund document type found. Must be an invoice or an import document. "
                                   "Value is now: \"%1\"")
                        .arg(documentType));

  const QString nature = RefundLine->NatureOfItem();
  // Goods count as described only with a non-blank description and a fitting nature: "100000" for
  // any refund country, or any code starting with "10" when the refund country is France. "103"
  // with a description therefore qualifies for France only.
  const bool describedGoods = !RefundLine->Description().trimmed().isEmpty() &&
                              (nature == QLatin1String("100000") ||
                               (nature.startsWith(QLatin1String("10")) && refundCountry == laFR));
  // Between two EU members the description of other goods is dropped and its language does not
  // matter. If either country is outside the EU, the language is checked even when the description
  // is empty.
  if (!describedGoods && AreBothEUMembers(Document, refundCountry, refunding)) {
    RefundLine->SetDescription(QString());
    return;
  }
  CheckLanguage(refunding, RefundLine->DescriptionLanguage());
}

bool IsDoubleSupplierInvoiceNumber(const QString& ReporterCode, const QString& SupplierCode,
                                   const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                   TEngineWarehouseDataModule* DataModule) {
  // An empty number is never a duplicate, and neither is an invoice where reporter and supplier
  // have the same code, ignoring case and outer spaces.
  if (SupplierInvoiceNumber.isEmpty() || ReporterCode.trimmed().toUpper() == SupplierCode.trimmed().toUpper())
    return false;
  const QDate day = SerialToDate(InvoiceDate);
  // The search covers the calendar year of the invoice: a date of 17 May 2023 gives 1 January to
  // 31 December 2023, so the same number in another year falls outside it.
  const TDateTime start = EncodeDate(day.year(), 1, 1);
  const TDateTime end = EncodeDate(day.year(), 12, 31);
  // Owns the data module created when the caller passes none. It is declared outside the if block
  // so that it lives until the check has returned; a module passed in stays with the caller.
  std::unique_ptr<TEngineWarehouseDataModule> own;
  if (!DataModule) {
    own = std::make_unique<TEngineWarehouseDataModule>();
    DataModule = own.get();
  }
  return TCompanyRecordStore(*DataModule)
      .CheckDoubleSupplierInvoiceNumber(SupplierCode, SupplierInvoiceNumber, InvoiceDate, start, end);
}
