#pragma once
// The database access layer the data modules run on: a connection opened from an ADO-style
// connection string, datasets that fetch every row when opened, commands that report the rows
// they touched, explicit transactions and named parameters. It sits on QtSql: the Jet provider
// with a file opens an SQLite file (every statement then passes through the Access-dialect
// translation of jet/jet_translator.h), MySQL goes through QMYSQL (a "Socket" item names the
// socket file of a server on this computer), SQL Server, Oracle and DB2 through QODBC where a
// driver is installed. On a MySQL-family server a session starts with NO_BACKSLASH_ESCAPES, so
// that a backslash in a statement's own text is an ordinary character, on both roads; the values
// that the layer and the statement builders write into a text mean the same whatever mode a later
// statement sets (platform/sql_literal.h), and an empty text or byte array stays empty where the
// mode makes '' a NULL. A statement that changes the character sets of the session, or its
// sql_mode so that texts read otherwise or values are stored changed without an error, is refused
// and the session set back (platform/mysql_session.h); what such a statement wrote is rolled back.
// An ODBC data source that asks the driver to reconnect by itself is reconnected by the connection
// instead, with the same set-up, outside a transaction. Such a server takes one statement per
// call (an ODBC data source that would run several is not sent a text of several), and a statement
// that does not fit its packet is refused before it is sent. On a server, each ":Name" of a
// statement with parameters (outside literals, quoted names and comments) must have a value, a
// text must be one that a character set holds, and a null text, byte array, date or time is
// stored as NULL.
//
// On an Access file the connection keeps the translations of the statement texts it ran and their
// prepared statements (the least recently used ones make way), and checks what the translation
// knows of the schema once per transaction; a statement outside a transaction is checked against
// the state of the file it runs in. A statement that differs from one run before only in values
// written into its text (compared in its WHERE clause or assigned by SET) takes that one's
// translation and prepared statement with its own values bound; values that shape the
// translation (LIKE patterns, TOP, IN lists, select lists, function arguments, …) must be the same.
// A change of the schema by this connection or another one is followed: a statement that comes
// again is translated anew for the changed tables.
//
// Failures raise EADOError (an Exception) with the driver's message and the statement text.
// Neither the connection string nor its password ever appears in a message. A statement whose
// text, values or rows find no room in memory, in the layer or in the client library of a
// MySQL-family server, is refused as a failure of resources with a reason beginning "Memory
// allocation failed : " (platform/out_of_memory.h); the MySQL client library's report of a lost
// session counts as one of no room where the call that lost it ran out of memory. Where that
// library left the session unusable (it dropped the connection, or left a result it found no room
// for unread), the failure is one of resources, and the connection opens anew, with its set-up, at
// its next use; a transaction under way went with the session: its statements and its commit are
// refused until it is rolled back. Through the MariaDB ODBC driver, which keeps each result whole,
// and QtSql's ODBC driver, which ends the process where it finds no room for a value it reads, a
// statement that returns rows is looked at before it is sent where the room left in memory
// (memory_room.h) falls short of twice the session's max_allowed_packet: a query that may run twice
// (MySqlQueryMayRunTwice) has its rows counted by the server first, and is refused where the room
// does not hold what the drivers and the layer take to read them; any other statement is refused
// where the room does not hold a row as wide as its result's columns (within the packet) twice over.

#include "platform/exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Raised for every failure of the database layer.
class EADOError : public Exception {
 public:
  using Exception::Exception;
  // Kind (Exception): where the database could not do the work for a cause outside the statement
  // and its values. TFailureKind::Lock: a statement that a server ended for another program's lock
  // (a lock wait that timed out, a deadlock: server_lock_failure.h), and on an Access file another
  // program's write lock held past the busy wait; TFailureKind::Memory: on every database, a
  // statement whose text, values or rows found no room in memory, in the layer or in the client
  // library (see TADOConnection); TFailureKind::Resource: the other causes that SQLite's result
  // codes tell for the Access files (a full disk, an I/O error, a file or folder that may not be
  // written), and a server session that ended. After a deadlock the server has ended the whole
  // transaction under way: until it is rolled back, its statements and its commit are refused with
  // the same kind.
};

// Which database system a connection string talks to.
enum class TADOProvider { Unknown, Jet, SqlServer, Oracle, MySQL, DB2, Odbc };

// An ADO connection string split into its items as the drivers read it (platform/connection_text.h):
// "name=value" joined by ";", names without regard to letter case, values enclosed in braces
// (ODBC) or in double or single quotes (ADO) read as what they enclose.
class TADOConnectionString {
 public:
  TADOConnectionString() = default;
  explicit TADOConnectionString(const QString& text);

  // The items of an "Extended Properties" value (the ODBC driver's items behind MSDASQL) count as
  // items of the string, after the others.
  // The value of the last item of that name (the one the drivers take), empty when there is none.
  QString Value(const QString& name) const;
  bool Has(const QString& name) const;
  // The value of the last item that has any of several names of one setting ("Data Source" and
  // "DBQ", "PWD" and "Password"), as the drivers take them.
  QString ValueOfAny(const QStringList& names) const;
  TADOProvider Provider() const;
  // The ODBC connection text for QODBC: SQL Server, Oracle and DB2 items mapped onto their ODBC
  // drivers' keywords (the driver named by a "Driver" item, else the vendor's usual one); any
  // other provider's items as they stand, the data source first. Values are written as the ODBC
  // driver reads them (OdbcTextValue).
  QString OdbcConnectionText() const;
  // The items in their order.
  const std::vector<std::pair<QString, QString>>& Items() const { return items_; }
  // The key of a value whose brace or quote the text never closes; empty where it is well formed.
  const QString& Malformed() const { return malformed_; }

 private:
  std::vector<std::pair<QString, QString>> items_;
  QString malformed_;
};

class TADOConnection;

// The kind of value a table column holds, as the database's catalogue declares it. Exact
// decimals (BCD), Booleans, binary and other types are Other.
enum class TADOColumnKind { Text, Integer, Float, Date, Other };
struct TADOColumn {
  QString Name;
  TADOColumnKind Kind = TADOColumnKind::Other;
};

// The kind of value a dataset column holds, as the database reports it (a column of a table by
// its declared type, a computed column by the values it gives).
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftMemo, ftFixedChar, ftWideString, ftLargeint, ftFMTBcd, ftLongWord, ftShortint, ftByte, ftBlob
};

// One column of a dataset's current row. NULL reads as 0, false, an empty text or an empty
// byte array.
class TADOField {
 public:
  TADOField() = default;
  bool IsValid() const { return values_ != nullptr; }
  QString FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  bool IsNull() const;
  QVariant Value() const;  // an invalid QVariant for NULL
  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;     // any non-zero number, "True"/"-1"/"1" is true
  double AsDateTime() const;  // day serial from 1899-12-30; stored text and numbers are read
  QByteArray AsBytes() const;

 private:
  friend class TADOQuery;
  TADOField(QString name, const std::vector<QVariant>* values, int column, TFieldType type)
      : name_(std::move(name)), values_(values), column_(column), type_(type) {}
  QString name_;
  const std::vector<QVariant>* values_ = nullptr;
  int column_ = 0;
  TFieldType type_ = ftUnknown;
};

// Named parameters of a statement (":Name" in its text). Names ignore letter case.
class TADOParameters {
 public:
  // Sets the value of a parameter, adding it when missing. A QDateTime or QDate value is passed
  // as the database's date and time (a day serial on the Access database); a QByteArray as a
  // binary value.
  void SetValue(const QString& name, const QVariant& value);
  // Sets a day serial as a date-and-time value.
  void SetDateTime(const QString& name, double serial);
  bool Has(const QString& name) const;
  QVariant Value(const QString& name) const;
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<std::pair<QString, QVariant>>& Items() const { return items_; }

 private:
  std::vector<std::pair<QString, QVariant>> items_;
};

// One open connection. Not copyable; queries and commands keep a pointer to it.
class TADOConnection {
 public:
  TADOConnection();
  explicit TADOConnection(const QString& connectionString);
  ~TADOConnection();
  TADOConnection(const TADOConnection&) = delete;
  TADOConnection& operator=(const TADOConnection&) = delete;

  void SetConnectionString(const QString& connectionString);  // closes an open connection
  QString ConnectionString() const;
  TADOProvider Provider() const;
  // True when statements are written in the Access dialect and translated for SQLite.
  bool IsJet() const;

  void SetCommandTimeout(int seconds);
  int CommandTimeout() const;
  void SetConnectionTimeout(int seconds);
  int ConnectionTimeout() const;
  void SetLoginPrompt(bool on);  // kept for callers; no prompt is ever shown

  // Opens the connection; raises EADOError when the driver is missing or the open fails.
  // A Jet file that does not exist is created.
  void Open();
  void Close();
  bool Connected() const;

  // Explicit transactions. BeginTrans inside an open transaction raises. On an Access file the
  // transaction takes the file's write lock with its first statement (or Database() call),
  // waiting up to the connection timeout for another program's transaction to end.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;
  // A mark of the state of an Access file as this connection last saw it: two equal marks of one
  // open connection mean that nothing was committed to the file in between, by this connection
  // or by any other (a commit of this connection's transaction counts, also where it wrote
  // nothing; a rollback does not). Inside a transaction the transaction first takes the file's write lock, so
  // that the mark is the state the transaction works on. 0 where it cannot be told (a database
  // server, a connection that is not open); marks of different connections, or of one connection
  // opened anew, never match.
  quint64 FileStateMark();

  // Runs one statement that returns no rows; the result is the number of rows it touched.
  int Execute(const QString& sql);
  int Execute(const QString& sql, const TADOParameters& params);
  // The identity value made by the last INSERT on this connection (0 when none); an Access file
  // answers without a statement.
  qint64 LastIdentity();
  // The columns of a table in their order with the kind of value each holds; empty when the
  // database has no such table.
  std::vector<TADOColumn> TableColumns(const QString& table);
  // On an Access file: runs a statement of SQLite's own dialect as it stands, without the Access
  // translation (a read of the file's catalogue, a PRAGMA, a rebuild of a table), its values bound
  // by position, and gives its rows. It belongs to the transaction under way, and fails as every
  // statement does: never an answer of no rows for a failure, a want of memory named as such, a
  // statement of a transaction that SQLite has rolled back refused. Raises EADOError elsewhere.
  std::vector<std::vector<QVariant>> NativeRows(const QString& sql, const std::vector<QVariant>& values = {});

  // Called with the text of every statement just before it runs, and with "COMMIT" just before
  // a commit; it may raise, and the statement or the commit then fails with that exception.
  // Tests count statements and make a chosen one fail with it. An empty function removes it.
  using TStatementHook = std::function<void(const QString& sql)>;
  void SetStatementHook(TStatementHook hook);

  // The QtSql connection underneath, for code that needs the driver itself. Opens on demand.
  QSqlDatabase Database();

  struct Impl;  // the state behind the connection, defined in ado.cpp

 private:
  friend class TADOQuery;
  std::unique_ptr<Impl> d_;
};

// A statement with its result: Open runs it and fetches every row; ExecSQL runs a statement
// without result rows. The current row is moved with First/Next/Prior/Last.
class TADOQuery {
 public:
  explicit TADOQuery(TADOConnection* connection = nullptr);
  ~TADOQuery();
  TADOQuery(const TADOQuery&) = delete;
  TADOQuery& operator=(const TADOQuery&) = delete;

  void SetConnection(TADOConnection* connection);
  TADOConnection* Connection() const { return connection_; }
  void SetSQL(const QString& sql);  // closes the dataset
  QString SQL() const { return sql_; }
  void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }
  int CommandTimeout() const { return commandTimeout_; }
  // With ParamCheck on, ":Name" in the text is a parameter and must have a value; off, the text
  // runs as it stands.
  void SetParamCheck(bool on) { paramCheck_ = on; }
  bool ParamCheck() const { return paramCheck_; }
  void SetPrepared(bool on) { prepared_ = on; }
  bool Prepared() const { return prepared_; }
  TADOParameters& Parameters() { return params_; }
  const TADOParameters& Parameters() const { return params_; }

  // Runs the statement and fetches all its rows; the current row is the first.
  void Open();
  void Close();  // does nothing to a closed dataset
  bool Active() const { return active_; }
  // The next result set of a server batch or stored procedure becomes the dataset, at its
  // first row; false (and an empty dataset) when there is none.
  bool NextRecordset();
  // Runs a statement without result rows; returns and remembers the affected-row count.
  int ExecSQL();
  int RowsAffected() const { return rowsAffected_; }

  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  int RecNo() const { return row_ + 1; }  // 1-based; 0 on an empty dataset

  int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
  QStringList FieldNames() const { return fieldNames_; }
  // The column of the current row by position or by name (letter case ignored). FieldByName
  // raises EADOError for an unknown name; FindField returns an invalid field instead.
  TADOField Fields(int index) const;
  TADOField FieldByName(const QString& name) const;
  TADOField FindField(const QString& name) const;

 private:
  int ColumnOf(const QString& name) const;
  TFieldType TypeOf(int column) const {
    return column < static_cast<int>(fieldTypes_.size()) ? fieldTypes_[static_cast<std::size_t>(column)] : ftUnknown;
  }
  const std::vector<QVariant>* CurrentRow() const;

  TADOConnection* connection_ = nullptr;
  QString sql_;
  int commandTimeout_ = 30;
  bool paramCheck_ = true;
  bool prepared_ = false;
  TADOParameters params_;
  bool active_ = false;
  int rowsAffected_ = 0;
  QStringList fieldNames_;
  std::vector<TFieldType> fieldTypes_;
  std::vector<std::vector<QVariant>> rows_;
  std::vector<std::pair<QStringList, std::vector<std::vector<QVariant>>>> moreResults_;
  int row_ = 0;
  bool bof_ = true;
  bool eof_ = true;
};

// A statement run for its affected-row count (optionally prepared, with parameters).
class TADOCommand {
 public:
  explicit TADOCommand(TADOConnection* connection = nullptr) : connection_(connection) {}
  void SetConnection(TADOConnection* connection) { connection_ = connection; }
  TADOConnection* Connection() const { return connection_; }
  void SetCommandText(const QString& sql) { sql_ = sql; }
  QString CommandText() const { return sql_; }
  void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }
  int CommandTimeout() const { return commandTimeout_; }
  void SetPrepared(bool on) { prepared_ = on; }
  bool Prepared() const { return prepared_; }
  TADOParameters& Parameters() { return params_; }
  // Runs the command; the result is the number of rows it touched.
  int Execute();

 private:
  TADOConnection* connection_ = nullptr;
  QString sql_;
  int commandTimeout_ = 30;
  bool prepared_ = false;
  TADOParameters params_;
};

// One transaction as an object: begun by the constructor, rolled back by the destructor unless
// Commit was called. A guard made while the connection is already in a transaction joins it and
// neither commits nor rolls back (the outer owner decides).
class TADOTransaction {
 public:
  explicit TADOTransaction(TADOConnection& connection);
  ~TADOTransaction();
  TADOTransaction(const TADOTransaction&) = delete;
  TADOTransaction& operator=(const TADOTransaction&) = delete;
  void Commit();
  void Rollback();
  bool Owner() const { return owner_; }

 private:
  TADOConnection& connection_;
  bool owner_ = false;
  bool done_ = false;
};

// Reads a stored date value (a day serial, as the Access database keeps dates, a QDateTime or
// QDate, or a date text such as "yyyy-mm-dd hh:nn:ss[.zzz]") as a day serial; 0 for NULL or an
// unreadable text.
double ADOValueToDateTime(const QVariant& value);
// A day serial as the text "yyyy-mm-dd hh:nn:ss", with ".zzz" when the milliseconds are not zero.
QString ADODateTimeText(double serial);
