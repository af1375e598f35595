/*
 * Turns a source that knows single stored pairs into answers for pairs it does not hold. The rate
 * path and the date-check path have the same shape: a helper tries both directions of one pair,
 * and the public method repeats that helper for two legs over each bridge currency until one
 * works. The caller's buffer and namespace go unchanged into each question to the source. The
 * fetcher itself holds nothing but the shared provider.
 */
#include "foundation/exchange_rate_fetcher.h"

#include <cmath>

namespace {

// The order is the priority: the first bridge with both legs wins, so EUR is preferred to USD and
// USD to CHF. Entries must be upper case, because IsBridgeOf compares them with upper-cased codes.
const char* const kBridges[] = {"EUR", "USD", "CHF"};

// Tells whether the bridge is already one end of the pair. Such a bridge is skipped, since one leg
// would run from a currency to itself and the other would repeat the pair already tried.
bool IsBridgeOf(const QString& Bridge, const QString& From, const QString& To) {
  return From.toUpper() == Bridge || To.toUpper() == Bridge;
}

}  // namespace

double TExchangeRateFetcher::DirectOrInverse(const QString& From, const QString& To, int Day, QStringList* Buffer,
                                             bool CheckXDays, const QString& NameSpace) {
  const double direct = FExchangeRateProvider->GetExchangeRate(From, To, Day, Buffer, CheckXDays, NameSpace);
  if (direct != -1) return direct;
  const double reverse = FExchangeRateProvider->GetExchangeRate(To, From, Day, Buffer, CheckXDays, NameSpace);
  // A reverse rate of 0 has no inverse: the pair has no rate.
  if (reverse == 0) return -1;
  // A stored reverse rate of 0.8 gives 1.25. A missing one needs no test of its own, because 1 /
  // -1 is again -1, the mark for no rate.
  return 1 / reverse;
}

double TExchangeRateFetcher::GetExchangeRate(const QString& FromCurrency, const QString& ToCurrency, int StartDate,
                                             QStringList* ExchangeRateBuffer, bool CheckXDays,
                                             const QString& NameSpace) {
  const double rate = DirectOrInverse(FromCurrency, ToCurrency, StartDate, ExchangeRateBuffer, CheckXDays, NameSpace);
  if (rate != -1) return rate;
  for (const char* bridge : kBridges) {
    const QString x = QString::fromLatin1(bridge);
    if (IsBridgeOf(x, FromCurrency, ToCurrency)) continue;
    const double first = DirectOrInverse(FromCurrency, x, StartDate, ExchangeRateBuffer, CheckXDays, NameSpace);
    const double second = DirectOrInverse(x, ToCurrency, StartDate, ExchangeRateBuffer, CheckXDays, NameSpace);
    // Both legs must exist, otherwise -1 would enter the product as if it were a rate. With 0.1
    // from the first currency to EUR and 150 from EUR to the second, the result is 15.
    if (first != -1 && second != -1) return first * second;
  }
  return -1;
}

double TExchangeRateFetcher::GetExchangeRate2(const QString& FromCurrency, const QString& ToCurrency,
                                              TDateTime StartDate, QStringList* ExchangeRateBuffer, bool CheckXDays,
                                              const QString& NameSpace) {
  // Serial 45000.75 is asked as day 45000.
  return GetExchangeRate(FromCurrency, ToCurrency, static_cast<int>(std::trunc(StartDate)), ExchangeRateBuffer,
                         CheckXDays, NameSpace);
}

bool TExchangeRateFetcher::CheckDirectOrReverse(const QString& From, const QString& To, TDateTime Date,
                                                QStringList* Buffer, const QString& NameSpace) {
  // The reverse pair is asked only when the direct one fails, so a direct hit costs one question
  // to the source.
  return FExchangeRateProvider->CheckExchangeRateDate(From, To, Date, Buffer, NameSpace) ||
         FExchangeRateProvider->CheckExchangeRateDate(To, From, Date, Buffer, NameSpace);
}

bool TExchangeRateFetcher::CheckExchangeRateDate(const QString& FromCurrency, const QString& ToCurrency,
                                                 TDateTime ExchangeDate, QStringList* ExchangeDateBuffer,
                                                 const QString& NameSpace) {
  if (CheckDirectOrReverse(FromCurrency, ToCurrency, ExchangeDate, ExchangeDateBuffer, NameSpace)) return true;
  for (const char* bridge : kBridges) {
    const QString x = QString::fromLatin1(bridge);
    if (IsBridgeOf(x, FromCurrency, ToCurrency)) continue;
    if (CheckDirectOrReverse(FromCurrency, x, ExchangeDate, ExchangeDateBuffer, NameSpace) &&
        CheckDirectOrReverse(x, ToCurrency, ExchangeDate, ExchangeDateBuffer, NameSpace))
      return true;
  }
  return false;
}

bool TExchangeRateFetcher::CheckExchangeRateDate(TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate,
                                                 QStringList* ExchangeDateBuffer, const QString& NameSpace) {
  return CheckExchangeRateDate(CurrencyToCode(FromCurrency), CurrencyToCode(ToCurrency), ExchangeDate,
                               ExchangeDateBuffer, NameSpace);
}
