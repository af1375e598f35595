/*
 * Decides whether a VAT number fits its country's numbering, by form alone or by check digit,
 * check letter or date of birth. The entry function at the end cleans the text into a buffer,
 * applies the length rule, wraps the number part in a Part and switches on the prefix to the
 * country's rule. The rules index fixed positions without bounds checks, so they rely on the
 * length rule having run first; the Greek one tests the length itself because GR skips that step.
 */
#include "vat_numbers/vat_number_check_digits.h"

#include "vat_numbers/check_digits.h"
#include "vat_numbers/vat_number_syntax.h"
#include "vat_numbers/vat_number_text.h"

#include <QDate>

using namespace CheckDigits;

namespace {

constexpr int C(char a, char b) { return TVATNumberText::Code(a, b); }

// Positions count from 1 within the number part.
struct Part {
  // Points into the buffer of the TVATNumberText it was made from, so a Part must not outlive that
  // object.
  const char16_t* p;
  int n;
  char16_t at(int i) const { return p[i - 1]; }
  int d(int i) const { return DigitValue(p[i - 1]); }
  qint64 num(int i, int j) const { return NumberOf(p + i - 1, j - i + 1); }
  bool digits(int i, int j) const { return AreDigits(p + i - 1, j - i + 1); }
  bool allDigits() const { return AreDigits(p, n); }
  const char16_t* from(int i) const { return p + i - 1; }
};

// Whether DD is a day of month MM (1-12; with womenMonths also 51-62) in a year YY (two digits).
bool IsDayOfMonth(int yy, int mm, int dd, bool womenMonths) {
  if (womenMonths && mm >= 51 && mm <= 62) mm -= 50;
  if (mm < 1 || mm > 12 || dd < 1) return false;
  switch (mm) {
    // Two digits do not tell the century, so year 00 counts as a leap year and 29 February 00
    // passes.
    case 2: return dd <= (yy % 4 == 0 ? 29 : 28);
    case 4: case 6: case 9: case 11: return dd <= 30;
    default: return dd <= 31;
  }
}

bool MonthInRange(int mm, bool womenMonths) {
  return (mm >= 1 && mm <= 12) || (womenMonths && mm >= 51 && mm <= 62);
}

// Form-only rules.

bool DigitsOnly(const Part& x) { return x.allDigits(); }

bool CheckAL(const Part& x) { return IsLetter(x.at(1)) && x.digits(2, 9) && IsLetter(x.at(10)); }

bool CheckCA(const Part& x) { return x.digits(1, 9) && IsLetter(x.at(10)) && IsLetter(x.at(11)) && x.digits(12, 15); }

bool CheckSG(const Part& x) {
  const char16_t first = UpperAscii(x.at(1));
  const char16_t last = x.at(10);
  const bool lastAlnum = IsLetter(last) || IsDigit(last);
  if (first == u'M' && x.digits(2, 9) && lastAlnum) return true;
  if (first == u'M' && UpperAscii(x.at(2)) == u'R' && x.digits(3, 9) && lastAlnum) return true;
  if (x.digits(1, 9) && IsLetter(last)) return true;
  return first == u'F' && x.digits(2, 9) && lastAlnum;
}

bool SuffixIs(const Part& x, int from, const char* suffix) {
  for (int i = 0; suffix[i]; ++i)
    if (UpperAscii(x.at(from + i)) != char16_t(suffix[i])) return false;
  return true;
}

bool CheckCH(const Part& x) {
  // Six digits pass only while the system date lies before 1 January 2013, so the result for the
  // same number depends on the day of the call.
  if (x.n == 6) return x.allDigits() && QDate::currentDate() < QDate(2013, 1, 1);
  if (UpperAscii(x.at(1)) != u'E' || !x.digits(2, 10)) return false;
  if (x.n == 10) return true;
  if (x.n == 13) return SuffixIs(x, 11, "IVA") || SuffixIs(x, 11, "TVA");
  return x.n == 14 && SuffixIs(x, 11, "MWST");
}

// Weighted sums with one check digit.

bool CheckBE(const Part& x) {
  // Enterprise numbers begin with 0; since 2023 the administration also issues numbers that
  // begin with 1, under the same modulo-97 check.
  if ((x.at(1) != u'0' && x.at(1) != u'1') || !x.allDigits()) return false;
  // The check number runs from 1 to 97 and is never 00: 04030192 leaves 36 modulo 97, and 97 - 36
  // = 61 ends 0403019261.
  return x.num(9, 10) == 97 - x.num(1, 8) % 97;
}

// Bulgarian personal numbers (EGN) and numbers of foreigners (LNCh), which persons registered
// for VAT carry as their 10-digit VAT number.
bool IsBulgarianPersonalNumber(const Part& x) {
  const int egn = WeightedSum(x.p, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11 % 10;
  const int lnch = WeightedSum(x.p, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10;
  return x.d(10) == egn || x.d(10) == lnch;
}

bool CheckBG(const Part& x) {
  if (!x.allDigits()) return false;
  if (x.n == 9) return true;
  const int s = WeightedSum(x.p, {4, 3, 2, 7, 6, 5, 4, 3, 2});
  // The outer modulo turns 11 into 0. A result of 10 has no single digit, so such a number can
  // pass only as a personal number.
  const int c = (11 - s % 11) % 11;
  if (c != 10 && x.d(10) == c) return true;
  return IsBulgarianPersonalNumber(x);
}

bool CheckDE(const Part& x) { return x.allDigits() && x.d(9) == Iso7064Mod11_10(x.p, 8); }

bool CheckDK(const Part& x) { return x.allDigits() && WeightedSum(x.p, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0; }

bool CheckEE(const Part& x) {
  return x.allDigits() && x.d(9) == (10 - WeightedSum(x.p, {3, 7, 1, 3, 7, 1, 3, 7}) % 10) % 10;
}

bool CheckEL(const Part& x) {
  // The length comes first because a GR number arrives here untested and may be too short for nine
  // positions. 09425921 sums to 1634, which leaves 6 modulo 11, the last digit of 094259216.
  return x.n == 9 && x.allDigits() && x.d(9) == WeightedSum(x.p, {256, 128, 64, 32, 16, 8, 4, 2}) % 11 % 10;
}

bool CheckFI(const Part& x) {
  if (!x.allDigits()) return false;
  const int r = WeightedSum(x.p, {7, 9, 10, 5, 8, 4, 2}) % 11;
  // Remainder 1 would need the check digit 10, so these numbers are refused.
  if (r == 1) return false;
  return x.d(8) == (r == 0 ? 0 : 11 - r);
}

bool CheckHR(const Part& x) { return x.allDigits() && x.d(11) == Iso7064Mod11_10(x.p, 10); }

bool CheckHU(const Part& x) {
  return x.at(1) != u'0' && x.allDigits() &&
         x.d(8) == (10 - WeightedSum(x.p, {9, 7, 3, 1, 9, 7, 3}) % 10) % 10;
}

bool CheckLU(const Part& x) { return x.allDigits() && (x.num(1, 6) - x.num(7, 8)) % 89 == 0; }

bool CheckMT(const Part& x) {
  if (!x.allDigits() || x.num(1, 6) <= 100000) return false;
  return x.num(7, 8) == 37 - WeightedSum(x.p, {3, 4, 6, 7, 8, 9}) % 37;
}

bool CheckNL(const Part& x) {
  if (UpperAscii(x.at(10)) != u'B' || !x.digits(1, 9)) return false;
  // A remainder of 10 equals no digit, so such a number can pass only by the second rule below.
  if (x.d(9) == WeightedSum(x.p, {9, 8, 7, 6, 5, 4, 3, 2}) % 11) return true;
  // The VAT identification numbers issued to sole traders since 2020 have no check digit of
  // that kind: "NL" and the whole number part pass ISO 7064 MOD 97-10.
  if (!x.digits(11, 12)) return false;
  char16_t text[14] = {u'N', u'L'};
  for (int i = 0; i < 12; ++i) text[2 + i] = x.p[i];
  const int remainder = Iso7064Mod97_10Remainder(text, 14);
  return remainder == 1;
}

bool CheckPL(const Part& x) {
  if (!x.allDigits()) return false;
  const int r = WeightedSum(x.p, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
  return r != 10 && x.d(10) == r;
}

bool CheckPT(const Part& x) {
  if (!x.allDigits()) return false;
  int c = 11 - WeightedSum(x.p, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  // Remainders 1 and 0 give 10 and 11 here, and both become the check digit 0.
  if (c > 9) c = 0;
  return x.d(9) == c;
}

bool CheckRO(const Part& x) {
  if (!x.allDigits()) return false;
  if (x.n < 10) return true;
  return x.d(10) == (10 * WeightedSum(x.p, {7, 5, 3, 2, 1, 7, 5, 3, 2})) % 11 % 10;
}

bool CheckSI(const Part& x) {
  return x.allDigits() && x.d(8) == (11 - WeightedSum(x.p, {8, 7, 6, 5, 4, 3, 2}) % 11) % 10;
}

// Doubled digits.

bool CheckAT(const Part& x) {
  if (UpperAscii(x.at(1)) != u'U' || !x.digits(2, 9)) return false;
  // With false the doubling starts at the second digit, so 1358562 gives 1 + 6 + 5 + 7 + 5 + 3 + 2
  // = 29; adding 4 makes 33 and the check digit 7.
  const int s = AlternatingDoubledSum(x.from(2), 7, false);
  return x.d(9) == (10 - (s + 4) % 10) % 10;
}

bool CheckIT(const Part& x) {
  // Zero groups are refused first, because eleven zeros would otherwise pass with the check digit
  // 0.
  if (!x.allDigits() || x.num(1, 7) == 0 || x.num(8, 10) <= 0) return false;
  return x.d(11) == (10 - AlternatingDoubledSum(x.p, 10, false) % 10) % 10;
}

bool CheckSE(const Part& x) {
  if (!x.allDigits() || x.at(11) != u'0' || x.at(12) != u'1') return false;
  return x.d(10) == (10 - AlternatingDoubledSum(x.p, 9, true) % 10) % 10;
}

bool CheckLT(const Part& x) {
  if (!x.allDigits()) return false;
  int r;
  if (x.n == 9) {
    if (x.at(8) != u'1') return false;
    r = WeightedSum(x.p, {1, 2, 3, 4, 5, 6, 7, 8}) % 11;
    // A remainder of 10 is no digit, so a second row of weights is tried; if that gives 10 again,
    // the return below takes it as 0.
    if (r == 10) r = WeightedSum(x.p, {3, 4, 5, 6, 7, 8, 9, 1}) % 11;
  } else {
    if (x.at(11) != u'1') return false;
    r = WeightedSum(x.p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}) % 11;
    if (r == 10) r = WeightedSum(x.p, {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}) % 11;
  }
  return x.d(x.n) == r % 10;
}

bool CheckCY(const Part& x) {
  const char16_t first = x.at(1);
  if (!(first == u'0' || first == u'1' || first == u'3' || first == u'4' || first == u'5' || first == u'9'))
    return false;
  if (!x.digits(1, 8) || !IsLetter(x.at(9))) return false;
  static constexpr int t[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
  // Digits in odd positions go through the table, the others count as they are: 10259033 gives 0 +
  // 0 + 5 + 5 + 21 + 0 + 7 + 3 = 41, which leaves 15 modulo 26, the letter P.
  const int s = t[x.d(1)] + x.d(2) + t[x.d(3)] + x.d(4) + t[x.d(5)] + x.d(6) + t[x.d(7)] + x.d(8);
  return UpperAscii(x.at(9)) == char16_t(u'A' + s % 26);
}

bool CheckCZ(const Part& x) {
  if (!x.allDigits()) return false;
  if (x.n == 8) {
    if (x.d(1) > 8) return false;
    return x.d(8) == (11 - WeightedSum(x.p, {8, 7, 6, 5, 4, 3, 2}) % 11) % 10;
  }
  if (x.n == 9 && x.at(1) == u'6') {
    const int s = WeightedSum(x.from(2), {8, 7, 6, 5, 4, 3, 2});
    return x.d(9) == 9 - (11 - s % 11) % 10;
  }
  const int yy = int(x.num(1, 2));
  const int mm = int(x.num(3, 4));
  const int dd = int(x.num(5, 6));
  // From here the digits are read as a birth number, YYMMDD with 50 added to a woman's month. The
  // date is tested before the divisibility by 11, so 7102302744 already fails for 30 February.
  if (!MonthInRange(mm, true) || !IsDayOfMonth(yy, mm, dd, true)) return false;
  if (x.n == 9) return yy <= 53 || yy >= 80;
  // Ten-digit birth numbers are given to everyone born since 1954, so also to those born
  // since 2000 (years 00 to 53).
  if (x.num(1, 10) % 11 != 0) return false;
  const qint64 groups = x.num(1, 2) + x.num(3, 4) + x.num(5, 6) + x.num(7, 8) + x.num(9, 10);
  return groups % 11 == 0;
}

bool CheckSK(const Part& x) {
  if (x.num(1, 2) == 0 && x.digits(1, 2)) {
    if (!x.allDigits()) return false;
    return x.d(10) == (11 - WeightedSum(x.from(3), {8, 7, 6, 5, 4, 3, 2}) % 11) % 10;
  }
  if (x.digits(1, 6)) {
    const int mm = int(x.num(3, 4));
    // A month in range makes this a birth number, judged by its date; 2022749619 has 22 there and
    // falls through to the plain digits test.
    if (MonthInRange(mm, true)) return IsDayOfMonth(int(x.num(1, 2)), mm, int(x.num(5, 6)), true);
  }
  return x.allDigits();
}

bool CheckLV(const Part& x) {
  if (!x.allDigits()) return false;
  if (x.d(1) >= 4) {
    int s = WeightedSum(x.p, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6});
    int r = s % 11;
    if (r == 4 && x.d(1) == 9) {
      s -= 45;
      r = s % 11;
    }
    // Every remainder gives a single digit: 0 to 3 give 3 to 0, 4 gives 0, and 5 to 10 give 9 to
    // 4. 4000352160 sums to 146, which leaves 3, so the last digit is 0.
    const int expected = r == 4 ? 0 : (r < 4 ? 3 - r : 14 - r);
    if (x.d(11) == expected) return true;
  }
  // Personal codes issued since July 2017 carry no date of birth: "3", a digit 2 to 9, nine digits.
  if (x.d(1) == 3 && x.d(2) >= 2) return true;
  // The first six digits are DDMMYY. A number that failed the check digit above also comes here,
  // but its first digit of 4 or more makes a day of at least 40, so it is refused.
  return IsDayOfMonth(int(x.num(5, 6)), int(x.num(3, 4)), int(x.num(1, 2)), false);
}

// Spain: the number part upper-cased.
bool CheckES(const Part& x) {
  static constexpr char16_t table[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
  const char16_t first = x.at(1);
  const char16_t last = x.at(9);
  const bool inSet = (first >= u'A' && first <= u'Q') || first == u'S' || first == u'W' || first == u'X';
  if (!inSet) {
    if (x.digits(1, 8)) return last == table[x.num(1, 8) % 23];
    // Foreigners' numbers (NIE) beginning with Y or Z stand for 1 and 2 in front of 7 digits.
    if ((first == u'Y' || first == u'Z') && x.digits(2, 8))
      return last == table[((first == u'Y' ? 1 : 2) * 10000000 + x.num(2, 8)) % 23];
    return false;
  }
  if (!x.digits(2, 8)) return false;
  // B58378431 gives 1 + 8 + 6 + 7 + 7 + 4 + 6 = 39, so its check digit is 1; as a letter the same
  // sum would give A.
  const int s = DoubledDigitSum(x.d(2)) + x.d(3) + DoubledDigitSum(x.d(4)) + x.d(5) + DoubledDigitSum(x.d(6)) +
                x.d(7) + DoubledDigitSum(x.d(8));
  if (last >= u'A' && last <= u'Z') {
    // These three take their letter from the modulo-23 table over seven digits, not from the digit
    // sum.
    if (first == u'K' || first == u'L' || first == u'X') return last == table[x.num(2, 8) % 23];
    return last == (s % 10 == 0 ? u'J' : char16_t(u'A' + (10 - s % 10) - 1));
  }
  if (first <= u'K' && IsDigit(last)) return DigitValue(last) == (10 - s % 10) % 10;
  return false;
}

// The value of a French key character in the 34-symbol alphabet; -1 for I, O and others.
int FrenchKeyValue(char16_t c) {
  if (IsDigit(c)) return DigitValue(c);
  if (c >= u'A' && c <= u'H') return 10 + (c - u'A');
  if (c >= u'J' && c <= u'N') return 18 + (c - u'J');
  if (c >= u'P' && c <= u'Z') return 23 + (c - u'P');
  return -1;
}

bool CheckFR(const Part& x) {
  if (!x.digits(3, 11)) return false;
  const qint64 siren = x.num(3, 11);
  // For key 40 and 303265045 the value is 30326504500 + 12 - 40 = 30326504472, a multiple of 97.
  // It exceeds 32 bits, hence the qint64.
  if (x.digits(1, 2)) return (siren * 100 + 12 - x.num(1, 2)) % 97 == 0;
  const char16_t k1 = UpperAscii(x.at(1));
  const char16_t k2 = UpperAscii(x.at(2));
  const int v1 = FrenchKeyValue(k1);
  const int v2 = FrenchKeyValue(k2);
  if (v1 < 0 || v2 < 0) return false;
  const bool letter1 = v1 >= 10;
  // Two digits were handled above, so after a first digit v2 is at least 10 and s cannot become
  // negative. K7 gives 34 * 19 + 7 - 100 = 553; 553 % 11 is 3, and so is (399859412 + 50 + 1) %
  // 11.
  const int s = letter1 ? 34 * v1 + v2 - 100 : 24 * v1 + v2 - 10;
  return s % 11 == (siren + s / 11 + 1) % 11;
}

bool CheckGB(const Part& x) {
  if (x.at(1) == u'G' && x.at(2) == u'D') return x.digits(3, 5) && x.num(3, 5) < 500;
  if (x.at(1) == u'H' && x.at(2) == u'A') return x.digits(3, 5) && x.num(3, 5) > 499;
  // Other five-character parts must end here, because the lines below read nine positions.
  if (x.at(1) == u'0' || x.n == 5) return false;
  if ((x.n == 10 || x.n == 13) && x.at(x.n) != u'3') return false;
  if (!x.digits(1, 9)) return false;
  const qint64 r = x.num(1, 7);
  const int s = WeightedSum(x.p, {8, 7, 6, 5, 4, 3, 2});
  const int c = (97 - s % 97) % 97;
  const qint64 m = x.num(8, 9);
  if (c == m && r < 9990001 && (r < 100000 || r > 999999) && (r < 9490001 || r > 9700000)) return true;
  // The second variant moves the check number down by 55 modulo 97, so 84 becomes 29 and 54
  // becomes 96.
  const int c2 = c < 55 ? c + 42 : c - 55;
  return c2 == m && r > 1000000;
}

// Ireland: the number part upper-cased.
bool CheckIE(const Part& x) {
  if (x.n == 9) return x.digits(1, 7) && x.at(8) >= u'A' && x.at(8) <= u'Z' && x.at(9) >= u'A' && x.at(9) <= u'Z';
  const char16_t second = x.at(2);
  int s;
  if (((second >= u'A' && second <= u'Z') || second == u'+' || second == u'*') && x.d(1) >= 7) {
    if (!x.digits(3, 7)) return false;
    // The leading digit takes the last weight and the second character is left out: 8D79739I gives
    // 49 + 54 + 35 + 12 + 27 + 16 = 193, which leaves 9 modulo 23, the letter I.
    s = 7 * x.d(3) + 6 * x.d(4) + 5 * x.d(5) + 4 * x.d(6) + 3 * x.d(7) + 2 * x.d(1);
  } else {
    if (!x.digits(1, 7) || x.num(1, 7) <= 0) return false;
    s = WeightedSum(x.p, {8, 7, 6, 5, 4, 3, 2});
  }
  const int r = s % 23;
  // Remainders 1 to 22 take A to V, which leaves W for 0.
  return x.at(8) == (r == 0 ? u'W' : char16_t(u'A' + r - 1));
}

bool CheckOther(const TVATNumberText& number) { return number.NumberLength() > 2 && number.NumberHasDigit(); }

}  // namespace

bool CheckVATNumberCheckDigits(const QString& VATNumber) {
  TVATNumberText number(VATNumber);
  if (number.IsEmpty()) return true;
  const int prefix = number.PrefixCode();
  // GR has no length rule of its own; the Greek rule reads nine digits for both spellings.
  if (prefix != C('G', 'R') && !HasAllowedVATNumberLength(number)) return false;
  if (prefix == C('E', 'S') || prefix == C('I', 'E')) number.UpperCaseNumber();
  // Built only now, since the length rule may have shortened a Norwegian number and a Part keeps
  // its own copy of the length.
  const Part x{number.Number(), number.NumberLength()};
  switch (prefix) {
    case C('A', 'L'): return CheckAL(x);
    case C('A', 'U'): case C('B', 'A'): case C('B', 'Y'): case C('M', 'E'): case C('N', 'O'): case C('N', 'Z'):
    case C('P', 'H'): case C('T', 'R'): case C('U', 'A'): case C('Z', 'A'):
      return DigitsOnly(x);
    case C('C', 'A'): return CheckCA(x);
    case C('R', 'S'): case C('R', 'U'): return true;
    case C('S', 'G'): return CheckSG(x);
    case C('C', 'H'): return CheckCH(x);
    case C('A', 'T'): return CheckAT(x);
    case C('B', 'E'): return CheckBE(x);
    case C('B', 'G'): return CheckBG(x);
    case C('C', 'Y'): return CheckCY(x);
    case C('C', 'Z'): return CheckCZ(x);
    case C('D', 'E'): return CheckDE(x);
    case C('D', 'K'): return CheckDK(x);
    case C('E', 'E'): return CheckEE(x);
    case C('E', 'L'): case C('G', 'R'): return CheckEL(x);
    case C('E', 'S'): return CheckES(x);
    case C('F', 'I'): return CheckFI(x);
    case C('F', 'R'): return CheckFR(x);
    case C('G', 'B'): return CheckGB(x);
    case C('H', 'R'): return CheckHR(x);
    case C('H', 'U'): return CheckHU(x);
    case C('I', 'E'): return CheckIE(x);
    case C('I', 'T'): return CheckIT(x);
    case C('L', 'T'): return CheckLT(x);
    case C('L', 'U'): return CheckLU(x);
    case C('L', 'V'): return CheckLV(x);
    case C('M', 'T'): return CheckMT(x);
    case C('N', 'L'): return CheckNL(x);
    case C('P', 'L'): return CheckPL(x);
    case C('P', 'T'): return CheckPT(x);
    case C('R', 'O'): return CheckRO(x);
    case C('S', 'E'): return CheckSE(x);
    case C('S', 'I'): return CheckSI(x);
    case C('S', 'K'): return CheckSK(x);
    default: return CheckOther(number);
  }
}
