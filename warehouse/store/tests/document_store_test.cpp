// Storing a reporting document on a real warehouse file: the rows read back equal the
// document's values, every refusal and every failure leaves the warehouse as it was with one
// error-log row, and the rules of the invoice, box and ledger rows.

#include "warehouse/store/document_store.h"

#include "foundation/log.h"
#include "foundation/program_folders.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/document_store_fixture.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>

#include <numeric>
#include <set>

using namespace warehouse_test;
using store_test::Row;

namespace {

using store_test::BaseDocument;
using store_test::Replace;

// The empty subclass gives the tests below their suite name; m, doc, reporter, Store() and
// Snapshot() come from the fixture base.
class DocumentStore : public store_test::StoreFixture {};

// Twenty documents are stored one after another in the same warehouse, so each query filters on
// the document or on its header. Rows are read in ID order and compared with the generator's lists
// position by position, which makes the order of insertion part of what is checked.
TEST_F(DocumentStore, GeneratedDocumentReadsBackWithItsValues) {
  dovrin::test::TReportingDocumentGenerator generator(20211);
  // The statistics and listings are optional in a generated document, and a loop over an empty
  // list checks nothing. These sums prove at the end that each kind did occur.
  size_t intrastat = 0, extrastat = 0, salesListing = 0, customerListing = 0;
  for (int n = 0; n < 20; ++n) {
    const dovrin::test::TGeneratedDocument g = generator.Next(10);
    intrastat += g.Intrastat.size();
    extrastat += g.Extrastat.size();
    salesListing += g.SalesListing.size();
    customerListing += g.CustomerListing.size();
    // Store gives the refusal text and an empty string on success. The check has to stop the test,
    // because everything after it reads the rows of this document.
    ASSERT_EQ(Store(g.XML), QString()) << n;
    // Earlier documents stay in the table, so the highest ID is that of the document just stored.
    const int id = Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM Documents")).toInt();
    TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(
        QStringLiteral("SELECT [User ID], [Transaction Date], UUID, ParentDocumentID, DatabaseVersion, SituationData "
                       "FROM Documents WHERE ID = %1").arg(id));
    EXPECT_EQ(q->Fields(0).AsInteger(), reporter);
    EXPECT_EQ(q->Fields(1).AsDateTime(), DateToSerial(QDate::fromString(g.TransactionDate, Qt::ISODate)));
    EXPECT_EQ(q->Fields(2).AsString(), g.UUID);
    // The parent ID that documents stored through the fixture carry; a refused one shows the same
    // number in ParentFileID of its error row.
    EXPECT_EQ(q->Fields(3).AsInteger(), 17);
    EXPECT_EQ(q->Fields(4).AsInteger(), TargetDatabaseVersion);
    EXPECT_EQ(q->Fields(5).AsString(), g.XML);
    q->Close();

    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT ID, [Invoice Number], [Invoice Date], [Supplier ID], [Customer ID], Currency, [Total Value excl VAT], "
        "[Total Value], [Extra Currency], [Total Value excl VAT 2], DocumentType FROM [Invoice Properties] WHERE [Document ID] = %1").arg(id));
    ASSERT_EQ(q->RecordCount(), 1);
    // The invoice lines refer to this ID. It is kept in a variable because q is closed and pointed
    // at another result before the lines are read.
    const int header = q->Fields(0).AsInteger();
    EXPECT_EQ(q->Fields(1).AsString(), g.InvoiceNumber);
    EXPECT_EQ(q->Fields(2).AsDateTime(), DateToSerial(QDate::fromString(g.InvoiceDate, Qt::ISODate)));
    // The partner is looked up by its code. Without such a company toInt gives 0, which the next
    // check rejects.
    const int partner = Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = '%1'").arg(g.Partner.Code)).toInt();
    EXPECT_GT(partner, 0);
    // The reporter is the supplier of a sale and the customer of a purchase; the partner takes the
    // other side.
    EXPECT_EQ(q->Fields(3).AsInteger(), g.Sale ? reporter : partner);
    EXPECT_EQ(q->Fields(4).AsInteger(), g.Sale ? partner : reporter);
    EXPECT_EQ(q->Fields(5).AsString(), g.Currencies[0]);
    EXPECT_DOUBLE_EQ(q->Fields(6).AsFloat(), g.TotalsExclVAT[0]);
    EXPECT_DOUBLE_EQ(q->Fields(7).AsFloat(), g.Totals[0]);
    // With a single currency value(1) gives an empty string instead of running past the list, so
    // this line also proves that no extra currency was stored.
    EXPECT_EQ(q->Fields(8).AsString(), g.Currencies.value(1));
    // The list of totals has a second entry only with a second currency; indexing it without this
    // condition would run past its end.
    if (g.Currencies.size() > 1) {
      EXPECT_DOUBLE_EQ(q->Fields(9).AsFloat(), g.TotalsExclVAT[1]);
    }
    EXPECT_EQ(q->Fields(10).AsInteger(), g.DocumentType);
    q->Close();

    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT ID, Description, [Value Excl VAT], [Value VAT], [Value Excl VAT 2], [Applied VAT Rate], LineVATCode, Flow, "
        "Quantity, TransactionType, CountryMainTransaction FROM [Invoice Lines] WHERE [Invoice properties ID] = %1 ORDER BY ID").arg(header));
    ASSERT_EQ(q->RecordCount(), static_cast<int>(g.Lines.size()));
    std::vector<int> lineIDs;
    for (const auto& line : g.Lines) {
      lineIDs.push_back(q->Fields(0).AsInteger());
      EXPECT_EQ(q->Fields(1).AsString(), line.Description);
      EXPECT_DOUBLE_EQ(q->Fields(2).AsFloat(), line.ExclVAT[0]);
      EXPECT_DOUBLE_EQ(q->Fields(3).AsFloat(), line.VAT[0]);
      // A line in one currency must read as 0 in the second value column.
      EXPECT_DOUBLE_EQ(q->Fields(4).AsFloat(), line.ExclVAT.size() > 1 ? line.ExclVAT[1] : 0.0);
      EXPECT_DOUBLE_EQ(q->Fields(5).AsFloat(), line.Rate);
      EXPECT_EQ(q->Fields(6).AsString(), line.VATCode);
      // Flow is stored as a number: 2 for IN, 1 for the other direction.
      EXPECT_EQ(q->Fields(7).AsInteger(), line.Flow == QLatin1String("IN") ? 2 : 1);
      EXPECT_DOUBLE_EQ(q->Fields(8).AsFloat(), line.Quantity);
      EXPECT_EQ(q->Fields(9).AsString(), line.FlowType);
      EXPECT_EQ(q->Fields(10).AsString(), line.Country);
      // The record count was asserted before the loop, so moving on once per expected line cannot
      // pass the last row.
      q->Next();
    }
    q->Close();

    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT Country, [Box Name], [Box Value], [Box Type], DeclarationType, ProducedByVATCode, ProducedByInvoiceLineID "
        "FROM [VAT Returns] WHERE [Document ID] = %1 ORDER BY ID").arg(id));
    ASSERT_EQ(q->RecordCount(), static_cast<int>(g.Boxes.size()));
    for (const auto& box : g.Boxes) {
      EXPECT_EQ(q->Fields(0).AsString(), box.Country);
      EXPECT_EQ(q->Fields(1).AsString(), box.BoxName);
      EXPECT_DOUBLE_EQ(q->Fields(2).AsFloat(), box.Value);
      // Box type B is stored as 0, the other type as 1.
      EXPECT_EQ(q->Fields(3).AsInteger(), box.BoxType == QLatin1String("B") ? 0 : 1);
      EXPECT_EQ(q->Fields(4).AsInteger(), 1);
      EXPECT_EQ(q->Fields(5).AsString(), box.VATCode);
      EXPECT_EQ(q->Fields(6).AsInteger(), lineIDs[box.Line - 1]);
      q->Next();
    }
    q->Close();

    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT Country, [Ledger Type], ProducedByInvoiceLineID FROM Ledgers WHERE [Document ID] = %1 ORDER BY ID").arg(id));
    ASSERT_EQ(q->RecordCount(), static_cast<int>(g.Ledgers.size()));
    for (const auto& ledger : g.Ledgers) {
      EXPECT_EQ(q->Fields(0).AsString(), ledger.Country);
      // Ledger type S is stored as 1, the other type as 2.
      EXPECT_EQ(q->Fields(1).AsInteger(), ledger.Type == QLatin1String("S") ? 1 : 2);
      EXPECT_EQ(q->Fields(2).AsInteger(), lineIDs[ledger.Line - 1]);
      q->Next();
    }
    q->Close();

    // Every goods line of an invoice line sits under the Intrastat row that names its line.
    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT i.Country, i.ProducedByInvoiceLineID, l.[Invoice Line ID], l.[Intrastat Code], l.[Commercial Value], l.Quantity1, "
        "i.[Reporting Type] FROM Intrastat i INNER JOIN [Intrastat Lines] l ON l.[Intrastat ID] = i.ID WHERE i.[Document ID] = %1 "
        "ORDER BY i.ID").arg(id));
    // The inner join drops an Intrastat row that has no goods line and repeats one that has
    // several, so the count checks the pairing as well as the number of rows.
    ASSERT_EQ(q->RecordCount(), static_cast<int>(g.Intrastat.size()));
    for (const auto& s : g.Intrastat) {
      EXPECT_EQ(q->Fields(0).AsString(), s.Country);
      EXPECT_EQ(q->Fields(1).AsInteger(), lineIDs[s.Line - 1]);
      EXPECT_EQ(q->Fields(2).AsInteger(), lineIDs[s.Line - 1]);
      EXPECT_EQ(q->Fields(3).AsString(), s.Code);
      EXPECT_DOUBLE_EQ(q->Fields(4).AsFloat(), s.Value);
      // The first quantity of a goods line is the net mass of the invoice line that produced it.
      EXPECT_DOUBLE_EQ(q->Fields(5).AsFloat(), g.Lines[s.Line - 1].NetMass);
      // The reporting type follows the side of the invoice: 1 for a sale, 2 for a purchase.
      // Direction in Extrastat uses the same numbers.
      EXPECT_EQ(q->Fields(6).AsInteger(), g.Sale ? 1 : 2);
      q->Next();
    }
    q->Close();
    q = m->ExecuteQueryAndOpenDataSet(QStringLiteral(
        "SELECT x.[Extrastat Country], x.ProducedByInvoiceLineID, l.[Extrastat Code], l.[Commercial Value], x.Direction FROM Extrastat x "
        "INNER JOIN [Extrastat Lines] l ON l.[Extrastat ID] = x.ID WHERE x.[Document ID] = %1 ORDER BY x.ID").arg(id));
    ASSERT_EQ(q->RecordCount(), static_cast<int>(g.Extrastat.size()));
    for (const auto& s : g.Extrastat) {
      EXPECT_EQ(q->Fields(0).AsString(), s.Country);
      EXPECT_EQ(q->Fields(1).AsInteger(), lineIDs[s.Line - 1]);
      EXPECT_EQ(q->Fields(2).AsString(), s.Code);
      EXPECT_DOUBLE_EQ(q->Fields(3).AsFloat(), s.Value);
      EXPECT_EQ(q->Fields(4).AsInteger(), g.Sale ? 1 : 2);
      q->Next();
    }
    q->Close();
    // Both listings have the columns read here, so one loop serves them, with the table name put
    // between the brackets of the query.
    for (const auto& [table, lines] : {std::pair{"Quarterly Sales Listing", &g.SalesListing}, std::pair{"Customer Listing", &g.CustomerListing}}) {
      q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT Country, [VAT Number Customer], ProducedByInvoiceLineID FROM [%1] "
                                                       "WHERE [Document ID] = %2 ORDER BY ID").arg(QLatin1String(table)).arg(id));
      ASSERT_EQ(q->RecordCount(), static_cast<int>(lines->size())) << table;
      for (const auto& s : *lines) {
        EXPECT_EQ(q->Fields(0).AsString(), s.Country);
        EXPECT_EQ(q->Fields(1).AsString(), s.VATNumber);
        EXPECT_EQ(q->Fields(2).AsInteger(), lineIDs[s.Line - 1]);
        q->Next();
      }
      q->Close();
    }
    // The amounts are compared as a total, since the loop above reads only country, VAT number and
    // line. SUM over no rows is NULL, hence the condition; EXPECT_DOUBLE_EQ allows for the last
    // bits of the addition.
    if (!g.SalesListing.empty()) {
      EXPECT_DOUBLE_EQ(Scalar(*m, QStringLiteral("SELECT SUM(Amount) FROM [Quarterly Sales Listing] WHERE [Document ID] = %1").arg(id)).toDouble(),
                       std::accumulate(g.SalesListing.begin(), g.SalesListing.end(), 0.0, [](double t, const auto& s) { return t + s.Value; }));
    }
    // One reconciliation row per invoice line and country of its boxes.
    std::set<std::pair<int, QString>> reconciled;
    for (const auto& box : g.Boxes) reconciled.insert({box.Line, box.Country});
    EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Reconciliation WHERE DocumentID = %1").arg(id)).toInt(),
              static_cast<int>(reconciled.size()));
  }
  // The log was never emptied in this test, so a zero here covers all twenty documents.
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 0);
  // The documents carried every kind of statistics and listing line.
  EXPECT_GT(intrastat, 0u);
  EXPECT_GT(extrastat, 0u);
  EXPECT_GT(salesListing, 0u);
  EXPECT_GT(customerListing, 0u);
}

// Checks the generator and not the store: its documents must be valid against the schema and
// varied enough, or the tests that feed them to the store would prove little. Nothing is written
// to the warehouse.
TEST_F(DocumentStore, GeneratedDocumentsFollowTheSchemaOfTheFormat) {
  dovrin::test::TReportingDocumentGenerator generator(7);
  TDomSchemaCache schemas;
  // The schema is read from the program folder, so ReportingDocument.xsd has to lie there when the
  // tests run.
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  QSet<QString> countries;
  int credits = 0, seconds = 0, intrastat = 0;
  for (int n = 0; n < 40; ++n) {
    const dovrin::test::TGeneratedDocument g = generator.Next(10);
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(g.XML));
    // Validate reports its outcome in the returned error; code 0 means that the document is valid,
    // and the reason is shown otherwise.
    const TDomParseError error = schemas.Validate(dom);
    EXPECT_EQ(error.ErrorCode, 0) << error.Reason.toStdString();
    for (const auto& box : g.Boxes) countries.insert(box.Country);
    // A comparison adds 1 or 0, so each of these sums counts the documents or lines for which it
    // holds. Document types from 2 upwards count as credits.
    credits += g.DocumentType >= 2;
    seconds += g.Currencies.size() > 1;
    for (const auto& line : g.Lines) intrastat += !line.IntrastatCode.isEmpty();
  }
  // The boxes of all forty documents together must name exactly these two countries. A generator
  // that learns another country needs this set extended.
  EXPECT_EQ(countries, (QSet<QString>{"BE", "NL"}));
  EXPECT_GT(credits, 0);
  EXPECT_GT(seconds, 0);
  EXPECT_GT(intrastat, 0);
  // The same seed gives the same documents.
  EXPECT_EQ(dovrin::test::TReportingDocumentGenerator(7).Next(10).XML, dovrin::test::TReportingDocumentGenerator(7).Next(10).XML);
}

// Fails the first statement of the store, then the second, and so on until the store passes
// every statement: each failure must leave no row of the document and one error row. A scanned
// file named by the document stays in the documents inbox until the document is committed; a
// failing attachment insert alone does not stop the store (the document is then committed
// without it and the file stays). The number of statements the successful store ran.
int InjectFailuresUntilStored(store_test::StoreFixture& f, const QString& xml, const QString& scannedFile) {
  // k is the statement to fail in this round, n the number of statements run so far in it. With k
  // = 3 two statements pass and the third throws; if n never reaches k, nothing fails.
  int k = 0, n = 0;
  for (;;) {
    ++k;
    EXPECT_LT(k, 600) << "the store never succeeded";
    // EXPECT_LT only records the failure. The return is what ends the loop, and ASSERT_LT is no
    // alternative in a function that returns a value.
    if (k >= 600) return n;
    // Emptying the log each round lets the checks below expect exactly one error row. It is done
    // before the hook is set, so it is not counted as a statement of the store.
    Exec(*f.m, QStringLiteral("DELETE FROM [Error Log]"));
    const auto before = f.Snapshot();
    n = 0;
    QString failed;
    f.m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
      // The test is for equality, so just one statement per round fails. The rollback and the
      // insert of the error row come later in the same round and must be able to run.
      if (++n == k) {
        failed = sql;
        throw EADOError(QStringLiteral("Injected failure of statement %1").arg(k));
      }
    });
    const QString message = f.Store(xml);
    // The hook goes before anything is checked: the queries of the checks would be counted too and
    // could fail, and the hook refers to variables that end with this round.
    f.m->EngineWarehouseConnection().SetStatementHook({});
    // Success counts only when no statement was made to fail. If the store runs 25 statements,
    // rounds 1 to 25 each fail one, and round 26 passes them all and returns 25.
    if (message.isEmpty() && failed.isEmpty()) return n;
    // The store reported success although a statement failed. That is allowed for the attachment
    // insert alone; another statement here means that a failure was swallowed.
    if (message.isEmpty()) {
      EXPECT_TRUE(failed.startsWith(QStringLiteral("Insert into Attachments"))) << k << " went unnoticed: " << failed.toStdString();
      EXPECT_EQ(store_test::Count(*f.m, QStringLiteral("Attachments")), 0) << k;
      if (!scannedFile.isEmpty()) {
        EXPECT_TRUE(QFile::exists(scannedFile)) << k;
      }
      // This document was committed, so its rows are removed by hand. Otherwise the next failing
      // round would find them and its check for zero document rows would not hold.
      for (const char* table : store_test::kDocumentTables) Exec(*f.m, QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
      continue;
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Document Not Stored: "))) << k << ": " << message.toStdString();
    EXPECT_EQ(f.DocumentRows(), 0) << k << " " << failed.toStdString();
    EXPECT_EQ(store_test::Count(*f.m, QStringLiteral("Error Log")), 1) << k;
    // An open transaction would take in the statements of the next round and hide whether this one
    // was really undone.
    EXPECT_FALSE(f.m->EngineWarehouseConnection().InTransaction()) << k;
    if (!scannedFile.isEmpty()) {
      EXPECT_TRUE(QFile::exists(scannedFile)) << k << " " << failed.toStdString();
    }
    const auto after = f.Snapshot();
    // Comparing the fingerprint of each table finds changes outside the document's own tables as
    // well. The exceptions are sqlite_sequence, where SQLite keeps its AUTOINCREMENT counters, and
    // the tables that may change for the reason given below.
    for (const auto& [table, fingerprint] : before) {
      // The error row is new; the parties are stored before the document's transaction.
      if (table == QLatin1String("Error Log") || table == QLatin1String("sqlite_sequence") ||
          table == QLatin1String("Companies") || table == QLatin1String("VAT Numbers"))
        continue;
      // at() throws when the table is missing from the second snapshot, so a table that
      // disappeared does not go unnoticed.
      EXPECT_EQ(after.at(table), fingerprint) << k << " " << table.toStdString();
    }
  }
}

// Runs the injection with a generated document and no scanned file. The failing rounds leave no
// rows, so at the end just the document of the last round is there, with its ten lines.
TEST_F(DocumentStore, AFailingStatementAnywhereLeavesNoRowOfTheDocument) {
  const dovrin::test::TGeneratedDocument g = dovrin::test::TReportingDocumentGenerator(99).Next(10);
  ASSERT_FALSE(g.Boxes.empty());
  // The lower bound guards against a hook that is never called: the first round would then succeed
  // at once with a count of 0.
  EXPECT_GT(InjectFailuresUntilStored(*this, g.XML, QString()), 20);  // many statements, each of which failed once
  EXPECT_EQ(Documents(), 1);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Invoice Lines")), 10);
}

// The same injection with the document that fills the reporting tables and with a scanned file
// waiting in the inbox folder, so that the fate of the file is checked at each failing statement.
TEST_F(DocumentStore, AFailingStatementInAnyReportingRowLeavesNoRowOfTheDocument) {
  store_test::SettingsScope settings;
  // The paths below are made by plain joining, so the folder needs its closing slash.
  const QString inbox = dovrin::test::NewTempFolder(QStringLiteral("inbox")) + u'/';
  settings.Set(rsInboxFolder, inbox);
  ASSERT_TRUE(QDir().mkpath(inbox + QStringLiteral("DocumentsInbox")));
  const QString scanned = inbox + QStringLiteral("DocumentsInbox/scan-0042.pdf");
  QFile file(scanned);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 scanned invoice");
  // Closing writes the buffered bytes out, so the file is complete before the first store sees it.
  file.close();

  InjectFailuresUntilStored(*this, store_test::FullDocument(), scanned);
  // Every kind of row was written once the store went through.
  for (const char* table : store_test::kDocumentTables) {
    // These two tables are left out because this document is not required to fill them.
    if (QLatin1String(table) == QLatin1String("BookingInformation") || QLatin1String(table) == QLatin1String("MossReturn")) continue;
    EXPECT_GT(store_test::Count(*m, QString::fromLatin1(table)), 0) << table;
  }
  // While the store failed, the file had to stay; after the commit it must have left the documents
  // inbox.
  EXPECT_FALSE(QFile::exists(scanned));
}

// Each case changes the valid base document in one respect and must be refused before a row of it
// remains. The error row is checked for the tag at fault and for the paths and parent of the
// document.
TEST_F(DocumentStore, RefusalsAreRecordedAndStoreNothing) {
  const QString base = BaseDocument();
  const QString invoice = QStringLiteral("<InvoiceNumber>INV-2021-0042</InvoiceNumber>");
  // One character over the limit of 255. The message counts the excess and follows its number: 256
  // characters give "1 char too long", 300 give "45 chars too long".
  const QString longNumber = QString(256, u'9');
  // An empty message means that only the common prefix is checked. The tag is the expected Tag
  // Name of the error row; it can be empty even where the message names a tag, as for the line
  // without ValueVAT.
  const struct {
    const char* name;
    QString xml;
    QString message;
    const char* tag;
  } cases[] = {
      {"no UUID", Replace(base, QStringLiteral("<ZarnUUID>{5D1C4A2E-1111-4222-8333-444455556666}</ZarnUUID>"), QString()),
       QStringLiteral("This document has no Zarn UUID"), ""},
      {"date without leading zeros", Replace(base, QStringLiteral("<TransactionDate>2021-05-06"), QStringLiteral("<TransactionDate>2021-5-6")),
       QString(), ""},
      {"invoice number of 256", Replace(base, invoice, QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(longNumber)),
       QStringLiteral("The Invoice Number \"%1\" is 1 char too long (max 255 chars) and will be truncated.").arg(longNumber), ""},
      {"invoice number of 300", Replace(base, invoice, QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(QString(300, u'9'))),
       QStringLiteral("The Invoice Number \"%1\" is 45 chars too long (max 255 chars) and will be truncated.").arg(QString(300, u'9')), ""},
      {"unknown reporter", Replace(base, QStringLiteral("<ReporterID>REP1</ReporterID>"), QStringLiteral("<ReporterID>NOBODY</ReporterID>")),
       QStringLiteral("Unknown User"), "UserID"},
      {"customer data without code",
       Replace(Replace(base, QStringLiteral("<CustomerID>CUST1</CustomerID>"), QStringLiteral("<CustomerID/>")),
               QStringLiteral("<UserID>CUST1</UserID>"), QString()),
       QStringLiteral("CustomerID cannot be a zero-length string."), ""},
      {"customer name too long", Replace(base, QStringLiteral("<Name>Customer One</Name>"), QStringLiteral("<Name>%1</Name>").arg(QString(201, u'n'))),
       QStringLiteral("Invalid CustomerData - "), "CustomerData"},
      {"no invoice values",
       Replace(base, QStringLiteral("<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>150</TotalValueExclVAT><TotalValue>171</TotalValue></InvoiceValues>"), QString()),
       QStringLiteral("No invoice values found"), "InvoiceValues"},
      {"line without VAT", Replace(base, QStringLiteral("<ValueVAT>0</ValueVAT>"), QString()),
       QStringLiteral("Tag \"ValueVAT\" is required! (Rep-1999)"), ""},
      {"box without name", Replace(base, QStringLiteral("<BoxName>03</BoxName>"), QStringLiteral("<BoxName> ?? </BoxName>")),
       QStringLiteral("Invalid VAT Box data"), "BoxName"},
      {"lower-case box type", Replace(base, QStringLiteral("<BoxType>B</BoxType>"), QStringLiteral("<BoxType>b</BoxType>")),
       QStringLiteral("Invalid Box type"), "BoxType"},
      {"box value not a number", Replace(base, QStringLiteral("<BoxValue>21</BoxValue>"), QStringLiteral("<BoxValue>1-2</BoxValue>")),
       QString(), ""},
      {"unknown ledger type", Replace(base, QStringLiteral("<LedgerType>S</LedgerType>"), QStringLiteral("<LedgerType>Q</LedgerType>")),
       QStringLiteral("Invalid reporting type"), ""},
  };
  for (const auto& c : cases) {
    // Each case starts with an empty log, so the count of 1 below belongs to this refusal alone.
    Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    LogCapture log;
    const QString message = Store(c.xml);
    ASSERT_TRUE(message.startsWith(QStringLiteral("Document Not Stored: "))) << c.name << ": " << message.toStdString();
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(message.startsWith(QStringLiteral("Document Not Stored: ") + c.message)) << c.name << ": " << message.toStdString();
    }
    EXPECT_EQ(DocumentRows(), 0) << c.name;
    // COUNT(*) stands beside plain columns, which SQLite allows; with a single row in the table
    // they are the values of that row. An empty table still gives one result row, with a count of
    // 0.
    const QVariantList r = Row(*m, QStringLiteral("SELECT COUNT(*), [Tag Name], [Error Path], [Document Name], ErrorID, ParentFileID FROM [Error Log]"));
    EXPECT_EQ(r.value(0).toInt(), 1) << c.name;
    EXPECT_EQ(r.value(1).toString(), QLatin1String(c.tag)) << c.name;
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("errors/doc.xml")) << c.name;
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("inbox/doc.xml")) << c.name;
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("NoType")) << c.name;
    EXPECT_EQ(r.value(5).toInt(), 17) << c.name;
  }
  // A document without UUID gets one for its error row.
  ASSERT_NE(Store(cases[0].xml), QString());
  // The error row of the last case is still in the log, so the newest row has to be asked for.
  const QString uuid = Row(*m, QStringLiteral("SELECT UUID FROM [Error Log] ORDER BY ID DESC")).value(0).toString();
  // A UUID in braces has 38 characters: 32 hexadecimal digits, 4 hyphens and 2 braces.
  EXPECT_EQ(uuid.size(), 38);
  EXPECT_NE(uuid, QLatin1String(kZeroGUID));
  // An invoice number of 255 characters is stored.
  EXPECT_EQ(Store(Replace(base, invoice, QStringLiteral("<InvoiceNumber>%1</InvoiceNumber>").arg(QString(255, u'9')))), QString());
}

// Without its table the ledger insert fails when the transaction is open and other rows of the
// document have been written, so this covers the rollback, the log lines and the full error row
// together.
TEST_F(DocumentStore, FailureInsideTheTransactionIsLoggedWithItsStatementAndRolledBack) {
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE Ledgers")));
  LogCapture log;
  const QString message = Store(BaseDocument());
  ASSERT_FALSE(message.isEmpty());
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("--- Exception while storing document: ")), 1);
  // The statement logged must be the one that failed, not one that ran afterwards while the
  // failure was handled.
  EXPECT_EQ(log.CountStartingWith(QStringLiteral("--- Last query executed: Insert into Ledgers")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("--- Rolling back")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("StoreReportingDocument commit")), 0);
  EXPECT_EQ(DocumentRows(), 0);
  // The full error row: invoice number, transaction date and the document's XML.
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT [Invoice Number], [Transaction Date], XML FROM [Error Log]"));
  EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("INV-2021-0042"));
  EXPECT_EQ(q->Fields(1).AsDateTime(), EncodeDate(2021, 5, 6));
  // doc is the document of the latest store, so this comparison has to come before the next call
  // of Store.
  EXPECT_EQ(q->Fields(2).AsString(), doc->OriginalXMLString());
  q->Close();

  // A refusal before the transaction logs no exception line.
  LogCapture refusal;
  // An unknown reporter is found before the transaction begins, so the store refuses without the
  // log line that belongs to exceptions inside it.
  ASSERT_FALSE(Store(Replace(BaseDocument(), QStringLiteral("<ReporterID>REP1"), QStringLiteral("<ReporterID>NOBODY"))).isEmpty());
  EXPECT_EQ(refusal.CountStartingWith(QStringLiteral("--- Exception while storing document: ")), 0);
}

// Two cases at the edge: no document at all gives false without an exception or an error row, and
// an empty transaction date is accepted and stored as NULL.
TEST_F(DocumentStore, NullDocumentAndEmptyTransactionDate) {
  LogCapture log;
  EXPECT_FALSE(TDocumentStore(*m).StoreReportingDocument(nullptr, false, 0, 0, false));
  // Only the opening line may be logged, which shows that the call ended before a commit or a
  // rollback.
  EXPECT_EQ(log.lines.filter(QStringLiteral("StoreReportingDocument")), QStringList{"Beginning StoreReportingDocument"});
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 0);

  // The element stays in the document but is empty; this is not the same input as a missing
  // element.
  const QString noDate = Replace(BaseDocument(), QStringLiteral("<TransactionDate>2021-05-06</TransactionDate>"),
                                 QStringLiteral("<TransactionDate/>"));
  EXPECT_EQ(Store(noDate), QString());
  EXPECT_TRUE(Row(*m, QStringLiteral("SELECT [Transaction Date] FROM Documents")).value(0).isNull());
  // Failing without a date leaves the reduced error row: no invoice number, no XML.
  EXPECT_FALSE(Store(Replace(noDate, QStringLiteral("<BoxType>B</BoxType>"), QStringLiteral("<BoxType>X</BoxType>"))).isEmpty());
  // The first document was stored without an error row, so the only row in the log is that of the
  // failing one.
  const QVariantList r = Row(*m, QStringLiteral("SELECT [Invoice Number], XML, Message FROM [Error Log]"));
  // toString gives an empty string for NULL too, so this accepts either; the XML column is
  // required to be NULL.
  EXPECT_EQ(r.value(0).toString(), QString());
  EXPECT_TRUE(r.value(1).isNull());
  EXPECT_EQ(r.value(2).toString(), QStringLiteral("Invalid Box type"));
}

// The transaction date of the base document, 2021-05-06, is set against a closed VAT period, then
// a closed Intrastat period, and then against no histories at all. Each must refuse the whole
// document with its own message.
TEST_F(DocumentStore, ClosedPeriodsRefuseTheWholeDocument) {
  // A saved Belgian VAT return for the second quarter of 2021. The transaction date lies between
  // its start and end, and the base document has a box for BE.
  m->ExecuteQuery(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                                 "VATReturnStartDate, VATReturnEndDate) VALUES (%1, #2021-07-10#, 'BE', '03', 0, 0, #2021-04-01#, #2021-06-30#)")
                      .arg(reporter));
  EXPECT_EQ(Store(BaseDocument()),
            QStringLiteral("Document Not Stored: This period is already closed (2021-05-06) since a VAT Return was already made in BE "
                           "between 2021-04-01 and 2021-06-30"));
  EXPECT_EQ(DocumentRows(), 0);
  // The customer's data was stored before the check.
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Code = 'CUST1'")).toInt(), 1);

  // A saved Intrastat return for DE covering May 2021, which also contains the transaction date.
  m->ExecuteQuery(QStringLiteral("INSERT INTO IntrastatHistory (UserID, Country, ReturnYear, ReturnPeriod, ReturnPeriodType, DateSaved, "
                                 "SavedBy, ReturnStartDate, ReturnEndDate) VALUES (%1, 'DE', 2021, 5, 1, #2021-06-10#, 'x', #2021-05-01#, "
                                 "#2021-05-31#)")
                      .arg(reporter));
  // The closed Belgian quarter is still recorded and would refuse the document first, so the VAT
  // boxes are moved to country XX. The added Intrastat element for DE then meets the second
  // history.
  const QString message = Store(QString(BaseDocument())
                                    .replace(QStringLiteral("<VATReturnCountry>BE"), QStringLiteral("<VATReturnCountry>XX"))
                                    .replace(QStringLiteral("<Ledger>"),
                                             QStringLiteral("<IntrastatReturn><IntrastatCountry>DE</IntrastatCountry></IntrastatReturn><Ledger>")));
  EXPECT_EQ(message, QStringLiteral("Document Not Stored: Intrastat period already closed (2021-05-06) for country DE (Period "
                                    "2021-05-01 - 2021-05-31)"));

  // Without the histories no period counts as open.
  SetReturnHistories(nullptr);
  // The missing histories are a refusal of their own: a period that cannot be checked must not
  // pass for an open one.
  EXPECT_EQ(Store(BaseDocument()), QStringLiteral("Document Not Stored: The return histories are not available"));
}

// Claims a queue row of the document for the owner; its ID.
int QueueAndClaim(TEngineWarehouseDataModule& m, const QString& xml, const QString& owner) {
  // The row is inserted with the same parent ID, 17, that the other stores use, and then claimed;
  // both steps are checked because the tests depend on a claimed row.
  TDatabaseInbox inbox(m);
  EXPECT_TRUE(inbox.InsertDocumentInInbox(QStringLiteral("doc.xml"), xml, 17, QString()));
  // The insert reports only success, so the ID is read back as the highest one, which holds while
  // nothing else adds to the inbox.
  const int id = Scalar(m, QStringLiteral("SELECT MAX(ID) FROM Inbox")).toInt();
  EXPECT_TRUE(inbox.ClaimDBInboxFile(id, owner));
  return id;
}

// Covers the three outcomes of storing from the inbox: stored, refused because the claim belongs
// to another copy, and failed. In each the inbox row and the document's rows, or its error row,
// must agree.
TEST_F(DocumentStore, AClaimedDocumentLeavesTheInboxInTheTransactionOfItsRows) {
  // Loads the XML into a new document and turns the outcome into text: empty when stored, "false"
  // when the store returned false, otherwise the message of the refusal. An exception of another
  // type is not caught and fails the test.
  auto storeClaimed = [&](const QString& xml, const TDBInboxClaim& claim) {
    doc = std::make_unique<TReportingDocument>();
    doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
    doc->LoadFromXMLString(xml);
    try {
      return TDocumentStore(*m).StoreInboxDocument(doc.get(), claim, EncodeDate(2021, 6, 1)) ? QString() : QStringLiteral("false");
    } catch (const EDocumentNotStored& e) {
      return e.Message();
    }
  };
  // Stored: the row has gone with the commit of the document's rows.
  int id = QueueAndClaim(*m, BaseDocument(), QStringLiteral("COPY1"));
  // The claim is the pair of row ID and owner; both match the row queued just before.
  ASSERT_EQ(storeClaimed(BaseDocument(), {id, QStringLiteral("COPY1")}), QString());
  EXPECT_EQ(Documents(), 1);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Inbox")), 0);

  // A row that another copy holds refuses the document, and nothing of it is written, not even the
  // row of its refusal.
  const QString second = Replace(BaseDocument(), QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"),
                                 QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556667}"));
  // The row is claimed for COPY2, while the store below presents a claim of COPY1 for the same ID.
  id = QueueAndClaim(*m, second, QStringLiteral("COPY2"));
  // The first document is still stored, so the check is for an unchanged number of rows and not
  // for zero.
  const int rows = DocumentRows();
  EXPECT_EQ(storeClaimed(second, {id, QStringLiteral("COPY1")}),
            QStringLiteral("Document Not Stored: The inbox row %1 is no longer claimed by COPY1").arg(id));
  EXPECT_EQ(DocumentRows(), rows);
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 0);
  // The row must still belong to COPY2 and stand at status 1, so a refused store takes nothing
  // from the copy that holds it.
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Inbox WHERE ID = %1 AND Owner = 'COPY2' AND Status = 1").arg(id)).toInt(), 1);

  // A document that fails leaves the inbox with the row that records its failure, in one step.
  ASSERT_TRUE(Exec(*m, QStringLiteral("DROP TABLE Ledgers")));
  // Counted again after the table was dropped, so that rows lost with the table are not taken for
  // a change made by the store.
  const int left = DocumentRows();
  const TDBInboxClaim claim{QueueAndClaim(*m, second, QStringLiteral("COPY1")), QStringLiteral("COPY1")};
  EXPECT_FALSE(storeClaimed(second, claim).isEmpty());
  EXPECT_EQ(DocumentRows(), left);
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Inbox WHERE ID = %1").arg(claim.ID)).toInt(), 0);
  // In contrast to the lost claim above, this store held its row, so the failure is recorded and
  // the document leaves the inbox.
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 1);
}

// Another copy's lock or too little memory at any statement of an inbox document's store (its
// rows, the removal of its inbox row, the commit): the store is undone and nothing records it, not
// even an error row; the failure reaches the caller of its kind, and the row stays claimed, so
// that the document comes again. A full disk there is kept in the error log with the document's
// text; where that row itself finds no room, nothing is written, and the failure says so.
TEST_F(DocumentStore, ALockOrAWantOfMemoryAtAnyStatementUndoesTheStoreAndRecordsNothing) {
  // The two failure kinds that must not become the document's outcome. The whole series of failing
  // statements is run once for each.
  const struct {
    const char* name;
    TFailureKind kind;
  } kinds[] = {{"a lock", TFailureKind::Lock}, {"no room", TFailureKind::Memory}};
  const QString xml = BaseDocument();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // The loop has no end condition of its own: it stops at the round in which no statement
    // failed, and the limit inside guards against a store that never gets through.
    for (int k = 1;; ++k) {
      ASSERT_LT(k, 200) << "the store never succeeded";
      const TDBInboxClaim claim{QueueAndClaim(*m, xml, QStringLiteral("COPY1")), QStringLiteral("COPY1")};
      // Taken after the document was queued and claimed, so the inbox row is part of the picture
      // and must come out unchanged.
      const auto before = Snapshot();
      int n = 0;
      QString failed;
      m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
        // The count goes up with each statement and only the k-th one throws, which leaves the
        // rollback free to run.
        if (++n != k) return;
        failed = sql;
        throw EADOError(QStringLiteral("Injected failure of statement %1").arg(k), kind.kind);
      });
      doc = std::make_unique<TReportingDocument>();
      doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
      doc->LoadFromXMLString(xml);
      // Stays empty when no exception arrives. A failure that the store swallowed therefore shows
      // up below as an empty value where a kind is expected.
      std::optional<TFailureKind> ended;
      try {
        EXPECT_TRUE(TDocumentStore(*m).StoreInboxDocument(doc.get(), claim, EncodeDate(2021, 6, 1)));
      } catch (const EDocumentNotStored& e) {
        // The first matching handler wins, so this one stands before the general one. A refusal
        // here would mean that a passing shortage was recorded as the fault of the document.
        ADD_FAILURE() << k << " (" << failed.toStdString() << ") was made the document's outcome: " << e.Message().toStdString();
      } catch (const Exception& e) {
        ended = e.Kind();
      }
      m->EngineWarehouseConnection().SetStatementHook({});
      // No statement was hit, so k is past the last one and the document was stored. The checks of
      // an undone store do not apply to this round.
      if (failed.isEmpty()) break;
      SCOPED_TRACE(failed.toStdString());
      EXPECT_EQ(ended, kind.kind);
      EXPECT_FALSE(m->EngineWarehouseConnection().InTransaction());
      // The row must keep both its owner and its status, or the document would not be found for
      // another attempt.
      EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Inbox WHERE ID = %1 AND Owner = 'COPY1' AND Status = 1")
                               .arg(claim.ID))
                    .toInt(),
                1);
      const auto after = Snapshot();
      for (const auto& [table, fingerprint] : before) {
        // The parties are stored before the document's transaction.
        if (table == QLatin1String("sqlite_sequence") || table == QLatin1String("Companies") ||
            table == QLatin1String("VAT Numbers"))
          continue;
        // The error log is not among the exceptions here, unlike in the injection test above, so
        // this comparison also proves that no error row was written.
        EXPECT_EQ(after.at(table), fingerprint) << k << " " << table.toStdString();
      }
      // Each round queues the document anew; the row that rightly stayed behind is removed first.
      ASSERT_TRUE(Exec(*m, QStringLiteral("DELETE FROM Inbox")));
    }
    // Only the last round committed, so one document is expected however many rounds failed.
    ASSERT_EQ(Documents(), 1);
    // The second failure kind starts from empty tables again, otherwise its own final count would
    // be 2.
    for (const char* table : store_test::kDocumentTables) Exec(*m, QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
  }

  // A full disk at the document's rows, and then no room for the error row that would keep it.
  const TDBInboxClaim claim{QueueAndClaim(*m, xml, QStringLiteral("COPY1")), QStringLiteral("COPY1")};
  // Two failures in a row: the header insert reports a full disk, and the insert of the error row
  // that should record this runs out of memory. The statements are picked by their beginning,
  // whatever the case of the letters.
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql.startsWith(QStringLiteral("Insert into [Invoice Properties]"), Qt::CaseInsensitive))
      throw EADOError(QStringLiteral("The statement failed: database or disk is full"), TFailureKind::Resource);
    if (sql.startsWith(QStringLiteral("Insert into [Error Log]"), Qt::CaseInsensitive))
      RaiseOutOfMemory(u"Memory allocation failed : running the statement");
  });
  doc = std::make_unique<TReportingDocument>();
  doc->SetXMLFileName(QStringLiteral("inbox/doc.xml"));
  doc->LoadFromXMLString(xml);
  try {
    TDocumentStore(*m).StoreInboxDocument(doc.get(), claim, EncodeDate(2021, 6, 1));
    ADD_FAILURE() << "stored";
  } catch (const EDocumentNotStored& e) {
    ADD_FAILURE() << "kept as a document not stored without its row: " << e.Message().toStdString();
  } catch (const Exception& e) {
    // The caller must learn of the second failure, the one that kept the document from being
    // recorded, and not of the full disk that came first.
    EXPECT_EQ(e.Kind(), TFailureKind::Memory) << e.Message().toStdString();
  }
  m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Error Log")), 0);
  EXPECT_EQ(Documents(), 0);
  // Nothing recorded the document, so its claimed inbox row is the only trace of it and has to
  // remain.
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM Inbox WHERE ID = %1 AND Status = 1").arg(claim.ID)).toInt(), 1);
}

// The first store creates the customer. The hook then lists the updates and the inserts of parties
// made by later stores, without making one fail.
TEST_F(DocumentStore, AKnownPartyIsNotWrittenAgain) {
  ASSERT_EQ(Store(BaseDocument()), QString());
  QStringList writes;
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    // Only the first two words are kept, so "Update Companies SET ..." is listed as "Update
    // Companies" and the checks do not depend on the columns.
    if (sql.startsWith(QLatin1String("Update"), Qt::CaseInsensitive) ||
        sql.startsWith(QLatin1String("Insert into Companies"), Qt::CaseInsensitive) ||
        sql.startsWith(QLatin1String("Insert into [VAT Numbers]"), Qt::CaseInsensitive))
      writes << sql.section(u' ', 0, 1);
  });
  // A new UUID makes this another document, with the same customer in every detail.
  const QString again = Replace(BaseDocument(), QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556666}"),
                                QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556667}"));
  ASSERT_EQ(Store(again), QString());
  // The stored XML of the document is its only update; the customer stays as it was.
  EXPECT_EQ(writes, QStringList{QStringLiteral("Update Documents")});
  // A changed detail of a known party is written.
  writes.clear();
  // The name changes only from "One" to "one", so the comparison with the stored party has to
  // respect the case of letters.
  ASSERT_EQ(Store(Replace(Replace(again, QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556667}"),
                                  QStringLiteral("{5D1C4A2E-1111-4222-8333-444455556668}")),
                          QStringLiteral("<Name>Customer One</Name>"), QStringLiteral("<Name>Customer one</Name>"))),
            QString());
  EXPECT_EQ(writes.count(QStringLiteral("Update Companies")), 1) << writes.join(u'|').toStdString();
  // The hook refers to the local list, so it is taken off before the test ends.
  m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(Scalar(*m, QStringLiteral("SELECT Name FROM Companies WHERE Code = 'CUST1'")).toString(),
            QStringLiteral("Customer one"));
}

// The histories of the fixture, recording the country of each question and whether the store's
// transaction was open when it was asked.
class TRecordingHistories : public store_test::TestReturnHistories {
 public:
  bool VATReturnHistoryExistsOnDate(TEngineWarehouseDataModule& m, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    // The question is noted before it is passed on to the fixture's answer, so recording does not
    // alter how the period is judged.
    asked.push_back({CountryToCode(Country), m.EngineWarehouseConnection().InTransaction()});
    return TestReturnHistories::VATReturnHistoryExistsOnDate(m, UserID, Country, Date, Start, End);
  }
  // Kept as a list, not a set, because repeated questions and their order must remain visible.
  std::vector<std::pair<QString, bool>> asked;
};

// A period closed by another copy between check and commit would go unseen if the question were
// asked before the transaction, so the recorded state must be true for each country.
TEST_F(DocumentStore, ThePeriodsAreCheckedOncePerCountryInsideTheTransaction) {
  TRecordingHistories histories;
  // The histories are passed by address and live only in this test; they are taken out again at
  // its end.
  SetReturnHistories(&histories);
  // The Dutch box is placed in front of the ledger element, which keeps it beside the other boxes
  // and after the Belgian ones.
  const QString xml = Replace(BaseDocument(), QStringLiteral("<Ledger>"),
                              QStringLiteral("<VATReturn><VATReturnCountry>NL</VATReturnCountry><BoxName>1a</BoxName>"
                                             "<BoxValue>5</BoxValue><BoxType>B</BoxType></VATReturn><Ledger>"));
  EXPECT_EQ(Store(xml), QString());
  // Two Belgian boxes and a Dutch one: each country once, with the write lock held.
  const std::vector<std::pair<QString, bool>> expected = {{QStringLiteral("BE"), true}, {QStringLiteral("NL"), true}};
  EXPECT_EQ(histories.asked, expected);
  SetReturnHistories(nullptr);
}

// The first document has more currencies than the header has columns and an exchange rate date;
// the second lacks number, date and a known customer. Both must be stored.
TEST_F(DocumentStore, InvoiceHeaderRules) {
  const QString base = BaseDocument();
  const QString values = QStringLiteral("<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>150</TotalValueExclVAT><TotalValue>171</TotalValue></InvoiceValues>");
  QString seven;
  const char* const currencies[] = {"EUR", "USD", "GBP", "CHF", "SEK", "PLN", "CZK"};
  // The totals are 1 to 7 in the order of the currencies, so a value found in a column tells which
  // currency it came from. TotalValue is left out on purpose.
  for (int i = 0; i < 7; ++i)
    seven += QStringLiteral("<InvoiceValues><Currency>%1</Currency><TotalValueExclVAT>%2</TotalValueExclVAT></InvoiceValues>")
                 .arg(QLatin1String(currencies[i]))
                 .arg(i + 1);
  ASSERT_EQ(Store(Replace(Replace(base, values, seven), QStringLiteral("<InvoiceDate>2021-05-04</InvoiceDate>"),
                          QStringLiteral("<InvoiceDate>2021-05-04</InvoiceDate><ExchangeRateDate>2020-03-31</ExchangeRateDate>"))),
            QString());
  QVariantList r = Row(*m, QStringLiteral("SELECT Currency, [Extra Currency], Currency3, Currency4, Currency5, [Total Value excl VAT 5], "
                                          "[Total Value], SortInvoiceNumber, [Supplier ID], [Customer ID], [VAT Number Used By Supplier], "
                                          "TaxNumberUsedBySupplier, [VAT Number Used By Customer], CountryVATNumberUsedByCustomer, OriginalDocumentType "
                                          "FROM [Invoice Properties]"));
  // The first five currencies fill the five columns; the sixth and seventh are no reason to refuse
  // the document.
  EXPECT_EQ(r.mid(0, 5), (QVariantList{"EUR", "USD", "GBP", "CHF", "SEK"}));
  // SEK is the fifth currency, so its total is 5.
  EXPECT_DOUBLE_EQ(r.value(5).toDouble(), 5);
  EXPECT_TRUE(r.value(6).isNull());  // no TotalValue element: no column
  // The sort number joins the digits of the invoice number: INV-2021-0042 gives 20210042.
  EXPECT_EQ(r.value(7).toLongLong(), 20210042);
  EXPECT_EQ(r.value(8).toInt(), reporter);
  EXPECT_GT(r.value(9).toInt(), 0);
  EXPECT_EQ(r.value(10).toString(), QStringLiteral("BE-VAT"));
  EXPECT_EQ(r.value(11).toString(), QStringLiteral("BE-TAX"));
  EXPECT_EQ(r.value(12).toString(), QStringLiteral("DE123456789"));
  EXPECT_EQ(r.value(13).toString(), QStringLiteral("DE"));
  EXPECT_EQ(r.value(14).toInt(), -1);
  TWarehouseQuery* q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT ExchangeRateDateUsed FROM [Invoice Properties]"));
  EXPECT_EQ(q->Fields(0).AsDateTime(), EncodeDate(2020, 3, 31));
  q->Close();

  // The queries below have no condition, so the header of the first document must go before the
  // second is read.
  Exec(*m, QStringLiteral("DELETE FROM [Invoice Properties]"));
  const QString noNumber = Replace(Replace(Replace(base, QStringLiteral("<InvoiceNumber>INV-2021-0042</InvoiceNumber>"), QStringLiteral("<InvoiceNumber/>")),
                                           QStringLiteral("<InvoiceDate>2021-05-04</InvoiceDate>"), QString()),
                                   QStringLiteral("<CustomerID>CUST1</CustomerID>"), QStringLiteral("<CustomerID>UNKNOWN</CustomerID>"))
                               .replace(QStringLiteral("<UserID>CUST1</UserID>"), QStringLiteral("<UserID>UNKNOWN</UserID>"));
  // Renaming the element hides the customer's data from the store. With it the store would create
  // the company, and the customer would no longer be unknown.
  ASSERT_EQ(Store(QString(noNumber).replace(QStringLiteral("<CustomerData>"), QStringLiteral("<Ignored>")).replace(QStringLiteral("</CustomerData>"), QStringLiteral("</Ignored>"))),
            QString())
      << "an unknown customer is no refusal";
  r = Row(*m, QStringLiteral("SELECT [Invoice Number], SortInvoiceNumber, [Customer ID], [VAT Number Used By Customer] FROM [Invoice Properties]"));
  // An empty invoice number is stored as N/A, and as that contains no digits, the sort number
  // stays NULL.
  EXPECT_EQ(r.value(0).toString(), QStringLiteral("N/A"));
  EXPECT_TRUE(r.value(1).isNull());
  // A customer that cannot be found is written as -1, and no VAT number is stored for it.
  EXPECT_EQ(r.value(2).toInt(), -1);
  EXPECT_EQ(r.value(3).toString(), QString());
  q = m->ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT [Invoice Date] FROM [Invoice Properties]"));
  // Without an invoice date the header gets the day that Date() returns.
  EXPECT_EQ(q->Fields(0).AsDateTime(), Date());
  q->Close();
}

// The second line of the base document is replaced by two others, so three lines are read back:
// the untouched Bolts line and the two changed ones.
TEST_F(DocumentStore, InvoiceLineRules) {
  const QString line = QStringLiteral(
      "<InvoiceLines><ValueExclVAT>50</ValueExclVAT><ValueTaxableBasis>50</ValueTaxableBasis><ValueVAT>0</ValueVAT>"
      "<LineVATCode>V00</LineVATCode></InvoiceLines>");
  // The first new line has two amounts and two VAT values, a long exemption reason, a lower-case
  // flow and nested extra data. The second has an unknown flow and a transaction ID that is not a
  // number.
  const QString changed = QStringLiteral(
      "<InvoiceLines><ValueExclVAT>50</ValueExclVAT><ValueExclVAT>60</ValueExclVAT><ValueTaxableBasis>50</ValueTaxableBasis>"
      "<ValueVAT>10</ValueVAT><ValueVAT>20</ValueVAT><ExemptionReason>%1</ExemptionReason><Flow>in</Flow>"
      "<ExtraDocumentData><Note a=\"1\">%2</Note></ExtraDocumentData></InvoiceLines>"
      "<InvoiceLines><ValueExclVAT>1</ValueExclVAT><ValueTaxableBasis>1</ValueTaxableBasis><ValueVAT>0</ValueVAT><Flow>X</Flow>"
      "<ExemptionReason>%3</ExemptionReason><TransactionID>abc</TransactionID></InvoiceLines>");
  // Much longer than the limit for the exemption reason, to show that the extra data is not cut in
  // the same way.
  const QString longNote = QString(1000, u'x');
  ASSERT_EQ(Store(Replace(BaseDocument(), line, changed.arg(QString(300, u'e'), longNote, QString(240, u'f')))), QString());
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT Description, [Value VAT], [Value VAT 2], [Value VAT 3], [Value Deductible VAT], [Value Deductible VAT 2], "
      "[Value Excl VAT 2], [Exemption Reason], Flow, ExtraDocumentData, [Applied VAT Code], TransactionID, ReverseChargeDocument "
      "FROM [Invoice Lines] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("Bolts"));
  // A single blank is stored here, not an empty string.
  EXPECT_EQ(q.value(10).toString(), QStringLiteral(" "));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral(" "));  // neither description nor VAT code
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 20);
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);  // no deductible VAT: the first VAT
  // Only the first deductible value falls back to its VAT. The second stays 0 although the line
  // has a second VAT of 20.
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 0);
  EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 60);
  // A reason of 300 characters is cut to 237 plus three dots, which makes 240.
  EXPECT_EQ(q.value(7).toString(), QString(237, u'e') + QStringLiteral("..."));
  // The lower-case "in" counts as IN and gives 2.
  EXPECT_EQ(q.value(8).toInt(), 2);
  // The element is kept whole, with its own tags, its attribute and the full text.
  EXPECT_EQ(q.value(9).toString(), QStringLiteral("<ExtraDocumentData><Note a=\"1\">%1</Note></ExtraDocumentData>").arg(longNote));
  EXPECT_EQ(q.value(11).toInt(), 0);
  EXPECT_EQ(q.value(12).toInt(), 0);
  ASSERT_TRUE(q.next());
  // Exactly 240 characters still fit and are stored without dots.
  EXPECT_EQ(q.value(7).toString(), QString(240, u'f'));
  // A flow that is neither direction becomes NULL and does not refuse the document.
  EXPECT_TRUE(q.value(8).isNull());
}

// Replaces the boxes and ledgers of the base document with unusual ones. Rows for country XX are
// left out before their other values matter; the rest are tidied and tied to their lines.
TEST_F(DocumentStore, BoxAndLedgerRules) {
  // The two question marks are split into separate literals because, followed by "<", they would
  // form a trigraph where the language still has them.
  const QString boxes = QStringLiteral(
      "<VATReturn><VATReturnCountry>XX</VATReturnCountry><BoxName>?" "?</BoxName><BoxValue>oops</BoxValue></VATReturn>"
      "<VATReturn><VATReturnCountry>be</VATReturnCountry><BoxName> 00 1 </BoxName><BoxValue>1</BoxValue><BoxType>Basis</BoxType>"
      "<DeclarationType>two</DeclarationType><ProducedByInvoiceItem>2</ProducedByInvoiceItem></VATReturn>"
      "<VATReturn><VATReturnCountry>NL</VATReturnCountry><BoxName>5b</BoxName><BoxValue>2</BoxValue><BoxType>2</BoxType>"
      "<ProducedByInvoiceItem>7</ProducedByInvoiceItem></VATReturn>"
      "<Ledger><LedgerCountry>IT</LedgerCountry><LedgerType>S</LedgerType><ProducedByInvoiceItem>1</ProducedByInvoiceItem></Ledger>"
      "<Ledger><LedgerCountry>IT</LedgerCountry><LedgerType>P</LedgerType><ProducedByInvoiceItem>1</ProducedByInvoiceItem></Ledger>"
      "<Ledger><LedgerCountry>XX</LedgerCountry><LedgerType>Q</LedgerType></Ledger>");
  QString xml = BaseDocument();
  // Cuts from the first VAT return up to the UUID element, so the blocks above take the place of
  // everything between the two.
  xml.replace(xml.indexOf(QStringLiteral("<VATReturn>")), xml.indexOf(QStringLiteral("<ZarnUUID>")) - xml.indexOf(QStringLiteral("<VATReturn>")), boxes);
  xml.replace(QStringLiteral("<LineFlowType>SAL</LineFlowType>"), QStringLiteral("<LineFlowType>drc05</LineFlowType>"));
  ASSERT_EQ(Store(xml), QString());
  // The base document has two lines, so the highest line ID is that of the second.
  const int second = Scalar(*m, QStringLiteral("SELECT MAX(ID) FROM [Invoice Lines]")).toInt();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT Country, [Box Name], [Box Type], DeclarationType, ProducedByInvoiceLineID, ProducedByVATCode "
                                    "FROM [VAT Returns] ORDER BY ID")));
  ASSERT_TRUE(q.next());
  // The country is stored as the document writes it, in lower case.
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("be"));
  // Blanks are removed inside the name as well as around it: " 00 1 " becomes "001".
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("001"));
  // The word Basis counts like the letter B and gives 0.
  EXPECT_EQ(q.value(2).toInt(), 0);
  // A declaration type that is not a number falls back to 1.
  EXPECT_EQ(q.value(3).toInt(), 1);
  EXPECT_EQ(q.value(4).toInt(), second);
  EXPECT_EQ(q.value(5).toString(), QString());
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(4).toInt(), -1);  // no seventh line
  // Three boxes were given and two rows exist: the one for XX left none, and its unreadable name
  // and value caused no refusal.
  EXPECT_FALSE(q.next());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT [Ledger Type], InvoiceNumberForAutoDocument FROM Ledgers ORDER BY ID")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("INV-2021-0042A"));  // two Italian lines: an even count
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  // The purchase row gets no number for an automatic document; only the sales row has one.
  EXPECT_TRUE(q.value(1).isNull());
  // Ledger type Q refuses a document when its country is real, as the refusal cases show; under XX
  // the ledger is passed over before its type counts.
  EXPECT_FALSE(q.next());
}

}  // namespace

// The function is static and needs no warehouse, so the test does without the fixture. It has a
// suite name of its own because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(DocumentStoreCodes, CountryCodesOfGreeceBecomeEL) {
  // Blanks are trimmed and letters raised before the code is compared, as " gr " and " be" show.
  // GRX stays as it is, so a beginning of GR is not enough to become EL, and an empty code stays
  // empty.
  const struct {
    const char* code;
    const char* normalized;
  } cases[] = {{" gr ", "EL"}, {"GREZ", "EL"}, {"grat", "EL"}, {"GRX", "GRX"}, {" be", "BE"}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TDocumentStore::NormalizeCountryCode(QLatin1String(c.code)), QLatin1String(c.normalized)) << c.code;
}
