#include "foundation/number_text.h"

#include "platform/exception.h"

#include <cmath>
#include <cstdio>

std::int64_t RoundHalfEven64(double Value) { return static_cast<std::int64_t>(std::nearbyint(Value)); }

QString RoundedText(double Value) { return QString::number(RoundHalfEven64(Value)); }

QString FormatFixed(double Value, int Decimals, QChar DecimalSeparator) {
  if (Decimals < 0) Decimals = 0;
  if (!std::isfinite(Value)) return QString::number(Value);
  // The value's 15 significant digits d1 d2 ... d15 and its decimal exponent.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(Value));
  QString digits;
  int exponent = 0;
  {
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    for (qsizetype i = 0; i < e; ++i)
      if (text.at(i).isDigit()) digits += text.at(i);
    exponent = text.mid(e + 1).toInt();
  }
  // Digits before the point: exponent + 1. Keep those and Decimals more, rounding on the next.
  const int keep = exponent + 1 + Decimals;
  QString kept;
  bool roundUp = false;
  if (keep < 0) {
    kept.clear();
  } else {
    kept = digits.left(keep);
    while (kept.size() < keep) kept += u'0';
    roundUp = keep < digits.size() && digits.at(keep) >= u'5';
  }
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept.at(i) == u'9') {
      kept[i] = u'0';
      --i;
    }
    if (i >= 0)
      kept[i] = QChar(kept.at(i).unicode() + 1);
    else
      kept.prepend(u'1');
  }
  // kept holds the digits of round(|Value| * 10^Decimals).
  while (kept.size() <= Decimals) kept.prepend(u'0');
  QString integerPart = kept.left(kept.size() - Decimals);
  while (integerPart.size() > 1 && integerPart.at(0) == u'0') integerPart.remove(0, 1);
  QString result = integerPart;
  if (Decimals > 0) result += DecimalSeparator + kept.right(Decimals);
  bool zero = true;
  for (QChar c : kept)
    if (c != u'0') zero = false;
  if (Value < 0 && !zero) result.prepend(u'-');
  return result;
}

QString FormatFixedWidth(double Value, int Decimals, int Width, QChar DecimalSeparator) {
  return FormatFixed(Value, Decimals, DecimalSeparator).rightJustified(Width, u' ');
}

QString GeneralNumberText(double Value, QChar DecimalSeparator) {
  QString text = QString::number(Value, 'g', 15);
  if (DecimalSeparator != u'.') text.replace(u'.', DecimalSeparator);
  return text;
}

double RoundToDecimals(double Value, int Decimals) {
  if (Decimals > 20 || Decimals < -20) throw EConvertError(QStringLiteral("Invalid argument"));
  const long double factor = std::pow(10.0L, static_cast<long double>(Decimals));
  return static_cast<double>(std::nearbyint(static_cast<long double>(Value) * factor) / factor);
}
