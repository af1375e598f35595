#pragma once
// The syntax tree of an Access query statement and its recursive-descent parser over the tokens
// of jet_tokenizer.h: SELECT (with TOP, DISTINCTROW, INTO, joins, subqueries and UNION), INSERT,
// UPDATE (also over a join), DELETE (also of one table of a join) and CREATE VIEW. Operators
// keep Access's order of precedence. Text the parser cannot read raises TJetRefusal, and so does
// a statement nested deeper than JetMaxNesting levels: the parser, the translation and the
// tree's own destruction walk the levels by recursion, so their number is bounded.

#include "platform/jet/jet_tokenizer.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// Why a statement is not run; the translation turns it into an Exception naming the statement.
struct TJetRefusal {
  QString reason;
};

// The levels a statement may nest: parentheses, calls, subqueries, NOT and signs each open one,
// and so does every operator of a chain (a + b + c is three levels deep), except that a chain of
// OR or of AND is one level however long it is. The statements written from it for SQLite nest
// about as deep, and SQLite's own parser gives up at about a hundred levels of parentheses, so
// nothing that could run is refused; the stack holds many times this.
inline constexpr int JetMaxNesting = 256;

struct TJetSelect;

struct TJetExpr {
  enum Kind {
    String,     // Text: the value
    Number,     // Text: the literal as written
    Date,       // Serial: the day serial of a #…# literal
    Null,
    Boolean,    // Negated: the value (True)
    Parameter,  // Text: the name without ":"
    Identity,   // @@Identity
    Column,     // Qualifier (may be empty) and Text: the column
    Star,       // "*" or Qualifier.*
    Negate,     // unary minus of Args[0]
    Not,        // NOT Args[0]
    Binary,     // Text: "+", "-", "*", "/", "\", "^", "MOD", "&", "AND", "OR", "XOR", "EQV", "IMP";
                // Args: the two operands, or for "AND" and "OR" every operand of the chain in order
    Compare,    // Text: "=", "<>", "<", ">", "<=", ">="
    Like,       // Args: value, pattern[, escape]; Negated: NOT LIKE
    IsNull,     // Negated: IS NOT NULL
    Between,    // Args: value, low, high; Negated: NOT BETWEEN
    InList,     // Args: value, items…; Negated: NOT IN
    InSelect,   // Args: value; Select; Negated: NOT IN
    Exists,     // Select
    Subquery,   // Select
    Call,       // Text: the function name as written; Args; Negated: DISTINCT argument; StarArgument: f(*)
    Case,       // Args: [base,] when, then, … [, else]
    Cast,       // Args[0]; Text: the type as written
  };
  Kind kind;
  QString text;
  QString qualifier;
  double serial = 0;
  bool negated = false;
  bool starArgument = false;
  bool caseHasBase = false;
  bool caseHasElse = false;
  int height = 1;  // the levels of the tree from this node down, subqueries included
  int token = -1;  // String, Number, Date: where the literal's token starts in the statement text
  std::vector<std::unique_ptr<TJetExpr>> args;
  std::unique_ptr<TJetSelect> select;
};
using TJetExprPtr = std::unique_ptr<TJetExpr>;

// One item of a FROM clause: a table or view, a subquery with its alias, or a join of two items.
struct TJetFrom {
  enum Kind { Table, Subquery, Join };
  Kind kind = Table;
  QString table;  // Table
  QString alias;  // Table, Subquery; empty when none was given
  std::unique_ptr<TJetSelect> select;
  QString join;  // Join: "INNER", "LEFT" or "RIGHT"
  std::unique_ptr<TJetFrom> left, right;
  TJetExprPtr on;
  int height = 1;  // as TJetExpr::height
};
using TJetFromPtr = std::unique_ptr<TJetFrom>;

struct TJetSelectItem {
  TJetExprPtr expr;  // a Star for "*" and "t.*"
  QString alias;
};

struct TJetOrderItem {
  TJetExprPtr expr;
  bool descending = false;
};

struct TJetSelect {
  enum Quantifier { All, Distinct, DistinctRow };
  Quantifier quantifier = All;
  bool hasTop = false;
  qint64 top = 0;
  bool topPercent = false;
  std::vector<TJetSelectItem> items;
  QString into;  // SELECT … INTO table
  std::vector<TJetFromPtr> from;
  TJetExprPtr where;
  std::vector<TJetExprPtr> groupBy;
  TJetExprPtr having;
  // The members that follow in a UNION, each with its ALL flag; the ORDER BY below then orders
  // the whole union.
  std::vector<std::pair<bool, std::unique_ptr<TJetSelect>>> unions;
  std::vector<TJetOrderItem> orderBy;
  int height = 1;  // as TJetExpr::height
};

struct TJetAssignment {
  QString qualifier;
  QString column;
  TJetExprPtr value;
};

// One parsed statement.
struct TJetQuery {
  enum Kind { Select, Insert, Update, Delete, CreateView };
  Kind kind = Select;
  std::unique_ptr<TJetSelect> select;  // Select, CreateView, Insert … SELECT
  // Insert
  QString table;  // also the name of the view
  QStringList columns;
  std::vector<std::vector<TJetExprPtr>> rows;
  // Update and Delete
  std::vector<TJetFromPtr> from;  // the table or join updated, the FROM clause of a DELETE
  std::vector<TJetAssignment> sets;
  QStringList deleteTargets;  // the qualifiers of "t.*" after DELETE; empty for "*" or none
  TJetExprPtr where;
};

// Parses one statement (its tokens without the closing ";"). Raises TJetRefusal.
TJetQuery ParseJetQuery(const QString& sql, const std::vector<TJetToken>& tokens);

// The value that a literal (String, Number or Date) gives in SQLite when it is passed as a bound
// value instead of its text, where both are exactly alike: the text of a string, a number of at
// most 18 digits as an integer, a #…# date of a whole day from 1899-12-30 on as its day serial
// (an integer, as SQLite reads the serial's text). False for the others, which stay in the text.
bool JetBindableLiteral(const TJetExpr& literal, QVariant& value);
// The same for a literal token of a statement text; false also for a #…# that is no date.
bool JetBindableLiteral(const QString& sql, const TJetToken& token, QVariant& value);

// The text of a name token or word without brackets or quotes.
QString JetUnquotedName(const QString& sql, const TJetToken& token);
