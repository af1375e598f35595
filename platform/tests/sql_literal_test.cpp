// The quoted text literal that every database system reads: the text between single quotes, each
// quote in it doubled, whatever it holds and wherever the text lies in a larger string.

#include "platform/sql_literal.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(SqlQuotedTextTest, EveryQuoteIsDoubledAndNothingElseChanges) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QString(), QStringLiteral("''")},
      {QStringLiteral(""), QStringLiteral("''")},
      {QStringLiteral("abc"), QStringLiteral("'abc'")},
      {QStringLiteral("'"), QStringLiteral("''''")},
      {QStringLiteral("''"), QStringLiteral("''''''")},
      {QStringLiteral("O'Neil"), QStringLiteral("'O''Neil'")},
      {QStringLiteral("'x"), QStringLiteral("'''x'")},
      {QStringLiteral("x'"), QStringLiteral("'x'''")},
      {QStringLiteral("a'b''c'"), QStringLiteral("'a''b''''c'''")},
      {QStringLiteral("a\\'b"), QStringLiteral("'a\\''b'")},
      {QStringLiteral("\"[x]\" TOP 1 %_"), QStringLiteral("'\"[x]\" TOP 1 %_'")},
      {QStringLiteral("Stra\u00DFe \u20AC'"), QStringLiteral("'Stra\u00DFe \u20AC'''")},
      {QStringLiteral("\U0001F600'\U0001F600"), QStringLiteral("'\U0001F600''\U0001F600'")},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("'"), QStringLiteral("'a") + QChar(0) + QStringLiteral("'''")},
      {QStringLiteral("\r\n\t"), QStringLiteral("'\r\n\t'")},
  };
  for (const auto& c : cases) EXPECT_EQ(SqlQuotedText(c.in), c.out) << c.in.toStdString();
}

// Texts long enough for the library's wide searches, with quotes at every place: each part of the
// string, at any offset and of any length, comes out as it is written by hand.
TEST(SqlQuotedTextTest, PartsOfALongerStringAtEveryOffset) {
  QString text;
  for (int i = 0; i < 100; ++i) text += i % 7 == 3 ? u'\'' : QChar(u'a' + i % 26);
  for (qsizetype from = 0; from <= text.size(); ++from) {
    for (qsizetype length = 0; from + length <= text.size(); length += 1 + length / 4) {
      const QStringView part = QStringView(text).sliced(from, length);
      QString expected = QStringLiteral("'");
      for (const QChar c : part) expected += c == u'\'' ? QStringLiteral("''") : QString(c);
      expected += u'\'';
      ASSERT_EQ(SqlQuotedText(part), expected) << from << " " << length;
    }
  }
}

}  // namespace
