// Checking one million VAT numbers of every country, valid and invalid, by their national
// rules, against the bare baseline of reading the same texts once, with the count of heap
// allocations made while checking the valid numbers.
#include "vat_numbers/vat_number_check_digits.h"

#include "tests/support/stopwatch.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

std::size_t g_allocations = 0;

// Valid numbers of the national descriptions; each is also used with its last character changed.
const char* const kNumbers[] = {
    "ATU13585627", "BE0403019261", "BG175074752", "BG7523169263", "CY10259033P", "CZ25123891", "CZ7103192745",
    "DE136695976", "DK13585628", "EE100931558", "EL094259216", "ESA13585625", "ES12345678Z", "ESX2482300W",
    "FI20774740", "FR40303265045", "FRK7399859412", "GB980780684", "HR33392005961", "HU12892312",
    "IE6433435F", "IE8D79739I", "IT00743110157", "LT119511515", "LT100001919017", "LU15027442",
    "LV40003521600", "MT11679112", "NL004495445B01", "NL000099998B57", "PL8567346215", "PT501964843",
    "RO1234567897", "SE123456789701", "SI50223054", "SK2022749619", "CHE123456789MWST", "NO123456789MVA",
    "XI123456789", "AU12345678901"};

std::vector<QString> MakeNumbers(int count, std::vector<QString>& valid) {
  std::mt19937 random(20240501);
  std::vector<QString> numbers;
  numbers.reserve(count);
  const int kinds = int(sizeof(kNumbers) / sizeof(kNumbers[0]));
  for (int i = 0; i < count; ++i) {
    QString text = QString::fromLatin1(kNumbers[random() % kinds]);
    if (random() % 2) {
      QChar& last = text[text.size() - 1];
      last = QChar(last.isDigit() ? u'0' + (last.unicode() - u'0' + 1) % 10 : u'A' + (last.unicode() - u'A' + 1) % 26);
    } else {
      valid.push_back(text);
    }
    numbers.push_back(text);
  }
  return numbers;
}

}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main() {
  constexpr int kCount = 1000000;
  std::vector<QString> valid;
  const std::vector<QString> numbers = MakeNumbers(kCount, valid);

  // Baseline: touch every character of every number once.
  unsigned checksum = 0;
  const double bare = dovrin::test::SecondsOf([&] {
    for (const QString& n : numbers)
      for (QChar c : n) checksum += c.unicode();
  });

  int accepted = 0;
  const double checked = dovrin::test::SecondsOf([&] {
    for (const QString& n : numbers) accepted += CheckVATNumberCheckDigits(n) ? 1 : 0;
  });

  const std::size_t before = g_allocations;
  int validAccepted = 0;
  for (const QString& n : valid) validAccepted += CheckVATNumberCheckDigits(n) ? 1 : 0;
  const std::size_t allocations = g_allocations - before;

  std::printf("VAT numbers checked:        %d (%d accepted; %zu valid, all accepted: %s)\n", kCount, accepted,
              valid.size(), validAccepted == int(valid.size()) ? "yes" : "no");
  std::printf("check digits:               %.0f numbers/s (%.1f ns each)\n", kCount / checked, checked * 1e9 / kCount);
  std::printf("bare read of the same texts: %.0f numbers/s (checksum %u)\n", kCount / bare, checksum);
  std::printf("ratio bare/check:           %.1f\n", checked / bare);
  std::printf("heap allocations while checking %zu valid numbers: %zu\n", valid.size(), allocations);
  return validAccepted == int(valid.size()) ? 0 : 1;
}
