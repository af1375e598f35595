#include "foundation/text_utils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

#include "platform/exception.h"
#include "tests/support/qt_printers.h"

namespace {

TEST(TextUtils, SplitTextKeepsTheListAndDropsEmptyLinesOnRequest) {
  QStringList list{QStringLiteral("old"), QString()};
  SplitText(QStringLiteral("a; b;"), QLatin1Char(';'), &list, true, false);
  EXPECT_EQ(list, (QStringList{QStringLiteral("old"), QString(), QStringLiteral("a"), QStringLiteral("b"), QString()}));
  SplitText(QStringLiteral("a; b;"), QLatin1Char(';'), &list, true, true);
  EXPECT_EQ(list, (QStringList{QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                               QStringLiteral("b")}));
  QStringList one;
  SplitText(QString(), QLatin1Char(';'), &one, false, false);
  EXPECT_EQ(one, QStringList{QString()});
  SplitText(QStringLiteral("x"), QLatin1Char(';'), nullptr, false, false);  // no list: nothing happens
}

TEST(TextUtils, PaddingCountingAndCharacters) {
  EXPECT_EQ(PadLeftZeros(QStringLiteral("12345"), 3), QStringLiteral("345"));
  EXPECT_EQ(PadLeftZeros(QStringLiteral("7"), 3), QStringLiteral("007"));
  EXPECT_EQ(PadRightSpaces(QStringLiteral("12345"), 3), QStringLiteral("123"));
  EXPECT_EQ(PadRightSpaces(QStringLiteral("7"), 3), QStringLiteral("7  "));
  EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
  EXPECT_EQ(CountOccurrences(QStringLiteral("abc"), QString()), 0);
  EXPECT_EQ(CountOccurrences(QStringLiteral("aBa"), QStringLiteral("b")), 0);
  QString s = QStringLiteral("1 2\u00a03");
  RemoveChar(s, QLatin1Char(' '));
  EXPECT_EQ(s, QStringLiteral("123"));
  QString path = QStringLiteral("a");
  AddTrailingBackslash(path);
  AddTrailingBackslash(path);
  EXPECT_EQ(path, QStringLiteral("a\\"));
  QString empty;
  AddTrailingBackslash(empty);
  EXPECT_TRUE(empty.isEmpty());
}

TEST(TextUtils, ConnectionStringPasswordsAreMasked) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Provider=SQLOLEDB; Password=geheim ;User ID=sa", "Provider=SQLOLEDB;PASSWORD=*****;User ID=sa;"},
      {"Provider=x;pwd=geheim", "Provider=x;PWD=*****;"},
      {" a=1 ;; b=2 ", "a=1;b=2;"},
      // A password holding ";" or a brace, in every form the texts enclose a value, is masked whole.
      {"DSN=w;PWD=\"Sommer;2024!\";UID=u", "DSN=w;PWD=*****;UID=u;"},
      {"DSN=w;PWD='Sommer;2024!';UID=u", "DSN=w;PWD=*****;UID=u;"},
      {"DSN=w;PWD={Sommer;2024!};UID=u", "DSN=w;PWD=*****;UID=u;"},
      {"DSN=w;PWD={Som}}mer;2024!};UID=u", "DSN=w;PWD=*****;UID=u;"},
      {"DSN=w;Jet OLEDB:Database Password=\"Sommer;2024!\"", "DSN=w;PASSWORD=*****;"},
      {"Provider=MSDASQL.1;Extended Properties=\"DRIVER={MariaDB Unicode};PWD={Sommer;2024!};UID=u\"",
       "Provider=MSDASQL.1;Extended Properties=\"DRIVER={MariaDB Unicode};PWD=*****;UID=u;\";"},
      // What follows an unenclosed ";" in a password, and a value left open, are not shown.
      {"DSN=w;PWD=Sommer;2024!;UID=u", "DSN=w;PWD=*****;*****;UID=u;"},
      {"DSN=w;Database={x;PWD=Sommer;2024!", "DSN=w;PWD=*****;"},
      {"DSN=w;Database=\"x;UID=Sommer;2024!", "DSN=w;Database=*****;"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaskConnectionStringPassword(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextUtils, GuidTexts) {
  const QRegularExpression full(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  EXPECT_TRUE(full.match(NewGUIDText(false, false)).hasMatch());
  const QString bare = NewGUIDText(true, true);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(bare).hasMatch()) << bare.toStdString();
  EXPECT_NE(NewGUIDText(true, true), bare);
}

TEST(TextUtils, AsciiFileNamesAndFolding) {
  const QString text = QStringLiteral("Überprüfung: Straße/Ärger?");
  EXPECT_EQ(MakeASCIIFileName(text, false, QLatin1Char('_')), QStringLiteral("Uberprufung StrasseArger"));
  EXPECT_EQ(MakeASCIIFileName(text, true, QLatin1Char('_')), QStringLiteral("Uberprufung_ Strasse_Arger_"));
  EXPECT_EQ(MakeASCIIFileName(QStringLiteral("ÇÑÝýÿ Œ™ÆÐÞæðþ ØøÅ €×÷\t"), false, QLatin1Char('_')),
            QStringLiteral("CNYyy OETMAEETHTHORNaeeththorn OoA Ex"));
  EXPECT_EQ(MakeASCIIFileName(QString(), false, QLatin1Char('_')), QString());
  EXPECT_EQ(FoldC1CharsToASCII(QString(QChar(133)) + QChar(137) + QChar(160) + QChar(0xE9)), QStringLiteral("..."
                                                                                                            "/00") +
                                                                                                 QChar(160) +
                                                                                                 QChar(0xE9));
}

TEST(TextUtils, FoldC1CharsToASCIIReplacesEveryCodeFrom128To159) {
  // Each group of codes with the look-alike it becomes.
  const struct {
    std::vector<int> Codes;
    const char* LookAlike;
  } kGroups[] = {
      {{128, 129, 141, 142, 143, 144, 157, 158}, " "},
      {{130, 145, 146}, "'"},
      {{131}, "f"},
      {{132, 147, 148}, "\""},
      {{133}, "..."},
      {{134}, "+"},
      {{135}, "++"},
      {{136, 152}, "1"},
      {{137}, "/00"},
      {{138, 154}, "S"},
      {{139}, "<"},
      {{140, 156}, "oe"},
      {{149}, "."},
      {{150, 151}, "-"},
      {{153}, "T"},
      {{155}, ">"},
      {{159}, "Y"},
  };
  QString all;
  QString expected;
  for (const auto& group : kGroups)
    for (const int code : group.Codes) {
      const QString lookAlike = QString::fromLatin1(group.LookAlike);
      EXPECT_EQ(FoldC1CharsToASCII(QStringLiteral("a") + QChar(code) + QStringLiteral("b")),
                QStringLiteral("a") + lookAlike + QStringLiteral("b"))
          << code;
      all += QChar(code);
      expected += lookAlike;
    }
  EXPECT_EQ(all.size(), 32);
  // The neighbours of the range stay, and so does text around the folded codes.
  EXPECT_EQ(FoldC1CharsToASCII(QChar(127) + all + QChar(160) + QStringLiteral("Zß")),
            QChar(127) + expected + QChar(160) + QStringLiteral("Zß"));
  EXPECT_EQ(FoldC1CharsToASCII(QString()), QString());
}

TEST(TextUtils, MonthsAndColours) {
  EXPECT_EQ(MonthAbbreviation(1), QStringLiteral("Jan"));
  EXPECT_EQ(MonthAbbreviation(12), QStringLiteral("Dec"));
  EXPECT_EQ(MonthAbbreviation(13), QString());
  EXPECT_EQ(HTMLColorToColor(QStringLiteral("#FF8001")), 0xFF + 0x80 * 256 + 0x01 * 65536);
  EXPECT_EQ(HTMLColorToColor(QStringLiteral("FF8001")), 0);
  EXPECT_EQ(HTMLColorToColor(QStringLiteral("#FF80")), 0);
  EXPECT_THROW(HTMLColorToColor(QStringLiteral("#GG0000")), EConvertError);
}

}  // namespace
