#pragma once
// How the database layer hands a statement with named parameters to a database server: the
// ":Name" placeholders of the text (outside literals, quoted names and comments) become "?" and
// take their values by position, on a statement that QtSql's driver prepares as it stands. Each
// placeholder needs a value, and a text must be one that a character set can hold. The MySQL
// driver takes the values from QtSql; an ODBC statement takes them from the driver manager
// directly, with each text's own length. Where the values must go into the text instead, they
// are written as MySQL literals (platform/sql_literal.h). A MySQL-family server ends the session
// that sends it a packet as large as its max_allowed_packet: such a statement is refused before
// it is sent.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ado.h"
#include "platform/sql_text_spans.h"
#include "platform/odbc_session_characters.h"

// A statement text split at its placeholders, with the value of each.
struct TServerStatement {
  QStringList Pieces;            // the text before, between and after the placeholders
  std::vector<QVariant> Values;  // one less than Pieces
  // For each value, whether it goes into the text of a MySQL-family statement wherever it is
  // written there: the MariaDB ODBC driver would not find its "?" (see SplitServerStatement).
  std::vector<bool> InText;
  // The text with "?" in place of each placeholder.
  QString PositionalText() const { return Pieces.join(u'?'); }
  // The text with each value written as a MySQL literal; raises EADOError for a number that is
  // not finite.
  QString MySqlText(const QString& sql) const;
  // The text with the values for which InText or inText is true written as MySQL literals and "?"
  // in place of the others, whose values go to `bound` in their order.
  QString MySqlText(const QString& sql, const std::function<bool(const QVariant&)>& inText,
                    std::vector<QVariant>& bound) const;
};

// Whether a value given to a MySQL-family server must go into the statement's text as its
// literal, as a bound value would not arrive as it is: an empty text or byte array, which the
// server makes NULL in the sql_mode EMPTY_STRING_IS_NULL, and, through the MariaDB ODBC driver,
// a text that holds a character its session does not carry (`odbc`; null for the MySQL driver).
bool MySqlValueGoesInText(const QVariant& value, const TOdbcSessionCharacters* odbc);

// Raise EADOError for a text that holds half of a surrogate pair, which no database stores as it
// is: a parameter's value that goes as a text (a QString, a QChar, a list of one text, …), naming
// the parameter; a statement's own text, its character counted in the statement; and a text
// that a translation took out of the statement's literals to bind it.
void CheckParameterText(const QString& name, const QVariant& value, const QString& sql);
void CheckStatementText(QStringView text, const QString& sql);
void CheckLiteralText(const QVariant& value, const QString& sql);
// A value a translation binds: a literal of the statement where `name` is empty, else a parameter.
void CheckBoundText(const QString& name, const QVariant& value, const QString& sql);

// How much of a statement text goes to a MySQL-family server that runs every statement of a text
// it is sent: the text up to the ";" that ends its statement where only blanks, comments and more
// ";" follow (the server would run what follows as a statement of its own), else the whole text.
// The text is read as the server reads it (`reading`, every server's way where it names no
// version), in any sql_mode (a backslash escaping in quoted literals or not), and with
// `odbcDriver` also as the MariaDB ODBC driver reads it, which splits such a text where it finds
// a ";" of its own; -1 where any such reading finds statement text after that ";" or ends there
// inside a literal or comment left open, or where two of them end the statement at different
// places.
qsizetype MySqlOneStatementLength(const QString& sql, const TSqlTextReading& reading, bool odbcDriver);
// Whether the MariaDB ODBC driver reads the text as more than one statement.
bool OdbcDriverReadsSeveralStatements(const QString& sql, const TSqlTextReading& reading);
// The text that a connection through the MariaDB ODBC driver executes in place of `text` (a
// statement to a MySQL-family server, read as `reading`) so that the driver reads the rows that
// the server gives back for it. The driver tells a statement that returns rows by its first word
// and runs another as a plain query whose rows it leaves unread, after which the next statement
// fails or ends the process. `text` itself where the driver takes it for one with rows or reads it
// as several statements (which it prepares), or where the server gives no rows back for it
// (MySqlStatementMayReturnRows); else `text` after a comment that the driver reads as SELECT and a
// MariaDB server as a comment (an INSERT, REPLACE, UPDATE or DELETE with RETURNING too, whose rows
// the driver reads alike with it). Raises EADOError, naming `sql`, on a MySQL server, which reads
// that comment otherwise.
QString OdbcTextWhoseRowsAreRead(const QString& text, const TSqlTextReading& reading, const QString& sql);

// Splits a statement at its placeholders, read as the server reads the text (`reading`; see
// platform/sql_text_spans.h) in every sql_mode (a reading that ends inside a literal or comment
// left open is none: the server refuses the text there). Raises EADOError for a placeholder
// without a value ("Parameter X has no value"), for a value that goes as a text (a QString, a
// QChar, a list of one text, …) and holds half of a surrogate pair, and where the readings find
// other placeholders: the versioned comments of the text where the reading names no server
// version, or a backslash in a literal, which the sql_mode reads as an escape or not.
TServerStatement SplitServerStatement(const QString& sql, const TADOParameters& params, const TSqlTextReading& reading);

// The database system of the server of an open connection: the MySQL family (`mysqlFamily`), or
// the system the provider names or, through a data source of its own, the ODBC driver reports.
TDatabaseType ServerDatabaseType(const QSqlDatabase& db, TADOProvider provider, bool mysqlFamily);

// How a server of that system reads the text of its statements: a MySQL-family server by its
// version, which @@version (`version`) names.
TSqlTextReading ServerTextReading(TDatabaseType server, const QString& version);

// The bytes of a text in UTF-8.
qint64 Utf8Size(QStringView text);
// The bytes of the packet that brings the values of a prepared statement to a MySQL-family
// server, at most.
qint64 MySqlExecutePacketSize(const std::vector<QVariant>& values);
// Raises EADOError, naming the limit, when a packet of that many bytes (its command byte
// included) is too large for a MySQL-family server whose max_allowed_packet is `limit` (0: not
// known); the server would end the session on it.
void CheckMySqlPacketSize(qint64 bytes, qint64 limit, const QString& sql);

// True for a value that the server is given as NULL: no value, or a null text, byte array, date
// or time, as QtSql's drivers bind them.
bool IsServerNull(const QVariant& value);

// Prepares the text on the query's driver as it stands: QtSql's own look for ":name" in it,
// which knows no comments, is left out.
bool PrepareAsItStands(QSqlQuery& q, const QString& text);

// A function of the ODBC driver manager that QtSql's driver loaded; null before it is loaded.
void* OdbcDriverManagerFunction(const char* name);

// A column of the result of a statement as the server describes it when the ODBC driver of an open
// connection prepares the statement's text (nothing runs): whether its values come as texts, as
// bytes or as numbers, dates and times; its width in bytes (0 or less where the driver does not
// tell it); and the fewest bytes that a value of it not NULL takes in a row the server sends (a
// number's own bytes, a byte of length for the others).
struct TOdbcResultColumn {
  enum TKind { Fixed, Text, Bytes };
  TKind Kind = Fixed;
  qint64 Octets = 0;
  qint64 LeastBytes = 1;
};
// The columns of the result of `text`; false where the driver cannot prepare the text or describe
// them.
bool OdbcResultColumns(const QSqlDatabase& db, const QString& text, std::vector<TOdbcResultColumn>& columns);
// The most bytes that one row of such a result can bring back: the sum of its columns' widths,
// each at most `cap` (the server's largest packet, which no value exceeds); a width the driver does
// not tell counts as `cap`.
qint64 OdbcRowWidth(const std::vector<TOdbcResultColumn>& columns, qint64 cap);

// What the rows of a statement's result hold, counted by the server before the statement runs.
struct TOdbcRowsAhead {
  qint64 Rows = 0;
  // The bytes of the rows' values as the server sends them, at least, in all and in the largest
  // row.
  qint64 SentBytes = 0;
  qint64 LargestRowBytes = 0;
  // What the values take in memory once read into the layer's rows, at least (the texts in UTF-16,
  // each with its header, the bytes in the buffers QtSql's ODBC driver reads them into).
  qint64 KeptBytes = 0;
  // The characters of the longest text value.
  qint64 LongestText = 0;
};
// Counts the rows of the statement `text` (one statement as it goes to the ODBC driver, with
// `values` bound to its "?" in their order) on the server, before it runs, with a query of its own
// over the statement's result: the statement's text must be one that may run twice
// (MySqlQueryMayRunTwice) and `columns` its result's (OdbcResultColumns). The server reads the
// statement once more, and sends one row. Texts come back in the character set `resultsCharset`
// (the session's character_set_results). False where the server does not count them (a statement
// that cannot stand within another query, or a count that does not fit the server's packet,
// `maxPacket`), with the server's or the driver's failure in `failure` where the count failed on the
// server, and the system's error number that the call left in `callErrno` (see ClientFailureOf).
bool CountOdbcRowsAhead(const QSqlDatabase& db, const QString& text, const std::vector<QVariant>& values,
                        const std::vector<TOdbcResultColumn>& columns, const QString& resultsCharset,
                        const TSqlTextReading& reading, qint64 maxPacket, bool utf8Session, TOdbcRowsAhead& ahead,
                        QSqlError& failure, int& callErrno);
// The room in memory that the MariaDB ODBC driver takes at least to hold such rows (it keeps a
// result whole, beside the buffer of its largest row), and with `read`, that reading them into the
// layer's rows through QtSql's ODBC driver takes at least beside it, for a result of `columns`
// columns.
qint64 OdbcRowsRoom(const TOdbcRowsAhead& ahead, std::size_t columns, bool read);
// A function of the MySQL client library that QtSql's MySQL driver or the MariaDB ODBC driver
// loaded; null before it is loaded.
void* MySqlClientFunction(const char* name);

// What a failure of the MySQL client library says of its cause, under QtSql's MySQL driver or the
// MariaDB ODBC driver: the library found no room in memory (its error CR_OUT_OF_MEMORY, 2008, or
// the ODBC driver's SQLSTATE HY001, S1001 to a driver of ODBC 2), or the session is lost
// (CR_SERVER_GONE_ERROR 2006, CR_SERVER_LOST 2013, CR_SERVER_LOST_EXTENDED 2055). The library also
// reports a lost session ("Lost connection to server during query") where it dropped the
// connection because it found no room for the server's packet: a session lost in a call that ran
// out of memory (the call left the system's error number ENOMEM) is one of no room. After either,
// the session cannot be used again: the library has dropped it, or has left part of a result
// unread (no room for its rows), except after the ODBC driver's HY001, which it reports for a value
// it read.
struct TClientFailure {
  bool NoRoom = false;
  bool SessionLost = false;
  bool Any() const { return NoRoom || SessionLost; }
};
// The failure of a statement or a row that the driver reported (error): on a MySQL-family server
// (`mysqlFamily`), by the client library's error number, the native error of the error's
// diagnostic records (and their SQLSTATEs where QtSql passes them on), with the system's error
// number that the call left (`callErrno`, 0 set before the call).
TClientFailure ClientFailureOf(const QSqlError& error, bool mysqlFamily, int callErrno);

// A failure of the client library that QtSql's drivers do not pass on, with its text (empty where
// there is none): the ODBC driver's report on the query's statement that it found no room for a
// value (SQLSTATE HY001), which the driver reads as empty; the MySQL client library's error on the
// query's connection, where it lost the result (it drops the connection when it finds no room for
// the server's packet) and the driver takes it for one without rows.
struct TUnreportedClientFailure {
  QString Text;
  TClientFailure Cause;
};
TUnreportedClientFailure UnreportedClientFailure(const QSqlQuery& q, bool odbc, int callErrno);

// Whether the MariaDB ODBC driver counts a UTF-16 unit of the text as the first half of a
// surrogate pair (see TOdbcParameters): it looks at the unit's low byte only.
bool MiscountedAsPairStart(QStringView text);

// Whether an open ODBC connection leads to a MySQL-family server, by the name its driver gives
// the database system.
bool OdbcServerIsMySQLFamily(const QSqlDatabase& db);

// Makes the server of an open connection of QtSql's MySQL driver take one statement per call:
// the driver always asks for several. False, with the client library's reason, when it cannot.
bool MySqlAllowOneStatementPerCall(const QSqlDatabase& db, QString& why);

// The values of an ODBC statement prepared through QtSql, bound through the driver manager
// itself: QtSql's ODBC driver of this release gives every text a closing NUL character and a time
// no fraction of a second. The object keeps the bound buffers: it must outlive the statement's
// execution. Bind raises EADOError when the driver refuses a value.
//
// Texts go in UTF-16, but for one fault of the MariaDB ODBC driver (3.1.15, Debian 12's): it
// takes every UTF-16 unit whose low byte is 0xD8 to 0xDB (U+00D8 to U+00DB, Ø Ù Ú Û, and the
// same four of every 256 code points) for the first half of a surrogate pair, so that it counts
// such a text too long and stores bytes from beyond its end. On a MySQL-family server such a text
// goes in UTF-8 where the session takes UTF-8 (`utf8Session`); where it does not, the session
// carries none of those characters (TOdbcSessionCharacters), the text goes into the statement's
// text instead (MySqlValueGoesInText), and Bind refuses it.
class TOdbcParameters {
 public:
  TOdbcParameters();
  ~TOdbcParameters();
  TOdbcParameters(const TOdbcParameters&) = delete;
  TOdbcParameters& operator=(const TOdbcParameters&) = delete;
  void Bind(const QSqlQuery& q, const std::vector<QVariant>& values, const QString& sql, bool mysqlFamily = false,
            bool utf8Session = true);

 private:
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
};
