#include "foundation/vat_number_parts.h"

#include "foundation/text_utils.h"

namespace {

bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }

}  // namespace

QString VATNumberFirstTwo(const QString& Value) { return Value.left(2); }

QString VATNumberFromThird(const QString& Value) { return Value.mid(2); }

QString VATNumberLetterPrefix(const QString& Value) {
  QString text = Value;
  text.remove(u' ');
  text.remove(u'.');
  qsizetype i = 0;
  while (i < text.size() && !IsDigit(text.at(i))) ++i;
  return text.left(i);
}

QString VATNumberDigits(const QString& Value) {
  QString text = DelphiTrim(Value);
  for (int pass = 0; pass < 2 && !text.isEmpty() && !IsDigit(text.at(0)); ++pass) text.remove(0, 1);
  RemoveChar(text, u' ');
  text.remove(u'.');
  return text;
}

QString CleanedVATNumber(const QString& Value, const QString& OwnCountryCode, bool RemoveNoBreakSpaces) {
  QString text = Value;
  if (RemoveNoBreakSpaces)
    RemoveChar(text, u' ');
  else
    text.remove(u' ');
  text.remove(u'.');
  text = text.toUpper();
  if (!OwnCountryCode.isEmpty()) text.remove(OwnCountryCode.toUpper());
  return text;
}
