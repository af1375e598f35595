// The classic Intrastat line: construction, copy and its numbered texts.

#include "intrastat/lines/intrastat_line.h"

#include "intrastat/reference/intrastat_data_module_installation.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(IntrastatLine, NumberedTextsOfANewLine) {
  TIntrastatLine line;
  EXPECT_EQ(line.GetFieldAsText(14), QString());  // no mode of transport
  EXPECT_EQ(line.GetFieldAsText(7), QStringLiteral("BE"));
  EXPECT_EQ(line.GetFieldAsText(0), QString());
  EXPECT_EQ(line.GetFieldAsText(28), QString());
  EXPECT_EQ(line.GetFieldAsText(5), QString());
  EXPECT_EQ(line.GetFieldAsText(15), QString());  // no delivery terms
  line.Quantity2 = 0.5;
  EXPECT_EQ(line.GetFieldAsText(5), QStringLiteral("0.50"));
  EXPECT_EQ(TIntrastatLine::GetFieldTitle(0), QStringLiteral("Invoice Nr"));
  EXPECT_EQ(TIntrastatLine::GetFieldTitle(27), QStringLiteral("Invoice ID's"));
  EXPECT_EQ(line.GetFieldAsText_Service(10), QStringLiteral("I"));
  EXPECT_EQ(line.GetFieldAsText_Service(11), QStringLiteral("B"));
}

TEST(IntrastatLine, ForeignCurrencyTextsOnlyForAnotherCurrency) {
  TIntrastatLine line;
  line.CommercialValueForeignCurrency = 10;
  line.StatisticalValueForeignCurrenc = 11;
  line.Currency = cuEUR;
  line.ForeignCurrency = cuEUR;
  for (int field : {20, 21, 22}) EXPECT_EQ(line.GetFieldAsText(field), QString()) << field;
  line.ForeignCurrency = cuUSD;
  EXPECT_EQ(line.GetFieldAsText(20), QStringLiteral("10.00"));
  EXPECT_EQ(line.GetFieldAsText(21), QStringLiteral("11.00"));
  EXPECT_EQ(line.GetFieldAsText(22), QStringLiteral("USD"));
}

TEST(IntrastatLine, OtherTexts) {
  TIntrastatLine line;
  line.SetIntrastatCode(QStringLiteral("8471 30-00"));
  line.Period = EncodeDate(2014, 3, 1);
  line.ModeOfTransport = mtOwnMeans;
  line.ReportCountry = laNL;
  line.DeliveryConditions = itEXW;
  EXPECT_EQ(line.GetFieldAsText(2), QStringLiteral("84713000"));
  EXPECT_EQ(line.GetFieldAsText(24), QStringLiteral("01 Mar 2014"));
  EXPECT_EQ(line.GetFieldAsText(14), QStringLiteral("3"));  // the Dutch code of own propulsion
  EXPECT_EQ(line.GetFieldAsText(15), QStringLiteral("EXW"));
  line.ReportCountry = laCZ;
  EXPECT_EQ(line.GetFieldAsText(15), QStringLiteral("K"));
}

TEST(IntrastatLine, AssignReplacesTheInvoiceRecords) {
  TIntrastatLine target;
  for (int i = 0; i < 2; ++i) target.ListOfInvoiceValues.push_back(std::make_unique<TInvoiceLineValues>());
  TIntrastatLine source;
  for (int i = 0; i < 3; ++i) {
    auto record = std::make_unique<TInvoiceLineValues>();
    record->InvoiceNumber = QStringLiteral("F%1").arg(i);
    source.ListOfInvoiceValues.push_back(std::move(record));
  }
  source.SetAdditionDescription(QStringLiteral("Screws; steel"));
  source.Region = QStringLiteral("07");
  target.Assign(source);
  ASSERT_EQ(target.ListOfInvoiceValues.size(), 3u);
  EXPECT_EQ(target.ListOfInvoiceValues[2]->InvoiceNumber, QStringLiteral("F2"));
  EXPECT_NE(target.ListOfInvoiceValues[2].get(), source.ListOfInvoiceValues[2].get());
  EXPECT_EQ(target.GetAdditionDescription(), QStringLiteral("Screws steel"));
  EXPECT_EQ(target.Region, QStringLiteral("07"));
}

TEST(IntrastatLine, RegionTextComesFromTheReferenceDatabase) {
  // Without other reference data the global Intrastat data module answers: Belgian regions are
  // whole numbers.
  TIntrastatLine line;
  line.ReportCountry = laBE;
  line.Region = QStringLiteral("02");
  EXPECT_EQ(line.GetFieldAsText(10), QStringLiteral("2"));
  EXPECT_EQ(line.GetFieldAsText(10, nullptr), QStringLiteral("02"));
  ReleaseIntrastatDataModule();
}
