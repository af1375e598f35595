// Documents that auto-fill sends back to the database inbox with a new transaction date at a line
// after the first: the reporter dates its Belgian purchases by their tax date, or by their
// clearing, and the document's first line is a Dutch one. The copy that comes back is completed
// from its first line like the document as it was delivered: every line has its VAT-return rows,
// as many as the country tables give (worked out here apart from the engine), and the document is
// stored with "Do XML Schema Validation" off and on. A document whose lines want two different
// dates fails with its finding instead of going round the inbox for ever.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <set>
#include <tuple>

#include "foundation/reporting_settings_catalogue.h"
#include "foundation/reporting_types.h"
#include "tests/road/expected_return_boxes.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/qt_printers.h"
#include "tests/support/reporting_document_generator.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

using dovrin::test::TGeneratedDocument;
using dovrin::test::TReportingDocumentGenerator;

constexpr unsigned kSeed = 9137;

// The purchase of the example: a Dutch line first, then two Belgian ones.
const QStringList kExampleCodes = {QStringLiteral("NLP06"), QStringLiteral("BEP06"), QStringLiteral("BEP21")};

// The first generated domestic purchase invoice in one currency with the example's VAT codes.
TGeneratedDocument ExamplePurchase(TReportingDocumentGenerator& Generator) {
  for (int tries = 0; tries < 20000; ++tries) {
    TGeneratedDocument d = Generator.Next(3);
    if (d.Sale || d.DocumentType != 1 || d.Partner.Country != QLatin1String("BE") || d.Currencies.size() != 1) continue;
    QStringList codes;
    for (const auto& line : d.Lines) codes << line.VATCode;
    if (codes == kExampleCodes) return d;
  }
  ADD_FAILURE() << "the generator gave no purchase with the example's VAT codes";
  return {};
}

// The date a week later, in the same quarter for the generated dates of January and February.
QString WeekLater(const QString& Date) {
  return QDate::fromString(Date, Qt::ISODate).addDays(7).toString(Qt::ISODate);
}

// The document as an SAP extract (a reference with its SAP document type) that carries its tax
// date in its transaction date's attribute.
QString WithTaxDate(const TGeneratedDocument& D, const QString& TaxDate) {
  QString xml = D.XML;
  xml.insert(xml.indexOf(QLatin1String("<InvoiceLines>")),
             QStringLiteral("<AdditionalDocumentReference ReferenceType=\"FIDocument\" SAPDocumentType=\"KR\" "
                            "ReferenceDocument=\"5100000123\">5100000123</AdditionalDocumentReference>"));
  return xml.replace(QLatin1String("<TransactionDate>"),
                     QStringLiteral("<TransactionDate AdditionalTransactionDate=\"%1\">").arg(TaxDate));
}

// The document with the data of the payment that cleared it.
QString WithClearing(const TGeneratedDocument& D, const QString& ClearingDate) {
  QString xml = D.XML;
  return xml.insert(xml.indexOf(QLatin1String("<InvoiceLines>")),
                    QStringLiteral("<AdditionalDocumentReference ReferenceType=\"Clearing\" ClearingDocumentNumber="
                                   "\"1500000042\" ClearingDocumentDate=\"%1\" ClearingDocumentPayementMethod=\"1\">"
                                   "1500000042</AdditionalDocumentReference>")
                        .arg(ClearingDate));
}

// The VAT-return rows that the document's lines give: for each line, one per box of its VAT
// code's combination in the country table, a box that a line reaches twice written once.
int ExpectedVATReturnRows(const TGeneratedDocument& D, const QDate& Day) {
  const road::TCountryBoxTables tables(QStringLiteral(DOVRIN_TABLES_DIR));
  int rows = 0;
  for (const auto& line : D.Lines) {
    const road::TRoadVATCode* code = road::FindRoadVATCode(line.VATCode);
    if (!code) {
      ADD_FAILURE() << "no set-up for " << line.VATCode.toStdString();
      continue;
    }
    QStringList basis, vat;
    EXPECT_TRUE(tables.Boxes(code->Country, code->InvoiceCombination, Day, basis, vat)) << line.VATCode.toStdString();
    std::set<std::tuple<QString, bool, int>> boxes;
    auto add = [&](const QString& Item, bool VATBox) {
      const qsizetype at = Item.indexOf(u'=');
      QString name = Item.left(at).remove(u' ');
      if (name.startsWith(u'-')) name.remove(0, 1);
      if (name.isEmpty()) return;
      const int boxCode = Item.mid(at + 1).toInt();
      const int period = boxCode % 10 == 5 || boxCode == 0 ? 1 : boxCode % 10;
      boxes.insert({name, VATBox, period});
    };
    for (const QString& item : basis) add(item, false);
    for (const QString& item : vat) add(item, true);
    rows += static_cast<int>(boxes.size());
  }
  return rows;
}

// What the warehouse file holds of the documents with the invoice number, read with SQLite's own
// library beside the engine's connection.
struct TStoredDocument {
  int Documents = 0;
  QString TransactionDate;      // yyyy-mm-dd, of the last of them
  QString IncomingPostingDate;  // yyyy-mm-dd
  int VATReturnRows = 0;
  int LinesWithRows = 0;  // invoice lines with at least one VAT-return row
};

QString DayText(sqlite3_stmt* Statement, int Column) {
  if (sqlite3_column_type(Statement, Column) == SQLITE_NULL) return QString();
  if (sqlite3_column_type(Statement, Column) == SQLITE_TEXT)
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Statement, Column))).left(10);
  // A day serial: days from 1899-12-30.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(sqlite3_column_double(Statement, Column))).toString(Qt::ISODate);
}

TStoredDocument Stored(const QString& File, const QString& InvoiceNumber) {
  TStoredDocument stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << File.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return stored;
  }
  const QByteArray number = InvoiceNumber.toUtf8();
  auto run = [&](const char* Sql, const std::function<void(sqlite3_stmt*)>& Row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, Sql, -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << Sql << ": " << sqlite3_errmsg(db);
      return;
    }
    sqlite3_bind_text(statement, 1, number.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) Row(statement);
    sqlite3_finalize(statement);
  };
  run("SELECT d.[Transaction Date], d.IncomingPostingDate FROM Documents d JOIN [Invoice Properties] p "
      "ON p.[Document ID] = d.ID WHERE p.[Invoice Number] = ?1 ORDER BY d.ID",
      [&](sqlite3_stmt* s) {
        ++stored.Documents;
        stored.TransactionDate = DayText(s, 0);
        stored.IncomingPostingDate = DayText(s, 1);
      });
  run("SELECT COUNT(*), COUNT(DISTINCT r.ProducedByInvoiceLineID) FROM [VAT Returns] r JOIN [Invoice Properties] p "
      "ON p.[Document ID] = r.[Document ID] WHERE p.[Invoice Number] = ?1",
      [&](sqlite3_stmt* s) {
        stored.VATReturnRows = sqlite3_column_int(s, 0);
        stored.LinesWithRows = sqlite3_column_int(s, 1);
      });
  sqlite3_close(db);
  return stored;
}

// The road of a reporter in Belgium and the Netherlands whose Belgian purchase codes date their
// documents as Clearance says (0 the transaction date, 1 the clearing date, 2 the invoice date),
// with the schema check on or off.
std::unique_ptr<road::TRoadWarehouse> NewRoad(TReportingDocumentGenerator& Generator, bool SchemaCheck,
                                              int BEP06Clearance = 0, int BEP21Clearance = 0) {
  auto road = std::make_unique<road::TRoadWarehouse>();
  road->AddReporter(Generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  road->Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = %1 WHERE VATCode = 'BEP06'").arg(BEP06Clearance));
  road->Module().ExecuteQuery(
      QStringLiteral("UPDATE ReportingCombinations SET DocumentClearance = %1 WHERE VATCode = 'BEP21'").arg(BEP21Clearance));
  NoteReportingCombinationsChanged();
  road->SetSetting(rsDoXMLSchemaValidation, SchemaCheck ? QStringLiteral("1") : QStringLiteral("0"));
  return road;
}

bool SkipWithoutTheRoad(road::TRoadWarehouse& w) {
  const QStringList missing = w.MissingParts();
  if (missing.isEmpty()) return false;
  std::cout << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString() << "\n";
  return true;
}

TReportingDocumentGenerator FirstMonths() {
  TReportingDocumentGenerator generator(kSeed);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 4), QDate(2021, 2, 26));
  return generator;
}

// The document goes round once: the first run stops at its Belgian line and sends it back with
// the new date, the second stores it with every line's rows.
void ExpectStoredWhole(road::TRoadWarehouse& Road, const TGeneratedDocument& D, const QString& Name,
                       const QString& NewDate) {
  ASSERT_TRUE(Road.Queue(D, Name));
  const road::TInboxRun run = Road.ProcessInbox(QStringLiteral("ROAD"), 10);
  EXPECT_EQ(run.Claimed, 2);
  EXPECT_EQ(run.Stopped, 1);
  EXPECT_EQ(run.Stored, 1);
  // The run that sent it back left no finding.
  EXPECT_EQ(run.NotStored, QStringList{Name + QStringLiteral(": ")});
  const TStoredDocument stored = Stored(Road.FileName(), D.InvoiceNumber);
  EXPECT_EQ(stored.Documents, 1);
  EXPECT_EQ(stored.TransactionDate, NewDate);
  // The date the document came in with stays its incoming posting date.
  EXPECT_EQ(stored.IncomingPostingDate, D.TransactionDate);
  EXPECT_EQ(stored.LinesWithRows, 3);
  EXPECT_EQ(stored.VATReturnRows, ExpectedVATReturnRows(D, QDate::fromString(NewDate, Qt::ISODate)));
}

TEST(RedeliveryRoad, ADocumentDatedByItsTaxDateAtALaterLineIsStoredWithEveryLine) {
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "with the schema check" : "without the schema check");
    TReportingDocumentGenerator generator = FirstMonths();
    const auto road = NewRoad(generator, check);
    if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
    road->SetSetting(rsCompCountryCombinationForTaxDateUse, generator.Reporter().Code + QStringLiteral("-BE"));
    road->SetSetting(rsParseAdditionalTransactionDateFromDocHeadText, QStringLiteral("0"));
    TGeneratedDocument document = ExamplePurchase(generator);
    ASSERT_FALSE(document.XML.isEmpty());
    const QString taxDate = WeekLater(document.TransactionDate);
    document.XML = WithTaxDate(document, taxDate);
    ExpectStoredWhole(*road, document, QStringLiteral("tax date.xml"), taxDate);
  }
}

TEST(RedeliveryRoad, ADocumentDatedByItsClearingAtALaterLineIsStoredWithEveryLine) {
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "with the schema check" : "without the schema check");
    TReportingDocumentGenerator generator = FirstMonths();
    const auto road = NewRoad(generator, check, cdClearingDate, cdClearingDate);
    if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
    TGeneratedDocument document = ExamplePurchase(generator);
    ASSERT_FALSE(document.XML.isEmpty());
    const QString clearingDate = WeekLater(document.TransactionDate);
    document.XML = WithClearing(document, clearingDate);
    ExpectStoredWhole(*road, document, QStringLiteral("clearing.xml"), clearingDate);
  }
}

// One Belgian line is dated by its clearing, the other by its invoice date: no date satisfies
// both, and the document fails with the finding of its lines' dates.
TEST(RedeliveryRoad, LinesThatWantDifferentDatesFailInsteadOfGoingRoundAgain) {
  TReportingDocumentGenerator generator = FirstMonths();
  const auto road = NewRoad(generator, false, cdClearingDate, cdInvoiceDate);
  if (SkipWithoutTheRoad(*road)) GTEST_SKIP();
  TGeneratedDocument document = ExamplePurchase(generator);
  ASSERT_FALSE(document.XML.isEmpty());
  document.XML = WithClearing(document, WeekLater(document.TransactionDate));
  ASSERT_TRUE(road->Queue(document, QStringLiteral("two dates.xml")));
  const road::TInboxRun run = road->ProcessInbox(QStringLiteral("ROAD"), 10);
  EXPECT_EQ(run.Claimed, 2);
  EXPECT_EQ(run.Failed, 1);
  // The first run sends it back dated at its clearing and leaves no finding; the second finds the
  // other line's date (besides the warnings of the partner's VAT number).
  ASSERT_EQ(run.NotStored.size(), 2);
  EXPECT_EQ(run.NotStored[0], QStringLiteral("two dates.xml: "));
  EXPECT_EQ(run.NotStored[1].count(QLatin1String("Conflicting transaction dates for different lines.")), 1)
      << run.NotStored[1].toStdString();
  EXPECT_EQ(Stored(road->FileName(), document.InvoiceNumber).Documents, 0);
  // Nothing is left waiting in the inbox.
  EXPECT_EQ(road->ProcessInbox(QStringLiteral("ROAD"), 1).Claimed, 0);
}

}  // namespace
