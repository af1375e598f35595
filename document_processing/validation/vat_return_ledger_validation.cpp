/*
 * Checks VAT-return box lines and ledger lines by reading the fields they depend on; a missing or
 * invalid value leaves a row in the error log. A box line takes a single read. A ledger goes
 * through its type, its counterparty, the rule of its country and then the reads this rule lists,
 * first on the invoice properties and then on each invoice line. An unknown counterparty raises an
 * exception, while the other findings are recorded and let the caller go on.
 */
#include "document_processing/validation/vat_return_ledger_validation.h"

#include "foundation/country.h"
#include "foundation/error_codes.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/field_values.h"
#include "warehouse/master_data/company_store.h"

#include <vector>

namespace {

// Which ledgers a field is read for.
enum class TLedgerSide { Both, Sales, Purchase };

struct TLedgerRead {
  TXMLField Field;
  const char* Context;
  TLedgerSide Side = TLedgerSide::Both;
};

// What a ledger of one country needs of the document.
struct TLedgerCountryRule {
  TCountry Country;
  bool NeedsInvoiceLines;
  std::vector<TLedgerRead> OnInvoiceProperties;
  std::vector<TLedgerRead> OnEachLine;
};

// The order of the entries is the order in which findings are recorded. An entry without a side is
// read for both. A country has at most one row; one without a row, such as Italy, gets no further
// reads.
const std::vector<TLedgerCountryRule>& LedgerCountryRules() {
  static const std::vector<TLedgerCountryRule> rules = {
      {laNL, true, {}, {{xfDescription, "NL Checking Description"}}},
      {laFR, false, {},
       {{xfAppliedVATCode, "FR Checking Applied VAT Code"},
        {xfLineFlowType, "FR Checking Flow Type", TLedgerSide::Purchase}}},
      {laIE, false, {{xfDocumentType, "IE Document Type", TLedgerSide::Sales}},
       {{xfLineFlowType, "IE Checking Flow Type"},
        {xfItemType, "IE Checking Item Type"},
        {xfAppliedVATCode, "IE Checking Applied VAT Code"}}},
      {laAT, true,
       {{xfInvoiceNumber, "AT Checking Invoice Number"},
        {xfInvoiceDate, "AT Checking Invoice Date"},
        {xfDocumentType, "AT Checking Document Type"}},
       {{xfAppliedVATCode, "AT Checking Applied VAT Code"}, {xfLineFlowType, "AT Checking Flow Type"}}},
      {laES, false, {}, {{xfLineFlowType, "ES Checking Flow Type"}}},
      {laDE, true,
       {{xfInvoiceNumber, "DE Checking Invoice Number"},
        {xfInvoiceDate, "DE Checking Invoice Date"},
        {xfDocumentType, "DE Checking Document Type"}},
       {{xfAppliedVATCode, "DE Checking Applied VAT Code"}, {xfLineFlowType, "DE Checking Flow Type"}}},
      {laSE, false, {}, {{xfLineFlowType, "SE Checking Flow Type"}, {xfAppliedVATCode, "SE Checking Applied VAT Code"}}},
      {laCZ, true,
       {{xfInvoiceNumber, "CZ Checking Invoice Number"}, {xfInvoiceDate, "CZ Checking Invoice Date"}},
       {{xfAppliedVATCode, "CZ Checking Applied VAT Code"},
        {xfVATReversed, "CZ Checking VAT Reversed", TLedgerSide::Purchase}}},
      {laPL, false, {},
       {{xfLineFlowType, "PL Checking Flow Type"}, {xfAppliedVATCode, "PL Checking Applied VAT Code", TLedgerSide::Sales}}},
  };
  return rules;
}

}  // namespace

void ValidateVATReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& VATReturn) {
  if (!Log || !VATReturn) return;
  ReadFieldValue(Document, xfBoxType, VATReturn, Log, QStringLiteral("VAT Return Validation"));
}

void ValidateLedger(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Ledger,
                    TEngineWarehouseDataModule* DataModuleToUse, TLedgerLineReads* Reads) {
  if (!Log || !Ledger) return;
  ReadFieldValue(Document, xfLedgerType, Ledger, Log, QStringLiteral("Ledger Validation"));

  const auto root = Document.GetInterface();
  const std::shared_ptr<IXMLNode> properties = root->FindChildNode(QStringLiteral("InvoiceProperties"));
  const QString typeText = ChildText(Ledger, QStringLiteral("LedgerType"));
  // This form serves the counterparty check, the text as written serves the country's reads. A
  // type of " p" thus needs a known supplier but makes no read meant for purchases only.
  const QString type = typeText.trimmed().toUpper();
  // A party is not unknown when the document has its data element, even an empty one, or when
  // there is no warehouse to ask. Otherwise its code is looked up for the transaction date, with
  // -1 as the answer for not found.
  auto unknown = [&](const char* data, const char* id) {
    if (HasChild(properties, QLatin1String(data)) || !DataModuleToUse) return false;
    return TCompanyStore(*DataModuleToUse)
               .GetCompanyID(ChildText(properties, QLatin1String(id)), Document.GetTransactionDate(), -1) == -1;
  };
  if ((type == QLatin1String("S") || type == QLatin1String("1")) && unknown("CustomerData", "CustomerID"))
    throw Exception(QStringLiteral("Unknown customer for sales ledger."));
  if ((type == QLatin1String("P") || type == QLatin1String("2")) && unknown("SupplierData", "SupplierID"))
    throw Exception(QStringLiteral("Unknown customer for purchase ledger."));

  const QString countryText = ChildText(Ledger, QStringLiteral("LedgerCountry"));
  // A code that cannot be converted gives laNoCountry, which no row carries, so the function ends
  // at the missing rule.
  const TCountry country = CodeToCountry(countryText, laNoCountry);
  const TLedgerCountryRule* rule = nullptr;
  for (const TLedgerCountryRule& candidate : LedgerCountryRules())
    if (candidate.Country == country) rule = &candidate;
  if (!rule) return;

  // This comes before the header reads, so a German ledger without invoice lines yields this one
  // finding and no missing invoice number or date.
  if (rule->NeedsInvoiceLines && !HasChild(properties, QStringLiteral("InvoiceLines"))) {
    AddError(Document, Log, etINVLINES, QString(), QString(), QStringLiteral("No invoice lines found for ") + countryText,
             etError, QStringLiteral("No invoice lines found"));
    return;
  }
  // The sides compare the ledger type exactly as written.
  const bool sales = typeText == QLatin1String("S") || typeText == QLatin1String("1");
  const bool purchase = typeText == QLatin1String("P") || typeText == QLatin1String("2");
  // True where the read found a valid value (or was not made for the side).
  auto read = [&](const TLedgerRead& r, const std::shared_ptr<IXMLNode>& parent) {
    // A read not meant for this side counts as found, so it does not keep the line reads from
    // being remembered below.
    if ((r.Side == TLedgerSide::Sales && !sales) || (r.Side == TLedgerSide::Purchase && !purchase)) return true;
    return ReadFieldValue(Document, r.Field, parent, Log, QLatin1String(r.Context)).isValid();
  };
  // These results are not remembered, so two German ledgers record a missing invoice number twice.
  for (const TLedgerRead& r : rule->OnInvoiceProperties) read(r, properties);
  // The reads of the lines depend on nothing but the country's row and the sides.
  const std::tuple<int, bool, bool> key{static_cast<int>(country), sales, purchase};
  if (Reads && Reads->Clean.count(key) != 0) return;
  bool clean = true;
  // The call to read stands before && so that it is made even after an earlier failure; the other
  // way round, findings after the first would be lost.
  for (const auto& line : ChildElements(properties, QStringLiteral("InvoiceLines")))
    for (const TLedgerRead& r : rule->OnEachLine) clean = read(r, line) && clean;
  if (Reads && clean) Reads->Clean.insert(key);
}
