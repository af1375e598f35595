// The refund lines, MOSS lines and scanned attachment of stored documents: the supplier data of
// a refund line and the countries that issued its numbers, and the scanned file that leaves the
// documents inbox folder only with its committed document.

#include "warehouse/store/refund_rows.h"

#include "tests/support/test_environment.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace warehouse_test;
using store_test::BaseDocument;
using store_test::Replace;
using store_test::Row;

namespace {

QString Refund(const QString& country, const QString& issuedBy, const QString& more = QString()) {
  return QStringLiteral("<RefundReturn><RefundCountry>%1</RefundCountry><NatureOfItem>10</NatureOfItem><Description>Hotel</Description>"
                        "<TaxableBasis>-100</TaxableBasis><VAT>19</VAT><VATAmount>-19</VATAmount><VATDeductible>15</VATDeductible>"
                        "<Currency>EUR</Currency><DeductionRate>80</DeductionRate><SupplierVATNumberIssuedBy>%2</SupplierVATNumberIssuedBy>"
                        "%3<RefundingCountry>BE</RefundingCountry><ProRata>12.5</ProRata><ProducedByVATCode>R19</ProducedByVATCode>"
                        "</RefundReturn>")
      .arg(country, issuedBy, more.isNull() ? QStringLiteral("<RefundDocumentType>2</RefundDocumentType>") : more);
}

QString WithElements(const QString& elements, QString xml = BaseDocument()) {
  return Replace(xml, QStringLiteral("<ZarnUUID>"), elements + QStringLiteral("<ZarnUUID>"));
}

class RefundRows : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    root = dovrin::test::NewTempFolder(QStringLiteral("inbox")) + u'/';
    settings.Set(rsInboxFolder, root);
    inbox = root + QStringLiteral("DocumentsInbox/");
    ASSERT_TRUE(QDir().mkpath(inbox));
  }
  static QString Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The base document whose first additional document reference has these attributes.
  static QString WithReference(const QString& attributes) {
    return Replace(BaseDocument(), QStringLiteral("<InvoiceLines><Description>Bolts"),
                   QStringLiteral("<AdditionalDocumentReference %1>R</AdditionalDocumentReference><InvoiceLines><Description>Bolts").arg(attributes));
  }

  store_test::SettingsScope settings;
  QString root, inbox;
};

TEST_F(RefundRows, RefundLinesWithTheSupplierData) {
  Exec(*m, QStringLiteral("UPDATE [VAT Numbers] SET TaxNumberCountry = 'LU' WHERE Country = 'BE'"));
  ASSERT_EQ(Store(WithElements(Refund("DE", "GR") + Refund("XX", "DE"))), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT RefundCountry, SupplierCode, SupplierName, SupplierCountry, SupplierVATNumber, SupplierTaxNumber, SupplierTAXNumberIssuedBy, "
      "InvoiceNumber, TaxableBasis, VATAmount, VATDeductible, DeductionRate, SupplierVATNumberIssuedBy, RefundDocumentType, ProRata, "
      "VATCode, RefundingCountry, DocumentID, SupplierInvoiceNumber FROM RefundListing")));
  ASSERT_TRUE(q.next());
  const QVariantList expected = {"DE", "REP1", "Reporter NV", "BE", "BE-VAT", "BE-TAX", "LU", "INV-2021-0042", -100.0, -19.0, 15.0, 80.0,
                                 "EL", 2, 12.5, "R19", "BE", LastDocumentID(), ""};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(q.value(i).toString(), expected[i].toString()) << i;
  EXPECT_FALSE(q.next());  // the unknown refund country wrote nothing
  TWarehouseQuery* date = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT InvoiceDate FROM RefundListing"));
  EXPECT_EQ(date->Fields(0).AsDateTime(), EncodeDate(2021, 5, 4));
  date->Close();

  // Where the invoice names no number of the supplier, the supplier's first registration gives
  // it, and the issuing countries follow from it.
  Exec(*m, QStringLiteral("UPDATE [VAT Numbers] SET TaxNumberCountry = NULL"));
  Exec(*m, QStringLiteral("DELETE FROM RefundListing"));
  const QString foreign = Replace(BaseDocument(), QStringLiteral("<CountryVATNumberUsedBySupplier>BE"),
                                  QStringLiteral("<CountryVATNumberUsedBySupplier>FR"));
  ASSERT_EQ(Store(WithElements(Refund("DE", QString()), foreign)), QString());
  const QVariantList r =
      Row(*m, QStringLiteral("SELECT SupplierVATNumber, SupplierTaxNumber, SupplierTAXNumberIssuedBy, SupplierVATNumberIssuedBy FROM RefundListing"));
  EXPECT_EQ(r, (QVariantList{"BE-VAT", "BE-TAX", "BE", "BE"}));
}

TEST_F(RefundRows, Refusals) {
  const struct {
    const char* name;
    QString xml;
  } cases[] = {
      {"invoice date in another form",
       WithElements(Refund("DE", "DE"), Replace(BaseDocument(), QStringLiteral("<InvoiceDate>2021-05-04"), QStringLiteral("<InvoiceDate>04.05.2021")))},
      {"no refund document type", WithElements(Refund("DE", "DE", QStringLiteral("")))},
      {"amount that is no number", WithElements(Refund("DE", "DE").replace(QStringLiteral(">80<"), QStringLiteral(">8-0<")))},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Store(c.xml).startsWith(QStringLiteral("Document Not Stored: "))) << c.name;
    EXPECT_EQ(DocumentRows(), 0) << c.name;
  }
}

TEST_F(RefundRows, MossReturnElementsWriteNoRows) {
  ASSERT_EQ(Store(WithElements(QStringLiteral("<MossReturn><MOSSReturnCountry>DE</MOSSReturnCountry><TransactionCountry>BE"
                                              "</TransactionCountry></MossReturn>"))),
            QString());
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("MossReturn")), 0);
}

TEST_F(RefundRows, TheScannedFileBecomesTheAttachment) {
  const QByteArray bytes("%PDF-1.4\n\x00\x01\xFF scanned", 22);
  const QString file = Write(inbox + QStringLiteral("scan 1.pdf"), bytes);
  ASSERT_EQ(Store(WithReference(QStringLiteral("ScannedDocumentFileName=\"scan 1.pdf\" ScannedDocumentFileDescription=\"Invoice scan\""))),
            QString());
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT UUID, AttachmentType, AttachmentName, AttachmentDescription, OldRefID, AttachmentData FROM Attachments"));
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"));
  EXPECT_EQ(q->Fields(1).AsInteger(), 0);
  EXPECT_EQ(q->Fields(2).AsString(), QStringLiteral("scan 1.pdf"));
  EXPECT_EQ(q->Fields(3).AsString(), QStringLiteral("Invoice scan"));
  EXPECT_EQ(q->Fields(4).AsInteger(), -1);
  EXPECT_EQ(q->Fields(5).AsBytes(), bytes);
  q->Close();
  EXPECT_FALSE(QFile::exists(file));

  // A file in a folder inside the documents inbox; no description.
  Exec(*m, QStringLiteral("DELETE FROM Attachments"));
  ASSERT_TRUE(QDir().mkpath(inbox + QStringLiteral("2021")));
  const QString nested = Write(inbox + QStringLiteral("2021/b.pdf"), "b");
  ASSERT_EQ(Store(WithReference(QStringLiteral("ScannedDocumentFileName=\"2021\\b.pdf\""))), QString());
  EXPECT_EQ(Row(*m, QStringLiteral("SELECT AttachmentName, AttachmentDescription, AttachmentData FROM Attachments")),
            (QVariantList{"b.pdf", "", QByteArray("b")}));
  EXPECT_FALSE(QFile::exists(nested));
}

TEST_F(RefundRows, AFileOutsideTheFolderOrMissingGivesAnAttachmentWithoutData) {
  const QString outside = Write(root + QStringLiteral("outside.pdf"), "secret");
  const struct {
    const char* name;
    QString attributes;
  } cases[] = {
      {"leads out", QStringLiteral("ScannedDocumentFileName=\"../outside.pdf\"")},
      {"leads out the other way", QStringLiteral("ScannedDocumentFileName=\"..\\outside.pdf\"")},
      {"absolute", QStringLiteral("ScannedDocumentFileName=\"%1\"").arg(outside)},
      {"missing", QStringLiteral("ScannedDocumentFileName=\"none.pdf\"")},
  };
  for (const auto& c : cases) {
    Exec(*m, QStringLiteral("DELETE FROM Attachments"));
    ASSERT_EQ(Store(WithReference(c.attributes)), QString()) << c.name;
    EXPECT_EQ(Row(*m, QStringLiteral("SELECT COUNT(*), LENGTH(AttachmentData), AttachmentName FROM Attachments")).mid(0, 2),
              (QVariantList{1, 0}))
        << c.name;
    EXPECT_TRUE(QFile::exists(outside)) << c.name;
  }
  // Only the first reference is looked at.
  Exec(*m, QStringLiteral("DELETE FROM Attachments"));
  const QString second = Write(inbox + QStringLiteral("second.pdf"), "2");
  ASSERT_EQ(Store(Replace(WithReference(QStringLiteral("ReferenceType=\"x\"")), QStringLiteral("R</AdditionalDocumentReference>"),
                          QStringLiteral("R</AdditionalDocumentReference><AdditionalDocumentReference ScannedDocumentFileName=\"second.pdf\">"
                                         "S</AdditionalDocumentReference>"))),
            QString());
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Attachments")), 0);
  EXPECT_TRUE(QFile::exists(second));
}

TEST_F(RefundRows, TheScannedFileStaysWhenTheDocumentIsNotCommitted) {
  const QString file = Write(inbox + QStringLiteral("scan.pdf"), "scan");
  m->EngineWarehouseConnection().SetStatementHook([](const QString& sql) {
    if (sql == QLatin1String("COMMIT")) throw EADOError(QStringLiteral("Injected failure of the commit"));
  });
  EXPECT_TRUE(Store(WithReference(QStringLiteral("ScannedDocumentFileName=\"scan.pdf\""))).startsWith(QStringLiteral("Document Not Stored: ")));
  m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(DocumentRows(), 0);
  EXPECT_TRUE(QFile::exists(file));
}

}  // namespace
