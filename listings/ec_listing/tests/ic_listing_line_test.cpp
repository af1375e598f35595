#include "listings/ec_listing/ic_listing_line.h"

#include "listings/ec_listing/listing_type_text.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(ICListingLine, ADefaultLineWritesFiftyTwoTabEndedFieldsWithDayZeroDates) {
  const TICListingLine line;
  EXPECT_EQ(line.AggregatedLinesCount, 1);
  EXPECT_EQ(line.ListingLineType, iclltNormal);
  EXPECT_EQ(line.NameID, -1);
  EXPECT_EQ(line.VATNumberCheck, viNotChecked);
  EXPECT_EQ(line.GetFieldAsText(laBE, 4), QStringLiteral("False"));
  const QString record = line.WriteToText();
  EXPECT_TRUE(record.endsWith(QLatin1Char('\t')));
  const QStringList fields = record.split(QLatin1Char('\t'));
  ASSERT_EQ(fields.size(), 53);
  EXPECT_EQ(fields[0], QStringLiteral("0.000000"));
  EXPECT_EQ(fields[3], QStringLiteral("1"));
  EXPECT_EQ(fields[8], QStringLiteral("1899-12-30"));
  EXPECT_EQ(fields[18], QStringLiteral("1899-12-30"));
  EXPECT_EQ(fields[20], QStringLiteral("-1"));
}

TEST(ICListingLine, TheTextRecordReadsBackEveryField) {
  TICListingLine line(icltAcquisition, iclltTriangulation, true);
  line.AmountBeforeCorrection = -1.5;
  line.Amount = 1234.567891;
  line.AmountReversed = 21;
  line.AggregatedLinesCount = 3;
  line.Name = QStringLiteral("Café & Co");
  line.SupplierName = QStringLiteral("Łódź Sp.");
  line.VATNumber = QStringLiteral("PL1234567890");
  line.CorrectionDate = EncodeDate(2014, 3, 15);
  line.ListingLineTypeBeforeChangeLineType = iclltService;
  line.IsCorrectionBeforeChangeLineType = true;
  line.Amount2 = 2;
  line.AmountReversed2 = 3;
  line.Currency = QStringLiteral("EUR");
  line.Currency2 = QStringLiteral("PLN");
  line.SupplierInvoiceNumber = QStringLiteral("S1;S2");
  line.InvoiceDate = EncodeDate(2014, 3, 1);
  line.InvoiceNumber = QStringLiteral("I1");
  line.NameID = 4;
  line.SupplierID = 5;
  line.CorrectionLineType = icllctCorrectionDelta;
  line.CorrectionKey = QStringLiteral("2014_Q1_PL1234567890");
  line.AddToOriginalAmount(iclltTriangulation, 50);
  line.AddToCorrectAmount(iclltNormal, 40);

  TICListingLine copy;
  copy.ReadFromText(line.WriteToText());
  EXPECT_EQ(copy.WriteToText(), line.WriteToText());
  EXPECT_EQ(copy.Name, line.Name);
  EXPECT_EQ(copy.SupplierName, line.SupplierName);
  EXPECT_DOUBLE_EQ(copy.Amount, 1234.567891);
  EXPECT_DOUBLE_EQ(copy.CorrectionDate, EncodeDate(2014, 3, 15));
  EXPECT_EQ(copy.ListingType, icltAcquisition);
  EXPECT_EQ(copy.CorrectionLineType, icllctCorrectionDelta);
  EXPECT_TRUE(copy.IsCorrectionBeforeChangeLineType);
  EXPECT_DOUBLE_EQ(copy.GetOriginalAmount(iclltTriangulation), 50);
  EXPECT_DOUBLE_EQ(copy.GetCorrectAmount(iclltNormal), 40);
}

TEST(ICListingLine, ATabOrLineBreakInANameDoesNotShiftTheRecord) {
  TICListingLine line;
  line.Name = QStringLiteral("North\tSouth\r\nWest");
  line.VATNumber = QStringLiteral("NL1");
  TICListingLine copy;
  copy.ReadFromText(line.WriteToText());
  EXPECT_EQ(copy.Name, QStringLiteral("North South  West"));
  EXPECT_EQ(copy.VATNumber, QStringLiteral("NL1"));
}

TEST(ICListingLine, ARecordThatDoesNotReadIsRefused) {
  TICListingLine line;
  EXPECT_THROW(line.ReadFromText(QStringLiteral("1\t2\t3\t")), Exception);
  QStringList fields = TICListingLine().WriteToText().split(QLatin1Char('\t'));
  fields[9] = QStringLiteral("12");  // no such line type
  EXPECT_THROW(line.ReadFromText(fields.join(QLatin1Char('\t'))), EConvertError);
  fields[9] = QStringLiteral("x");
  EXPECT_THROW(line.ReadFromText(fields.join(QLatin1Char('\t'))), EConvertError);
}

TEST(ICListingLine, SumsForAGroupingKeyAddTheNamedLineTypes) {
  TICListingLine grouped(icltSales, iclltNormal, false);
  grouped.Amount = 10;
  grouped.ClearGroupedSumAmounts(rtNormal, 6);
  TICListingLine transfer(icltSales, iclltTransfers, false);
  transfer.Amount = 2.4;
  grouped.Add(transfer, rtNormal, 0);
  EXPECT_DOUBLE_EQ(grouped.Amount, 12);  // 2.4 rounded to a whole number before it is added
  EXPECT_DOUBLE_EQ(grouped.CalculateSumForGroupingKey(QStringLiteral("1+5"), 0), 12);
  EXPECT_DOUBLE_EQ(grouped.CalculateSumForGroupingKey(QStringLiteral(" "), 0), 12);
  EXPECT_DOUBLE_EQ(grouped.CalculateSumForGroupingKey(QStringLiteral("2"), 0), 0);
  EXPECT_EQ(grouped.AggregatedLinesCount, 2);
  EXPECT_THROW(grouped.CalculateSumForGroupingKey(QStringLiteral("1++5"), 0), EConvertError);
  EXPECT_THROW(grouped.CalculateSumForGroupingKey(QStringLiteral("9"), 0), EConvertError);
}

TEST(ICListingLine, ALatvianAcquisitionLineShowsItsInvoices) {
  TICListingLine acquisition(icltAcquisition, iclltNormal, false);
  acquisition.InvoiceNumber = QStringLiteral("I1;I2");
  acquisition.SupplierName = QStringLiteral("Supplier");
  acquisition.VATNumberCheck = viNOK;
  EXPECT_EQ(acquisition.GetNumberOfFields(laLV), 11);
  EXPECT_EQ(acquisition.GetFieldTitle(laLV, 7), QStringLiteral("Invoice Numbers"));
  EXPECT_EQ(acquisition.GetFieldAsText(laLV, 7), QStringLiteral("I1;I2"));
  EXPECT_EQ(acquisition.GetFieldAsText(laLV, 9), QStringLiteral("Not approved"));
  EXPECT_EQ(acquisition.GetFieldAsText(laLV, 10), QStringLiteral("Supplier"));
  EXPECT_EQ(acquisition.GetFieldAsText(laLV, 5), QStringLiteral("In"));
  TICListingLine sale(icltSales, iclltNormal, false);
  sale.VATNumberCheck = viNOK;
  EXPECT_EQ(sale.GetNumberOfFields(laLV), 9);
  EXPECT_EQ(sale.GetFieldTitle(laLV, 7), QStringLiteral("VAT Nr Check"));
  EXPECT_EQ(sale.GetFieldAsText(laLV, 7), QStringLiteral("Not Approved"));
  EXPECT_EQ(sale.GetFieldAsText(laLV, 12), QString());
}

TEST(ListingTypeText, TheSalesAndAcquisitionPartsOfATextAreChosenByListingType) {
  const QString text = QStringLiteral("S=1,5|2|3/P=1,5|3");
  EXPECT_EQ(SelectTextForListingType(text, icltSales), QStringLiteral("1,5|2|3"));
  EXPECT_EQ(SelectTextForListingType(text, icltAcquisitionServices), QStringLiteral("1,5|3"));
  EXPECT_EQ(SelectTextForListingType(text, icltCombined), text);
  EXPECT_EQ(SelectTextForListingType(QStringLiteral("S=1|2"), icltSales), QStringLiteral("S=1|2"));
}

}  // namespace
