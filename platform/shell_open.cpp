#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

int ShellOpen(const QString& fileName, const QString& parameters, bool /*hidden*/) {
  QUrl url = QUrl(fileName, QUrl::StrictMode);
  const bool isAddress = url.isValid() && url.scheme().size() > 1;
  if (!isAddress) {
    const QFileInfo info(fileName);
    if (!info.exists()) return QDir(info.absolutePath()).exists() ? SE_ERR_FNF : SE_ERR_PNF;
    url = QUrl::fromLocalFile(info.absoluteFilePath());
  } else if (!parameters.isEmpty()) {
    url.setQuery(url.hasQuery() ? url.query() + QLatin1Char('&') + parameters : parameters);
  }
  // Without a window system there is nobody to hand the address to; as with a missing handler,
  // this is not reported.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QDesktopServices::openUrl(url);
  return SE_SUCCESS;
}
