// The exchange-rate fetcher: direct, inverse and bridged rates and age checks, over a rate
// source that answers from a table and records what it was asked, and once over the warehouse.

#include "foundation/exchange_rate_fetcher.h"

#include "foundation/date_time.h"
#include "warehouse/master_data/exchange_rate_store.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <utility>

namespace {

class TableRates : public IExchangeRateProvider {
 public:
  double GetExchangeRate(const QString& From, const QString& To, int Day, QStringList*, bool,
                         const QString&) override {
    Asked.push_back(From + u'>' + To);
    Days.insert(Day);
    const auto found = Rates.find({From, To});
    return found == Rates.end() ? -1 : found->second;
  }
  bool CheckExchangeRateDate(const QString& From, const QString& To, TDateTime, QStringList*,
                             const QString&) override {
    Asked.push_back(From + u'?' + To);
    return Recent.count({From, To}) > 0;
  }
  std::map<std::pair<QString, QString>, double> Rates;
  std::set<std::pair<QString, QString>> Recent;
  QStringList Asked;
  std::set<int> Days;
};

struct Fetcher {
  std::shared_ptr<TableRates> rates = std::make_shared<TableRates>();
  TExchangeRateFetcher fetcher{rates};
  double Rate(const char* from, const char* to) {
    return fetcher.GetExchangeRate(QString::fromLatin1(from), QString::fromLatin1(to), 41000, nullptr, false, QString());
  }
};

TEST(ExchangeRateFetcher, DirectInverseAndBridged) {
  Fetcher f;
  f.rates->Rates[{QStringLiteral("EUR"), QStringLiteral("USD")}] = 1.25;
  f.rates->Rates[{QStringLiteral("EUR"), QStringLiteral("GBP")}] = 0.8;
  EXPECT_DOUBLE_EQ(f.Rate("EUR", "USD"), 1.25);
  EXPECT_DOUBLE_EQ(f.Rate("USD", "EUR"), 0.8);
  // (1 / 0.8) * 1.25 over the euro
  EXPECT_DOUBLE_EQ(f.Rate("GBP", "USD"), 1.5625);
  // Lower-case codes reach the source as written, and EUR is still no bridge of itself.
  f.rates->Asked.clear();
  EXPECT_EQ(f.Rate("eur", "JPY"), -1);
  EXPECT_EQ(f.rates->Asked, (QStringList{"eur>JPY", "JPY>eur", "eur>USD", "USD>eur", "USD>JPY", "JPY>USD", "eur>CHF",
                                         "CHF>eur", "CHF>JPY", "JPY>CHF"}));
}

TEST(ExchangeRateFetcher, WithoutAnyRateEveryBridgeIsAskedForBothLegs) {
  Fetcher f;
  EXPECT_EQ(f.Rate("GBP", "SEK"), -1);
  EXPECT_EQ(f.rates->Asked.size(), 2 + 3 * 4);
}

TEST(ExchangeRateFetcher, AReverseRateOfZeroIsNoRate) {
  Fetcher f;
  f.rates->Rates[{QStringLiteral("USD"), QStringLiteral("GBP")}] = 0;
  f.rates->Rates[{QStringLiteral("GBP"), QStringLiteral("CHF")}] = 2;
  f.rates->Rates[{QStringLiteral("CHF"), QStringLiteral("USD")}] = 0.5;
  // GBP>USD would be 1/0: the fetcher goes on to the bridges and finds 2 * 0.5 over CHF.
  EXPECT_DOUBLE_EQ(f.Rate("GBP", "USD"), 1.0);
  // A stored direct rate of 0 is handed on as found; callers use only rates above 0.
  EXPECT_EQ(f.Rate("USD", "GBP"), 0);
}

TEST(ExchangeRateFetcher, TheTimeOfDayIsDropped) {
  Fetcher f;
  f.fetcher.GetExchangeRate2(QStringLiteral("EUR"), QStringLiteral("USD"), EncodeDate(2014, 3, 15) + 0.75, nullptr,
                             false, QString());
  EXPECT_EQ(f.rates->Days, (std::set<int>{static_cast<int>(EncodeDate(2014, 3, 15))}));
}

TEST(ExchangeRateFetcher, AgeChecks) {
  Fetcher f;
  const auto check = [&](TCurrency from, TCurrency to) {
    return f.fetcher.CheckExchangeRateDate(from, to, EncodeDate(2014, 3, 15), nullptr, QString());
  };
  EXPECT_FALSE(check(cuGBP, cuUSD));
  f.rates->Recent.insert({QStringLiteral("USD"), QStringLiteral("GBP")});
  EXPECT_TRUE(check(cuGBP, cuUSD));  // the reverse pair is recent
  f.rates->Recent.clear();
  f.rates->Recent.insert({QStringLiteral("GBP"), QStringLiteral("EUR")});
  f.rates->Asked.clear();
  EXPECT_FALSE(check(cuGBP, cuUSD));
  // The second leg is asked only after the first held; USD is no bridge of a pair with USD.
  EXPECT_EQ(f.rates->Asked,
            (QStringList{"GBP?USD", "USD?GBP", "GBP?EUR", "EUR?USD", "USD?EUR", "GBP?CHF", "CHF?GBP"}));
  f.rates->Recent.insert({QStringLiteral("USD"), QStringLiteral("EUR")});
  EXPECT_TRUE(check(cuGBP, cuUSD));
}

TEST(ExchangeRateFetcher, OverTheWarehouseRates) {
  auto m = warehouse_test::NewWarehouseModule();
  m->EngineWarehouseConnection().Open();
  store_test::SettingsScope settings;
  TExchangeRateStore store(*m);
  ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuGBP, 0.8, EncodeDate(2014, 1, 1), QString()), -1));
  ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuUSD, 1.25, EncodeDate(2014, 1, 1), QString()), -1));
  TExchangeRateFetcher fetcher(std::make_shared<TExchangeRateStore>(*m));
  QStringList buffer;
  EXPECT_DOUBLE_EQ(fetcher.GetExchangeRate2(QStringLiteral("GBP"), QStringLiteral("USD"), EncodeDate(2014, 1, 10),
                                            &buffer, false, QString()),
                   1.5625);
  EXPECT_EQ(fetcher.GetExchangeRate2(QStringLiteral("GBP"), QStringLiteral("USD"), EncodeDate(2013, 12, 31), &buffer,
                                     false, QString()),
            -1);
  StartDatabaseVersion = TargetDatabaseVersion;
}

}  // namespace
