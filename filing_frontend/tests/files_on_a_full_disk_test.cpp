// The files a user asks for, written on a full disk: the print file of a submission, the
// settings export, the connection-store export, a listing file, an Intrastat file and the
// Hungarian workbook each keep their former bytes (the print file is neither removed nor left half
// written), and each failure names the file and the system's reason.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "filing_frontend/main_window.h"
#include "foundation/national_text_file.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_persistence.h"
#include "foundation/system_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "intrastat/spreadsheet/hungarian_workbook.h"
#include "listings/listing_file.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "sql/connection_store.h"
#include "tests/support/full_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/warehouse_data_module_factory.h"

namespace {

constexpr char kDiskVariable[] = "DOVRIN_TEST_FULL_DISK";

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The print file of the window's copy: the run on the disk has a runtime folder of its own, so
// that it runs as the computer's first copy.
QString PrintFileOnTheDisk() {
  return QStringLiteral("state/dovrin/") + GetComputerHostName() + QStringLiteral("/ericprint.pdf");
}

// The former files on the disk, by their names below it.
const std::map<QString, QByteArray>& FormerFiles() {
  static const std::map<QString, QByteArray> files = {
      {PrintFileOnTheDisk(), "%PDF-1.4 the print of an earlier submission\n"},
      {QStringLiteral("exports/settings.xml"), "<ReportingSettings>former settings</ReportingSettings>\n"},
      {QStringLiteral("exports/connections.xml"), "<DataBaseConnections>former</DataBaseConnections>\n"},
      {QStringLiteral("exports/listing.txt"), "former listing\r\n"},
      {QStringLiteral("exports/intrastat.txt"), "former intrastat\r\n"},
      {QStringLiteral("exports/workbook.xlsx"), "PK former workbook"},
  };
  return files;
}

// The window, with the shell answered by the test.
class TestFormMain : public TFormMain {
 public:
  QStringList Opened;

 protected:
  void ShellOpen(const QString& file, const QString&) override { Opened << file; }
};

// The message of what the call raised, empty when it raised nothing.
QString Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  return QString();
}

// The writers at work on the full disk, in the run of this program that the test starts there.
void WriteOnTheFullDisk(const QString& disk) {
  const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
  const QString exports = disk + QStringLiteral("/exports/");

  // The print file: the state folder is on the disk; the logs are not.
  qputenv("XDG_STATE_HOME", QFile::encodeName(disk + QStringLiteral("/state")));
  qputenv("ERIC_LOG_HOME", QFile::encodeName(dovrin::test::NewTempFolder(QStringLiteral("ericlog"))));
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix\\Settings"), true));
    registry.WriteString(QStringLiteral("Log File Directory Talvik"),
                         dovrin::test::NewTempFolder(QStringLiteral("log")) + QLatin1Char('/'));
  }
  const QString program = dovrin::test::NewTempFolder(QStringLiteral("program"));
  ASSERT_TRUE(
      QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/dll"), program + QStringLiteral("/dll")));
  SetProgramFolder(program + QLatin1Char('/'));
  const QString previous = QDir::currentPath();
  QDir::setCurrent(program);
  {
    dovrin::test::ScriptedUserInterface ui;
    TestFormMain window;
    window.EditDocumentPath->setText(QStringLiteral(DOVRIN_EXAMPLES_DIR "/UStVA_2024_Testfall.xml"));
    window.CheckBoxCertificate->setChecked(false);
    window.ButtonSubmit->click();
    const QString log = window.RichEditLog->toPlainText();
    // The document is valid: that no print could be written is the send's to say.
    EXPECT_TRUE(log.contains(QStringLiteral("Validiere " DOVRIN_EXAMPLES_DIR "/UStVA_2024_Testfall.xml: ok")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("nicht ok"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Sende: ok"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Print file = "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Print file: not written"))) << log.toStdString();
    EXPECT_TRUE(log.contains(window.PrintFile() + QStringLiteral("\" konnte nicht geschrieben werden: ") + noSpace))
        << log.toStdString();
    EXPECT_FALSE(window.HasPrintFileOfThisRun());
    EXPECT_TRUE(window.PrintFile().endsWith(PrintFileOnTheDisk())) << window.PrintFile().toStdString();
    window.ButtonViewClick();
    EXPECT_TRUE(window.Opened.isEmpty()) << window.Opened.join(u' ').toStdString();
  }
  QDir::setCurrent(previous);
  SetProgramFolder(QString());

  // The settings export, from the program's own warehouse (on another disk).
  InstallWarehouseDataModuleFactory();
  {
    TReportingSettings settings;
    const QString file = exports + QStringLiteral("settings.xml");
    EXPECT_EQ(Raised([&] { settings.ExportAllSettingsFromDatabase(file); }),
              QStringLiteral("Cannot write the file \"%1\": %2").arg(file, noSpace));
  }
  FreeGlobalWarehouseDataModule();
  SetWarehouseDataModuleFactory(nullptr);

  // The connection-store export: a document larger than a page of the disk and smaller than Qt's
  // buffer of 16 kB.
  {
    for (int i = 0; i < 30; ++i) {
      TDatabaseConnectionEntry entry;
      entry.Description = QStringLiteral("Warehouse of company %1").arg(i);
      entry.EngineWarehouseConnectionString =
          QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/warehouses/company-%1/w.mdb").arg(i);
      QString key = QString::number(i);
      TDatabaseConnectionStore::SetKeyNameLength(key);
      ASSERT_TRUE(TDatabaseConnectionStore::WriteConnectionToRegistry(key, entry));
    }
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(TDatabaseConnectionStore::StoreKey(), true));
    registry.WriteInteger(QStringLiteral("DBConState"), 4);
    const QString file = exports + QStringLiteral("connections.xml");
    EXPECT_EQ(Raised([&] { TDatabaseConnectionStore::SaveAllConnectionsAsXML(file); }),
              QStringLiteral("Cannot write the file \"%1\": %2").arg(file, noSpace));
  }

  // A listing file and an Intrastat file, through the writers every such file goes through.
  {
    const QString file = exports + QStringLiteral("listing.txt");
    EXPECT_EQ(Raised([&] {
                SaveListingTextFileOrRaise({QStringLiteral("DE123456789;1000")}, file, TNationalFileEncoder(laDE));
              }),
              QStringLiteral("Error saving the file: %1: %2").arg(file, noSpace));
  }
  {
    const QString file = exports + QStringLiteral("intrastat.txt");
    TIntrastatFileText text;
    text.Add(QStringLiteral("84713000 FR 1000"));
    EXPECT_EQ(Raised([&] { text.SaveToFile(file, laDE); }),
              QStringLiteral("Cannot write the file \"%1\": %2").arg(file, noSpace));
  }
  {
    const QString file = exports + QStringLiteral("workbook.xlsx");
    TIntrastatReturn empty;
    EXPECT_EQ(Raised([&] { TIntrastatHungarianWorkbook(empty).SaveAsRichXLSFile(laHU, it_Sales, file); }),
              QStringLiteral("Cannot write the file \"%1\": %2").arg(file, noSpace));
  }
}

TEST(FilesOnAFullDisk, KeepTheirFormerBytesAndSayWhichFileAndWhy) {
  const QString disk = qEnvironmentVariable(kDiskVariable);
  if (!disk.isEmpty()) {
    WriteOnTheFullDisk(disk);
    return;
  }
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("disk"));
  ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("exports")));
  for (const auto& [name, bytes] : FormerFiles()) {
    ASSERT_TRUE(QDir(folder).mkpath(QFileInfo(name).path()));
    QFile file(folder + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kDiskVariable), folder);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dovrin::test::NewTempFolder(QStringLiteral("runtime")));
  const dovrin::test::TFullDiskRun run = dovrin::test::RunOnFullDisk(
      folder,
      {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=FilesOnAFullDisk.*")},
      environment);
  if (!run.notPossible.isEmpty()) GTEST_SKIP() << run.notPossible.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();

  // Every former file as it was, and nothing else on the disk: no print file, half or whole, and
  // no temporary file of any writer.
  QStringList found;
  for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
    found << QDir(folder).relativeFilePath(it.next());
  found.sort();
  QStringList former;
  for (const auto& [name, bytes] : FormerFiles()) {
    former << name;
    EXPECT_EQ(ReadAll(folder + u'/' + name), bytes) << name.toStdString();
  }
  former.sort();
  // The stand-in's settings file (its transfer-ticket counter) lives in the state folder too.
  found.removeAll(QStringLiteral("state/dovrin/eric-standin.ini"));
  EXPECT_EQ(found, former);
}

}  // namespace
