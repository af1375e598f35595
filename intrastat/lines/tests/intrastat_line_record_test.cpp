// The current Intrastat line: its fields, their texts and the invoices behind it.

#include "intrastat/lines/intrastat_line_record.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(IntrastatLineRecord, FieldsAreFoundByNameInAnyCase) {
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatField(QStringLiteral("INTRASTAT CODE")), ifsCommodityCode);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatField(QStringLiteral("line")), ifiLineNumber);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatField(QStringLiteral("reporting country")), ifsReportingCountry);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatField(QStringLiteral("no such field")), ifsCommodityCode);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatFieldName(ifsInvoices), QStringLiteral("Invoices"));
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatFieldName(kIntrastatFieldCount), QString());
}

TEST(IntrastatLineRecord, TypesFollowTheEnumeratorNames) {
  int countries = 0, integers = 0, doubles = 0, texts = 0;
  for (int f = 0; f < kIntrastatFieldCount; ++f) {
    switch (TIntrastatLineRecord_New::GetIntrastatFieldType(f)) {
      case eftCountry: ++countries; break;
      case eftInteger: ++integers; break;
      case eftDouble: ++doubles; break;
      case eftString: ++texts; break;
      case eftDate: ADD_FAILURE() << "no field is a date"; break;
    }
  }
  EXPECT_EQ(countries, 3);
  EXPECT_EQ(integers, 4);
  EXPECT_EQ(doubles, 6);
  EXPECT_EQ(texts, 21);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatFieldType(ifcNationalityTransportVehicle), eftCountry);
  EXPECT_EQ(TIntrastatLineRecord_New::GetIntrastatFieldType(ifiItemType), eftInteger);
}

TEST(IntrastatLineRecord, InvoicesComeSortedAndOnceFromTheirPairs) {
  TIntrastatLineRecord_New line;
  line.SetListOfInvoiceNrDocIDPairs(QStringLiteral("\"B7=12\", \"A1=10\", \"B7=13\""));
  EXPECT_EQ(line.GetListOfInvoicesFromInvoiceNrDocIDPairs(), QStringLiteral("A1, B7"));
  EXPECT_EQ(line.GetDocumentIDFromIndex(1), QStringLiteral("10"));
  EXPECT_EQ(line.GetDocumentIDFromIndex(3), QString());
  EXPECT_EQ(line.GetDocumentIDFromIndex(-1), QString());
  line.SetListOfInvoiceNrDocIDPairs(QStringLiteral("\"a1=4\",\"A1=5\",\"Inv, 9=6\""));
  EXPECT_EQ(line.GetListOfInvoicesFromInvoiceNrDocIDPairs(), QStringLiteral("a1, Inv, 9"));
  line.SetListOfInvoiceNrDocIDPairs(QStringLiteral("\"<ManualCorrection>=1\""));
  EXPECT_TRUE(line.ManualDocument());
  EXPECT_EQ(line.GetListOfInvoicesFromInvoiceNrDocIDPairs(), QStringLiteral("Manual document"));
  line.SetListOfInvoiceNrDocIDPairs(QString());
  EXPECT_EQ(line.GetListOfInvoicesFromInvoiceNrDocIDPairs(), QString());
}

TEST(IntrastatLineRecord, TextsOfTheValues) {
  TIntrastatLineRecord_New line;
  line.SetField(ifsShipTo, QStringLiteral("RS"));
  line.SetField(ifcPartnerCountry, QStringLiteral("RS"));
  line.SetField(ifcCountryOrigin, QStringLiteral("RS"));
  line.SetField(ifdSumOfCommercialValue, 1234.5);
  line.SetField(ifiTransactionType, int(ttCorrection));
  EXPECT_EQ(line.GetFieldAsText(ifsShipTo), QStringLiteral("XS"));
  EXPECT_EQ(line.GetFieldAsText(ifcCountryOrigin), QStringLiteral("XS"));
  EXPECT_EQ(line.GetFieldAsText(ifcPartnerCountry), QStringLiteral("RS"));
  EXPECT_EQ(line.GetFieldAsText(ifdSumOfCommercialValue), QStringLiteral("1234.50"));
  EXPECT_EQ(line.GetFieldAsText(ifdSumOfQuantity1), QStringLiteral("0.00"));
  EXPECT_EQ(line.GetFieldAsText(ifiTransactionType), QStringLiteral("CO"));
  EXPECT_EQ(line.GetFieldAsTextForGrid(ifiTransactionType), QStringLiteral("Correction"));
  // The numbered texts are those of the classic line.
  EXPECT_EQ(line.GetFieldAsText(7), QStringLiteral("RS"));
  EXPECT_EQ(line.GetFieldAsText(11), QStringLiteral("1234.50"));
}

TEST(IntrastatLineRecord, ViewsConvertTheStoredValues) {
  TIntrastatLineRecord_New line;
  line.SetIntrastatCode(QStringLiteral("8471.30"));
  EXPECT_EQ(line.GetField(ifsCommodityCode).toString(), QStringLiteral("00847130"));
  line.SetAdditionDescription(QStringLiteral("a;b"));
  EXPECT_EQ(line.GetField(ifsAdditionalDescription).toString(), QStringLiteral("ab"));
  line.SetField(ifcPartnerCountry, QStringLiteral("XX"));
  EXPECT_EQ(line.GetActionCountry(), laNoCountry);
  line.SetActionCountry(laDE);
  EXPECT_EQ(line.GetField(ifcPartnerCountry).toString(), QStringLiteral("DE"));
  // The stored Intrastat digit and its mode, both ways, for every digit.
  const struct {
    int digit;
    int mode;
  } modes[] = {{1, mtSea}, {3, mtRoad}, {5, mtPostal}, {7, mtNetworks}, {8, mtInnerwaters}, {9, mtOwnMeans},
               {6, kNoModeOfTransport}, {0, kNoModeOfTransport}};
  for (const auto& m : modes) {
    line.SetField(ifiModeOfTransport, m.digit);
    EXPECT_EQ(line.GetModeOfTransport(), m.mode) << m.digit;
  }
  line.SetModeOfTransport(mtAir);
  EXPECT_EQ(line.GetField(ifiModeOfTransport).toInt(), 4);
  line.SetModeOfTransport(mtOwnMeans);
  EXPECT_EQ(line.GetField(ifiModeOfTransport).toInt(), 9);
  // The statement stores the extra currency as its code, empty when it is the invoice currency.
  line.SetField(ifsForeignCurrency, QStringLiteral("USD"));
  EXPECT_EQ(line.GetForeignCurrency(), cuUSD);
  line.SetField(ifsForeignCurrency, QString());
  EXPECT_EQ(line.GetForeignCurrency(), cuNoCurrency);
  EXPECT_THROW(line.GetDeliveryConditions(), EConversionException);
  line.SetField(ifsDeliveryCondition, QStringLiteral("exw"));
  EXPECT_EQ(line.GetDeliveryConditions(), itEXW);
  line.SetField(ifiTransactionType, 99);
  EXPECT_THROW(line.GetTransactionType(), EInvalidTransactionType);
}
