#pragma once
// The exchange rate between two currencies as conversions and checks need it: the stored rate
// of the pair, else the inverse of the stored reverse rate, else the product of two legs over
// EUR, USD or CHF; and whether a recent enough rate exists, found the same ways. The stored
// rates come from the rate source (the warehouse's exchange-rate store).

#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/exchange_rates.h"

#include <QString>
#include <QStringList>

#include <memory>

class TExchangeRateFetcher {
 public:
  explicit TExchangeRateFetcher(std::shared_ptr<IExchangeRateProvider> ExchangeRateProvider)
      : FExchangeRateProvider(std::move(ExchangeRateProvider)) {}

  // Units of ToCurrency per unit of FromCurrency on the day (a whole day number); -1 when no
  // way finds a rate. An answer of the source other than -1 is passed on as found (callers use
  // a rate only when it is above 0); a stored reverse rate of 0 counts as no rate.
  double GetExchangeRate(const QString& FromCurrency, const QString& ToCurrency, int StartDate,
                         QStringList* ExchangeRateBuffer, bool CheckXDays, const QString& NameSpace);
  // The same for a moment: its time of day is dropped.
  double GetExchangeRate2(const QString& FromCurrency, const QString& ToCurrency, TDateTime StartDate,
                          QStringList* ExchangeRateBuffer, bool CheckXDays, const QString& NameSpace);
  // Whether a recent enough rate exists directly, in reverse, or for both legs over a bridge.
  bool CheckExchangeRateDate(const QString& FromCurrency, const QString& ToCurrency, TDateTime ExchangeDate,
                             QStringList* ExchangeDateBuffer, const QString& NameSpace);
  bool CheckExchangeRateDate(TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate,
                             QStringList* ExchangeDateBuffer, const QString& NameSpace);

 private:
  double DirectOrInverse(const QString& From, const QString& To, int Day, QStringList* Buffer, bool CheckXDays,
                         const QString& NameSpace);
  bool CheckDirectOrReverse(const QString& From, const QString& To, TDateTime Date, QStringList* Buffer,
                            const QString& NameSpace);

  std::shared_ptr<IExchangeRateProvider> FExchangeRateProvider;
};
