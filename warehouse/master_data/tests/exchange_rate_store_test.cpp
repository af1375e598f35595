// Exchange rates: the rate that applies on a day, the age limit, the caller's buffers, and rates
// stored and read back with every digit.

#include "warehouse/master_data/exchange_rate_store.h"

#include "tests/support/qt_printers.h"
#include "warehouse/master_data/tests/master_data_test_support.h"
#include "warehouse/schema/pooled_query.h"

#include <gtest/gtest.h>

using namespace master_data_test;

namespace {

class ExchangeRates : public WarehouseTest {
 protected:
  void Rate(int day, double rate, const char* from = "EUR", const char* to = "USD", const char* nameSpace = "") {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ExchangeRates (ExchangeDate, Currency1, Currency2, ExchangeRate, NameSpace) "
                                   "VALUES (%1, '%2', '%3', %4, '%5')")
                        .arg(day)
                        .arg(QLatin1String(from), QLatin1String(to))
                        .arg(rate, 0, 'g', 17)
                        .arg(QLatin1String(nameSpace)));
  }
  ScopedSettings settings;
};

TEST_F(ExchangeRates, TheRateOfTheDayFollowsTheStoredDaysAndTheAgeLimit) {
  settings.Set(rsCheckExchangeRatesOlderThanXdays, QStringLiteral("4"));
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> rows;
    int day;
    bool checkXDays;
    double expected;
  } cases[] = {
      {"one row, no age check", {{41270, 1.3}}, 41275, false, 1.3},
      {"one row five days old is too old", {{41270, 1.3}}, 41275, true, -1},
      {"one row three days old", {{41270, 1.3}}, 41273, true, 1.3},
      {"before the oldest day", {{41270, 1.3}}, 41269, false, -1},
      {"between two rows", {{41280, 1.4}, {41270, 1.3}}, 41275, false, 1.3},
      {"after the newest row", {{41280, 1.4}, {41270, 1.3}}, 41285, false, 1.4},
      {"newest too old, older one too", {{41280, 1.4}, {41270, 1.3}}, 41285, true, -1},
      {"two rows on one day, asked after it", {{41280, 1.4}, {41280, 1.5}}, 41282, false, 1.4},
      {"two rows on one day, asked before it", {{41280, 1.4}, {41280, 1.5}}, 41275, false, -2},
      {"no rows", {}, 41275, false, -1},
  };
  for (const Case& c : cases) {
    Sql(QStringLiteral("DELETE FROM ExchangeRates"));
    for (const auto& [day, rate] : c.rows) Rate(day, rate);
    TExchangeRateStore store(*m);
    EXPECT_EQ(store.GetExchangeRate(QStringLiteral("eur"), QStringLiteral("usd"), c.day, nullptr, c.checkXDays, QString()),
              c.expected)
        << c.name;
  }
}

TEST_F(ExchangeRates, NameSpacesAreApart) {
  Rate(41270, 1.3, "EUR", "USD", "A");
  TExchangeRateStore store(*m);
  QStringList buffer;
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41271, &buffer, false, "B"), -1);
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41271, &buffer, false, ""), -1);
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41271, &buffer, false, "A"), 1.3);
  EXPECT_EQ(buffer.first(), QStringLiteral("EURUSD41270A=1.3"));
  Sql(QStringLiteral("DELETE FROM ExchangeRates"));
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41272, &buffer, false, "A"), 1.3);  // from the buffer
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41272, &buffer, false, ""), -1);
}

// A buffer filled without the age check must not answer a later question with it: the lines
// cover only the days on which the rate is young enough.
TEST_F(ExchangeRates, ABufferedRateStillPassesTheAgeCheck) {
  settings.Set(rsCheckExchangeRatesOlderThanXdays, QStringLiteral("4"));
  Rate(41270, 1.3);
  TExchangeRateStore store(*m);
  QStringList buffer;
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41275, &buffer, false, ""), 1.3);
  EXPECT_EQ(buffer, (QStringList{"EURUSD41270=1.3", "EURUSD41271=1.3", "EURUSD41272=1.3", "EURUSD41273=1.3"}));
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41275, &buffer, true, ""), -1);
  Sql(QStringLiteral("DELETE FROM ExchangeRates"));
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41272, &buffer, true, ""), 1.3);  // answered from the buffer
}

TEST_F(ExchangeRates, TwoRowsOfOneDayBufferTheirAnswerOnlyWithoutTheAgeCheck) {
  Rate(41280, 1.4);
  Rate(41280, 1.5);
  TExchangeRateStore store(*m);
  QStringList buffer;
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41275, &buffer, false, ""), -2);
  EXPECT_EQ(buffer, QStringList{"EURUSD41275=-2"});
  // Too old to be taken, the same-day pair gives -2 with the check; without it the rate holds.
  Sql(QStringLiteral("DELETE FROM ExchangeRates"));
  Rate(41270, 1.4);
  Rate(41270, 1.5);
  QStringList checked;
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41290, &checked, true, ""), -2);
  EXPECT_TRUE(checked.isEmpty());
  EXPECT_EQ(store.GetExchangeRate("EUR", "USD", 41290, &checked, false, ""), 1.4);
}

TEST_F(ExchangeRates, RecentEnoughRateAndTheFallbackAge) {
  Rate(41270, 1.3);
  TExchangeRateStore store(*m);
  for (const char* setting : {"4", "", "four"}) {  // the default 4 when the setting is empty or no number
    settings.Set(rsCheckExchangeRatesOlderThanXdays, QLatin1String(setting));
    EXPECT_TRUE(store.CheckExchangeRateDate("EUR", "USD", 41273.9, nullptr, "")) << setting;
    EXPECT_FALSE(store.CheckExchangeRateDate("EUR", "USD", 41274.0, nullptr, "")) << setting;
  }
  EXPECT_FALSE(store.CheckExchangeRateDate("EUR", "USD", 41269.5, nullptr, ""));
  QStringList buffer;
  EXPECT_TRUE(store.CheckExchangeRateDate(cuEUR, cuUSD, 41272.25, &buffer, ""));
  EXPECT_FALSE(store.CheckExchangeRateDate(cuEUR, cuUSD, 41280, &buffer, ""));
  EXPECT_EQ(buffer, (QStringList{"EURUSD41272=-1", "EURUSD41280=0"}));
  Sql(QStringLiteral("DELETE FROM ExchangeRates"));
  EXPECT_TRUE(store.CheckExchangeRateDate("EUR", "USD", 41272.75, &buffer, ""));
}

TEST_F(ExchangeRates, RatesKeepEveryDigitAndAPairOfADayIsOneRow) {
  TExchangeRateStore store(*m);
  for (double rate : {1e-7, 0.0000573, 1.0 / 1.3, 123456.789012345}) {
    Sql(QStringLiteral("DELETE FROM ExchangeRates"));
    ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuJPY, rate, 41275.6, QStringLiteral("ECB")), -1));
    TExchangeRatesList list;
    store.GetExchangeRates(list, false, QString(), QString(), 0, QString());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->ExchangeValue, rate);
    EXPECT_EQ(list[0]->ExchangeDate, 41275);
    EXPECT_EQ(list[0]->FromCurrency, cuEUR);
    EXPECT_EQ(list[0]->NameSpace, QStringLiteral("ECB"));
    EXPECT_EQ(store.GetExchangeRate("EUR", "JPY", 41276, nullptr, false, "ECB"), rate);
  }
  // The same pair, day and name space again replaces the rate.
  ASSERT_TRUE(store.SaveExchangeRate(TExchangeRates(cuEUR, cuJPY, 2.5, 41275, QStringLiteral("ECB")), -1));
  EXPECT_EQ(Count(QStringLiteral("ExchangeRates")), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT ExchangeRate FROM ExchangeRates")).toDouble(), 2.5);
  // A currency without code writes nothing.
  EXPECT_FALSE(store.SaveExchangeRate(TExchangeRates(cuNoCurrency, cuJPY, 2.5, 41276, QString()), -1));
  EXPECT_EQ(Count(QStringLiteral("ExchangeRates")), 1);
}

TEST_F(ExchangeRates, ListsFiltersDeletesAndTheLatestDay) {
  TExchangeRateStore store(*m);
  EXPECT_EQ(store.GetLatestExchangeRateDate(), 0);
  Rate(41270, 1.3);
  Rate(41280, 1.4);
  Rate(41290, -1);  // a rate of -1 is never listed
  Rate(41285, 0.9, "EUR", "GBP");
  TExchangeRatesList list;
  store.GetExchangeRates(list, false, QString(), QString(), 0, QString());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->ToCurrency, cuGBP);  // ordered by pair, then day
  EXPECT_EQ(list[2]->ExchangeDate, 41280);
  store.GetExchangeRates(list, true, QStringLiteral("EUR"), QStringLiteral("USD"), 41275, QString());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->ExchangeValue, 1.4);
  const int id = list[0]->ID;
  EXPECT_EQ(store.GetLatestExchangeRateDate(), 41290);
  TExchangeRatesList byID;
  store.GetExchangeRateFromID(id, byID);
  store.GetExchangeRateFromID(id, byID);  // appends
  EXPECT_EQ(byID.size(), 2u);
  int found = -1;
  EXPECT_TRUE(store.ExchangeRateExists(found, TExchangeRates(cuEUR, cuUSD, 0, 41280, QString())));
  EXPECT_EQ(found, id);
  EXPECT_TRUE(store.DeleteExchangeRate(id));
  EXPECT_FALSE(store.ExchangeRateExists(found, TExchangeRates(cuEUR, cuUSD, 0, 41280, QString())));
  EXPECT_EQ(found, -1);
  EXPECT_TRUE(store.DeleteExchangeRates());
  EXPECT_EQ(Count(QStringLiteral("ExchangeRates")), 0);
}

TEST(ExchangeRatesOnServers, StatementsAsTheServersGetThem) {
  ScopedSettings settings;
  ResetWarehouseUnitState();
  StartDatabaseVersion = 435;
  struct Case {
    TDatabaseType dialect;
    QStringList expected;
  } cases[] = {
      {dt_SqlServer,
       {"SELECT TOP 1 ID FROM ExchangeRates WHERE Currency1 = N'EUR' AND       Currency2 = N'USD' AND       ExchangeDate = "
        "41275 AND NameSpace = N'O''Brien'",
        "Insert into [dbo].ExchangeRates (Currency1,Currency2,ExchangeRate,ExchangeDate,NameSpace) "
        "values(N'EUR',N'USD',:ExchangeRate,41275,N'O''Brien')"}},
      {dt_Oracle,
       {"SELECT ID FROM EXCHANGERATES WHERE CURRENCY1 = N'EUR' AND       CURRENCY2 = N'USD' AND       EXCHANGEDATE = "
        "41275 AND NAMESPACE = N'O''BRIEN'",
        "Insert into ExchangeRates (Currency1,Currency2,ExchangeRate,ExchangeDate,NameSpace) "
        "values(N'EUR',N'USD',:ExchangeRate,41275,N'O''Brien')"}},
  };
  for (const Case& c : cases) {
    TEngineWarehouseDataModule module(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    TWarehouseStatementRecorder recorder;
    EXPECT_TRUE(TExchangeRateStore(module).SaveExchangeRate(TExchangeRates(cuEUR, cuUSD, 1.25, 41275, "O'Brien"), -1));
    EXPECT_EQ(recorder.Statements, c.expected) << c.dialect;
  }
  ResetWarehouseUnitState();
}

}  // namespace
