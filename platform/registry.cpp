#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "platform/problem_report.h"
#include "platform/save_file.h"
#include "platform/system_info.h"

namespace {

// Hive file layout: {"keys": {"<lower-case path>": {"name": "<path>", "values": {"<lower-case
// name>": {"name": "<name>", "type": "string|expand|integer|binary|deleted", "data": ...}}}},
// "deleted": ["<lower-case path>", ...]}. The root key has the path "". Only the user's machine
// hive has "deleted" entries: a value of that type hides the program folder's value of the same
// name, and a path in "deleted" hides the program folder's key with everything below it.

QString NormalizePath(const QString& key) {
  const QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  return parts.join(QLatin1Char('\\'));
}

QString Lower(const QString& s) { return s.toLower(); }

// The folder of the hive that takes the changes: the user's configuration folder for both hives,
// or DOVRIN_REGISTRY_DIR.
QString WritableHiveFolder() {
  const QString dir = qEnvironmentVariable("DOVRIN_REGISTRY_DIR");
  if (!dir.isEmpty()) return dir;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/dovrin");
}

// The folder of the machine hive that an installation puts beside the program, read beneath the
// user's and never written: "settings" in the program folder, or in DOVRIN_REGISTRY_DIR.
QString ProgramHiveFolder() {
  const QString dir = qEnvironmentVariable("DOVRIN_REGISTRY_DIR");
  if (!dir.isEmpty()) return dir + QStringLiteral("/settings");
  return ExecutableFilePath().section(QLatin1Char('/'), 0, -2) + QStringLiteral("/settings");
}

const QString kDeletedType = QStringLiteral("deleted");

// What one hive file holds.
struct HiveContents {
  QJsonObject keys;
  QStringList deleted;  // lower-case paths of the program folder's keys that are hidden
};

enum class LoadState { Missing, Loaded, Damaged };

// damage (where given) gets why a damaged file cannot be read.
LoadState LoadHiveFile(const QString& fileName, HiveContents& contents, QString* damage = nullptr) {
  contents = HiveContents();
  QFile file(fileName);
  if (!file.exists()) return LoadState::Missing;
  if (!file.open(QIODevice::ReadOnly)) {
    if (damage) *damage = file.errorString();
    return LoadState::Damaged;
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    if (damage)
      *damage = error.error != QJsonParseError::NoError
                    ? QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)
                    : QStringLiteral("it holds no settings object");
    return LoadState::Damaged;
  }
  contents.keys = doc.object().value(QStringLiteral("keys")).toObject();
  for (const QJsonValue& path : doc.object().value(QStringLiteral("deleted")).toArray())
    contents.deleted << path.toString();
  return LoadState::Loaded;
}

// The program folder's machine hive; empty for the user's hive and when it cannot be read.
QJsonObject LoadProgramKeys(HKEY root) {
  HiveContents contents;
  if (root == HKEY_LOCAL_MACHINE) LoadHiveFile(TRegistry::ProgramHiveFileName(), contents);
  return contents.keys;
}

// Whether a lower-case path is at or below one of the hidden paths.
bool Hidden(const QStringList& deleted, const QString& path) {
  for (const QString& gone : deleted)
    if (path == gone || path.startsWith(gone + QLatin1Char('\\'))) return true;
  return false;
}

// The keys as a reader sees them: the program folder's, less what the writable hive hides, with
// the writable hive's keys and values over them.
QJsonObject Merge(const QJsonObject& programKeys, const HiveContents& own) {
  QJsonObject merged;
  for (auto it = programKeys.constBegin(); it != programKeys.constEnd(); ++it)
    if (!Hidden(own.deleted, it.key())) merged.insert(it.key(), it.value());
  for (auto it = own.keys.constBegin(); it != own.keys.constEnd(); ++it) {
    const QJsonObject ownKey = it->toObject();
    QJsonObject key = merged.value(it.key()).toObject();
    if (key.isEmpty()) key.insert(QStringLiteral("name"), ownKey.value(QStringLiteral("name")));
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    const QJsonObject ownValues = ownKey.value(QStringLiteral("values")).toObject();
    for (auto v = ownValues.constBegin(); v != ownValues.constEnd(); ++v) {
      if (v->toObject().value(QStringLiteral("type")).toString() == kDeletedType)
        values.remove(v.key());
      else
        values.insert(v.key(), v.value());
    }
    key.insert(QStringLiteral("values"), values);
    merged.insert(it.key(), key);
  }
  return merged;
}

QJsonObject LoadKeys(HKEY root) {
  HiveContents own;
  LoadHiveFile(TRegistry::HiveFileName(root), own);
  return Merge(LoadProgramKeys(root), own);
}

// Holds the writable hive's lock file for the length of one change.
class HiveLock {
 public:
  explicit HiveLock(HKEY root) : name_(TRegistry::HiveFileName(root) + QStringLiteral(".lock")) {
    fd_ = ::open(QFile::encodeName(name_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    ::flock(fd_, LOCK_EX);
  }
  ~HiveLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  bool Held() const { return fd_ >= 0; }
  const QString& FileName() const { return name_; }
  // The system's error number when the lock file could not be opened.
  int Error() const { return error_; }

 private:
  QString name_;
  int fd_ = -1;
  int error_ = 0;
};

// Reports a failure of a hive file the first time it is met in this run: every start writes
// many settings, and a folder that cannot be written, a full disk or a damaged file refuses each
// of them for the same reason.
void ReportHiveFailureOnce(const QString& report) {
  static QMutex mutex;
  static std::unordered_set<QString> reported;
  {
    const QMutexLocker lock(&mutex);
    if (!reported.insert(report).second) return;
  }
  ReportPlatformProblem(report);
}

// Loads the writable hive under its lock, lets change() edit it (with the program folder's keys
// beside it) and, when it says so, writes the hive atomically. Returns false when the hive cannot
// be read or written (its lock file cannot be opened, it is damaged, or it cannot be written): it
// keeps its former content, the failure is reported (see problem_report.h), and writeFailure
// (where given) gets the file and the reason. The program folder's hive is never written.
bool ModifyHive(HKEY root, const std::function<bool(HiveContents&, const QJsonObject&)>& change,
                QString* writeFailure = nullptr) {
  const QString fileName = TRegistry::HiveFileName(root);
  auto failed = [&](const QString& reason, const QString& advice = QString()) {
    const QString failure = QStringLiteral("The settings file \"%1\" cannot be written: %2").arg(fileName, reason);
    // Most callers go on without the value; whoever runs the program learns that it was not kept.
    ReportHiveFailureOnce(QStringLiteral("Error: ") + failure + QStringLiteral("; it keeps its former content") + advice);
    if (writeFailure) *writeFailure = failure;
    return false;
  };
  QDir().mkpath(WritableHiveFolder());
  HiveLock lock(root);
  if (!lock.Held())
    return failed(QStringLiteral("its lock file \"%1\" cannot be opened: %2")
                      .arg(lock.FileName(), QString::fromLocal8Bit(std::strerror(lock.Error()))));
  HiveContents own;
  QString damage;
  if (LoadHiveFile(fileName, own, &damage) == LoadState::Damaged)
    return failed(QStringLiteral("it cannot be read as a settings file (%1)").arg(damage),
                  QStringLiteral(". Until it is repaired or moved aside, none of its settings are read and no "
                                 "setting is kept; a file moved aside is made anew with the next setting"));
  if (!change(own, LoadProgramKeys(root))) return true;
  QJsonObject top;
  top.insert(QStringLiteral("keys"), own.keys);
  if (!own.deleted.isEmpty()) top.insert(QStringLiteral("deleted"), QJsonArray::fromStringList(own.deleted));
  QString reason;
  // Both hives are the user's alone.
  if (SaveFileAtOnce(fileName, QJsonDocument(top).toJson(QJsonDocument::Indented), reason,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return true;
  return failed(reason);
}

void EnsureKey(QJsonObject& keys, const QString& path) {
  const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  QString current;
  if (!keys.contains(QString())) {
    QJsonObject rootKey;
    rootKey.insert(QStringLiteral("name"), QString());
    rootKey.insert(QStringLiteral("values"), QJsonObject());
    keys.insert(QString(), rootKey);
  }
  for (const QString& part : parts) {
    current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
    if (keys.contains(Lower(current))) continue;
    QJsonObject key;
    key.insert(QStringLiteral("name"), current);
    key.insert(QStringLiteral("values"), QJsonObject());
    keys.insert(Lower(current), key);
  }
}

bool KeyIn(const QJsonObject& keys, const QString& path) { return path.isEmpty() || keys.contains(Lower(path)); }

QJsonObject ValueOf(const QJsonObject& keys, const QString& path, const QString& name, bool& found) {
  const QJsonObject values = keys.value(Lower(path)).toObject().value(QStringLiteral("values")).toObject();
  const auto it = values.constFind(Lower(name));
  found = it != values.constEnd();
  return found ? it->toObject() : QJsonObject();
}

TRegDataType TypeOf(const QJsonObject& value) {
  const QString type = value.value(QStringLiteral("type")).toString();
  if (type == QLatin1String("string")) return rdString;
  if (type == QLatin1String("expand")) return rdExpandString;
  if (type == QLatin1String("integer")) return rdInteger;
  if (type == QLatin1String("binary")) return rdBinary;
  return rdUnknown;
}

QString TypeName(TRegDataType type) {
  switch (type) {
    case rdString:
      return QStringLiteral("string");
    case rdExpandString:
      return QStringLiteral("expand");
    case rdInteger:
      return QStringLiteral("integer");
    case rdBinary:
      return QStringLiteral("binary");
    default:
      return QStringLiteral("unknown");
  }
}

// Whether an access mask allows changes (KEY_WRITE without the shared READ_CONTROL bit).
bool AllowsWriting(unsigned access) { return (access & (KEY_WRITE & ~0x20000u)) != 0; }

[[noreturn]] void RaiseInvalidType(const QString& name) {
  throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}
[[noreturn]] void RaiseGetFailed(const QString& name) {
  throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}
// reason: why the hive could not be written, where that is known.
[[noreturn]] void RaiseSetFailed(const QString& name, const QString& reason = QString()) {
  throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name) +
                           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

}  // namespace

TRegistry::TRegistry(unsigned access) : access_(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

QString TRegistry::HiveFileName(HKEY root) {
  return WritableHiveFolder() + (root == HKEY_LOCAL_MACHINE ? QStringLiteral("/HKEY_LOCAL_MACHINE.json")
                                                            : QStringLiteral("/HKEY_CURRENT_USER.json"));
}

QString TRegistry::ProgramHiveFileName() { return ProgramHiveFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.json"); }

QString TRegistry::Resolve(const QString& key) const {
  if (key.startsWith(QLatin1Char('\\')) || !open_ || current_.isEmpty()) return NormalizePath(key);
  return NormalizePath(current_ + QLatin1Char('\\') + key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
  const QString path = Resolve(key);
  const bool mayWrite = AllowsWriting(access_);
  if (!KeyIn(LoadKeys(root_), path)) {
    if (!canCreate || !mayWrite) return false;
    if (!ModifyHive(root_, [&](HiveContents& own, const QJsonObject&) {
          EnsureKey(own.keys, path);
          return true;
        }))
      return false;
  }
  current_ = path;
  open_ = true;
  openReadOnly_ = !mayWrite;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
  const QString path = Resolve(key);
  if (!KeyIn(LoadKeys(root_), path)) return false;
  current_ = path;
  open_ = true;
  openReadOnly_ = true;
  return true;
}

void TRegistry::CloseKey() {
  current_.clear();
  open_ = false;
  openReadOnly_ = false;
}

bool TRegistry::KeyExists(const QString& key) const { return KeyIn(LoadKeys(root_), Resolve(key)); }

bool TRegistry::CreateKey(const QString& key) {
  if (!AllowsWriting(access_)) return false;
  const QString path = Resolve(key);
  return ModifyHive(root_, [&](HiveContents& own, const QJsonObject&) {
    EnsureKey(own.keys, path);
    return true;
  });
}

bool TRegistry::DeleteKey(const QString& key) {
  const QString path = Resolve(key);
  if (path.isEmpty() || !AllowsWriting(access_)) return false;
  bool existed = false;
  const bool written = ModifyHive(root_, [&](HiveContents& own, const QJsonObject& programKeys) {
    const QString lower = Lower(path);
    const QString prefix = lower + QLatin1Char('\\');
    const auto below = [&](const QString& k) { return k == lower || k.startsWith(prefix); };
    for (const QString& k : own.keys.keys()) {
      if (below(k)) {
        own.keys.remove(k);
        existed = true;
      }
    }
    // The program folder's keys there are hidden from now on.
    for (const QString& k : programKeys.keys()) {
      if (below(k) && !Hidden(own.deleted, k)) {
        own.deleted.removeIf(below);
        own.deleted << lower;
        existed = true;
        break;
      }
    }
    return existed;
  });
  if (written && existed && open_ &&
      (Lower(current_) == Lower(path) || Lower(current_).startsWith(Lower(path) + QLatin1Char('\\'))))
    CloseKey();
  return written && existed;
}

bool TRegistry::ValueExists(const QString& name) const {
  bool found = false;
  ValueOf(LoadKeys(root_), current_, name, found);
  return found;
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
  bool found = false;
  const QJsonObject value = ValueOf(LoadKeys(root_), current_, name, found);
  return found ? TypeOf(value) : rdUnknown;
}

QString TRegistry::ReadString(const QString& name) const {
  bool found = false;
  const QJsonObject value = ValueOf(LoadKeys(root_), current_, name, found);
  if (!found) return QString();
  const TRegDataType type = TypeOf(value);
  if (type != rdString && type != rdExpandString) RaiseInvalidType(name);
  return value.value(QStringLiteral("data")).toString();
}

int TRegistry::ReadInteger(const QString& name) const {
  bool found = false;
  const QJsonObject value = ValueOf(LoadKeys(root_), current_, name, found);
  if (!found) RaiseGetFailed(name);
  if (TypeOf(value) != rdInteger) RaiseInvalidType(name);
  return static_cast<int>(value.value(QStringLiteral("data")).toInteger());
}

bool TRegistry::ReadBool(const QString& name) const { return ReadInteger(name) != 0; }

QByteArray TRegistry::ReadBinaryData(const QString& name) const {
  bool found = false;
  const QJsonObject value = ValueOf(LoadKeys(root_), current_, name, found);
  if (!found) RaiseGetFailed(name);
  if (TypeOf(value) != rdBinary) RaiseInvalidType(name);
  return QByteArray::fromBase64(value.value(QStringLiteral("data")).toString().toLatin1());
}

void TRegistry::RequireOpenForWriting(const QString& name) const {
  if (openReadOnly_ || !AllowsWriting(access_)) RaiseSetFailed(name);
}

void TRegistry::WriteValue(const QString& name, TRegDataType type, const QString& text) {
  RequireOpenForWriting(name);
  QJsonValue data(text);
  if (type == rdInteger) data = QJsonValue(static_cast<qint64>(text.toLongLong()));
  const QString path = current_;
  QString failure;
  const bool ok = ModifyHive(root_, [&](HiveContents& own, const QJsonObject&) {
    QJsonObject& keys = own.keys;
    EnsureKey(keys, path);
    QJsonObject key = keys.value(Lower(path)).toObject();
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    QJsonObject value;
    value.insert(QStringLiteral("name"), name);
    value.insert(QStringLiteral("type"), TypeName(type));
    value.insert(QStringLiteral("data"), data);
    values.insert(Lower(name), value);
    key.insert(QStringLiteral("values"), values);
    keys.insert(Lower(path), key);
    return true;
  }, &failure);
  if (!ok) RaiseSetFailed(name, failure);
}

void TRegistry::WriteString(const QString& name, const QString& value) { WriteValue(name, rdString, value); }

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
  WriteValue(name, rdExpandString, value);
}

void TRegistry::WriteInteger(const QString& name, int value) { WriteValue(name, rdInteger, QString::number(value)); }

void TRegistry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value) {
  WriteValue(name, rdBinary, QString::fromLatin1(value.toBase64()));
}

bool TRegistry::DeleteValue(const QString& name) {
  if (openReadOnly_ || !AllowsWriting(access_)) return false;
  bool existed = false;
  const QString path = current_;
  const bool ok = ModifyHive(root_, [&](HiveContents& own, const QJsonObject& programKeys) {
    bool found = false;
    ValueOf(Merge(programKeys, own), path, name, found);
    existed = found;
    if (!existed) return false;
    EnsureKey(own.keys, path);
    QJsonObject key = own.keys.value(Lower(path)).toObject();
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    values.remove(Lower(name));
    // A value of the program folder's hive stays there: a mark here hides it.
    bool inProgramHive = false;
    if (!Hidden(own.deleted, Lower(path))) ValueOf(programKeys, path, name, inProgramHive);
    if (inProgramHive) {
      QJsonObject mark;
      mark.insert(QStringLiteral("name"), name);
      mark.insert(QStringLiteral("type"), kDeletedType);
      values.insert(Lower(name), mark);
    }
    key.insert(QStringLiteral("values"), values);
    own.keys.insert(Lower(path), key);
    return true;
  });
  return ok && existed;
}

QStringList TRegistry::GetKeyNames() const {
  const QJsonObject keys = LoadKeys(root_);
  const QString prefix = current_.isEmpty() ? QString() : Lower(current_) + QLatin1Char('\\');
  QStringList names;
  for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
    const QString& k = it.key();
    if (k.isEmpty() || !k.startsWith(prefix) || k.size() == prefix.size()) continue;
    if (k.indexOf(QLatin1Char('\\'), prefix.size()) >= 0) continue;
    const QString full = it->toObject().value(QStringLiteral("name")).toString();
    names << full.section(QLatin1Char('\\'), -1);
  }
  return names;
}

QStringList TRegistry::GetValueNames() const {
  const QJsonObject values =
      LoadKeys(root_).value(Lower(current_)).toObject().value(QStringLiteral("values")).toObject();
  QStringList names;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it)
    names << it->toObject().value(QStringLiteral("name")).toString();
  return names;
}

bool TRegistry::HasSubKeys() const { return !GetKeyNames().isEmpty(); }
