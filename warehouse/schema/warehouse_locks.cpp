#include "warehouse/schema/warehouse_locks.h"

#include "foundation/date_utils.h"
#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = kWarehouseLockRows / kWarehouseLockStripes;
// Oracle takes at most 1000 values in one IN list.
constexpr int kRowsPerStatement = 1000;
// The texts that one statement makes or asks for.
constexpr int kTextsPerStatement = 100;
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

// A table's or column's name in the dialect's statements.
QString DialectName(const QString& Name, TDatabaseType DB) { return TQuery::FormatQuery(u'[' + Name + u']', DB); }

// The name of a table or column as the dialect's catalogue holds it.
QString CatalogueName(const QString& Name, TDatabaseType DB) {
  QString name = DialectName(Name, DB);
  name.remove(u'[').remove(u']').remove(u'"').remove(u'`');
  return name;
}

// The column of a table of lock texts, whose literals its texts are written as.
const TLockedColumn* ColumnOfLockTable(const QString& LockTable) {
  static const std::vector<TLockedColumn> columns = AllLockedColumns();
  for (const TLockedColumn& column : columns)
    if (LockTable == QLatin1String(column.LockTable)) return &column;
  return nullptr;
}

// A text as a literal of the decisions that compare it with the column of the table of lock texts.
QString Literal(const QString& LockTable, const QString& Text, TDatabaseType DB) {
  const TLockedColumn* column = ColumnOfLockTable(LockTable);
  return column && !column->Unicode ? TQueryField::FormatQueryStringValue(Text, DB)
                                    : TQueryField::FormatQueryUnicodeStringValue(Text, DB);
}

// The length of a text as the dialect counts the length of a column: MySQL and MariaDB in
// characters, SQL Server and Oracle in UTF-16 units, DB2 in the bytes of its UTF-8.
int LengthOn(TDatabaseType DB, const QString& Text) {
  if (DB == dt_MySQL) return static_cast<int>(Text.toUcs4().size());
  if (DB == dt_DB2) return static_cast<int>(Text.toUtf8().size());
  return static_cast<int>(Text.size());
}

// The tables of lock texts that stand for a text, one for each way its columns compare; none where
// one of its columns has none.
QStringList LockTablesOf(const TWarehouseLockTexts& Texts, TLockedText Text) {
  QStringList tables;
  for (const TLockedColumn& column : LockedColumnsOf(Text)) {
    const auto it = Texts.Columns.find(ColumnKey(column));
    if (it == Texts.Columns.end() || it->second.LockTable.isEmpty()) return {};
    if (!tables.contains(it->second.LockTable)) tables << it->second.LockTable;
  }
  return tables;
}

// The column whose type a table of lock texts has.
const TWarehouseLockColumn* LockTableColumn(const TWarehouseLockTexts& Texts, const QString& LockTable) {
  const TLockedColumn* column = ColumnOfLockTable(LockTable);
  if (!column) return nullptr;
  const auto it = Texts.Columns.find(ColumnKey(*column));
  return it == Texts.Columns.end() ? nullptr : &it->second;
}

TWarehouseLockTexts& LockTextsOf(TEngineWarehouseDataModule& Module) {
  if (!Module.LockTexts) ReadWarehouseLockTexts(Module);
  return *Module.LockTexts;
}

// Makes the rows of the texts (literals) in the table of lock texts where they are missing, outside
// any transaction. A text that is there already, as the unique index compares, is refused by the
// index: MySQL and MariaDB leave it out (INSERT IGNORE), on the other servers its insert fails. What
// else an insert might fail for, the look for the rows that follows it tells. Where the server gives
// the rows it made (Returning), their IDs and texts.
std::vector<std::pair<int, QString>> MakeTextRows(TEngineWarehouseDataModule& Module, const QString& LockTable,
                                                  const QStringList& Literals, bool Returning) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString into = DialectName(LockTable, db) + QStringLiteral(" (LockText) VALUES (");
  std::vector<std::pair<int, QString>> made;
  if (db == dt_MySQL) {
    for (qsizetype at = 0; at < Literals.size(); at += kTextsPerStatement) {
      const QString insert = QStringLiteral("INSERT IGNORE INTO ") + into +
                             Literals.mid(at, kTextsPerStatement).join(QStringLiteral("), (")) + u')';
      if (!Returning) {
        ExecuteOnUpdateQuery(Module, insert);
        continue;
      }
      TPooledQuery query(Module);
      TWarehouseQuery& q = query.OpenAsWritten(insert + QStringLiteral(" RETURNING ID, LockText"));
      for (q.First(); !q.Eof(); q.Next()) made.emplace_back(q.Fields(0).AsInteger(), q.Fields(1).AsString());
    }
    return made;
  }
  for (const QString& literal : Literals) {
    try {
      ExecuteOnUpdateQuery(Module, QStringLiteral("INSERT INTO ") + into + literal + u')');
    } catch (const Exception& e) {
      // A text that another copy wrote meanwhile is there; a want of memory ends the start.
      PassOnWantOfMemory(e);
    }
  }
  return made;
}

// The rows of an identity: one for each combination of the keys of its values (a text compared
// with two columns that compare otherwise, or one that the server's comparison finds in two rows,
// has two), or the row of its kind alone where a text has none.
void AddRowsOf(const TLockIdentity& Identity, const TWarehouseLockTexts& Texts, std::set<int>& Rows) {
  const auto kindRow = [&] { Rows.insert(static_cast<int>(WarehouseLockHash(Identity.Kind()) % kWarehouseLockRows)); };
  std::vector<QString> hashed{Identity.Kind()};
  for (const TLockIdentity::TPart& part : Identity.Parts()) {
    std::set<QString> keys;
    if (!part.IsText) {
      keys.insert(part.Value);
    } else {
      const QStringList tables = LockTablesOf(Texts, part.Text);
      if (tables.isEmpty()) return kindRow();
      for (const QString& table : tables) {
        const auto ids = Texts.IDs.find(LockTextKey(table, part.Value));
        if (ids == Texts.IDs.end())
          throw Exception(QStringLiteral("The lock rows of %1 were not made before its transaction").arg(Identity.Text()));
        if (ids->second.empty()) return kindRow();
        for (const int id : ids->second) keys.insert(table + u'#' + QString::number(id));
      }
    }
    std::vector<QString> longer;
    for (const QString& start : hashed)
      for (const QString& key : keys) longer.push_back(start + kSeparator + key);
    hashed = std::move(longer);
  }
  for (const QString& text : hashed) Rows.insert(static_cast<int>(WarehouseLockHash(text) % kWarehouseLockRows));
}

std::set<int> RowsOf(const std::set<TLockIdentity>& Identities, const std::set<int>& Periods,
                     TEngineWarehouseDataModule& Module) {
  std::set<int> rows = Periods;
  if (Identities.empty()) return rows;
  const TWarehouseLockTexts& texts = LockTextsOf(Module);
  for (const TLockIdentity& identity : Identities) AddRowsOf(identity, texts, rows);
  return rows;
}

// The catalogue's statement of the columns of the tables, each row the table, the column, its type
// as declared, its collation and its length; DB2 gives its database's collation by a statement of
// its own.
QString CatalogueStatement(TDatabaseType DB, const QString& In, bool WithCollations = true) {
  switch (DB) {
    case dt_MySQL:
      return QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, CONCAT(CHARACTER_SET_NAME, '|', COLLATION_NAME), "
                            "CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME IN (%1)")
          .arg(In);
    case dt_SqlServer:
      return QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE + '(' + CAST(CHARACTER_MAXIMUM_LENGTH AS varchar(12)) "
                            "+ ')', COALESCE(COLLATION_NAME, 'DATABASE_DEFAULT'), CHARACTER_MAXIMUM_LENGTH FROM "
                            "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME IN (%1)")
          .arg(In);
    case dt_Oracle:
      // Before its column collations (12.2), Oracle compares as the session's settings say.
      return QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE || '(' || CHAR_LENGTH || CASE WHEN DATA_TYPE = "
                            "'VARCHAR2' THEN ' CHAR' END || ')', %1, CHAR_LENGTH FROM USER_TAB_COLUMNS WHERE TABLE_NAME "
                            "IN (%2)")
          .arg(WithCollations ? QStringLiteral("COLLATION") : QStringLiteral("'USING_NLS_COMP'"), In);
    case dt_DB2:
      return QStringLiteral("SELECT TABNAME, COLNAME, TYPENAME || '(' || LENGTH || ')', '', LENGTH FROM SYSCAT.COLUMNS "
                            "WHERE TABSCHEMA = CURRENT SCHEMA AND TABNAME IN (%1)")
          .arg(In);
    default: return QString();
  }
}

// The type without its length: columns of one kind and collation compare alike whatever they hold.
QString TypeKind(const QString& Type) { return Type.section(u'(', 0, 0).trimmed().toLower(); }

}  // namespace

QString LockTextKey(const QString& LockTable, const QString& Text) { return LockTable + kSeparator + Text; }

QString LockTextTableStatement(TDatabaseType DB, const QString& LockTable, const TWarehouseLockColumn& Column) {
  const QString table = DialectName(LockTable, DB);
  const QString key = QString(LockTable).remove(u' ');
  const QString constraints = QStringLiteral(", CONSTRAINT %1 PRIMARY KEY (ID), CONSTRAINT %2 UNIQUE (LockText))")
                                  .arg(DialectName(QStringLiteral("PK_") + key, DB), DialectName(QStringLiteral("UX_") + key, DB));
  switch (DB) {
    case dt_MySQL:
      return QStringLiteral("CREATE TABLE %1 (ID int NOT NULL AUTO_INCREMENT, LockText %2 CHARACTER SET %3 COLLATE %4 NOT NULL")
                 .arg(table, Column.Type, Column.Collation.section(u'|', 0, 0), Column.Collation.section(u'|', 1, 1)) +
             constraints;
    case dt_SqlServer:
      return QStringLiteral("CREATE TABLE %1 (ID int IDENTITY(1,1) NOT NULL, LockText %2 COLLATE %3 NOT NULL")
                 .arg(table, Column.Type, Column.Collation) +
             constraints;
    case dt_Oracle:
      return QStringLiteral("CREATE TABLE %1 (ID NUMBER(10) GENERATED BY DEFAULT AS IDENTITY NOT NULL, LockText %2%3 NOT NULL")
                 .arg(table, Column.Type,
                      Column.Collation.compare(QLatin1String("USING_NLS_COMP"), Qt::CaseInsensitive) == 0
                          ? QString()
                          : QStringLiteral(" COLLATE ") + Column.Collation) +
             constraints;
    case dt_DB2:
      return QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL GENERATED ALWAYS AS IDENTITY, LockText %2 NOT NULL")
                 .arg(table, Column.Type) +
             constraints;
    default: return QString();
  }
}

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

void TWarehouseLocks::Prepare(TEngineWarehouseDataModule& Module) const {
  const TDatabaseType db = Module.GetDatabaseType();
  if (identities_.empty() || db == dt_Access || Module.WarehouseLocksMissing) return;
  TWarehouseLockTexts& texts = LockTextsOf(Module);
  struct TAsked {
    QString table, text, literal;
    bool fits;
  };
  std::vector<TAsked> asked;
  std::set<QString> seen;
  for (const TLockIdentity& identity : identities_)
    for (const TLockIdentity::TPart& part : identity.Parts()) {
      if (!part.IsText) continue;
      for (const QString& table : LockTablesOf(texts, part.Text)) {
        const QString key = LockTextKey(table, part.Value);
        if (texts.IDs.count(key) != 0 || !seen.insert(key).second) continue;
        const TWarehouseLockColumn* column = LockTableColumn(texts, table);
        asked.push_back({table, part.Value, Literal(table, part.Value, db),
                         !column || column->Length <= 0 || LengthOn(db, part.Value) <= column->Length});
      }
    }
  if (asked.empty()) return;
  if (texts.IDs.size() + asked.size() > kKeptTextIDs) texts.IDs.clear();
  // A text that its column cannot hold is only looked for.
  std::map<QString, QStringList> literals;
  for (const TAsked& a : asked)
    if (a.fits) literals[a.table] << a.literal;
  for (const auto& [table, made] : literals)
    for (const auto& [id, text] : MakeTextRows(Module, table, made, texts.InsertReturns)) {
      // A row made anew is the only one its text finds: the index compares as the column does.
      const auto it = std::find_if(asked.begin(), asked.end(), [&](const TAsked& a) { return a.table == table && a.text == text; });
      if (it == asked.end()) continue;
      texts.IDs[LockTextKey(table, text)] = {id};
      asked.erase(it);
    }
  const bool recorded = TWarehouseStatementRecorder::Current() != nullptr;
  for (std::size_t at = 0; at < asked.size(); at += kTextsPerStatement) {
    const std::size_t end = std::min(asked.size(), at + kTextsPerStatement);
    QStringList selects;
    for (std::size_t i = at; i < end; ++i)
      selects << QStringLiteral("SELECT %1, ID FROM %2 WHERE LockText = %3")
                     .arg(i - at)
                     .arg(DialectName(asked[i].table, db), asked[i].literal);
    std::vector<std::vector<int>> found(end - at);
    {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.OpenAsWritten(selects.join(QStringLiteral(" UNION ALL ")));
      for (q.First(); !q.Eof(); q.Next()) {
        const int position = q.Fields(0).AsInteger();
        if (position >= 0 && position < static_cast<int>(found.size())) found[position].push_back(q.Fields(1).AsInteger());
      }
    }
    for (std::size_t i = at; i < end; ++i) {
      std::vector<int>& ids = found[i - at];
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      // A statement that was only recorded (tests) finds no row, and neither may a text that its
      // column cannot hold: those take the rows of their kinds.
      if (ids.empty() && !recorded && asked[i].fits)
        throw Exception(QStringLiteral("The warehouse gives no lock row for the text \"%1\" in %2")
                            .arg(asked[i].text, DialectName(asked[i].table, db)));
      texts.IDs[LockTextKey(asked[i].table, asked[i].text)] = std::move(ids);
    }
  }
}

std::set<int> TWarehouseLocks::RowsOn(TEngineWarehouseDataModule& Module) const {
  if (Module.GetDatabaseType() == dt_Access) return {};
  Prepare(Module);
  return RowsOf(identities_, rows_, Module);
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
  for (const int row : RowsOf(identities_, rows_, Module)) {
    ids << QString::number(row);
    if (ids.size() == kRowsPerStatement) take();
  }
  if (!ids.isEmpty()) take();
}

void ReadWarehouseLockTexts(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  auto texts = std::make_shared<TWarehouseLockTexts>();
  const std::vector<TLockedColumn> columns = AllLockedColumns();
  for (const TLockedColumn& column : columns) texts->Columns[ColumnKey(column)] = TWarehouseLockColumn();
  if (db == dt_Access) {
    Module.LockTexts = texts;
    return;
  }
  // The catalogue's rows of the tables and of their tables of lock texts, by "TABLE.COLUMN" as the
  // catalogue names them, upper-cased.
  QStringList tables;
  for (const TLockedColumn& column : columns)
    for (const char* table : {column.Table, column.LockTable}) {
      const QString name = TQueryField::FormatQueryStringValue(CatalogueName(QLatin1String(table), db), db);
      if (!tables.contains(name)) tables << name;
    }
  const QString in = tables.join(QStringLiteral(", "));
  std::map<QString, TWarehouseLockColumn> found;
  auto read = [&](const QString& Statement) {
    TPooledQuery query(Module);
    TWarehouseQuery& q = query.OpenAsWritten(Statement);
    for (q.First(); !q.Eof(); q.Next()) {
      TWarehouseLockColumn& column = found[(q.Fields(0).AsString() + u'.' + q.Fields(1).AsString()).toUpper()];
      column.Type = q.Fields(2).IsNull() ? QString() : q.Fields(2).AsString();
      column.Collation = q.Fields(3).IsNull() ? QString() : q.Fields(3).AsString();
      column.Length = q.Fields(4).IsNull() ? 0 : q.Fields(4).AsInteger();
    }
  };
  QString why;
  try {
    if (db == dt_Oracle) {
      try {
        read(CatalogueStatement(db, in));
      } catch (const Exception& e) {
        PassOnWantOfMemory(e);
        read(CatalogueStatement(db, in, false));
      }
    } else {
      read(CatalogueStatement(db, in));
    }
    if (db == dt_MySQL) {
      // MariaDB gives the rows an insert made (from 10.5 on), MySQL does not.
      TPooledQuery query(Module);
      const QString version = query.OpenAsWritten(QStringLiteral("SELECT VERSION()")).Fields(0).AsString();
      const QStringList numbers = version.section(u'-', 0, 0).split(u'.');
      texts->InsertReturns = version.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive) &&
                             std::make_pair(numbers.value(0).toInt(), numbers.value(1).toInt()) >= std::make_pair(10, 5);
    }
    if (db == dt_DB2) {
      // The database's collation compares every text.
      TPooledQuery query(Module);
      TWarehouseQuery& q = query.OpenAsWritten(QStringLiteral("SELECT VALUE FROM SYSIBMADM.DBCFG WHERE NAME = 'db_collname'"));
      const QString collation = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
      for (auto& [name, column] : found) column.Collation = collation;
    }
  } catch (const Exception& e) {
    PassOnWantOfMemory(e);
    why = e.Message();
  }
  const auto catalogued = [&](const QString& Table, const QString& Column) -> const TWarehouseLockColumn* {
    const auto it = found.find((CatalogueName(Table, db) + u'.' + CatalogueName(Column, db)).toUpper());
    // A MySQL column without a character set holds no text.
    const bool text = it != found.end() && !it->second.Type.isEmpty() &&
                      (db != dt_MySQL || it->second.Collation.section(u'|', 1, 1).size() > 0);
    return text ? &it->second : nullptr;
  };
  QStringList unknown, unlike;
  for (const TLockedText text :
       {ltInvoiceNumber, ltSupplierInvoiceNumber, ltCompanyCode, ltIntrastatNumber, ltIntrastatVATNumber}) {
    std::vector<const TWarehouseLockColumn*> earlier;
    for (const TLockedColumn& locked : LockedColumnsOf(text)) {
      TWarehouseLockColumn& column = texts->Columns[ColumnKey(locked)];
      const TWarehouseLockColumn* read = catalogued(QLatin1String(locked.Table), QLatin1String(locked.Column));
      if (!read) {
        unknown << ColumnKey(locked);
        continue;
      }
      column.Type = read->Type;
      column.Collation = read->Collation;
      column.Length = read->Length;
      // A column that compares as an earlier one of the text takes that one's table.
      const auto alike = std::find_if(earlier.begin(), earlier.end(), [&](const TWarehouseLockColumn* other) {
        return TypeKind(other->Type) == TypeKind(column.Type) && other->Collation == column.Collation;
      });
      if (alike != earlier.end()) {
        column.Wanted = (*alike)->Wanted;
        column.WantedThere = (*alike)->WantedThere;
        column.LockTable = (*alike)->LockTable;
        continue;
      }
      earlier.push_back(&column);
      column.Wanted = QLatin1String(locked.LockTable);
      // Its own table serves where its text column is of the column's very type and collation.
      const TWarehouseLockColumn* own = catalogued(column.Wanted, QStringLiteral("LockText"));
      column.WantedThere = own != nullptr;
      if (!own) continue;
      if (own->Type.compare(column.Type, Qt::CaseInsensitive) == 0 && own->Collation == column.Collation)
        column.LockTable = column.Wanted;
      else
        unlike << column.Wanted;
    }
  }
  const bool recorded = TWarehouseStatementRecorder::Current() != nullptr;
  if (!unknown.isEmpty() && !recorded)
    LogMessage(QStringLiteral("Warehouse locks: the type or collation of %1 cannot be read%2; copies that decide on those "
                              "texts at the same time take turns")
                   .arg(unknown.join(QStringLiteral(", ")), why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
  if (!unlike.isEmpty() && !recorded)
    LogMessage(QStringLiteral("Warehouse locks: the texts of %1 compare otherwise than the columns they stand for; copies "
                              "that decide on those texts at the same time take turns")
                   .arg(unlike.join(QStringLiteral(", "))));
  Module.LockTexts = texts;
}

void EnsureWarehouseLocks(TEngineWarehouseDataModule& Module) {
  const TDatabaseType db = Module.GetDatabaseType();
  if (db == dt_Access) return;
  ReadWarehouseLockTexts(Module);
  Module.WarehouseLocksMissing = false;
  QString why;
  try {
    int rows = -1;
    try {
      rows = LockRowCount(Module);
    } catch (const Exception& e) {
      PassOnWantOfMemory(e);
      // Missing: made here, unless another copy made it meanwhile.
      try {
        Run(Module, QStringLiteral("CREATE TABLE [Warehouse Locks] (ID int NOT NULL, Turn int NOT NULL, CONSTRAINT "
                                   "[PK_WarehouseLocks_ID] PRIMARY KEY (ID))"));
      } catch (const Exception& made) {
        PassOnWantOfMemory(made);
        why = made.Message();
      }
      rows = LockRowCount(Module);
    }
    if (rows != kWarehouseLockRows) {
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
      LogMessage(
          QStringLiteral("Warehouse locks: the table [Warehouse Locks] was made with its %1 rows").arg(kWarehouseLockRows));
    }
  } catch (const Exception& e) {
    // Without room the start ends; without the table copies take turns.
    PassOnWantOfMemory(e);
    Module.WarehouseLocksMissing = true;
    LogMessage(QStringLiteral("Warehouse locks: the table [Warehouse Locks] cannot be made (%1); copies that store "
                               "documents at the same time take turns")
                   .arg(why.isEmpty() ? e.Message() : why));
    return;
  }
  // The tables of lock texts that the columns need and the warehouse lacks. One that another copy
  // made meanwhile serves as well.
  std::map<QString, QString> failed;
  bool tried = false;
  for (const TLockedColumn& locked : AllLockedColumns()) {
    const TWarehouseLockColumn column = Module.LockTexts->Columns[ColumnKey(locked)];
    if (column.Wanted != QLatin1String(locked.LockTable) || column.WantedThere) continue;
    tried = true;
    try {
      ExecuteOnUpdateQuery(Module, LockTextTableStatement(db, column.Wanted, column));
    } catch (const Exception& e) {
      PassOnWantOfMemory(e);
      failed[column.Wanted] = e.Message();
    }
  }
  if (!tried) return;
  ReadWarehouseLockTexts(Module);
  for (const auto& [table, message] : failed) {
    const TLockedColumn* locked = ColumnOfLockTable(table);
    if (locked && !Module.LockTexts->Columns[ColumnKey(*locked)].WantedThere)
      LogMessage(QStringLiteral("Warehouse locks: the table %1 cannot be made (%2); copies that decide on the texts of %3 "
                                "at the same time take turns")
                     .arg(DialectName(table, db), message, ColumnKey(*locked)));
  }
}
