#include "foundation/number_utils.h"

#include <climits>

#include "foundation/text_utils.h"
#include "platform/exception.h"

namespace {
bool g_separatorSwapPending = false;

bool IsBlank(QChar c) { return c.unicode() <= 32; }

QChar Swapped(QChar separator) {
  if (separator == QLatin1Char(',')) return QLatin1Char('.');
  if (separator == QLatin1Char('.')) return QLatin1Char(',');
  return separator;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?, the whole text.
bool IsPlainFloat(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  const qsizetype integer = i;
  while (i < n && IsDigit(text[i])) ++i;
  const bool integerDigits = i > integer;
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    const qsizetype fraction = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (!integerDigits && i == fraction) return false;
  } else if (!integerDigits) {
    return false;
  }
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    const qsizetype exponent = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == n;
}

[[noreturn]] void RaiseFloat(const QString& text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}
}  // namespace

int IntMin(int A, int B) { return A < B ? A : B; }
int IntMax(int A, int B) { return A > B ? A : B; }
double FloatSign(double X) { return X > 0 ? 1.0 : (X < 0 ? -1.0 : 0.0); }
bool IntInRange(int Value, int Min, int Max) { return Min <= Value && Value <= Max; }
bool FloatInRange(double Value, double Min, double Max) { return Min <= Value && Value <= Max; }
bool IsWithinTolerance(double A, double B, double Tolerance) { return B - Tolerance < A && A < B + Tolerance; }

bool TryStrToFloat(const QString& Text, double& Value, QChar DecimalSeparator) {
  qsizetype begin = 0, end = Text.size();
  while (begin < end && IsBlank(Text[begin])) ++begin;
  while (end > begin && IsBlank(Text[end - 1])) --end;
  QString core = Text.mid(begin, end - begin);
  if (core.isEmpty()) return false;
  // Only the given separator counts as the decimal point.
  if (DecimalSeparator != QLatin1Char('.')) {
    if (core.contains(QLatin1Char('.'))) return false;
    core.replace(DecimalSeparator, QLatin1Char('.'));
  }
  if (!IsPlainFloat(core)) return false;
  bool ok = false;
  const double v = core.toLatin1().toDouble(&ok);  // always the C convention
  if (!ok) return false;
  Value = v;
  return true;
}

double StrToFloat(const QString& Text, QChar DecimalSeparator) {
  double v = 0;
  if (!TryStrToFloat(Text, v, DecimalSeparator)) RaiseFloat(Text);
  return v;
}

bool TryStrToInt(const QString& Text, int& Value) {
  qsizetype i = 0;
  while (i < Text.size() && IsBlank(Text[i])) ++i;
  bool negative = false;
  if (i < Text.size() && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-'))) {
    negative = Text[i] == QLatin1Char('-');
    ++i;
  }
  if (i >= Text.size()) return false;
  long long v = 0;
  for (; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(const QString& Text) {
  int v = 0;
  if (!TryStrToInt(Text, v)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return v;
}

bool IsFloatText(const QString& Text, QChar DecimalSeparator) {
  const QString trimmed = DelphiTrim(Text);
  if (trimmed.isEmpty()) return false;
  double v = 0;
  if (TryStrToFloat(trimmed, v, DecimalSeparator)) return true;
  return TryStrToFloat(trimmed, v, Swapped(DecimalSeparator));
}

bool IsIntegerText(const QString& Text, QChar DecimalSeparator) {
  int v = 0;
  return IsFloatText(Text, DecimalSeparator) && TryStrToInt(Text, v);
}

namespace {
// When both "." and "," occur, the one whose last occurrence comes first is a thousands
// separator and is removed.
void RemoveThousandsSeparator(QString& text) {
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
  if (dot < 0 || comma < 0) return;
  RemoveChar(text, dot < comma ? QLatin1Char('.') : QLatin1Char(','));
}
}  // namespace

bool IsNumericText(const QString& Text, QChar DecimalSeparator) {
  if (Text.isEmpty()) return false;
  QString s = Text;
  RemoveThousandsSeparator(s);
  double v = 0;
  if (TryStrToFloat(s, v, DecimalSeparator)) return true;
  if (s.contains(QLatin1Char('.')))
    ReplaceChar(s, QLatin1Char('.'), QLatin1Char(','));
  else if (s.contains(QLatin1Char(',')))
    ReplaceChar(s, QLatin1Char(','), QLatin1Char('.'));
  return TryStrToFloat(s, v, DecimalSeparator);
}

// StrToFloatLenient:
// 1. empty gives 0; 2. a trailing "-" moves to the front; 3. leading zeros before a minus go;
// 4. of "." and ",", the one whose last occurrence comes first is a thousands separator and is
// removed; 5. blanks and no-break spaces go; 6. when the last amounts needed their separator
// exchanged, it is exchanged in advance; 7. the text is converted; 8. on failure the
// separators are exchanged ("." <-> ",", each exchange flipping the memory) up to the first
// character that is no digit, sign or exponent, which turns the whole text into "0"; 9. the
// second conversion decides, and its failure is raised.
//
// The conversion is strict (one decimal separator, no grouping), so a text converts in at most
// one of the two conventions and the exchanged first try cannot change the result.
double StrToFloatLenient(const QString& Text, QChar DecimalSeparator) {
  if (Text.isEmpty()) return 0;
  QString s = Text;
  if (s.endsWith(QLatin1Char('-'))) s = QLatin1Char('-') + s.left(s.size() - 1);
  if (s.startsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('-'), 1) >= 1)
    while (s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
  RemoveThousandsSeparator(s);
  RemoveChar(s, QLatin1Char(' '));
  if (g_separatorSwapPending) {
    if (s.contains(QLatin1Char('.')))
      ReplaceChar(s, QLatin1Char('.'), QLatin1Char(','));
    else if (s.contains(QLatin1Char(',')))
      ReplaceChar(s, QLatin1Char(','), QLatin1Char('.'));
  }
  double v = 0;
  if (TryStrToFloat(s, v, DecimalSeparator)) return v;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('.')) {
      s[i] = QLatin1Char(',');
      g_separatorSwapPending = !g_separatorSwapPending;
    } else if (c == QLatin1Char(',')) {
      s[i] = QLatin1Char('.');
      g_separatorSwapPending = !g_separatorSwapPending;
    } else if (!c.isDigit() || c.unicode() > 127) {
      if (c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('E') && c != QLatin1Char('e')) {
        s = QStringLiteral("0");
        break;
      }
    }
  }
  RemoveChar(s, QLatin1Char(' '));
  if (s.isEmpty()) return 0;
  return StrToFloat(s, DecimalSeparator);
}

bool SeparatorSwapPending() { return g_separatorSwapPending; }
