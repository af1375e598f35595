#pragma once
// Splits Access SQL, or SQLite's own text of a stored definition, into tokens. String literals,
// bracketed and quoted names, #…# date literals and comments are single tokens, so the
// translation never edits the inside of a literal.

#include <QString>

#include <vector>

struct TJetToken {
  enum Kind { Space, Comment, Word, Number, String, Name, Date, Parameter, Variable, Symbol };
  Kind kind;
  int start;
  int length;
};

// Which language a text is written in: in Access SQL "…" is a string and #…# a date; in SQLite's
// text "…" is a name.
enum class TJetSqlText { Access, Sqlite };

// Splits a statement into tokens. Raises Exception with the statement for a NUL character
// anywhere in an Access statement, for an unterminated literal, name or comment, and for a "#"
// that starts no date literal (such as a temporary-table name "#tmp" of SQL Server).
std::vector<TJetToken> TokenizeJetSql(const QString& sql, TJetSqlText text = TJetSqlText::Access);

// The message of a statement that is not run: "Statement cannot be run on the Access database
// (reason): statement", with a NUL character of the statement shown as "\0".
QString JetRefusalMessage(const QString& reason, const QString& sql);

// The reason given for a text that a date column cannot take.
QString JetNoDateReason(const QString& text);

// The characters that start and continue a word (a name or keyword) of Access SQL.
bool JetIsWordStart(QChar c);
bool JetIsWordChar(QChar c);

// Whether SQLite's text holds the start of a comment, "--" or "/*", outside its string literals
// and quoted names.
bool JetSqliteTextHoldsComment(QStringView sql);
// Appends a piece of SQLite's text, with a blank between the two where they would otherwise make
// "--" or "/*", which SQLite reads as the start of a comment.
void JetAppendSqlite(QString& out, QStringView piece);

// A number as SQLite reads it back exactly (such as a day serial).
QString JetNumberLiteral(double value);
