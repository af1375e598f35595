/*
 * Copies a VAT number without its outer blanks and separators into the fixed buffer in one pass
 * and derives the prefix code and the digit flag.
 */
#include "vat_numbers/vat_number_text.h"

#include "vat_numbers/check_digits.h"

TVATNumberText::TVATNumberText(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  for (qsizetype i = begin; i < end; ++i) {
    const char16_t c = text[i].unicode();
    if (IsVATNumberSeparator(c)) continue;
    // Characters beyond the buffer are dropped but still counted, so an overlong number cannot
    // pass as a shorter one.
    if (length_ < Capacity + 2) text_[length_] = c;
    if (length_ >= 2 && CheckDigits::IsDigit(c)) numberHasDigit_ = true;
    ++length_;
  }
  if (length_ >= 2)
    prefixCode_ = (int(CheckDigits::UpperAscii(text_[0])) << 16) | int(CheckDigits::UpperAscii(text_[1]));
}

void TVATNumberText::RemoveTrailingMva() {
  const int n = NumberLength();
  // Beyond Capacity the last three characters are not in the buffer, so they cannot be compared.
  if (n < 3 || n > Capacity) return;
  const char16_t* p = Number() + n - 3;
  if (CheckDigits::UpperAscii(p[0]) == u'M' && CheckDigits::UpperAscii(p[1]) == u'V' &&
      CheckDigits::UpperAscii(p[2]) == u'A')
    length_ -= 3;
}

void TVATNumberText::UpperCaseNumber() {
  const int kept = NumberLength() < Capacity ? NumberLength() : Capacity;
  for (int i = 0; i < kept; ++i) text_[2 + i] = CheckDigits::UpperAscii(text_[2 + i]);
}
