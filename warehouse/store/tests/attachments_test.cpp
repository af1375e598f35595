// Attachments and comments of stored documents on a real warehouse file: bytes that come back
// as they went in, the tie by UUID or by document ID, the comment's stored form, and files
// written only inside the folder asked for.

#include "warehouse/store/attachments.h"

#include "foundation/error_codes.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace warehouse_test;

namespace {

const QString kUUID = QStringLiteral("{11111111-2222-4333-8444-555555555555}");

class Attachments : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    document = AddDocument(kUUID);
  }
  int AddDocument(const QString& uuid) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO Documents ([User ID], UUID) VALUES (1, '%1')").arg(uuid));
    return m->GetLastInsertedID();
  }
  TAttachment File(const QString& uuid, const QString& name, const QByteArray& data, int oldRefID = -1) {
    TAttachment a;
    a.AttachmentUUID = uuid;
    a.AttachmentName = name;
    a.AttachmentDescription = QStringLiteral("about ") + name;
    a.AttachmentData = data;
    a.OldRefID = oldRefID;
    return a;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  int document = 0;
};

TEST_F(Attachments, OneMegabyteOfRandomBytesComesBackWhole) {
  QByteArray data(1024 * 1024, Qt::Uninitialized);
  QRandomGenerator random(20220);
  for (char& c : data) c = static_cast<char>(random.bounded(256));
  TAttachments attachments(*m);
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("scan.tif"), data, 77)));

  TAttachment read;
  attachments.GetAttachmentDetails(document, true, read);
  EXPECT_EQ(read.AttachmentData, data);
  EXPECT_EQ(read.AttachmentName, QStringLiteral("scan.tif"));
  EXPECT_EQ(read.AttachmentDescription, QStringLiteral("about scan.tif"));
  EXPECT_EQ(read.AttachmentUUID, kUUID);
  EXPECT_EQ(read.OldRefID, -1);  // tied by its UUID only
  EXPECT_EQ(read.AttachmentType, atDocument);
  EXPECT_GT(read.AttachmentID, 0);

  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("out"));
  ASSERT_TRUE(attachments.SaveAttachmentToFile(read.AttachmentID, folder + QStringLiteral("/copy.tif")));
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/copy.tif")), data);
  EXPECT_FALSE(attachments.SaveAttachmentToFile(read.AttachmentID + 100, folder + QStringLiteral("/none.tif")));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/none.tif")));

  attachments.GetAttachmentDetails(document, false, read);
  EXPECT_TRUE(read.AttachmentData.isEmpty());
  EXPECT_EQ(read.AttachmentName, QStringLiteral("scan.tif"));
  // A document without attachment leaves the object as Init does.
  attachments.GetAttachmentDetails(AddDocument(QStringLiteral("{99999999-2222-4333-8444-555555555555}")), true, read);
  EXPECT_EQ(read.AttachmentID, -1);
  EXPECT_EQ(read.AttachmentUUID, QLatin1String(kZeroGUID));
}

TEST_F(Attachments, CommentsAreOneUTF16TextPerUUID) {
  TAttachments attachments(*m);
  QStringList comment;
  attachments.GetComment(kUUID, comment);
  EXPECT_TRUE(comment.isEmpty());
  attachments.SetComment(kUUID, {QStringLiteral("first")});
  attachments.SetComment(kUUID, {QStringLiteral("A"), QStringLiteral("B")});
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Attachments")).toInt(), 1);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT AttachmentData FROM Attachments WHERE AttachmentType = 1")).toByteArray(),
            QByteArray("\xFF\xFE" "A\0\r\0\n\0B\0\r\0\n\0", 14));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT AttachmentName || '|' || AttachmentDescription || '|' || OldRefID FROM Attachments")).toString(),
            QStringLiteral("comment.txt|comment|-1"));
  attachments.GetComment(kUUID, comment);
  EXPECT_EQ(comment, (QStringList{"A", "B"}));
  attachments.SetComment(kUUID, {QStringLiteral("Grüße €")});
  attachments.GetComment(kUUID, comment);
  EXPECT_EQ(comment, QStringList{QStringLiteral("Grüße €")});
  EXPECT_TRUE(attachments.DeleteComment(kUUID));
  attachments.GetComment(kUUID, comment);
  EXPECT_TRUE(comment.isEmpty());
}

TEST_F(Attachments, FilesOfADocumentAreWrittenInsideTheFolder) {
  TAttachments attachments(*m);
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("a.pdf"), "A")));
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("..\\..\\b.pdf"), "B")));
  attachments.SetComment(kUUID, {QStringLiteral("note")});
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("save"));
  const QString folder = root + QStringLiteral("/in/deep");
  ASSERT_TRUE(QDir().mkpath(folder));
  attachments.SaveAttachmentsToFolder(document, folder);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"a.pdf", "b.pdf", "comment.txt"}));
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/b.pdf")), QByteArray("B"));
  EXPECT_FALSE(QFile::exists(root + QStringLiteral("/b.pdf")));
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/comment.txt")), TAttachments::CommentBytes({QStringLiteral("note")}));
}

// A link planted in the folder under an attachment's name is replaced by the attachment, and the
// file it pointed at outside the folder stays as it was.
TEST_F(Attachments, ALinkInTheFolderIsReplacedNotFollowed) {
  TAttachments attachments(*m);
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("scan.tif"), "SCAN")));
  attachments.SetComment(kUUID, {QStringLiteral("note")});
  const QString root = dovrin::test::NewTempFolder(QStringLiteral("links"));
  const QString folder = root + QStringLiteral("/out");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString outside = root + QStringLiteral("/precious.txt");
  ASSERT_TRUE(WriteFile(outside, "keep"));
  ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/scan.tif")));
  ASSERT_TRUE(QFile::link(root, folder + QStringLiteral("/comment.txt")));  // a link to a folder
  attachments.SaveAttachmentsToFolder(document, folder);
  EXPECT_EQ(ReadFile(outside), QByteArray("keep"));
  for (const char* name : {"scan.tif", "comment.txt"}) {
    const QFileInfo written(folder + u'/' + QLatin1String(name));
    EXPECT_FALSE(written.isSymLink()) << name;
    EXPECT_TRUE(written.isFile()) << name;
  }
  EXPECT_EQ(ReadFile(folder + QStringLiteral("/scan.tif")), QByteArray("SCAN"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
            (QStringList{"comment.txt", "scan.tif"}));
}

TEST_F(Attachments, OldAttachmentsAreTiedByIDAndReachNoOtherDocument) {
  TAttachments attachments(*m);
  const int old = AddDocument(QString::fromLatin1(kZeroGUID));
  const int other = AddDocument(QString::fromLatin1(kZeroGUID));
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(QString::fromLatin1(kZeroGUID), QStringLiteral("old.pdf"), "O", old)));
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(QString::fromLatin1(kZeroGUID), QStringLiteral("other.pdf"), "X", other)));
  ASSERT_TRUE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("new.pdf"), "N")));
  TAttachment read;
  attachments.GetAttachmentDetails(old, true, read);
  EXPECT_EQ(read.AttachmentName, QStringLiteral("old.pdf"));
  EXPECT_EQ(read.OldRefID, old);
  EXPECT_TRUE(attachments.DeleteAttachmentForDocument(old));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Attachments")).toInt(), 2);
  EXPECT_TRUE(attachments.DeleteAttachmentForDocument(document));
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT AttachmentName FROM Attachments")).toString(), QStringLiteral("other.pdf"));
  // A refused insert is answered with False.
  Exec(*m, QStringLiteral("DROP TABLE Attachments"));
  EXPECT_FALSE(attachments.SaveAttachmentToDatabase(File(kUUID, QStringLiteral("x"), "x")));
  EXPECT_FALSE(attachments.DeleteAttachmentForDocument(document));
}

}  // namespace
