#include "warehouse/schema/warehouse_locks.h"

#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace {

constexpr int kBlocks = kWarehouseLockRows / kWarehouseLockStripes;
// Oracle takes at most 1000 values in one IN list.
constexpr int kRowsPerStatement = 1000;

QString Normalized(const QString& Text) { return Text.trimmed().toUpper(); }

// The first row of the block of the company's month.
int BlockOf(int CompanyID, int Year, int Month) {
  const QString period = QStringLiteral("period %1 %2-%3").arg(CompanyID).arg(Year).arg(Month);
  return static_cast<int>(WarehouseLockHash(period) % kBlocks) * kWarehouseLockStripes;
}

void Run(TEngineWarehouseDataModule& Module, const QString& HouseStyle) {
  ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(HouseStyle, Module.GetDatabaseType()));
}

// The one row of [Database State], which every copy's transaction that takes it waits for.
void TakeWarehouseRow(TEngineWarehouseDataModule& Module) {
  Run(Module, QStringLiteral("UPDATE [Database State] SET Version = Version"));
}

int LockRowCount(TEngineWarehouseDataModule& Module) {
  return TPooledQuery(Module).ReadInteger(QStringLiteral("SELECT COUNT(*) FROM [Warehouse Locks]"));
}

}  // namespace

quint32 WarehouseLockHash(const QString& Text) {
  quint32 hash = 2166136261u;
  for (const char byte : Text.toUtf8()) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

void TWarehouseLocks::Add(const QString& Identity) {
  rows_.insert(static_cast<int>(WarehouseLockHash(Normalized(Identity)) % kWarehouseLockRows));
}

void TWarehouseLocks::AddStoreIntoPeriod(int CompanyID, TDateTime Day, const QString& Document) {
  const QDate day = SerialToDate(Day);
  rows_.insert(BlockOf(CompanyID, day.year(), day.month()) +
               static_cast<int>(WarehouseLockHash(Normalized(Document)) % kWarehouseLockStripes));
}

void TWarehouseLocks::AddClose(int CompanyID, TDateTime First, TDateTime Last) {
  const QDate last = SerialToDate(Last);
  // Every month from the first day's to the last day's; once every block is taken, more months
  // take nothing more.
  std::set<int> blocks;
  for (QDate month(SerialToDate(First).year(), SerialToDate(First).month(), 1);
       month.isValid() && last.isValid() && month <= last && static_cast<int>(blocks.size()) < kBlocks;
       month = month.addMonths(1))
    blocks.insert(BlockOf(CompanyID, month.year(), month.month()));
  for (const int block : blocks)
    for (int stripe = 0; stripe < kWarehouseLockStripes; ++stripe) rows_.insert(block + stripe);
}

void TWarehouseLocks::Add(const TWarehouseLocks& Other) { rows_.insert(Other.rows_.begin(), Other.rows_.end()); }

void TWarehouseLocks::Take(TEngineWarehouseDataModule& Module) const {
  if (rows_.empty() || Module.GetDatabaseType() == dt_Access) return;
  if (Module.WarehouseLocksMissing) {
    TakeWarehouseRow(Module);
    return;
  }
  QStringList ids;
  auto take = [&] {
    Run(Module, QStringLiteral("UPDATE [Warehouse Locks] SET Turn = Turn WHERE ID IN (") + ids.join(QStringLiteral(", ")) +
                    u')');
    ids.clear();
  };
  for (const int row : rows_) {
    ids << QString::number(row);
    if (ids.size() == kRowsPerStatement) take();
  }
  if (!ids.isEmpty()) take();
}

void EnsureWarehouseLocks(TEngineWarehouseDataModule& Module) {
  if (Module.GetDatabaseType() == dt_Access) return;
  Module.WarehouseLocksMissing = false;
  QString why;
  try {
    int rows = -1;
    try {
      rows = LockRowCount(Module);
    } catch (const Exception&) {
      // Missing: made here, unless another copy made it meanwhile.
      try {
        Run(Module, QStringLiteral("CREATE TABLE [Warehouse Locks] (ID int NOT NULL, Turn int NOT NULL, CONSTRAINT "
                                   "[PK_WarehouseLocks_ID] PRIMARY KEY (ID))"));
      } catch (const Exception& e) {
        why = e.Message();
      }
      rows = LockRowCount(Module);
    }
    if (rows == kWarehouseLockRows) return;
    TWarehouseTransaction transaction(Module);
    TakeWarehouseRow(Module);
    // Read again while no other copy can fill it: it is empty or whole, unless made otherwise.
    rows = LockRowCount(Module);
    if (rows != kWarehouseLockRows) {
      if (rows != 0) Run(Module, QStringLiteral("DELETE FROM [Warehouse Locks]"));
      Run(Module, QStringLiteral("INSERT INTO [Warehouse Locks] (ID, Turn) VALUES (0, 0)"));
      for (int made = 1; made < kWarehouseLockRows; made *= 2)
        Run(Module, QStringLiteral("INSERT INTO [Warehouse Locks] (ID, Turn) SELECT ID + %1, Turn FROM [Warehouse Locks]")
                        .arg(made));
    }
    transaction.Commit();
    LogMessage(QStringLiteral("Warehouse locks: the table [Warehouse Locks] was made with its %1 rows").arg(kWarehouseLockRows));
  } catch (const Exception& e) {
    Module.WarehouseLocksMissing = true;
    LogMessage(QStringLiteral("Warehouse locks: the table [Warehouse Locks] cannot be made (%1); copies that store "
                               "documents at the same time take turns")
                   .arg(why.isEmpty() ? e.Message() : why));
  }
}
