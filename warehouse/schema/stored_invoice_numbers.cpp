#include "warehouse/schema/stored_invoice_numbers.h"

#include "foundation/invoice_number.h"
#include "foundation/log.h"
#include "foundation/reporting_settings_line.h"
#include "platform/exception.h"
#include "sql/lock_identity.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The rows that one transaction trims.
constexpr std::size_t kRowsPerTransaction = 100;
// The IDs whose rows one statement reads.
constexpr qint64 kIDsPerRead = 10000;

// A table's or column's name in the dialect. The statements are put together from such names and
// literals, so that no dialect's rewrite of a statement reaches into its literals.
QString Name(const QString& Name, TDatabaseType DB) { return TQuery::FormatQuery(u'[' + Name + u']', DB); }

QString Literal(const QString& Text, TDatabaseType DB) { return TQueryField::FormatQueryUnicodeStringValue(Text, DB); }

// The rows of the table whose numbers the trim changes: ID and number as stored.
std::vector<std::pair<int, QString>> RowsToTrim(TEngineWarehouseDataModule& Module, const QString& Table) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString number = Name(QStringLiteral("Invoice Number"), db);
  std::vector<std::pair<int, QString>> rows;
  qint64 first = 0;
  qint64 last = 0;
  {
    TPooledQuery range(Module);
    TWarehouseQuery& q = range.OpenAsWritten(QStringLiteral("SELECT COUNT(*), MIN(ID), MAX(ID) FROM ") + Table);
    if (q.IsEmpty() || q.Fields(0).AsInteger() == 0) return rows;
    first = q.Fields(1).AsInteger();
    last = q.Fields(2).AsInteger();
  }
  for (qint64 from = first; from <= last; from += kIDsPerRead) {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.OpenAsWritten(QStringLiteral("SELECT ID, %1 FROM %2 WHERE (ID >= %3) AND (ID < %4)")
                                                .arg(number, Table, QString::number(from),
                                                     QString::number(from + kIDsPerRead)));
    for (q.First(); !q.Eof(); q.Next()) {
      const QString text = q.Fields(1).AsString();
      const QString stored = StoredInvoiceNumber(text);
      if (stored != text && !stored.isEmpty()) rows.emplace_back(q.Fields(0).AsInteger(), text);
    }
  }
  return rows;
}

bool Recorded(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    TPooledQuery read(Module);
    TWarehouseQuery& q =
        read.OpenAsWritten(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                               .arg(Name(QStringLiteral("ReportingSettings"), db),
                                    Name(QStringLiteral("ReportingSettingsName"), db),
                                    TQueryField::FormatQueryStringValue(
                                        QLatin1String(kStoredInvoiceNumbersTrimmedSetting), db)));
    return !q.IsEmpty() && q.Fields(0).AsInteger() > 0;
  } catch (const Exception& e) {
    // Without room the start ends; for another failure the trim is tried, and the mark with it.
    PassOnWantOfMemory(e);
    return false;
  }
}

}  // namespace

TStoredInvoiceNumberTrim TrimStoredInvoiceNumbers(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  TStoredInvoiceNumberTrim result;
  const QString number = Name(QStringLiteral("Invoice Number"), db);
  for (const char* table : {"Invoice Properties", "Error Log"}) {
    const QString name = Name(QLatin1String(table), db);
    try {
      const std::vector<std::pair<int, QString>> rows = RowsToTrim(Module, name);
      for (std::size_t at = 0; at < rows.size(); at += kRowsPerTransaction) {
        const std::size_t end = std::min(rows.size(), at + kRowsPerTransaction);
        TWarehouseLocks locks;
        for (std::size_t i = at; i < end; ++i) locks.Add(InvoiceIdentity(StoredInvoiceNumber(rows[i].second)));
        TWarehouseTransaction transaction(Module, locks);
        // A row that another copy changed meanwhile is left as it is now. The statement is made in
        // one pass of arg, so that a number that holds a place marker ("%1") stays as it is.
        for (std::size_t i = at; i < end; ++i)
          result.Trimmed += ExecuteOnUpdateQuery(
              Module, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE (ID = %4) AND (%2 = %5)")
                          .arg(name, number, Literal(StoredInvoiceNumber(rows[i].second), db),
                               QString::number(rows[i].first), Literal(rows[i].second, db)));
        transaction.Commit();
      }
    } catch (const Exception& e) {
      // A want of memory ends the start; another failure leaves the rest to the next start.
      PassOnWantOfMemory(e);
      result.Complete = false;
      LogMessage(QStringLiteral("The invoice numbers of %1 that earlier versions stored with blanks around them could not "
                                "be trimmed: %2")
                     .arg(name, e.Message()));
    }
  }
  if (result.Trimmed > 0)
    LogMessage(QStringLiteral("%1 invoice number(s) that earlier versions stored with blanks around them trimmed")
                   .arg(result.Trimmed));
  return result;
}

void TrimStoredInvoiceNumbersOnce(TEngineWarehouseDataModule& Module) {
  if (Recorded(Module)) return;
  if (TrimStoredInvoiceNumbers(Module).Complete) MarkStoredInvoiceNumbersTrimmed(Module);
}

void MarkStoredInvoiceNumbersTrimmed(TEngineWarehouseDataModule& Module) {
  try {
    const TReportingSettingsLine line(QLatin1String(kStoredInvoiceNumbersTrimmedSetting), QStringLiteral("1"));
    Module.AddReportingSettingToDatabase(&line);
  } catch (const Exception& e) {
    PassOnWantOfMemory(e);
    LogMessage(QStringLiteral("The warehouse could not record that its invoice numbers are trimmed (the next start "
                              "looks at them again): ") +
               e.Message());
  }
}
