#pragma once
// The value sets of a reporting document (one set of amounts per currency: the k-th
// InvoiceValues with the k-th amount of every line, Intrastat and Extrastat detail) converted
// into another currency at a rate of the warehouse, moved to the front or the end, and sets of
// currencies to ignore pushed out of the first three places; and the rate fetch that the
// conversion and the auto-fill pass share.

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "platform/xml_dom.h"

#include <QString>

class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;

// The rate that turns FromCurrency amounts into ToCurrency amounts at ExchangeDate, through the
// warehouse's rates and the document's rate caches. Rate is 1 first and stays 1 when the
// result is false: automatic conversion is off, the age check failed (recorded as a finding)
// or no positive rate exists.
bool FetchExchangeRate(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule* DataModule,
                       TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate, double& Rate,
                       const QString& NameSpace);

// Converts value set SetIndex (from 0) of XMLDoc into ToCurrency; with KeepOriginal the
// unconverted set is kept as a new last set. False when the set already is in that currency,
// when no rate was found, or on any failure (changes made before a failure stay).
bool ConvertValuesToCurrency(TReportingDocument& Document, TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency,
                             TDateTime ExchangeDate, TEngineWarehouseDataModule* DataModule, TLog* Log,
                             bool KeepOriginal, const QString& NameSpace);

// Moves value set SetIndex to the front (or to the end). The base and tax line infos of a line
// are not moved: the set's and the target set's infos exchange their texts. A set already at
// the target place stays. False when a DOM operation fails.
bool MoveValueSet(TDomDocument& XMLDoc, int SetIndex, bool ToEnd);

// With more than three value sets, a set among the first three whose currency code has "X" as
// its third letter goes to the end. Always true.
bool MoveIgnoredCurrencySetsToEnd(TDomDocument& XMLDoc);
