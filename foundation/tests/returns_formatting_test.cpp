#include "foundation/returns_formatting.h"

#include <gtest/gtest.h>

#include "foundation/book_year.h"
#include "platform/exception.h"
#include "tests/support/qt_printers.h"

namespace {

TEST(BookYear, YearsAndTheirDays) {
  struct Case {
    int startMonth, startDay;
    int y, m, d;
    int bookYear;
  } cases[] = {{7, 1, 2014, 6, 30, 2014},   {7, 1, 2014, 7, 1, 2015},   {4, 6, 2014, 4, 5, 2013},
               {4, 6, 2014, 4, 6, 2014},    {1, 1, 2016, 12, 31, 2016}, {12, 15, 2014, 12, 14, 2014},
               {12, 15, 2014, 12, 15, 2015}};
  for (const auto& c : cases)
    EXPECT_EQ(TBookYear::FromDateTime(EncodeDate(c.y, c.m, c.d), c.startMonth, c.startDay), c.bookYear)
        << c.y << "-" << c.m << "-" << c.d;

  struct Range {
    int year, startMonth, startDay;
    QDate first, last;
  } ranges[] = {{2015, 7, 1, {2014, 7, 1}, {2015, 6, 30}},
                {2014, 4, 6, {2014, 4, 6}, {2015, 4, 5}},
                {2016, 1, 1, {2016, 1, 1}, {2016, 12, 31}},
                {2016, 2, 29, {2016, 2, 29}, {2017, 2, 27}}};
  for (const auto& r : ranges) {
    TDateTime s = 0, e = 0;
    TBookYear::GetStartAndEndDateBookYear(r.year, r.startMonth, r.startDay, s, e);
    EXPECT_EQ(SerialToDate(s), r.first) << r.year;
    EXPECT_EQ(SerialToDate(e), r.last) << r.year;
  }
  TDateTime s = 0, e = 0;
  TBookYear::GetStartAndEndDateBookYear(EncodeDate(2014, 7, 1) + 0.75, 7, 1, s, e);
  EXPECT_EQ(SerialToDate(s), QDate(2014, 7, 1));
  // A start day that the start month does not have fails every date function.
  struct BadStart {
    int month, day;
  } badStarts[] = {{4, 31}, {2, 30}, {13, 1}, {6, 0}};
  for (const auto& b : badStarts) {
    EXPECT_THROW(TBookYear::FromDateTime(EncodeDate(2014, 5, 1), b.month, b.day), EConvertError) << b.month;
    EXPECT_THROW(TBookYear::GetStartAndEndDateBookYear(2014, b.month, b.day, s, e), EConvertError) << b.month;
    EXPECT_THROW(TBookYear::GetStartAndEndDateBookYear(EncodeDate(2014, 5, 1), b.month, b.day, s, e), EConvertError)
        << b.month;
  }
  EXPECT_EQ(TBookYear::FromDateTime(EncodeDate(2015, 3, 1), 2, 29), 2015);  // 29 February exists in leap years
}

TEST(ReturnsFormatting, SplitAmountKeepsTheSign) {
  struct Case {
    double value;
    const char* before;
    const char* after;
  } cases[] = {{1234.56, "1234", "56"}, {9.999, "10", "00"},   {0.5, "0", "50"}, {-1.5, "-1", "50"},
               {-0.5, "-0", "50"},      {-0.004, "0", "00"},   {0, "0", "00"},   {100, "100", "00"},
               {-0.01, "-0", "01"},     {1010.1, "1010", "10"}};
  for (const auto& c : cases) {
    QString before, after;
    TReturnsFormattingUtils::SplitDoubleValue(c.value, before, after);
    EXPECT_EQ(before, QString::fromLatin1(c.before)) << c.value;
    EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.value;
  }
}

TEST(ReturnsFormatting, TextHelpers) {
  using U = TReturnsFormattingUtils;
  EXPECT_EQ(U::SetStringLength(QStringLiteral("123"), QChar(0), 6, true), QStringLiteral("000123"));
  EXPECT_EQ(U::SetStringLength(QStringLiteral("123"), QChar(0), 6, false), QStringLiteral("123   "));
  EXPECT_EQ(U::SetStringLength(QStringLiteral("1"), QLatin1Char('*'), 3, false), QStringLiteral("1**"));
  EXPECT_EQ(U::SetStringLength(QStringLiteral("ABCDEFG"), QChar(0), 3, true), QStringLiteral("EFG"));
  EXPECT_EQ(U::SetStringLength(QStringLiteral("ABCDEFG"), QChar(0), 3, false), QStringLiteral("ABC"));
  QString country, number;
  U::SplitVATNumber(QStringLiteral("DE 123.456\u00a0789"), country, number);
  EXPECT_EQ(country, QStringLiteral("DE"));
  EXPECT_EQ(number, QStringLiteral("123456789"));
  EXPECT_EQ(U::StringToUpper(QStringLiteral("façade é")), QStringLiteral("FAÇADE é"));
  EXPECT_EQ(U::ReplaceSpecialCharacters(QStringLiteral("Müßig"), QStringLiteral("ü=ue;ß=ss")),
            QStringLiteral("Muessig"));
  EXPECT_EQ(U::ReplaceSpecialCharacters(QStringLiteral("ab"), QStringLiteral("a=b;b=c")), QStringLiteral("bc"));
  EXPECT_EQ(U::ReplaceSpecialCharacters(QStringLiteral("a--b"), QStringLiteral("-=")), QStringLiteral("ab"));
  EXPECT_EQ(U::ReplaceSpecialCharacters(QStringLiteral("ab"), QStringLiteral("ab=x;nothing")), QStringLiteral("ab"));
  EXPECT_EQ(U::ReplaceSpecialCharacters(QStringLiteral("ab"), QString()), QStringLiteral("ab"));
}

}  // namespace
