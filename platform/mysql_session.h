#pragma once
// How a session of a MySQL-family server reads the texts of the database layer and stores its
// values, and what keeps it so. The one home of every decision on it:
//  - the set-up of each session: a backslash is an ordinary character in its statements
//    (NO_BACKSLASH_ESCAPES), where the data source lets the layer make that its initial
//    statement also by the driver (INITSTMT); a data source that asks the driver to reconnect by
//    itself is kept from it, and the connection reconnects in its place with the same set-up;
//  - the reading the session was set up with (TMySqlSessionReading): the character sets in which
//    the server reads the connection's texts and literals and gives back its results, the modes
//    of its sql_mode that decide how a literal reads and a text comes back, and those that decide
//    whether a value is stored as given, refused, or stored changed without an error. A statement
//    that sets a character set for itself alone is asked about before it is sent
//    (MySqlSessionChange); one that may change that reading (a SET of the character sets or the
//    sql_mode, a stored routine, a statement that runs statements its text does not show) is
//    followed by a look, which sets the session back and refuses it with what it changed
//    (MySqlSessionReadingChange);
//  - where a statement runs in an sql_mode of its own, its own literals go in a form that every
//    sql_mode reads alike (MySqlTextReadAlikeInEveryMode).
// The values that the layer writes into a statement's text read alike in every session already
// (platform/sql_literal.h).

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringView>

#include "platform/ado.h"
#include "platform/sql_text_spans.h"

// The statement that sets up a session of a MySQL-family server for the layer: a backslash is an
// ordinary character in its statements (NO_BACKSLASH_ESCAPES), its other modes as they were.
QString MySqlSessionSetUpStatement();
// The item that makes a data source of the MariaDB ODBC driver run that statement on every
// session it starts (its initial statement, INITSTMT), to be added to the ODBC connection text of
// `cs`: ";INITSTMT={…}". Empty where the text leads to another driver, or it or its data source
// names an initial statement of its own (which the item would replace); the layer then sets up
// the session after it opened.
QString OdbcSessionSetUpItem(const TADOConnectionString& cs);
// Whether the text `cs` or its data source asks a MySQL-family ODBC driver to reconnect by itself
// when the server session is lost (AUTO_RECONNECT, or its bit in OPTION). The MariaDB ODBC driver
// of Debian 12 (3.1.15) ends the process, or waits for good, in the first statement that it runs
// directly after such a reconnect; the item OdbcNoDriverReconnectItem, added last to the
// connection text, keeps it from reconnecting (the driver takes the last item of a name, and the
// text's items before the data source's).
bool OdbcDriverReconnectsByItself(const TADOConnectionString& cs);
QString OdbcNoDriverReconnectItem();

// The character sets of a MySQL-family session that decide how its texts reach the server and
// its results come back.
struct TMySqlSessionCharset {
  QString client;      // character_set_client: how the server reads a statement and its values
  QString connection;  // character_set_connection: the set of the literals of a statement
  QString results;     // character_set_results: how the results come back
  QString collation;   // collation_connection
  bool operator==(const TMySqlSessionCharset&) const = default;
  // The statement that sets them again.
  QString SetStatement() const;
};

// The reading of texts that a MySQL-family session was set up with: its character sets, and its
// sql_mode, of which NO_BACKSLASH_ESCAPES (a backslash in a literal is an ordinary character),
// ANSI_QUOTES ("…" is a name, not a text), EMPTY_STRING_IS_NULL ('' is NULL) and
// PAD_CHAR_TO_FULL_LENGTH (a CHAR value comes back with its trailing blanks) decide how the server
// reads a literal and gives a text back, and STRICT_TRANS_TABLES, STRICT_ALL_TABLES,
// NO_ZERO_IN_DATE, ALLOW_INVALID_DATES, ERROR_FOR_DIVISION_BY_ZERO, NO_AUTO_VALUE_ON_ZERO and
// TIME_ROUND_FRACTIONAL what it stores of a value that it cannot store as given.
struct TMySqlSessionReading {
  TMySqlSessionCharset charset;
  QString sqlMode;  // as the server names it
  // "SELECT" of the four character sets and the sql_mode, in this order.
  static QString Query();
  // Whether the modes that decide the reading are the same in both.
  bool ModesReadAlike(const TMySqlSessionReading& other) const;
  // Whether the server, in this session's sql_mode, stores no value changed without an error
  // otherwise than in `setUp`'s: each value that it stores changed here (a text cut to its column,
  // a character its column cannot hold as "?", a number at the end of its range, a date with a
  // zero month or day or a day its month lacks as the zero date, a division by zero as NULL, a 0
  // for an AUTO_INCREMENT column as the next number, a fraction of a second rounded rather than
  // cut) it stores so in `setUp`'s too. One that refuses more, or stores whole what `setUp`'s
  // changes, stores alike.
  bool StoresValuesAsSetUp(const TMySqlSessionReading& setUp) const;
  bool AnsiQuotes() const;
};

// Where the session of an open connection no longer reads texts or stores values as `setUp` after
// a statement (`lastMode` is the sql_mode the session had before it): sets the session back, the
// sql_mode to `lastMode`, and says what changed; empty where it reads and stores alike, and
// `lastMode` is then the session's sql_mode now. The look is one statement, and one more where it
// sets the session back.
QString MySqlSessionReadingChange(const QSqlDatabase& db, const TMySqlSessionReading& setUp, QString& lastMode);

// Whether a statement, read as the server reads it, may change how its session reads texts: it
// may where it sets the session's character sets (NAMES, CHARACTER SET, CHARSET, or one of the four
// variables) or sql_mode, runs statements the text does not show (EXECUTE, EXECUTE IMMEDIATE, a
// compound statement), or runs a stored routine: CALL, or a name before "(" that is no function of
// the server's own nor a word of its grammar (where it does not name a table, an index or a view
// being made). A stored routine gives the session its sql_mode, character_set_client and
// collation_connection back when it ends, but keeps the character_set_results that it set.
// OwnCharacterSet: the statement sets one of the four variables for itself alone (SET STATEMENT
// … FOR …), which then holds for its own literals and rows; `named` names the first, and
// `assignmentsEnd` is where its "FOR" ends (-1 where the readings of the text do not agree on it):
// the text up to there, followed by a statement, runs that statement with the same settings.
// `ownSqlMode`, where given, tells whether the statement runs in an sql_mode of its own (SET
// STATEMENT sql_mode = … FOR …), which the session has for that statement alone.
enum class TMySqlSessionChange { None, MayChange, OwnCharacterSet };
TMySqlSessionChange MySqlSessionChange(const QString& sql, const TSqlTextReading& reading, QString& named,
                                       bool* ownSqlMode = nullptr, qsizetype* assignmentsEnd = nullptr);

// Whether a statement that the text `assignments` of SET STATEMENT (up to and with its "FOR")
// comes before runs in the character sets `charset`: the server runs the assignments before a look
// at the character sets, which SET STATEMENT lets run nothing of the caller's (the look leaves its
// answer in the user variable @dovrin_statement_charsets). False, with the server's `error`, where
// the server refuses the assignments.
bool MySqlStatementKeepsCharacterSets(const QSqlDatabase& db, const QString& assignments,
                                      const TMySqlSessionCharset& charset, QSqlError& error);

// Whether the server may answer the statement that the text starts with, read as the server reads
// it in any sql_mode, with rows: one that starts, after opening parentheses, with SELECT, WITH,
// VALUES, TABLE, SHOW, DESC, DESCRIBE, EXPLAIN, ANALYZE, HELP, CHECK, CHECKSUM, OPTIMIZE, REPAIR,
// CACHE, CALL or EXECUTE (a variable or a number may be glued to the word: SELECT@@version), a
// compound statement (BEGIN NOT ATOMIC, IF, CASE, LOOP, REPEAT, WHILE, FOR, one after a label), XA
// RECOVER, LOAD INDEX, HANDLER … READ, ALTER … ANALYZE, CHECK, OPTIMIZE or REPAIR PARTITION, an
// INSERT, REPLACE, DELETE or UPDATE with RETURNING, or SET STATEMENT … FOR one of them; its first
// words may stand in a versioned comment that the server runs.
bool MySqlStatementMayReturnRows(const QString& sql, const TSqlTextReading& reading);

// Whether the name, written unquoted before "(", never calls a stored function on MariaDB 10.11.
bool MySqlNeverCallsAStoredFunction(QStringView name);

// Whether a query may run once more, within another query and just before it, with nothing else
// seen to change: read as the server reads it in any sql_mode, it starts (after opening
// parentheses) with SELECT, WITH or VALUES, and writes no rows; it locks no rows (FOR UPDATE, FOR SHARE, LOCK IN SHARE
// MODE) and stores none (INTO); it may call no stored function, nor one of the server's own that
// takes or frees a lock, waits, moves a sequence (also NEXT or PREVIOUS VALUE FOR) or reads or sets
// what the statement before left (LAST_INSERT_ID, FOUND_ROWS, ROW_COUNT, @@warning_count,
// @@error_count); it sets no variable (:=) and asks for no count of rows beyond its LIMIT
// (SQL_CALC_FOUND_ROWS, PROCEDURE). What a view it reads may call is not seen.
bool MySqlQueryMayRunTwice(const QString& sql, const TSqlTextReading& reading);

// The statement's text with each of its literals that some sql_mode reads otherwise written as
// every mode reads it, read as the session was set up (`reading`, in which a backslash is an
// ordinary character; `ansiQuotes`: "…" is a name): a '…' that holds a backslash as its UTF-8 bytes
// in hexadecimal, _utf8mb4 X'…'; a "…" text as '…' (in hexadecimal where it holds a backslash); a
// "…" name as `…`. Literals that stand side by side, which the server joins, go as one; one after a
// character set introducer (_latin1, N) keeps it, with its bytes as the session sends them
// (`utf8Session`: in UTF-8). Raises EADOError, naming `sql`, where such a literal holds a character
// beyond ASCII that the session does not send in UTF-8. A text that ends inside a literal is given
// back as it is.
QString MySqlTextReadAlikeInEveryMode(const QString& text, const TSqlTextReading& reading, bool ansiQuotes,
                                      bool utf8Session, const QString& sql);
