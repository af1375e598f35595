// The invoices behind a statistical line.

#include "intrastat/lines/stat_line_record.h"

#include "platform/exception.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(StatLineRecord, NumbersAndIdentifiersStayAlignedWhenOneIsEmpty) {
  TStatLineRecord line;
  line.AddInvoiceNr(QStringLiteral("F1"));
  line.AddInvoiceIdNr(QStringLiteral("11"));
  line.AddInvoiceNr(QString());
  line.AddInvoiceIdNr(QString());
  line.AddInvoiceNr(QStringLiteral("F3"));
  line.AddInvoiceIdNr(QStringLiteral("13"));
  EXPECT_EQ(line.GetInvoiceNr(2), QStringLiteral("F3"));
  EXPECT_EQ(line.GetInvoiceIdNr(2), QStringLiteral("13"));
  EXPECT_EQ(line.GetStringOfInvoiceNrs(), QStringLiteral("F1;;F3"));
  EXPECT_EQ(line.GetStringOfInvoiceIDNrs(), QStringLiteral("11;;13"));
  line.AddInvoiceNrs(QStringLiteral("F4;F5"));
  line.AddInvoiceIdNrs(QStringLiteral("14;15"));
  line.AddInvoiceNrs(QString());
  line.AddInvoiceIdNrs(QString());
  EXPECT_EQ(line.GetInvoiceNr(4), QStringLiteral("F5"));
  EXPECT_EQ(line.GetInvoiceIdNr(4), QStringLiteral("15"));
  EXPECT_EQ(line.GetInvoiceNr(5), QString());
  EXPECT_THROW(line.GetInvoiceNr(-1), Exception);
}

TEST(StatLineRecord, InvoiceDetailsAppendOnlyWhatIsGiven) {
  TStatLineRecord line;
  for (int i = 0; i < 2; ++i) line.AddInvoiceDetails(QString(), QStringLiteral("7"), QString(), QStringLiteral("1.5"));
  EXPECT_EQ(line.GetStringOfDetailInvoiceIdNrs(), QStringLiteral("7;7"));
  EXPECT_EQ(line.GetStringOfDetailStatisticalValues(), QStringLiteral("1.5;1.5"));
  EXPECT_EQ(line.GetStringOfDetailInvoiceNrs(), QString());
  EXPECT_EQ(line.GetStringOfDetailCommercialValues(), QString());
}
