/*
 * Builds one temporary directory tree per process and points environment variables into it, so
 * that code reading them later works inside the tree. SetUpTestEnvironment must therefore run
 * before such code. NewTempFolder makes its folders below the same root, while the two writers
 * take whatever path they are given.
 */
#include "tests/support/test_environment.h"

#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>

namespace dovrin::test {
namespace {
// Owns the tree, which QTemporaryDir removes when this static is destroyed at exit; being set also
// marks the set-up as done, so a second call changes nothing.
std::unique_ptr<QTemporaryDir> g_root;

void SetEnv(const char* name, const QString& value) {
  setenv(name, QDir::toNativeSeparators(value).toLocal8Bit().constData(), 1);
}
}  // namespace

void SetUpTestEnvironment() {
  if (g_root) return;
  g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dovrin-test-XXXXXX"));
  const QString root = g_root->path();
  for (const char* sub : {"registry", "config", "runtime", "data", "tmp", "state", "share"})
    QDir(root).mkpath(QString::fromLatin1(sub));
  // The runtime folder is private to the user, as the desktop's own is.
  QFile::setPermissions(root + QStringLiteral("/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  SetEnv("DOVRIN_REGISTRY_DIR", root + QStringLiteral("/registry"));
  SetEnv("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
  SetEnv("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
  SetEnv("DOVRIN_DATA_DIR", root + QStringLiteral("/data"));
  // What the program writes for the user (logs, ERiC's log, print files) and the user's data.
  SetEnv("XDG_STATE_HOME", root + QStringLiteral("/state"));
  SetEnv("XDG_DATA_HOME", root + QStringLiteral("/share"));
  // From here on QDir::tempPath() gives this folder; the root itself was made from the earlier
  // value.
  SetEnv("TMPDIR", root + QStringLiteral("/tmp"));
}

QString TestRoot() { return g_root ? g_root->path() : QDir::tempPath(); }

// The name is the hint and the first 12 of the UUID's 32 hex digits, as in t-3f0c9a1b7d2e.
QString NewTempFolder(const QString& hint) {
  const QString path = TestRoot() + QLatin1Char('/') + hint + QLatin1Char('-') +
                       QUuid::createUuid().toString(QUuid::Id128).left(12);
  QDir().mkpath(path);
  return path;
}

bool WriteFileBytes(const QString& path, const QByteArray& contents) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool WriteExecutableFile(const QString& path, const QByteArray& contents) {
  return WriteFileBytes(path, contents) &&
         QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace dovrin::test
