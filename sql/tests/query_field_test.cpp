/*
 * Compares the SQL text that TQueryField writes for names, dates, strings, booleans, parameters,
 * numbers and search patterns with the exact text expected for a database type. Tables of cases
 * drive the larger tests: a loop passes a row's input to the static formatting functions and
 * compares the whole result, so a changed blank or quote fails. Only the last test creates a
 * TQueryField and reads back the name and value that its setters leave in it. The tests need no
 * database and can run in any order; the one that changes the process locale does so through a
 * scoped object.
 */
#include "sql/query_field.h"

#include <gtest/gtest.h>

#include <clocale>

#include "platform/exception.h"
#include "tests/support/process_locale.h"

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct NameCase {
  TDatabaseType type;
  const char* in;
  const char* out;
};

// The rows show the rules by contrast. On SQL Server and Access a name gets brackets only where it
// needs them (a reserved word in any case, a blank, a sign, a leading digit), so "[ID]" loses its
// own and "CURRENCYX" gets none. A dotted name is cut at its first dot and both parts are
// bracketed: "a.b.c" becomes "[a].[b.c]". Oracle and MySQL put "_" for a blank and after a
// reserved word; a leading digit leads to double quotes on Oracle and DB2 but changes nothing on
// MySQL.
TEST(QueryFieldTest, ColumnNamesPerDialect) {
  const NameCase cases[] = {
      {dt_SqlServer, "ID", "ID"},
      {dt_SqlServer, "[ID]", "ID"},
      {dt_SqlServer, "Currency", "[Currency]"},
      {dt_SqlServer, "Invoice Date", "[Invoice Date]"},
      {dt_SqlServer, "Documents.ID", "[Documents].[ID]"},
      {dt_SqlServer, "[Invoice Properties].[Invoice Date]", "[Invoice Properties].[Invoice Date]"},
      {dt_SqlServer, "2ndBox", "[2ndBox]"},
      {dt_Access, "a.b.c", "[a].[b.c]"},
      {dt_Access, "date", "[date]"},
      {dt_Oracle, "[Invoice Properties].[Invoice Date]", "Invoice_Properties.Invoice_Date"},
      {dt_Oracle, "[Date]", "Date_"},
      {dt_Oracle, "Transaction Date", "Transaction_Date"},
      {dt_Oracle, "2ndBox", "\"2ndBox\""},
      {dt_DB2, "[1st].[2]", "\"1st\".\"2\""},
      {dt_MySQL, "2ndBox", "2ndBox"},
      {dt_MySQL, "[Date]", "Date_"},
      {dt_Access, "Box Value", "[Box Value]"},
      {dt_Access, "CURRENCYX", "CURRENCYX"},
      {dt_SqlServer, "DATE", "[DATE]"},
      {dt_Access, "x-y", "[x-y]"},
      {dt_Access, "+x", "[+x]"},
      {dt_Access, "x]", "x"},
      {dt_Access, "", ""},
  };
  for (const NameCase& c : cases) {
    // Kept because it is also the input of the second pass, where "Date_" must not gain another
    // underscore and "[a].[b.c]" must not be cut at its second dot.
    const QString once = TQueryField::FormatQueryFieldName(QString::fromUtf8(c.in), c.type);
    EXPECT_EQ(once, QString::fromUtf8(c.out)) << c.in << " on " << c.type;
    // Formatting again gives the same text: the builders rely on it.
    EXPECT_EQ(TQueryField::FormatQueryFieldName(once, c.type), once) << c.in << " on " << c.type;
  }
}

// SQL Server tables get the prefix "[dbo]." unless the name brings its own schema; then both parts
// are bracketed and nothing is put in front.
TEST(QueryFieldTest, TableNames) {
  EXPECT_EQ(TQueryField::FormatQueryTableName("Documents", dt_SqlServer), "[dbo].Documents");
  EXPECT_EQ(TQueryField::FormatQueryTableName("Invoice Properties", dt_SqlServer), "[dbo].[Invoice Properties]");
  EXPECT_EQ(TQueryField::FormatQueryTableName("dbo.Documents", dt_SqlServer), "[dbo].[Documents]");
  EXPECT_EQ(TQueryField::FormatQueryTableName("Documents", dt_Access), "Documents");
  EXPECT_EQ(TQueryField::FormatQueryTableName("Invoice Properties", dt_Oracle), "Invoice_Properties");
  EXPECT_EQ(TQueryField::FormatDataSetFieldName("[Invoice Date]", dt_Access), "[Invoice Date]");
  EXPECT_EQ(TQueryField::FormatDataSetFieldName("[Invoice Date]", dt_MySQL), "Invoice_Date");
}

TEST(QueryFieldTest, DateLiteralsOfOneMoment) {
  // 31 January 2010, 14:05:09.007
  const TDateTime moment = EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 7);
  const struct {
    TDatabaseType type;
    const char* date;
    const char* dateTime;
  } cases[] = {
      {dt_Access, "#2010-01-31#", "'2010-01-31 14:05:09'"},
      {dt_SqlServer, "'20100131'", "'20100131 14:05:09.007'"},
      {dt_Oracle, "to_date('2010/01/31', 'yyyy/mm/dd')", "to_date('2010/01/31 14:05:09', 'yyyy/mm/dd hh24:mi:ss')"},
      {dt_MySQL, "'2010-01-31'", "'2010-01-31 14:05:09'"},
      {dt_DB2, "'2010-01-31'", "'2010-01-31-14.05.09.007'"},
  };
  for (const auto& c : cases) {
    // The moment carries a time of day, so this also checks that the date literal drops it. In the
    // next check only SQL Server and DB2 keep the 7 milliseconds.
    EXPECT_EQ(TQueryField::FormatQueryDateValue(moment, c.type), QString::fromUtf8(c.date));
    EXPECT_EQ(TQueryField::FormatQueryDateTimeValue(moment, c.type), QString::fromUtf8(c.dateTime));
  }
  // Zero is a real date, day 0 of TDateTime, and is written as such, not as Null.
  EXPECT_EQ(TQueryField::FormatQueryDateValue(0, dt_Access), "#1899-12-30#");
}

TEST(QueryFieldTest, StringsBooleansAndParameters) {
  for (TDatabaseType t : {dt_Access, dt_SqlServer, dt_Oracle, dt_MySQL, dt_DB2}) {
    EXPECT_EQ(TQueryField::FormatQueryStringValue("O'Neil", t), "'O''Neil'");
    // MySQL-family servers read N'...' as three-byte utf8 (see the server tests): plain there.
    EXPECT_EQ(TQueryField::FormatQueryUnicodeStringValue("O'Neil", t),
              t == dt_Access || t == dt_MySQL ? "'O''Neil'" : "N'O''Neil'");
    // Access takes numbers, with -1 for true; the other types get the quoted words.
    EXPECT_EQ(TQueryField::FormatQueryBooleanFieldValue(true, t), t == dt_Access ? "-1" : "'True'");
    EXPECT_EQ(TQueryField::FormatQueryBooleanFieldValue(false, t), t == dt_Access ? "0" : "'False'");
  }
  // A backslash is no escape character: it stays single.
  for (TDatabaseType t : {dt_Access, dt_SqlServer, dt_Oracle, dt_DB2})
    EXPECT_EQ(TQueryField::FormatQueryStringValue("a\\'b", t), "'a\\''b'");
  // The name is trimmed before the colon is added, a colon already there is not doubled, and a
  // blank name gives an empty text, not a lone ":".
  EXPECT_EQ(TQueryField::FormatQuaryParameterName(" Data ", dt_Access), ":Data");
  EXPECT_EQ(TQueryField::FormatQuaryParameterName(":Data", dt_Access), ":Data");
  EXPECT_EQ(TQueryField::FormatQuaryParameterName("  ", dt_Access), "");
  EXPECT_EQ(TQueryField::FormatMonthFunctionFieldName("x", dt_Access), "Month(x)");
  EXPECT_EQ(TQueryField::FormatYearFunctionFieldName("x", dt_Oracle), "EXTRACT(Year from x)");
}

// A MySQL-family server gets a text quoted where every sql_mode and the dialect rewrite read the
// quoted text alike, else as its UTF-8 bytes with the character set named; plain and Unicode
// texts alike.
TEST(QueryFieldTest, MySqlTextsMeanTheSameInEverySessionMode) {
  const struct {
    // A QString, since one of the texts holds a zero character, at which a const char* would end.
    QString in;
    const char* out;
  } cases[] = {
      {QStringLiteral("O'Neil"), "'O''Neil'"},
      // '' is a NULL in the sql_mode EMPTY_STRING_IS_NULL.
      {QStringLiteral(""), "_utf8mb4 X''"},
      {QStringLiteral("TOPS, top-1 and \"x\""), "'TOPS, top-1 and \"x\"'"},
      {QStringLiteral("a\\b'c"), "_utf8mb4 X'615c622763'"},
      {QStringLiteral("[Date]"), "_utf8mb4 X'5b446174655d'"},
      {QStringLiteral("a]"), "_utf8mb4 X'615d'"},
      {QStringLiteral("pick TOP 1"), "_utf8mb4 X'7069636b20544f502031'"},
      {QStringLiteral("a top b"), "_utf8mb4 X'6120746f702062'"},
      {QStringLiteral("Stra\u00DFe"), "_utf8mb4 X'53747261c39f65'"},
      {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), "_utf8mb4 X'780079'"},
      {QStringLiteral("a\tb"), "_utf8mb4 X'610962'"},
  };
  // One character is enough to turn the whole text into hex: a backslash, a bracket, a control
  // character or one outside ASCII, and so is the word TOP between blanks in any case. "TOPS" and
  // "top-1" stay quoted. In hex a quote is not doubled: a\b'c gives 61 5c 62 27 63.
  for (const auto& c : cases) {
    EXPECT_EQ(TQueryField::FormatQueryStringValue(c.in, dt_MySQL), QString::fromUtf8(c.out)) << c.out;
    EXPECT_EQ(TQueryField::FormatQueryUnicodeStringValue(c.in, dt_MySQL), QString::fromUtf8(c.out)) << c.out;
  }
}

// A text that holds half of a surrogate pair is refused on every system, plain and Unicode alike,
// naming the character; a whole pair is a character like any other.
TEST(QueryFieldTest, TextsWithHalfOfASurrogatePairAreRefusedOnEverySystem) {
  // Together the two are the single character U+1D11E. The reported position counts from 1 in
  // QChars of the input, so in high, low, low the stray half is character 3.
  const QChar high(0xD834), low(0xDD1E);
  const struct {
    QString text;
    const char* reason;
  } cases[] = {
      {QString(high) + QStringLiteral("x"), "its character 1 (U+D834) is half of a surrogate pair"},
      {QStringLiteral("O'") + low, "its character 3 (U+DD1E) is half of a surrogate pair"},
      {QString(high) + low + low, "its character 3 (U+DD1E) is half of a surrogate pair"},
  };
  for (TDatabaseType t : {dt_Access, dt_SqlServer, dt_Oracle, dt_MySQL, dt_DB2}) {
    for (const auto& c : cases) {
      for (const bool unicode : {false, true}) {
        SCOPED_TRACE(std::to_string(t) + " " + c.reason + (unicode ? " (Unicode)" : ""));
        try {
          (void)(unicode ? TQueryField::FormatQueryUnicodeStringValue(c.text, t)
                         : TQueryField::FormatQueryStringValue(c.text, t));
          // Reached only if nothing was thrown. It records a failure without leaving the test, so
          // the remaining cases still run.
          ADD_FAILURE() << "the literal was written";
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), QStringLiteral("The text cannot be stored: ") + QLatin1String(c.reason));
        }
      }
    }
    // MySQL is left out because it gets text outside ASCII as hex, not between quotes.
    if (t != dt_MySQL) {
      EXPECT_EQ(TQueryField::FormatQueryStringValue(QString(high) + low, t), QString(u'\'') + high + low + u'\'');
    }
  }
}

TEST(QueryFieldTest, DoublesAreFixedPointWithDotWhateverTheLocale) {
  // A locale with a decimal comma, in force until the end of the test, would show up in any number
  // formatted through the C locale.
  const dovrin::test::ScopedProcessLocale german(LC_NUMERIC, dovrin::test::kGermanProcessLocale);
  // Stops here if the locale could not be set, as the checks below would then prove nothing about
  // it.
  ASSERT_TRUE(german.IsSet()) << german.Missing();
  // Halves round away from zero, judged by the decimal digits and not by the stored binary value:
  // 1.005 is stored slightly below itself and still gives 1.01. A result of zero loses its minus
  // sign, and a carry may add a digit, as from 9.995 to 10.00.
  const struct {
    double v;
    int p;
    const char* out;
  } cases[] = {
      {1234.5, 2, "1234.50"}, {2.5, 0, "3"},     {-2.5, 0, "-3"},   {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},     {-0.001, 2, "0.00"}, {0, 3, "0.000"},  {99.995, 2, "100.00"},
      {1e15, 0, "1000000000000000"}, {-12.345, 1, "-12.3"},
      {9.995, 2, "10.00"},    {-9.9996, 3, "-10.000"}, {0.000123456, 8, "0.00012346"},
      {1e-45, 2, "0.00"},     {-1e-45, 2, "0.00"}, {123456789012.345, 3, "123456789012.345"},
      {0.5, 40, "0.500000000000000000000000000000"},  // at most 30 decimals
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQueryField::FormatQueryDoubleValue(c.v, c.p, dt_SqlServer), QString::fromUtf8(c.out)) << c.v;
  }
  // The widest texts: fifteen significant digits, then zeros up to the point.
  EXPECT_EQ(TQueryField::FormatQueryDoubleValue(1e300, 0, dt_Access), u'1' + QString(300, u'0'));
  // Rounded to fifteen digits the value starts 179769313486232; 294 zeros fill it up to the 309
  // digits before the point.
  EXPECT_EQ(TQueryField::FormatQueryDoubleValue(-1.7976931348623157e308, 30, dt_Access),
            QStringLiteral("-179769313486232") + QString(294, u'0') + u'.' + QString(30, u'0'));
}

// A text without a wildcard at either end is searched for anywhere, so "%" goes on both sides;
// with one at an end, only that end stays open. A "*" at an end becomes "%", while on Access one
// in the middle is bracketed to stand for itself: "*a*b*" gives '%a[*]b%'. In the MySQL hex, 25 is
// "%" and 5c5c the doubled backslash.
TEST(QueryFieldTest, SearchPatterns) {
  const struct {
    TDatabaseType type;
    const char* in;
    const char* out;
  } cases[] = {
      {dt_SqlServer, "*abc", "'%abc'"}, {dt_SqlServer, "abc", "'%abc%'"}, {dt_SqlServer, "abc%", "'abc%'"},
      {dt_Access, "a-b", "'%a[-]b%'"},  {dt_Access, "50%", "'50%'"},      {dt_SqlServer, "a_b", "'%a_b%'"},
      {dt_Access, "[x]#?", "'%[[]x][#][?]%'"}, {dt_Access, "*a*b*", "'%a[*]b%'"}, {dt_Oracle, "O'N", "'%O''N%'"},
      // On MySQL a backslash is doubled, as the pattern's escape character in every sql_mode.
      {dt_MySQL, "O'N", "'%O''N%'"},    {dt_MySQL, "a\\b", "_utf8mb4 X'25615c5c6225'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQueryField::FormatQuerySearchFieldWildcards(QString::fromUtf8(c.in), c.type), QString::fromUtf8(c.out))
        << c.in;
  }
}

TEST(QueryFieldTest, SettersFormatNameAndValue) {
  TQueryField f;
  // The last argument, true, makes the value Null although a text is given; with false, as in the
  // Oracle call below, even an empty text stays a literal. Each setter replaces the value left by
  // the one before.
  f.SetStringFieldData("Invoice Date", "abc", dt_SqlServer, true);
  EXPECT_EQ(f.Name, "[Invoice Date]");
  EXPECT_EQ(f.FormattedValue, "Null");
  f.SetUnicodeStringFieldData("x", "", dt_Oracle, false);
  EXPECT_EQ(f.FormattedValue, "N''");
  f.SetParameterFieldData("Data", " Xml ", dt_Access);
  EXPECT_EQ(f.FormattedValue, ":Xml");
}

}  // namespace
