// The rows that record a refusal resting on what the warehouse holds, on the server dialects that
// have no server here (their statements recorded): the transaction takes the lock rows of the
// refusal's finding and of the document's invoice number first, then asks the finding again,
// and writes the rows only where it still holds.

#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/invoice_number_stages.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/tests/store_test_support.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>


namespace {

const QString kMarkAsked = QStringLiteral("-- the finding asked");
const QString kMarkWritten = QStringLiteral("-- the refusal's row written");

// A finding that refuses the document, asked again as the recorder records statements.
class TRefusingFinding : public IWarehouseFinding {
 public:
  explicit TRefusingFinding(bool Holds) : holds_(Holds) {}
  TLockIdentity Identity() const override { return TheIdentity(); }
  static TLockIdentity TheIdentity() {
    return TLockIdentity(QStringLiteral("supplier invoice"))
        .AddText(ltCompanyCode, QStringLiteral("PARTY"))
        .AddText(ltSupplierInvoiceNumber, QStringLiteral("SI-9"))
        .AddExact(QStringLiteral("44320"));
  }
  bool StillHolds(TReportingDocument&, TEngineWarehouseDataModule&) override {
    if (TWarehouseStatementRecorder* recorder = TWarehouseStatementRecorder::Current()) recorder->Statements << kMarkAsked;
    return holds_;
  }
  int FindAnew(TReportingDocument&, TEngineWarehouseDataModule&, QString&) override { return 0; }
  QString ChangedSinceValidation(TReportingDocument&) const override { return QString(); }
  QString Refusal() const override { return QStringLiteral("Supplier invoice number is already in database: SI-9"); }

 private:
  bool holds_;
};

class RefusalRows : public ::testing::Test {
 protected:
  store_test::SettingsScope settings;
  store_test::EngineParts parts;
};

TEST_F(RefusalRows, OnEveryServerTheLocksComeFirstThenTheFindingThenTheRows) {
  static const QRegularExpression takesRows(QStringLiteral("^UPDATE \\W?Warehouse.Locks\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  for (const TDatabaseType dialect : {dt_SqlServer, dt_MySQL, dt_Oracle, dt_DB2}) {
    for (const bool holds : {true, false}) {
      SCOPED_TRACE(testing::Message() << dialect << (holds ? ", holds" : ", no longer holds"));
      TEngineWarehouseDataModule module(dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
      // The statements that take the lock rows of the refusal's identities.
      QStringList locks;
      {
        TWarehouseLocks expected;
        expected.Add(TRefusingFinding::TheIdentity());
        expected.Add(InvoiceIdentity(QStringLiteral("INV-1")));
        TWarehouseStatementRecorder recorder;
        expected.Take(module);
        locks = recorder.Statements.filter(takesRows);
      }
      ASSERT_FALSE(locks.isEmpty());
      TReportingDocument document;
      document.LoadFromXMLString(QStringLiteral(
          "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-05-06</TransactionDate>"
          "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber><SupplierID>PARTY</SupplierID></InvoiceProperties>"
          "<ZarnUUID>{5D1C4A2E-1111-4222-8333-444455556666}</ZarnUUID></ReportingDocument>"));
      document.DoubleSupplierInvoiceFinding = std::make_shared<TRefusingFinding>(holds);
      TWarehouseStatementRecorder recorder;
      TFindingBatch batch(document, &module);
      // The refusal's row (the error log's own statements are not recorded).
      KeepFindingRow(document, [](TEngineWarehouseDataModule&) {
        TWarehouseStatementRecorder::Current()->Statements << kMarkWritten;
      });
      EXPECT_TRUE(recorder.Statements.isEmpty()) << "a row written before the batch's end";
      EXPECT_EQ(batch.FlushWhereFindingsHold(), holds);
      const qsizetype asked = recorder.Statements.indexOf(kMarkAsked);
      ASSERT_GE(asked, 0) << recorder.Statements.join(u'\n').toStdString();
      // The rows are taken before the finding is asked (the server's keys of the texts, asked
      // once for the module, may come first); the refusal's row comes only after it.
      EXPECT_EQ(recorder.Statements.mid(0, asked).filter(takesRows), locks);
      EXPECT_EQ(recorder.Statements.mid(asked + 1), holds ? QStringList{kMarkWritten} : QStringList());
      // Where the finding no longer holds, the rows stay for the validation that runs again.
      EXPECT_EQ(batch.TakeRows().size(), holds ? 0u : 1u);
    }
  }
}

}  // namespace
