#include "foundation/date_utils.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "tests/support/qt_printers.h"

namespace {

TEST(DateUtils, IsoOrDottedDates) {
  const TDateTime day = EncodeDate(2014, 3, 31);
  EXPECT_DOUBLE_EQ(ParseISOOrDottedDate(QStringLiteral("2014-03-31")), day);
  EXPECT_DOUBLE_EQ(ParseISOOrDottedDate(QStringLiteral("31.03.2014")), day);
  EXPECT_DOUBLE_EQ(ParseISOOrDottedDate(QStringLiteral("2014/03/31")), day);
  EXPECT_DOUBLE_EQ(ParseISOOrDottedDate(QString()), -1);
  EXPECT_THROW(ParseISOOrDottedDate(QStringLiteral("31-13-2014")), EConvertError);
  EXPECT_THROW(ParseISOOrDottedDate(QStringLiteral("2014-02-30")), EConvertError);
}

TEST(DateUtils, DatesByPicture) {
  EXPECT_DOUBLE_EQ(StrToDateTimeByFormat(QStringLiteral("20140331"), QStringLiteral("yyyymmdd")),
                   EncodeDate(2014, 3, 31));
  EXPECT_DOUBLE_EQ(StrToDateTimeByFormat(QStringLiteral("31.03.2014 14:05"), QStringLiteral("dd.mm.yyyy hh:nn")),
                   EncodeDate(2014, 3, 31) + EncodeTime(14, 5, 0, 0));
  try {
    StrToDateTimeByFormat(QStringLiteral("2014"), QStringLiteral("yyyymm"));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Datum '2014' passt nicht zum Format' yyyymm ' !"));
  }
  EXPECT_THROW(StrToDateTimeByFormat(QStringLiteral("0331"), QStringLiteral("mmdd")), EConvertError);  // year 0
  EXPECT_THROW(StrToDateTimeByFormat(QStringLiteral("20141331"), QStringLiteral("yyyymmdd")), EConvertError);
}

}  // namespace
