#pragma once
// What the texts of the database layer rely on in a session of a MySQL-family server, and what
// keeps it so: the reading of a backslash in a statement's own text as an ordinary character
// (NO_BACKSLASH_ESCAPES), set up in every session, also in one that a driver starts anew when it
// reconnects by itself; and the character sets in which the server reads the connection's texts,
// its literals and its results, which no statement may change under the layer.

#include <QString>

#include "platform/ado.h"
#include "platform/sql_text_spans.h"

// The statement that sets up a session of a MySQL-family server for the layer: a backslash is an
// ordinary character in its statements (NO_BACKSLASH_ESCAPES), its other modes as they were.
QString MySqlSessionSetUpStatement();
// The item that makes a data source of the MariaDB ODBC driver run that statement on every
// session it starts (its initial statement, INITSTMT, which the driver's client library runs also
// when it reconnects by itself), to be added to the ODBC connection text of `cs`: ";INITSTMT={…}".
// Empty where the text leads to another driver, or it or its data source names an initial
// statement of its own (which the item would replace); the layer then sets up the session
// after it opened, and a session that the driver starts anew runs in the server's modes.
QString OdbcSessionSetUpItem(const TADOConnectionString& cs);

// The character sets of a MySQL-family session that decide how its texts reach the server and
// its results come back.
struct TMySqlSessionCharset {
  QString client;      // character_set_client: how the server reads a statement and its values
  QString connection;  // character_set_connection: the set of the literals of a statement
  QString results;     // character_set_results: how the results come back
  QString collation;   // collation_connection
  bool operator==(const TMySqlSessionCharset&) const = default;
  // "SELECT" of the four, in this order.
  static QString Query();
  // The statement that sets them again.
  QString SetStatement() const;
};

// Whether a statement, read as the server reads it, changes those character sets of its session:
// a SET of NAMES, CHARACTER SET, CHARSET, or of one of the four variables (in the session, also
// in SET STATEMENT) does (`named` says which); one that runs statements the text does not show
// (EXECUTE, EXECUTE IMMEDIATE, a compound statement) may. A stored routine or trigger has the
// character sets of its making and gives the session's back when it ends.
enum class TMySqlCharsetChange { None, Changes, MayChange };
TMySqlCharsetChange MySqlCharsetChange(const QString& sql, const TSqlTextReading& reading, QString& named);
