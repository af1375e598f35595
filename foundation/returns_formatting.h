#pragma once
// Texts for the fixed-format national return and listing files.

#include <QChar>
#include <QString>

class TReturnsFormattingUtils {
 public:
  // Fills a shorter text with TxtFiller up to RequiredLength, on the left or the right (a
  // filler of character 0 means "0" on the left and a blank on the right); a longer text keeps
  // its last (left side) or first (right side) RequiredLength characters.
  static QString SetStringLength(const QString& TxtInput, QChar TxtFiller, int RequiredLength, bool FillOnLeftSide);
  // The amount rounded to cents as its whole part (with the sign of a negative amount, also
  // between -1 and 0: "-0") and its two-digit cents part.
  static void SplitDoubleValue(double Value, QString& BeforeComma, QString& AfterComma);
  // Without blanks and dots: the first two characters, and the rest.
  static void SplitVATNumber(const QString& Value, QString& CountryISO, QString& VATNumber);
  // The ASCII letters upper-cased, and "ç" as "Ç".
  static QString StringToUpper(const QString& Value);
  // Replaces single characters by the table "x=replacement;y=replacement"; see the source.
  static QString ReplaceSpecialCharacters(const QString& InputString, const QString& SpecialCharsString);
};
