// Collection documents on a small warehouse: registering and finding files, their counters,
// generic-data files, SAP export names and the closed-period check over the seven tables.

#include "warehouse/store/collection_documents.h"

#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/test_engine_parts.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class CollectionDocuments : public store_test::StoredRows {
 protected:
  store_test::EngineParts parts;
};

TEST_F(CollectionDocuments, RegisterFindAndAdvance) {
  TCollectionDocuments files(*m);
  const int id = files.NewParentFilesStatusAndOwner(QStringLiteral("C:\\in\\file.xml"), QStringLiteral("HOST(2)"),
                                                    pfsProcessing, tCollectionDocumentType);
  ASSERT_GT(id, 0);
  TDateTime inserted = 0;
  QString owner;
  TParentFilesStatus status = pfsDone;
  TDocType type = tUnknownDocumentType;
  EXPECT_EQ(files.FindParentFilesRec(QStringLiteral("C:\\in\\file.xml"), inserted, owner, status, type), -1);
  EXPECT_EQ(status, pfsDone);  // unchanged when nothing is found
  EXPECT_EQ(files.FindParentFilesRec(QStringLiteral("file.xml"), inserted, owner, status, type), id);
  EXPECT_EQ(owner, QStringLiteral("HOST(2)"));
  EXPECT_EQ(status, pfsProcessing);
  EXPECT_EQ(type, tCollectionDocumentType);
  EXPECT_NEAR(inserted, Now(), 1.0 / 24);
  EXPECT_FALSE(files.IsParentFileDone(id));
  files.SetParentFilesStatusAndOwner(id, QStringLiteral("OTHER"), pfsDone);
  EXPECT_TRUE(files.IsParentFileDone(id));
  EXPECT_FALSE(files.IsParentFileDone(id + 100));
  files.SetParentFilesXFound(id, 12);
  files.SetParentFilesXProcessed(id, 11);
  EXPECT_EQ(files.GetParentFilesXProcessed(id), 11);
  EXPECT_EQ(files.GetParentFilesXProcessed(id + 100), -1);
  EXPECT_EQ(files.GetParentFileNameFromID(id), QStringLiteral("file.xml"));

  const QString longName = QString(300, u'n') + QStringLiteral(".xml");
  const int longID = files.NewParentFilesStatusAndOwner(longName, QString(), pfsFound, tCollectionDocumentType);
  EXPECT_EQ(files.FindParentFilesRec(longName, inserted, owner, status, type), longID);
  EXPECT_EQ(files.GetParentFileNameFromID(longID), QStringLiteral("???") + longName.right(250));
}

TEST_F(CollectionDocuments, GenericDataFilesNeedATableThatNamesItsFile) {
  TCollectionDocuments files(*m);
  const QString folder = dovrin::test::NewTempFolder(QStringLiteral("generic"));
  auto write = [&](const char* name, const char* text) {
    QFile f(folder + u'/' + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
  };
  // Inbox has ParentDocumentID; Companies has neither column.
  const int ok = files.NewParentFilesStatusAndOwner(write("ok.xml", "<Inbox><Row/></Inbox>"), QString(), pfsFound,
                                                    tGenericDataDocument);
  ASSERT_GT(ok, 0);
  QString name, table;
  TDocType type = tUnknownDocumentType;
  ASSERT_TRUE(files.GetParentFileData(ok, name, table, type));
  EXPECT_EQ(table, QStringLiteral("Inbox"));
  EXPECT_EQ(type, tGenericDataDocument);
  EXPECT_EQ(files.NewParentFilesStatusAndOwner(write("no.xml", "<Companies/>"), QString(), pfsFound, tGenericDataDocument), 0);
  EXPECT_EQ(files.NewParentFilesStatusAndOwner(write("bad.xml", "<Inbox>"), QString(), pfsFound, tGenericDataDocument), 0);
  EXPECT_EQ(files.NewParentFilesStatusAndOwner(folder + QStringLiteral("/missing.xml"), QString(), pfsFound,
                                               tGenericDataDocument),
            0);
  EXPECT_EQ(Count(QStringLiteral("ParentFiles")), 1);
  EXPECT_FALSE(files.FieldExists(QStringLiteral("Inbox]; DROP TABLE [Companies"), QStringLiteral("ID")));
  EXPECT_EQ(Count(QStringLiteral("Companies")), 0);
}

TEST_F(CollectionDocuments, SAPExportFilesAroundAPeriod) {
  for (const char* name : {"vatrepACME20140101_0001.xml", "vatrepACME20140101_0002.XML", "vatrepACME20140101_01.xml",
                           "vatrepACME20131221.xml", "vatrepACME20131222.xml", "vatrepACME20140210.xml",
                           "vatrepACME20140211.xml", "intrarepACME20140105.xml"})
    AddParentFile(QString::fromLatin1(name), 41000, 2);
  QStringList found;
  TCollectionDocuments(*m).GetSAPParentFiles(QStringLiteral("ACME"), EncodeDate(2014, 1, 1), EncodeDate(2014, 1, 31),
                                             sfcVAT, found);
  EXPECT_EQ(found, (QStringList{"vatrepACME20131222.xml", "vatrepACME20140101.xml", "vatrepACME20140101_01.xml",
                                "vatrepACME20140210.xml"}));
}

TEST_F(CollectionDocuments, ClosedPeriodsAcrossTheReportingTables) {
  AddCompany(10, QStringLiteral("REP1"));
  const int parent = AddParentFile(QStringLiteral("batch.xml"), 41000, 2);
  const int doc = AddDocument(10, QStringLiteral("I-1"), EncodeDate(2014, 2, 15), parent);
  const int bare = AddDocument(10, QStringLiteral("I-2"), EncodeDate(2014, 2, 15), parent);
  Sql(QStringLiteral("INSERT INTO Ledgers ([Document ID], Country) VALUES (%1, 'BE')").arg(doc));
  Sql(QStringLiteral("INSERT INTO Extrastat ([Document ID], [Extrastat Country]) VALUES (%1, 'E1')").arg(doc));
  TCollectionDocuments files(*m);
  QString country = QStringLiteral("x");
  EXPECT_FALSE(files.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, doc, country));
  EXPECT_EQ(country, QString());
  FileVATReturn(10, "NL", EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31));  // another country
  FileVATReturn(10, "BE", EncodeDate(2013, 10, 1), EncodeDate(2013, 12, 31));  // another period
  EXPECT_FALSE(files.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, doc, country));
  // The region's Extrastat return, kept under its reporting code E1, closes the collection.
  FileExtrastat(10, "E1", EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31));
  EXPECT_TRUE(files.IsPeriodAlreadyClosed(dtProcessedCollectionDocuments, parent, country));
  EXPECT_EQ(country, QStringLiteral("ESGC"));
  FileVATReturn(10, "BE", EncodeDate(2014, 1, 1), EncodeDate(2014, 3, 31));
  EXPECT_TRUE(files.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, doc, country));
  EXPECT_EQ(country, QStringLiteral("BE"));  // VAT returns are asked first
  EXPECT_FALSE(files.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, bare, country));
  EXPECT_FALSE(files.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, 999, country));
}

}  // namespace
