#pragma once
// The warehouse's exchange rates (table ExchangeRates): a rate of a currency pair applies from
// its day until the next rate of the same pair and name space. The store serves the fetcher of
// the validation as its rate source and keeps the table for the forms that maintain rates.

#include "foundation/exchange_rates.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using TExchangeRatesList = std::vector<std::unique_ptr<TExchangeRates>>;

class TExchangeRateStore : public IExchangeRateProvider {
 public:
  explicit TExchangeRateStore(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // The rate of the pair that applies on the day. Buffered answers are kept only for days on
  // which the rate also passes the age test, so a buffered answer holds with and without it.
  double GetExchangeRate(const QString& FromCurrency, const QString& ToCurrency, int ExchangeDate,
                         QStringList* ExchangeRateBuffer, bool CheckXDays, const QString& NameSpace) override;
  bool CheckExchangeRateDate(const QString& FromCurrency, const QString& ToCurrency, TDateTime ExchangeDate,
                             QStringList* ExchangeDateBuffer, const QString& NameSpace) override;
  bool CheckExchangeRateDate(TCurrency FromCurrency, TCurrency ToCurrency, TDateTime ExchangeDate,
                             QStringList* ExchangeDateBuffer, const QString& NameSpace);

  // Clears the list and adds the stored rates (never those of rate -1), optionally only of a
  // pair, from a day on and of a name space; ordered by pair, day and name space.
  void GetExchangeRates(TExchangeRatesList& ExchangeRatesObjectList, bool flgFilters, const QString& Currency1,
                        const QString& Currency2, TDateTime ExchangeDate, const QString& NameSpace);
  // Appends the rate with that ID.
  void GetExchangeRateFromID(int ID, TExchangeRatesList& ExchangeRatesObjectList);
  void AddDataSetFieldsToTExchangeRate(TADOQuery& dataSetToUse, TExchangeRates& ExchRa);
  // Finds the stored row of the same pair, day and name space.
  bool ExchangeRateExists(int& ID, const TExchangeRates& ExchangeRate);
  // Inserts the rate, or updates the row IDtoUse (or the stored row of the same pair, day and
  // name space when IDtoUse is -1). The rate is stored with the column's full precision. False
  // for a currency without code and for a failing statement (logged).
  bool SaveExchangeRate(const TExchangeRates& ExchangeRateObject, int IDtoUse);
  bool DeleteExchangeRate(int IDToDelete);
  bool DeleteExchangeRates();
  // The newest day of any stored rate, 0 when there is none.
  TDateTime GetLatestExchangeRateDate();

  // The number of days after which a rate counts as too old: the setting
  // rsCheckExchangeRatesOlderThanXdays, or its default when it is empty or no number.
  static double RateAgeLimitDays();

 private:
  TEngineWarehouseDataModule& fModule;
};
