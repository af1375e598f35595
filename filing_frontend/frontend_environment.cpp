#include "filing_frontend/frontend_environment.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHash>
#include <QUrl>

namespace {
QHash<QString, QString>& Remembered() {
  static QHash<QString, QString> values;
  return values;
}
}  // namespace

QString FrontendProgramFolder() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QString ReadRememberedValue(const QString& name) { return Remembered().value(name); }

void WriteRememberedValue(const QString& name, const QString& value) { Remembered().insert(name, value); }

QString ProtectPin(const QString& pin) { return pin; }

QString UnprotectPin(const QString& stored) { return stored; }

bool IsPinProtected(const QString& stored) { (void)stored; return true; }

QString ReadLogFolderSetting() { return FrontendProgramFolder(); }

void LoadProxyParameters(TProxyParameters& parameters) { parameters = TProxyParameters(); }

void OpenWithShell(const QString& file, const QString& workingFolder) {
  (void)workingFolder;
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
