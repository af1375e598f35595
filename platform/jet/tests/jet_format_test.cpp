#include "platform/jet/jet_format.h"

#include "platform/jet/jet_date_serial.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

double Serial(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return JetDateSerial(QDate(y, m, d), QTime(h, mi, s)); }

// The examples of Access's reference for Format (given under the settings of English, United
// States), and the named formats as that reference describes them.
TEST(JetFormatTest, ReferenceExamples) {
  const double time = Serial(1899, 12, 30, 17, 4, 23);
  const struct {
    QVariant value;
    const char* format;
    const char* text;
  } cases[] = {
      {time, "h:m:s", "17:4:23"},
      {time, "hh:mm:ss AMPM", "05:04:23 PM"},
      {Serial(1993, 1, 27), "dddd, mmm d yyyy", "Wednesday, Jan 27 1993"},
      {23, "", "23"},
      {5459.4, "##,##0.00", "5,459.40"},
      {334.9, "###0.00", "334.90"},
      {5, "0.00%", "500.00%"},
      {QStringLiteral("HELLO"), "<", "hello"},
      {QStringLiteral("This is it"), ">", "THIS IS IT"},
      // Named number formats.
      {1234.5, "General Number", "1234.5"},
      {1234.5, "Currency", "$1,234.50"},
      {-1234.5, "Currency", "($1,234.50)"},
      {1234.567, "Fixed", "1234.57"},
      {0.5, "Fixed", "0.50"},
      {1234567.5, "Standard", "1,234,567.50"},
      {0.256, "Percent", "25.60%"},
      {1234.5, "Scientific", "1.23E+03"},
      {0, "Yes/No", "No"},
      {-1, "True/False", "True"},
      {2, "On/Off", "On"},
      // Named date formats.
      {Serial(2024, 1, 15, 14, 5, 9), "General Date", "1/15/2024 2:05:09 PM"},
      {Serial(2024, 1, 15), "General Date", "1/15/2024"},
      {Serial(2024, 1, 15), "Long Date", "Monday, January 15, 2024"},
      {Serial(1993, 4, 3), "Medium Date", "3-Apr-93"},
      {Serial(2024, 1, 15), "short date", "1/15/2024"},
      {Serial(1993, 4, 3, 17, 34, 23), "Long Time", "5:34:23 PM"},
      {Serial(2024, 1, 15, 17, 34, 0), "Medium Time", "5:34 PM"},
      {Serial(1993, 4, 3, 17, 34, 23), "Short Time", "17:34"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JetFormat(c.value, QString::fromUtf8(c.format)).toString(), QString::fromUtf8(c.text)) << c.format;
  }
}

TEST(JetFormatTest, UserDefinedFormats) {
  const double d = Serial(2024, 3, 5, 9, 7, 3);
  const struct {
    QVariant value;
    const char* format;
    const char* text;
  } cases[] = {
      // Dates: a single m is the month, after an hour the minute; q, y, w, ww; literals.
      {d, "m/d/yy", "3/5/24"},
      {d, "mm-dd-yyyy", "03-05-2024"},
      {d, "mmm", "Mar"},
      {d, "mmmm yyyy", "March 2024"},
      {d, "ddd d", "Tue 5"},
      {d, "h:m", "9:7"},
      {d, "hh:nn:ss", "09:07:03"},
      {d, "\"Q\"q yyyy", "Q1 2024"},
      {Serial(2024, 8, 5), "q", "3"},
      {Serial(2024, 3, 1), "y", "61"},
      {Serial(2024, 1, 7), "w ww", "1 2"},  // a Sunday, in the second week
      {d, "h:nn a/p", "9:07 a"},
      {Serial(2024, 3, 5, 0, 30), "h:nn AM/PM", "12:30 AM"},
      {d, "ddddd", "3/5/2024"},
      {d, "ttttt", "9:07:03 AM"},
      {d, "c", "3/5/2024 9:07:03 AM"},
      {d, "yyyy\\mm", "2024m3"},
      // Numbers: sections, thousands, scaling, percent, exponents, literals.
      {-1234, "$#,##0;($#,##0)", "($1,234)"},
      {0, "$#,##0;;\\Z\\e\\r\\o", "Zero"},
      {-5, "0.00", "-5.00"},
      {0.5, "#.##", ".5"},
      {5, "#.##", "5."},
      {0, "#,##0", "0"},
      {2.5, "0", "3"},  // ties away from zero
      {0.125, "0.00", "0.13"},
      {1234567, "#,##0,", "1,235"},
      {123456, "000-000", "123-456"},
      {42, "00000", "00042"},
      {0.00012345, "0.00E-00", "1.23E-04"},
      {12345, "0.0e+0", "1.2e+4"},
      {7.5, "\"Total: \"0.0", "Total: 7.5"},
      // Texts.
      {QStringLiteral("12345"), "@@@-@@", "123-45"},
      {QStringLiteral("ab"), "@@@@", "  ab"},
      {QStringLiteral("ab"), "!@@@@", "ab  "},
      {QStringLiteral("abc"), "&&", "abc"},
      {QStringLiteral("1234.5"), "#,##0.00", "1,234.50"},  // a text that is a number
      {QStringLiteral("2024-01-15"), "mmm d", "Jan 15"},   // a text that is a date
      {QStringLiteral("abc"), "0.00", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JetFormat(c.value, QString::fromUtf8(c.format)).toString(), QString::fromUtf8(c.text)) << c.format;
  }
}

TEST(JetFormatTest, NullAndPlainNumbers) {
  EXPECT_TRUE(JetFormat(QVariant(), "0.00").isNull());
  EXPECT_EQ(JetFormat(QVariant(), "0;-0;\"zero\";\"none\"").toString(), "none");
  EXPECT_EQ(JetNumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(JetNumberText(-2.5), "-2.5");
  EXPECT_EQ(JetNumberText(1e20), "1E+20");
  EXPECT_EQ(JetNumberText(45292), "45292");
}

}  // namespace
