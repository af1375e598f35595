#pragma once
// What the translation of Access statements asks of the database: the stored definitions of
// tables and indexes, and the columns of a table or view with the kind of value each holds, so
// that a text compared with or assigned to a date column is read as a date as Access reads it,
// and a value assigned to a Yes/No column is kept as -1 or 0.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The kind of value an expression or a column gives.
enum class TJetKind { Unknown, Null, Text, Number, Date, Boolean, Binary };

struct TJetColumn {
  QString Name;
  QString DeclaredType;  // as the file keeps it, such as "TEXT(50)" or "DATETIME REAL"
  TJetKind Kind = TJetKind::Unknown;
  bool Identity = false;  // the table's auto-increment key
};

// The kind of the values a column of that declared type holds: DATETIME, DATE, TIME and
// TIMESTAMP types are dates, the Yes/No types (jet_yes_no.h) Booleans, then SQLite's own rules
// of type affinity.
TJetKind JetKindOfDeclaredType(const QString& declaredType);

class IJetSchema {
 public:
  virtual ~IJetSchema() = default;
  // The CREATE TABLE text of a table as the database keeps it, empty when there is no such table.
  virtual QString TableSql(const QString& table) = 0;
  // The CREATE INDEX and CREATE TRIGGER texts of the explicit indexes and the triggers of a table
  // (made again after a rebuild).
  virtual QStringList IndexSql(const QString& table) = 0;
  // True when an index of that name exists.
  virtual bool IndexExists(const QString& index) = 0;
  // The columns of a table or view in their order; null when there is none of that name. The
  // pointer stays valid until the catalogue next notices a change of the schema.
  virtual const std::vector<TJetColumn>* Columns(const QString& table) = 0;
  // A number that changes whenever what Columns answers may have changed, and differs between
  // databases, so that a translation may keep what it learnt under it.
  virtual quint64 CatalogueStamp() = 0;
};

// The catalogue of an open SQLite file (a sqlite3* handle): the definitions from sqlite_master
// and the columns from PRAGMA table_info, kept until the file's schema cookie changes (a change
// of the schema by this connection or another one). CatalogueStamp reads the cookie every time,
// unless the owner of the handle checks it itself (SetCheckedByOwner) at the moments it knows
// the schema may have changed. A read that finds no room in memory raises EOutOfMemory: it never
// answers as if the table, its columns or its indexes were not there.
class TJetSqliteCatalogue : public IJetSchema {
 public:
  explicit TJetSqliteCatalogue(void* sqliteHandle);
  ~TJetSqliteCatalogue() override;
  TJetSqliteCatalogue(const TJetSqliteCatalogue&) = delete;
  TJetSqliteCatalogue& operator=(const TJetSqliteCatalogue&) = delete;

  QString TableSql(const QString& table) override;
  QStringList IndexSql(const QString& table) override;
  bool IndexExists(const QString& index) override;
  const std::vector<TJetColumn>* Columns(const QString& table) override;
  quint64 CatalogueStamp() override;

  // With on, CatalogueStamp answers from what was read last and only Refresh reads the cookie.
  void SetCheckedByOwner(bool on);
  // Reads the file's schema cookie now (in the snapshot of a statement under way, if any). When
  // it changed since the last reading, what the catalogue kept is forgotten, the stamp changes
  // and the result is true.
  bool Refresh();

 private:
  struct State;
  std::unique_ptr<State> d_;
};
