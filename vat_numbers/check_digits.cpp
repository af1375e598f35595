#include "vat_numbers/check_digits.h"

namespace CheckDigits {

bool AreDigits(const char16_t* text, int count) {
  for (int i = 0; i < count; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

qint64 NumberOf(const char16_t* text, int count) {
  qint64 value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + DigitValue(text[i]);
  return value;
}

int AlternatingDoubledSum(const char16_t* text, int count, bool doubleFirst) {
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    const int d = DigitValue(text[i]);
    sum += ((i % 2 == 0) == doubleFirst) ? DoubledDigitSum(d) : d;
  }
  return sum;
}

int Iso7064Mod11_10(const char16_t* text, int count) {
  int p = 10;
  for (int i = 0; i < count; ++i) {
    int s = (DigitValue(text[i]) + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  const int check = 11 - p;
  return check == 10 ? 0 : check;
}

int Iso7064Mod97_10Remainder(const char16_t* text, int count) {
  int remainder = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = UpperAscii(text[i]);
    if (IsDigit(c)) {
      remainder = (remainder * 10 + DigitValue(c)) % 97;
    } else if (c >= u'A' && c <= u'Z') {
      remainder = (remainder * 100 + (c - u'A' + 10)) % 97;
    } else {
      return -1;
    }
  }
  return remainder;
}

}  // namespace CheckDigits
