#pragma once
// Check-digit arithmetic shared by the checks of national identifiers: digit tests, weighted
// digit sums, the digit sum of a doubled digit (Luhn), ISO 7064 MOD 11,10 and MOD 97-10, and
// the value of a run of digits. Everything works on UTF-16 code units in place and never
// allocates.

#include <QtGlobal>

#include <cstddef>

namespace CheckDigits {

// The value of a decimal digit, -1 for any other character.
constexpr int DigitValue(char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : -1; }
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// An ASCII letter A-Z or a-z.
constexpr bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
constexpr char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// True when every one of the count characters is a decimal digit.
bool AreDigits(const char16_t* text, int count);

// The number spelled by count digits (the caller has checked that they are digits).
qint64 NumberOf(const char16_t* text, int count);

// Σ weights[i] · digit(text[i]) over the weights given (the positions must be digits).
template <std::size_t N>
int WeightedSum(const char16_t* text, const int (&weights)[N]) {
  int sum = 0;
  for (std::size_t i = 0; i < N; ++i) sum += weights[i] * DigitValue(text[i]);
  return sum;
}

// The sum of the decimal digits of twice the digit: 7 gives 1 + 4 = 5.
constexpr int DoubledDigitSum(int digit) { return 2 * digit > 9 ? 2 * digit - 9 : 2 * digit; }

// Σ over count digits where every second digit, starting with the first when doubleFirst is
// set, counts as its doubled digit sum (the Luhn sum of the digits as written).
int AlternatingDoubledSum(const char16_t* text, int count, bool doubleFirst);

// The ISO 7064 MOD 11,10 check digit of count digits.
int Iso7064Mod11_10(const char16_t* text, int count);

// The remainder modulo 97 of the characters read as one number, digits as themselves and the
// letters A-Z (either case) as 10 to 35 (ISO 7064 MOD 97-10; a valid text gives 1). -1 when a
// character is neither.
int Iso7064Mod97_10Remainder(const char16_t* text, int count);

}  // namespace CheckDigits
