#pragma once
// The factor that brings an invoice line's amounts from the document's first currency into the
// currency of a reporting country: taken from the line's own value set in that currency when
// the document carries one, else fetched from the warehouse's rates; a line for which neither
// gives a rate is recorded as a finding of the document.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "platform/xml_dom.h"

#include <QString>

class TDocumentPlaces;
class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;

// What the rate of one line is worked out from.
struct TCountryCurrencyRateLine {
  TReportingDocument* Document = nullptr;
  TLog* Log = nullptr;
  TEngineWarehouseDataModule* DataModule = nullptr;
  TDomDocument XMLDoc;  // the working DOM, for the document's currencies
  TDocumentPlaces* Places = nullptr;  // its places, for the line of a pass
  TDomNode Line;
  int LineNumber = 0;
  TDateTime TransactionDate = 0;
  TDateTime ExchangeRateDate = 0;
  TCurrency FirstCurrency = cuNoCurrency;
};

// Rate := the factor from the first currency into the country's currency at the transaction
// date (1 when they are the same). False when no rate was found: the finding "Second currency
// must be ..." is recorded, Message holds it and Rate is left at 1.
bool CheckCountryCurrencyRate(const TCountryCurrencyRateLine& Line, TCountry Country, double& Rate, QString& Message);
