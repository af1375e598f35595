/*
 * Drives TRegistry against hive files on disk and checks what a program sees through it: values,
 * types, paths, deletion and refusals. A test picks a root key, opens a key and then reads, writes
 * or deletes relative to it, often looking again through a second object to show that the change
 * reached the shared hive. The tests use key paths of their own, so that values left by one are
 * not met by another. Two of them put whole hive files in place by hand, one damaged and one
 * belonging to the program folder, and clear those files away at the end.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "tests/support/qt_printers.h"

namespace {

TEST(Registry, ValuesSurviveAcrossObjectsAndIgnoreCase) {
  {
    // The writing object is gone before the reading one is made, so the values below can only come
    // from what was stored.
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\RoundTrip"), true));
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("Wert äöü"));
    reg.WriteInteger(QStringLiteral("Count"), -42);
    reg.WriteBool(QStringLiteral("Flag"), true);
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("\x00\x01\xff", 3));
  }
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // With no key open yet, a path without a leading backslash starts at the root, so this is the
  // same key in another case.
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("software\\quenlo\\roundtrip")));
  EXPECT_EQ(reg.ReadString(QStringLiteral("NAME")), QStringLiteral("Wert äöü"));
  EXPECT_EQ(reg.ReadInteger(QStringLiteral("count")), -42);
  EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag")));
  EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Blob")), QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(reg.GetDataType(QStringLiteral("Count")), rdInteger);
  QStringList names = reg.GetValueNames();
  names.sort();
  // Names come back spelled as they were written, "Count" and not the "count" asked for above.
  // They are sorted first, so the test does not depend on the order they are listed in.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Blob"), QStringLiteral("Count"), QStringLiteral("Flag"),
                                QStringLiteral("Name")}));
  EXPECT_TRUE(QFileInfo(TRegistry::HiveFileName(HKEY_LOCAL_MACHINE))
                  .absoluteFilePath()
                  .startsWith(qEnvironmentVariable("DOVRIN_REGISTRY_DIR")));
}

TEST(Registry, HivesAreSeparate) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Separate"), true));
  reg.WriteInteger(QStringLiteral("V"), 1);
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(machine.KeyExists(QStringLiteral("Software\\Separate")));
  // Neither read bit may be left after the mask: a hive of mode 0600 passes, one of 0640 keeps
  // ReadGroup and fails.
  EXPECT_EQ(QFileInfo(TRegistry::HiveFileName(HKEY_CURRENT_USER)).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions());
}

TEST(Registry, MissingAndMistypedValues) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Types"), true));
  reg.WriteString(QStringLiteral("Text"), QStringLiteral("12"));
  reg.WriteInteger(QStringLiteral("Number"), 12);
  // An absent string reads as empty, while an absent integer raises, as there is no integer that
  // could stand for "not there".
  EXPECT_EQ(reg.ReadString(QStringLiteral("Absent")), QString());
  EXPECT_THROW(reg.ReadInteger(QStringLiteral("Absent")), ERegistryException);
  // Types are not converted: the string "12" is no integer and the integer 12 is no string, though
  // both look alike as text.
  EXPECT_THROW(reg.ReadInteger(QStringLiteral("Text")), ERegistryException);
  EXPECT_THROW(reg.ReadString(QStringLiteral("Number")), ERegistryException);
  EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("Number")), ERegistryException);
}

TEST(Registry, ReadOnlyKeysRefuseChangesAndMissingKeysAreNotCreated) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The second argument asks for the key to be made, but an object opened with KEY_READ answers
  // false and makes nothing.
  EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\NotThere"), true));
  EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\NotThere")));
  TRegistry writer;
  writer.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(writer.OpenKey(QStringLiteral("Software\\Locked"), true));
  // reg has already searched this hive before writer added the key, so finding it now shows that
  // the reader does not stay with an earlier state.
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Locked")));
  EXPECT_THROW(reg.WriteString(QStringLiteral("X"), QStringLiteral("y")), ERegistryException);
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("X")));
  // Locked is open in reg, so the leading backslash is needed to name the key from the root
  // instead of beneath itself. A refused deletion returns false, where a refused write raises.
  EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Software\\Locked")));
  EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Locked")));
}

TEST(Registry, SubkeysRelativePathsAndDeletion) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tree"), true));
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Child\\Grandchild"), true));  // relative to Tree
  EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Tree\\Child\\Grandchild"));
  reg.WriteString(QStringLiteral("Leaf"), QStringLiteral("1"));
  // The leading backslash leaves Grandchild and starts again at the root; without it Other's path
  // would be made beneath Grandchild.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tree\\Other"), true));
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Tree"), false));
  QStringList keys = reg.GetKeyNames();
  keys.sort();
  // Only direct subkeys are listed: Grandchild lies one level deeper and is missing here.
  EXPECT_EQ(keys, (QStringList{QStringLiteral("Child"), QStringLiteral("Other")}));
  // Deleting a key takes everything beneath it along, which the look for Grandchild confirms.
  EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Child")));
  EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Tree\\Child\\Grandchild")));
  EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Other")});
  EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Child")));
}

TEST(Registry, DeleteValue) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Del"), true));
  reg.WriteInteger(QStringLiteral("Gone"), 3);
  EXPECT_TRUE(reg.DeleteValue(QStringLiteral("GONE")));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("Gone")));
  // Deleting what is already gone is answered with false and raises nothing.
  EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Gone")));
}

TEST(Registry, ADamagedHiveIsNeverOverwritten) {
  const QString file = TRegistry::HiveFileName(HKEY_LOCAL_MACHINE);
  QFile original(file);
  const bool existed = original.exists();
  const QString saved = file + QStringLiteral(".saved");
  // A hive that is already there is moved aside and brought back at the end, so its content
  // outlives the test.
  if (existed) {
    ASSERT_TRUE(QFile::rename(file, saved));
  }
  {
    // The block closes the file, so its bytes are on disk before the registry reads them.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ not json");
  }
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\New"), true));
  EXPECT_THROW(reg.WriteString(QStringLiteral("V"), QStringLiteral("x")), ERegistryException);
  QFile check(file);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), QByteArray("{ not json"));
  check.close();
  // The damaged file has to go first, because QFile::rename does not replace an existing file.
  QFile::remove(file);
  if (existed) QFile::rename(saved, file);
}

// The machine hive an installation puts beside the program, written by hand as an administrator
// would, with a value, a subkey and a value of the same name in the user's machine hive.
void WriteProgramHive(const QByteArray& json) {
  const QString file = TRegistry::ProgramHiveFileName();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  QFile hive(file);
  ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
  hive.write(json);
}

QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The program folder's machine hive is read beneath the user's and never written: changes land in
// the user's machine hive, which also hides what is deleted there.
TEST(Registry, ProgramMachineHiveIsReadBeneathTheUsersAndNeverWritten) {
  // Subkeys are entries of their own beside their parent, under the full path in lower case;
  // "name" keeps the spelling. In the raw string both backslashes reach the JSON, where they stand
  // for one.
  WriteProgramHive(R"({"keys": {
      "software\\quenlo\\layered": {"name": "SOFTWARE\\Quenlo\\Layered", "values": {
        "folder": {"name": "Folder", "type": "string", "data": "/srv/shared"},
        "counter": {"name": "Counter", "type": "integer", "data": 7}}},
      "software\\quenlo\\layered\\sub": {"name": "SOFTWARE\\Quenlo\\Layered\\Sub", "values": {
        "leaf": {"name": "Leaf", "type": "string", "data": "x"}}}}})");
  const QString programFile = TRegistry::ProgramHiveFileName();
  const QByteArray before = FileBytes(programFile);
  ASSERT_NE(TRegistry::HiveFileName(HKEY_LOCAL_MACHINE), programFile);

  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenlo\\Layered"), true));
  EXPECT_EQ(reg.ReadString(QStringLiteral("Folder")), QStringLiteral("/srv/shared"));
  EXPECT_EQ(reg.ReadInteger(QStringLiteral("Counter")), 7);
  EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Sub")});
  // Opening with creation asked for makes no file either when the program's hive has the key. The
  // check presumes that the user's machine hive was not there before.
  EXPECT_FALSE(QFile::exists(TRegistry::HiveFileName(HKEY_LOCAL_MACHINE))) << "reading writes nothing";

  reg.WriteInteger(QStringLiteral("Counter"), 8);  // as the invoice counter is counted on
  reg.WriteString(QStringLiteral("Added"), QStringLiteral("new"));
  EXPECT_EQ(reg.ReadInteger(QStringLiteral("Counter")), 8);
  // The user's hive now has this key too, but it covers single values: Counter comes from there,
  // Folder still from beneath.
  EXPECT_EQ(reg.ReadString(QStringLiteral("Folder")), QStringLiteral("/srv/shared"));

  // Folder exists only in the program's hive, which stays as it is, so the deletion has to be
  // remembered in the user's. Once hidden, the value counts as absent and a second deletion gives
  // false.
  EXPECT_TRUE(reg.DeleteValue(QStringLiteral("Folder")));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("Folder")));
  EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Folder")));
  QStringList names = reg.GetValueNames();
  names.sort();
  // Both layers are merged: Folder is hidden, Added comes from the user's hive, and Counter,
  // present in both, is listed once.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Added"), QStringLiteral("Counter")}));

  EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Sub")));
  EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Quenlo\\Layered\\Sub")));
  EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Sub")));
  // A key made anew does not bring back the values of the one deleted.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenlo\\Layered\\Sub"), true));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("Leaf")));
  reg.WriteString(QStringLiteral("Leaf"), QStringLiteral("y"));
  EXPECT_EQ(reg.ReadString(QStringLiteral("Leaf")), QStringLiteral("y"));

  EXPECT_EQ(FileBytes(programFile), before);
  // QDir::Hidden is needed for the listing to show files whose names start with a dot.
  EXPECT_EQ(QDir(QFileInfo(programFile).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("HKEY_LOCAL_MACHINE.json")})
      << "no lock or temporary file beside the program folder's hive";
  EXPECT_EQ(QFileInfo(TRegistry::HiveFileName(HKEY_LOCAL_MACHINE)).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions());
  QFile::remove(programFile);
}

// Two writers at once: the lock around each change keeps every value.
TEST(Registry, ConcurrentWritersLoseNothing) {
  // Each thread has its own TRegistry, so the two meet only in the hive file.
  auto writer = [](int from) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey(QStringLiteral("Software\\Concurrent"), true);
    for (int i = from; i < from + 40; ++i) reg.WriteInteger(QStringLiteral("V%1").arg(i), i);
  };
  // The ranges 0 to 39 and 100 to 139 do not overlap, so no value replaces another and 40 + 40 =
  // 80 names must remain; a change overwritten by the other thread would leave fewer.
  std::thread a(writer, 0), b(writer, 100);
  a.join();
  b.join();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Concurrent")));
  EXPECT_EQ(reg.GetValueNames().size(), 80);
  EXPECT_EQ(reg.ReadInteger(QStringLiteral("V139")), 139);
}

}  // namespace
