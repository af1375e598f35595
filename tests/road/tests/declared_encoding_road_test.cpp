// A document whose text declares a single-byte encoding is stored with the characters it holds:
// the inbox keeps the document as text, and every read of that text (claim, validation with
// auto-fill, store) takes it as characters, whatever its declaration names and however far into
// the text a line lies. What is stored is read back from the warehouse file with SQLite's own
// library.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

#include "tests/road/road_warehouse.h"
#include "tests/support/qt_printers.h"
#include "tests/support/reporting_document_generator.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 6464;

// The descriptions of the stored invoice lines, in the order of their rows.
QStringList StoredDescriptions(const QString& File) {
  QStringList descriptions;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << File.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return descriptions;
  }
  sqlite3_stmt* statement = nullptr;
  const char* sql = "SELECT Description FROM [Invoice Lines] ORDER BY ID";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW)
      descriptions << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return descriptions;
}

// A document of nine lines described "Müller Straße 1" to "9", declared in each single-byte
// encoding a reporting document comes in, of about 6,700 bytes, so that its last four lines lie
// beyond the first 4,000: each line is stored with its description as given, also where the text
// begins with U+FEFF, the character a byte-order mark of UTF-8 is read as (a text has no bytes
// whose mark could contradict its declaration).
TEST(DeclaredEncodingRoad, AnInboxDocumentDeclaringASingleByteEncodingIsStoredAsGiven) {
  for (const auto& [encoding, marked] : {std::pair{"ISO-8859-1", false}, std::pair{"windows-1252", false},
                                         std::pair{"ISO-8859-15", false}, std::pair{"ISO-8859-1", true},
                                         std::pair{"windows-1252", true}, std::pair{"ISO-8859-15", true}}) {
    SCOPED_TRACE(marked ? "after U+FEFF" : "");
    road::TRoadWarehouse w;
    if (const QStringList missing = w.MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
    TReportingDocumentGenerator generator(kSeed);
    generator.SetPlainDocuments(true);
    w.AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
    TGeneratedDocument document = generator.Next(9);
    ASSERT_EQ(document.Lines.size(), 9u);
    QStringList given;
    for (std::size_t i = 0; i < document.Lines.size(); ++i) {
      const QString description = QStringLiteral("M\u00FCller Stra\u00DFe %1").arg(i + 1);
      // As the generator's DOM writes the text.
      QString written = document.Lines[i].Description;
      written.replace(u'&', QStringLiteral("&amp;"))
          .replace(u'<', QStringLiteral("&lt;"))
          .replace(u'>', QStringLiteral("&gt;"));
      const QString from = QStringLiteral("<Description>%1</Description>").arg(written);
      const qsizetype at = document.XML.indexOf(from);
      ASSERT_GE(at, 0) << encoding << ": line " << i + 1;
      document.XML.replace(at, from.size(), QStringLiteral("<Description>%1</Description>").arg(description));
      given << description;
    }
    const qsizetype declarationEnd = document.XML.indexOf(QStringLiteral("?>"));
    ASSERT_TRUE(document.XML.startsWith(QStringLiteral("<?xml")) && declarationEnd > 0) << encoding;
    document.XML.replace(0, declarationEnd + 2,
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1String(encoding)));
    ASSERT_GT(document.XML.toUtf8().indexOf(given.at(5).toUtf8()), 4000) << encoding;
    if (marked) document.XML.prepend(QChar(0xFEFF));

    ASSERT_TRUE(w.Queue(document, QStringLiteral("declared.xml"))) << encoding;
    const road::TInboxRun run = w.ProcessInbox();
    ASSERT_EQ(run.Stored, 1) << encoding << ": " << run.NotStored.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(StoredDescriptions(w.FileName()), given) << encoding;
  }
}

}  // namespace
