#include "platform/save_file.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool SaveFileAtOnce(const QString& FileName, const QByteArray& Bytes, QString& Reason,
                    QFileDevice::Permissions Permissions) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) {
    Reason = file.errorString();
    return false;
  }
  const auto fail = [&](const QString& reason) {
    Reason = reason;
    file.cancelWriting();
    return false;
  };
  // commit() renames the temporary file even when the last flush of its buffer failed, and it
  // ignores a failed sync: each step is checked here, and a failed one drops the temporary file.
  if (file.write(Bytes) != Bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
    return fail(file.errorString());
  // A file system without modes keeps its own (as before, that is no failure).
  if (Permissions) file.setPermissions(Permissions);
  if (::fsync(file.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (!file.commit()) {
    Reason = file.errorString();
    return false;
  }
  return true;
}
