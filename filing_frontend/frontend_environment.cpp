/*
 * Reads and writes the window's remembered values in the registry, converts the PIN to its stored
 * form and back, and builds the print file's path. The PIN functions don't touch the registry: the
 * caller passes ProtectPin's result to WriteRememberedValue, and what ReadRememberedValue returned
 * to UnprotectPin.
 */
#include "filing_frontend/frontend_environment.h"

#include <exception>

#include "foundation/engine_registry.h"
#include "foundation/instance_name.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/registry_utils.h"
#include "foundation/secret_protection.h"

namespace {

// The application key of the window's remembered values.
const QString kApplicationKey = QStringLiteral("Talvik");

}  // namespace

QString ReadRememberedValue(const QString& name) {
  return ReadRegistryString(kApplicationKey, name, QString(), HKEY_CURRENT_USER);
}

void WriteRememberedValue(const QString& name, const QString& value) {
  WriteRegistryString(kApplicationKey, name, value, HKEY_CURRENT_USER);
}

QString ProtectPin(const QString& pin) {
  if (pin.isEmpty()) return QString();
  try {
    return ProtectForUser(pin);
  } catch (const std::exception&) {
    // Never stored in clear: without the user's key the PIN is not remembered.
    LogMessage(QStringLiteral("The certificate PIN cannot be stored protected and is not remembered"));
    return QString();
  }
}

QString UnprotectPin(const QString& stored) {
  try {
    return RevealForUser(stored);
  } catch (const ESecretProtection&) {
    LogMessage(QStringLiteral("The remembered certificate PIN cannot be opened and is not used"));
    return QString();
  }
}

// ProtectPin gives an empty string for an empty PIN and for one it could not protect, so empty
// counts as protected. On false the window writes the PIN again when it closes.
bool IsPinProtected(const QString& stored) { return stored.isEmpty() || IsProtectedForUser(stored); }

QString ReadLogFolderSetting() {
  return ReadSentrixRegistryString(QStringLiteral("Log File Directory Talvik"), DefaultLogFolder(),
                                   QStringLiteral("\\Settings"));
}

QString PrintFileName() {
  const QString instance = InstanceName();
  // No separator is added after UserStateFolder(), so its result must end in one. An instance
  // named "B" gives "B/ericprint.pdf" below it, an empty name "ericprint.pdf" directly in it.
  return UserStateFolder() + (instance.isEmpty() ? QString() : instance + QLatin1Char('/')) +
         QStringLiteral("ericprint.pdf");
}
