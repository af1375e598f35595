#include "intrastat/reference/intrastat_item.h"

#include "platform/exception.h"
#include "tests/support/qt_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class FakeReference : public IIntrastatDBConnectable {
 public:
  MOCK_METHOD(bool, IsValidIntrastatCode, (const QString&, int), (override));
  MOCK_METHOD(QString, GetIntrastatUnit, (const QString&, int), (override));
  MOCK_METHOD(QString, GetOfficialDescription, (const QString&, TTaal, int), (override));
};

TEST(IntrastatItem, KeepsTheCodeInItsEightDigitForm) {
  EXPECT_EQ(TIntrastatItem(QStringLiteral("0101.21-00")).IntrastatCode(), QStringLiteral("01012100"));
  EXPECT_EQ(TIntrastatItem(QStringLiteral("8471 30 00")).IntrastatCode(), QStringLiteral("84713000"));
  EXPECT_EQ(TIntrastatItem(QStringLiteral("123")).IntrastatCode(), QStringLiteral("00000123"));
  EXPECT_EQ(TIntrastatItem(QStringLiteral("8517130000")).IntrastatCode(), QStringLiteral("85171300"));
  TIntrastatItem item(QStringLiteral("1"));
  item.SetIntrastatCode(QStringLiteral("2203/00:01"));
  EXPECT_EQ(item.IntrastatCode(), QStringLiteral("22030001"));
}

TEST(IntrastatItem, ConvertsSupplementaryUnitsBothWays) {
  struct Case {
    const char* in;
    const char* shortForm;
    const char* longForm;
  };
  const Case cases[] = {
      {"P/ST", "PCE", "P/ST"},       {"p/st", "PCE", "p/st"},  {"pce", "pce", "p/st"},
      {"pcs", "pcs", "p/st"},        {"zzz", "zzz", "-"},      {"-", "ZZZ", "-"},
      {"1 000 kWh", "MWH", "1 000 kWh"}, {"l alc. 100 %", "LPA", "l alc. 100 %"}, {"NPR", "NPR", "pa"},
      {"kilo", "kilo", "kilo"},      {"Kilo", "Kilo", "Kilo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TIntrastatItem::ConvertSupplUnit2Short(QString::fromUtf8(c.in)), QString::fromUtf8(c.shortForm)) << c.in;
    EXPECT_EQ(TIntrastatItem::ConvertSupplUnit2Long(QString::fromUtf8(c.in)), QString::fromUtf8(c.longForm)) << c.in;
  }
}

TEST(IntrastatItem, AsksTheReferenceDataWithItsNormalCode) {
  FakeReference reference;
  TIntrastatItem item(QStringLiteral("2203.00.01"));
  item.SetIntrastatDataModule(&reference);
  EXPECT_CALL(reference, IsValidIntrastatCode(QStringLiteral("22030001"), 2024)).WillOnce(testing::Return(true));
  EXPECT_CALL(reference, GetIntrastatUnit(QStringLiteral("22030001"), 2024)).WillOnce(testing::Return("-"));
  EXPECT_TRUE(item.IsValidIntrastatCode(2024));
  EXPECT_EQ(item.GetAdditionalUnit(2024), QStringLiteral("-"));
}

TEST(IntrastatItem, CachesDescriptionsPerLanguageWhateverTheYear) {
  FakeReference reference;
  TIntrastatItem item(QStringLiteral("22030001"));
  item.SetIntrastatDataModule(&reference);
  EXPECT_CALL(reference, GetOfficialDescription(QStringLiteral("22030001"), taEngels, 2023))
      .WillOnce(testing::Return("Beer made from malt"));
  EXPECT_CALL(reference, GetOfficialDescription(QStringLiteral("22030001"), taSlovaaks, testing::_))
      .Times(2)
      .WillRepeatedly(testing::Return(QString()));  // an empty answer is asked again
  EXPECT_EQ(item.GetOfficialDescription(taEngels, 2023), QStringLiteral("Beer made from malt"));
  EXPECT_EQ(item.GetOfficialDescription(taEngels, 2024), QStringLiteral("Beer made from malt"));
  EXPECT_EQ(item.GetOfficialDescription(taSlovaaks, 2023), QString());
  EXPECT_EQ(item.GetOfficialDescription(taSlovaaks, 2024), QString());
  // Without a data module the cache still answers; anything else raises.
  item.SetIntrastatDataModule(nullptr);
  EXPECT_EQ(item.GetOfficialDescription(taEngels, 2030), QStringLiteral("Beer made from malt"));
  const auto message = [&](auto call) {
    try {
      call();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_EQ(message([&] { item.GetOfficialDescription(taDuits, 2024); }),
            QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.GetOfficialDescription"));
  EXPECT_EQ(message([&] { item.IsValidIntrastatCode(2024); }),
            QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.IsValidIntrastatCode"));
  EXPECT_EQ(message([&] { item.GetAdditionalUnit(2024); }),
            QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.GetAdditionalUnit"));
}

}  // namespace
