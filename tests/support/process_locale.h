#pragma once
// Runs part of a test under another C locale of the process, for tests that show an engine
// result does not follow the user's locale. The former locale comes back when the object goes.

#include <string>

namespace dovrin::test {

// The German locale those tests use; scripts/install-deps.sh installs it.
inline constexpr const char* kGermanProcessLocale = "de_DE.UTF-8";

class ScopedProcessLocale {
 public:
  // Sets the locale for category (LC_ALL, LC_NUMERIC, ...).
  ScopedProcessLocale(int category, const char* name);
  ~ScopedProcessLocale();
  ScopedProcessLocale(const ScopedProcessLocale&) = delete;
  ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;

  // False when the machine does not have the locale: the process kept its former one.
  bool IsSet() const { return set_; }
  // Why IsSet is false, for the failure message.
  std::string Missing() const;

 private:
  int category_;
  std::string name_;
  std::string former_;
  bool set_ = false;
};

}  // namespace dovrin::test
