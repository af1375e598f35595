#pragma once
// A total of amounts as a form printed them: the printed texts are added digit for digit, so
// that a page total or a carried total always equals the sum of the lines drawn above it,
// whatever the lines' unrounded amounts were.

#include <QString>

#include <cstdint>

class TPrintedAmountSum {
 public:
  // Decimals: the number of decimals the form prints its amounts with.
  explicit TPrintedAmountSum(int Decimals) : FDecimals(Decimals) {}

  // Adds an amount as printed: an optional "-", digits, and "." or "," before at most Decimals
  // decimals. Anything else in the text is ignored.
  void Add(const QString& PrintedText);
  void Clear() { FUnits = 0; }
  double Value() const;

 private:
  int FDecimals;
  std::int64_t FUnits = 0;  // in units of the last printed decimal
};
