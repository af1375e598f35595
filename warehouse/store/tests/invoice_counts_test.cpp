// How the embedded warehouse finds an invoice number among a company's stored documents: from
// the invoice number, not by reading through the company's whole book year.

#include "warehouse/store/invoice_counts.h"

#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_translator.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QSqlQuery>

namespace {

// The query plan of a statement of the Access dialect as SQLite runs it, one line per step.
QStringList Plan(TEngineWarehouseDataModule& m, const QString& statement) {
  QSqlDatabase db = m.EngineWarehouseConnection().Database();
  TJetSqliteCatalogue catalogue(*static_cast<void* const*>(db.driver()->handle().constData()));
  QStringList plan;
  for (const TJetStatement& translated : TranslateJetSql(statement, &catalogue).Statements) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + translated.Sql);
    for (const TJetBinding& binding : translated.Bindings) q.addBindValue(binding.Value);
    EXPECT_TRUE(q.exec());
    while (q.next()) plan << q.value(3).toString();
  }
  return plan;
}

TEST(InvoiceCounts, TheDoubleInvoiceCheckStartsFromTheInvoiceNumber) {
  auto m = warehouse_test::NewWarehouseModule();
  m->EngineWarehouseConnection().Open();
  QSqlQuery q(m->EngineWarehouseConnection().Database());
  // A book year of one company with 2,000 invoices.
  ASSERT_TRUE(m->EngineWarehouseConnection().Database().transaction());
  for (int i = 1; i <= 2000; ++i) {
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Documents (ID, [User ID], [Transaction Date]) VALUES (%1, 7, %2)")
                           .arg(i)
                           .arg(EncodeDate(2021, 1, 1) + i % 365)));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number]) VALUES (%1, 'INV-%1')")
                           .arg(i)));
  }
  ASSERT_TRUE(m->EngineWarehouseConnection().Database().commit());

  QString statement;
  m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) { statement = sql; });
  EXPECT_EQ(TInvoiceCounts(*m).GetNumberOfInvoicesInPeriod(7, QStringLiteral("INV-1234"), EncodeDate(2021, 1, 1),
                                                          EncodeDate(2021, 12, 31), rdtLevel2),
            1);
  m->EngineWarehouseConnection().SetStatementHook({});
  // With the planner's statistics of the warehouse as they stand after a batch.
  m->OptimizeDatabase();
  const QStringList plan = Plan(*m, statement);
  ASSERT_FALSE(plan.isEmpty());
  EXPECT_TRUE(plan.first().startsWith(QStringLiteral("SEARCH Invoice Properties USING COVERING INDEX "
                                                     "IX_InvoiceProperties_InvoiceNumber (Invoice Number=?)")))
      << plan.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
