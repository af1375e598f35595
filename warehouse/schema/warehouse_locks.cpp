#include "warehouse/schema/warehouse_locks.h"

#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include "sql/query_field.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = kWarehouseLockRows / kWarehouseLockStripes;
// Oracle takes at most 1000 values in one IN list.
constexpr int kRowsPerStatement = 1000;
// The texts whose keys one statement asks for.
constexpr int kKeysPerStatement = 100;
// The keys a module keeps; past them it begins anew.
constexpr std::size_t kKeptKeys = 20000;
// Between the parts of the text that an identity's row is hashed from.
constexpr QChar kSeparator = QChar(0x1F);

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

// "Table.Column", as the module notes a column.
QString ColumnKey(const TLockedColumn& Column) {
  return QLatin1String(Column.Table) + u'.' + QLatin1String(Column.Column);
}

// The name of a table or column as the dialect's catalogue holds it.
QString CatalogueName(const char* Name, TDatabaseType DB) {
  QString name = TQuery::FormatQuery(u'[' + QLatin1String(Name) + u']', DB);
  name.remove(u'[').remove(u']').remove(u'"').remove(u'`');
  return name;
}

// The text without the blanks that end it.
QString WithoutTrailingBlanks(const QString& Text) {
  qsizetype end = Text.size();
  while (end > 0 && Text[end - 1] == u' ') --end;
  return Text.left(end);
}

// DB2 in its default collations compares the bytes of a text: its key is computed here.
bool KeyedHere(TDatabaseType DB, const QString& Collation) {
  return DB == dt_DB2 && !Collation.startsWith(QLatin1String("UCA"), Qt::CaseInsensitive) &&
         !Collation.startsWith(QLatin1String("CLDR"), Qt::CaseInsensitive);
}

// The expression that gives the server's key of the text under the column's collation.
QString KeyExpression(TDatabaseType DB, const QString& Collation, const QString& Text) {
  const QString literal = TQueryField::FormatQueryUnicodeStringValue(Text, DB);
  switch (DB) {
    case dt_MySQL: {
      // Noted as "character set|collation": the text is compared in the column's character set.
      const QString set = Collation.section(u'|', 0, 0), collation = Collation.section(u'|', 1, 1);
      return QStringLiteral("CRC32(WEIGHT_STRING(CONVERT(%1 USING %2) COLLATE %3))").arg(literal, set, collation);
    }
    case dt_SqlServer: return QStringLiteral("CHECKSUM(%1 COLLATE %2)").arg(literal, Collation);
    case dt_Oracle:
      return Collation.isEmpty() || Collation.compare(QLatin1String("USING_NLS_COMP"), Qt::CaseInsensitive) == 0
                 ? QStringLiteral("ORA_HASH(NLSSORT(%1))").arg(literal)
                 : QStringLiteral("ORA_HASH(NLSSORT(%1, 'NLS_SORT=%2'))").arg(literal, Collation);
    case dt_DB2: return QStringLiteral("HEX(COLLATION_KEY_BIT(%1, '%2'))").arg(literal, Collation);
    default: return QString();
  }
}

QString KeyStatementEnd(TDatabaseType DB) {
  if (DB == dt_Oracle) return QStringLiteral(" FROM DUAL");
  if (DB == dt_DB2) return QStringLiteral(" FROM SYSIBM.SYSDUMMY1");
  return QString();
}

TWarehouseLockTexts& LockTextsOf(TEngineWarehouseDataModule& Module) {
  if (!Module.LockTexts) ReadWarehouseLockTexts(Module);
  return *Module.LockTexts;
}

// The keys of the identities' texts, by collation and text; a text whose column's collation is not
// known has none. Texts the module has not seen are asked for in statements of their own.
void FindKeys(TEngineWarehouseDataModule& Module, const std::set<TLockIdentity>& Identities) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseLockTexts& texts = LockTextsOf(Module);
  struct TAsked {
    QString key, expression;
  };
  std::vector<TAsked> asked;
  std::set<QString> seen;
  for (const TLockIdentity& identity : Identities)
    for (const TLockIdentity::TPart& part : identity.Parts()) {
      if (!part.IsText) continue;
      const QString text = WithoutTrailingBlanks(part.Value);
      for (const TLockedColumn& column : LockedColumnsOf(part.Text)) {
        const auto collation = texts.Collations.find(ColumnKey(column));
        if (collation == texts.Collations.end() || collation->second.isEmpty()) continue;
        // Columns of one collation share the key.
        const QString key = collation->second + kSeparator + text;
        if (texts.Keys.count(key) != 0 || !seen.insert(key).second) continue;
        if (KeyedHere(db, collation->second)) {
          texts.Keys[key] = text.trimmed().toUpper();
          continue;
        }
        asked.push_back({key, KeyExpression(db, collation->second, text)});
      }
    }
  if (texts.Keys.size() + asked.size() > kKeptKeys) texts.Keys.clear();
  for (std::size_t at = 0; at < asked.size(); at += kKeysPerStatement) {
    const std::size_t end = std::min(asked.size(), at + kKeysPerStatement);
    QString statement = QStringLiteral("SELECT ");
    for (std::size_t i = at; i < end; ++i) statement += (i == at ? QString() : QStringLiteral(", ")) + asked[i].expression;
    statement += KeyStatementEnd(db);
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.OpenAsWritten(statement);
    // A statement that was only recorded (tests) gives no row: its texts keep no key.
    if (q.IsEmpty()) continue;
    for (std::size_t i = at; i < end; ++i) {
      const TADOField field = q.Fields(static_cast<int>(i - at));
      texts.Keys[asked[i].key] = field.IsNull() ? QStringLiteral("null") : field.AsString();
    }
  }
}

// The rows of an identity: one for each combination of the keys of its texts (a text compared
// with two columns of different collations has two), or the row of its kind alone where a text
// has no key.
void AddRowsOf(const TLockIdentity& Identity, TEngineWarehouseDataModule& Module, std::set<int>& Rows) {
  const TWarehouseLockTexts& texts = *Module.LockTexts;
  std::vector<QString> hashed{Identity.Kind()};
  for (const TLockIdentity::TPart& part : Identity.Parts()) {
    std::set<QString> keys;
    if (!part.IsText) {
      keys.insert(part.Value);
    } else {
      const QString text = WithoutTrailingBlanks(part.Value);
      for (const TLockedColumn& column : LockedColumnsOf(part.Text)) {
        const auto collation = texts.Collations.find(ColumnKey(column));
        const auto key = collation == texts.Collations.end() || collation->second.isEmpty()
                             ? texts.Keys.end()
                             : texts.Keys.find(collation->second + kSeparator + text);
        if (key == texts.Keys.end()) {
          Rows.insert(static_cast<int>(WarehouseLockHash(Identity.Kind()) % kWarehouseLockRows));
          return;
        }
        keys.insert(key->second);
      }
    }
    std::vector<QString> longer;
    for (const QString& start : hashed)
      for (const QString& key : keys) longer.push_back(start + kSeparator + key);
    hashed = std::move(longer);
  }
  for (const QString& text : hashed) Rows.insert(static_cast<int>(WarehouseLockHash(text) % kWarehouseLockRows));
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

void TWarehouseLocks::Add(const TLockIdentity& Identity) { identities_.insert(Identity); }

void TWarehouseLocks::AddStoreIntoPeriod(int CompanyID, TDateTime Day, const QString& Document) {
  const QDate day = SerialToDate(Day);
  rows_.insert(BlockOf(CompanyID, day.year(), day.month()) +
               static_cast<int>(WarehouseLockHash(Document.trimmed().toUpper()) % kWarehouseLockStripes));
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

void TWarehouseLocks::Add(const TWarehouseLocks& Other) {
  identities_.insert(Other.identities_.begin(), Other.identities_.end());
  rows_.insert(Other.rows_.begin(), Other.rows_.end());
}

bool TWarehouseLocks::Covers(const TWarehouseLocks& Other) const {
  return std::includes(identities_.begin(), identities_.end(), Other.identities_.begin(), Other.identities_.end()) &&
         std::includes(rows_.begin(), rows_.end(), Other.rows_.begin(), Other.rows_.end());
}

std::set<int> TWarehouseLocks::RowsOn(TEngineWarehouseDataModule& Module) const {
  if (Module.GetDatabaseType() == dt_Access) return {};
  std::set<int> rows = rows_;
  if (identities_.empty()) return rows;
  FindKeys(Module, identities_);
  for (const TLockIdentity& identity : identities_) AddRowsOf(identity, Module, rows);
  return rows;
}

void TWarehouseLocks::Take(TEngineWarehouseDataModule& Module) const {
  if (Empty() || Module.GetDatabaseType() == dt_Access) return;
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
  for (const int row : RowsOn(Module)) {
    ids << QString::number(row);
    if (ids.size() == kRowsPerStatement) take();
  }
  if (!ids.isEmpty()) take();
}

void ReadWarehouseLockTexts(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  auto texts = std::make_shared<TWarehouseLockTexts>();
  const std::vector<TLockedColumn> columns = AllLockedColumns();
  for (const TLockedColumn& column : columns) texts->Collations[ColumnKey(column)] = QString();
  if (db == dt_Access) {
    Module.LockTexts = texts;
    return;
  }
  // The catalogue's rows of the tables, by "TABLE.COLUMN" as the catalogue names them, upper-cased.
  QStringList tables;
  for (const TLockedColumn& column : columns) {
    const QString table = TQueryField::FormatQueryStringValue(CatalogueName(column.Table, db), db);
    if (!tables.contains(table)) tables << table;
  }
  const QString in = tables.join(QStringLiteral(", "));
  QString statement;
  switch (db) {
    case dt_MySQL:
      statement = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, CONCAT(CHARACTER_SET_NAME, '|', COLLATION_NAME) FROM "
                                 "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1)")
                      .arg(in);
      break;
    case dt_SqlServer:
      statement = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COALESCE(COLLATION_NAME, 'DATABASE_DEFAULT') FROM "
                                 "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME IN (%1)")
                      .arg(in);
      break;
    case dt_Oracle:
      statement = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLLATION FROM USER_TAB_COLUMNS WHERE TABLE_NAME IN (%1)")
                      .arg(in);
      break;
    case dt_DB2:
      statement = QStringLiteral("SELECT VALUE FROM SYSIBMADM.DBCFG WHERE NAME = 'db_collname'");
      break;
    default: break;
  }
  QString why;
  try {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.OpenAsWritten(statement);
    if (db == dt_DB2) {
      const QString collation = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
      for (auto& [column, known] : texts->Collations) known = collation;
    } else {
      std::map<QString, QString> found;
      for (q.First(); !q.Eof(); q.Next())
        found[(q.Fields(0).AsString() + u'.' + q.Fields(1).AsString()).toUpper()] =
            q.Fields(2).IsNull() ? QString() : q.Fields(2).AsString();
      for (const TLockedColumn& column : columns) {
        const auto it = found.find((CatalogueName(column.Table, db) + u'.' + CatalogueName(column.Column, db)).toUpper());
        if (it != found.end()) texts->Collations[ColumnKey(column)] = it->second;
      }
    }
  } catch (const Exception& e) {
    why = e.Message();
    // Before its column collations (12.2), Oracle compares as the session's settings say.
    if (db == dt_Oracle)
      for (auto& [column, known] : texts->Collations) known = QStringLiteral("USING_NLS_COMP");
  }
  QStringList unknown;
  for (const auto& [column, collation] : texts->Collations)
    if (collation.isEmpty() || collation == QLatin1String("|")) unknown << column;
  for (const QString& column : unknown) texts->Collations[column].clear();
  if (!unknown.isEmpty() && TWarehouseStatementRecorder::Current() == nullptr)
    LogMessage(QStringLiteral("Warehouse locks: the collation of %1 cannot be read%2; copies that decide on those texts "
                              "at the same time take turns")
                   .arg(unknown.join(QStringLiteral(", ")), why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
  Module.LockTexts = texts;
}

void EnsureWarehouseLocks(TEngineWarehouseDataModule& Module) {
  if (Module.GetDatabaseType() == dt_Access) return;
  ReadWarehouseLockTexts(Module);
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
