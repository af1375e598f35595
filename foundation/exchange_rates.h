#pragma once
// An exchange rate between two currencies as the warehouse keeps it, and the source of rates
// that the exchange-rate fetcher asks: the rate of exactly one pair on a day, and whether a
// recent enough rate of that pair exists. The warehouse's exchange-rate store implements the
// source; the layers below the warehouse reach the rates through it.

#include "foundation/currency.h"
#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

// One stored rate: units of ToCurrency for one unit of FromCurrency from ExchangeDate on.
class TExchangeRates {
 public:
  TExchangeRates() = default;
  TExchangeRates(TCurrency aFromCurrency, TCurrency aToCurrency, double aExchangeValue, TDateTime aExchangeDate,
                 const QString& aNameSpace)
      : FromCurrency(aFromCurrency),
        ToCurrency(aToCurrency),
        ExchangeValue(aExchangeValue),
        ExchangeDate(aExchangeDate),
        NameSpace(aNameSpace) {}
  TExchangeRates(int aID, TCurrency aFromCurrency, TCurrency aToCurrency, double aExchangeValue,
                 TDateTime aExchangeDate, const QString& aNameSpace)
      : TExchangeRates(aFromCurrency, aToCurrency, aExchangeValue, aExchangeDate, aNameSpace) {
    ID = aID;
  }
  void Assign(const TExchangeRates& Source) { *this = Source; }

  int ID = -1;
  TCurrency FromCurrency = cuNoCurrency;
  TCurrency ToCurrency = cuNoCurrency;
  double ExchangeValue = 0;
  TDateTime ExchangeDate = 0;
  QString NameSpace;
};

// The rate source. The buffers are name=value lists owned by the caller, who passes the same
// lists to every call of a run; a null buffer means no buffering.
class IExchangeRateProvider {
 public:
  virtual ~IExchangeRateProvider() = default;
  // The rate of exactly this pair on the day (a whole day number); -1 when none applies, -2 when
  // none applies and two rates of the pair share a day. With CheckXDays a rate counts only when
  // it is less than the configured number of days older than the day.
  virtual double GetExchangeRate(const QString& FromCurrency, const QString& ToCurrency, int ExchangeDate,
                                 QStringList* ExchangeRateBuffer, bool CheckXDays, const QString& NameSpace) = 0;
  // Whether the newest rate of exactly this pair on or before the moment is recent enough.
  virtual bool CheckExchangeRateDate(const QString& FromCurrency, const QString& ToCurrency, TDateTime ExchangeDate,
                                     QStringList* ExchangeDateBuffer, const QString& NameSpace) = 0;
};
