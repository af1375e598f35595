// Box values of a return form: rounding, names, flags, blanking of zero boxes, the layout of
// amounts, shared records and the error-log dialog.

#include "vat_returns/engine/vat_return_box_values.h"

#include "platform/exception.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"

#include <gtest/gtest.h>

namespace {

QString Layout(const char* text, int decimals, bool separators = true) {
  QString amount = QString::fromLatin1(text);
  TVATReturnBoxValues::CheckLayoutAmount(amount, decimals, separators);
  return amount;
}

TEST(BoxValues, LayoutOfAmounts) {
  struct Case {
    const char* text;
    int decimals;
    bool separators;
    const char* expected;
  };
  const Case cases[] = {
      {"1234.5", 2, true, "1.234,50"}, {"1234.5", 2, false, "1234,50"}, {"-1234.5", 2, true, "-1.234,50"},
      {"-123.5", 2, true, "-123,50"},  {"0", 2, true, "0,00"},          {"0.05", 2, true, "0,05"},
      {"1.234,56", 2, true, "1.234,56"}, {"1234.56", 2, true, "1.234,56"}, {"1234567", 0, true, "1.234.567"},
      {"2.675", 2, true, "2,67"},      {"0.125", 2, true, "0,12"},     {"", 2, true, ""},
      {"12", 2, true, "12,00"},        {"1 234/5", 0, true, "12.345"}, {"1.2345", 4, true, "1,2345"},
      {"12345.6789", 4, true, "12.345,6789"}, {"-123456", 0, true, "-123.456"}, {"-0.001", 2, true, "0,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout(c.text, c.decimals, c.separators), QString::fromLatin1(c.expected)) << c.text;

  const std::pair<const char*, const char*> whole[] = {{"1234567", "1.234.567"}, {"-654321", "-654.321"}, {"123", "123"},
                                                       {"", ""}, {"12 345", "12.345"}};
  for (const auto& [text, expected] : whole) {
    QString amount = QString::fromLatin1(text);
    TVATReturnBoxValues::CheckLayoutAmountInt64(amount, true);
    EXPECT_EQ(amount, QString::fromLatin1(expected));
  }
}

TEST(BoxValues, AmountsAreRoundedHalfToEvenAndNamesIgnoreCase) {
  TVATReturnBoxValues boxes(QStringLiteral("box"), 2, 2);
  boxes.SetBoxValue(QStringLiteral("A1"), 10.005, false, false, false);
  boxes.SetBoxValue(QStringLiteral("B"), 0.125, false, false, false);
  boxes.SetBoxValue(QStringLiteral("C"), 0.375, false, false, false);
  // The double nearest 10.005 is 10.00500000000000078..., above the half; 0.125 and 0.375 are
  // exact halves and go to the even neighbour.
  EXPECT_EQ(boxes.GetBoxValue(QStringLiteral("a1")), 10.01);
  EXPECT_EQ(boxes.GetBoxValue(QStringLiteral("b")), 0.12);
  EXPECT_EQ(boxes.GetBoxValue(QStringLiteral("C")), 0.38);
  EXPECT_EQ(boxes.GetBoxValueListing()[0].first, QStringLiteral("a1"));
  EXPECT_EQ(boxes.GetBoxValue(QStringLiteral("missing")), 0);
  boxes.SetBoxValue(QStringLiteral("a1"), 3, true, true, true);
  EXPECT_EQ(boxes.BoxCount(), 3);  // no name twice
  EXPECT_FALSE(boxes.GetBox(0)->bvIsSum);
  EXPECT_EQ(boxes.GetBox(3), nullptr);
  EXPECT_THROW(boxes.GetBox(-1), Exception);
}

TEST(BoxValues, BoxesByNumberAndDefaults) {
  TVATReturnBoxValues boxes(QStringLiteral("box"), 2, 2);
  boxes.SetBoxValue(1, 5, true);
  boxes.SetBoxValue(123, 7, false);
  EXPECT_TRUE(boxes.HasValue(QStringLiteral("BOX01")));
  EXPECT_TRUE(boxes.HasValue(QStringLiteral("box123")));
  boxes.AddDefaultBoxesByBoxIndex({1, 2});
  EXPECT_EQ(boxes.GetBoxValue(1), 0);
  EXPECT_FALSE(boxes.GetBox(0)->bvIsSum);
  EXPECT_TRUE(boxes.HasValue(QStringLiteral("box02")));
  EXPECT_EQ(boxes.GetNameValueString(1), QStringLiteral("box123=7,00"));
}

TEST(BoxValues, BlankingOfZeroBoxes) {
  TVATReturnBoxValues boxes(QStringLiteral("b"), 0, 2);
  boxes.SetBoxValue(QStringLiteral("zero"), 0, false, false, false);
  boxes.SetBoxValue(QStringLiteral("sum"), 0, true, false, false);
  boxes.SetBoxValue(QStringLiteral("tiny"), 0.002, false, false, false);
  boxes.SetBoxValue(QStringLiteral("flagged"), 0, false, false, false);
  boxes.GetBox(3)->bvDoNotWriteIfZero = true;
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("zero")), QStringLiteral("0,00"));
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("flagged")), QString());
  EXPECT_EQ(boxes.GetNameValueString(3), QStringLiteral("flagged="));
  boxes.SetDoNotWriteIfZero(true);
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("zero")), QString());
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("tiny")), QString());  // stored as 0
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("sum")), QString());
  boxes.SetDoWriteCalculatedSumsIfZero(true);
  EXPECT_EQ(boxes.GetBoxValueAsString(QStringLiteral("sum")), QStringLiteral("0,00"));
  EXPECT_THROW(boxes.GetBoxValueAsString(QStringLiteral("none")), Exception);
}

TEST(BoxValues, ListPositionsPrefixAndSharing) {
  TVATReturnBoxValues boxes(QString(), 0, 2);
  boxes.SetBoxPrefix(QStringLiteral("x"));
  EXPECT_THROW(boxes.SetBoxPrefix(QStringLiteral("y")), Exception);
  EXPECT_EQ(boxes.BoxPrefix(), QStringLiteral("x"));
  boxes.SetBoxValue(QStringLiteral("b"), QStringLiteral("text"));
  boxes.SetBoxValue(QStringLiteral("a"), 1.5, false, false, false);
  EXPECT_EQ(boxes.GetBoxStringValue(QStringLiteral("B")), QStringLiteral("text"));
  boxes.SetBoxValueByIndexInList(0, 2.345, true);
  EXPECT_EQ(boxes.GetBoxValueByIndexInList(0), 2.35);  // 234.5 cents is no exact half in binary
  EXPECT_TRUE(boxes.GetBox(0)->bvIsSum);
  EXPECT_THROW(boxes.GetBoxValueByIndexInList(2), Exception);
  EXPECT_THROW(boxes.SetBoxValueByIndexInList(2, 1.0, false), Exception);
  EXPECT_THROW(boxes.SetBoxValueByIndexInList(2, QStringLiteral("t")), Exception);

  TVATReturnBoxValues other(laBE, QString(), 0, 4);
  other.Assign(boxes);
  boxes.SetBoxValue(QStringLiteral("a"), 9, false, false, false);
  EXPECT_EQ(other.GetBoxValue(QStringLiteral("a")), 9);
  EXPECT_EQ(other.GetCountry(), laBE);
  EXPECT_EQ(other.Decimals(), 2);

  boxes.ForceSortListing();
  EXPECT_EQ(boxes.GetBoxValueListing()[0].first, QStringLiteral("a"));
  QStringList lines;
  boxes.AddBoxValueDate(lines);
  EXPECT_EQ(lines, (QStringList{"a=9.000000", "b=2.350000"}));
  boxes.Clear();
  EXPECT_EQ(boxes.BoxCount(), 0);
  EXPECT_EQ(other.BoxCount(), 2);
}

TEST(BoxValues, TheErrorLogDialog) {
  dovrin::test::ScriptedUserInterface ui;
  TVATReturnBoxValues boxes(QString(), 0, 2);
  boxes.GetErrorLog() << QStringLiteral("box 1 differs") << QStringLiteral("box 2 missing");
  ui.QueueDialogAnswer(mrYes);
  EXPECT_EQ(boxes.ShowErrorLog(true, true), mrYes);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Caption, QStringLiteral("Box value validation..."));
  EXPECT_EQ(ui.Dialogs[0].Details, QStringLiteral("box 1 differs\nbox 2 missing"));
  EXPECT_EQ(ui.Dialogs[0].ButtonCaptions, (std::vector<QString>{"Stop", "Continue"}));
  EXPECT_EQ(boxes.ShowErrorLog(true, false), -1);
  ui.QueueDialogAnswer(mrAbort);
  EXPECT_EQ(boxes.ShowErrorLog(false, true), mrAbort);
  EXPECT_EQ(ui.Dialogs[2].Text, QStringLiteral("box 1 differs\nbox 2 missing"));
  EXPECT_EQ(boxes.ShowErrorLog(false, false), -1);
}

}  // namespace
