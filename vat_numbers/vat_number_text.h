#pragma once
// A VAT number normalised into a fixed buffer and split into its two-character prefix
// (upper-cased) and the number part behind it: what the syntax check and the check-digit
// check read. Nothing is allocated, so checking a number costs no memory.

#include <QStringView>

class TVATNumberText {
 public:
  // Normalises the text: leading and trailing characters up to the blank removed, then every
  // ".", ",", "-", "_", "/", "\", "?", ";", ":", "*" and blank deleted.
  explicit TVATNumberText(QStringView text);

  bool IsEmpty() const { return length_ == 0; }
  // The upper-cased (A-Z only) first two characters as one code, 0 when fewer than two.
  int PrefixCode() const { return prefixCode_; }
  static constexpr int Code(char a, char b) { return (int(a) << 16) | int(b); }

  // The number part: the characters from the third on. Only the first Capacity characters are
  // kept; NumberLength is the whole length, so a longer part fails every length rule.
  const char16_t* Number() const { return text_ + 2; }
  int NumberLength() const { return length_ > 2 ? length_ - 2 : 0; }
  bool NumberHasDigit() const { return numberHasDigit_; }
  // Deletes a trailing "MVA" (in any case) from the number part.
  void RemoveTrailingMva();
  // Upper-cases the kept characters of the number part (A-Z only).
  void UpperCaseNumber();

  static constexpr int Capacity = 40;

 private:
  char16_t text_[Capacity + 2] = {};
  int length_ = 0;
  int prefixCode_ = 0;
  bool numberHasDigit_ = false;
};

// True for the eleven characters that the normalisation deletes wherever they stand.
constexpr bool IsVATNumberSeparator(char16_t c) {
  switch (c) {
    case u'.': case u',': case u'-': case u'_': case u'/': case u'\\':
    case u'?': case u';': case u':': case u'*': case u' ':
      return true;
    default:
      return false;
  }
}
