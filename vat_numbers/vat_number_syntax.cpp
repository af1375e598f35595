/*
 * Cleans VAT number texts and tests the length of the part behind the country prefix. The lengths
 * stand in one switch on the prefix code that both the syntax check and the check-digit check go
 * through, so a changed length affects both. Apart from the Norwegian suffix, no character of the
 * number part is looked at.
 */
#include "vat_numbers/vat_number_syntax.h"

#include "vat_numbers/vat_number_text.h"

#include <initializer_list>

namespace {

constexpr int C(char a, char b) { return TVATNumberText::Code(a, b); }

bool OneOf(int n, std::initializer_list<int> lengths) {
  for (int l : lengths)
    if (n == l) return true;
  return false;
}

}  // namespace

// The trimming and the separators must stay in step with the TVATNumberText constructor, which
// applies the same steps to its buffer; otherwise the cleaned text and the checked one would
// differ.
QString NormalizeVATNumber(const QString& Text, bool RemovePrefix) {
  qsizetype begin = 0;
  qsizetype end = Text.size();
  while (begin < end && Text[begin].unicode() <= 32) ++begin;
  while (end > begin && Text[end - 1].unicode() <= 32) --end;
  QString result;
  result.reserve(end - begin);
  for (qsizetype i = begin; i < end; ++i)
    if (!IsVATNumberSeparator(Text[i].unicode())) result.append(Text[i]);
  if (RemovePrefix) result.remove(0, 2);
  return result;
}

bool HasAllowedVATNumberLength(TVATNumberText& Number) {
  if (Number.PrefixCode() == C('N', 'O')) Number.RemoveTrailingMva();
  // Read after the removal, so NO123456789MVA counts nine characters and not twelve.
  const int n = Number.NumberLength();
  switch (Number.PrefixCode()) {
    case C('A', 'T'): case C('B', 'Y'): case C('C', 'Y'): case C('D', 'E'): case C('E', 'E'):
    case C('E', 'L'): case C('E', 'S'): case C('N', 'O'): case C('P', 'T'):
      return n == 9;
    case C('B', 'E'): case C('P', 'L'): case C('S', 'K'): case C('A', 'L'): case C('S', 'G'):
    case C('T', 'R'): case C('Z', 'A'):
      return n == 10;
    case C('F', 'R'): case C('H', 'R'): case C('I', 'T'): case C('L', 'V'): case C('A', 'U'):
      return n == 11;
    case C('N', 'L'): case C('S', 'E'): case C('B', 'A'):
      return n == 12;
    case C('D', 'K'): case C('F', 'I'): case C('H', 'U'): case C('L', 'U'): case C('M', 'T'):
    case C('S', 'I'): case C('M', 'E'): case C('R', 'S'):
      return n == 8;
    case C('B', 'G'): return OneOf(n, {9, 10});
    case C('C', 'Z'): return OneOf(n, {8, 9, 10});
    case C('G', 'B'): return OneOf(n, {5, 9, 10, 12, 13});
    case C('I', 'E'): return OneOf(n, {8, 9});
    case C('L', 'T'): return OneOf(n, {9, 12});
    case C('R', 'O'): return n >= 2 && n <= 10;
    case C('C', 'A'): return n == 15;
    case C('C', 'H'): return OneOf(n, {6, 10, 13, 14});
    case C('N', 'Z'): return OneOf(n, {8, 9});
    case C('P', 'H'): return OneOf(n, {9, 12});
    case C('R', 'U'): return OneOf(n, {10, 12});
    case C('U', 'A'): return OneOf(n, {9, 10, 12});
    // Also reached by a one-character text, whose prefix code is 0 and whose number part has
    // length 0, so it fails.
    default: return n > 2;
  }
}

bool CheckVATNumberSyntax(const QString& VATNumber) {
  TVATNumberText number(VATNumber);
  return number.IsEmpty() || HasAllowedVATNumberLength(number);
}
