/*
 * Finds the temporary folder and creates uniquely named empty files, which nothing here deletes.
 */
#include "platform/temp_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>

QString TemporaryFolder() {
  QString folder = QDir::tempPath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString CreateUniqueTempFile(const QString& folder, const QString& prefix) {
  QString base = folder;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  QByteArray pattern = QFile::encodeName(base + prefix) + "XXXXXX.tmp";
  // The 4 is the length of ".tmp"; mkstemps overwrites the X's in place, so pattern then holds the
  // created name.
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return QString();
  ::close(fd);
  return QFile::decodeName(pattern);
}
