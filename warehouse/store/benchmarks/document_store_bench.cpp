// Storing generated 10-line documents on the embedded warehouse: documents per second,
// statements and commits per document, against bare prepared inserts of the same rows with one
// transaction per document, in the same run; then 10,000 more documents into the same warehouse,
// comparing the time per document of the last 1,000 with that of the first 1,000, and with 1,000
// stored into a new warehouse in turns with them.

#include "foundation/log.h"
#include "platform/numeric_locale.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Times the document store against hand-written inserts, then watches whether storing slows as one
// warehouse fills. NewWarehouse sets up each database with a reporting company; StoreDocuments and
// BareInserts draw documents from a generator and time only the storing, not the generating.
// TStoreRun gathers one time per document in storing order, so main can cut its first and last
// thousand out by index. Both runs start from this seed and must draw equally many documents per
// turn, or they no longer store the same ones. The goals are only printed beside the results.
constexpr unsigned kSeed = 424242;
constexpr int kLines = 10;
// Size of the first comparison and also of the window at the end that is held against it. It must
// stay a multiple of kBlock: with 1050 the loops in main would store 1100 documents and the
// averages would be off. Some printed lines spell out "1,000" and do not follow this constant.
constexpr int kFirst = 1000;
constexpr int kMore = 10000;
constexpr int kBlock = 100;

using Clock = std::chrono::steady_clock;

// A duration of double counts in seconds with its fraction, so 1.5 ms gives 0.0015 and nothing is
// rounded to whole ticks.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The generator hands out dates as ISO text (yyyy-MM-dd); the bare inserts bind them as TDateTime.
TDateTime Serial(const QString& isoDate) { return DateToSerial(QDate::fromString(isoDate, Qt::ISODate)); }

// Returns an open warehouse holding one company and its two VAT numbers, and puts the company's ID
// in reporter. The caller owns the module. Each call builds a separate one, so the runs compared
// in main do not share rows.
std::unique_ptr<TEngineWarehouseDataModule> NewWarehouse(int& reporter) {
  auto m = warehouse_test::NewWarehouseModule();
  m->EngineWarehouseConnection().Open();
  m->ExecuteQuery(QStringLiteral("INSERT INTO Companies (Code, Name, Country, ReporterType, NamespaceID) VALUES "
                                 "('REP1', 'Reporter NV', 'BE', 1, -1)"));
  // The database assigns the ID, so it is read back by the code just inserted; the VAT number rows
  // below need it as their key.
  reporter = warehouse_test::Scalar(*m, QStringLiteral("SELECT ID FROM Companies WHERE Code = 'REP1'")).toInt();
  // The first arg fills %1 with the company ID, the second fills both places of %2: BE gives the
  // number 'BE-VAT' with country 'BE'.
  for (const char* country : {"BE", "NL"})
    m->ExecuteQuery(QStringLiteral("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (%1, '%2-VAT', '%2')")
                        .arg(reporter)
                        .arg(QLatin1String(country)));
  return m;
}

// The store: the time of each document, statements and commits counted by the connection.
struct TStoreRun {
  // One entry per document, appended call after call and never cleared, so the index is the
  // document's place in the whole run.
  std::vector<double> Seconds;
  // Leaves out the commits, which are counted apart.
  long Statements = 0;
  long Commits = 0;
};

// Stores Count documents and adds their times and counts to Run, so repeated calls with the same
// Run build up one series. The generator carries on where the last call left it.
void StoreDocuments(TEngineWarehouseDataModule& m, dovrin::test::TReportingDocumentGenerator& generator, int Count,
                    TStoreRun& Run) {
  long statements = 0, commits = 0;
  // The hook sees the text of the statements on this connection. Only the exact text COMMIT counts
  // as a commit; whatever else reaches the hook goes to the statements.
  m.EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql == QLatin1String("COMMIT"))
      ++commits;
    else
      ++statements;
  });
  TDocumentStore store(m);
  for (int i = 0; i < Count; ++i) {
    const dovrin::test::TGeneratedDocument g = generator.Next(kLines);
    // The clock starts after the document has been generated, but before its XML is parsed. The
    // store's time therefore includes LoadFromXMLString, a cost that the bare inserts do not have.
    const auto start = Clock::now();
    TReportingDocument doc;
    doc.LoadFromXMLString(g.XML);
    store.StoreReportingDocument(&doc, false, 0, Now(), false);
    Run.Seconds.push_back(Seconds(Clock::now() - start));
  }
  // The hook holds references to the two local counters, so it has to be taken off before they go
  // out of scope; a later statement on this connection would otherwise write to dead variables.
  m.EngineWarehouseConnection().SetStatementHook({});
  Run.Statements += statements;
  Run.Commits += commits;
}

// The same document rows by bare prepared inserts on SQLite, one transaction per document.
double BareInserts(QSqlDatabase db, dovrin::test::TReportingDocumentGenerator& generator, int Count, int reporter) {
  QSqlQuery document(db), header(db), line(db), box(db), ledger(db), goods(db), intrastat(db), link(db), extrastat(db),
      extrastatLine(db), salesListing(db), customerListing(db), reconciliation(db);
  document.prepare(QStringLiteral(
      "INSERT INTO Documents ([User ID], [Transaction Date], ParentDocumentID, ProcessingDate, DatabaseVersion, "
      "ReportingDocumentType, DocumentMustBeCleared, ProcessedP, ProcessedV, Owner, UUID, SituationData) "
      "VALUES (?, ?, -1, ?, 435, 0, 0, 0, '1.0.0.0', 'bench', ?, ?)"));
  header.prepare(QStringLiteral(
      "INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Invoice Date], [Supplier ID], [Customer ID], "
      "[VAT Number Used By Supplier], [VAT Number Used By Customer], TaxNumberUsedBySupplier, TaxNumberUsedByCustomer, "
      "CountryVATNumberUsedBySupplier, CountryVATNumberUsedByCustomer, Currency, [Total Value excl VAT], [Total Value], "
      "DocumentType, SortInvoiceNumber, OriginalDocumentType) VALUES (?, ?, ?, ?, ?, '', '', '', '', ?, ?, ?, ?, ?, ?, ?, -1)"));
  // The columns of the amounts follow a pattern and are generated: five amounts with five places
  // each, where the first place has no number. "Value VAT" gives [Value VAT], [Value VAT 2] up to
  // [Value VAT 5]. That makes 25 placeholders, ordered by amount and then by place, and the
  // binding loops further down must keep that order.
  QString lineColumns, lineValues;
  for (const char* base : {"Value Excl VAT", "Value Taxable Basis", "Value VAT", "Value Deductible VAT", "Value Non Deductible VAT"})
    for (int k = 1; k <= 5; ++k) {
      lineColumns += QStringLiteral("[%1%2], ").arg(QLatin1String(base), k == 1 ? QString() : QStringLiteral(" %1").arg(k));
      lineValues += QStringLiteral("?, ");
    }
  for (int k = 1; k <= 5; ++k) {
    // Same numbering, but without a space: VATReversed, VATReversed2 and so on. These are a
    // literal 0 and take no bound value.
    lineColumns += QStringLiteral("VATReversed%1, ").arg(k == 1 ? QString() : QString::number(k));
    lineValues += QStringLiteral("0, ");
  }
  line.prepare(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], Description, ") + lineColumns +
               QStringLiteral("[Applied VAT Rate], [Applied VAT Code], [Country Applied VAT Rate], [Exemption Reason], TransactionType, "
                              "LineVATCode, CountryMainTransaction, TransactionID, Quantity, Unit, Flow, ReverseChargeDocument) VALUES (?, ?, ") +
               lineValues + QStringLiteral("?, ' ', ' ', ' ', ?, ?, ?, 0, ?, ?, ?, 0)"));
  box.prepare(QStringLiteral("INSERT INTO [VAT Returns] ([Document ID], Country, [Box Name], [Box Value], [Box Type], DeclarationType, "
                             "ProducedByVATCode, ProducedByInvoiceLineID) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"));
  ledger.prepare(QStringLiteral("INSERT INTO Ledgers ([Document ID], Country, [Ledger Type], [Document Number], ProducedByInvoiceLineID) "
                                "VALUES (?, ?, ?, 0, ?)"));
  // Goods lines are written before their Intrastat row exists, so they start with Intrastat ID -1
  // and get the real one from the UPDATE prepared as link.
  goods.prepare(QStringLiteral("INSERT INTO [Intrastat Lines] ([Intrastat ID], [Intrastat Code], [Additional Description], Quantity1, Unit1, "
                               "[Commercial Value], [Statistical Value], [Mode Of Transport], [Delivery Condition], [Country Origin], "
                               "ItemType, [Invoice Line ID]) VALUES (-1, ?, ' ', ?, 'KGM', ?, ?, 3, 'DAP', ?, 0, ?)"));
  intrastat.prepare(QStringLiteral("INSERT INTO Intrastat ([Document ID], Country, [Reporting Type], [Transaction Type], "
                                   "AdditionalTransactionType, [Country Dispatch], [Country Arrival], [VAT Number Supplier], "
                                   "[VAT Number Customer], ProducedByInvoiceLineID) VALUES (?, ?, ?, 1, '', ?, ?, ?, ?, ?)"));
  link.prepare(QStringLiteral("UPDATE [Intrastat Lines] SET [Intrastat ID] = ? WHERE ID = ?"));
  extrastat.prepare(QStringLiteral("INSERT INTO Extrastat ([Document ID], [Extrastat Country], Direction, [Transaction Type], "
                                   "ProducedByInvoiceLineID, EORINRPSI, EORINRPSIAgent, CustomsProcedureCode, PreferentialTreatment, "
                                   "VATNumberSupplier, VATNumberCustomer, FiscalNumber, StatisticalProcedure) "
                                   "VALUES (?, ?, ?, 11, ?, ?, '', '', '', '', '', '', '')"));
  extrastatLine.prepare(QStringLiteral("INSERT INTO [Extrastat Lines] ([Extrastat ID], [Extrastat Code], [Additional Description], "
                                       "[Mode Of Transport], [Country Origin], Quantity1, Unit1, ItemType, [Commercial Value], "
                                       "[Statistical Value], CountryCustomsDeclaration, LineCountryDispatch, LineCountryArrival) "
                                       "VALUES (?, ?, ?, 4, ?, ?, 'KGM', 0, ?, ?, '', ?, ?)"));
  salesListing.prepare(QStringLiteral("INSERT INTO [Quarterly Sales Listing] ([Document ID], Country, [VAT Number Customer], ListingLineType, "
                                      "Amount, ProducedByInvoiceLineID, ListingType, VATNr_EC_Corr_ID, CorrectionType) "
                                      "VALUES (?, ?, ?, 1, ?, ?, 0, ?, 0)"));
  customerListing.prepare(QStringLiteral("INSERT INTO [Customer Listing] ([Document ID], Country, [VAT Number Customer], "
                                         "ProducedByInvoiceLineID, ListingType) VALUES (?, ?, ?, ?, 0)"));
  reconciliation.prepare(QStringLiteral("INSERT INTO Reconciliation (DocumentID, Country, ProducedByVATCode, LedgerType, SupplierName, "
                                        "SupplierCountry, SupplierVATNumber, CustomerName, CustomerCountry, CustomerVATNumber, Currency, "
                                        "Total, TaxableBasis, VAT, DeductibleVAT, NonDeductibleVAT, ReversedVAT, TaxableBasisBoxesXML, "
                                        "VATBoxesXML) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, '', 'EUR', ?, ?, ?, 0, 0, 0, ?, ?)"));
  double total = 0;
  for (int i = 0; i < Count; ++i) {
    const dovrin::test::TGeneratedDocument g = generator.Next(kLines);
    const auto start = Clock::now();
    // The transaction spans all rows of one document. Without it SQLite would commit each insert
    // by itself, and the baseline would measure commits instead of inserts.
    db.transaction();
    document.addBindValue(reporter);
    document.addBindValue(Serial(g.TransactionDate));
    document.addBindValue(Now());
    document.addBindValue(g.UUID);
    document.addBindValue(g.XML);
    document.exec();
    // Nearly every other row of the document carries this key, so the Documents row has to go in
    // first.
    const int id = document.lastInsertId().toInt();
    header.addBindValue(id);
    header.addBindValue(g.InvoiceNumber);
    header.addBindValue(Serial(g.InvoiceDate));
    // The reporter stands on one side and -1 on the other: a sale has the reporter as supplier and
    // customer -1, a purchase the reverse.
    header.addBindValue(g.Sale ? reporter : -1);
    header.addBindValue(g.Sale ? -1 : reporter);
    header.addBindValue(g.Sale ? QStringLiteral("BE") : g.Partner.Country);
    header.addBindValue(g.Sale ? g.Partner.Country : QStringLiteral("BE"));
    header.addBindValue(g.Currencies[0]);
    header.addBindValue(g.TotalsExclVAT[0]);
    header.addBindValue(g.Totals[0]);
    header.addBindValue(g.DocumentType);
    // Counts from 1 again in each call, so with blocks of 100 the sort numbers 1 to 100 recur in
    // every block.
    header.addBindValue(i + 1);
    header.exec();
    const int headerID = header.lastInsertId().toInt();
    // lineIDs holds the database ID of each invoice line in the order of g.Lines. The generated
    // boxes, ledgers and listings name their line counting from 1, hence the "Line - 1" wherever
    // it is indexed.
    std::vector<int> lineIDs, goodsIDs;
    for (const auto& l : g.Lines) {
      line.addBindValue(headerID);
      line.addBindValue(l.Description);
      // Fills the first 20 of the 25 amount placeholders. A list shorter than five is padded with
      // zeros: two values v1, v2 are bound as v1, v2, 0, 0, 0. VAT appears twice because the full
      // amount also goes into the deductible columns.
      for (const auto* values : {&l.ExclVAT, &l.TaxableBasis, &l.VAT, &l.VAT})
        for (int k = 0; k < 5; ++k) line.addBindValue(k < static_cast<int>(values->size()) ? (*values)[k] : 0.0);
      // The five non-deductible places, which complete the 25.
      for (int k = 0; k < 5; ++k) line.addBindValue(0.0);
      line.addBindValue(l.Rate);
      line.addBindValue(l.FlowType);
      line.addBindValue(l.VATCode);
      line.addBindValue(l.Country);
      line.addBindValue(l.Quantity);
      line.addBindValue(l.Unit);
      line.addBindValue(l.Flow == QLatin1String("IN") ? 2 : 1);
      line.exec();
      lineIDs.push_back(line.lastInsertId().toInt());
      // Only lines with an Intrastat code get a goods row, so goodsIDs can be shorter than lineIDs
      // and must not be indexed by line number.
      if (!l.IntrastatCode.isEmpty()) {
        goods.addBindValue(l.IntrastatCode);
        goods.addBindValue(l.NetMass);
        goods.addBindValue(l.ExclVAT[0]);
        goods.addBindValue(l.ExclVAT[0]);
        goods.addBindValue(g.Partner.Country);
        goods.addBindValue(lineIDs.back());
        goods.exec();
        goodsIDs.push_back(goods.lastInsertId().toInt());
      }
    }
    for (const auto& b : g.Boxes) {
      box.addBindValue(id);
      box.addBindValue(b.Country);
      box.addBindValue(b.BoxName);
      box.addBindValue(b.Value);
      box.addBindValue(b.BoxType == QLatin1String("B") ? 0 : 1);
      box.addBindValue(b.VATCode);
      box.addBindValue(lineIDs[b.Line - 1]);
      box.exec();
    }
    for (const auto& l : g.Ledgers) {
      ledger.addBindValue(id);
      ledger.addBindValue(l.Country);
      ledger.addBindValue(l.Type == QLatin1String("S") ? 1 : 2);
      ledger.addBindValue(lineIDs[l.Line - 1]);
      ledger.exec();
    }
    // Pairs the k-th Intrastat entry with the k-th goods row. This relies on the generator giving
    // one entry per line with a code, in line order; more entries than goods rows would read past
    // the end of goodsIDs.
    for (size_t k = 0; k < g.Intrastat.size(); ++k) {
      intrastat.addBindValue(id);
      intrastat.addBindValue(g.Intrastat[k].Country);
      intrastat.addBindValue(g.Sale ? 1 : 2);
      intrastat.addBindValue(g.Sale ? QStringLiteral("BE") : g.Partner.Country);
      intrastat.addBindValue(g.Sale ? g.Partner.Country : QStringLiteral("BE"));
      intrastat.addBindValue(g.Sale ? QStringLiteral("BE0123456749") : g.Partner.VATNumber);
      intrastat.addBindValue(g.Sale ? g.Partner.VATNumber : QStringLiteral("BE0123456749"));
      intrastat.addBindValue(lineIDs[g.Intrastat[k].Line - 1]);
      intrastat.exec();
      // Now that the Intrastat row has its ID, the goods line's placeholder -1 is replaced by it.
      link.addBindValue(intrastat.lastInsertId().toInt());
      link.addBindValue(goodsIDs[k]);
      link.exec();
    }
    for (const auto& x : g.Extrastat) {
      const auto& l = g.Lines[x.Line - 1];
      extrastat.addBindValue(id);
      extrastat.addBindValue(x.Country);
      extrastat.addBindValue(g.Sale ? 1 : 2);
      extrastat.addBindValue(lineIDs[x.Line - 1]);
      extrastat.addBindValue(QStringLiteral("BEEORI"));
      extrastat.exec();
      // The detail row hangs on the Extrastat row just inserted, so its ID has to be read before
      // that statement runs again for the next entry.
      extrastatLine.addBindValue(extrastat.lastInsertId().toInt());
      extrastatLine.addBindValue(x.Code);
      extrastatLine.addBindValue(l.Description);
      extrastatLine.addBindValue(g.Partner.Country);
      extrastatLine.addBindValue(l.NetMass);
      extrastatLine.addBindValue(x.Value);
      extrastatLine.addBindValue(x.Value);
      extrastatLine.addBindValue(QStringLiteral("BE"));
      extrastatLine.addBindValue(g.Partner.Country);
      extrastatLine.exec();
    }
    for (const auto& q : g.SalesListing) {
      salesListing.addBindValue(id);
      salesListing.addBindValue(q.Country);
      salesListing.addBindValue(q.VATNumber);
      salesListing.addBindValue(q.Value);
      salesListing.addBindValue(lineIDs[q.Line - 1]);
      // Joins the year, the first four characters of the ISO date, with a fixed middle part and
      // the customer's number: a date in 2024 gives 2024_05_ followed by the VAT number.
      salesListing.addBindValue(g.TransactionDate.left(4) + QStringLiteral("_05_") + q.VATNumber);
      salesListing.exec();
    }
    for (const auto& c : g.CustomerListing) {
      customerListing.addBindValue(id);
      customerListing.addBindValue(c.Country);
      customerListing.addBindValue(c.VATNumber);
      customerListing.addBindValue(lineIDs[c.Line - 1]);
      customerListing.exec();
    }
    // One reconciliation row per line and box country, with the line's boxes as text.
    for (size_t li = 0; li < g.Lines.size(); ++li) {
      for (const QString& country : {QStringLiteral("BE"), QStringLiteral("NL")}) {
        QString basis, vat;
        for (const auto& b : g.Boxes) {
          // li counts from 0 and b.Line from 1. Boxes of type "B" are added to the basis text, the
          // others to the VAT text.
          if (b.Line != static_cast<int>(li) + 1 || b.Country != country) continue;
          (b.BoxType == QLatin1String("B") ? basis : vat) +=
              QStringLiteral("<Box Name=\"%1\" Value=\"%2\" DeclarationType=\"1\"/>").arg(b.BoxName).arg(b.Value, 0, 'f', 6);
        }
        // A line without boxes in this country gets no row, so a line yields none, one or two
        // rows.
        if (basis.isEmpty() && vat.isEmpty()) continue;
        const auto& l = g.Lines[li];
        reconciliation.addBindValue(id);
        reconciliation.addBindValue(country);
        reconciliation.addBindValue(l.VATCode);
        reconciliation.addBindValue(g.Sale ? 0 : 1);
        reconciliation.addBindValue(g.Sale ? QStringLiteral("Reporter NV") : g.Partner.Name);
        reconciliation.addBindValue(g.Sale ? QStringLiteral("BE") : g.Partner.Country);
        reconciliation.addBindValue(g.Sale ? g.Partner.Name : QStringLiteral("Reporter NV"));
        reconciliation.addBindValue(g.Sale ? g.Partner.Country : QStringLiteral("BE"));
        reconciliation.addBindValue(l.ExclVAT[0] + l.VAT[0]);
        reconciliation.addBindValue(l.ExclVAT[0]);
        reconciliation.addBindValue(l.VAT[0]);
        reconciliation.addBindValue(basis);
        reconciliation.addBindValue(vat);
        reconciliation.exec();
      }
    }
    // The commit lies inside the measured time, as the store's own commits do.
    db.commit();
    total += Seconds(Clock::now() - start);
  }
  return total;
}

// Median of the half-open range [from, to), worked out on a copy so that the caller's series keeps
// its order. The range must not be empty. For an even count it takes the upper of the two middle
// values: of 10 blocks, the sixth smallest.
double Median(const std::vector<double>& values, size_t from, size_t to) {
  std::vector<double> part(values.begin() + from, values.begin() + to);
  std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
  return part[part.size() / 2];
}

// Adds up the half-open range [from, to); an empty range gives 0.
double Sum(const std::vector<double>& values, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += values[i];
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Comes after the application object because constructing QCoreApplication on Unix takes the
  // locale from the environment, which could bring in a decimal comma.
  KeepCNumericLocale();
  dovrin::test::SetUpTestEnvironment();
  // Declared ahead of the warehouses, so it is destroyed after them and outlives every use they
  // make of it.
  store_test::EngineParts parts;

  int reporter = 0;
  auto m = NewWarehouse(reporter);
  int bareReporter = 0;
  auto bare = NewWarehouse(bareReporter);
  dovrin::test::TReportingDocumentGenerator storeGenerator(kSeed);
  dovrin::test::TReportingDocumentGenerator bareGenerator(kSeed);
  // The two runs take turns in blocks, so that a change in the machine's load meets both alike.
  TStoreRun run;
  double bareSeconds = 0;
  std::vector<double> storeBlocks, bareBlocks;  // seconds per document of each block
  for (int done = 0; done < kFirst; done += kBlock) {
    StoreDocuments(*m, storeGenerator, kBlock, run);
    // run.Seconds grows only through this loop so far, so done is the index of the block's first
    // document.
    storeBlocks.push_back(Sum(run.Seconds, done, done + kBlock) / kBlock);
    // QSqlDatabase is a handle: the copy passed by value works on the same connection.
    const double block = BareInserts(bare->EngineWarehouseConnection().Database(), bareGenerator, kBlock, bareReporter);
    bareSeconds += block;
    bareBlocks.push_back(block / kBlock);
  }
  const double storeSeconds = Sum(run.Seconds, 0, kFirst);
  // The counters cover exactly the first 1,000 documents at this point. Once more are stored into
  // run, dividing by kFirst would give too high a figure.
  const double statementsPerDocument = static_cast<double>(run.Statements) / kFirst;
  const double commitsPerDocument = static_cast<double>(run.Commits) / kFirst;

  const double storeRate = kFirst / storeSeconds;
  const double bareRate = kFirst / bareSeconds;
  std::printf("Store %d generated %d-line documents (VAT-return boxes in two countries, ledger lines, Intrastat, Extrastat, "
              "listing and reconciliation lines):\n", kFirst, kLines);
  std::printf("  store:        %8.1f documents/s  (%.1f statements and %.2f commits per document)\n", storeRate,
              statementsPerDocument, commitsPerDocument);
  std::printf("  bare inserts: %8.1f documents/s  (the same document rows, one transaction per document)\n", bareRate);
  // Ratio of rates, so higher is better for the store: 400 against 1,000 documents per second
  // prints 0.40.
  std::printf("  ratio:        %8.2f  (goal: at least 0.30)\n", storeRate / bareRate);
  const double storeMedian = Median(storeBlocks, 0, storeBlocks.size());
  const double bareMedian = Median(bareBlocks, 0, bareBlocks.size());
  // The medians are times and not rates, so the division is turned round (bare by store) to give a
  // ratio that reads like the one above.
  std::printf("  medians of the %zu blocks of %d, in turns: store %.3f ms, bare %.3f ms per document, ratio %.2f\n",
              storeBlocks.size(), kBlock, 1000 * storeMedian, 1000 * bareMedian, bareMedian / storeMedian);

  // A smaller count may be given for a quick look: document_store_bench [more documents].
  const int more = std::max(kFirst, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : kMore);
  // The final 1,000 are held back for the loop below. By default 9,000 are stored here and 1,000
  // there, which makes 11,000 with the first thousand.
  StoreDocuments(*m, storeGenerator, more - kFirst, run);
  // The last 1,000 go in turns with 1,000 into a new warehouse, so that the growth of the
  // warehouse shows apart from a change in the machine's load.
  int freshReporter = 0;
  auto fresh = NewWarehouse(freshReporter);
  // With its own seed this generator makes a separate series, so the two sides store documents of
  // the same kind but not the same ones, unlike in the comparison with the bare inserts.
  dovrin::test::TReportingDocumentGenerator freshGenerator(kSeed + 1);
  TStoreRun freshRun;
  for (int done = 0; done < kFirst; done += kBlock) {
    StoreDocuments(*m, storeGenerator, kBlock, run);
    StoreDocuments(*fresh, freshGenerator, kBlock, freshRun);
  }
  const double first = Sum(run.Seconds, 0, kFirst) / kFirst;
  // The last kFirst entries are the ones stored in turns with the new warehouse, which is what
  // makes the comparison with freshTime fair.
  const double last = Sum(run.Seconds, run.Seconds.size() - kFirst, run.Seconds.size()) / kFirst;
  std::printf("Then %d more into the same warehouse (%zu documents stored):\n", more, run.Seconds.size());
  std::printf("  first 1,000: %.3f ms per document, last 1,000: %.3f ms per document, ratio %.2f (goal: at most 1.50)\n",
              first * 1000, last * 1000, last / first);
  const double freshTime = Sum(freshRun.Seconds, 0, kFirst) / kFirst;
  std::printf("  the last 1,000 against 1,000 into a new warehouse at the same time: %.3f ms against %.3f ms, ratio %.2f\n",
              last * 1000, freshTime * 1000, last / freshTime);
  // Taken over single documents here and not over blocks, so a few very slow commits hardly move
  // it.
  const double firstMedian = Median(run.Seconds, 0, kFirst);
  const double lastMedian = Median(run.Seconds, run.Seconds.size() - kFirst, run.Seconds.size());
  std::printf("  medians: first %.3f ms, last %.3f ms, ratio %.2f\n", firstMedian * 1000, lastMedian * 1000,
              lastMedian / firstMedian);
  std::printf("  per 1,000 in order (ms per document):");
  // The sum of 1,000 times in seconds equals the mean in milliseconds: 2.5 s for 1,000 documents
  // is 2.5 ms each, so no conversion is needed. An incomplete last thousand is left out: of 3,500
  // documents three figures are printed.
  for (size_t from = 0; from + kFirst <= run.Seconds.size(); from += kFirst)
    std::printf(" %.2f", Sum(run.Seconds, from, from + kFirst));
  std::printf("\n");
  FreeApplicationLog();
  // Missing a goal does not change the exit code; the figures have to be read.
  return 0;
}
