// The file archive: the stored form of a file round-trips its bytes and matches an independent
// encoding; the statements sent to SQL Server (recorded, no server here); nothing on the other
// database systems.

#include "warehouse/store/file_archive.h"

#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

namespace {

QByteArray AllBytes(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

// The stored form undone with zlib and Qt directly: the Base64 text as it is kept.
QString InflatedText(const QByteArray& content) {
  QByteArray out(1 << 22, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
                       static_cast<uLong>(content.size())),
            Z_OK);
  out.resize(static_cast<qsizetype>(size));
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), out.size() / 2);
}

TEST(ArchiveContent, RoundTripsEveryByteOfFilesOfAnySize) {
  for (int size : {0, 1, 2, 3, 56, 57, 58, 256, 1000, 100000}) {
    const QByteArray bytes = AllBytes(size);
    EXPECT_EQ(TFileArchive::ArchivedFileBytes(TFileArchive::ArchiveContent(bytes)), bytes) << size;
  }
}

TEST(ArchiveContent, IsMimeBase64AsUTF16InAZlibStream) {
  const QByteArray bytes = AllBytes(1000);
  const QString text = InflatedText(TFileArchive::ArchiveContent(bytes));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // 1000 bytes are 1336 Base64 characters: seventeen full lines of 76 and one of 44.
  ASSERT_EQ(lines.size(), 18);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(lines[i].size(), 76) << i;
  EXPECT_EQ(lines[17].size(), 44);
  EXPECT_FALSE(text.contains(u'\n') && text.count(u'\n') != text.count(u'\r'));
  EXPECT_EQ(QByteArray::fromBase64(lines.join(QString()).toLatin1()), bytes);
}

TEST(ArchiveContent, AFormWrittenElsewhereIsRead) {
  const QByteArray bytes = AllBytes(200);
  QString base64 = QString::fromLatin1(bytes.toBase64());
  for (int at = 76; at < base64.size(); at += 78) base64.insert(at, QStringLiteral("\r\n"));
  QByteArray utf16(reinterpret_cast<const char*>(base64.utf16()), base64.size() * 2);
  QByteArray packed(compressBound(static_cast<uLong>(utf16.size())), '\0');
  uLongf size = static_cast<uLongf>(packed.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(utf16.constData()),
                      static_cast<uLong>(utf16.size()), Z_DEFAULT_COMPRESSION),
            Z_OK);
  packed.resize(static_cast<qsizetype>(size));
  EXPECT_EQ(TFileArchive::ArchivedFileBytes(packed), bytes);
  EXPECT_TRUE(TFileArchive::ArchivedFileBytes(QByteArray("not a zlib stream")).isEmpty());
}

TEST(ArchiveTarget, AFolderTakesTheArchivedFilesOwnName) {
  EXPECT_EQ(TFileArchive::ArchiveTarget("/out/copy.xml", "C:\\in\\file.xml"), QStringLiteral("/out/copy.xml"));
  EXPECT_EQ(TFileArchive::ArchiveTarget("/out/folder", "C:\\in\\file.xml"), QStringLiteral("/out/folder/file.xml"));
  EXPECT_EQ(TFileArchive::ArchiveTarget("/out/folder", "/srv/in/data.csv"), QStringLiteral("/out/folder/data.csv"));
  EXPECT_EQ(TFileArchive::ArchiveTarget("/out/folder", "../../etc/passwd"), QStringLiteral("/out/folder/passwd"));
}

class ArchiveStatements : public ::testing::Test {
 protected:
  void SetUp() override { ResetWarehouseUnitState(); }
  TEngineWarehouseDataModule server{dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere")};
};

TEST_F(ArchiveStatements, AFileIsLookedUpThenInsertedWithItsContentAsAParameter) {
  const QString file = dovrin::test::NewTempFolder() + QStringLiteral("/it's.bin");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(AllBytes(300));
  out.close();
  warehouse_test::LogCapture log;
  const bool paramCheck = server.GenericEngineWarehouseUpdate().ParamCheck();
  TWarehouseStatementRecorder recorder;
  TFileArchive(server).AddFileToArchive(file);
  ASSERT_EQ(recorder.Statements.size(), 2);
  const QString escaped = QString(file).replace(QStringLiteral("'"), QStringLiteral("''"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^SELECT ID FROM Archive WHERE FileName = N'") +
                                 QRegularExpression::escape(escaped) +
                                 QStringLiteral("' AND FileCreationDate = '\\d{8} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}'$"))
                  .match(recorder.Statements[0])
                  .hasMatch())
      << recorder.Statements[0].toStdString();
  EXPECT_TRUE(recorder.Statements[1].startsWith(
      QStringLiteral("Insert into [dbo].Archive (DateProcessed,FileName,FileContent,ProcessedP,ProcessedV,Owner,"
                     "FileCreationDate) values('")))
      << recorder.Statements[1].toStdString();
  EXPECT_TRUE(recorder.Statements[1].contains(QStringLiteral(",N'") + escaped + QStringLiteral("',:pFiledata,")));
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("=A+ Archiving \"") + file +
                                  QStringLiteral("\" took: 0 hours, 0 minutes, ")),
            1);
  EXPECT_EQ(server.GenericEngineWarehouseUpdate().ParamCheck(), paramCheck);
}

TEST_F(ArchiveStatements, AMissingFileIsReportedAndNothingInserted) {
  TWarehouseStatementRecorder recorder;
  EXPECT_THROW(TFileArchive(server).AddFileToArchive(QStringLiteral("/no/such/file.bin")), Exception);
  EXPECT_EQ(recorder.Statements.size(), 1);
}

TEST_F(ArchiveStatements, ReadsDeletesAndLists) {
  TWarehouseStatementRecorder recorder;
  TFileArchive archive(server);
  archive.GetFileFromArchive(42, QStringLiteral("/out"));
  archive.RemoveOldArchiveFiles(0);
  TArchiveList list;
  archive.GetListOfAllArchivedFiles(list, {"StartDate=-1", "EndDate=-1", "FilterFilename=0", "Filename=x"});
  archive.GetListOfAllArchivedFiles(list, {"StartDate=43831", "EndDate=43861", "FilterFilename=1", "Filename=in*"});
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  EXPECT_EQ(
      recorder.Statements,
      (QStringList{"SELECT FileContent, FileName FROM Archive WHERE ID = 42",
                   "DELETE FROM Archive WHERE DateProcessed < '" + today + "'",
                   "SELECT ID, DateProcessed, FileName, ProcessedP, ProcessedV, Owner, FileCreationDate FROM Archive "
                   " ORDER BY DateProcessed DESC, FileName ASC, FileCreationDate DESC",
                   "SELECT ID, DateProcessed, FileName, ProcessedP, ProcessedV, Owner, FileCreationDate FROM Archive "
                   " WHERE  DateProcessed >= '20200101' AND DateProcessed <= '20200131' AND  FileName LIKE 'in%' "
                   "ORDER BY DateProcessed DESC, FileName ASC, FileCreationDate DESC"}));
  EXPECT_THROW(archive.GetListOfAllArchivedFiles(list, {"StartDate=x", "EndDate=1"}), Exception);
}

TEST_F(ArchiveStatements, ByNameFallsBackToTheSourceOfAConvertedFile) {
  TWarehouseStatementRecorder recorder;
  TFileArchive archive(server);
  archive.GetFileFromArchive(QStringLiteral("out (Source=in.csv).xml"), QStringLiteral("/save/x.xml"), 1);
  // A name without a source is looked up once: a second pattern "%" would match every file.
  archive.GetFileFromArchive(QStringLiteral("plain.xml"), QStringLiteral("/save/x.xml"), 0);
  EXPECT_EQ(recorder.Statements, (QStringList{"SELECT ID FROM Archive WHERE FileName LIKE '%out (Source=in.csv).xml'",
                                              "SELECT ID FROM Archive WHERE FileName LIKE '%DataFile_out.in.csv'",
                                              "SELECT ID FROM Archive WHERE FileName LIKE '%plain.xml'"}));
}

TEST(ArchiveElsewhere, NoOtherDatabaseSystemIsTouched) {
  ResetWarehouseUnitState();
  for (TDatabaseType dialect : {dt_Access, dt_Oracle, dt_MySQL, dt_DB2}) {
    TEngineWarehouseDataModule module(dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    TWarehouseStatementRecorder recorder;
    TFileArchive archive(module);
    archive.AddFileToArchive(QStringLiteral("/no/such/file.bin"));
    archive.GetFileFromArchive(1, QStringLiteral("/out"));
    archive.GetFileFromArchive(QStringLiteral("a.xml"), QStringLiteral("/out"), 0);
    archive.RemoveOldArchiveFiles(3);
    TArchiveList list;
    list.push_back(std::make_unique<TArchive>());
    archive.GetListOfAllArchivedFiles(list, {});
    EXPECT_TRUE(recorder.Statements.isEmpty()) << dialect;
    EXPECT_EQ(list.size(), 1u);
  }
}

}  // namespace
