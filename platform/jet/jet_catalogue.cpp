#include "platform/jet/jet_catalogue.h"

#include "platform/exception.h"
#include "platform/jet/jet_yes_no.h"
#include "platform/jet/sqlite_no_room.h"

#include <sqlite3.h>

#include <QAtomicInteger>

#include <unordered_map>

namespace {

// What the catalogue found no room for: its reads raise rather than answer "no such table" or "no
// columns", which would lead the translation to rebuild a table without its columns or indexes.
constexpr char16_t kNoRoomForTheCatalogue[] = u"Memory allocation failed : reading the catalogue of the database";

// One statement prepared on the handle, reset after every use so that it holds no lock.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    if (rc != SQLITE_OK) {
      s_ = nullptr;
      RaiseWhereSqliteFoundNoRoom(db, rc, kNoRoomForTheCatalogue);
    }
  }
  ~Statement() {
    if (s_) sqlite3_finalize(s_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Bind(const QString& text) {
    if (!s_) return false;
    sqlite3_reset(s_);
    const int rc = sqlite3_bind_text16(s_, 1, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
    RaiseWhereSqliteFoundNoRoom(db_, rc, kNoRoomForTheCatalogue);
    return rc == SQLITE_OK;
  }
  // True for a row; false at the end, and for a failure other than a want of memory, which raises.
  bool Step() {
    if (!s_) return false;
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
      const int code = sqlite3_extended_errcode(db_);
      sqlite3_reset(s_);
      RaiseWhereSqliteFoundNoRoom(db_, code, kNoRoomForTheCatalogue);
    }
    return false;
  }
  QString Text(int column) const {
    const void* p = sqlite3_column_text16(s_, column);
    if (!p && sqlite3_errcode(db_) == SQLITE_NOMEM) RaiseOutOfMemory(kNoRoomForTheCatalogue);
    return p ? QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(s_, column) / 2) : QString();
  }
  int Int(int column) const { return sqlite3_column_int(s_, column); }
  void Reset() {
    if (s_) sqlite3_reset(s_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Resets the statement on every way out of a read, so that it holds no lock after a failure
// either.
struct TResetting {
  Statement& statement;
  ~TResetting() { statement.Reset(); }
};

QString Quoted(const QString& name) {
  QString r = name;
  r.replace(u'"', QLatin1String("\"\""));
  return u'"' + r + u'"';
}

}  // namespace

struct TJetSqliteCatalogue::State {
  explicit State(sqlite3* handle)
      : db(handle),
        cookie(handle, "PRAGMA schema_version"),
        table(handle, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
        indexes(handle,
                "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ?1 COLLATE NOCASE "
                "AND sql IS NOT NULL ORDER BY type"),
        index(handle, "SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE") {}
  sqlite3* db;
  Statement cookie, table, indexes, index;
  int lastCookie = -1;
  bool checkedByOwner = false;
  quint64 id = 0;
  quint64 generation = 0;
  std::unordered_map<QString, std::unique_ptr<std::vector<TJetColumn>>> columns;
};

TJetSqliteCatalogue::TJetSqliteCatalogue(void* sqliteHandle) : d_(std::make_unique<State>(static_cast<sqlite3*>(sqliteHandle))) {
  static QAtomicInteger<quint64> counter;
  d_->id = counter.fetchAndAddRelaxed(1) + 1;
}

TJetSqliteCatalogue::~TJetSqliteCatalogue() = default;

QString TJetSqliteCatalogue::TableSql(const QString& table) {
  const TResetting resetting{d_->table};
  QString sql;
  if (d_->table.Bind(table) && d_->table.Step()) sql = d_->table.Text(0);
  return sql;
}

QStringList TJetSqliteCatalogue::IndexSql(const QString& table) {
  const TResetting resetting{d_->indexes};
  QStringList r;
  if (d_->indexes.Bind(table)) {
    while (d_->indexes.Step()) r << d_->indexes.Text(0);
  }
  return r;
}

bool TJetSqliteCatalogue::IndexExists(const QString& index) {
  const TResetting resetting{d_->index};
  return d_->index.Bind(index) && d_->index.Step();
}

bool TJetSqliteCatalogue::Refresh() {
  int now = -1;
  {
    const TResetting resetting{d_->cookie};
    if (d_->cookie.Step()) now = d_->cookie.Int(0);
  }
  if (now == d_->lastCookie && now >= 0) return false;
  d_->columns.clear();
  d_->lastCookie = now;
  ++d_->generation;
  return true;
}

void TJetSqliteCatalogue::SetCheckedByOwner(bool on) { d_->checkedByOwner = on; }

quint64 TJetSqliteCatalogue::CatalogueStamp() {
  if (!d_->checkedByOwner || d_->lastCookie < 0) Refresh();
  return (d_->id << 40) ^ d_->generation;
}

const std::vector<TJetColumn>* TJetSqliteCatalogue::Columns(const QString& table) {
  const QString key = table.toLower();
  auto it = d_->columns.find(key);
  if (it == d_->columns.end()) {
    std::unique_ptr<std::vector<TJetColumn>> list;
    Statement info(d_->db, (QStringLiteral("PRAGMA table_info(") + Quoted(table) + u')').toUtf8().constData());
    int keys = 0;
    while (info.Step()) {
      if (!list) list = std::make_unique<std::vector<TJetColumn>>();
      TJetColumn c;
      c.Name = info.Text(1);
      c.DeclaredType = info.Text(2);
      c.Kind = JetKindOfDeclaredType(c.DeclaredType);
      // An INTEGER key of its own is the table's row number, which the identity columns are.
      c.Identity = info.Int(5) > 0 && c.DeclaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      if (info.Int(5) > 0) ++keys;
      list->push_back(c);
    }
    if (list && keys != 1) {
      for (TJetColumn& c : *list) c.Identity = false;
    }
    it = d_->columns.emplace(key, std::move(list)).first;
  }
  return it->second.get();
}

TJetKind JetKindOfDeclaredType(const QString& declaredType) {
  const QString t = declaredType.trimmed().toUpper();
  if (t.isEmpty()) return TJetKind::Unknown;
  if (t.contains(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("DATE")) ||
      t.startsWith(QLatin1String("TIME"))) {
    return TJetKind::Date;
  }
  if (JetIsYesNoDeclaredType(t)) return TJetKind::Boolean;
  if (t.contains(QLatin1String("INT"))) return TJetKind::Number;
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))) {
    return TJetKind::Text;
  }
  if (t.contains(QLatin1String("BLOB"))) return TJetKind::Binary;
  return TJetKind::Number;  // REAL, FLOAT, DOUBLE and SQLite's NUMERIC affinity
}
