#include "foundation/currency.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

TEST(CurrencyTest, CodeToCurrency) {
  const struct {
    const char* code;
    TCurrency expected;
  } cases[] = {
      {"usd", cuUSD}, {"US15", cuUSD}, {"USD", cuUSD}, {"plz", cuPLN}, {" USD", cuNoCurrency},
      {"ABX", cuCurrencyToIgnore}, {"XYZ", cuNoCurrency}, {"XEU", cuXEU}, {"xof", cuXOF},
      {"XAF", cuXAF}, {"ABXX", cuNoCurrency}, {"", cuNoCurrency}, {"EUR", cuEUR}, {"TZS", cuTZS},
      {"NoCurrency", cuNoCurrency}, {"CurrencyToIgnore", cuNoCurrency},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeToCurrency(QString::fromLatin1(c.code)), c.expected) << c.code;
}

TEST(CurrencyTest, CodesRoundTripAndSpecialValuesHaveNone) {
  EXPECT_EQ(static_cast<int>(cuNoCurrency), 33);
  EXPECT_EQ(static_cast<int>(cuCurrencyToIgnore), 79);
  EXPECT_EQ(static_cast<int>(cuTZS), 88);
  EXPECT_TRUE(CurrencyToCode(cuNoCurrency).isEmpty());
  EXPECT_TRUE(CurrencyToCode(cuCurrencyToIgnore).isEmpty());
  EXPECT_EQ(CurrencyToCode(cuRMB), "RMB");
  for (int i = 0; i < kCurrencyCount; ++i) {
    const auto currency = static_cast<TCurrency>(i);
    if (currency == cuNoCurrency || currency == cuCurrencyToIgnore) continue;
    EXPECT_EQ(CodeToCurrency(CurrencyToCode(currency)), currency) << i;
  }
}

// Every code is a current ISO 4217 code, apart from the withdrawn ones that old documents carry and
// the informal RMB.
TEST(CurrencyTest, CodesAgreeWithIsoList) {
  QSet<QString> known;
  for (const char* name : {"/usr/share/iso-codes/json/iso_4217.json", "/usr/share/iso-codes/json/iso_4217-3.json"}) {
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
      for (const auto& entry : it.value().toArray()) known.insert(entry.toObject().value("alpha_3").toString());
    }
  }
  if (known.isEmpty()) GTEST_SKIP() << "iso-codes not installed";
  const QSet<QString> withdrawn = {"RMB", "RUR", "VEB", "VEF", "ZMK", "TRL", "EEK", "LVL", "LTL", "MTL", "SKK",
                                  "CYP", "SIT", "XEU", "BEF", "DEM", "ESP", "FRF", "IEP", "ITL", "NLG",
                                  "ATS", "PTE", "FIM", "GRD", "HRK"};
  ASSERT_FALSE(known.contains("RMB"));
  for (int i = 0; i < kCurrencyCount; ++i) {
    const QString code = CurrencyToCode(static_cast<TCurrency>(i));
    if (code.isEmpty()) continue;
    if (!withdrawn.contains(code)) {
      EXPECT_TRUE(known.contains(code)) << code.toStdString();
    }
  }
  EXPECT_TRUE(known.contains("EUR"));
  EXPECT_TRUE(known.contains("TZS"));
}

TEST(CurrencyTest, CountryCurrencyByDate) {
  EXPECT_EQ(GetCountryCurrency(laEE, EncodeDate(2010, 12, 31)), cuEEK);
  EXPECT_EQ(GetCountryCurrency(laEE, EncodeDate(2011, 1, 1)), cuEUR);
  EXPECT_EQ(GetCountryCurrency(laLV, EncodeDate(2013, 12, 31) + 0.99), cuLVL);
  EXPECT_EQ(GetCountryCurrency(laLV, EncodeDate(2014, 1, 1)), cuEUR);
  EXPECT_EQ(GetCountryCurrency(laSK, EncodeDate(2008, 12, 31)), cuSKK);
  EXPECT_EQ(GetCountryCurrency(laVE, EncodeDate(2007, 12, 31)), cuVEB);
  EXPECT_EQ(GetCountryCurrency(laVE, EncodeDate(2008, 1, 1)), cuVEF);
  EXPECT_EQ(GetCountryCurrency(laZM, EncodeDate(2013, 1, 1)), cuZMW);
  EXPECT_EQ(GetCountryCurrency(laCY, EncodeDate(2000, 1, 1)), cuEUR);
  EXPECT_EQ(GetCountryCurrency(laGG, EncodeDate(2020, 1, 1)), cuEUR);
  EXPECT_EQ(GetCountryCurrency(lrFRDO, 0), cuEUR);
  EXPECT_EQ(GetCountryCurrency(laJE, 0), cuGBP);
  EXPECT_EQ(GetCountryCurrency(laSN, 0), cuXOF);
  EXPECT_EQ(GetCountryCurrency(laNoCountry, 0), cuNoCurrency);
  EXPECT_EQ(GetCurrencyDecimals(cuJPY), 0);
  EXPECT_EQ(GetCurrencyDecimals(cuBEF), 0);
  EXPECT_EQ(GetCurrencyDecimals(cuNoCurrency), 2);
}

TEST(CurrencyTest, Rounding) {
  const struct {
    double x, up, down;
  } cases[] = {
      {2.00000005, 2, 2}, {2.3, 3, 2},   {-2.3, -3, -2},        {-2.00000005, -2, -2},
      {2.99999995, 3, 3}, {2.5, 3, 2},   {-2.5, -3, -2},        {-2.99999995, -3, -3},
      {0, 0, 0},          {7, 7, 7},     {-7, -7, -7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundUp(c.x), c.up) << c.x;
    EXPECT_EQ(RoundDown(c.x), c.down) << c.x;
  }
  EXPECT_EQ(RoundAwayFromZero(2.3L), 3.0L);
  EXPECT_EQ(RoundAwayFromZero(-2.3L), -3.0L);
  EXPECT_EQ(RoundAwayFromZero(2.0L), 2.0L);
  EXPECT_FALSE(std::signbit(RoundDown(0)));
}

}  // namespace
