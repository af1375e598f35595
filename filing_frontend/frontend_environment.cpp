#include "filing_frontend/frontend_environment.h"

#include "foundation/engine_registry.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/secret_protection.h"
#include "platform/registry.h"
#include "platform/shell_open.h"

namespace {

// The window's own key under HKEY_CURRENT_USER: "\Software\" + application key + "\Settings\".
const QString kRememberedKey = QStringLiteral("\\Software\\Talvik\\Settings\\");

}  // namespace

QString FrontendProgramFolder() { return ProgramFolder(); }

QString ReadRememberedValue(const QString& name) {
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKey(kRememberedKey, true)) return QString();
    if (registry.ValueExists(name)) return registry.ReadString(name);
    registry.WriteString(name, QString());
  } catch (const std::exception&) {
    // A value that cannot be read or created reads as empty.
  }
  return QString();
}

void WriteRememberedValue(const QString& name, const QString& value) {
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(kRememberedKey, true)) registry.WriteString(name, value);
  } catch (const std::exception&) {
    // Not stored; the window keeps working.
  }
}

QString ProtectPin(const QString& pin) { return pin.isEmpty() ? QString() : ProtectForUser(pin); }

QString UnprotectPin(const QString& stored) {
  try {
    return RevealForUser(stored);
  } catch (const ESecretProtection&) {
    LogMessage(QStringLiteral("The remembered certificate PIN cannot be opened and is not used"));
    return QString();
  }
}

bool IsPinProtected(const QString& stored) { return stored.isEmpty() || IsProtectedForUser(stored); }

QString ReadLogFolderSetting() {
  return ReadSentrixRegistryString(QStringLiteral("Log File Directory Talvik"), ProgramFolder(),
                                   QStringLiteral("\\Settings"));
}

void OpenWithShell(const QString& file, const QString& workingFolder) {
  (void)workingFolder;  // the desktop's handler chooses its own working folder
  ShellOpen(file, QString(), false);
}
