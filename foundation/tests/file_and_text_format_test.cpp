/*
 * Tests the helpers for version numbers, stored compressed texts, delimited texts, string lists,
 * files and the registry. The file tests work on real files in temporary folders, and the memory
 * tests run the code in a child process that reports its outcome as text. Dialogs are caught by a
 * ScriptedUserInterface, which has to exist before the call that may show one. The opener test
 * also changes the PATH of the whole process and puts it back for each case.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/compression.h"
#include "foundation/delimited_text.h"
#include "foundation/file_utils.h"
#include "foundation/registry_utils.h"
#include "foundation/version_number.h"
#include "platform/file_attributes.h"
#include "platform/exception.h"
#include "tests/support/address_limit.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace {

// A failed ASSERT leaves only this helper, not the calling test, and it needs a function that
// returns void.
void WriteFile(const QString& name, qsizetype size) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

TEST(VersionNumber, ReadingStopsAtTheFirstBadPart) {
  struct Case {
    const char* text;
    int major, minor, release, build;
  } cases[] = {{"4.2.7.1193", 4, 2, 7, 1193},
               {"4.2", 4, 2, 0, 0},
               {"4.x.7", 4, 0, 0, 0},
               {"", 0, 0, 0, 0},
               {"4.2.7.1193.5", 4, 2, 7, 1193}};
  for (const auto& c : cases) {
    const TVersionNumber v = StrToVersion(QString::fromLatin1(c.text));
    EXPECT_EQ((std::array<int, 4>{v.Major, v.Minor, v.Release, v.Build}),
              (std::array<int, 4>{c.major, c.minor, c.release, c.build}))
        << c.text;
  }
  EXPECT_FALSE(VersionIsNewer(StrToVersion(QStringLiteral("4.2.7.1193")), StrToVersion(QStringLiteral("4.2.7.1193"))));
  // Parts compare as numbers from the left: 10 is above 9, where a comparison as text would put
  // "4.10" before "4.9".
  EXPECT_TRUE(VersionIsNewer(StrToVersion(QStringLiteral("4.10.0.0")), StrToVersion(QStringLiteral("4.9.9.9"))));
  EXPECT_FALSE(VersionIsNewer(StrToVersion(QStringLiteral("4.9.9.9")), StrToVersion(QStringLiteral("4.10.0.0"))));
}

TEST(Compression, RoundTripAndBadInput) {
  const QString text = QStringLiteral("Umsatzsteuer-Voranmeldung € 2014 ") + QString(500, QChar(0x4E2D));
  const QByteArray packed = CompressText(text);
  // This compares bytes with characters. The text has 533 characters, or 1066 bytes in UTF-16, so
  // the packed form must be below half of the raw size.
  EXPECT_LT(packed.size(), text.size());
  EXPECT_EQ(DecompressText(packed), text);
  EXPECT_EQ(DecompressText(QByteArrayLiteral("not a zlib stream")), QString());
  // A stream cut in half gives an empty text, not the part that could still be inflated.
  EXPECT_EQ(DecompressText(packed.left(packed.size() / 2)), QString());
  // The older form: 8-bit text compressed as it stands, "Grüße €" in Windows-1252.
  const QByteArray ansi("Gr\xfc\xdf""e \x80", 7);
  QByteArray older = CompressText(QString());  // a valid empty stream to show the two forms differ
  EXPECT_EQ(DecompressText(older), QString());
  // compressBound gives the largest size the result can have. compress2 puts the real size into
  // the same variable, and the buffer is cut to it afterwards so that no zero bytes trail the
  // stream.
  uLongf size = compressBound(static_cast<uLong>(ansi.size()));
  QByteArray out(static_cast<qsizetype>(size), '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(ansi.constData()),
                      static_cast<uLong>(ansi.size()), Z_DEFAULT_COMPRESSION),
            Z_OK);
  out.truncate(static_cast<qsizetype>(size));
  EXPECT_EQ(DecompressAnsiText(out), QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
  EXPECT_EQ(DecompressAnsiText(QByteArrayLiteral("xx")), QString());
}

// A stored text that inflates to more than there is room for (a few hundred kilobytes that hold
// 160 MiB of zeros) is refused with the reason, never the end of the program nor an empty text:
// read in a child process bounded to what it has mapped and 40 MiB; with room enough it reads
// whole.
TEST(Compression, AStoredTextWithoutRoomIsRefusedForMemory) {
  // Built and packed before the child process starts, so that the limit bears on the inflating
  // alone.
  const QByteArray raw(160 << 20, '\0');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                      static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION),
            Z_OK);
  packed.truncate(static_cast<qsizetype>(size));
  for (const bool ansi : {false, true}) {
    // The first room is far below the 160 MiB of inflated data; the second leaves space for the
    // data and the text made from it.
    for (const long long room : {40LL << 20, 1500LL << 20}) {
      const auto outcome = dovrin::test::RunWithRoomToGrow(room, [&packed, ansi] {
        try {
          const QString text = ansi ? DecompressAnsiText(packed) : DecompressText(packed);
          return "read " + std::to_string(text.size());
        } catch (const Exception& e) {
          return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") + e.Message().toStdString();
        }
      });
      // A child that dies from lack of memory fails here, with the way it ended, before its text
      // is looked at.
      ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
      // The older form gives one character for each byte, so 160 Mi characters; UTF-16 takes two
      // bytes for each, so 80 Mi.
      EXPECT_EQ(outcome.Text, room < (1LL << 30) ? "refused, a resource: Memory allocation failed : inflating the stored text"
                                                 : "read " + std::to_string(ansi ? 160 << 20 : 80 << 20))
          << (ansi ? "the older form" : "UTF-16") << ", room " << room;
    }
  }
}

// A text to be stored that finds no room to be compressed is refused with the reason, never given
// back as an empty stream that would be stored in its place: compressed in a child process bounded to
// what it has mapped and a room; with room enough it is compressed whole.
TEST(Compression, ATextWithoutRoomToBeCompressedIsRefusedForMemory) {
  // 40 Mi characters take 80 MiB in UTF-16. The text exists before the child is limited, so the
  // small room has to hold only what the compressing needs.
  const QString text(40 << 20, u'x');
  for (const long long room : {16LL << 20, 1500LL << 20}) {
    const auto outcome = dovrin::test::RunWithRoomToGrow(room, [&text] {
      try {
        const QByteArray packed = CompressText(text);
        // The size is taken after unpacking again: an empty stream given back in place of the text
        // would show as "packed 0".
        return "packed " + std::to_string(DecompressText(packed).size());
      } catch (const Exception& e) {
        return std::string(e.ResourceFailure() ? "refused, a resource: " : "refused: ") + e.Message().toStdString();
      }
    });
    ASSERT_TRUE(outcome.Ended) << outcome.HowItEnded;
    EXPECT_EQ(outcome.Text, room < (1LL << 30) ? "refused, a resource: Memory allocation failed : compressing the text to be stored"
                                               : "packed " + std::to_string(text.size()))
        << "room " << room;
  }
}

TEST(DelimitedText, ReadAndWrite) {
  // An unquoted blank separates like the delimiter does, so "d e" gives two items. A doubled quote
  // inside quotes stands for one quote, and the delimiter at the end opens one last empty item.
  EXPECT_EQ(ReadDelimitedText(QStringLiteral("a;\"b c\";d e;\"x\"\"y\";"), QLatin1Char(';')),
            (QStringList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d"), QStringLiteral("e"),
                         QStringLiteral("x\"y"), QString()}));
  const QStringList items{QStringLiteral("plain"), QStringLiteral("with blank"), QStringLiteral("q\"uote"),
                          QStringLiteral("semi;colon"), QString()};
  const QString written = WriteDelimitedText(items, QLatin1Char(';'));
  // Blank, quote and delimiter each force quotes around an item. The empty last item is written as
  // nothing after the final semicolon, and reading turns that back into an item, so all five
  // return.
  EXPECT_EQ(written, QStringLiteral("plain;\"with blank\";\"q\"\"uote\";\"semi;colon\";"));
  EXPECT_EQ(ReadDelimitedText(written, QLatin1Char(';')), items);
}

TEST(NonUnicodeStringList, LookupFoldsOnlyAsciiLetters) {
  TNonUnicodeStringList list;
  // The unsorted lookup ignores this setting: "abc" still finds "ABC" at 1. The setting shows its
  // effect once the list is sorted.
  list.SetCaseSensitive(true);
  list << QStringLiteral("xyz") << QStringLiteral("ABC") << QStringLiteral("É");
  EXPECT_EQ(list.IndexOf(QStringLiteral("abc")), 1);
  // É and é differ only in case but lie outside A to Z, so they do not match.
  EXPECT_EQ(list.IndexOf(QStringLiteral("é")), -1);
  EXPECT_EQ(list.IndexOf(QStringLiteral("É")), 2);
  EXPECT_EQ(list.IndexOf(QStringLiteral("ab")), -1);
  list.SetSorted(true);
  EXPECT_EQ(list.IndexOf(QStringLiteral("ABC")), 0);
  EXPECT_EQ(list.IndexOf(QStringLiteral("abc")), -1);  // the sorted search uses the list's own comparison
  // Adding to a sorted list puts the item in its place, here right after "ABC", and not at the
  // end.
  list.Add(QStringLiteral("MMM"));
  EXPECT_EQ(list.IndexOf(QStringLiteral("MMM")), 1);
}

TEST(FileUtils, SizesAndTheirTexts) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("sizes"));
  // The step to the next unit comes above 1024, not at it: 1024 stays in bytes, while 1536 / 1024
  // gives 1.500KB. The last size works out to 1572864 bytes, which is 1.5 times 1024 times 1024.
  struct Case {
    qsizetype size;
    const char* text;
  } cases[] = {{0, "0bytes"},
               {1024, "1024bytes"},
               {1536, "1.500KB"},
               {2048, "2.000KB"},
               {3 * 1024 * 1024 / 2 * 1024 / 1024, "1.500MB"}};
  int i = 0;
  for (const auto& c : cases) {
    const QString name = folder + QStringLiteral("/f%1").arg(i++);
    WriteFile(name, c.size);
    EXPECT_EQ(FileSizeText(name), QString::fromLatin1(c.text)) << c.size;
    EXPECT_EQ(GetFileSize64(name), c.size);
  }
  EXPECT_EQ(FileSizeText(folder + QStringLiteral("/missing")), QStringLiteral("0bytes"));
  // "f2" is the third case, with 1536 bytes; the last argument replaces the decimal point.
  EXPECT_EQ(FileSizeText(folder + QStringLiteral("/f2"), QLatin1Char(',')), QStringLiteral("1,500KB"));
}

TEST(FileUtils, DeleteListAndInUse) {
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("files"));
  WriteFile(folder + QStringLiteral("/b.xml"), 1);
  WriteFile(folder + QStringLiteral("/A.xml"), 1);
  WriteFile(folder + QStringLiteral("/c.txt"), 1);
  // A folder whose name fits the pattern, to show that the list holds files only.
  QDir(folder).mkdir(QStringLiteral("d.xml"));
  auto list = ListFiles(folder + QStringLiteral("/*.xml"), false, false);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (QStringList{QStringLiteral("A.xml"), QStringLiteral("b.xml")}));

  const QString locked = folder + QStringLiteral("/b.xml");
  const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open of the file, so it also stands against a second open within the
  // same process. Closing the descriptor releases it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileInUse(locked));
  // The last argument leaves out files in use, so the locked b.xml drops from the list.
  EXPECT_EQ(*ListFiles(folder + QStringLiteral("/*.xml"), false, true), QStringList{QStringLiteral("A.xml")});
  ::close(fd);
  EXPECT_FALSE(IsFileInUse(locked));
  // A missing file counts as in use, so a true result does not prove that the file exists.
  EXPECT_TRUE(IsFileInUse(folder + QStringLiteral("/missing")));

  // The read-only mark must not stop the deletion. The second attempt finds no file and returns
  // false.
  FileSetAttr(folder + QStringLiteral("/c.txt"), faReadOnly);
  EXPECT_TRUE(ForceDeleteFile(folder + QStringLiteral("/c.txt")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/c.txt")));
  EXPECT_FALSE(ForceDeleteFile(folder + QStringLiteral("/c.txt")));
}

TEST(FileUtils, UniqueTempNamesAndCreationTime) {
  const QString a = GetUniqueTempFileName(QStringLiteral(".csv"));
  const QString b = GetUniqueTempFileName(QStringLiteral(".csv"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1Char('~')));
  EXPECT_TRUE(a.endsWith(QStringLiteral(".csv")));
  // Only a name is handed out; creating the file is left to the caller.
  EXPECT_FALSE(QFileInfo::exists(a));
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("ctime"));
  WriteFile(folder + QStringLiteral("/x"), 1);
  // Times are counted in days, so 1.0 / 24 / 60 allows a difference of one minute.
  EXPECT_NEAR(GetFileCreationTime(folder + QStringLiteral("/x")), Now(), 1.0 / 24 / 60);
  EXPECT_EQ(GetFileCreationTime(folder + QStringLiteral("/none")), -1);
}

TEST(FileUtils, ExploreWebReportsAMissingFile) {
  dovrin::test::ScriptedUserInterface ui;
  ExploreWeb(nullptr, dovrin::test::TestRoot() + QStringLiteral("/no such file.pdf"), QString(), false);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Caption, QStringLiteral("Error ExploreWeb"));
  EXPECT_EQ(ui.Dialogs[0].Text, QStringLiteral("Error: File not found"));
}

// The desktop's opener that finds no program for the file says so only when it ends (its exit
// code 3): the box is the one of a missing opener, the shell's "no association" (31). An opener
// that opens the file gives no box.
TEST(FileUtils, ExploreWebReportsAnOpenerWithoutAProgramAsAMissingOne) {
  const QString bin = dovrin::test::NewTempFolder(QStringLiteral("explorebin"));
  const QString file = dovrin::test::NewTempFolder(QStringLiteral("explore")) + QStringLiteral("/report.pdf");
  WriteFile(file, 1);
  struct Case {
    const char* name;
    QByteArray opener;  // the script of xdg-open; empty: there is none
    QString box;        // empty: none
  };
  const Case cases[] = {
      {"no program for the file", "exit 3", QStringLiteral("Error Nr: 31 in ShellExecute")},
      {"no opener", "", QStringLiteral("Error Nr: 31 in ShellExecute")},
      {"opened", "exit 0", QString()},
  };
  // Kept because each case replaces PATH with the one test folder, so that an opener installed on
  // the machine cannot be found.
  const QByteArray path = qgetenv("PATH");
  QObject& application = *QCoreApplication::instance();
  for (const Case& c : cases) {
    // Removes the script of the case before; otherwise "no opener" would run the one that ends
    // with 3.
    QFile::remove(bin + QStringLiteral("/xdg-open"));
    if (!c.opener.isEmpty()) {
      ASSERT_TRUE(dovrin::test::WriteExecutableFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\n" + c.opener + "\n"));
    }
    qputenv("PATH", QFile::encodeName(bin));
    // Notes the application's children before the call, so that the objects it adds can be told
    // apart. A QPointer turns null when its object goes, so a new object at the same address is
    // not taken for an earlier one.
    std::vector<QPointer<QObject>> earlier;
    for (QObject* child : application.children()) earlier.emplace_back(child);
    dovrin::test::ScriptedUserInterface ui;
    ExploreWeb(nullptr, file, QString(), false);
    if (!c.opener.isEmpty()) {
      EXPECT_TRUE(ui.Dialogs.empty()) << c.name << ": nothing is known before the opener ends";
    }
    // The opener's watcher goes once the program has seen the opener end.
    ASSERT_TRUE(dovrin::test::WaitFor([&] {
      // The wait ends when no child is left that was not there before the call. Only then is it
      // settled whether a box appears.
      const QObjectList now = application.children();
      return std::all_of(now.begin(), now.end(), [&](QObject* child) {
        return std::find(earlier.begin(), earlier.end(), child) != earlier.end();
      });
    })) << c.name;
    qputenv("PATH", path);
    if (c.box.isEmpty()) {
      EXPECT_TRUE(ui.Dialogs.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(ui.Dialogs.size(), 1u) << c.name;
    EXPECT_EQ(ui.Dialogs[0].Caption, QStringLiteral("Error ExploreWeb")) << c.name;
    EXPECT_EQ(ui.Dialogs[0].Text, c.box) << c.name;
  }
}

// The first read finds no value, returns its default "a" and stores it. The second read therefore
// gives "a" and not its own default "b".
TEST(RegistryUtils, ReadersWriteTheirDefaultOnce) {
  EXPECT_EQ(
      ReadRegistryString(QStringLiteral("Talvik"), QStringLiteral("LastFile"), QStringLiteral("a"), HKEY_CURRENT_USER),
      QStringLiteral("a"));
  EXPECT_EQ(
      ReadRegistryString(QStringLiteral("Talvik"), QStringLiteral("LastFile"), QStringLiteral("b"), HKEY_CURRENT_USER),
      QStringLiteral("a"));
  WriteRegistryInteger(QStringLiteral("Quenlo\\Zarn Engine"), QStringLiteral("Counter"), 41, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(
      ReadRegistryInteger(QStringLiteral("Quenlo\\Zarn Engine"), QStringLiteral("Counter"), 0, HKEY_LOCAL_MACHINE), 41);
  WriteRegistryString(QStringLiteral("Talvik"), QStringLiteral("LastFile"), QStringLiteral("c"), HKEY_CURRENT_USER);
  // Reads the value directly, past the helpers, which shows where they store it: the given name
  // goes between "Software" and "Settings". With false the key is not created, so a wrong place
  // fails here.
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Talvik\\Settings"), false));
  EXPECT_EQ(reg.ReadString(QStringLiteral("LastFile")), QStringLiteral("c"));
  // A value of the wrong type gives the default and is left alone.
  EXPECT_EQ(ReadRegistryInteger(QStringLiteral("Talvik"), QStringLiteral("LastFile"), 9, HKEY_CURRENT_USER), 9);
}

}  // namespace
