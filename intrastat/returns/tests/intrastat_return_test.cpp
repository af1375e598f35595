// The Intrastat return: the classic calculation with its merging of rows into lines, the
// grouped calculation, and the reading and changing of lines.

#include "intrastat/returns/intrastat_return.h"

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "intrastat/returns/tests/intrastat_test_support.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

using namespace dovrin::test;

namespace {

// One grouped row of a document's Intrastat header, as the warehouse returns it.
std::unique_ptr<TIntrastatQueryRow> Row(TCountry Country, int ReportingType, const QString& Code, double Quantity,
                                        double Value) {
  auto row = std::make_unique<TIntrastatQueryRow>();
  row->ParentLine->Country = Country;
  row->ParentLine->ReportingType = ReportingType;
  row->ParentLine->CountryArrival = laFR;
  row->ParentLine->CountryDispatch = laNL;
  row->ParentLine->VATNumberCustomer = QStringLiteral("FR12345678901");
  row->ParentLine->VATNumberSupplier = QStringLiteral("NL123456789B01");
  row->IntrastatCode = Code;
  row->Quantity1 = Quantity;
  row->Unit1 = QStringLiteral("kg");
  row->DeliveryCondition = QStringLiteral("EXW");
  row->ModeOfTransport = 3;
  row->CountryOrigin = laCN;
  row->RegionDispatch = QStringLiteral("07");
  row->RegionArrival = QStringLiteral("09");
  row->HarbourDispatch = QStringLiteral("ESBCN");
  row->Currency = cuEUR;
  row->ExtraCurrency = cuUSD;
  row->CommercialValue = Value;
  row->StatisticalValue = Value + 10;
  row->CommercialValue2 = Value * 1.1;
  row->StatisticalValue2 = Value * 1.2;
  row->AddInvoiceNr(QStringLiteral("F-%1").arg(Value));
  row->AddInvoiceIdNr(QStringLiteral("%1").arg(Value * 10));
  auto invoice = std::make_unique<TInvoiceLineValues>();
  invoice->InvoiceNumber = QStringLiteral("F-%1").arg(Value);
  invoice->CommercialValue = Value;
  row->AddInvoiceLine(std::move(invoice));
  return row;
}

class IntrastatReturnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFakeSettingsWarehouse();
    settings_ = std::make_unique<TReportingSettings>();
    SetGlobalReportingSettings(settings_.get());
    settings_->SetReportingSetting(rsCorrectionTransactions, QStringLiteral("CO;CD;CA"));
    settings_->SetReportingSetting(rsBalanceCorrections, QStringLiteral("1"));
    data_ = std::make_shared<TMemoryIntrastatData>();
    data_->CompanyXML = CompanyXML(QStringLiteral("Zuid BV"), QStringLiteral("010"),
                                   {QStringLiteral("DE=DE111111111"), QStringLiteral("ES=ESX1234567X")});
    return_ = std::make_unique<TIntrastatReturn>(MemorySourceFactory(data_));
    return_->SetUserID(7);
    return_->SetStartDate(EncodeDate(2014, 3, 1));
    return_->SetEndDate(EncodeDate(2014, 3, 31));
  }
  void TearDown() override {
    SetGlobalReportingSettings(nullptr);
    settings_.reset();
    FreeGlobalWarehouseDataModule();
  }
  // Calculates over the rows the function makes.
  void Calculate(std::function<void(TIntrastatQueryRowList&)> Fill) {
    data_->Rows = [Fill] {
      TIntrastatQueryRowList rows;
      Fill(rows);
      return rows;
    };
    return_->CalculateIntrastatReturn(false, nullptr, nullptr);
  }

  std::unique_ptr<TReportingSettings> settings_;
  std::shared_ptr<TMemoryIntrastatData> data_;
  std::unique_ptr<TIntrastatReturn> return_;
  ScriptedUserInterface ui_;
};

}  // namespace

TEST_F(IntrastatReturnTest, RowsOfOneKeyBecomeOneLine) {
  Calculate([](TIntrastatQueryRowList& rows) {
    rows.push_back(Row(laDE, 1, QStringLiteral("8471.30.00"), 10, 100));
    rows.push_back(Row(laDE, 1, QStringLiteral("84713000"), 5, 50));
    rows.back()->Unit1 = QStringLiteral("KG");
    rows.push_back(Row(laDE, 1, QStringLiteral("84713000"), 1, 7));
    rows.back()->RegionDispatch = QStringLiteral("07a");
    rows.push_back(Row(laDE, 2, QStringLiteral("84713000"), 2, 20));
  });
  ASSERT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 2);
  const TIntrastatLine* merged = return_->GetLine(laDE, 1, it_Sales);
  EXPECT_EQ(merged->GetIntrastatCode(), QStringLiteral("84713000"));
  EXPECT_DOUBLE_EQ(merged->Quantity1, 15);
  EXPECT_DOUBLE_EQ(merged->CommercialValue, 150);
  EXPECT_DOUBLE_EQ(merged->StatisticalValue, 170);
  EXPECT_EQ(merged->ListOfInvoicesString, QStringLiteral("F-100;F-50"));
  EXPECT_EQ(merged->ListOfInvoiceIDsString, QStringLiteral("1000;500"));
  EXPECT_EQ(merged->ListOfInvoiceValues.size(), 2u);
  EXPECT_EQ(merged->ActionCountry, laFR);
  EXPECT_EQ(merged->PartnerVAT, QStringLiteral("FR12345678901"));
  EXPECT_EQ(merged->VATNumber, QStringLiteral("DE111111111"));
  EXPECT_EQ(merged->Region, QStringLiteral("07"));
  EXPECT_EQ(merged->ModeOfTransport, mtRoad);
  EXPECT_EQ(merged->DeliveryConditions, itEXW);
  EXPECT_EQ(merged->Period, EncodeDate(2014, 3, 1));
  // A region that differs only in case is another line; so is the other direction.
  EXPECT_EQ(return_->GetLine(laDE, 2, it_Sales)->LineNumber, 2);
  ASSERT_EQ(return_->GetNumberOfLines(laDE, it_Purchase), 1);
  const TIntrastatLine* purchase = return_->GetLine(laDE, 1, it_Purchase);
  EXPECT_EQ(purchase->ActionCountry, laNL);
  EXPECT_EQ(purchase->Region, QStringLiteral("09"));
  EXPECT_EQ(purchase->PartnerVAT, QStringLiteral("NL123456789B01"));
  EXPECT_TRUE(ui_.Dialogs.empty());
  EXPECT_EQ(data_->LastCountry, laNoCountry);
  EXPECT_EQ(data_->LiveInstances, 0);
}

TEST_F(IntrastatReturnTest, CorrectionsFollowTheBalanceSetting) {
  const auto rows = [](TIntrastatQueryRowList& list) {
    list.push_back(Row(laDE, 1, QStringLiteral("84713000"), 10, 100));
    list.push_back(Row(laDE, 1, QStringLiteral("84713000"), -2, -20));
    list.back()->ParentLine->TransactionType = ttCorrection;
  };
  Calculate(rows);
  ASSERT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 1);
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 1, it_Sales)->CommercialValue, 80);
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Correction), 0);

  settings_->SetReportingSetting(rsBalanceCorrections, QStringLiteral("0"));
  Calculate(rows);
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 1);
  ASSERT_EQ(return_->GetNumberOfLines(laDE, it_Correction), 1);
  EXPECT_EQ(return_->GetLine(laDE, 1, it_Correction)->TransactionType, ttCorrection);
}

TEST_F(IntrastatReturnTest, RowsThatCannotBeTakenAreReportedAndLeftOut) {
  Calculate([](TIntrastatQueryRowList& rows) {
    rows.push_back(Row(laES, 1, QStringLiteral("1"), 1, 1));
    rows.back()->DeliveryCondition.clear();
    rows.push_back(Row(laES, 1, QStringLiteral("2"), 1, 1));
    rows.back()->DeliveryCondition = QStringLiteral("ABC");
    rows.push_back(Row(laES, 1, QStringLiteral("3"), 1, 1));
    rows.back()->ParentLine->TransactionType = 77;
    rows.push_back(Row(laES, 3, QStringLiteral("4"), 1, 1));
    rows.push_back(Row(laES, 1, QStringLiteral("5"), 1, 1));
  });
  ASSERT_EQ(ui_.Dialogs.size(), 4u);
  EXPECT_EQ(ui_.Dialogs[0].Caption, QStringLiteral("Fout"));
  EXPECT_EQ(ui_.Dialogs[0].Text,
            QStringLiteral("Intrastat Return: Document kan niet worden opgenomen in de berekening.\r\nInvalid incoterm"));
  EXPECT_TRUE(ui_.Dialogs[3].Text.contains(QLatin1String("reporting type 3")));
  ASSERT_EQ(return_->GetNumberOfLines(laES, it_Sales), 1);
  EXPECT_EQ(return_->GetLine(laES, 1, it_Sales)->GetIntrastatCode(), QStringLiteral("00000005"));
  // Sent by road: no harbour for Spain.
  EXPECT_EQ(return_->GetLine(laES, 1, it_Sales)->Harbour, QString());
}

TEST_F(IntrastatReturnTest, EmptyDeliveryTermsAreRefusedOnlyForFiveCountries) {
  const TCountry refusing[] = {laBE, laFR, laGB, laPT, laES};
  const TCountry keeping[] = {laDE, laCZ, laEE, laIE, laMT, laSE};
  Calculate([&](TIntrastatQueryRowList& rows) {
    for (TCountry country : refusing) rows.push_back(Row(country, 1, QStringLiteral("1"), 1, 1));
    for (TCountry country : keeping) rows.push_back(Row(country, 1, QStringLiteral("1"), 1, 1));
    for (auto& row : rows) row->DeliveryCondition.clear();
  });
  ASSERT_EQ(ui_.Dialogs.size(), std::size(refusing));
  for (const auto& dialog : ui_.Dialogs) EXPECT_TRUE(dialog.Text.endsWith(QLatin1String("\r\nInvalid incoterm")));
  for (TCountry country : refusing) EXPECT_EQ(return_->GetNumberOfLines(country, it_Sales), 0);
  for (TCountry country : keeping) {
    ASSERT_EQ(return_->GetNumberOfLines(country, it_Sales), 1) << CountryToCode(country).toStdString();
    EXPECT_FALSE(return_->GetLine(country, 1, it_Sales)->HasDeliveryTerms());
  }
}

TEST_F(IntrastatReturnTest, LineWithoutDeliveryTermsKeepsNone) {
  Calculate([](TIntrastatQueryRowList& rows) {
    rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 1));
    rows.back()->DeliveryCondition.clear();
    rows.push_back(Row(laES, 1, QStringLiteral("1"), 1, 1));
    rows.back()->ModeOfTransport = 1;
    rows.push_back(Row(laES, 1, QStringLiteral("2"), 1, 1));
    rows.back()->ModeOfTransport = 6;
  });
  EXPECT_TRUE(ui_.Dialogs.empty());
  const TIntrastatLine* german = return_->GetLine(laDE, 1, it_Sales);
  EXPECT_EQ(german->DeliveryConditions, kNoDeliveryConditions);
  EXPECT_EQ(german->TermsOfDeliveryCode(laDE, german->Period), QString());
  EXPECT_EQ(return_->GetLine(laES, 1, it_Sales)->Harbour, QStringLiteral("ESBCN"));
  EXPECT_EQ(return_->GetLine(laES, 2, it_Sales)->ModeOfTransport, kNoModeOfTransport);
}

TEST_F(IntrastatReturnTest, ValuesInTheCurrencyOfTheCountry) {
  Calculate([](TIntrastatQueryRowList& rows) {
    rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 100));
    rows.push_back(Row(laDE, 1, QStringLiteral("2"), 1, 100));
    rows.back()->Currency = cuUSD;
    rows.back()->ExtraCurrency = cuEUR;
    rows.push_back(Row(laDE, 1, QStringLiteral("3"), 1, 100));
    rows.back()->Currency = cuUSD;
    rows.back()->ExtraCurrency = cuGBP;
    rows.push_back(Row(laDK, 1, QStringLiteral("4"), 1, 100));
    rows.back()->Currency = cuDKK;
  });
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 1, it_Sales)->CommercialValue, 100);
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 2, it_Sales)->CommercialValue, 110);
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 2, it_Sales)->StatisticalValue, 120);
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 3, it_Sales)->CommercialValue, 0);
  EXPECT_DOUBLE_EQ(return_->GetLine(laDE, 3, it_Sales)->StatisticalValue, 0);
  EXPECT_EQ(return_->GetLine(laDK, 1, it_Sales)->ForeignCurrency, cuDKK);
  EXPECT_EQ(return_->GetLine(laDE, 1, it_Sales)->ForeignCurrency, cuEUR);
}

TEST_F(IntrastatReturnTest, OneCountryKeepsBothCurrenciesAndTheServiceFields) {
  data_->Rows = [] {
    TIntrastatQueryRowList rows;
    rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 100));
    rows.back()->ServiceCode = QStringLiteral("S1");
    rows.back()->ItemType = itit_Service;
    rows.back()->InvoiceNr = QStringLiteral("R-1");
    rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 100));
    return rows;
  };
  return_->CalculateIntrastatReturnNew(false, nullptr, nullptr, laDE);
  EXPECT_EQ(data_->LastCountry, laDE);
  ASSERT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 2);  // a service line takes no other line
  const TIntrastatLine* service = return_->GetLine(laDE, 1, it_Sales, itit_Service);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->ServiceCode, QStringLiteral("S1"));
  EXPECT_EQ(service->InvoiceNr, QStringLiteral("R-1"));
  EXPECT_EQ(service->Currency, cuEUR);
  EXPECT_EQ(service->ForeignCurrency, cuUSD);
  EXPECT_DOUBLE_EQ(service->CommercialValueForeignCurrency, 110);
  EXPECT_EQ(return_->GetLine(laDE, 2, it_Sales, itit_Service), nullptr);
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Sales, itit_Good), 1);
}

TEST_F(IntrastatReturnTest, TheCalculationMergesAsAddingLineByLineDoes) {
  // The calculation finds the line that takes a row through an index; the public merge walks
  // the list. Both give the same return.
  const auto rows = [] {
    TIntrastatQueryRowList list;
    for (int i = 0; i < 60; ++i) {
      list.push_back(Row(laDE, 1, QString::number(i % 7), i % 3, i + 1));
      if (i % 5 == 0) list.back()->Unit1 = QStringLiteral("KG");
      if (i % 11 == 0) list.back()->ItemType = itit_Service;
      if (i % 13 == 0) list.back()->ParentLine->TransactionType = ttCorrection;
    }
    return list;
  };
  data_->Rows = rows;
  return_->CalculateIntrastatReturnNew(true, nullptr, nullptr, laDE);

  TIntrastatReturn byHand(MemorySourceFactory(data_));
  byHand.SetStartDate(return_->StartDate());
  TIntrastatReturn lineMaker(MemorySourceFactory(data_));
  lineMaker.SetStartDate(return_->StartDate());
  for (auto& row : rows()) {
    data_->Rows = [&row] {
      TIntrastatQueryRowList one;
      one.push_back(std::move(row));
      return one;
    };
    lineMaker.CalculateIntrastatReturnNew(true, nullptr, nullptr, laDE);
    TIntrastatLine copy;
    copy.Assign(*lineMaker.GetLine(laDE, 1, it_Sales));
    byHand.AddIntrastatLine(laDE, copy, it_Sales, false, true);
  }
  ASSERT_EQ(byHand.GetNumberOfLines(laDE, it_Sales), return_->GetNumberOfLines(laDE, it_Sales));
  for (int i = 1; i <= byHand.GetNumberOfLines(laDE, it_Sales); ++i) {
    const TIntrastatLine* a = return_->GetLine(laDE, i, it_Sales);
    const TIntrastatLine* b = byHand.GetLine(laDE, i, it_Sales);
    EXPECT_EQ(a->LineNumber, b->LineNumber);
    EXPECT_EQ(a->GetIntrastatCode(), b->GetIntrastatCode());
    EXPECT_DOUBLE_EQ(a->Quantity1, b->Quantity1);
    EXPECT_DOUBLE_EQ(a->CommercialValue, b->CommercialValue);
    EXPECT_EQ(a->ListOfInvoicesString, b->ListOfInvoicesString);
    EXPECT_EQ(a->ListOfInvoiceValues.size(), b->ListOfInvoiceValues.size());
  }
}

TEST_F(IntrastatReturnTest, InvoicesOfOneLineGoToTheTemporaryList) {
  Calculate([](TIntrastatQueryRowList& rows) { rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 1)); });
  TIntrastatLine wanted;
  wanted.Assign(*return_->GetLine(laDE, 1, it_Sales));
  return_->GetInvoiceNumbersFromIntrastatReturn(&wanted);
  EXPECT_TRUE(data_->LastShowInvoiceNrs);
  EXPECT_EQ(data_->LastIntrastatLine, &wanted);
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 1);
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Temp), 1);
}

TEST_F(IntrastatReturnTest, DeletingAndAddressingLines) {
  Calculate([](TIntrastatQueryRowList& rows) {
    rows.push_back(Row(laDE, 1, QStringLiteral("1"), 1, 1));
    rows.push_back(Row(laDE, 1, QStringLiteral("2"), 1, 1));
  });
  EXPECT_FALSE(return_->DeleteIntrastatLine(laDE, 3, it_Sales));
  EXPECT_EQ(return_->GetNumberOfLines(laDE, it_Sales), 2);
  EXPECT_THROW(return_->DeleteIntrastatLine(laDE, 0, it_Sales), Exception);
  EXPECT_THROW(return_->GetLine(laDE, 3, it_Sales), Exception);
  EXPECT_TRUE(return_->DeleteIntrastatLine(laDE, 1, it_Sales));
  EXPECT_EQ(return_->GetLine(laDE, 1, it_Sales)->GetIntrastatCode(), QStringLiteral("00000002"));
  EXPECT_EQ(TSwitch::GetLine(laDE, 1, it_Sales, return_.get()), return_->GetLine(laDE, 1, it_Sales));
  TReporting other;
  EXPECT_EQ(TSwitch::GetLine(laDE, 1, it_Sales, &other), nullptr);
  EXPECT_EQ(TSwitch::GetLine(laDE, 1, it_Sales, nullptr), nullptr);
  EXPECT_EQ(TIntrastatReturn::GetField(2), ifsCommodityCode);
}

TEST_F(IntrastatReturnTest, GroupedCalculationGivesCurrentLines) {
  data_->NewLines = [] {
    TIntrastatLineList lines;
    auto line = std::make_unique<TIntrastatLineRecord_New>();
    line->SetField(ifsCommodityCode, QStringLiteral("84713000"));
    lines.push_back(std::move(line));
    return lines;
  };
  EXPECT_THROW(return_->CalculateIntrastatReturnNew2(laPL, it_Temp, false, nullptr), Exception);
  EXPECT_EQ(data_->Instances, 0);
  return_->CalculateIntrastatReturnNew2(laPL, it_Purchase, false, nullptr);
  EXPECT_EQ(data_->LastReportType, it_Purchase);
  ASSERT_EQ(return_->GetNumberOfLines(laPL, it_Purchase), 1);
  EXPECT_EQ(return_->Lines(laPL, it_Purchase)[0]->GetPeriod(), EncodeDate(2014, 3, 1));
  // The classic readers refuse current lines.
  EXPECT_THROW(return_->GetLine(laPL, 1, it_Purchase), Exception);
  EXPECT_THROW(TSwitch::GetIntrastatLine(return_->Lines(laPL, it_Purchase), 0), Exception);
  data_->FailQuery = true;
  EXPECT_THROW(return_->CalculateIntrastatReturnNew2(laPL, it_Purchase, false, nullptr), Exception);
  EXPECT_EQ(data_->LiveInstances, 0);
}

TEST_F(IntrastatReturnTest, NegativeAmountsMessage) {
  TIntrastatReturn::ShowMessageNegativeAmounts(0, 100);
  EXPECT_TRUE(ui_.Dialogs.empty());
  TIntrastatReturn::ShowMessageNegativeAmounts(5, 150);
  ASSERT_EQ(ui_.Dialogs.size(), 1u);
  EXPECT_EQ(ui_.Dialogs[0].DlgType, mtInformation);
  EXPECT_TRUE(ui_.Dialogs[0].Text.endsWith(
      QLatin1String("Sum of removed negative values: 5.00\r\nSum of declaration: 150.00")));
}
