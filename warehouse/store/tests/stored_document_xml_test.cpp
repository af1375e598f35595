// A stored document's XML in its forms, the period list of stored texts, and invoice totals.

#include "warehouse/store/stored_document_xml.h"

#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QSqlQuery>

#include <zlib.h>

using namespace warehouse_test;
using store_test::Row;

namespace {

QByteArray Deflate(const QByteArray& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  QByteArray out(static_cast<int>(size), '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
            static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
  out.resize(static_cast<int>(size));
  return out;
}

QByteArray Inflate(const QByteArray& bytes) {
  QByteArray out(1 << 20, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                 static_cast<uLong>(bytes.size())) != Z_OK) {
    return QByteArray();
  }
  out.resize(static_cast<int>(size));
  return out;
}

QByteArray Utf16LE(const QString& text) {
  QStringEncoder encoder(QStringConverter::Utf16LE);
  return encoder(text);
}

class StoredDocumentXML : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
  }
  void TearDown() override { StartDatabaseVersion = TargetDatabaseVersion; }
  int NewDocument(int user = 7, const char* date = "2021-03-15") {
    // Through the Access dialect, so that the date is stored the way the warehouse layer stores dates.
    m->ExecuteQuery(QStringLiteral("INSERT INTO Documents ([User ID], [Transaction Date], DatabaseVersion) VALUES (%1, #%2#, 435)")
                 .arg(user)
                 .arg(QLatin1String(date)));
    return Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM Documents")).toInt();
  }
  void SetBlob(int id, const QByteArray& bytes) {
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.prepare(QStringLiteral("UPDATE Documents SET [Situation Data] = ? WHERE ID = ?"));
    q.addBindValue(bytes);
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

const QString kXML = QStringLiteral(
    "<ReportingDocument><ReporterID>O'Neil'); DELETE FROM Documents; --</ReporterID><X>:Data ünï</X></ReportingDocument>");

TEST_F(StoredDocumentXML, PlainFormFromVersion413KeepsTheTextExactly) {
  TStoredDocumentXML xml(*m);
  const int id = NewDocument();
  xml.SetSituationData(id, kXML);
  QVariantList r = Row(*m, QStringLiteral("SELECT SituationData, [Situation Data] FROM Documents WHERE ID = %1").arg(id));
  EXPECT_EQ(r[0].toString(), kXML);
  EXPECT_TRUE(r[1].isNull());
  EXPECT_EQ(xml.GetSituationData(id), kXML);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Documents")), 1);

  xml.SetSituationData(id, QString());
  r = Row(*m, QStringLiteral("SELECT SituationData IS NULL, SituationData FROM Documents WHERE ID = %1").arg(id));
  EXPECT_EQ(r[0].toInt(), 0);
  EXPECT_EQ(r[1].toString(), QString());
}

TEST_F(StoredDocumentXML, BelowVersion413TheCompressedUtf16FormIsWritten) {
  TStoredDocumentXML xml(*m);
  for (int version : {-1, 412}) {
    StartDatabaseVersion = version;
    const int id = NewDocument();
    xml.SetSituationData(id, kXML);
    const QVariantList r = Row(*m, QStringLiteral("SELECT SituationData, [Situation Data] FROM Documents WHERE ID = %1").arg(id));
    EXPECT_TRUE(r[0].isNull()) << version;
    const QByteArray stored = r[1].toByteArray();
    ASSERT_GE(stored.size(), 2) << version;
    EXPECT_EQ(static_cast<unsigned char>(stored[0]), 0x78) << version;  // zlib header, default level
    EXPECT_EQ(static_cast<unsigned char>(stored[1]), 0x9C) << version;
    EXPECT_EQ(Inflate(stored), Utf16LE(kXML)) << version;
    EXPECT_EQ(xml.GetSituationData(id), kXML) << version;
  }
}

TEST_F(StoredDocumentXML, DecoderTriesPlainThenUtf16ThenAnsi) {
  TStoredDocumentXML xml(*m);
  const int emptyPlain = NewDocument();
  Exec(*m, QStringLiteral("UPDATE Documents SET SituationData = '' WHERE ID = %1").arg(emptyPlain));
  SetBlob(emptyPlain, Deflate(Utf16LE(QStringLiteral("  <A>1</A>"))));
  EXPECT_EQ(xml.GetSituationData(emptyPlain), QStringLiteral("  <A>1</A>"));

  const int nothing = NewDocument();
  EXPECT_EQ(xml.GetSituationData(nothing), QString());

  const int ansi = NewDocument();
  SetBlob(ansi, Deflate(QByteArray("<A>caf\xE9 \x80</A>")));  // Windows-1252: e acute, euro sign
  EXPECT_EQ(xml.GetSituationData(ansi), QStringLiteral("<A>café €</A>"));

  const int garbage = NewDocument();
  SetBlob(garbage, QByteArray("not a zlib stream"));
  EXPECT_EQ(xml.GetSituationData(garbage), QString());
  EXPECT_EQ(xml.GetSituationData(987654), QString());
}

TEST_F(StoredDocumentXML, VersionOfTheRow) {
  TStoredDocumentXML xml(*m);
  const int id = NewDocument();
  EXPECT_EQ(xml.GetDocumentsDatabaseVersion(id), 435);
  EXPECT_EQ(xml.GetDocumentsDatabaseVersion(id + 1), -1);
}

TEST_F(StoredDocumentXML, PeriodListHoldsOneTextPerDocumentOfTheCompany) {
  TStoredDocumentXML xml(*m);
  xml.SetSituationData(NewDocument(7, "2021-03-01"), QStringLiteral("<A/>"));
  xml.SetSituationData(NewDocument(7, "2021-03-31"), QStringLiteral("<B/>"));
  SetBlob(NewDocument(7, "2021-03-10"), QByteArray("broken"));
  xml.SetSituationData(NewDocument(7, "2021-04-01"), QStringLiteral("<C/>"));
  xml.SetSituationData(NewDocument(8, "2021-03-10"), QStringLiteral("<D/>"));
  QStringList list{QStringLiteral("old")};
  xml.GetProcessedFilesXML(7, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), list);
  list.sort();
  EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("<A/>"), QStringLiteral("<B/>")}));
  xml.GetProcessedFilesXML(9, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31), list);
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(StoredDocumentXML, InvoiceTotalsAreSummedAndReplaced) {
  TStoredDocumentXML xml(*m);
  const int withLines = NewDocument(7, "2021-03-05");
  const int withoutLines = NewDocument(7, "2021-03-06");
  for (int doc : {withLines, withoutLines})
    Exec(*m, QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Total Value]) VALUES (%1, 1)").arg(doc));
  const int header = Scalar(*m, QStringLiteral("SELECT ID FROM [Invoice Properties] WHERE [Document ID] = %1").arg(withLines)).toInt();
  for (const char* values : {"100, 21, 50, 10.5", "-40, -8.4, 0, 0"}) {
    Exec(*m, QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value VAT], [Value Excl VAT 2], "
                            "[Value VAT 2], [Value Taxable Basis], [Value Deductible VAT], [Value Non Deductible VAT], "
                            "[Applied VAT Rate]) VALUES (%1, %2, 0, 0, 0, 0)")
                 .arg(header)
                 .arg(QLatin1String(values)));
  }
  const TArrayTotalAmounts totals = xml.GetTotalAmountsPerDocument(7, EncodeDate(2021, 3, 1), EncodeDate(2021, 3, 31));
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].DocumentID, withLines);
  EXPECT_DOUBLE_EQ(totals[0].TotalAmountExclVAT, 60);
  EXPECT_DOUBLE_EQ(totals[0].TotalAmountVAT, 12.6);
  EXPECT_DOUBLE_EQ(totals[0].TotalAmountExclVAT2, 50);
  EXPECT_DOUBLE_EQ(totals[0].TotalAmountVAT2, 10.5);
  EXPECT_TRUE(xml.GetTotalAmountsPerDocument(7, EncodeDate(2021, 4, 1), EncodeDate(2021, 4, 30)).empty());

  xml.StoreNewTotalAmounts(withLines, 100, 21, 50, 10.5);
  const QVariantList r = Row(*m, QStringLiteral("SELECT [Total Value], [Total Value excl VAT], [Total Value 2], "
                                                "[Total Value excl VAT 2] FROM [Invoice Properties] WHERE [Document ID] = %1")
                                     .arg(withLines));
  EXPECT_DOUBLE_EQ(r[0].toDouble(), 121);
  EXPECT_DOUBLE_EQ(r[1].toDouble(), 100);
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 60.5);
  EXPECT_DOUBLE_EQ(r[3].toDouble(), 50);
}

}  // namespace
