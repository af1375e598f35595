#include "foundation/reporting_settings_user.h"

namespace {
std::function<QString()>& Provider() {
  static std::function<QString()> provider;
  return provider;
}
}  // namespace

void SetReportingSettingsUserNameProvider(std::function<QString()> provider) {
  Provider() = std::move(provider);
}

QString ReportingSettingsChangingUserName() {
  return Provider() ? Provider()() : QString();
}
