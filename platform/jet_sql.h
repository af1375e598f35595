#pragma once
// The Access (Jet) dialect on SQLite: a tokenizer for Access SQL and the translation of one
// statement into the SQLite statements that do the same. String literals and bracketed names
// are single tokens, so nothing inside a literal is ever changed. Date literals, TOP n,
// @@Identity, the Jet column types, ALTER TABLE forms SQLite lacks (done by rebuilding the table),
// DROP INDEX … ON, Jet's LIKE patterns, True/False, "&" and the Jet functions are translated;
// anything else that is not understood raises an Exception naming the statement, so a statement
// never runs half-translated.

#include <QDate>
#include <QString>
#include <QTime>
#include <QStringList>
#include <QVariant>

#include <vector>

struct TJetToken {
  enum Kind { Space, Comment, Word, Number, String, Name, Date, Parameter, Variable, Symbol };
  Kind kind;
  int start;
  int length;
};

// Splits a statement into tokens; raises Exception for an unterminated literal, name or date.
std::vector<TJetToken> TokenizeJetSql(const QString& sql);

// What the translation needs to know of the database: the stored definitions.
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
};

// A value for one "?" of a translated statement: a constant taken out of the statement text,
// or a named parameter of the caller.
struct TJetBinding {
  QVariant Value;        // the constant (null QVariant = NULL) when ParameterName is empty
  QString ParameterName;  // without the ":"
};

struct TJetStatement {
  QString Sql;
  std::vector<TJetBinding> Bindings;
};

struct TJetTranslation {
  std::vector<TJetStatement> Statements;  // run in order, all or nothing
  bool ReturnsRows = false;               // a SELECT
};

// Translates one Access-dialect statement. The schema is consulted only for the ALTER TABLE
// forms that rebuild a table; it may be null otherwise. The constants of an INSERT … VALUES
// become bindings, so that statements of the same shape share one prepared statement.
TJetTranslation TranslateJetSql(const QString& sql, IJetSchema* schema);

// Registers the Jet functions (Month, Year, Len, Mid, Left, Right, UCase, IIf, Nz, …) on an open
// SQLite connection handle (a sqlite3*).
void RegisterJetFunctions(void* sqliteHandle);

// Reads a date text: "yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss[.zzz]]" (also with "T"), "yyyymmdd"
// and the Access form "m/d/yyyy [h:nn[:ss]]". False when the text is none of these.
bool JetParseDateTime(const QString& text, QDate& date, QTime& time);

// The canonical stored text of a date literal's content ("2010-01-31" or "1/31/2010 14:05"),
// "yyyy-mm-dd hh:nn:ss"; empty when the text is no date.
QString JetDateLiteralText(const QString& content);
