// Copies of the program (processes of their own) that take documents from the inbox at the same
// moment and make the same decision from what the warehouse holds: whether a new division, a new
// reporter or a new party company is to be made, which number a new company gets, whether a
// supplier invoice number is already stored, and whether the period of a document is closed while
// another copy closes it. Between them the copies come out as one copy that takes the documents in
// turn: each company made once, with its link and under one ID for all its documents, the second
// use of a supplier invoice number refused, and no document stored in a period after the copy
// that closed it counted the period's documents. On the embedded warehouse and on a MySQL
// warehouse through both drivers; what the warehouse holds is read by SQLite's own library or the
// server's own client.

#include <gtest/gtest.h>

#include <QThread>
#include <QUuid>

#include <array>
#include <optional>

#include "foundation/reporting_settings_catalogue.h"
#include "platform/ado.h"
#include "tests/road/road_copies.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"

namespace {

constexpr int kCopies = 4;
constexpr int kRounds = 6;

using TOutcome = std::array<int, 3>;  // stored, failed and stopped documents of the copies together

class DecisionsAtOnce : public ::testing::TestWithParam<road::TWarehouseKind> {
 protected:
  void SetUp() override {
    road_ = road::NewRoadWarehouse(GetParam(), database_);
    if (!road_) {
      if (database_->Required()) FAIL() << database_->Problem().toStdString();
      GTEST_SKIP() << database_->Problem().toStdString();
    }
    if (const QStringList missing = road_->MissingParts(); !missing.isEmpty())
      GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
    generator_.SetPlainDocuments(true);
    generator_.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
    reporter_ = road_->AddReporter(generator_.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
    reader_.emplace(*road_, database_.get());
  }
  void TearDown() override {
    if (!started_) return;
    for (road::TCopy& copy : copies_) EXPECT_TRUE(copy.End());
  }

  // The copies start only once the test's settings are in the warehouse.
  void StartCopies() {
    for (road::TCopy& copy : copies_) ASSERT_TRUE(copy.Start(road::CopyArguments(*road_, database_.get())));
    started_ = true;
  }

  // The document under an invoice number and a UUID of its own.
  static dovrin::test::TGeneratedDocument Variant(dovrin::test::TGeneratedDocument Document, const QString& Number) {
    Document.XML.replace(QStringLiteral("<InvoiceNumber>") + Document.InvoiceNumber + QStringLiteral("</InvoiceNumber>"),
                         QStringLiteral("<InvoiceNumber>") + Number + QStringLiteral("</InvoiceNumber>"));
    const QString uuid = QUuid::createUuid().toString().toUpper();
    Document.XML.replace(QStringLiteral("<ZarnUUID>") + Document.UUID + QStringLiteral("</ZarnUUID>"),
                         QStringLiteral("<ZarnUUID>") + uuid + QStringLiteral("</ZarnUUID>"));
    Document.InvoiceNumber = Number;
    Document.UUID = uuid;
    return Document;
  }

  void Queue(const dovrin::test::TGeneratedDocument& Document) {
    ASSERT_TRUE(road_->Queue(Document, QStringLiteral("doc%1.xml").arg(++queued_)));
  }

  // Each copy takes one document, all let go at the same moment; held, they all validate theirs
  // before any of them stores. The outcomes of the copies together.
  TOutcome AtOnce(bool Held) {
    for (road::TCopy& copy : copies_) copy.Send(Held ? QStringLiteral("hold") : QStringLiteral("go"));
    if (Held) {
      for (road::TCopy& copy : copies_) EXPECT_EQ(copy.Line(), QStringLiteral("validated"));
      for (road::TCopy& copy : copies_) copy.Send(QStringLiteral("store"));
    }
    TOutcome together{};
    for (road::TCopy& copy : copies_) Add(together, copy.Line());
    return together;
  }

  // The same documents taken one after the other.
  TOutcome InTurn() {
    TOutcome together{};
    for (road::TCopy& copy : copies_) {
      copy.Send(QStringLiteral("go"));
      Add(together, copy.Line());
    }
    return together;
  }

  static void Add(TOutcome& Together, const QString& Line) {
    const TOutcome done = road::DoneCounts(Line);
    EXPECT_EQ(done[0] + done[1] + done[2], 1) << "each copy takes one document: " << Line.toStdString();
    for (int i = 0; i < 3; ++i) Together[i] += done[i];
  }

  int Count(const QString& Sql) {
    const int count = reader_->Integer(Sql);
    EXPECT_TRUE(reader_->Problem.isEmpty()) << reader_->Problem.toStdString();
    return count;
  }

  // The IDs of the companies of that code.
  QString CompaniesOf(const QString& Code) {
    return QStringLiteral("(SELECT ID FROM Companies WHERE Code = ") + road::SqlText(Code) + u')';
  }

  std::unique_ptr<dovrin::test::ServerDatabase> database_;
  std::unique_ptr<road::TRoadWarehouse> road_;
  dovrin::test::TReportingDocumentGenerator generator_{7272};
  int reporter_ = -1;
  std::optional<road::TWarehouseReader> reader_;
  road::TCopy copies_[kCopies];
  bool started_ = false;
  int queued_ = 0;
};

// Documents of a division that the warehouse does not know yet, of a reporter it knows: the
// division is made once, linked to its company once, and every document is stored under it.
TEST_P(DecisionsAtOnce, ANewDivisionIsMadeOnce) {
  road_->SetSetting(rsAutocreatedivisions, QStringLiteral("1"));
  StartCopies();
  TOutcome inTurn{};
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const QString code = generator_.Reporter().Code + QStringLiteral("|D%1").arg(round);
    for (int i = 0; i < kCopies; ++i) {
      dovrin::test::TGeneratedDocument document = generator_.Next(3);
      document.XML.replace(QStringLiteral("<ReporterID>") + generator_.Reporter().Code + QStringLiteral("</ReporterID>"),
                           QStringLiteral("<ReporterID>") + code + QStringLiteral("</ReporterID>"));
      Queue(document);
    }
    const TOutcome outcome = round == 1 ? InTurn() : AtOnce(false);
    if (round == 1) {
      inTurn = outcome;
      EXPECT_EQ(inTurn, (TOutcome{kCopies, 0, 0}));
    }
    EXPECT_EQ(outcome, inTurn);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Code = ") + road::SqlText(code)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CompanyCombinations WHERE DivID IN ") + CompaniesOf(code) +
                    QStringLiteral(" AND CompID = %1").arg(reporter_)),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE [User ID] IN ") + CompaniesOf(code)), outcome[0]);
  }
}

// Documents of a reporter that the warehouse does not know, each with the reporter's data: the
// reporter is made once, and every document takes the way it takes in turn (the new reporter has
// no VAT codes set up, so each fails on its first one), none refused as of no reporter.
TEST_P(DecisionsAtOnce, ANewReporterIsMadeOnce) {
  road_->SetSetting(rsAutoCreateReporter, QStringLiteral("1"));
  StartCopies();
  TOutcome inTurn{};
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const QString code = QStringLiteral("NEWREP%1").arg(round);
    const QString data = QStringLiteral("<ReporterData><UserID>%1</UserID><Name>New reporter %2</Name><Address>Kade 1</Address>"
                                        "<ZIP>2000</ZIP><City>Antwerpen</City><Country>BE</Country></ReporterData>")
                             .arg(code)
                             .arg(round);
    for (int i = 0; i < kCopies; ++i) {
      dovrin::test::TGeneratedDocument document = generator_.Next(3);
      document.XML.replace(u'>' + generator_.Reporter().Code + u'<', u'>' + code + u'<');
      document.XML.replace(QStringLiteral("</ReporterID>"), QStringLiteral("</ReporterID>") + data);
      Queue(document);
    }
    const TOutcome outcome = round == 1 ? InTurn() : AtOnce(false);
    if (round == 1) inTurn = outcome;
    EXPECT_EQ(outcome, inTurn);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Code = ") + road::SqlText(code)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ReporterType = 1 AND Code = ") + road::SqlText(code)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE Message LIKE 'This reporter hasn''t been setup%: ") +
                    code + QStringLiteral(" User ID%'")),
              0);
  }
}

// Documents that name one partner the warehouse does not know yet: the partner is made once, and
// every document names that one company.
TEST_P(DecisionsAtOnce, ANewPartyCompanyIsMadeOnce) {
  StartCopies();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const QString code = QStringLiteral("NEWP%1").arg(round);
    const dovrin::test::TGeneratedDocument first = generator_.Next(3);
    for (int i = 0; i < kCopies; ++i) {
      dovrin::test::TGeneratedDocument document = Variant(first, first.InvoiceNumber + QStringLiteral("-%1").arg(i));
      document.XML.replace(u'>' + first.Partner.Code + u'<', u'>' + code + u'<');
      Queue(document);
    }
    EXPECT_EQ(AtOnce(round % 2 == 0), (TOutcome{kCopies, 0, 0}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Code = ") + road::SqlText(code)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE [Supplier ID] IN ") + CompaniesOf(code) +
                    QStringLiteral(" OR [Customer ID] IN ") + CompaniesOf(code)),
              kCopies);
  }
}

// The first companies that documents bring to a new warehouse, all at once: each gets a number of
// its own, from 10001 on, and every document is stored.
TEST_P(DecisionsAtOnce, TheFirstNewCompaniesAtOnceEachGetANumberOfTheirOwn) {
  StartCopies();
  ASSERT_LT(Count(QStringLiteral("SELECT MAX(ID) FROM Companies")), 10000);
  for (int i = 0; i < kCopies; ++i) {
    dovrin::test::TGeneratedDocument document = generator_.Next(3);
    document.XML.replace(u'>' + document.Partner.Code + u'<', QStringLiteral(">FIRST%1<").arg(i));
    Queue(document);
  }
  EXPECT_EQ(AtOnce(true), (TOutcome{kCopies, 0, 0}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Companies WHERE Code LIKE 'FIRST%'")), kCopies);
  EXPECT_GE(Count(QStringLiteral("SELECT MIN(ID) FROM Companies WHERE Code LIKE 'FIRST%'")), 10001);
}

// Purchases of one supplier that carry one supplier invoice number and invoice date: one is
// stored, and every other is refused as the validation refuses a number already stored.
TEST_P(DecisionsAtOnce, ASupplierInvoiceNumberIsLetInOnce) {
  road_->SetSetting(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  StartCopies();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    dovrin::test::TGeneratedDocument purchase = generator_.Next(3);
    while (purchase.DocumentType != 1) purchase = generator_.Next(3);
    const QString number = QStringLiteral("SI-%1").arg(round);
    const int last = purchase.XML.lastIndexOf(QStringLiteral("</InvoiceLines>")) + 15;
    purchase.XML.insert(last, QStringLiteral("<SupplierInvoiceNumber>") + number + QStringLiteral("</SupplierInvoiceNumber>"));
    for (int i = 0; i < kCopies; ++i) Queue(Variant(purchase, purchase.InvoiceNumber + QStringLiteral("-%1").arg(i)));
    const TOutcome outcome = round == 1 ? InTurn() : AtOnce(round % 2 == 0);
    EXPECT_EQ(outcome, (TOutcome{1, kCopies - 1, 0}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE SupplierInvoiceNumber = ") +
                    road::SqlText(number)),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND Message = ") +
                    road::SqlText(QStringLiteral("Supplier invoice number is already in database: ") + number)),
              kCopies - 1);
  }
}

// A copy stores a document while another closes the document's period (files its VAT return and
// then counts the period's documents): the document is stored before the close, and counted by
// it, or refused after it; never stored after the close has counted. On a server the store is
// held inside its transaction (its last statement waits for a row that the test holds) while
// the other copy closes; on the embedded warehouse, whose transactions exclude each other, the
// two are let go at the same moment.
TEST_P(DecisionsAtOnce, AStoreAndACloseOfItsPeriodAtOnce) {
  StartCopies();
  road::TCopy& store = copies_[0];
  road::TCopy& closer = copies_[1];
  for (int month = 1; month <= kRounds; ++month) {
    SCOPED_TRACE(month);
    const QDate first(2022, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    generator_.SetDateRange(first, last);
    dovrin::test::TGeneratedDocument document = generator_.Next(3);
    while (!document.Sale) document = generator_.Next(3);
    Queue(document);
    const QString close = QStringLiteral("close %1 BE %2 %3")
                              .arg(reporter_)
                              .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    QString closed;
    QString stored;
    if (!database_) {
      store.Send(QStringLiteral("go"));
      closer.Send(close);
      stored = store.Line();
      closed = closer.Line();
    } else {
      TADOConnection holder;
      holder.SetConnectionString(database_->ConnectionString());
      holder.Open();
      // The statements of the test's database that wait for a lock, as the server lists them: the
      // store's last one, which waits for the row the test holds, and the close's locks.
      auto waiting = [&] {
        int found = 0;
        for (const QStringList& row : reader_->Rows(QStringLiteral("SHOW FULL PROCESSLIST"))) {
          const QString statement = row.value(7);
          if (row.value(3) == database_->Name() && (statement.startsWith(QLatin1String("DELETE FROM Inbox")) ||
                                                    statement.startsWith(QLatin1String("UPDATE Warehouse_Locks"))))
            ++found;
        }
        return found;
      };
      store.Send(QStringLiteral("hold"));
      ASSERT_EQ(store.Line(), QStringLiteral("validated"));
      holder.BeginTrans();
      {
        TADOQuery q(&holder);
        q.SetSQL(QStringLiteral("SELECT ID FROM Inbox WHERE Status = 1 FOR UPDATE"));
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
      }
      store.Send(QStringLiteral("store"));
      // The store has written its rows and waits to take its inbox row out.
      for (int look = 0; waiting() < 1; ++look) {
        ASSERT_LT(look, 3000) << "the store never came to its inbox row";
        QThread::msleep(10);
      }
      closer.Send(close);
      // The close either ends while the store still waits, or waits itself.
      for (int look = 0; !closer.HasLine(10) && waiting() < 2; ++look) ASSERT_LT(look, 3000) << "the close never ended";
      if (closer.HasLine(0)) closed = closer.Line();
      holder.RollbackTrans();
      stored = store.Line();
      if (closed.isEmpty()) closed = closer.Line();
    }
    const QStringList words = closed.split(u' ');
    ASSERT_EQ(words.size(), 3) << closed.toStdString();
    EXPECT_EQ(words[0], QStringLiteral("closed"));
    EXPECT_EQ(words[1], QStringLiteral("1"));
    const TOutcome outcome = road::DoneCounts(stored);
    EXPECT_EQ(outcome[0] + outcome[1], 1) << stored.toStdString();
    // The document is the only one of its period.
    const int documents = Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE [Invoice Number] = ") +
                                road::SqlText(document.InvoiceNumber));
    EXPECT_EQ(documents, words[2].toInt()) << "a document was stored after the close of its period counted it out";
    EXPECT_EQ(documents, outcome[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Warehouses, DecisionsAtOnce,
                         ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse, road::kODBCWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
