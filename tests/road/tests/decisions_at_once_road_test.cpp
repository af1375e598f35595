// Copies of the program (processes of their own) that take documents from the inbox at the same
// moment and make the same decision from what the warehouse holds: whether a new division, a new
// reporter or a new party company is to be made, which number a new company gets, whether a
// supplier invoice number is already stored, whether the period of a document is closed while
// another copy closes it, and what a delete task of an invoice finds to delete while another
// copy deletes or stores a copy of the invoice. Between them the copies come out as one copy that
// takes the documents in turn: each company made once, with its link and under one ID for all its
// documents, the second use of a supplier invoice number refused, no document stored in a period
// after the copy that closed it counted the period's documents, and a delete task and the
// documents of its invoice ending as they end one after the other. On the embedded warehouse and
// on a MySQL warehouse through both drivers; what the warehouse holds is read by SQLite's own
// library or the server's own client.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <array>
#include <functional>
#include <optional>

#include "foundation/reporting_settings_catalogue.h"
#include "platform/ado.h"
#include "tests/road/road_copies.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"
#include "tests/support/wait_for.h"
#include "warehouse/schema/stored_invoice_numbers.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

constexpr int kCopies = 4;
constexpr int kRounds = 6;

using TOutcome = std::array<int, 3>;  // stored, failed and stopped documents of the copies together

class DecisionsAtOnce : public road::TRoadOfEachKind {
 protected:
  DecisionsAtOnce() : TRoadOfEachKind(7272) {}
  void TearDown() override {
    if (!started_) return;
    for (road::TCopy& copy : copies_) EXPECT_TRUE(copy.End());
  }

  // The copies start only once the test's settings are in the warehouse.
  void StartCopies() {
    for (road::TCopy& copy : copies_) ASSERT_TRUE(copy.Start(road::CopyArguments(*road_, database_.get())));
    started_ = true;
  }

  static dovrin::test::TGeneratedDocument Variant(const dovrin::test::TGeneratedDocument& Document, const QString& Number) {
    return road::Variant(Document, Number);
  }

  // Each of the first copies takes one document, all let go at the same moment; held, they all
  // validate theirs before any of them stores. The outcomes of the copies together.
  TOutcome AtOnce(bool Held, int Copies = kCopies) {
    for (int i = 0; i < Copies; ++i) copies_[i].Send(Held ? QStringLiteral("hold") : QStringLiteral("go"));
    if (Held) {
      for (int i = 0; i < Copies; ++i) EXPECT_EQ(copies_[i].Line(), QStringLiteral("validated"));
      for (int i = 0; i < Copies; ++i) copies_[i].Send(QStringLiteral("store"));
    }
    TOutcome together{};
    for (int i = 0; i < Copies; ++i) Add(together, copies_[i].Line());
    return together;
  }

  // The same documents taken one after the other by the first copies.
  TOutcome InTurn(int Copies = kCopies) {
    TOutcome together{};
    for (int i = 0; i < Copies; ++i) {
      copies_[i].Send(QStringLiteral("go"));
      Add(together, copies_[i].Line());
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

  static dovrin::test::TGeneratedDocument DeleteTask(const dovrin::test::TGeneratedDocument& Document) {
    return road::DeleteTask(Document);
  }

  // What the warehouse holds of one invoice number after a round, with the copies' outcomes.
  struct TInvoiceState {
    TOutcome Outcome{};
    int Documents = 0;
    int Errors = 0;    // error-log rows of the invoice number
    int Warnings = 0;  // warnings "Invoice number is already in database: ..."
    int RemovedByTask = 0, RemovedFromErrorLogByTask = 0, RemovedAsDouble = 0;  // delete-log rows
    bool operator==(const TInvoiceState&) const = default;
  };
  friend void PrintTo(const TInvoiceState& State, std::ostream* os) {
    *os << "{outcome " << State.Outcome[0] << '/' << State.Outcome[1] << '/' << State.Outcome[2] << ", documents "
        << State.Documents << ", errors " << State.Errors << ", warnings " << State.Warnings << ", removed by task "
        << State.RemovedByTask << " + " << State.RemovedFromErrorLogByTask << " from the error log, as a double "
        << State.RemovedAsDouble << '}';
  }

  TInvoiceState StateOf(const QString& InvoiceNumber, const TOutcome& Outcome) {
    const QString number = road::SqlText(InvoiceNumber);
    const QString message = road::SqlText(QStringLiteral("Invoice number is already in database: ") + InvoiceNumber);
    const QString removed = QStringLiteral("SELECT COUNT(*) FROM DeleteLog WHERE InvoiceNr = ") + number +
                            QStringLiteral(" AND Reason LIKE ");
    TInvoiceState state;
    state.Outcome = Outcome;
    state.Documents = Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE [Invoice Number] = ") + number);
    state.Errors = Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND [Invoice Number] = ") + number);
    state.Warnings = Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 1 AND Message = ") + message);
    state.RemovedByTask = Count(removed + QStringLiteral("'Removed from ''Documents'' because ''Task: DeleteOriginalDocument''%'"));
    state.RemovedFromErrorLogByTask =
        Count(removed + QStringLiteral("'Removed from ''Error Log'' because ''Task: DeleteOriginalDocument''%'"));
    state.RemovedAsDouble = Count(removed + QStringLiteral("'%''AutomaticallyRemoveDoubleInvoiceNumbers''%'"));
    return state;
  }

  // The copy's "done" line.
  static TOutcome Done(road::TCopy& Copy) {
    const QString line = Copy.Line();
    const TOutcome done = road::DoneCounts(line);
    EXPECT_NE(done[0], -1) << line.toStdString();
    return done;
  }

  // The document refused on its own (forced into the error log).
  static dovrin::test::TGeneratedDocument Refused(const dovrin::test::TGeneratedDocument& Document) {
    dovrin::test::TGeneratedDocument refused = Variant(Document, Document.InvoiceNumber);
    refused.XML.replace(QRegularExpression(QStringLiteral("<ReportingDocument(?=[\\s>])")),
                        QStringLiteral("<ReportingDocument Action=\"ForceErr\""));
    EXPECT_TRUE(refused.XML.contains(QStringLiteral("ForceErr")));
    return refused;
  }

  // A delete task and another delivery of an invoice that is stored once, or has one error-log
  // entry, taken by two copies: in turn either way, with the task between the delivery's
  // validation and its store, and with the task and the store let go at the same moment. Every
  // round must end as one of the two turns ends.
  // The document is one that Make gives, or a document of the generator's.
  void DeleteTaskBesideADelivery(bool StoredBefore, const TInvoiceState& TaskFirst, const TInvoiceState& DeliveryFirst,
                                 const std::function<dovrin::test::TGeneratedDocument()>& Make = {}) {
    SCOPED_TRACE(StoredBefore ? "stored before" : "in the error log before");
    road::TCopy& task = copies_[0];
    road::TCopy& delivery = copies_[1];
    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(round);
      const dovrin::test::TGeneratedDocument document = Make ? Make() : generator_.Next(3);
      Queue(StoredBefore ? document : Refused(document));
      copies_[2].Send(QStringLiteral("go"));
      ASSERT_EQ(Done(copies_[2]), StoredBefore ? (TOutcome{1, 0, 0}) : (TOutcome{0, 1, 0}));
      const dovrin::test::TGeneratedDocument again = Variant(document, document.InvoiceNumber);
      TOutcome outcome{};
      auto add = [&](const TOutcome& done) {
        for (int i = 0; i < 3; ++i) outcome[i] += done[i];
      };
      // The inbox hands out its oldest row first.
      const bool taskFirst = round == 1;
      Queue(taskFirst ? DeleteTask(document) : again);
      Queue(taskFirst ? again : DeleteTask(document));
      if (round <= 2) {
        for (road::TCopy* copy : taskFirst ? std::array{&task, &delivery} : std::array{&delivery, &task}) {
          copy->Send(QStringLiteral("go"));
          add(Done(*copy));
        }
        EXPECT_EQ(StateOf(document.InvoiceNumber, outcome), taskFirst ? TaskFirst : DeliveryFirst)
            << (taskFirst ? "in turn, the task first" : "in turn, the delivery first");
        continue;
      }
      delivery.Send(QStringLiteral("hold"));
      ASSERT_EQ(delivery.Line(), QStringLiteral("validated"));
      if (round % 2 == 1) {
        // The task comes between the delivery's validation and its store.
        task.Send(QStringLiteral("go"));
        add(Done(task));
        delivery.Send(QStringLiteral("store"));
      } else {
        task.Send(QStringLiteral("go"));
        delivery.Send(QStringLiteral("store"));
        add(Done(task));
      }
      add(Done(delivery));
      const TInvoiceState state = StateOf(document.InvoiceNumber, outcome);
      EXPECT_TRUE(state == TaskFirst || state == DeliveryFirst) << ::testing::PrintToString(state);
    }
  }

  // The statements of the test's database that take lock rows, while the server runs them (one
  // that waits for another copy's rows among them). Only those rows are asked for: the whole list
  // holds the texts of other tests' statements, some of them megabytes long.
  int LockRowStatements() {
    const std::vector<QStringList> rows =
        reader_->Rows(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                                     "INFO LIKE 'UPDATE Warehouse\\_Locks%'")
                          .arg(database_->Name()));
    return rows.size() == 1 ? rows[0].value(0).toInt() : 0;
  }

  // While a copy is held as it writes a row (see the worker's "hold write"): whether the other
  // copy has come to what the held one's transaction holds (on a server it waits for lock rows;
  // on the embedded warehouse the file's write lock is held), or has ended.
  bool HeldOrEnded(road::TCopy& Other) {
    return Other.HasLine(0) || (database_ ? LockRowStatements() >= 1 : reader_->WriteLocked());
  }

  // A delivery of a stored invoice that is refused on what the warehouse holds, held as it writes
  // the rows of its refusal, and the delete task of the invoice let go then: the task waits for the
  // refusal's transaction, and the two end as they end with the delivery first.
  void RefusalBesideADeleteTask(const TInvoiceState& DeliveryFirst,
                                const std::function<dovrin::test::TGeneratedDocument()>& Make = {}) {
    SCOPED_TRACE("held as the refusal is written");
    road::TCopy& task = copies_[0];
    road::TCopy& delivery = copies_[1];
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      const dovrin::test::TGeneratedDocument document = Make ? Make() : generator_.Next(3);
      Queue(document);
      copies_[2].Send(QStringLiteral("go"));
      ASSERT_EQ(Done(copies_[2]), (TOutcome{1, 0, 0}));
      Queue(Variant(document, document.InvoiceNumber));
      Queue(DeleteTask(document));
      delivery.Send(QStringLiteral("hold write"));
      ASSERT_EQ(delivery.Line(), QStringLiteral("writing"));
      task.Send(QStringLiteral("go"));
      ASSERT_TRUE(dovrin::test::LookUntil([&] { return HeldOrEnded(task); })) << "the task never came to the refusal";
      delivery.Send(QStringLiteral("go on"));
      TOutcome outcome = Done(delivery);
      const TOutcome done = Done(task);
      for (int i = 0; i < 3; ++i) outcome[i] += done[i];
      EXPECT_EQ(StateOf(document.InvoiceNumber, outcome), DeliveryFirst);
    }
  }

  // Doubles of an invoice number as the setting shows them ("1" refused, "2" with a warning), the
  // older copies never removed.
  void ShowDoubles(const char* Show) {
    road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
    road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QLatin1String(Show));
    road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("0"));
  }

  // A new document of the generator's, stored by the first copy.
  dovrin::test::TGeneratedDocument StoredByTheFirstCopy() {
    const dovrin::test::TGeneratedDocument document = generator_.Next(3);
    Queue(document);
    copies_[0].Send(QStringLiteral("go"));
    EXPECT_EQ(Done(copies_[0]), (TOutcome{1, 0, 0}));
    return document;
  }

  // The error rows that refuse a document as a double of the invoice number.
  int DoubleRefusals(const QString& InvoiceNumber) {
    return Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND Message = ") +
                 road::SqlText(QStringLiteral("Invoice number is already in database: ") + InvoiceNumber));
  }

  // A purchase of the generator's that carries the supplier invoice number.
  dovrin::test::TGeneratedDocument Purchase(const QString& Number) {
    dovrin::test::TGeneratedDocument purchase = generator_.Next(3);
    while (purchase.DocumentType != 1) purchase = generator_.Next(3);
    const int last = purchase.XML.lastIndexOf(QStringLiteral("</InvoiceLines>")) + 15;
    purchase.XML.insert(last, QStringLiteral("<SupplierInvoiceNumber>") + Number + QStringLiteral("</SupplierInvoiceNumber>"));
    return purchase;
  }

  road::TCopy copies_[kCopies];
  bool started_ = false;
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
    const QString number = QStringLiteral("SI-%1").arg(round);
    const dovrin::test::TGeneratedDocument purchase = Purchase(number);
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

// Two numbers that differ only by an accent, by letter case or by trailing blanks, which the
// warehouse's own comparison may take for one (a MySQL warehouse in utf8mb4_unicode_ci takes
// "INV-Ä1" and "INV-A1" for one, the embedded warehouse does not): two copies that take one each
// at once, also held after their validation, end as the two taken in turn end, whatever the
// warehouse takes them for. Invoice numbers with doubles refused, and supplier invoice numbers of
// one supplier and invoice date with their check on.
TEST_P(DecisionsAtOnce, NumbersThatTheWarehouseTakesForOneAreDecidedAsOne) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  road_->SetSetting(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  StartCopies();
  const struct {
    const char* name;
    QString first, second;  // %1 the round
  } pairs[] = {
      {"an accent", QStringLiteral("A%1-Ä"), QStringLiteral("A%1-A")},
      {"letter case", QStringLiteral("A%1-x"), QStringLiteral("A%1-X")},
      {"trailing blanks", QStringLiteral("A%1-T"), QStringLiteral("A%1-T  ")},
      // The comparison pads the shorter text with blanks, and the collations of the Unicode
      // Collation Algorithm ignore the zero-width space after the blank.
      {"a blank and a character the collation ignores", QStringLiteral("A%1-Z"), QStringLiteral("A%1-Z \u200b")},
  };
  int round = 0;
  for (const bool supplierNumbers : {false, true}) {
    for (const auto& pair : pairs) {
      SCOPED_TRACE(std::string(supplierNumbers ? "supplier invoice numbers, " : "invoice numbers, ") + pair.name);
      std::optional<std::pair<TOutcome, int>> inTurn;
      for (const int way : {0, 1, 2}) {  // in turn, at once, at once held after the validation
        SCOPED_TRACE(way);
        ++round;
        const QString first = pair.first.arg(round), second = pair.second.arg(round);
        dovrin::test::TGeneratedDocument document = generator_.Next(3);
        while (supplierNumbers && document.DocumentType != 1) document = generator_.Next(3);
        QString stored;  // the statement's list of both numbers, as the warehouse compares them
        for (const QString& number : {first, second}) {
          dovrin::test::TGeneratedDocument copy;
          if (supplierNumbers) {
            copy = Variant(document, document.InvoiceNumber + u'-' + QString::number(stored.isEmpty() ? 1 : 2));
            const int last = copy.XML.lastIndexOf(QStringLiteral("</InvoiceLines>")) + 15;
            copy.XML.insert(last, QStringLiteral("<SupplierInvoiceNumber>") + number + QStringLiteral("</SupplierInvoiceNumber>"));
          } else {
            copy = Variant(document, number);
          }
          Queue(copy);
          stored += (stored.isEmpty() ? QString() : QStringLiteral(", ")) + road::SqlText(number);
        }
        const TOutcome outcome = way == 0 ? InTurn(2) : AtOnce(way == 2, 2);
        const int documents =
            Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE ") +
                  (supplierNumbers ? QStringLiteral("SupplierInvoiceNumber") : QStringLiteral("[Invoice Number]")) +
                  QStringLiteral(" IN (") + stored + u')');
        if (!inTurn) {
          inTurn.emplace(outcome, documents);
          // Taken for one, the second is refused; taken apart, both are stored.
          EXPECT_TRUE(outcome == (TOutcome{1, 1, 0}) || outcome == (TOutcome{2, 0, 0}));
          continue;
        }
        EXPECT_EQ(outcome, inTurn->first);
        EXPECT_EQ(documents, inTurn->second);
      }
    }
  }
}

// Party codes that differ only in a way that the warehouse's own comparison may ignore (a blank
// followed by a zero-width space, which a MySQL warehouse in utf8mb4_unicode_ci takes for nothing,
// the embedded warehouse for a character of the code): documents of the two codes taken at once by
// two copies, also held after their validation, make as many companies as the two taken in turn.
TEST_P(DecisionsAtOnce, PartyCodesThatTheWarehouseTakesForOneMakeOneCompany) {
  StartCopies();
  std::optional<int> inTurn;
  for (const int way : {0, 1, 2}) {  // in turn, at once, at once held after the validation
    SCOPED_TRACE(way);
    const QString code = QStringLiteral("NEWZ%1").arg(way), other = code + QStringLiteral(" \u200b");
    const dovrin::test::TGeneratedDocument first = generator_.Next(3);
    for (int i = 0; i < 2; ++i) {
      dovrin::test::TGeneratedDocument document = Variant(first, first.InvoiceNumber + QStringLiteral("-%1").arg(i));
      document.XML.replace(u'>' + first.Partner.Code + u'<', u'>' + (i == 0 ? code : other) + u'<');
      Queue(document);
    }
    EXPECT_EQ(way == 0 ? InTurn(2) : AtOnce(way == 2, 2), (TOutcome{2, 0, 0}));
    const int companies = Count(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE Code IN (%1, %2)")
                                    .arg(road::SqlText(code), road::SqlText(other)));
    if (!inTurn) {
      inTurn = companies;
      EXPECT_TRUE(companies == 1 || companies == 2) << companies;
      continue;
    }
    EXPECT_EQ(companies, *inTurn);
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
      // store's last one, which waits for the row the test holds, and the close's locks. Only those
      // rows are asked for: the whole list holds the texts of other tests' statements, some of them
      // megabytes long.
      auto waiting = [&] {
        const std::vector<QStringList> rows =
            reader_->Rows(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                                         "(INFO LIKE 'DELETE FROM Inbox%' OR INFO LIKE 'UPDATE Warehouse\\_Locks%')")
                              .arg(database_->Name()));
        return rows.size() == 1 ? rows[0].value(0).toInt() : 0;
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
      ASSERT_TRUE(dovrin::test::LookUntil([&] { return waiting() >= 1; })) << "the store never came to its inbox row";
      closer.Send(close);
      // The close either ends while the store still waits, or waits itself.
      ASSERT_TRUE(dovrin::test::LookUntil([&] { return closer.HasLine(10) || waiting() >= 2; }, 0))
          << "the close never ended";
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

// Delete tasks of one invoice, one for each copy, all let go at the same moment, where the
// invoice is stored once (with an error-log entry of a refused double, which goes with it), or
// has only an error-log entry: as in turn, the first removes what there is, and the others find
// nothing left to remove.
TEST_P(DecisionsAtOnce, DeleteTasksOfOneInvoiceAtOnce) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  StartCopies();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const bool stored = round % 2 == 1;
    const dovrin::test::TGeneratedDocument document = generator_.Next(3);
    if (stored) {
      Queue(document);
      copies_[0].Send(QStringLiteral("go"));
      ASSERT_EQ(Done(copies_[0]), (TOutcome{1, 0, 0}));
      // Delivered again, refused as a double.
      Queue(Variant(document, document.InvoiceNumber));
    } else {
      Queue(Refused(document));
    }
    copies_[1].Send(QStringLiteral("go"));
    ASSERT_EQ(Done(copies_[1]), (TOutcome{0, 1, 0}));
    for (int i = 0; i < kCopies; ++i) Queue(DeleteTask(document));
    const TOutcome outcome = round <= 2 ? InTurn() : AtOnce(false);
    TInvoiceState expected;
    expected.Outcome = {0, 0, kCopies};
    (stored ? expected.RemovedByTask : expected.RemovedFromErrorLogByTask) = 1;
    EXPECT_EQ(StateOf(document.InvoiceNumber, outcome), expected);
  }
}

// Where the settings give a double a warning. Of a stored copy: the task first removes it, and
// the delivery is then stored without a warning; the delivery first is stored with its warning,
// and the task then finds two copies and removes neither. Of an error-log entry: the task first
// removes the entry, and the delivery is stored without a warning; the delivery first is stored
// with its warning, and the task then removes the delivery (with the error-log rows of its
// invoice).
TEST_P(DecisionsAtOnce, ADeleteTaskBesideADeliveryThatAWarningWouldMark) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("2"));
  road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("0"));
  StartCopies();
  TInvoiceState taskFirst;
  taskFirst.Outcome = {1, 0, 1};
  taskFirst.Documents = 1;
  taskFirst.RemovedByTask = 1;
  TInvoiceState deliveryFirst;
  deliveryFirst.Outcome = {1, 1, 0};
  deliveryFirst.Documents = 2;
  deliveryFirst.Warnings = 1;
  DeleteTaskBesideADelivery(true, taskFirst, deliveryFirst);
  taskFirst.RemovedByTask = 0;
  taskFirst.RemovedFromErrorLogByTask = 1;
  deliveryFirst = TInvoiceState();
  deliveryFirst.Outcome = {1, 0, 1};
  deliveryFirst.RemovedByTask = 1;
  DeleteTaskBesideADelivery(false, taskFirst, deliveryFirst);
}

// Where the settings have a double replace the older copies. The task first removes the stored
// copy (or error-log entry), and the delivery is then stored as new; the delivery first replaces
// it, and the task then removes the delivery.
TEST_P(DecisionsAtOnce, ADeleteTaskBesideADeliveryThatReplacesTheOlderCopy) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("1"));
  StartCopies();
  for (const bool storedBefore : {true, false}) {
    TInvoiceState taskFirst;
    taskFirst.Outcome = {1, 0, 1};
    taskFirst.Documents = 1;
    (storedBefore ? taskFirst.RemovedByTask : taskFirst.RemovedFromErrorLogByTask) = 1;
    TInvoiceState deliveryFirst;
    deliveryFirst.Outcome = {1, 0, 1};
    deliveryFirst.RemovedByTask = 1;
    deliveryFirst.RemovedAsDouble = 1;
    DeleteTaskBesideADelivery(storedBefore, taskFirst, deliveryFirst);
  }
}

// Where the settings refuse a double. Of a stored copy: the task first removes it, and the
// delivery is then stored; the delivery first is refused as a double, and the task then removes
// the copy with the error-log rows of its invoice, the delivery's among them. Of an error-log
// entry: the task first removes the entry, and the delivery is then stored; the delivery first is
// refused as a double of the entry, and the task then finds two entries and removes neither.
TEST_P(DecisionsAtOnce, ADeleteTaskBesideADeliveryThatIsRefusedAsADouble) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("0"));
  StartCopies();
  TInvoiceState taskFirst;
  taskFirst.Outcome = {1, 0, 1};
  taskFirst.Documents = 1;
  taskFirst.RemovedByTask = 1;
  TInvoiceState deliveryFirst;
  deliveryFirst.Outcome = {0, 1, 1};
  deliveryFirst.RemovedByTask = 1;
  DeleteTaskBesideADelivery(true, taskFirst, deliveryFirst);
  RefusalBesideADeleteTask(deliveryFirst);
  taskFirst.RemovedByTask = 0;
  taskFirst.RemovedFromErrorLogByTask = 1;
  deliveryFirst = TInvoiceState();
  deliveryFirst.Outcome = {0, 2, 0};
  deliveryFirst.Errors = 2;
  DeleteTaskBesideADelivery(false, taskFirst, deliveryFirst);
}

// Where the settings let a double invoice number in and refuse a second document of a supplier
// invoice number: a delete task beside another delivery of a stored purchase. The task first
// removes the purchase, and the delivery is then stored; the delivery first is refused for its
// supplier invoice number, and the task then removes the purchase with the error-log rows of its
// invoice, the delivery's among them.
TEST_P(DecisionsAtOnce, ADeleteTaskBesideADeliveryThatIsRefusedForItsSupplierInvoiceNumber) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("1"));
  road_->SetSetting(rsCheckdoublesupplierinvoicenumbers, QStringLiteral("1"));
  StartCopies();
  TInvoiceState taskFirst;
  taskFirst.Outcome = {1, 0, 1};
  taskFirst.Documents = 1;
  taskFirst.RemovedByTask = 1;
  TInvoiceState deliveryFirst;
  deliveryFirst.Outcome = {0, 1, 1};
  deliveryFirst.RemovedByTask = 1;
  int purchases = 0;
  const auto purchase = [&] { return Purchase(QStringLiteral("SI-T%1").arg(++purchases)); };
  DeleteTaskBesideADelivery(true, taskFirst, deliveryFirst, purchase);
  RefusalBesideADeleteTask(deliveryFirst, purchase);
}

// A sale of a closed period, refused for it by the validation (the period closed before) or by
// its store (closed after the validation), held as it writes the row of its refusal, and another
// delivery of its invoice, in an open period of the same book year, let go then. Where the
// settings refuse a double, the two end as they end in turn: the refusal first and the other
// delivery refused as a double of it, or the other delivery stored first and the sale refused as
// its double; never the other delivery stored beside the sale's refusal for its period.
TEST_P(DecisionsAtOnce, ARefusalForAClosedPeriodBesideADeliveryOfItsInvoice) {
  road_->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  road_->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QStringLiteral("1"));
  road_->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, QStringLiteral("0"));
  road_->SetSetting(rsPeriodalreadyblocked_Showerror, QStringLiteral("1"));
  StartCopies();
  road::TCopy& refused = copies_[0];
  road::TCopy& other = copies_[1];
  road::TCopy& closer = copies_[2];
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const bool atTheStore = round % 2 == 0;
    const QDate first(2023, 2 * round - 1, 1);
    generator_.SetDateRange(first, first.addMonths(1).addDays(-1));
    dovrin::test::TGeneratedDocument sale = generator_.Next(3);
    while (!sale.Sale) sale = generator_.Next(3);
    generator_.SetDateRange(first.addMonths(1), first.addMonths(2).addDays(-1));
    const dovrin::test::TGeneratedDocument again = Variant(generator_.Next(3), sale.InvoiceNumber);
    auto close = [&] {
      closer.Send(QStringLiteral("close %1 BE %2 %3")
                      .arg(reporter_)
                      .arg(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)));
      EXPECT_TRUE(closer.Line().startsWith(QStringLiteral("closed 1 ")));
    };
    if (!atTheStore) close();
    Queue(sale);
    Queue(again);
    if (atTheStore) {
      refused.Send(QStringLiteral("hold"));
      ASSERT_EQ(refused.Line(), QStringLiteral("validated"));
      close();
    }
    refused.Send(QStringLiteral("hold write"));
    ASSERT_EQ(refused.Line(), QStringLiteral("writing"));
    other.Send(QStringLiteral("go"));
    ASSERT_TRUE(dovrin::test::LookUntil([&] { return HeldOrEnded(other); })) << "the other delivery never came to the refusal";
    refused.Send(QStringLiteral("go on"));
    TOutcome outcome = Done(refused);
    const TOutcome done = Done(other);
    for (int i = 0; i < 3; ++i) outcome[i] += done[i];
    const QString number = road::SqlText(sale.InvoiceNumber);
    const int documents = Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE [Invoice Number] = ") + number);
    const int errors = Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND [Invoice Number] = ") + number);
    const int doubles = Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND Message = ") +
                              road::SqlText(QStringLiteral("Invoice number is already in database: ") + sale.InvoiceNumber));
    if (documents == 1) {
      EXPECT_EQ(outcome, (TOutcome{1, 1, 0}));
      EXPECT_EQ(errors, 1);
      EXPECT_EQ(doubles, 1) << "the other delivery was stored beside the sale's refusal for its closed period";
    } else {
      EXPECT_EQ(documents, 0);
      EXPECT_EQ(outcome, (TOutcome{0, 2, 0}));
      EXPECT_EQ(errors, 2);
      EXPECT_EQ(doubles, 1);
    }
  }
}

// A delivery of a stored invoice, refused as a double, whose refusal cannot take its locks in
// time: on a server another session holds the lock rows past the copy's lock wait, on the embedded
// warehouse another program holds the file's write lock past the copy's wait, and lets it go at
// the copy's next wait for it. Nothing of the refusal is written and the document stays in the
// inbox; the copy's next pass refuses it, once.
TEST_P(DecisionsAtOnce, ARefusalWhoseLocksCannotBeHadInTimeIsWrittenOnce) {
  ShowDoubles("1");
  StartCopies();
  road::TCopy& delivery = copies_[1];
  delivery.Send(database_ ? QStringLiteral("lock wait 1") : QStringLiteral("lock wait asked"));
  ASSERT_EQ(delivery.Line(), QStringLiteral("lock wait set"));
  const dovrin::test::TGeneratedDocument document = StoredByTheFirstCopy();
  Queue(Variant(document, document.InvoiceNumber));
  delivery.Send(QStringLiteral("hold"));
  ASSERT_EQ(delivery.Line(), QStringLiteral("validated"));
  TADOConnection holder;
  if (database_) {
    holder.SetConnectionString(database_->ConnectionString());
    holder.Open();
    holder.BeginTrans();
    holder.Execute(QStringLiteral("UPDATE Warehouse_Locks SET Turn = Turn"));
  } else {
    ASSERT_TRUE(reader_->HoldWriteLock()) << reader_->Problem.toStdString();
  }
  delivery.Send(QStringLiteral("go on"));
  QString ended = delivery.Line();
  // The file's copy gives up its first wait; a wait after it finds the lock let go.
  for (bool first = true; ended == QLatin1String("busy"); ended = delivery.Line(), first = false) {
    if (!first) reader_->ReleaseWriteLock();
    delivery.Send(first ? QStringLiteral("give up") : QStringLiteral("try again"));
  }
  if (database_)
    holder.RollbackTrans();
  else
    reader_->ReleaseWriteLock();
  EXPECT_TRUE(ended.startsWith(QStringLiteral("error "))) << ended.toStdString();
  EXPECT_EQ(DoubleRefusals(document.InvoiceNumber), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 1);
  delivery.Send(QStringLiteral("go"));
  EXPECT_EQ(Done(delivery), (TOutcome{0, 1, 0}));
  EXPECT_EQ(DoubleRefusals(document.InvoiceNumber), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
}

// A copy killed after it has written the refusal of a double and before the document's row has
// left the inbox: the two are one step, so the document comes again to the copy started anew in
// its place (which gives back the rows of the copy that ended), and is refused once.
TEST_P(DecisionsAtOnce, ARefusalKilledBeforeItsInboxRowGoesIsWrittenOnce) {
  ShowDoubles("1");
  StartCopies();
  const dovrin::test::TGeneratedDocument document = StoredByTheFirstCopy();
  Queue(Variant(document, document.InvoiceNumber));
  copies_[1].Send(QStringLiteral("kill at inbox"));
  ASSERT_TRUE(copies_[1].Killed());
  ASSERT_TRUE(copies_[1].Start(road::CopyArguments(*road_, database_.get())));
  copies_[1].Send(QStringLiteral("go"));
  EXPECT_EQ(Done(copies_[1]), (TOutcome{0, 1, 0}));
  EXPECT_EQ(DoubleRefusals(document.InvoiceNumber), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 0);
}

// Where the settings give a double a warning: an invoice is stored, two deliveries of it are
// validated while it is there, a delete task removes it, and then the deliveries are stored, in
// either order. As the deliveries taken in turn after the task, the first one stored carries no
// warning and the second one does: a copy of its invoice is there when it is stored.
TEST_P(DecisionsAtOnce, TheWarningOfADoubleIsWrittenWithTheStore) {
  ShowDoubles("2");
  StartCopies();
  for (const bool firstDeliveryFirst : {true, false}) {
    SCOPED_TRACE(firstDeliveryFirst);
    const dovrin::test::TGeneratedDocument document = StoredByTheFirstCopy();
    Queue(Variant(document, document.InvoiceNumber));
    Queue(Variant(document, document.InvoiceNumber));
    for (road::TCopy* copy : {&copies_[1], &copies_[2]}) {
      copy->Send(QStringLiteral("hold"));
      ASSERT_EQ(copy->Line(), QStringLiteral("validated"));
    }
    Queue(DeleteTask(document));
    copies_[3].Send(QStringLiteral("go"));
    TOutcome outcome = Done(copies_[3]);
    for (road::TCopy* copy : firstDeliveryFirst ? std::array{&copies_[1], &copies_[2]} : std::array{&copies_[2], &copies_[1]}) {
      copy->Send(QStringLiteral("store"));
      const TOutcome done = Done(*copy);
      for (int i = 0; i < 3; ++i) outcome[i] += done[i];
    }
    TInvoiceState expected;
    expected.Outcome = {2, 0, 1};
    expected.Documents = 2;
    expected.Warnings = 1;
    expected.RemovedByTask = 1;
    EXPECT_EQ(StateOf(document.InvoiceNumber, outcome), expected);
  }
}

// Invoice numbers with blanks around them, doubles refused, one copy: a number with blanks and
// the number without them are one invoice in every order, among stored documents and error-log
// entries alike, and so is a number that an earlier version stored with its blanks; a delete
// task of the number removes the error rows of the number with blanks too.
TEST_P(DecisionsAtOnce, AnInvoiceNumberWithBlanksAndOneWithoutAreOneInvoice) {
  ShowDoubles("1");
  // What an earlier version left: stored documents and error-log entries whose invoice numbers
  // keep their white space (blanks, an em space, an ideographic space, a next-line character), and
  // no record of the step that trims them. The copies start after it, as this version does after
  // the upgrade.
  const dovrin::test::TGeneratedDocument stored = Variant(generator_.Next(3), QStringLiteral("OLD-S1"));
  const dovrin::test::TGeneratedDocument entry = Variant(generator_.Next(3), QStringLiteral("OLD-E1"));
  const dovrin::test::TGeneratedDocument stored2 = Variant(generator_.Next(3), QStringLiteral("OLD-S2"));
  const dovrin::test::TGeneratedDocument entry2 = Variant(generator_.Next(3), QStringLiteral("OLD-E2"));
  Queue(stored);
  Queue(Refused(entry));
  Queue(stored2);
  Queue(Refused(entry2));
  ASSERT_EQ(road_->ProcessInbox().Claimed, 4);
  road_->Module().ExecuteQuery(QStringLiteral("UPDATE [Invoice Properties] SET [Invoice Number] = '  OLD-S1 ' WHERE [Invoice Number] = 'OLD-S1'"));
  road_->Module().ExecuteQuery(QStringLiteral("UPDATE [Error Log] SET [Invoice Number] = 'OLD-E1   ' WHERE [Invoice Number] = 'OLD-E1'"));
  road_->Module().ExecuteQuery(QStringLiteral("UPDATE [Invoice Properties] SET [Invoice Number] = N'OLD-S2\u2003' WHERE [Invoice Number] = 'OLD-S2'"));
  road_->Module().ExecuteQuery(QStringLiteral("UPDATE [Error Log] SET [Invoice Number] = N'\u3000OLD-E2\u0085' WHERE [Invoice Number] = 'OLD-E2'"));
  road_->Module().ExecuteQuery(QStringLiteral("DELETE FROM ReportingSettings WHERE ReportingSettingsName = '%1'")
                                   .arg(QLatin1String(kStoredInvoiceNumbersTrimmedSetting)));
  StartCopies();
  road::TCopy& copy = copies_[0];
  auto take = [&](const dovrin::test::TGeneratedDocument& Document) {
    Queue(Document);
    copy.Send(QStringLiteral("go"));
    return Done(copy);
  };
  const struct {
    const char* name;
    QString first;   // empty: what the earlier version left
    bool firstFails;
    QString second;
  } cases[] = {
      {"an error entry with blanks, then the number", QStringLiteral("X1  "), true, QStringLiteral("X1")},
      {"an error entry, then the number with blanks", QStringLiteral("Y1"), true, QStringLiteral("Y1  ")},
      {"a document with blanks, then the number", QStringLiteral(" W1 "), false, QStringLiteral("W1")},
      {"a document stored with blanks by an earlier version", QString(), false, QStringLiteral("OLD-S1")},
      {"an error entry left with blanks by an earlier version", QString(), true, QStringLiteral("OLD-E1")},
      {"a document stored with an em space by an earlier version", QString(), false, QStringLiteral("OLD-S2")},
      {"an error entry left with an ideographic space and a next line", QString(), true, QStringLiteral("OLD-E2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.first.isEmpty()) {
      const dovrin::test::TGeneratedDocument first = Variant(generator_.Next(3), c.first);
      EXPECT_EQ(take(c.firstFails ? Refused(first) : first), c.firstFails ? (TOutcome{0, 1, 0}) : (TOutcome{1, 0, 0}));
    }
    EXPECT_EQ(take(Variant(generator_.Next(3), c.second)), (TOutcome{0, 1, 0})) << "not refused as a double";
    EXPECT_EQ(DoubleRefusals(c.second.trimmed()), 1);
  }
  // A delete task of the number removes the stored copy and the error row of its double with blanks.
  const dovrin::test::TGeneratedDocument document = Variant(generator_.Next(3), QStringLiteral("D1"));
  EXPECT_EQ(take(document), (TOutcome{1, 0, 0}));
  EXPECT_EQ(take(Variant(document, QStringLiteral("D1  "))), (TOutcome{0, 1, 0}));
  EXPECT_EQ(take(DeleteTask(document)), (TOutcome{0, 0, 1}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Invoice Properties] WHERE TRIM([Invoice Number]) = 'D1'")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE TRIM([Invoice Number]) = 'D1'")), 0);
}

// A statement of the validation's checks that the server refuses (the invoice number column made
// latin1, and a number that it cannot compare with a text outside it): the document is refused
// with the server's reason as its finding, the row of its refusal keeping its text, and leaves
// the inbox with it; the next document is taken.
TEST_P(DecisionsAtOnce, ACheckThatTheServerRefusesRefusesTheDocumentWithTheReason) {
  if (!database_) GTEST_SKIP() << "the column's character set is a server's";
  StartCopies();
  const dovrin::test::TGeneratedDocument stored = StoredByTheFirstCopy();
  dovrin::test::ServerClientRows(database_->Name(),
                                 QStringLiteral("ALTER TABLE Invoice_Properties MODIFY Invoice_Number VARCHAR(255) "
                                                "CHARACTER SET latin1 COLLATE latin1_swedish_ci"));
  const dovrin::test::TGeneratedDocument outside = Variant(stored, QStringLiteral("INV-\u0141\u00F3d\u017A-1"));
  Queue(outside);
  const dovrin::test::TGeneratedDocument next = generator_.Next(3);
  Queue(next);
  copies_[1].Send(QStringLiteral("go"));
  EXPECT_EQ(Done(copies_[1]), (TOutcome{0, 1, 0}));
  const std::vector<QStringList> refusal = reader_->Rows(
      QStringLiteral("SELECT Message, LENGTH(XML) > 0 FROM [Error Log] WHERE MessageType = 0 AND UUID = ") +
      road::SqlText(outside.UUID));
  ASSERT_EQ(refusal.size(), 1u) << "the document left the inbox without a trace";
  EXPECT_TRUE(refusal[0].value(0).contains(QStringLiteral("Illegal mix of collations"))) << refusal[0].value(0).toStdString();
  EXPECT_EQ(refusal[0].value(1), QStringLiteral("1"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Inbox")), 1);
  copies_[1].Send(QStringLiteral("go"));
  EXPECT_EQ(Done(copies_[1]), (TOutcome{1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Warehouses, DecisionsAtOnce,
                         ::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse, road::kODBCWarehouse),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
