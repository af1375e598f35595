#pragma once
// Brings a reporting document's value sets into the currency of a statistical return's
// country before its lines are checked: the set in that currency moves to the front, or the
// first set is converted into it at the exchange rate of the document date. The Intrastat and
// the Extrastat check both do this.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"

#include <memory>
#include <vector>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLReportingDocument;

// The currencies of a document's value sets, read once from the binding they stand in, for the
// statistical returns of the document checked one after the other (each return asks them; a
// return that binds the document anew makes the next read them from the new binding).
struct TValueSetCurrencies {
  std::shared_ptr<IXMLReportingDocument> Root;  // kept, so that no later binding takes its place
  std::vector<TCurrency> Currencies;
};
// The currencies of the document's value sets as it is bound now.
const std::vector<TCurrency>& ValueSetCurrenciesOf(TReportingDocument& Document, TValueSetCurrencies& Read);

// Does nothing when the first value set already is in the country's currency and answers
// False. Otherwise moves or converts the sets in a copy of the document, binds that copy as
// the document (its original text stays) and answers True. A currency that no set has and no
// exchange rate reaches is recorded ("Intrastat report needed in …") and raised as "Currency
// not found <code>".
// Read, when given, holds what the returns checked before read of the value sets.
bool BringValueSetsIntoCountryCurrency(TReportingDocument& Document, TLog* Log, TCountry Country, TDateTime Date,
                                       int CompanyID, TEngineWarehouseDataModule* DataModule,
                                       TValueSetCurrencies* Read = nullptr);
