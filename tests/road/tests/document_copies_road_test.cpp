// The document as validation with auto-fill leaves it, and the rows the road stores from it,
// compared with the golden files written by the build before the auto-fill pass stopped copying
// the document through its text: generated documents of every kind (credit notes among them)
// and variants of one with a default namespace, a prefixed namespace, CDATA, comments, entity and
// character references and non-ASCII text.

#include <gtest/gtest.h>

#include "document_processing/validation/content_validation.h"
#include "foundation/log.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/golden_file.h"
#include "tests/support/reporting_document_generator.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

// Both tests start a generator of their own from this seed and draw the cases in the same order,
// so they work on the same documents. Another seed gives other documents, and both golden files
// then no longer match.
constexpr unsigned kSeed = 4545;
constexpr int kGenerated = 16;

// Name goes to SetXMLFileName or Queue as the document's file name, and heads the case's section
// in the auto-fill report.
struct TCase {
  QString Name;
  QString XML;
};

// Text without From comes back unchanged and without a failure, so a variant whose anchor is
// absent would be just its base document.
QString ReplaceFirst(QString Text, const QString& From, const QString& To) {
  const qsizetype at = Text.indexOf(From);
  if (at >= 0) Text.replace(at, From.size(), To);
  return Text;
}

// The text of the first element of that name replaced by Content (markup as given).
QString WithFirstText(const QString& Text, const QString& Element, const QString& Content) {
  // The opening tag is matched with its closing bracket, so an element written with attributes is
  // not found.
  const QString open = u'<' + Element + u'>';
  const qsizetype start = Text.indexOf(open);
  const qsizetype end = Text.indexOf(QStringLiteral("</") + Element + u'>', start);
  if (start < 0 || end < 0) return Text;
  QString result = Text;
  // Only what stands between the tags is replaced: in "<A>xy</A>" start is 0, open.size() 3 and
  // end 5, so two characters from position 3 go.
  result.replace(start + open.size(), end - start - open.size(), Content);
  return result;
}

// The order of the calls on Generator decides what each case holds; a case added in between
// changes those after it. The result is 16 generated documents followed by 7 variants.
std::vector<TCase> Cases(TReportingDocumentGenerator& Generator) {
  std::vector<TCase> cases;
  std::vector<int> types;
  for (int i = 0; i < kGenerated; ++i) {
    // Even i asks for plain documents and odd i does not, while the argument of Next runs 1, 2, 3,
    // 1 and so on; over 16 rounds each setting meets each argument.
    Generator.SetPlainDocuments(i % 2 == 0);
    const TGeneratedDocument document = Generator.Next(i % 3 + 1);
    types.push_back(document.DocumentType);
    cases.push_back({QStringLiteral("generated%1.xml").arg(i + 1), document.XML});
  }
  // The seed gives sales and purchases, invoices and credit notes.
  for (int type = 0; type <= 3; ++type)
    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "no document of type " << type;
  Generator.SetPlainDocuments(true);
  const TGeneratedDocument document = Generator.Next(2);
  // Each variant has an invoice number of its own, so that none is refused as a copy of another.
  int variant = 0;
  // Each call counts variant up, so call it once per case: the first gets "-V1" after its invoice
  // number, the seventh "-V7".
  const auto base = [&]() {
    return WithFirstText(document.XML, QStringLiteral("InvoiceNumber"),
                         document.InvoiceNumber + QStringLiteral("-V%1").arg(++variant));
  };
  const QString root = QStringLiteral("<ReportingDocument");
  // An unprefixed xmlns puts the root and its unprefixed descendants into the namespace. In the
  // next case the prefix is used by the note attribute alone, and the element names stay as they
  // were.
  cases.push_back({QStringLiteral("default-namespace.xml"),
                   ReplaceFirst(base(), root, root + QStringLiteral(" xmlns=\"urn:dovrin:test\""))});
  cases.push_back({QStringLiteral("prefixed-namespace.xml"),
                   ReplaceFirst(base(), root, root + QStringLiteral(" xmlns:n=\"urn:dovrin:note\" n:note=\"kept\""))});
  cases.push_back({QStringLiteral("cdata.xml"),
                   WithFirstText(base(), QStringLiteral("Description"), QStringLiteral("<![CDATA[Bolts & <nuts>]]>"))});
  QString commented = ReplaceFirst(base(), root, QStringLiteral("<!-- sent by the test -->\n") + root);
  commented = ReplaceFirst(commented, QStringLiteral("</InvoiceProperties>"),
                           QStringLiteral("<!-- end of the properties --></InvoiceProperties>"));
  cases.push_back({QStringLiteral("comments.xml"), commented});
  cases.push_back({QStringLiteral("entities.xml"),
                   WithFirstText(base(), QStringLiteral("Description"),
                                 QStringLiteral("Bolts &amp; nuts &lt;M8&gt; &#233;&#x20AC; &quot;x&quot; &apos;y&apos;"))});
  // The escapes are UTF-8 bytes, hence fromUtf8. The last four encode one character beyond U+FFFF,
  // which a QString holds as a surrogate pair.
  cases.push_back({QStringLiteral("non-ascii.xml"),
                   WithFirstText(base(), QStringLiteral("Description"),
                                 QString::fromUtf8("Müller Straße ÄÖÜ € \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xA6"))});
  cases.push_back({QStringLiteral("whitespace.xml"),
                   ReplaceFirst(base(), QStringLiteral("<InvoiceProperties>"), QStringLiteral("<InvoiceProperties>\n   \t"))});
  return cases;
}

class DocumentCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, so neither test sees the other's rows. A skip
    // here also keeps the test body from running.
    warehouse_ = std::make_unique<road::TRoadWarehouse>();
    if (const QStringList missing = warehouse_->MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  }
  QString Golden(const char* Name) const {
    return QStringLiteral(DOVRIN_ROAD_SOURCE "/tests/golden/") + QLatin1String(Name);
  }
  std::unique_ptr<road::TRoadWarehouse> warehouse_;
};

TEST_F(DocumentCopies, ValidationWithAutoFillLeavesTheDocumentsAsBefore) {
  road::TRoadWarehouse& w = *warehouse_;
  TReportingDocumentGenerator generator(kSeed);
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  QString report;
  TLog log;
  for (const TCase& c : Cases(generator)) {
    TReportingDocument document;
    document.SetXMLFileName(c.Name);
    QString outcome;
    try {
      document.LoadFromXMLString(c.XML);
      outcome = QString::number(ValidateContent(document, &log, nullptr, &w.Module()));
    } catch (const Exception& e) {
      // A refusal is part of the expected output, not a failure: its message takes the place of
      // the result number and the loop goes on.
      outcome = QStringLiteral("refused: ") + e.Message();
    }
    report += QStringLiteral("=== %1: %2\n").arg(c.Name, outcome);
    // This also runs after a refusal, so whatever document was loaded by then is reported too.
    if (const auto root = document.GetInterface()) report += root->OwnerDocument()->XML();
  }
  report += QStringLiteral("=== findings\n") + w.Findings().join(u'\n') + u'\n';
  dovrin::test::ExpectMatchesGoldenBytes(Golden("document_copies_autofill.txt"), report.toUtf8());
}

TEST_F(DocumentCopies, TheRoadStoresTheSameRowsAsBefore) {
  road::TRoadWarehouse& w = *warehouse_;
  TReportingDocumentGenerator generator(kSeed);
  w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  for (const TCase& c : Cases(generator)) {
    TGeneratedDocument queued;
    queued.XML = c.XML;
    queued.ReporterCode = generator.Reporter().Code;
    ASSERT_TRUE(w.Queue(queued, c.Name));
  }
  // All cases are queued before this single run, whose counts and refusals are checked through the
  // golden file alone.
  const road::TInboxRun run = w.ProcessInbox();
  QString report = QStringLiteral("claimed %1, stored %2\n").arg(run.Claimed).arg(run.Stored);
  report += run.NotStored.join(u'\n') + u'\n';
  report += w.StoredRows();
  dovrin::test::ExpectMatchesGoldenBytes(Golden("document_copies_road_rows.txt"), report.toUtf8());
}

}  // namespace
