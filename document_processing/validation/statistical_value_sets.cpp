/*
 * Finds which value set of a document is in the country's currency and moves it to the front, or
 * converts the first set when none is. The list of currencies is kept together with the root it
 * was read from, so several returns can share one reading. Changes are made in a parsed copy, and
 * binding that copy gives the document a new root, so a kept list no longer matches and is read
 * afresh next time.
 */
#include "document_processing/validation/statistical_value_sets.h"

#include "foundation/currency.h"
#include "foundation/error_codes.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/document_lists.h"

#include <vector>

const std::vector<TCurrency>& ValueSetCurrenciesOf(TReportingDocument& Document, TValueSetCurrencies& Read) {
  const std::shared_ptr<IXMLReportingDocument> root = Document.GetInterface();
  // A null root never counts as already read; it falls through and gives an empty list.
  if (Read.Root && Read.Root == root) return Read.Currencies;
  Read = TValueSetCurrencies();
  Read.Root = root;
  for (const auto& set : ChildElements(root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr,
                                       QStringLiteral("InvoiceValues")))
    Read.Currencies.push_back(CodeToCurrency(ChildText(set, QStringLiteral("Currency"))));
  return Read.Currencies;
}

bool BringValueSetsIntoCountryCurrency(TReportingDocument& Document, TLog* Log, TCountry Country, TDateTime Date,
                                       int CompanyID, TEngineWarehouseDataModule* DataModule, TValueSetCurrencies* Read) {
  const auto root = Document.GetInterface();
  const TCurrency target = GetCountryCurrency(Country, Date);
  TValueSetCurrencies own;
  const std::vector<TCurrency> currencies = ValueSetCurrenciesOf(Document, Read ? *Read : own);
  int h = -1;
  for (int i = 0; i < static_cast<int>(currencies.size()) && h < 0; ++i)
    if (currencies[static_cast<std::size_t>(i)] == target) h = i;
  // h is the first matching set: USD, EUR with target EUR gives 1, and no match leaves -1.
  if (h == 0) return false;

  TDomDocument dom;
  dom.LoadXml(root->OwnerDocument()->XML());
  dom.RaiseWhereOutOfMemory();
  if (h < 0) {
    if (!Document.ConvertValuesToCurrency(dom, 0, target, Date, DataModule, Log, true, QString())) {
      AddError(Document, Log, etINTRACURR, QString(), QString(),
               QStringLiteral("Intrastat report needed in %1, but no %2 available.")
                   .arg(CountryToCode(Country), CurrencyToCode(target)),
               etError, QString());
      // Raising here skips the binding below, so the copy is dropped.
      throw Exception(QStringLiteral("Currency not found ") + CurrencyToCode(target));
    }
  } else if (h == 1 && currencies.size() >= 3 && currencies[2] == target &&
             DataModule && TDocumentLists(*DataModule).GetCurrencyPriority(CompanyID) == 3) {
    // With USD, EUR, EUR and target EUR, h is 1, yet priority 3 picks the third set.
    Document.MoveValueSet(dom, 2, false, Log);
  } else {
    Document.MoveValueSet(dom, h, false, Log);
  }
  Document.SetInterface(ReportingDocumentFromXMLText(dom.Xml()));
  return true;
}
