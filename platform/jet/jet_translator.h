#pragma once
// The translation of one Access-dialect statement into the SQLite statements that give Access's
// answer on the SQLite file that stands in for the Access database. Queries are parsed
// (jet_parser.h) and written again with Access's meaning: dates as day serials, comparisons that
// give -1, Access's "&", "+", "/", "\" and Mod, text compared and grouped without regard to case,
// TOP with its ties, DISTINCTROW, UPDATE and DELETE over joins, SELECT … INTO, the Access
// functions (jet_functions.h), and values assigned to Yes/No columns kept as -1 or 0 (jet_yes_no.h).
// Definitions go through jet_ddl.h. Whatever cannot be given with Access's meaning raises an
// Exception naming the statement, so nothing runs half-translated.

#include "platform/jet/jet_catalogue.h"

#include <QString>
#include <QVariant>

#include <vector>

// A value for one placeholder of a translated statement: a constant taken out of the statement
// text, or a named parameter of the caller.
struct TJetBinding {
  QVariant Value;         // the constant (null QVariant = NULL) when ParameterName is empty
  QString ParameterName;  // without the ":"
  // The parameter is compared with or assigned to a date column: a text value is read as a date
  // as Access reads it (JetTextToDateSerial), and one that is no date is refused.
  bool AsDate = false;
  // The parameter is assigned to a Yes/No column: it is kept as -1 or 0 (JetYesNoOfValue), and a
  // text that is no number is refused.
  bool AsYesNo = false;
  // A constant taken from a literal of the statement text: where that literal's token starts.
  // The same statement with other literals there gives the same translation with their values
  // (JetBindableLiteral), so a translation can serve every statement of its shape.
  int Literal = -1;
};

struct TJetStatement {
  QString Sql;
  std::vector<TJetBinding> Bindings;  // the placeholders in order ("?" or "?N")
};

struct TJetTranslation {
  std::vector<TJetStatement> Statements;  // run in order, all or nothing
  bool ReturnsRows = false;               // a SELECT
  bool ChangesSchema = false;             // a definition, or SELECT … INTO
  int HiddenColumns = 0;                  // trailing result columns that only the translation uses
  int CountedStatement = -1;              // the statement whose affected rows are reported, -1: the only one
};

// Translates one Access-dialect statement. The schema answers which columns are dates and holds
// the definitions that ALTER TABLE rebuilds; it may be null, and then nothing is converted by
// column. The constants of an INSERT … VALUES become bindings, so that statements of the same
// shape share one prepared statement; so do the literals of a query, an UPDATE or a DELETE where
// the value alone is compared or assigned (in a WHERE clause, or assigned by SET) and its
// translation does not depend on it (TJetBinding::Literal). Literals that shape the translation
// (LIKE patterns, TOP, positions, function arguments, texts read as dates or Yes/No values,
// select lists, definitions) stay in the text.
TJetTranslation TranslateJetSql(const QString& sql, IJetSchema* schema);
