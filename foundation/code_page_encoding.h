#pragma once
// Text written as 8-bit bytes in a named code page: the encoding a file format names or, for a
// format that names none, the ANSI code page of the Windows installations the file goes to.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// The code page of files whose format names none.
inline constexpr const char* kAnsiCodePage = "windows-1252";

// Text in a code page; a character the code page lacks becomes "?". An unknown code page raises
// "Unknown code page".
QByteArray EncodeInCodePage(const QString& Text, const char* CodePage);

// The same through one converter for many texts (the lines of one file).
class TCodePageEncoder {
 public:
  explicit TCodePageEncoder(const char* CodePage);
  QByteArray Encode(const QString& Text);

 private:
  const char* FCodePage;
  QStringEncoder FEncoder;
};
