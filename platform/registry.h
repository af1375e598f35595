#pragma once
// A file-backed registry: the two hives HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, keys named
// by "\" paths, string, integer and binary values. Key and value names ignore letter case.
//
// Each hive is a JSON file in the user's configuration folder, $XDG_CONFIG_HOME/dovrin/ (or
// ~/.config/dovrin/), readable by the user only. HKEY_LOCAL_MACHINE also reads the machine hive
// that an installation puts into the "settings" folder beside the executable: that file is read
// beneath the user's machine hive and never created or written, so that a program folder the
// user may not write to works as one that the user may; what is written under HKEY_LOCAL_MACHINE
// lands in the user's machine hive, which hides a deleted value or key of the program folder's.
// DOVRIN_REGISTRY_DIR, when set, takes the place of the user's configuration folder, and its
// "settings" folder the place of the program folder's. Every call reads the files anew (nothing
// is cached between calls); every change is written to a temporary file that then replaces the
// hive file, under an advisory lock so that two running copies do not lose each other's changes.
// A hive file that cannot be read as such reads as empty, and the user's refuses every change, so
// that it is never overwritten. A change that cannot be stored is reported (see problem_report.h)
// once per run for each file and reason.
//
// TRegistry behaves as the registry object the engine was written against: a key is opened
// (relative to the current key, or absolute when the path starts with "\"), its values are read
// and written by name. A missing string reads as empty, a missing or mistyped integer or binary
// value and a string read of an integer value raise ERegistryException, as do writes to a key
// opened read-only and writes that cannot be stored.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/exception.h"

enum HKEY { HKEY_CURRENT_USER = 1, HKEY_LOCAL_MACHINE = 2 };

// Access rights of TRegistry; KEY_WOW64_64KEY is accepted and has no effect here.
constexpr unsigned KEY_READ = 0x20019;
constexpr unsigned KEY_WRITE = 0x20006;
constexpr unsigned KEY_ALL_ACCESS = 0xF003F;
constexpr unsigned KEY_WOW64_64KEY = 0x0100;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class TRegistry {
 public:
  // The root starts as HKEY_CURRENT_USER, as on the platform.
  explicit TRegistry(unsigned access = KEY_ALL_ACCESS);
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry();

  HKEY RootKey() const { return root_; }
  void SetRootKey(HKEY root);
  unsigned Access() const { return access_; }
  void SetAccess(unsigned access) { access_ = access; }

  // Opens a key; with canCreate a missing key (and its parents) is created. False when the key
  // does not exist (and is not to be created) or cannot be created.
  bool OpenKey(const QString& key, bool canCreate);
  bool OpenKeyReadOnly(const QString& key);
  void CloseKey();
  // The path of the open key without leading "\", empty when none is open.
  QString CurrentPath() const { return current_; }

  bool KeyExists(const QString& key) const;
  bool CreateKey(const QString& key);
  // Deletes a key with all its subkeys and values.
  bool DeleteKey(const QString& key);

  bool ValueExists(const QString& name) const;
  TRegDataType GetDataType(const QString& name) const;

  QString ReadString(const QString& name) const;
  int ReadInteger(const QString& name) const;
  bool ReadBool(const QString& name) const;
  QByteArray ReadBinaryData(const QString& name) const;

  void WriteString(const QString& name, const QString& value);
  void WriteExpandString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, int value);
  void WriteBool(const QString& name, bool value);
  void WriteBinaryData(const QString& name, const QByteArray& value);
  bool DeleteValue(const QString& name);

  // Names of the direct subkeys and of the values of the open key, in the case they were written.
  QStringList GetKeyNames() const;
  QStringList GetValueNames() const;
  bool HasSubKeys() const;

  // The file that holds a hive and takes its changes (for diagnostics and tests).
  static QString HiveFileName(HKEY root);
  // The program folder's machine hive, read beneath HKEY_LOCAL_MACHINE's file and never written.
  static QString ProgramHiveFileName();

 private:
  QString Resolve(const QString& key) const;
  void RequireOpenForWriting(const QString& name) const;
  void WriteValue(const QString& name, TRegDataType type, const QString& text);

  HKEY root_ = HKEY_CURRENT_USER;
  unsigned access_;
  QString current_;
  bool open_ = false;
  bool openReadOnly_ = false;
};
