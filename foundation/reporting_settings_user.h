#pragma once
// Who is named as the author of a settings change: the name of the logged-in application user.
// The user-rights unit installs the provider once the current user is known; until then the
// changes carry an empty name.

#include <QString>

#include <functional>

void SetReportingSettingsUserNameProvider(std::function<QString()> provider);
QString ReportingSettingsChangingUserName();
