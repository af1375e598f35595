#pragma once
// Text files made for one country's administration whose format names no code page (the national
// Intrastat, listing and refund files and their text and debug dumps): they are written in the
// ANSI code page of that country's own desktop systems, or in the code page that the setting
// "National File Code Pages" names for the country. A format that names its code page is written
// in that one through the same encoder. Stored 8-bit data does not go through here: it stays in
// Windows-1252 (ansi_code_page.h, code_page_encoding.h).

#include "foundation/country.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

inline constexpr const char* kLatin1CodePage = "ISO-8859-1";

// The ANSI code page of the country's desktop systems: windows-1250 for CZ, SK, HU, PL, SI, HR
// and RO, windows-1257 for EE, LV and LT, windows-1253 for GR and CY, windows-1251 for BG,
// windows-1252 for every other country. A region counts as its country.
const char* CountryAnsiCodePage(TCountry Country);

// The code page of the country's files: the one the setting names for the country (or, for a
// region, for its country), else CountryAnsiCodePage. A setting that cannot be read, or that
// names a code page no converter knows, raises Exception with a message that says so.
QString NationalFileCodePage(TCountry Country);

class TSingleByteCodePage;

// Encodes the texts of one file. A character the code page lacks is written as its base letter
// when the code page has that (ș as s, Ł as L), else as "?", so that each character of a
// single-byte code page stays one byte and fixed positions keep their place; every such
// character is counted.
class TNationalFileEncoder {
 public:
  // The country's code page (NationalFileCodePage).
  explicit TNationalFileEncoder(TCountry Country);
  // A code page the format names; an unknown name raises Exception.
  static TNationalFileEncoder ForCodePage(const QString& CodePage);

  QByteArray Encode(const QString& Text);
  // The lines, each followed by carriage return and line feed.
  QByteArray EncodeLines(const QStringList& Lines);

  const QString& CodePage() const { return FCodePage; }
  // The characters written as a base letter or as "?" so far.
  int ReplacedCharacters() const { return FReplaced; }
  // The log line of a written file: its name, its code page and, when there were any, the number
  // of characters replaced.
  void LogWrittenFile(const QString& FileName) const;

 private:
  explicit TNationalFileEncoder(const QString& CodePage, bool);
  QByteArray EncodeMultiByte(const QString& Text);
  QString FCodePage;
  std::shared_ptr<const TSingleByteCodePage> FTable;  // nullptr for a multi-byte code page
  int FReplaced = 0;
};
