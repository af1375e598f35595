#include "foundation/number_text.h"

#include "platform/exception.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The digits of |Value| with Significant significant digits and the decimal exponent of the first.
void DecimalDigits(double Value, int Significant, QString& Digits, int& Exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", Significant - 1, std::fabs(Value));
  Digits.clear();
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') Digits += QLatin1Char(*p);
  }
  Exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Adds one to a decimal integer text.
QString Increment(QString s) {
  int i = s.size() - 1;
  while (i >= 0) {
    if (s[i] == QLatin1Char('9')) {
      s[i] = QLatin1Char('0');
      --i;
    } else {
      s[i] = QChar(s[i].unicode() + 1);
      return s;
    }
  }
  return QLatin1Char('1') + s;
}

QString NonFinite(double Value) {
  if (std::isnan(Value)) return QStringLiteral("NAN");
  return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

std::int64_t RoundHalfEven64(double Value) { return static_cast<std::int64_t>(std::nearbyint(Value)); }

QString RoundedText(double Value) { return QString::number(RoundHalfEven64(Value)); }

QString FormatFixed(double Value, int Decimals, QChar DecimalSeparator) {
  if (!std::isfinite(Value)) return NonFinite(Value);
  if (Decimals < 0) Decimals = 0;
  QString digits;
  int exponent = 0;
  DecimalDigits(Value, 18, digits, exponent);
  // The number of leading digits whose weight is at least 10^-Decimals.
  const int keep = exponent + 1 + Decimals;
  QString scaled;  // |Value| × 10^Decimals, rounded
  if (Value == 0 || keep < 0) {
    scaled = QStringLiteral("0");
  } else if (keep >= digits.size()) {
    scaled = digits + QString(keep - digits.size(), QLatin1Char('0'));
  } else {
    scaled = digits.left(keep);
    if (digits[keep] >= QLatin1Char('5')) scaled = Increment(scaled);
  }
  int first = 0;
  while (first < scaled.size() - 1 && scaled[first] == QLatin1Char('0')) ++first;
  scaled = scaled.mid(first);
  if (scaled.isEmpty()) scaled = QStringLiteral("0");
  const bool zero = scaled == QLatin1String("0");
  QString result;
  if (Decimals > 0) {
    if (scaled.size() < Decimals + 1) scaled = QString(Decimals + 1 - scaled.size(), QLatin1Char('0')) + scaled;
    result = scaled.left(scaled.size() - Decimals) + DecimalSeparator + scaled.right(Decimals);
  } else {
    result = scaled;
  }
  if (Value < 0 && !zero) result.prepend(QLatin1Char('-'));
  return result;
}

QString FormatFixedWidth(double Value, int Decimals, int Width, QChar DecimalSeparator) {
  return FormatFixed(Value, Decimals, DecimalSeparator).rightJustified(Width, u' ');
}

QString GeneralNumberText(double Value, QChar DecimalSeparator) {
  if (!std::isfinite(Value)) return NonFinite(Value);
  if (Value == 0) return QStringLiteral("0");
  QString digits;
  int exponent = 0;
  DecimalDigits(Value, 15, digits, exponent);
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  QString result;
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      result = QLatin1Char('0') + DecimalSeparator + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
      result = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
      result = digits.left(exponent + 1) + DecimalSeparator + digits.mid(exponent + 1);
    }
  } else {
    result = digits.left(1);
    if (digits.size() > 1) result += DecimalSeparator + digits.mid(1);
    result += QLatin1Char('E');
    if (exponent < 0) result += QLatin1Char('-');
    result += QString::number(std::abs(exponent));
  }
  if (Value < 0) result.prepend(QLatin1Char('-'));
  return result;
}

double RoundToDecimals(double Value, int Decimals) {
  if (Decimals > 20 || Decimals < -20) throw EConvertError(QStringLiteral("Invalid argument"));
  const long double factor = std::pow(10.0L, static_cast<long double>(Decimals));
  return static_cast<double>(std::nearbyint(static_cast<long double>(Value) * factor) / factor);
}
