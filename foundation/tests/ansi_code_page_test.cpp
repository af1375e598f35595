#include "foundation/ansi_code_page.h"

#include "tests/support/qt_printers.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

TEST(AnsiCodePage, ReadsWindows1252WhateverTheLocale) {
  EXPECT_EQ(AnsiCodePageToText(QByteArray("Gr\xfc\xdf" "e \x80 \x8c\x99 \xe9", 12)),
            QStringLiteral("Gr\u00fc\u00dfe \u20ac \u0152\u2122 \u00e9"));
  EXPECT_EQ(AnsiCodePageToText(QByteArray()), QString());
  // Each of the 256 bytes as the system's own converter of that code page reads it; the bytes
  // the code page leaves unassigned keep their number.
  QStringDecoder reference("windows-1252");
  if (!reference.isValid()) GTEST_SKIP() << "Qt was built without a Windows-1252 converter";
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  const QString expected = reference(all);
  ASSERT_EQ(expected.size(), 256);
  EXPECT_EQ(AnsiCodePageToText(all), expected);
}

}  // namespace
