#include "sql/report_amounts.h"

#include <charconv>
#include <cstdio>

void AppendAmount(QString& Text, double Value) {
  // Fixed notation with a precision rounds the exact binary value, as printf does.
  char buffer[400];  // enough for any finite double with two decimals
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 2);
  if (error == std::errc()) {
    Text.append(QLatin1StringView(buffer, end - buffer));
    return;
  }
  const int n = std::snprintf(buffer, sizeof buffer, "%.2f", Value);  // inf and nan
  if (n > 0) Text.append(QLatin1StringView(buffer, std::min<int>(n, sizeof buffer - 1)));
}

QString FormatAmount(double Value) {
  QString text;
  AppendAmount(text, Value);
  return text;
}
