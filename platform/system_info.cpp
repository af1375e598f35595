#include "platform/system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

bool ReadHostName(QString& hostName) {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof(buffer) - 1) != 0) return false;
  hostName = QString::fromLocal8Bit(buffer);
  return true;
}

QString LoggedOnUserName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return qEnvironmentVariable("USER");
}

QString ExecutableFilePath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }
