#include "tests/support/process_locale.h"

#include <clocale>

namespace dovrin::test {

ScopedProcessLocale::ScopedProcessLocale(int category, const char* name) : category_(category), name_(name) {
  const char* former = std::setlocale(category, nullptr);
  former_ = former != nullptr ? former : "C";
  set_ = std::setlocale(category, name) != nullptr;
}

ScopedProcessLocale::~ScopedProcessLocale() { std::setlocale(category_, former_.c_str()); }

std::string ScopedProcessLocale::Missing() const {
  return "the locale " + name_ + " is not installed on this machine (scripts/install-deps.sh installs it)";
}

}  // namespace dovrin::test
