#include "platform/ado_server_statement.h"

#include <dlfcn.h>
#include <mysql.h>
#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mysql_session.h"
#include "platform/server_lock_failure.h"
#include "platform/sql_literal.h"
#include "platform/sql_text_spans.h"

namespace {

// A ":Name" placeholder of a server statement: its place in the text and its name.
struct TPlaceholder {
  qsizetype start;
  qsizetype end;
  QString name;
  bool operator==(const TPlaceholder&) const = default;
};

// The placeholders of a text as a reading reads it, and whether the text ends inside a literal,
// a quoted name or a comment that it leaves open (where the server refuses it whatever it holds).
struct TPlaceholderReading {
  std::vector<TPlaceholder> found;
  bool open = false;
};

// The ":Name" placeholders of a server statement as the reading reads it, in the order of the
// text; a colon inside a quoted literal or name or a comment, or after a word or another colon,
// starts none.
TPlaceholderReading Placeholders(const QString& sql, const TSqlTextReading& reading) {
  TPlaceholderReading read;
  std::vector<TPlaceholder>& found = read.found;
  const qsizetype n = sql.size();
  auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
  TSqlTextScanner s(sql, reading);
  // The character of the statement's own words just before the piece read, if it was one.
  QChar before;
  bool have = s.Next();
  while (have) {
    const bool isWord = s.Kind() == TSqlTextScanner::Word;
    const qsizetype i = s.Begin();
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    if (!isWord || s.Char() != u':' || !(next.isLetter() || next == u'_') || word(before) || before == u':') {
      before = isWord ? s.Char() : QChar();
      have = s.Next();
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && word(sql[j])) ++j;
    found.push_back({i, j, sql.mid(i + 1, j - i - 1)});
    while ((have = s.Next()) && s.Begin() < j) {
    }
    before = sql[j - 1];
  }
  read.open = s.EndsOpen();
  return read;
}

// Whether a value goes to the server as the text that QVariant::toString gives it: every kind of
// value but those the drivers bind as numbers, truth values, bytes, dates and times.
bool GoesAsText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
      return false;
    default:
      return true;
  }
}

// A parameter's value as a MySQL literal: numbers exactly (a real with all its digits, as an
// approximate-value literal), everything else through the literals of sql_literal.h.
QString MySqlLiteral(const QVariant& value, const QString& sql) {
  if (IsServerNull(value)) return QStringLiteral("NULL");
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return QString::number(value.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return QString::number(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
      const double number = value.toDouble();
      if (!std::isfinite(number))
        throw EADOError(QStringLiteral("A parameter is no finite number\nStatement: %1").arg(sql));
      return QString::number(number, 'e', 16);
    }
    case QMetaType::QByteArray:
      return MySqlBytesLiteral(value.toByteArray());
    case QMetaType::QDate:
      return MySqlDateLiteral(value.toDate());
    case QMetaType::QTime:
      return MySqlTimeLiteral(value.toTime());
    case QMetaType::QDateTime: {
      const QDateTime at = value.toDateTime();
      return MySqlDateTimeLiteral(at.date(), at.time());
    }
    default:
      return MySqlTextLiteral(value.toString());
  }
}

// QSqlResult::prepare, which QSqlQuery::prepare reaches only through QtSql's rewriting of ":name".
struct TResultAccess : QSqlResult {
  using QSqlResult::prepare;
};

// The functions of the ODBC driver manager and of the MySQL client library as their headers
// declare them; they are called in the libraries that QtSql's drivers loaded, found at run time,
// so that the layer uses the driver manager and client library of the drivers and links neither.
using TBindParameter = decltype(&SQLBindParameter);
using TGetInfo = decltype(&SQLGetInfo);
using TSetServerOption = decltype(&mysql_set_server_option);
using TMySqlError = decltype(&mysql_error);

qint64 LengthPrefixSize(qint64 length) { return length < 251 ? 1 : length < 65536 ? 3 : length < 16777216 ? 4 : 9; }

template <typename T>
QByteArray BytesOf(const T& value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// Where the statement of a text ends as the reading reads it: after the first ";" of its own
// words, or at the end of the text; -1 where words follow that ";", where that ";" stands in a
// versioned comment that the server runs, or where the text ends after it inside a literal, a
// quoted name or a comment that it leaves open (the server would run the first statement and
// refuse the rest). Blanks, comments (the marks of a versioned comment that the
// server runs among them) and more ";" after it are no statement.
qsizetype StatementEnd(const QString& sql, const TSqlTextReading& reading) {
  TSqlTextScanner s(sql, reading);
  qsizetype end = -1;
  while (s.Next()) {
    if (s.Kind() != TSqlTextScanner::Word) continue;
    const QChar c = s.Char();
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v') continue;
    if (c == u';') {
      // A ";" in a versioned comment that the server runs ends its statement there, but the text
      // cannot be cut: the comment would be left open.
      if (end < 0 && s.InVersionedText()) return -1;
      if (end < 0) end = s.End();
    } else if (end >= 0) {
      return -1;
    }
  }
  if (end >= 0 && s.EndsOpen()) return -1;
  return end < 0 ? sql.size() : end;
}

// The MariaDB ODBC driver's own reading of a text that the server reads in that way.
TSqlTextReading DriverReadingOf(const TSqlTextReading& reading) {
  TSqlTextReading driver = reading;
  driver.DriverReading = true;
  driver.DashCommentCharacters.clear();
  return driver;
}

}  // namespace

QString TServerStatement::MySqlText(const QString& sql) const {
  std::vector<QVariant> bound;
  return MySqlText(sql, [](const QVariant&) { return true; }, bound);
}

QString TServerStatement::MySqlText(const QString& sql, const std::function<bool(const QVariant&)>& inText,
                                    std::vector<QVariant>& bound) const {
  QString text = Pieces.front();
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if ((i < InText.size() && InText[i]) || inText(Values[i])) {
      text += MySqlLiteral(Values[i], sql);
    } else {
      text += u'?';
      bound.push_back(Values[i]);
    }
    text += Pieces[static_cast<qsizetype>(i) + 1];
  }
  return text;
}

bool MySqlValueGoesInText(const QVariant& value, const TOdbcSessionCharacters* odbc) {
  if (IsServerNull(value)) return false;
  if (value.typeId() == QMetaType::QByteArray) return static_cast<const QByteArray*>(value.constData())->isEmpty();
  if (!GoesAsText(value)) return false;
  const QString text = value.toString();
  return text.isEmpty() || (odbc && odbc->FirstNotCarried(text) >= 0);
}

namespace {

// Raises EADOError, the text's half of a surrogate pair named after `what`, where it holds one.
void RefuseHalfPair(const QString& what, QStringView text, const QString& sql) {
  const qsizetype at = UnpairedSurrogateAt(text);
  if (at < 0) return;
  throw EADOError(what + UnpairedSurrogateReason(text, at) + QStringLiteral("\nStatement: ") + sql);
}

}  // namespace

void CheckParameterText(const QString& name, const QVariant& value, const QString& sql) {
  if (IsServerNull(value) || !GoesAsText(value)) return;
  RefuseHalfPair(QStringLiteral("Parameter %1 holds a text that cannot be stored: ").arg(name), value.toString(), sql);
}

void CheckStatementText(QStringView text, const QString& sql) {
  RefuseHalfPair(QStringLiteral("The text of the statement cannot be stored: "), text, sql);
}

void CheckLiteralText(const QVariant& value, const QString& sql) {
  if (value.typeId() != QMetaType::QString) return;
  RefuseHalfPair(QStringLiteral("A literal of the statement cannot be stored: "), value.toString(), sql);
}

void CheckBoundText(const QString& name, const QVariant& value, const QString& sql) {
  if (name.isEmpty())
    CheckLiteralText(value, sql);
  else
    CheckParameterText(name, value, sql);
}

qsizetype MySqlOneStatementLength(const QString& sql, const TSqlTextReading& reading, bool odbcDriver) {
  qsizetype length = -2;
  for (const TSqlTextReading& one : EveryMySqlServerReading(sql, reading, true)) {
    const qsizetype end = StatementEnd(sql, one);
    if (end < 0 || (length != -2 && end != length)) return -1;
    length = end;
  }
  // The driver sends what it reads as one statement: it must read the text that goes as one.
  if (odbcDriver) {
    const QString sent = sql.left(length);
    for (const TSqlTextReading& driver : EveryMySqlServerReading(sent, DriverReadingOf(reading), true)) {
      if (StatementEnd(sent, driver) < 0) return -1;
    }
  }
  return length;
}

bool OdbcDriverReadsSeveralStatements(const QString& sql, const TSqlTextReading& reading) {
  return sql.contains(u';') && StatementEnd(sql, DriverReadingOf(reading)) < 0;
}

namespace {

// The blanks of the MariaDB ODBC driver (those of C's isspace).
bool IsDriverBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r'; }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Where the blanks and comments that the MariaDB ODBC driver skips before a word end, from `at`:
// "--" and "#" to the end of the line, "/*" to the first "*/" (a versioned comment too); one left
// open to the end of the text.
qsizetype AfterDriverComments(QStringView text, qsizetype at) {
  const qsizetype end = text.size();
  for (;;) {
    while (at < end && IsDriverBlank(text[at])) ++at;
    if (at >= end) return end;
    const QChar c = text[at];
    const QChar next = at + 1 < end ? text[at + 1] : QChar();
    if ((c == u'-' && next == u'-') || c == u'#') {
      const qsizetype line = text.indexOf(u'\n', at + 1);
      at = line < 0 ? end : line + 1;
    } else if (c == u'/' && next == u'*') {
      const qsizetype close = text.indexOf(u"*/", at + 2);
      at = close < 0 ? end : close + 2;
    } else {
      return at;
    }
  }
}

// Whether the MariaDB ODBC driver of Debian 12 (3.1.15), executing a text directly, takes it for
// a statement that returns rows, and reads them; it runs any other as a plain query and leaves the
// rows that the server gives back unread. It tells them by the first word of the text, which it
// looks for where the text's first "token" begins (after the blanks and comments at the start,
// every versioned comment among them): the first letters from there on, where it skips the blanks
// and comments between its first and its second token but reads those after the second as letters
// ("( ( /* c */ SELECT 1)" begins with "c" to it). Its tokens end before a blank, a quote, "?",
// "-", "#", "/" or ";"; a text of one token (SELECT(1), SELECT@@version) it takes for one without
// rows. The words of rows begin with SELECT, WITH, SHOW, CALL, ANALYZE, EXPLAIN, CHECK, EXECUTE or
// DESC, or are BEGIN before a token that begins with NOT. (It also reads the rows of an INSERT,
// REPLACE, UPDATE or DELETE where a token begins with RETURNING, which this does not look for.)
bool OdbcDriverTakesForRows(QStringView text) {
  qsizetype end = text.size();
  while (end > 1 && (IsDriverBlank(text[end - 1]) || text[end - 1] == u';')) --end;
  text.truncate(end);
  const qsizetype first = AfterDriverComments(text, 0);
  auto endsToken = [](QChar c) {
    return IsDriverBlank(c) || c == u'"' || c == u'\'' || c == u'`' || c == u'?' || c == u'-' || c == u'#' ||
           c == u'/' || c == u';';
  };
  if (first >= text.size() || endsToken(text[first])) return false;
  qsizetype firstEnd = first + 1;
  while (firstEnd < text.size() && !endsToken(text[firstEnd])) ++firstEnd;
  if (firstEnd >= text.size()) return false;
  const qsizetype second = AfterDriverComments(text, firstEnd);
  qsizetype word = first;
  while (word < text.size() && !IsAsciiLetter(text[word])) word = word + 1 == firstEnd ? second : word + 1;
  // Its first letters, in upper case.
  char letters[8] = {};
  for (qsizetype i = 0; i < 7 && word + i < text.size() && IsAsciiLetter(text[word + i]); ++i)
    letters[i] = static_cast<char>(text[word + i].unicode() & ~0x20);
  for (const char* rows : {"SELECT", "WITH", "SHOW", "CALL", "ANALYZE", "EXPLAIN", "CHECK", "EXECUTE", "DESC"}) {
    if (std::strncmp(letters, rows, std::strlen(rows)) == 0) return true;
  }
  return std::strncmp(letters, "BEGIN", 5) == 0 && text.sliced(second).startsWith(u"NOT", Qt::CaseInsensitive);
}

// A comment that the MariaDB ODBC driver reads as the word SELECT after one that ends at the first
// "*/", and a MariaDB server as one comment: a versioned comment that the server skips (its
// version 99.99.99 is above every one) may hold one comment inside it.
constexpr char16_t kRowsReadMark[] = u"/*!999999 /* */ SELECT */ ";

}  // namespace

QString OdbcTextWhoseRowsAreRead(const QString& text, const TSqlTextReading& reading, const QString& sql) {
  // A text that the driver reads as several statements it prepares, and it reads their rows (a
  // data source that would run each of them is sent none).
  if (OdbcDriverTakesForRows(text) || !MySqlStatementMayReturnRows(text, reading) ||
      OdbcDriverReadsSeveralStatements(text, reading))
    return text;
  if (!reading.MariaDB) {
    throw EADOError(QStringLiteral("The MariaDB ODBC driver would not read the rows that the server gives back for "
                                   "the statement, as it tells a statement that returns rows by its first word, and "
                                   "the connection would be out of step with the server; on a MySQL server no form "
                                   "of the statement makes the driver read them\nStatement: ") +
                    sql);
  }
  return QString::fromUtf16(kRowsReadMark) + text;
}

TServerStatement SplitServerStatement(const QString& sql, const TADOParameters& params, const TSqlTextReading& reading) {
  // Every reading of the server the session may be in; one that ends inside a literal or comment
  // left open is none, as the server refuses the text there whatever it holds.
  const std::vector<TSqlTextReading> readings = EveryMySqlServerReading(sql, reading, true);
  std::vector<TPlaceholderReading> read;
  std::size_t chosen = readings.size();
  for (std::size_t i = 0; i < readings.size(); ++i) {
    read.push_back(Placeholders(sql, readings[i]));
    if (!read.back().open && chosen == readings.size()) chosen = i;
  }
  if (chosen == readings.size()) chosen = 0;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (read[i].open || read[i].found == read[chosen].found) continue;
    if (readings[i].ServerVersion != readings[chosen].ServerVersion || readings[i].MariaDB != readings[chosen].MariaDB) {
      throw EADOError(QStringLiteral("The statement's versioned comments decide which of its :names are parameters, and "
                                     "the server's version, which decides whether it runs them, is not known\n"
                                     "Statement: ") +
                      sql);
    }
    throw EADOError(QStringLiteral("Whether a backslash in a literal is an escape decides which of the statement's "
                                   ":names are parameters, and the session's sql_mode may read it either way\n"
                                   "Statement: ") +
                    sql);
  }
  const std::vector<TPlaceholder>& placeholders = read[chosen].found;
  // The MariaDB ODBC driver finds the "?" of a statement by a reading of its own, to which every
  // versioned comment is a comment and "--" always starts one: a value whose "?" it would not find
  // goes into the text.
  // It reads otherwise only where the text holds "--" or a versioned comment.
  const bool driverReadsOtherwise = reading.MySqlComments && (sql.contains(QLatin1String("--")) ||
                                                              sql.contains(QLatin1String("/*!")) ||
                                                              sql.contains(QLatin1String("/*M!")));
  const std::vector<TPlaceholder> seenByDriver =
      driverReadsOtherwise ? Placeholders(sql, DriverReadingOf(readings[chosen])).found : placeholders;
  TServerStatement statement;
  qsizetype copied = 0;
  for (const auto& [start, end, name] : placeholders) {
    if (!params.Has(name)) {
      throw EADOError(QStringLiteral("Parameter %1 has no value\nStatement: %2").arg(name, sql));
    }
    QVariant value = params.Value(name);
    CheckParameterText(name, value, sql);
    statement.Pieces << sql.mid(copied, start - copied);
    statement.Values.push_back(std::move(value));
    statement.InText.push_back(driverReadsOtherwise &&
                               std::none_of(seenByDriver.begin(), seenByDriver.end(),
                                            [start = start](const TPlaceholder& p) { return p.start == start; }));
    copied = end;
  }
  statement.Pieces << sql.mid(copied);
  return statement;
}

bool IsServerNull(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return true;
  switch (value.typeId()) {
    case QMetaType::QString:
      return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
      return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDate:
      return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
      return static_cast<const QTime*>(value.constData())->isNull();
    case QMetaType::QDateTime:
      return static_cast<const QDateTime*>(value.constData())->isNull();
    default:
      return false;
  }
}

bool PrepareAsItStands(QSqlQuery& q, const QString& text) {
  auto* result = const_cast<QSqlResult*>(q.result());
  if (!result) return false;
  bool (QSqlResult::*prepare)(const QString&) = &TResultAccess::prepare;
  return (result->*prepare)(text);
}

void* MySqlClientFunction(const char* name) {
  void* library = dlopen("libmariadb.so.3", RTLD_LAZY | RTLD_NOLOAD);
  return library ? dlsym(library, name) : nullptr;
}

namespace {

// The MySQL client library's error of no room (errmsg.h).
constexpr int kClientOutOfMemory = 2008;

// What a failure's numbers say (`noRoomState`: its SQLSTATE is one of no room): the session lost as
// the server's and the client library's numbers tell it (ServerSessionLoss); no room where the
// library says so, which also leaves the result unread on the connection, or where the session was
// lost in a call that ran out of memory (the library drops it where it finds no room for a packet).
TClientFailure ClientFailureOfError(const QSqlError& error, bool noRoomState, int callErrno) {
  TClientFailure failure;
  failure.SessionLost = ServerSessionLoss(error, dt_MySQL) != TServerSessionLoss::None;
  bool outOfMemory = false;
  for (const QString& part : error.nativeErrorCode().split(u';')) {
    bool ok = false;
    outOfMemory = outOfMemory || (part.trimmed().toInt(&ok) == kClientOutOfMemory && ok);
  }
  failure.NoRoom = outOfMemory || noRoomState || (failure.SessionLost && callErrno == ENOMEM);
  failure.SessionLost = failure.SessionLost || outOfMemory;
  return failure;
}

bool IsNoRoomState(QStringView state) { return state == u"HY001" || state == u"S1001"; }

}  // namespace

TClientFailure ClientFailureOf(const QSqlError& error, bool mysqlFamily, int callErrno) {
  if (!mysqlFamily || !error.isValid()) return {};
  TClientFailure failure;
  // The native errors of the diagnostic records, joined by ";"; QtSql's ODBC driver of later
  // releases puts their SQLSTATEs after a ", " at the end of the database text.
  const QString text = error.databaseText().trimmed();
  const qsizetype comma = text.lastIndexOf(QLatin1String(", "));
  bool noRoomState = false;
  if (comma >= 0 && error.driverText().startsWith(QLatin1String("QODBC"))) {
    for (const QString& state : text.mid(comma + 2).split(u';')) noRoomState = noRoomState || IsNoRoomState(state);
  }
  return ClientFailureOfError(error, noRoomState, callErrno);
}

TUnreportedClientFailure UnreportedClientFailure(const QSqlQuery& q, bool odbc, int callErrno) {
  if (odbc) {
    static const auto diagnostic = reinterpret_cast<decltype(&SQLGetDiagRec)>(OdbcDriverManagerFunction("SQLGetDiagRec"));
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!diagnostic || !handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0) return {};
    void* statement = *static_cast<void* const*>(handle.constData());
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    if (!statement || !SQL_SUCCEEDED(diagnostic(SQL_HANDLE_STMT, statement, 1, state, &native, message,
                                                sizeof message - 1, &length)))
      return {};
    // HY001, or S1001 as the driver manager names it to a driver of ODBC 2.
    const QString code = QString::fromLatin1(reinterpret_cast<const char*>(state));
    if (!IsNoRoomState(code)) return {};
    TClientFailure cause;
    cause.NoRoom = true;
    return {QString::fromUtf8(reinterpret_cast<const char*>(message)).trimmed(), cause};
  }
  static const auto number = reinterpret_cast<decltype(&mysql_errno)>(MySqlClientFunction("mysql_errno"));
  static const auto error = reinterpret_cast<TMySqlError>(MySqlClientFunction("mysql_error"));
  const QVariant handle = q.driver() ? q.driver()->handle() : QVariant();
  if (!number || !error || !handle.isValid() ||
      (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
    return {};
  MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
  if (!mysql || number(mysql) == 0) return {};
  TClientFailure cause = ClientFailureOfError(
      QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(number(mysql))), false, callErrno);
  // Whatever it reports, the library has lost the result, and with it the connection.
  cause.SessionLost = true;
  return {QString::fromUtf8(error(mysql)).trimmed(), cause};
}

bool MiscountedAsPairStart(QStringView text) {
  for (const QChar c : text) {
    if ((c.unicode() & 0xFC) == 0xD8) return true;
  }
  return false;
}

void* OdbcDriverManagerFunction(const char* name) {
  void* manager = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD);
  return manager ? dlsym(manager, name) : nullptr;
}

namespace {

// The name that the ODBC driver of an open connection gives its database system, in lower case;
// empty where it gives none.
QByteArray OdbcDbmsName(const QSqlDatabase& db) {
  static const auto getInfo = reinterpret_cast<TGetInfo>(OdbcDriverManagerFunction("SQLGetInfo"));
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!getInfo || !handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0) return QByteArray();
  void* connection = *static_cast<void* const*>(handle.constData());
  char name[128] = {};
  SQLSMALLINT length = 0;
  if (!connection || !SQL_SUCCEEDED(getInfo(connection, SQL_DBMS_NAME, name, sizeof name - 1, &length)))
    return QByteArray();
  return QByteArray(name).toLower();
}

}  // namespace

bool OdbcResultColumns(const QSqlDatabase& db, const QString& text, std::vector<TOdbcResultColumn>& columns) {
  static const auto alloc = reinterpret_cast<decltype(&SQLAllocHandle)>(OdbcDriverManagerFunction("SQLAllocHandle"));
  static const auto prepare = reinterpret_cast<decltype(&SQLPrepareW)>(OdbcDriverManagerFunction("SQLPrepareW"));
  static const auto count =
      reinterpret_cast<decltype(&SQLNumResultCols)>(OdbcDriverManagerFunction("SQLNumResultCols"));
  static const auto attribute =
      reinterpret_cast<decltype(&SQLColAttributeW)>(OdbcDriverManagerFunction("SQLColAttributeW"));
  static const auto release = reinterpret_cast<decltype(&SQLFreeHandle)>(OdbcDriverManagerFunction("SQLFreeHandle"));
  columns.clear();
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!alloc || !prepare || !count || !attribute || !release || !handle.isValid() ||
      qstrcmp(handle.typeName(), "void*") != 0)
    return false;
  void* connection = *static_cast<void* const*>(handle.constData());
  SQLHSTMT statement = nullptr;
  if (!connection || !SQL_SUCCEEDED(alloc(SQL_HANDLE_STMT, connection, &statement))) return false;
  // The driver manager's wide characters are UTF-16 units, as QString's.
  static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
  std::vector<SQLWCHAR> wide(text.utf16(), text.utf16() + text.size());
  SQLSMALLINT n = 0;
  bool known = SQL_SUCCEEDED(prepare(statement, wide.data(), static_cast<SQLINTEGER>(wide.size()))) &&
               SQL_SUCCEEDED(count(statement, &n));
  for (SQLUSMALLINT i = 1; known && i <= n; ++i) {
    SQLLEN octets = 0, type = 0;
    known = SQL_SUCCEEDED(attribute(statement, i, SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets)) &&
            SQL_SUCCEEDED(attribute(statement, i, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type));
    TOdbcResultColumn column;
    column.Octets = octets;
    switch (type) {
      case SQL_CHAR:
      case SQL_VARCHAR:
      case SQL_LONGVARCHAR:
      case SQL_WCHAR:
      case SQL_WVARCHAR:
      case SQL_WLONGVARCHAR:
        column.Kind = TOdbcResultColumn::Text;
        break;
      case SQL_BINARY:
      case SQL_VARBINARY:
      case SQL_LONGVARBINARY:
        column.Kind = TOdbcResultColumn::Bytes;
        break;
      // A number of these types goes in its own bytes.
      case SQL_TINYINT:
        column.LeastBytes = 1;
        break;
      case SQL_SMALLINT:
        column.LeastBytes = 2;
        break;
      case SQL_INTEGER:
      case SQL_REAL:
        column.LeastBytes = 4;
        break;
      case SQL_BIGINT:
      case SQL_FLOAT:
      case SQL_DOUBLE:
        column.LeastBytes = 8;
        break;
      default:
        break;
    }
    columns.push_back(column);
  }
  release(SQL_HANDLE_STMT, statement);
  if (!known) columns.clear();
  return known;
}

qint64 OdbcRowWidth(const std::vector<TOdbcResultColumn>& columns, qint64 cap) {
  qint64 width = 0;
  // A width the driver does not know (0 or less) may be as large as a value can be.
  for (const TOdbcResultColumn& column : columns) width += column.Octets <= 0 ? cap : std::min(column.Octets, cap);
  return std::min(width, cap);
}

namespace {

// What a value of bytes takes once read through QtSql's ODBC driver of this release (Qt 6.4): it
// reads it into a QByteArray sized to its column's width, at most 64 KiB (255 bytes where the
// width is not told), and at least the value; Qt rounds the array's block, with its header, up to
// a power of two, and keeps it whole where the value is shorter. A value of a long column takes
// 128 KiB however few bytes it holds (measured: a read of 1,500 values of 10,000 bytes took
// 203 MiB, 16 MB of it the driver's result).
qint64 ByteValueBuffer(qint64 octets) {
  const qint64 read = octets <= 0 ? 255 : std::min<qint64>(octets, 65536);
  return static_cast<qint64>(std::bit_ceil(static_cast<quint64>(read + 17)));
}

// The part of a text that the query over its rows takes as the statement: the text up to the ";"
// that ends it (MySqlOneStatementLength), without that ";"; empty where it cannot be cut so.
QString QueryOfText(const QString& text, const TSqlTextReading& reading) {
  const qsizetype length = MySqlOneStatementLength(text, reading, true);
  if (length <= 0) return QString();
  return text.left(text[length - 1] == u';' ? length - 1 : length);
}

}  // namespace

bool CountOdbcRowsAhead(const QSqlDatabase& db, const QString& text, const std::vector<QVariant>& values,
                        const std::vector<TOdbcResultColumn>& columns, const QString& resultsCharset,
                        const TSqlTextReading& reading, qint64 maxPacket, bool utf8Session, TOdbcRowsAhead& ahead,
                        QSqlError& failure, int& callErrno) {
  failure = QSqlError();
  callErrno = 0;
  const QString query = QueryOfText(text, reading);
  if (query.isEmpty() || columns.empty()) return false;
  // The statement's result as a common table expression with columns of the layer's names, so
  // that columns of the same name, or without one, need no name of their own.
  QStringList names;
  for (std::size_t i = 1; i <= columns.size(); ++i) names << QStringLiteral("`c%1`").arg(i);
  // A text comes in the session's character set of results: counted there where the name is one
  // that may stand in the text (a character set's name is letters, digits and "_"), else (none, or
  // the values as they are stored) by its characters, at least a byte each.
  bool plainCharset = !resultsCharset.isEmpty() &&
                      resultsCharset.compare(QLatin1String("binary"), Qt::CaseInsensitive) != 0 &&
                      resultsCharset.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0;
  for (const QChar c : resultsCharset)
    plainCharset = plainCharset && c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
  QStringList sent, kept, texts;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TOdbcResultColumn& column = columns[i];
    const QString& c = names[static_cast<qsizetype>(i)];
    const QString length = QStringLiteral("COALESCE(CHAR_LENGTH(%1), 0)").arg(c);
    switch (column.Kind) {
      case TOdbcResultColumn::Fixed:
        sent << QStringLiteral("IF(%1 IS NULL, 0, %2)").arg(c).arg(column.LeastBytes);
        break;
      case TOdbcResultColumn::Text:
        // A byte of length before the text; in memory, UTF-16 behind a header of 16 bytes, with a
        // closing NUL, in a block of the C library (8 bytes more at least).
        sent
            << (plainCharset
                    ? QStringLiteral("IF(%1 IS NULL, 0, 1 + OCTET_LENGTH(CONVERT(%1 USING %2)))").arg(c, resultsCharset)
                    : QStringLiteral("IF(%1 IS NULL, 0, 1 + %2)").arg(c, length));
        kept << QStringLiteral("IF(%1 > 0, 2 * %1 + 26, 0)").arg(length);
        texts << length;
        break;
      case TOdbcResultColumn::Bytes:
        sent << QStringLiteral("IF(%1 IS NULL, 0, 1 + %2)").arg(c, length);
        kept
            << QStringLiteral("IF(%1 IS NULL, 0, GREATEST(%2, %3))").arg(c, length).arg(ByteValueBuffer(column.Octets));
        break;
    }
  }
  auto sum = [](const QStringList& terms) {
    return terms.isEmpty() ? QStringLiteral("0") : terms.join(QLatin1String(" + "));
  };
  const QString row = sum(sent);
  const QString ask =
      QStringLiteral(
          "WITH `rows_ahead`(%1) AS (\n%2\n) SELECT COUNT(*), COALESCE(SUM(%3), 0), "
          "COALESCE(MAX(%3), 0), COALESCE(SUM(%4), 0), COALESCE(MAX(GREATEST(0, 0, %5)), 0) "
          "FROM `rows_ahead`")
          .arg(names.join(u','), query, row, sum(kept), texts.isEmpty() ? QStringLiteral("0") : texts.join(u','));
  if (maxPacket > 0 && 1 + Utf8Size(ask) >= maxPacket) return false;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  errno = 0;
  if (!PrepareAsItStands(q, ask)) {
    callErrno = errno;
    failure = q.lastError();
    return false;
  }
  try {
    TOdbcParameters bound;
    bound.Bind(q, values, text, true, utf8Session);
  } catch (const EADOError&) {
    return false;
  }
  errno = 0;
  const bool counted = q.exec() && q.next();
  callErrno = errno;
  if (!counted) {
    failure = q.lastError();
    return false;
  }
  bool ok = true;
  auto number = [&](int i) {
    bool one = false;
    const qint64 value = q.value(i).toLongLong(&one);
    ok = ok && one;
    return value;
  };
  ahead.Rows = number(0);
  ahead.SentBytes = number(1);
  ahead.LargestRowBytes = number(2);
  ahead.KeptBytes = number(3);
  ahead.LongestText = number(4);
  return ok;
}

qint64 OdbcRowsRoom(const TOdbcRowsAhead& ahead, std::size_t columns, bool read) {
  // The MariaDB ODBC driver of Debian 12 (3.1.15) keeps the rows of a result in the client
  // library's memory, each behind 24 bytes of its own, with the packet's first byte and its map of
  // NULL values; it reads them through a buffer that grows to the largest row (measured: a value of
  // 15,000,000 bytes took 30 MB, 1,500 rows of 10,000 bytes 16 MB).
  const qint64 n = static_cast<qint64>(columns);
  qint64 room = ahead.Rows * (24 + 1 + (n + 9) / 8) + ahead.SentBytes + ahead.LargestRowBytes;
  if (!read) return room;
  // The layer keeps every row beside it: a vector of QVariants in a block of its own, in a vector
  // of rows whose room doubles as it grows. A text value that QtSql's ODBC driver reads is first
  // measured and then read whole, in UTF-16, by the driver into a copy of its own and by QtSql into
  // a buffer, of which the QString is a copy: five times its characters at once beside the rows
  // read before it (measured: a read of one value of 15,000,000 characters took 131 MiB, 30 MB of
  // it the driver's result).
  room += 24 * static_cast<qint64>(std::bit_ceil(static_cast<quint64>(std::max<qint64>(ahead.Rows, 1)))) +
          ahead.Rows * (32 * n + 8) + ahead.KeptBytes + 5 * ahead.LongestText;
  return room;
}

bool OdbcServerIsMySQLFamily(const QSqlDatabase& db) {
  const QByteArray name = OdbcDbmsName(db);
  return name.contains("mysql") || name.contains("mariadb");
}

TDatabaseType ServerDatabaseType(const QSqlDatabase& db, TADOProvider provider, bool mysqlFamily) {
  if (mysqlFamily) return dt_MySQL;
  if (provider == TADOProvider::SqlServer) return dt_SqlServer;
  if (provider == TADOProvider::DB2) return dt_DB2;
  if (provider == TADOProvider::Odbc) {
    const QByteArray name = OdbcDbmsName(db);
    if (name.contains("sql server")) return dt_SqlServer;
    if (name.startsWith("db2")) return dt_DB2;
  }
  return dt_Oracle;
}

TSqlTextReading ServerTextReading(TDatabaseType server, const QString& version) {
  if (server != dt_MySQL) return SqlTextReadingOf(server);
  // The server reads [ as a character of its own; its version is that of @@version's first
  // three numbers ("10.11.19-MariaDB-0+deb12u1").
  TSqlTextReading reading = SqlTextReadingOf(dt_MySQL);
  reading.Brackets = false;
  reading.MariaDB = version.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
  const QStringList numbers = version.section(u'-', 0, 0).split(u'.');
  bool ok = numbers.size() == 3;
  int number = 0;
  for (const QString& part : numbers) {
    bool digits = false;
    const int value = part.toInt(&digits);
    ok = ok && digits && value >= 0 && value < 100;
    number = number * 100 + value;
  }
  reading.ServerVersion = ok ? number : 0;
  return reading;
}

bool MySqlAllowOneStatementPerCall(const QSqlDatabase& db, QString& why) {
  static const auto setOption = reinterpret_cast<TSetServerOption>(MySqlClientFunction("mysql_set_server_option"));
  static const auto error = reinterpret_cast<TMySqlError>(MySqlClientFunction("mysql_error"));
  // QtSql names the handle's type as its MySQL headers spell it: MariaDB's MYSQL is a st_mysql.
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!setOption || !error || !handle.isValid() ||
      (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0)) {
    why = QStringLiteral("the MySQL client library of the driver is not at hand");
    return false;
  }
  MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
  if (!mysql) {
    why = QStringLiteral("the driver has no connection");
    return false;
  }
  if (setOption(mysql, MYSQL_OPTION_MULTI_STATEMENTS_OFF) == 0) return true;
  why = QString::fromUtf8(error(mysql));
  return false;
}

qint64 Utf8Size(QStringView text) {
  qint64 bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

qint64 MySqlExecutePacketSize(const std::vector<QVariant>& values) {
  // The command, the statement's number, its flags and its count of runs; the null bitmap, the
  // flag that types follow and two bytes of type per value; then each value's bytes with their
  // length before them, or at most 12 bytes of a number, date or time.
  const qint64 n = static_cast<qint64>(values.size());
  qint64 bytes = 1 + 4 + 1 + 4 + (n + 7) / 8 + 1 + 2 * n;
  for (const QVariant& v : values) {
    if (IsServerNull(v)) continue;
    qint64 size = 12;
    if (v.typeId() == QMetaType::QByteArray)
      size = static_cast<const QByteArray*>(v.constData())->size();
    else if (GoesAsText(v))
      size = Utf8Size(v.toString());
    bytes += LengthPrefixSize(size) + size;
  }
  return bytes;
}

void CheckMySqlPacketSize(qint64 bytes, qint64 limit, const QString& sql) {
  if (limit <= 0 || bytes < limit) return;
  throw EADOError(QStringLiteral("The statement does not fit the server's packet: it takes %1 bytes with its values, "
                                 "and the server's max_allowed_packet is %2 bytes\nStatement: %3")
                      .arg(bytes)
                      .arg(limit)
                      .arg(sql));
}

struct TOdbcParameters::Buffers {
  std::vector<QByteArray> values;
  std::vector<SQLLEN> lengths;
};

TOdbcParameters::TOdbcParameters() : buffers_(std::make_unique<Buffers>()) {}
TOdbcParameters::~TOdbcParameters() = default;

void TOdbcParameters::Bind(const QSqlQuery& q, const std::vector<QVariant>& values, const QString& sql,
                           bool mysqlFamily, bool utf8Session) {
  static const auto bindParameter = reinterpret_cast<TBindParameter>(OdbcDriverManagerFunction("SQLBindParameter"));
  const QVariant handle = q.result() ? q.result()->handle() : QVariant();
  if (!bindParameter || !handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0) {
    throw EADOError(
        QStringLiteral("The parameters cannot be bound: the ODBC driver manager is not at hand\nStatement: ") + sql);
  }
  void* statement = *static_cast<void* const*>(handle.constData());
  Buffers& b = *buffers_;
  b.values.assign(values.size(), QByteArray());
  b.lengths.assign(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const QVariant& v = values[i];
    QByteArray& data = b.values[i];
    SQLLEN& length = b.lengths[i];
    SQLSMALLINT cType = SQL_C_BINARY, sqlType = SQL_VARBINARY, digits = 0;
    SQLULEN columnSize = 1;
    auto text = [&](const QString& t) {
      sqlType = t.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      columnSize = static_cast<SQLULEN>(qMax<qsizetype>(1, t.size()));
      if (mysqlFamily && MiscountedAsPairStart(t)) {
        if (!utf8Session) {
          throw EADOError(QStringLiteral("Parameter %1 of the statement holds a text that the ODBC driver cannot pass "
                                         "whole in UTF-16, and the session's character set is not UTF-8\nStatement: %2")
                              .arg(i + 1)
                              .arg(sql));
        }
        data = t.toUtf8();
        cType = SQL_C_CHAR;
        return;
      }
      data = QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
      cType = SQL_C_WCHAR;
    };
    if (IsServerNull(v)) {
      // A null keeps the kind of its value, as the server may convert only some kinds.
      switch (v.typeId()) {
        case QMetaType::QString:
          text(QString());
          break;
        case QMetaType::QDate:
          cType = sqlType = SQL_TYPE_DATE;
          break;
        case QMetaType::QDateTime:
          cType = sqlType = SQL_TYPE_TIMESTAMP;
          break;
        default:
          break;
      }
      data.clear();
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
          data = BytesOf(static_cast<unsigned char>(v.toBool() ? 1 : 0));
          cType = SQL_C_BIT;
          sqlType = SQL_BIT;
          break;
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::UChar:
        case QMetaType::UShort:
          data = BytesOf(static_cast<SQLINTEGER>(v.toInt()));
          cType = SQL_C_SLONG;
          sqlType = SQL_INTEGER;
          break;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
          data = BytesOf(static_cast<SQLBIGINT>(v.toLongLong()));
          cType = SQL_C_SBIGINT;
          sqlType = SQL_BIGINT;
          break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
          data = BytesOf(static_cast<SQLUBIGINT>(v.toULongLong()));
          cType = SQL_C_UBIGINT;
          sqlType = SQL_BIGINT;
          break;
        case QMetaType::Float:
        case QMetaType::Double:
          data = BytesOf(v.toDouble());
          cType = SQL_C_DOUBLE;
          sqlType = SQL_DOUBLE;
          columnSize = 15;
          break;
        case QMetaType::QByteArray:
          data = v.toByteArray();
          sqlType = data.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
          columnSize = static_cast<SQLULEN>(qMax<qsizetype>(1, data.size()));
          break;
        case QMetaType::QDate: {
          const QDate d = v.toDate();
          SQL_DATE_STRUCT date{};
          date.year = static_cast<SQLSMALLINT>(d.year());
          date.month = static_cast<SQLUSMALLINT>(d.month());
          date.day = static_cast<SQLUSMALLINT>(d.day());
          data = BytesOf(date);
          cType = sqlType = SQL_TYPE_DATE;
          columnSize = 10;
          break;
        }
        case QMetaType::QDateTime: {
          const QDateTime at = v.toDateTime();
          const QDate d = at.date();
          const QTime t = at.time();
          SQL_TIMESTAMP_STRUCT stamp{};
          stamp.year = static_cast<SQLSMALLINT>(d.year());
          stamp.month = static_cast<SQLUSMALLINT>(d.month());
          stamp.day = static_cast<SQLUSMALLINT>(d.day());
          stamp.hour = static_cast<SQLUSMALLINT>(t.hour());
          stamp.minute = static_cast<SQLUSMALLINT>(t.minute());
          stamp.second = static_cast<SQLUSMALLINT>(t.second());
          stamp.fraction = static_cast<SQLUINTEGER>(t.msec()) * 1000000u;  // nanoseconds
          data = BytesOf(stamp);
          cType = sqlType = SQL_TYPE_TIMESTAMP;
          columnSize = 23;
          digits = 3;
          break;
        }
        // ODBC's time structure has no fraction of a second: a time goes as its text.
        case QMetaType::QTime:
          text(SqlTimeText(v.toTime()));
          break;
        default:
          text(v.toString());
          break;
      }
    }
    length = IsServerNull(v) ? SQL_NULL_DATA : static_cast<SQLLEN>(data.size());
    // An empty buffer still needs an address that the driver may read from.
    if (data.isEmpty()) data = QByteArray(2, '\0');
    const SQLRETURN rc = bindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType, sqlType,
                                       columnSize, digits, data.data(), static_cast<SQLLEN>(data.size()), &length);
    if (!SQL_SUCCEEDED(rc)) {
      throw EADOError(QStringLiteral("Parameter %1 of the statement cannot be bound (ODBC result %2)\nStatement: %3")
                          .arg(i + 1)
                          .arg(rc)
                          .arg(sql));
    }
  }
}
