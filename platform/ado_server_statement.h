#pragma once
// How the database layer hands a statement with named parameters to a database server: the
// ":Name" placeholders of the text (outside literals, quoted names and comments) become "?" and
// take their values by position, on a statement that QtSql's driver prepares as it stands. Each
// placeholder needs a value, and a text must be one that a character set can hold. The MySQL
// driver takes the values from QtSql; an ODBC statement takes them from the driver manager
// directly, with each text's own length. Where the values must go into the text instead, they
// are written as MySQL literals (platform/sql_literal.h).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/ado.h"

// A statement text split at its placeholders, with the value of each.
struct TServerStatement {
  QStringList Pieces;            // the text before, between and after the placeholders
  std::vector<QVariant> Values;  // one less than Pieces
  // The text with "?" in place of each placeholder.
  QString PositionalText() const { return Pieces.join(u'?'); }
  // The text with each value written as a MySQL literal; raises EADOError for a number that is
  // not finite.
  QString MySqlText(const QString& sql) const;
};

// Splits a statement at its placeholders. The comments a MySQL-family server knows ("#", "-- "
// and "/* */" but for "/*! */") are skipped there, "--" and "/* */" elsewhere. Raises EADOError
// for a placeholder without a value ("Parameter X has no value") and for a value that goes as a
// text (a QString, a QChar, a list of one text, …) and holds half of a surrogate pair.
TServerStatement SplitServerStatement(const QString& sql, const TADOParameters& params, bool mysqlFamily);

// True for a value that the server is given as NULL: no value, or a null text, byte array, date
// or time, as QtSql's drivers bind them.
bool IsServerNull(const QVariant& value);

// Prepares the text on the query's driver as it stands: QtSql's own look for ":name" in it,
// which knows no comments, is left out.
bool PrepareAsItStands(QSqlQuery& q, const QString& text);

// A function of the ODBC driver manager that QtSql's driver loaded; null before it is loaded.
void* OdbcDriverManagerFunction(const char* name);

// Whether an open ODBC connection leads to a MySQL-family server, by the name its driver gives
// the database system.
bool OdbcServerIsMySQLFamily(const QSqlDatabase& db);

// The values of an ODBC statement prepared through QtSql, bound through the driver manager
// itself: QtSql's ODBC driver of this release gives every text a closing NUL character and a time
// no fraction of a second. The object keeps the bound buffers: it must outlive the statement's
// execution. Bind raises EADOError when the driver refuses a value.
//
// Texts go in UTF-16, but for one fault of the MariaDB ODBC driver (3.1.15, Debian 12's): it
// takes every UTF-16 unit whose low byte is 0xD8 to 0xDB (U+00D8 to U+00DB, Ø Ù Ú Û, and the
// same four of every 256 code points) for the first half of a surrogate pair, so that it counts
// such a text too long and stores bytes from beyond its end. On a MySQL-family server such a text goes in UTF-8 where the
// session takes UTF-8 (`utf8Session`), and is refused where it does not.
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
