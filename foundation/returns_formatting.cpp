#include "foundation/returns_formatting.h"

#include <QStringList>
#include <vector>

#include "foundation/text_utils.h"

QString TReturnsFormattingUtils::SetStringLength(const QString& TxtInput, QChar TxtFiller, int RequiredLength,
                                                 bool FillOnLeftSide) {
  const int width = RequiredLength < 0 ? 0 : RequiredLength;
  if (TxtInput.size() < width) {
    QChar filler = TxtFiller;
    if (filler.unicode() == 0) filler = FillOnLeftSide ? QLatin1Char('0') : QLatin1Char(' ');
    const QString fill(width - TxtInput.size(), filler);
    return FillOnLeftSide ? fill + TxtInput : TxtInput + fill;
  }
  if (TxtInput.size() > width) return FillOnLeftSide ? TxtInput.right(width) : TxtInput.left(width);
  return TxtInput;
}

void TReturnsFormattingUtils::SplitDoubleValue(double Value, QString& BeforeComma, QString& AfterComma) {
  // The two-decimal text decides the rounding; its sign belongs to the whole part, so that an
  // amount between -1 and 0 stays negative.
  QString text = QString::number(Value, 'f', 2);
  bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const QString whole = text.left(point);
  const QString cents = text.mid(point + 1);
  if (whole.count(QLatin1Char('0')) == whole.size() && cents == QLatin1String("00")) negative = false;
  BeforeComma = (negative ? QStringLiteral("-") : QString()) + whole;
  AfterComma = cents;
}

void TReturnsFormattingUtils::SplitVATNumber(const QString& Value, QString& CountryISO, QString& VATNumber) {
  QString s = Value;
  RemoveChar(s, QLatin1Char(' '));
  RemoveChar(s, QLatin1Char('.'));
  CountryISO = s.left(2);
  VATNumber = s.mid(2);
}

QString TReturnsFormattingUtils::StringToUpper(const QString& Value) {
  QString s = Value;
  for (QChar& c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  s.replace(QChar(0xE7), QChar(0xC7));
  return s;
}

// The table is split at ";" into entries name=replacement (not trimmed). Each character of the
// input is compared with the entries' names in order; the first equal name gives its
// replacement. A replacement is not scanned again; names longer than one character never match.
QString TReturnsFormattingUtils::ReplaceSpecialCharacters(const QString& InputString,
                                                          const QString& SpecialCharsString) {
  if (SpecialCharsString.isEmpty()) return InputString;
  struct Entry {
    QString name;
    QString replacement;
  };
  std::vector<Entry> entries;
  for (const QString& item : SpecialCharsString.split(QLatin1Char(';'))) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    entries.push_back({item.left(eq), item.mid(eq + 1)});
  }
  QString out;
  out.reserve(InputString.size());
  for (QChar c : InputString) {
    const Entry* match = nullptr;
    for (const Entry& e : entries)
      if (e.name.size() == 1 && e.name[0] == c) {
        match = &e;
        break;
      }
    if (match)
      out += match->replacement;
    else
      out += c;
  }
  return out;
}
