// The same document delivered twice, and two copies of the program (processes of their own)
// that each take one of the deliveries from the inbox at the same moment: between them they
// store it as the settings on double invoice numbers say, never twice where the settings refuse
// a double. The second copy records an error and fails, records a warning and stores, is
// ignored, or replaces the first copy's document; where the document was stored once before,
// both find that copy to replace, and the one that stores second replaces the first one's.
// Round after round, in turns: one copy after the other, both let go at the same moment, and
// both held before their stores until both have validated; with the document's own UUID and
// without one (each copy then gives it a new one), on the embedded warehouse and on a MySQL
// warehouse. What the warehouse holds is read by SQLite's own library or the server's own
// client.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <array>

#include "foundation/reporting_settings_catalogue.h"
#include "tests/road/road_copies.h"
#include "tests/road/road_warehouse.h"
#include "tests/support/reporting_document_generator.h"
#include "tests/support/server_database.h"

namespace {

constexpr int kRounds = 10;

// What the settings make of the second delivery, and the rows of the invoice after both.
struct TDoubleOutcome {
  const char* Name;
  const char* ShowError;  // rsAllowdoubleinvoicenumbers_Showerror
  bool RemoveOlderCopy;   // rsAutomaticallyRemoveDoubleInvoiceNumbers
  bool StoredBefore;      // the document is stored once before the two copies take it
  int Documents;          // stored documents of the invoice
  int Stored, Failed, Stopped;  // the two copies' outcomes together
  int Errors, Warnings;   // error-log rows "Invoice number is already in database: ..."
  int Removed;            // delete-log rows of the invoice
};
void PrintTo(const TDoubleOutcome& Outcome, std::ostream* os) { *os << Outcome.Name; }

constexpr TDoubleOutcome kOutcomes[] = {
    {"Error", "1", false, false, 1, 1, 1, 0, 1, 0, 0},
    {"Warning", "2", false, false, 2, 2, 0, 0, 0, 1, 0},
    {"Ignored", "0", false, false, 1, 1, 0, 1, 0, 0, 0},
    {"OlderCopyRemoved", "1", true, false, 1, 2, 0, 0, 0, 0, 1},
    // Both find the older copy; the one that stores second replaces the first one's document.
    {"OlderCopyRemovedByBoth", "1", true, true, 1, 2, 0, 0, 0, 0, 2},
};

// The rows of one invoice as the warehouse holds them.
struct TInvoiceRows {
  int Documents = -1;
  int FailedStores = -1;  // error-log rows of the invoice that the store wrote for its failure
  int Errors = -1, Warnings = -1;
  int Removed = -1;
};

TInvoiceRows RowsOf(road::TWarehouseReader& Reader, const QString& InvoiceNumber) {
  const QString number = road::SqlText(InvoiceNumber);
  const QString message = road::SqlText(QStringLiteral("Invoice number is already in database: ") + InvoiceNumber);
  TInvoiceRows rows;
  rows.Documents = Reader.Integer(QStringLiteral("SELECT COUNT(*) FROM Documents d JOIN [Invoice Properties] p ON "
                                                 "p.[Document ID] = d.ID WHERE p.[Invoice Number] = ") + number);
  rows.FailedStores =
      Reader.Integer(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE ErrorID = 'NoType' AND [Invoice Number] = ") + number);
  rows.Errors = Reader.Integer(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 0 AND Message = ") + message);
  rows.Warnings = Reader.Integer(QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE MessageType = 1 AND Message = ") + message);
  rows.Removed = Reader.Integer(QStringLiteral("SELECT COUNT(*) FROM DeleteLog WHERE InvoiceNr = ") + number);
  EXPECT_TRUE(Reader.Problem.isEmpty()) << Reader.Problem.toStdString();
  return rows;
}

// The stored, failed and stopped documents of the copy's "done" line.
std::array<int, 3> Done(const QString& Line) {
  const std::array<int, 3> done = road::DoneCounts(Line);
  EXPECT_NE(done[0], -1) << Line.toStdString();
  return done;
}

class DoubleDelivery : public ::testing::TestWithParam<std::tuple<road::TWarehouseKind, TDoubleOutcome>> {};

TEST_P(DoubleDelivery, TwoCopiesAtOnceTakeTheOutcomeOfADouble) {
  const road::TWarehouseKind kind = std::get<0>(GetParam());
  const TDoubleOutcome outcome = std::get<1>(GetParam());
  std::unique_ptr<dovrin::test::ServerDatabase> database;
  const std::unique_ptr<road::TRoadWarehouse> w = road::NewRoadWarehouse(kind, database);
  if (!w) {
    if (database->Required()) FAIL() << database->Problem().toStdString();
    GTEST_SKIP() << database->Problem().toStdString();
  }
  if (const QStringList missing = w->MissingParts(); !missing.isEmpty())
    GTEST_SKIP() << "the road cannot run yet: " << missing.join(QStringLiteral("; ")).toStdString();
  dovrin::test::TReportingDocumentGenerator generator(6868);
  generator.SetPlainDocuments(true);
  generator.SetDateRange(QDate(2021, 1, 1), QDate(2021, 3, 31));
  w->AddReporter(generator.Reporter(), {QStringLiteral("BE"), QStringLiteral("NL")});
  w->SetSetting(rsAllowdoubleinvoicenumbers, QStringLiteral("0"));
  w->SetSetting(rsAllowdoubleinvoicenumbers_Showerror, QString::fromLatin1(outcome.ShowError));
  w->SetSetting(rsAutomaticallyRemoveDoubleInvoiceNumbers, outcome.RemoveOlderCopy ? QStringLiteral("1") : QStringLiteral("0"));
  const QStringList warehouse = road::CopyArguments(*w, database.get());
  road::TWarehouseReader reader(*w, database.get());

  for (const bool ownUUID : {true, false}) {
    SCOPED_TRACE(ownUUID ? "with its own UUID" : "without a UUID");
    road::TCopy copies[2];
    for (road::TCopy& copy : copies) ASSERT_TRUE(copy.Start(warehouse));
    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(round);
      dovrin::test::TGeneratedDocument document = generator.Next(3);
      if (!ownUUID) document.XML.remove(QRegularExpression(QStringLiteral("<ZarnUUID>[^<]*</ZarnUUID>")));
      ASSERT_EQ(document.XML.contains(QStringLiteral("ZarnUUID")), ownUUID);
      const QString name = QStringLiteral("round%1-%2-").arg(round).arg(ownUUID ? "uuid" : "none");
      if (outcome.StoredBefore) {
        ASSERT_TRUE(w->Queue(document, name + QStringLiteral("older.xml")));
        copies[0].Send(QStringLiteral("go"));
        ASSERT_EQ(Done(copies[0].Line()), (std::array<int, 3>{1, 0, 0}));
      }
      ASSERT_TRUE(w->Queue(document, name + QStringLiteral("a.xml")));
      ASSERT_TRUE(w->Queue(document, name + QStringLiteral("b.xml")));
      // The rounds take turns: one copy after the other; both let go at the same moment; both
      // let go and held before their stores until both have validated.
      const int turn = round % 3;
      const bool held = turn == 2;
      QString lines[2];
      if (turn == 0) {
        for (int i = 0; i < 2; ++i) {
          copies[i].Send(QStringLiteral("go"));
          lines[i] = copies[i].Line();
        }
      } else {
        for (road::TCopy& copy : copies) copy.Send(held ? QStringLiteral("hold") : QStringLiteral("go"));
        for (int i = 0; i < 2; ++i) lines[i] = copies[i].Line();
      }
      if (held) {
        for (int i = 0; i < 2; ++i) EXPECT_EQ(lines[i], QStringLiteral("validated"));
        for (int i = 0; i < 2; ++i)
          if (lines[i] == QLatin1String("validated")) copies[i].Send(QStringLiteral("store"));
        for (int i = 0; i < 2; ++i)
          if (lines[i] == QLatin1String("validated")) lines[i] = copies[i].Line();
      }
      std::array<int, 3> together{};
      for (const QString& line : lines) {
        const std::array<int, 3> done = Done(line);
        EXPECT_EQ(done[0] + done[1] + done[2], 1) << "each copy takes one delivery";
        for (int i = 0; i < 3; ++i) together[i] += done[i];
      }
      EXPECT_EQ(together[0], outcome.Stored);
      EXPECT_EQ(together[1], outcome.Failed);
      EXPECT_EQ(together[2], outcome.Stopped);
      const TInvoiceRows rows = RowsOf(reader, document.InvoiceNumber);
      EXPECT_EQ(rows.Documents, outcome.Documents);
      EXPECT_EQ(rows.Errors, outcome.Errors);
      EXPECT_EQ(rows.Warnings, outcome.Warnings);
      EXPECT_EQ(rows.FailedStores, 0) << "a double is no failure of the store";
      EXPECT_EQ(rows.Removed, outcome.Removed);
    }
    for (road::TCopy& copy : copies) EXPECT_TRUE(copy.End());
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DoubleDelivery,
                         ::testing::Combine(::testing::Values(road::kEmbeddedWarehouse, road::kMySQLWarehouse),
                                            ::testing::ValuesIn(kOutcomes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

}  // namespace
