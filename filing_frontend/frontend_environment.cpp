#include "filing_frontend/frontend_environment.h"

#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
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

void OpenWithShell(const QString& file, const QString& workingFolder, QObject* context,
                   const std::function<void(const QString& reason)>& failed) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    QMetaObject::invokeMethod(
        context, [failed] { failed(QStringLiteral("the desktop's opener xdg-open is not installed")); },
        Qt::QueuedConnection);
    return;
  }
  auto* process = new QProcess(context);
  process->setProgram(opener);
  process->setArguments({file});
  process->setWorkingDirectory(workingFolder);
  // The program it starts may outlive this process object: it gets no pipe that closes under it.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failed(QStringLiteral("the desktop's opener xdg-open cannot be started"));
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed](int exitCode, QProcess::ExitStatus status) {
                     // The opener's exit codes, as its manual gives them.
                     if (status != QProcess::NormalExit)
                       failed(QStringLiteral("the desktop's opener xdg-open stopped unexpectedly"));
                     else if (exitCode == 2)
                       failed(QStringLiteral("the file does not exist"));
                     else if (exitCode == 3)
                       failed(QStringLiteral("no program to open this kind of file is installed"));
                     else if (exitCode == 4)
                       failed(QStringLiteral("the program that opens it reported a failure"));
                     else if (exitCode != 0)
                       failed(QStringLiteral("the desktop's opener xdg-open ended with code %1").arg(exitCode));
                     process->deleteLater();
                   });
  process->start();
}
