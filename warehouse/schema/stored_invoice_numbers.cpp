#include "warehouse/schema/stored_invoice_numbers.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/lock_identity.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

// The rows that one transaction trims.
constexpr std::size_t kRowsPerTransaction = 100;

QString Name(const QString& Name, TDatabaseType DB) { return TQuery::FormatQuery(u'[' + Name + u']', DB); }

// The rows whose invoice number begins or ends with white space, as the condition of a statement.
QString WithWhiteSpaceAround(TDatabaseType DB) {
  QStringList conditions;
  for (const char16_t blank : {u' ', u'\t', u'\n', u'\r', u'\u00a0'}) {
    const QString text(QChar{blank});
    for (const QString& pattern : {text + u'%', u'%' + text})
      conditions << Name(QStringLiteral("Invoice Number"), DB) + QStringLiteral(" LIKE ") +
                        TQueryField::FormatQueryUnicodeStringValue(pattern, DB);
  }
  return conditions.join(QStringLiteral(" OR "));
}

}  // namespace

int TrimStoredInvoiceNumbers(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString number = Name(QStringLiteral("Invoice Number"), db);
  int trimmed = 0;
  for (const char* table : {"Invoice Properties", "Error Log"}) {
    const QString name = Name(QLatin1String(table), db);
    std::vector<std::pair<int, QString>> rows;
    try {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.OpenAsWritten(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3")
                                                  .arg(number, name, WithWhiteSpaceAround(db)));
      for (q.First(); !q.Eof(); q.Next()) {
        const QString text = q.Fields(1).AsString();
        if (text.trimmed() != text && !text.trimmed().isEmpty()) rows.emplace_back(q.Fields(0).AsInteger(), text);
      }
      for (std::size_t at = 0; at < rows.size(); at += kRowsPerTransaction) {
        const std::size_t end = std::min(rows.size(), at + kRowsPerTransaction);
        TWarehouseLocks locks;
        for (std::size_t i = at; i < end; ++i) locks.Add(InvoiceIdentity(rows[i].second.trimmed()));
        TWarehouseTransaction transaction(Module, locks);
        // A row that another copy changed meanwhile is left as it is now.
        for (std::size_t i = at; i < end; ++i)
          trimmed += ExecuteOnUpdateQuery(
              Module, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE (ID = %4) AND (%2 = %5)")
                          .arg(name, number, TQueryField::FormatQueryUnicodeStringValue(rows[i].second.trimmed(), db))
                          .arg(rows[i].first)
                          .arg(TQueryField::FormatQueryUnicodeStringValue(rows[i].second, db)));
        transaction.Commit();
      }
    } catch (const Exception& e) {
      LogMessage(QStringLiteral("The invoice numbers of %1 that earlier versions stored with blanks around them could not "
                                "be trimmed: %2")
                     .arg(name, e.Message()));
    }
  }
  if (trimmed > 0)
    LogMessage(QStringLiteral("%1 invoice number(s) that earlier versions stored with blanks around them trimmed").arg(trimmed));
  return trimmed;
}
