#include "foundation/proxy_settings.h"

#include "foundation/engine_registry.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"

namespace {

const QString kAssistantKey = QStringLiteral("Zarn Assistant");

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
    if (!TryStrToInt(settings->GetReportingSetting(rsProxyBasicAuthentication), flag)) flag = 1;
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
  if (!IsIntegerText(port)) return;
  HTTP->ProxyServer = server;
  HTTP->ProxyPort = StrToInt(port);
  if (!user.isEmpty()) HTTP->ProxyUsername = user;
  if (!password.isEmpty()) HTTP->ProxyPassword = password;
  if (flag == 1) HTTP->BasicAuthentication = true;
}
