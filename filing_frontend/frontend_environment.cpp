#include "filing_frontend/frontend_environment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QStandardPaths>
#include <exception>

#include "foundation/engine_registry.h"
#include "foundation/instance_name.h"
#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "foundation/registry_utils.h"
#include "foundation/secret_protection.h"
#include "platform/detached_process.h"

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

bool IsPinProtected(const QString& stored) { return stored.isEmpty() || IsProtectedForUser(stored); }

QString ReadLogFolderSetting() {
  return ReadSentrixRegistryString(QStringLiteral("Log File Directory Talvik"), DefaultLogFolder(),
                                   QStringLiteral("\\Settings"));
}

QString PrintFileName() {
  const QString instance = InstanceName();
  return UserStateFolder() + (instance.isEmpty() ? QString() : instance + QLatin1Char('/')) +
         QStringLiteral("ericprint.pdf");
}

void OpenWithShell(const QString& file, const QString& workingFolder,
                   const std::function<void(const QString& reason)>& failed) {
  QObject* application = QCoreApplication::instance();
  const auto fail = [application, failed](const QString& reason) {
    QMetaObject::invokeMethod(application, [failed, reason] { failed(reason); }, Qt::QueuedConnection);
  };
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    fail(QStringLiteral("the desktop's opener xdg-open is not installed"));
    return;
  }
  // Started apart from this program: the opener waits for the viewer on some desktops, and neither
  // closing the window nor the program's end may stop it. While the program runs, its end tells
  // whether it could open the file.
  const auto finished = [failed](int exitCode, bool normalExit) {
    // The opener's exit codes, as its manual gives them.
    if (!normalExit)
      failed(QStringLiteral("the desktop's opener xdg-open stopped unexpectedly"));
    else if (exitCode == 2)
      failed(QStringLiteral("the file does not exist"));
    else if (exitCode == 3)
      failed(QStringLiteral("no program to open this kind of file is installed"));
    else if (exitCode == 4)
      failed(QStringLiteral("the program that opens it reported a failure"));
    else if (exitCode != 0)
      failed(QStringLiteral("the desktop's opener xdg-open ended with code %1").arg(exitCode));
  };
  QString error;
  if (!TDetachedProcess::Start(opener, {file}, workingFolder, application, finished, error))
    fail(QStringLiteral("the desktop's opener xdg-open cannot be started"));
}
