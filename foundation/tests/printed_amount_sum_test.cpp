#include <gtest/gtest.h>

#include "foundation/printed_amount_sum.h"

namespace {

TEST(PrintedAmountSum, AddsThePrintedDigits) {
  TPrintedAmountSum cents(2);
  for (const char* printed : {"100.13", "0,13", "-5.1", "7", "1234567.89"}) cents.Add(QString::fromLatin1(printed));
  // 100.13 + 0.13 - 5.10 + 7.00 + 1234567.89, exactly
  EXPECT_EQ(cents.Value(), 1234670.05);
  TPrintedAmountSum whole(0);
  whole.Add(QStringLiteral("11"));
  whole.Add(QStringLiteral("-3"));
  EXPECT_EQ(whole.Value(), 8);
  whole.Clear();
  EXPECT_EQ(whole.Value(), 0);
}

}  // namespace
