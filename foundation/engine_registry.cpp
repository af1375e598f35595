#include "foundation/engine_registry.h"

namespace {
const QString kSentrixKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix");
const QString kSentrixSettingsKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings");
const QString kAssistantKey = QStringLiteral("Software\\Quenlo\\Zarn Assistant");
const QString kUpdateKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Update\\UpdateSettings");

QString AppSettingsKey(const QString& appKey) {
  return QStringLiteral("\\Software\\Quenlo\\") + appKey + QStringLiteral("\\Settings\\");
}

// The update service's values; every failure gives the empty text.
QString ReadUpdateValue(const QString& name, bool integer) {
  try {
    TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kUpdateKey) || !reg.ValueExists(name)) return QString();
    return integer ? QString::number(reg.ReadInteger(name)) : reg.ReadString(name);
  } catch (...) {
    return QString();
  }
}
}  // namespace

bool UseCurrentUserRegistry() {
  return ReadSentrixRegistryBool(HKEY_LOCAL_MACHINE, QStringLiteral("Use CurrentUser Registry"), false);
}

HKEY GetSentrixRegistryRoot() { return UseCurrentUserRegistry() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

bool ReadSentrixRegistryBool(HKEY Root, const QString& Name, bool Default) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(Root);
  if (!reg.OpenKeyReadOnly(kSentrixSettingsKey) || !reg.ValueExists(Name)) return Default;
  return reg.ReadBool(Name);
}

bool ReadSentrixRegistryBool(const QString& Name, bool Default) {
  return ReadSentrixRegistryBool(GetSentrixRegistryRoot(), Name, Default);
}

int ReadSentrixRegistryInteger(HKEY Root, const QString& Name, int Default) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(Root);
  if (!reg.OpenKeyReadOnly(kSentrixSettingsKey) || !reg.ValueExists(Name)) return Default;
  return reg.ReadInteger(Name);
}

int ReadSentrixRegistryInteger(const QString& Name, int Default) {
  return ReadSentrixRegistryInteger(GetSentrixRegistryRoot(), Name, Default);
}

QString ReadSentrixRegistryString(HKEY Root, const QString& Name, const QString& Default, const QString& SubKey) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(Root);
  if (!reg.OpenKeyReadOnly(kSentrixKey + SubKey) || !reg.ValueExists(Name)) return Default;
  return reg.ReadString(Name);
}

QString ReadSentrixRegistryString(const QString& Name, const QString& Default, const QString& SubKey) {
  return ReadSentrixRegistryString(GetSentrixRegistryRoot(), Name, Default, SubKey);
}

int TakeSentrixRegistryInteger(const QString& Name, int Default, const QString& SubKey) {
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(GetSentrixRegistryRoot());
    if (!reg.OpenKey(kSentrixKey + SubKey, true) || !reg.ValueExists(Name)) return Default;
    const int value = reg.ReadInteger(Name);
    if (!reg.DeleteValue(Name)) return Default;
    return value;
  } catch (...) {
    return Default;
  }
}

TDatabaseType ReadDatabaseTypeSetting() {
  try {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(GetSentrixRegistryRoot());
    if (!reg.OpenKeyReadOnly(kAssistantKey) || !reg.ValueExists(QStringLiteral("Database type"))) return dt_Access;
    const int value = reg.ReadInteger(QStringLiteral("Database type"));
    if (value < dt_Access || value > dt_DB2) return dt_Access;
    return static_cast<TDatabaseType>(value);
  } catch (...) {
    return dt_Access;
  }
}

TDatabaseType GetConfiguredDatabaseType() { return ReadDatabaseTypeSetting(); }

int ReadAppSettingInteger(const QString& AppKey, const QString& ValueName, int Default, bool WriteBack) {
  int result = Default;
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(AppSettingsKey(AppKey), true)) return Default;
    try {
      result = reg.ReadInteger(ValueName);
    } catch (...) {
      result = Default;
    }
    if (WriteBack) reg.WriteInteger(ValueName, result);
  } catch (...) {
  }
  return result;
}

QString ReadAppSettingString(HKEY Root, const QString& AppKey, const QString& ValueName, const QString& Default,
                             bool WriteBack) {
  QString result = Default;
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(Root);
    if (!reg.OpenKey(AppSettingsKey(AppKey), true)) return Default;
    try {
      result = reg.ReadString(ValueName);
      if (result.isEmpty()) result = Default;
    } catch (...) {
      result = Default;
    }
    if (WriteBack) reg.WriteString(ValueName, result);
  } catch (...) {
  }
  return result;
}

QString ReadAppSettingStringHKLM(const QString& AppKey, const QString& ValueName, const QString& Default,
                                 bool WriteBack) {
  return ReadAppSettingString(HKEY_LOCAL_MACHINE, AppKey, ValueName, Default, WriteBack);
}

QString GetAssistantProxyServer() {
  return ReadAppSettingStringHKLM(QStringLiteral("Zarn Assistant"), QStringLiteral("Proxyserver"), QString(), false);
}
QString GetAssistantProxyPort() {
  return ReadAppSettingStringHKLM(QStringLiteral("Zarn Assistant"), QStringLiteral("Proxyport"), QString(), false);
}
QString GetAssistantProxyUserName() {
  return ReadAppSettingStringHKLM(QStringLiteral("Zarn Assistant"), QStringLiteral("Username"), QString(), false);
}
QString GetAssistantProxyBasicAuthentication() {
  return QString::number(
      ReadAppSettingInteger(QStringLiteral("Zarn Assistant"), QStringLiteral("UseBasicAuthentication"), 1, false));
}
QString GetAssistantProxyPassword() { return QString(); }

QString GetUpdateProxyServer() { return ReadUpdateValue(QStringLiteral("WebHttpProxy"), false); }
QString GetUpdateProxyPort() { return ReadUpdateValue(QStringLiteral("WebHttpProxyPort"), true); }
QString GetUpdateProxyUserID() { return ReadUpdateValue(QStringLiteral("WebHttpUserID"), false); }
QString GetUpdateProxyUserDomain() { return ReadUpdateValue(QStringLiteral("WebHttpUserDomain"), false); }
