#include "foundation/printed_amount_sum.h"

#include <cmath>

void TPrintedAmountSum::Add(const QString& PrintedText) {
  std::int64_t units = 0;
  int decimals = -1;  // digits seen after the separator; -1 before it
  bool negative = false;
  for (QChar c : PrintedText) {
    if (c == u'-') {
      negative = true;
    } else if (c == u'.' || c == u',') {
      if (decimals < 0) decimals = 0;
    } else if (c >= u'0' && c <= u'9') {
      if (decimals >= FDecimals) continue;
      units = units * 10 + (c.unicode() - u'0');
      if (decimals >= 0) ++decimals;
    }
  }
  for (int d = decimals < 0 ? 0 : decimals; d < FDecimals; ++d) units *= 10;
  FUnits += negative ? -units : units;
}

double TPrintedAmountSum::Value() const { return static_cast<double>(FUnits) / std::pow(10.0, FDecimals); }
