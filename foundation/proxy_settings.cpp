#include "foundation/proxy_settings.h"

#include "foundation/engine_registry.h"
#include "foundation/reporting_settings.h"

namespace {

const QString kAssistantKey = QStringLiteral("Zarn Assistant");

// A whole number as the platform's integer conversion reads it: leading blanks allowed,
// nothing after the digits.
bool IsWholeNumberText(const QString& text, int& value) {
  QString t = text;
  while (t.startsWith(u' ')) t.remove(0, 1);
  if (t.isEmpty() || t.back().isSpace()) return false;
  bool ok = false;
  value = t.toInt(&ok);
  return ok;
}

}  // namespace

void SetProxyFromSettings(THttpProxyParameters* HTTP) {
  if (!HTTP) return;
  QString server;
  QString port;
  QString user;
  QString password;
  int flag = 0;
  if (TReportingSettings* settings = GlobalReportingSettings()) {
    server = settings->GetReportingSetting(rsProxyServer);
    port = settings->GetReportingSetting(rsProxyPort);
    user = settings->GetReportingSetting(rsProxyUserName);
    password = settings->GetReportingSetting(rsProxyPassword);
    if (!IsWholeNumberText(settings->GetReportingSetting(rsProxyBasicAuthentication), flag)) flag = 1;
  } else {
    server = ReadAppSettingStringHKLM(kAssistantKey, QStringLiteral("Proxyserver"), QString(), true);
    port = ReadAppSettingStringHKLM(kAssistantKey, QStringLiteral("Proxyport"), QString(), true);
    user = ReadAppSettingStringHKLM(kAssistantKey, QStringLiteral("Username"), QString(), true);
    password = ReadAppSettingStringHKLM(kAssistantKey, QStringLiteral("Password"), QString(), true);
    try {
      flag = ReadAppSettingInteger(kAssistantKey, QStringLiteral("UseBasicAuthentication"), 0, true);
    } catch (...) {
      flag = 0;
    }
  }
  if (server.isEmpty() || port.isEmpty()) return;
  HTTP->BasicAuthentication = false;
  int portNumber = 0;
  if (!IsWholeNumberText(port, portNumber)) return;
  HTTP->ProxyServer = server;
  HTTP->ProxyPort = portNumber;
  if (!user.isEmpty()) HTTP->ProxyUsername = user;
  if (!password.isEmpty()) HTTP->ProxyPassword = password;
  if (flag == 1) HTTP->BasicAuthentication = true;
}
