#include "foundation/registry_utils.h"

namespace {
QString SettingsKey(const QString& key) {
  return QStringLiteral("\\Software\\") + key + QStringLiteral("\\Settings\\");
}
}  // namespace

QString ReadRegistryString(const QString& Key, const QString& ValueName, const QString& Default, HKEY Root) {
  QString result = Default;
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(Root);
    if (!reg.OpenKey(SettingsKey(Key), true)) return Default;
    if (reg.ValueExists(ValueName))
      result = reg.ReadString(ValueName);
    else
      reg.WriteString(ValueName, Default);
  } catch (...) {
  }
  return result;
}

int ReadRegistryInteger(const QString& Key, const QString& ValueName, int Default, HKEY Root) {
  int result = Default;
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(Root);
    if (!reg.OpenKey(SettingsKey(Key), true)) return Default;
    if (reg.ValueExists(ValueName))
      result = reg.ReadInteger(ValueName);
    else
      reg.WriteInteger(ValueName, Default);
  } catch (...) {
  }
  return result;
}

void WriteRegistryString(const QString& Key, const QString& ValueName, const QString& Value, HKEY Root) {
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(Root);
    if (reg.OpenKey(SettingsKey(Key), true)) reg.WriteString(ValueName, Value);
  } catch (...) {
  }
}

void WriteRegistryInteger(const QString& Key, const QString& ValueName, int Value, HKEY Root) {
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(Root);
    if (reg.OpenKey(SettingsKey(Key), true)) reg.WriteInteger(ValueName, Value);
  } catch (...) {
  }
}
