#pragma once
// Brings a reporting document's value sets into the currency of a statistical return's
// country before its lines are checked: the set in that currency moves to the front, or the
// first set is converted into it at the exchange rate of the document date. The Intrastat and
// the Extrastat check both do this.

#include "foundation/country.h"
#include "foundation/date_time.h"

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;

// Does nothing when the first value set already is in the country's currency and answers
// False. Otherwise moves or converts the sets in a copy of the document, binds that copy as
// the document (its original text stays) and answers True. A currency that no set has and no
// exchange rate reaches is recorded ("Intrastat report needed in …") and raised as "Currency
// not found <code>".
bool BringValueSetsIntoCountryCurrency(TReportingDocument& Document, TLog* Log, TCountry Country, TDateTime Date,
                                       int CompanyID, TEngineWarehouseDataModule* DataModule);
