#include "platform/system_info.h"

#include <pwd.h>
#include <sys/auxv.h>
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

QString ExecutableFilePath() {
  static const QString path = [] {
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!own.isEmpty()) return own;
    // Without /proc: the file the system started the program from, as it was named to it (a name
    // found on the PATH with its folder, else as given, perhaps relative to the working folder of
    // the start).
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return started && *started ? QFileInfo(QFile::decodeName(started)).canonicalFilePath() : QString();
  }();
  return path;
}
