#include "platform/ado.h"

#include "platform/connection_text.h"

#include "platform/ado_server_statement.h"
#include "platform/mysql_session.h"
#include "platform/out_of_memory.h"
#include "platform/jet/jet_bulk_insert.h"
#include "platform/jet/jet_catalogue.h"
#include "platform/jet/jet_date_serial.h"
#include "platform/jet/jet_functions.h"
#include "platform/jet/jet_journal.h"
#include "platform/jet/jet_parser.h"
#include "platform/jet/sqlite_no_room.h"
#include "platform/jet/jet_tokenizer.h"
#include "platform/jet/jet_translator.h"
#include "platform/jet/jet_yes_no.h"
#include "platform/memory_room.h"
#include "platform/own_pattern.h"
#include "platform/problem_report.h"
#include "platform/server_lock_failure.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

bool IsNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString NumberText(double v) { return QString::number(v, 'g', 15); }

// What a failure says of a cause outside the statement (see EADOError). On an Access file, where
// the file is the cause: the file's name, with the system's reason where it can be told, and what
// kind of failure SQLite's result code tells. On a server: the system whose error numbers tell a
// lock that another program holds.
struct TFailureCause {
  TFailureKind kind = TFailureKind::Fault;
  QString detail;  // " (database file "...": reason)" or " (database file "...", folder "...": reason)"
  // The failure is SQLite's: its own message says what went wrong, and the driver's summary of it
  // ("Unable to fetch row") only repeats what the caller says failed.
  bool sqlite = false;
  // SQLite found no room in memory for what it was to do (SQLITE_NOMEM).
  bool memory() const { return kind == TFailureKind::Memory; }
  // The server's system; dt_Access for a file, or where it is not known yet.
  TDatabaseType server = dt_Access;
  // The connection whose call failed, which notes a failure that ended its server session.
  TADOConnection::Impl* session = nullptr;
};

// Why the file, or else its folder, may not be written, as ": reason" or ", folder "...": reason";
// empty when both may. A file that is not there yet is made in its folder, and a folder that is
// not there could not be made in the first folder above it that is.
QString NotWritableReason(const QString& file) {
  const int fileError = JetWriteAccess(file);
  if (fileError && fileError != ENOENT) return QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(fileError));
  QString folder = QFileInfo(file).absolutePath();
  int error = JetWriteAccess(folder);
  for (QString above = folder; error == ENOENT;) {
    const QString parent = QFileInfo(above).absolutePath();
    if (parent == above) break;
    above = parent;
    const int aboveError = JetWriteAccess(above);
    if (aboveError == ENOENT) continue;
    if (aboveError) {
      folder = above;
      error = aboveError;
    }
    break;
  }
  if (error) return QStringLiteral(", folder \"%1\": %2").arg(folder, QString::fromLocal8Bit(std::strerror(error)));
  return QString();
}

// A failure with SQLite's result code Code on the connection to File.
// Db may be null where the connection could not be opened.
TFailureCause SqliteFileFailure(sqlite3* db, int code, const QString& file) {
  TFailureCause failure;
  failure.sqlite = true;
  QString reason;
  switch (code & 0xff) {
    case SQLITE_NOMEM:
      failure.kind = TFailureKind::Memory;
      return failure;
    case SQLITE_BUSY:
      // Another program held the file's write lock longer than the busy wait lets the statement wait.
      failure.kind = TFailureKind::Lock;
      failure.detail = QStringLiteral(" (database file \"%1\")").arg(file);
      return failure;
    case SQLITE_CANTOPEN:
      // A journal or a write-ahead log that cannot be made: the system's last error is then
      // that of SQLite's later attempt to open it for reading only.
      reason = NotWritableReason(file);
      if (!reason.isEmpty()) break;
      [[fallthrough]];
    case SQLITE_IOERR:
      // SQLite keeps the system's error number of these two. The system's want of memory (a map
      // of the write-ahead log's index that finds no room) is one of memory.
      if (const int error = sqlite3_system_errno(db)) {
        reason = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOMEM) {
          failure.kind = TFailureKind::Memory;
          failure.detail = QStringLiteral(" (database file \"%1\"%2)").arg(file, reason);
          return failure;
        }
      }
      break;
    case SQLITE_READONLY: reason = NotWritableReason(file); break;
    case SQLITE_FULL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS: break;
    default: return failure;
  }
  // A file operation that the system refused for want of memory is no fault of the file.
  failure.kind = SqliteFoundNoRoom(db, code) ? TFailureKind::Memory : TFailureKind::Resource;
  failure.detail = QStringLiteral(" (database file \"%1\"%2)").arg(file, reason);
  return failure;
}

// The connections of this process open on each Access file, by the file's canonical name: the
// close of the last of them folds the file's write-ahead log into it.
struct TOpenJetFiles {
  QMutex mutex;
  std::unordered_map<QString, int> connections;
  // By file, why the log's files last stayed beside it (the log not folded, or its files not
  // removed): a close that finds them for the same reason again (the start's close, then the
  // end's) says nothing new.
  std::unordered_map<QString, QString> filesLeft;
};
TOpenJetFiles& OpenJetFiles() {
  static TOpenJetFiles files;
  return files;
}
void NoteJetFileOpened(const QString& key) {
  TOpenJetFiles& files = OpenJetFiles();
  const QMutexLocker lock(&files.mutex);
  ++files.connections[key];
}
// True for the close of the process's last connection on the file.
bool NoteJetFileClosing(const QString& key) {
  TOpenJetFiles& files = OpenJetFiles();
  const QMutexLocker lock(&files.mutex);
  const auto it = files.connections.find(key);
  if (it == files.connections.end()) return false;
  if (--it->second > 0) return false;
  files.connections.erase(it);
  return true;
}
// True when the report of the log's files left beside the file is not the one made last for it.
bool NoteJetFilesLeft(const QString& key, const QString& report) {
  TOpenJetFiles& files = OpenJetFiles();
  const QMutexLocker lock(&files.mutex);
  QString& last = files.filesLeft[key];
  if (last == report) return false;
  last = report;
  return true;
}

}  // namespace

double ADOValueToDateTime(const QVariant& value) {
  if (IsNullValue(value)) return 0;
  switch (value.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return JetDateSerial(dt.date(), dt.time());
    }
    case QMetaType::QDate: return JetDateSerial(value.toDate());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toDouble();
    default: {
      QDate d;
      QTime t;
      if (JetParseDateTime(value.toString(), d, t)) return JetDateSerial(d, t);
      bool ok = false;
      const double serial = value.toString().toDouble(&ok);
      return ok ? serial : 0;
    }
  }
}

QString ADODateTimeText(double serial) { return JetSerialIsoText(serial); }

// --- connection strings -----------------------------------------------------------------------

TADOConnectionString::TADOConnectionString(const QString& text) {
  const TConnectionText read = ReadConnectionText(text);
  malformed_ = read.Malformed;
  for (const TConnectionTextItem& item : read.Items) items_.emplace_back(item.Key, item.Value);
  // The ODBC provider (MSDASQL) takes the ODBC driver's own items in "Extended Properties": they
  // count as items of the string, after the outer ones.
  for (std::size_t k = 0; k < items_.size(); ++k) {
    if (items_[k].first.compare(QLatin1String("Extended Properties"), Qt::CaseInsensitive) != 0) continue;
    if (!items_[k].second.contains(u'=')) continue;
    const TADOConnectionString inner(items_[k].second);
    if (malformed_.isEmpty()) malformed_ = inner.malformed_;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
    items_.insert(items_.end(), inner.items_.begin(), inner.items_.end());
    break;
  }
}

QString TADOConnectionString::Value(const QString& name) const { return ValueOfAny({name}); }

bool TADOConnectionString::Has(const QString& name) const {
  for (const auto& item : items_) {
    if (item.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString TADOConnectionString::ValueOfAny(const QStringList& names) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    for (const QString& name : names) {
      if (it->first.compare(name, Qt::CaseInsensitive) == 0) return it->second;
    }
  }
  return QString();
}

TADOProvider TADOConnectionString::Provider() const {
  const QString provider = Value(QStringLiteral("Provider")).toLower();
  if (provider.startsWith(QLatin1String("microsoft.jet.oledb")) || provider.startsWith(QLatin1String("microsoft.ace.oledb"))) {
    return TADOProvider::Jet;
  }
  if (provider.startsWith(QLatin1String("sqloledb")) || provider.startsWith(QLatin1String("sqlncli")) ||
      provider.startsWith(QLatin1String("msoledbsql"))) {
    return TADOProvider::SqlServer;
  }
  if (provider.startsWith(QLatin1String("oraoledb")) || provider.startsWith(QLatin1String("msdaora"))) {
    return TADOProvider::Oracle;
  }
  if (provider.startsWith(QLatin1String("ibmdadb2")) || provider.startsWith(QLatin1String("db2oledb"))) {
    return TADOProvider::DB2;
  }
  if (provider.isEmpty() || provider.startsWith(QLatin1String("msdasql"))) {
    const QString driver = Value(QStringLiteral("Driver")).toLower();
    if (driver.contains(QLatin1String("mysql")) || driver.contains(QLatin1String("mariadb"))) return TADOProvider::MySQL;
    if (driver.contains(QLatin1String("sql server"))) return TADOProvider::SqlServer;
    if (driver.contains(QLatin1String("oracle"))) return TADOProvider::Oracle;
    if (driver.contains(QLatin1String("db2"))) return TADOProvider::DB2;
    if (driver.contains(QLatin1String("access")) || driver.contains(QLatin1String("*.mdb"))) return TADOProvider::Jet;
    if (!driver.isEmpty() || Has(QStringLiteral("DSN"))) return TADOProvider::Odbc;
  }
  return TADOProvider::Unknown;
}

QString TADOConnectionString::OdbcConnectionText() const {
  const TADOProvider provider = Provider();
  const QString user = ValueOfAny({QStringLiteral("UID"), QStringLiteral("User ID"), QStringLiteral("User")});
  const QString password = ValueOfAny({QStringLiteral("PWD"), QStringLiteral("Password")});
  QStringList items;
  auto add = [&](const QString& k, const QString& v) {
    if (!v.isEmpty()) items << k + u'=' + OdbcTextValue(v);
  };
  // The driver manager finds the driver by its name in braces.
  auto driver = [&](const char* fallback) {
    QString name = Value(QStringLiteral("Driver"));
    if (name.isEmpty()) name = QString::fromLatin1(fallback);
    items << QLatin1String("DRIVER={") + name.replace(u'}', QLatin1String("}}")) + u'}';
  };
  switch (provider) {
    case TADOProvider::SqlServer:
      driver("ODBC Driver 18 for SQL Server");
      add(QStringLiteral("SERVER"), ValueOfAny({QStringLiteral("Server"), QStringLiteral("Data Source")}));
      add(QStringLiteral("DATABASE"), ValueOfAny({QStringLiteral("Initial Catalog"), QStringLiteral("Database")}));
      if (Value(QStringLiteral("Integrated Security")).compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 &&
          password.isEmpty()) {
        items << QStringLiteral("Trusted_Connection=yes");
      }
      add(QStringLiteral("UID"), user);
      add(QStringLiteral("PWD"), password);
      break;
    case TADOProvider::Oracle:
      driver("Oracle");
      add(QStringLiteral("DBQ"), ValueOfAny({QStringLiteral("Data Source"), QStringLiteral("DBQ")}));
      add(QStringLiteral("UID"), user);
      add(QStringLiteral("PWD"), password);
      break;
    case TADOProvider::DB2:
      driver("IBM DB2 ODBC DRIVER");
      add(QStringLiteral("DATABASE"),
          ValueOfAny({QStringLiteral("Database"), QStringLiteral("Data Source"), QStringLiteral("Initial Catalog")}));
      add(QStringLiteral("HOSTNAME"), ValueOfAny({QStringLiteral("Hostname"), QStringLiteral("Server")}));
      add(QStringLiteral("PORT"), Value(QStringLiteral("Port")));
      if (Has(QStringLiteral("Hostname")) || Has(QStringLiteral("Server"))) items << QStringLiteral("PROTOCOL=TCPIP");
      add(QStringLiteral("UID"), user);
      add(QStringLiteral("PWD"), password);
      break;
    default:
      // The data source first: QtSql's ODBC driver hands the text over with that item's name. The
      // other items go as they stand, a repeated one too: the driver takes the last.
      add(QStringLiteral("DSN"), Value(QStringLiteral("DSN")));
      for (const auto& [k, v] : items_) {
        if (k.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) continue;
        if (k.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) continue;
        items << k + u'=' + OdbcTextValue(v);
      }
      break;
  }
  return items.join(u';');
}

// --- parameters --------------------------------------------------------------------------------

void TADOParameters::SetValue(const QString& name, const QVariant& value) {
  const QString key = name.startsWith(u':') ? name.mid(1) : name;
  for (auto& item : items_) {
    if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
      item.second = value;
      return;
    }
  }
  items_.emplace_back(key, value);
}

void TADOParameters::SetDateTime(const QString& name, double serial) {
  QDate d;
  QTime t;
  if (!JetSerialToDateTime(serial, d, t)) throw EADOError(QStringLiteral("%1 is no date").arg(serial));
  SetValue(name, QDateTime(d, t));
}

bool TADOParameters::Has(const QString& name) const {
  const QString key = name.startsWith(u':') ? name.mid(1) : name;
  for (const auto& item : items_) {
    if (item.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QVariant TADOParameters::Value(const QString& name) const {
  const QString key = name.startsWith(u':') ? name.mid(1) : name;
  for (const auto& item : items_) {
    if (item.first.compare(key, Qt::CaseInsensitive) == 0) return item.second;
  }
  return QVariant();
}

void TADOParameters::Clear() { items_.clear(); }

// --- connection --------------------------------------------------------------------------------

namespace {

// Statement texts longer than this are neither kept translated nor kept prepared: they are rare,
// hardly repeat, and would make the caches large.
constexpr qsizetype kLongStatement = 4096;

// Values by statement text, the least recently used one forgotten when the cache is full. A
// text is hashed once per lookup: the caller passes its hash (HashOf) along.
template <class V>
class TRecentCache {
 public:
  explicit TRecentCache(std::size_t capacity) : capacity_(capacity) {}
  static std::size_t HashOf(const QString& text) { return qHash(text); }
  V* Find(const QString& text, std::size_t hash) {
    const auto it = index_.find(TKey{text, hash});
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &order_.front().second;
  }
  // Adds the value under a text that is not in the cache.
  V& Add(const QString& text, std::size_t hash, V value) {
    if (order_.size() >= capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(TKey{text, hash}, std::move(value));
    index_.emplace(order_.front().first, order_.begin());
    return order_.front().second;
  }
  void Clear() {
    index_.clear();
    order_.clear();
  }

 private:
  struct TKey {
    QString text;
    std::size_t hash;
    bool operator==(const TKey& other) const { return hash == other.hash && text == other.text; }
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& key) const { return key.hash; }
  };
  using TEntries = std::list<std::pair<TKey, V>>;
  std::size_t capacity_;
  TEntries order_;
  std::unordered_map<TKey, typename TEntries::iterator, TKeyHash> index_;
};

}  // namespace

struct TADOConnection::Impl {
  QString connectionString;
  TADOConnectionString parsed;
  TADOProvider provider = TADOProvider::Unknown;  // of the connection string, read once
  QString qtName;
  bool open = false;
  bool inTransaction = false;
  // An Access file's transaction starts with its first statement (see BeginTrans).
  bool beginPending = false;
  std::function<void(const QString&)> statementHook;
  // The catalogue of the Access database, which its translation consults.
  std::unique_ptr<TJetSqliteCatalogue> catalogue;
  int commandTimeout = 30;
  int connectionTimeout = 15;
  // Prepared statements of the Jet translation by their text, on the SQLite handle itself
  // (binding through SQLite spares QtSql's per-value bookkeeping, and a statement that comes
  // again is not compiled again).
  struct Prepared {
    sqlite3_stmt* statement = nullptr;
    bool readOnly = false;
    // A SELECT, INSERT, UPDATE or DELETE, which leaves the schema as it is.
    bool dataOnly = false;
    ~Prepared() {
      if (statement) sqlite3_finalize(statement);
    }
  };
  sqlite3* sqlite = nullptr;
  QString jetFile;  // the Access file's canonical name while it is open
  TRecentCache<std::shared_ptr<Prepared>> prepared{128};
  std::shared_ptr<Prepared> lastPrepared;  // the statement used last
  QString lastPreparedSql;
  void ClearPrepared() {
    lastPrepared.reset();
    lastPreparedSql.clear();
    prepared.Clear();
  }
  // The translations of statement texts with the catalogue stamp they were made under.
  struct Translated {
    quint64 stamp = 0;
    std::shared_ptr<const TJetTranslation> translation;
  };
  TRecentCache<Translated> translations{256};
  // Translations kept by the shape of their text: the text with its literals (strings, numbers,
  // #…# dates) taken out. A variant of a shape holds which literals its translation took as bound
  // values and the texts of those it kept in its translated text; a text of that shape with the
  // same kept literals is the same statement with other values, and takes the translation with
  // its own values bound.
  struct TShapeVariant {
    quint64 stamp = 0;
    std::shared_ptr<const TJetTranslation> translation;
    std::vector<QString> kept;  // by literal: its text where the translation keeps it, null where bound
    struct TBound {
      int statement;
      int binding;
      int literal;
    };
    std::vector<TBound> bound;
  };
  TRecentCache<std::vector<TShapeVariant>> shapes{256};

  // What the catalogue knows was checked against the file's schema cookie in the file's state of
  // data version checkedVersion (SQLITE_FCNTL_DATA_VERSION, which moves with every commit of any
  // connection). While the file stays in that state, the schema has not changed.
  bool catalogueChecked = false;
  unsigned checkedVersion = 0;
  // The number of this opening of an Access file among every opening of the process, which tells
  // the file-state marks of one opening from those of another.
  quint32 openSerial = 0;
  // Checked inside the transaction under way, which holds the file's write lock: no other
  // connection can change the schema until it ends.
  bool transactionChecked = false;
  unsigned DataVersion() const {
    unsigned version = 0;
    sqlite3_file_control(sqlite, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
  }
  // The schema may have changed in a way the connection did not follow (a definition, a
  // statement run on the driver directly, a rollback of either): the next statement checks again.
  void Doubt() {
    catalogueChecked = false;
    transactionChecked = false;
    if (inTransaction) definedInTransaction = true;
  }
  // The transaction under way ran such a statement: its rollback undoes it.
  bool definedInTransaction = false;
  // The first statement of a transaction checks the catalogue, unless the file is still in the
  // state of the last check.
  void CheckInTransaction() {
    if (!catalogue || !inTransaction || beginPending || transactionChecked) return;
    const unsigned version = DataVersion();
    if (!catalogueChecked || version != checkedVersion) catalogue->Refresh();
    checkedVersion = version;
    catalogueChecked = true;
    transactionChecked = true;
  }
  // The translation of a statement text under the catalogue as it now stands.
  std::shared_ptr<const TJetTranslation> Translate(const QString& sql);
  // The translation made anew.
  std::shared_ptr<const TJetTranslation> TranslateAnew(const QString& sql);
  // The prepared statement of a translated text; raises when it cannot be prepared.
  std::shared_ptr<Prepared> PreparedFor(const QString& translated, const QString& sql);

  QSqlDatabase Db() const { return QSqlDatabase::database(qtName, false); }

  // A server of the MySQL family, through either driver (its comments and literals differ).
  bool mysqlFamily = false;
  // The server's database system; dt_Access for an Access file.
  TDatabaseType server = dt_Access;
  // Its session's max_allowed_packet, whether the session takes texts in UTF-8, and which
  // characters it carries through an ODBC driver.
  qint64 maxPacket = 0;
  bool utf8Session = true;
  TOdbcSessionCharacters sessionCharacters;
  // An ODBC data source that runs every statement of a text (the MULTI_STATEMENTS bit in its
  // OPTION): the layer refuses a text of several before sending it.
  bool multiStatements = false;
  // How the server reads a statement's text (its literals, quoted names and comments).
  TSqlTextReading reading;
  // How a MySQL-family session reads texts and stores values as it was set up: the layer's texts
  // and values rely on its character sets and the modes of its sql_mode that decide them
  // (mysql_session.h). The session's sql_mode before the statement under way.
  TMySqlSessionReading sessionReading;
  QString sessionMode;

  // Starts the transaction that BeginTrans opened on an Access file, taking the file's write
  // lock; the connection's busy timeout waits while another program holds it.
  void StartPendingTransaction();

  // Where the MySQL-family session no longer reads texts or stores values as it was set up (a
  // statement changed its character sets or sql_mode), sets it back and says so; empty where it
  // reads and stores alike.
  QString SessionReadingChange() { return MySqlSessionReadingChange(Db(), sessionReading, sessionMode); }

  // What the failure of the last call says of its cause: on an Access file, of the file; on a
  // server, by the numbers of its system.
  TFailureCause FailureCause() {
    if (sqlite) return SqliteFileFailure(sqlite, sqlite3_extended_errcode(sqlite), jetFile);
    TFailureCause cause;
    cause.server = server;
    cause.session = this;
    return cause;
  }

  // The connection this is the state of.
  TADOConnection* owner = nullptr;
  // A data source that asks the MySQL-family ODBC driver to reconnect by itself when the server
  // session is lost: the driver is kept from it (its own reconnect ends the program in the
  // statement after it), and the connection reconnects in its place (Reconnecting).
  bool reconnects = false;
  // A failure of a call found the server session lost (a server gone away, a connection lost or
  // killed), and whether the call never reached the server (ServerSessionLoss); or the MySQL
  // client library left the session unusable (FailForClientLibrary). The connection opens anew,
  // with its set-up, at its next use outside a transaction (TADOConnection::Open); a transaction
  // under way went with the session, and until it is rolled back its statements and its commit
  // are refused.
  bool sessionLost = false;
  bool lostUnsent = false;
  QString lostReason;
  void NoteFailure(const QSqlError& error) {
    const TServerSessionLoss loss = ServerSessionLoss(error, server);
    if (loss == TServerSessionLoss::None) return;
    sessionLost = true;
    lostUnsent = loss == TServerSessionLoss::Unsent;
    lostReason = error.text().trimmed();
  }
  // Closes the connection and opens it anew, with the set-up of every session, and writes to the
  // log why; raises EADOError, with `why` and the reason, where it cannot be opened. For every
  // place that finds the server session lost or left unusable.
  void Reopen(const QString& why);
  // Runs `work`, one call to the server, on a connection that reconnects in the driver's place:
  // where the session was lost before, outside a transaction, it is opened anew first; where the
  // call fails for a lost session outside a transaction, it is opened anew, and the call runs once
  // more where it never reached the server, or else fails saying that the connection was opened
  // anew. Inside a transaction, which ended with its session, the call fails as it failed.
  template <class TWork>
  auto Reconnecting(TWork&& work) -> decltype(work());
  // After some failures (a full disk, an I/O error, too little memory) SQLite rolls the whole
  // transaction back itself; a server rolls the whole transaction back to end a deadlock
  // (ServerEndedTransaction), after which the session runs each statement on its own. True when
  // the database did so to the transaction under way.
  bool TransactionEndedByDatabase() const {
    if (!inTransaction) return false;
    if (endedByServer) return true;
    return sqlite && !beginPending && sqlite3_get_autocommit(sqlite) != 0;
  }
  bool endedByServer = false;
  // The kind of failure after which the database ended the transaction: a server ends one for a
  // deadlock; SQLite for a full disk, an I/O error or too little memory.
  TFailureKind EndedKind() const { return endedByServer ? TFailureKind::Lock : TFailureKind::Resource; }
  // Notes a failure of a statement inside the transaction after which the server ended it.
  void NoteTransactionEnded(const QSqlError& error) {
    if (!inTransaction || sqlite || !ServerEndedTransaction(error, server)) return;
    endedByServer = true;
  }
  // What comes before every statement: the hook, the transaction's pending BEGIN, and the refusal
  // of a statement of a transaction that the database has rolled back (it would run on its own and
  // stay written: the transaction must be ended first).
  void BeforeStatement(const QString& sql) {
    if (statementHook) statementHook(sql);
    StartPendingTransaction();
    if (TransactionEndedByDatabase())
      throw EADOError(QStringLiteral("The statement cannot run: the database rolled its transaction back after a "
                                     "failure\nStatement: ") + sql,
                      EndedKind());
  }

  // Raises the failure of a statement or a row on a MySQL-family server that the client library
  // reported (`cause`, with its text): no room is refused in the words of every read that runs out
  // of memory, a lost session as such, both as failures of resources, and the session is given up.
  // `rows`: the statement returns rows, which the library was reading.
  [[noreturn]] void FailForClientLibrary(const QString& what, const QString& clientText, const TClientFailure& cause,
                                         const QString& sql, bool rows);
  // Refuses, before it is sent, a statement whose rows the MariaDB ODBC driver reads where the room
  // left in memory might not hold them as it reads them.
  // `text` is the statement as it goes to the driver, with `values` bound to its "?"; `read`: the
  // layer reads the rows.
  void CheckRoomForOdbcRows(const QString& text, const std::vector<QVariant>& values, bool read, const QString& sql);
};

namespace {

// Whether Qt's plugin loader may have passed over a database driver for want of memory: it maps
// each plugin file of the drivers' folders to read what the plugin is, and a mapping that the
// system refuses now for want of memory (ENOMEM) leaves that plugin unknown to the process.
bool DriverPluginsFindNoRoom() {
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QByteArray folder = QFile::encodeName(path + QStringLiteral("/sqldrivers"));
    DIR* entries = ::opendir(folder.constData());
    if (entries == nullptr) continue;
    bool noRoom = false;
    while (const dirent* entry = ::readdir(entries)) {
      const int fd = ::openat(::dirfd(entries), entry->d_name, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat status {};
      if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED)
          noRoom = noRoom || errno == ENOMEM;
        else
          ::munmap(mapped, static_cast<std::size_t>(status.st_size));
      }
      ::close(fd);
    }
    ::closedir(entries);
    if (noRoom) return true;
  }
  return false;
}

QString NewConnectionName() {
  static QAtomicInteger<int> counter;
  return QStringLiteral("dovrin-ado-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// The name under which QtSql's ODBC driver hands an ODBC connection text to the driver manager as
// it stands. That driver takes a text that holds ".dsn" anywhere for the name of a file data
// source (it puts "FILEDSN=" before it), passes one that holds "DRIVER=" or "SERVER=" as it stands,
// and puts "DSN=" before any other; so a text that begins with its data source goes without that
// name. Where a value holds ".dsn", a text that names its driver goes behind an empty file data
// source, which the driver manager passes over; one that leads through a data source cannot be
// handed over, and is refused.
QString QtOdbcDatabaseName(const QString& text) {
  if (text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)) {
    for (const TConnectionTextItem& item : ReadConnectionText(text).Items) {
      if (item.Key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0) return u';' + text;
    }
    throw EADOError(QStringLiteral("The connection string cannot be handed to the ODBC driver: it leads through a data "
                                   "source, and a value of it holds \".dsn\", for which QtSql's ODBC driver would take "
                                   "the whole text for the name of a file data source"));
  }
  if (text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
      text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)) {
    return text;
  }
  return text.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive) ? text.mid(4) : text;
}

// The text of a failure: what failed, with the library's words; where SQLite found no room in
// memory, the reason in the words of every refusal for memory ("Memory allocation failed : "),
// what failed in brackets.
QString FailureText(const QString& what, const QString& libraryText, const TFailureCause& cause) {
  QString failed = what;
  if (!libraryText.isEmpty()) failed += QLatin1String(": ") + libraryText;
  if (!cause.memory()) return failed + cause.detail;
  const char* step = what == QLatin1String("The statement cannot be prepared")     ? "preparing the statement"
                     : what == QLatin1String("The transaction cannot be started")   ? "starting the transaction"
                     : what == QLatin1String("The transaction cannot be committed") ? "committing the transaction"
                     : what == QLatin1String("The database cannot be opened")       ? "opening the database"
                                                                                    : "running the statement";
  return QString::fromStdString(MemoryAllocationFailed(step)) + QStringLiteral(" (") + failed + u')' + cause.detail;
}

[[noreturn]] void Fail(const QString& what, const QSqlError& error, const QString& sql,
                       const TFailureCause& cause = TFailureCause()) {
  const QString driverText =
      (cause.sqlite && !error.databaseText().trimmed().isEmpty() ? error.databaseText() : error.text()).trimmed();
  QString text = FailureText(what, driverText, cause);
  if (!sql.isEmpty()) text += QLatin1String("\nStatement: ") + sql;
  TFailureKind kind = cause.kind;
  if (kind == TFailureKind::Fault && !cause.sqlite && ServerLockFailure(error, cause.server)) kind = TFailureKind::Lock;
  if (cause.session) {
    cause.session->NoteFailure(error);
    cause.session->NoteTransactionEnded(error);
  }
  throw EADOError(text, kind);
}

}  // namespace

void TADOConnection::Impl::Reopen(const QString& why) {
  // The reason, without the statement that met it.
  const QString reason = why.section(u'\n', 0, 0);
  owner->Close();
  try {
    owner->Open();
  } catch (const EADOError& e) {
    ReportPlatformProblem(QStringLiteral("The session of the database server ended (%1), and the connection could not "
                                         "be opened anew: %2")
                              .arg(reason, e.Message()));
    throw EADOError(why + QStringLiteral("\nThe connection could not be opened anew: ") + e.Message(), e);
  }
  ReportPlatformProblem(QStringLiteral("The session of the database server ended (%1); the connection was opened "
                                       "anew with the set-up of its sessions")
                            .arg(reason));
}

template <class TWork>
auto TADOConnection::Impl::Reconnecting(TWork&& work) -> decltype(work()) {
  const bool mayReopen = reconnects && !inTransaction;
  if (mayReopen && sessionLost) Reopen(lostReason);
  try {
    return work();
  } catch (const EADOError& e) {
    if (!mayReopen || !sessionLost) throw;
    const bool unsent = lostUnsent;
    Reopen(e.Message());
    if (!unsent)
      throw EADOError(e.Message() + QStringLiteral("\nThe connection was opened anew; the call may have run before "
                                                   "its session ended, and it was not run again"),
                      e);
  }
  return work();
}

namespace {

// A parameter value as the Access database keeps it: a date as its day serial, a boolean as -1
// or 0. For a parameter compared with or assigned to a date column, a text is read as a date;
// for one assigned to a Yes/No column, any value but zero is -1.
QVariant JetValue(const TJetBinding& b, const QVariant& v, const QString& sql) {
  if (IsNullValue(v)) return QVariant();
  QVariant kept = v;
  switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: kept = ADOValueToDateTime(v); break;
    case QMetaType::Bool: return v.toBool() ? qint64(-1) : qint64(0);
    case QMetaType::QString:
      if (b.AsDate) {
        double serial = 0;
        if (!JetTextToDateSerial(v.toString(), serial)) {
          throw EADOError(QStringLiteral("Parameter %1 ('%2') is no date (Data type mismatch)\nStatement: %3")
                              .arg(b.ParameterName, v.toString(), sql));
        }
        return serial;
      }
      break;
    default: break;
  }
  if (b.AsYesNo) {
    QVariant stored;
    if (!JetYesNoOfValue(kept, stored)) {
      throw EADOError(
          QStringLiteral("Parameter %1 ('%2') is no number for a Yes/No column (Data type mismatch)\nStatement: %3")
              .arg(b.ParameterName, v.toString(), sql));
    }
    return stored;
  }
  return kept;
}

[[noreturn]] void FailSqlite(const QString& what, sqlite3* db, const QString& file, const QString& sql) {
  const TFailureCause cause = SqliteFileFailure(db, sqlite3_extended_errcode(db), file);
  throw EADOError(FailureText(what, QString::fromUtf8(sqlite3_errmsg(db)), cause) + QStringLiteral("\nStatement: ") + sql,
                  cause.kind);
}

// A value bound as QtSql's SQLite driver binds it, for the parameter of that name (none: a
// constant of the statement). Raises for a text that holds half of a surrogate pair, which SQLite
// would store as another character, taking the character after it for the other half.
void BindSqlite(sqlite3_stmt* q, int index, const QVariant& v, const QString& name, const QString& sql) {
  if (IsNullValue(v)) {
    sqlite3_bind_null(q, index);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(q, index, v.toLongLong()); break;
    case QMetaType::ULongLong: sqlite3_bind_int64(q, index, static_cast<sqlite3_int64>(v.toULongLong())); break;
    case QMetaType::Double: sqlite3_bind_double(q, index, v.toDouble()); break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      sqlite3_bind_blob(q, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QString t = v.toString();
      // A text without surrogates is passed in UTF-8, the file's own encoding, which SQLite would
      // otherwise make of it character by character; one with surrogate pairs as it stands.
      if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isSurrogate(); })) {
        const QByteArray utf8 = t.toUtf8();
        sqlite3_bind_text(q, index, utf8.isEmpty() ? "" : utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);  // an empty text is no NULL
      } else {
        CheckBoundText(name, t, sql);
        sqlite3_bind_text16(q, index, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
      }
      break;
    }
  }
}

// A column of the current row as QtSql's SQLite driver reads it.
QVariant SqliteColumnValue(sqlite3_stmt* q, int column) {
  switch (sqlite3_column_type(q, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(q, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(q, column));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB: {
      const void* blob = sqlite3_column_blob(q, column);
      // SQLite gives no value, rather than part of one, where it has no room for it.
      if (blob == nullptr && sqlite3_errcode(sqlite3_db_handle(q)) == SQLITE_NOMEM) throw std::bad_alloc();
      return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(q, column));
    }
    default: {
      const void* text = sqlite3_column_text16(q, column);
      if (text == nullptr && sqlite3_errcode(sqlite3_db_handle(q)) == SQLITE_NOMEM) throw std::bad_alloc();
      return QString(static_cast<const QChar*>(text), sqlite3_column_bytes16(q, column) / static_cast<int>(sizeof(QChar)));
    }
  }
}

// A statement whose text, values or rows found no room in memory: refused as a failure of the
// database's resources, with the reason of every read that runs out of memory (out_of_memory.h).
[[noreturn]] void FailForMemory(const std::string& reason, const QString& sql) {
  throw EADOError(QString::fromStdString(reason) + QStringLiteral("\nStatement: ") + sql, TFailureKind::Memory);
}

// What the MariaDB ODBC driver takes beside the two copies of a value it reads: its own and the
// client library's buffers and the result's description.
constexpr long long kOdbcRowsMargin = 16LL << 20;
// What the driver, the client library and QtSql take for a statement beside its rows: its
// description, and the buffers they start with (measured: a read of one small value took 0.2 MB).
constexpr long long kOdbcRowsBuffers = 256LL << 10;

// The first word of a statement, after blanks and opening parentheses.
QStringView FirstWord(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'(')) ++i;
  qsizetype j = i;
  while (j < sql.size() && sql[j].isLetter()) ++j;
  return QStringView(sql).mid(i, j - i);
}

// True unless a statement only writes rows (INSERT, UPDATE, DELETE or REPLACE without RETURNING).
bool ReturnsRows(const QString& sql) {
  const QStringView word = FirstWord(sql);
  for (const char* writes : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
    if (word.compare(QLatin1String(writes), Qt::CaseInsensitive) == 0) {
      return sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    }
  }
  return true;
}

// True for a statement that reads or writes rows and leaves the schema as it is.
bool IsDataStatement(const QString& sql) {
  const QStringView word = FirstWord(sql);
  for (const char* known : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"}) {
    if (word.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

struct RunResult {
  int affected = 0;
  QStringList names;
  std::vector<TFieldType> types;
  std::vector<std::vector<QVariant>> rows;
  // The further result sets of a batch or stored procedure of a server database, in order.
  std::vector<std::pair<QStringList, std::vector<std::vector<QVariant>>>> more;
};

// The field type of a column that SQLite declares with that type (the Access types as the
// translation declares them: DATETIME REAL for dates, TEXT, INTEGER, REAL, NUMERIC).
TFieldType FieldTypeOfDeclaredType(const QString& declared) {
  switch (JetKindOfDeclaredType(declared)) {
    case TJetKind::Date: return ftDateTime;
    case TJetKind::Boolean: return ftBoolean;
    case TJetKind::Text: return ftWideString;
    case TJetKind::Binary: return ftBlob;
    case TJetKind::Number: {
      const QString t = declared.toUpper();
      if (t.contains(QLatin1String("INT"))) return ftInteger;
      if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL"))) return ftBCD;
      return ftFloat;
    }
    default: return ftUnknown;
  }
}

// The field type of a value (a computed SQLite column takes the type of its first value).
TFieldType FieldTypeOfValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt: return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      const qint64 n = v.toLongLong();
      return n >= INT32_MIN && n <= INT32_MAX ? ftInteger : ftLargeint;
    }
    case QMetaType::Short:
    case QMetaType::UShort: return ftSmallint;
    case QMetaType::Double:
    case QMetaType::Float: return ftFloat;
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::QString: return ftWideString;
    default: return ftUnknown;
  }
}

// The column types of an executed query as far as the statement tells them: SQLite's declared
// types of table columns (a computed column has none), the record's types of other drivers.
std::vector<TFieldType> DeclaredColumnTypes(const QSqlQuery& q, const QSqlRecord& rec) {
  std::vector<TFieldType> types(static_cast<std::size_t>(rec.count()), ftUnknown);
  sqlite3_stmt* statement = nullptr;
  const QVariant handle = q.result() ? q.result()->handle() : QVariant();
  if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
    statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
  }
  for (int i = 0; i < rec.count(); ++i) {
    TFieldType& type = types[static_cast<std::size_t>(i)];
    if (!statement) {
      type = FieldTypeOfValue(QVariant(rec.field(i).metaType()));
    } else if (const void* declared = sqlite3_column_decltype16(statement, i)) {
      type = FieldTypeOfDeclaredType(QString::fromUtf16(static_cast<const char16_t*>(declared)));
    }
  }
  return types;
}

// A column whose type is still unknown takes the type of its first value that is not NULL.
void TypesFromValues(std::vector<TFieldType>& types, const std::vector<std::vector<QVariant>>& rows) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    for (std::size_t r = 0; types[i] == ftUnknown && r < rows.size(); ++r) {
      if (!rows[r][i].isNull()) types[i] = FieldTypeOfValue(rows[r][i]);
    }
  }
}

}  // namespace

TADOConnection::TADOConnection() : d_(std::make_unique<Impl>()) {
  d_->qtName = NewConnectionName();
  d_->owner = this;
}

TADOConnection::TADOConnection(const QString& connectionString) : TADOConnection() {
  SetConnectionString(connectionString);
}

TADOConnection::~TADOConnection() { Close(); }

void TADOConnection::SetConnectionString(const QString& connectionString) {
  Close();
  d_->connectionString = connectionString;
  d_->parsed = TADOConnectionString(connectionString);
  d_->provider = d_->parsed.Provider();
}

QString TADOConnection::ConnectionString() const { return d_->connectionString; }
TADOProvider TADOConnection::Provider() const { return d_->provider; }
bool TADOConnection::IsJet() const { return Provider() == TADOProvider::Jet; }
void TADOConnection::SetCommandTimeout(int seconds) { d_->commandTimeout = seconds; }
int TADOConnection::CommandTimeout() const { return d_->commandTimeout; }
void TADOConnection::SetConnectionTimeout(int seconds) { d_->connectionTimeout = seconds; }
int TADOConnection::ConnectionTimeout() const { return d_->connectionTimeout; }
void TADOConnection::SetLoginPrompt(bool) {}
bool TADOConnection::Connected() const { return d_->open; }
bool TADOConnection::InTransaction() const { return d_->inTransaction; }

void TADOConnection::Open() {
  // A session that ended, or that the client library left unusable, is given up and opened anew;
  // a transaction that went with it is rolled back first (RollbackTrans).
  if (d_->open && d_->sessionLost && !d_->inTransaction) {
    d_->Reopen(d_->lostReason);
    return;
  }
  if (d_->open) return;
  const TADOConnectionString& cs = d_->parsed;
  // A value left open runs to the end of the text, and would take the items behind it along.
  if (!cs.Malformed().isEmpty()) {
    throw EADOError(QStringLiteral("The connection string is not well formed: the value of its item %1 opens a brace "
                                   "or quote that it does not close where the value ends")
                        .arg(cs.Malformed()));
  }
  const TADOProvider provider = cs.Provider();
  QString driver;
  switch (provider) {
    case TADOProvider::Jet: driver = QStringLiteral("QSQLITE"); break;
    case TADOProvider::MySQL: driver = QStringLiteral("QMYSQL"); break;
    case TADOProvider::SqlServer:
    case TADOProvider::Oracle:
    case TADOProvider::DB2:
    case TADOProvider::Odbc: driver = QStringLiteral("QODBC"); break;
    case TADOProvider::Unknown: throw EADOError(QStringLiteral("The connection string names no known provider"));
  }
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    if (DriverPluginsFindNoRoom())
      throw EADOError(QString::fromStdString(MemoryAllocationFailed("loading the database driver ")) + driver +
                          QStringLiteral(" (its plugin cannot be read: ") + QString::fromLocal8Bit(std::strerror(ENOMEM)) +
                          u')',
                      TFailureKind::Memory);
    throw EADOError(QStringLiteral("The database driver %1 is not installed").arg(driver));
  }
  QString jetFile;
  bool jetFileWasEmpty = false;
  // A data source of the MariaDB ODBC driver sets up each of its sessions itself. One that asks
  // the driver to reconnect by itself is kept from it: the connection reconnects in its place
  // (Reconnecting), where the server is of the MySQL family.
  bool reconnectAsked = false;
  QString odbcName;
  if (driver == QLatin1String("QODBC")) {
    reconnectAsked = OdbcDriverReconnectsByItself(cs);
    odbcName = QtOdbcDatabaseName(cs.OdbcConnectionText() + OdbcSessionSetUpItem(cs) +
                                  (reconnectAsked ? OdbcNoDriverReconnectItem() : QString()));
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, d_->qtName);
    const QString user = cs.ValueOfAny({QStringLiteral("UID"), QStringLiteral("User ID"), QStringLiteral("User")});
    const QString password = cs.ValueOfAny({QStringLiteral("PWD"), QStringLiteral("Password")});
    switch (provider) {
      case TADOProvider::Jet: {
        const QString file = cs.ValueOfAny({QStringLiteral("Data Source"), QStringLiteral("DBQ")});
        if (file.isEmpty()) {
          QSqlDatabase::removeDatabase(d_->qtName);
          throw EADOError(QStringLiteral("The connection string names no database file"));
        }
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, d_->connectionTimeout) * 1000));
        jetFile = file;
        const QFileInfo info(file);
        jetFileWasEmpty = info.exists() && info.size() == 0;
        break;
      }
      case TADOProvider::MySQL: {
        db.setHostName(cs.ValueOfAny({QStringLiteral("SERVER"), QStringLiteral("Data Source"), QStringLiteral("Host")}));
        db.setDatabaseName(
            cs.ValueOfAny({QStringLiteral("DATABASE"), QStringLiteral("DB"), QStringLiteral("Initial Catalog")}));
        db.setUserName(user);
        db.setPassword(password);
        bool ok = false;
        const int port = cs.Value(QStringLiteral("PORT")).toInt(&ok);
        if (ok) db.setPort(port);
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(qMax(1, d_->connectionTimeout));
        // A server on this computer may be reached through its socket file instead of a port.
        const QString socket = cs.Value(QStringLiteral("Socket"));
        if (!socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + socket;
        db.setConnectOptions(options);
        break;
      }
      default: {
        db.setDatabaseName(odbcName);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(qMax(1, d_->connectionTimeout)));
        break;
      }
    }
    if (!db.open()) {
      const QSqlError error = db.lastError();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(d_->qtName);
      // The driver has closed SQLite's handle again; the result code says what the file did.
      Fail(QStringLiteral("The database cannot be opened"), error, QString(),
           provider == TADOProvider::Jet ? SqliteFileFailure(nullptr, error.nativeErrorCode().toInt(), jetFile)
                                         : TFailureCause());
    }
    if (provider == TADOProvider::Jet) {
      const QVariant handle = db.driver()->handle();
      if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        auto* sqlite = *static_cast<sqlite3* const*>(handle.constData());
        // A connection that cannot be made the Access database (its functions, its journal or its
        // catalogue found no room) is closed again: without its functions and collations it
        // would give other answers, without its journal's settings keep less.
        const auto abandon = [&](const QString& why, int code) {
          const TFailureCause cause = SqliteFileFailure(nullptr, code, jetFile);
          db.close();
          db = QSqlDatabase();
          QSqlDatabase::removeDatabase(d_->qtName);
          throw EADOError(FailureText(QStringLiteral("The database cannot be opened"), why, cause), cause.kind);
        };
        if (const int rc = PrepareJetConnection(sqlite); rc != SQLITE_OK) abandon(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        const TJetJournal journal = SetUpJetJournal(sqlite, jetFile, jetFileWasEmpty);
        if (journal.NoRoom) abandon(journal.Reason, SQLITE_NOMEM);
        try {
          d_->catalogue = std::make_unique<TJetSqliteCatalogue>(sqlite);
        } catch (const EOutOfMemory&) {
          abandon(QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)), SQLITE_NOMEM);
        }
        d_->sqlite = sqlite;
        const QFileInfo opened(jetFile);
        d_->jetFile = opened.canonicalFilePath().isEmpty() ? opened.absoluteFilePath() : opened.canonicalFilePath();
        // The connection checks the schema cookie itself, once per transaction (see RunStatement).
        d_->catalogue->SetCheckedByOwner(true);
        NoteJetFileOpened(d_->jetFile);
      }
    }
    d_->mysqlFamily =
        provider == TADOProvider::MySQL || (driver == QLatin1String("QODBC") && OdbcServerIsMySQLFamily(db));
    d_->server = provider == TADOProvider::Jet ? dt_Access : ServerDatabaseType(db, provider, d_->mysqlFamily);
    if (d_->mysqlFamily) {
      // A backslash is an ordinary character in the statements of the session (the layer's own
      // literals mean the same in every mode), where the data source has not made it so in every
      // session it starts; the server takes one statement per call; the largest packet it takes
      // and the session's character set are known.
      auto failed = [&](const QSqlError& error) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->qtName);
        Fail(QStringLiteral("The database session cannot be set up"), error, QString());
      };
      QString why;
      if (provider == TADOProvider::MySQL && !MySqlAllowOneStatementPerCall(db, why)) failed(QSqlError(why));
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("SELECT @@SESSION.max_allowed_packet, @@SESSION.character_set_client, "
                                 "@@SESSION.character_set_connection, @@SESSION.character_set_results, "
                                 "@@SESSION.collation_connection, @@SESSION.sql_mode")) ||
          !q.next()) {
        const QSqlError error = q.lastError();
        q = QSqlQuery();
        failed(error);
      }
      d_->maxPacket = q.value(0).toLongLong();
      const QString charset = q.value(1).toString();
      d_->sessionReading.charset = {charset, q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
      QString mode = q.value(5).toString();
      const bool backslashesSet = mode.split(u',').contains(QLatin1String("NO_BACKSLASH_ESCAPES"));
      if (!backslashesSet && !q.exec(MySqlSessionSetUpStatement())) {
        const QSqlError error = q.lastError();
        q = QSqlQuery();
        failed(error);
      }
      if (!backslashesSet)
        mode += mode.isEmpty() ? QStringLiteral("NO_BACKSLASH_ESCAPES") : QStringLiteral(",NO_BACKSLASH_ESCAPES");
      d_->sessionReading.sqlMode = mode;
      d_->sessionMode = mode;
      d_->utf8Session = charset.startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
      d_->sessionCharacters = TOdbcSessionCharacters();
      if (provider != TADOProvider::MySQL && charset.compare(QLatin1String("utf8mb4"), Qt::CaseInsensitive) != 0) {
        q = QSqlQuery();  // its answer is read: the driver lets go of it before the next statements
        std::optional<TOdbcSessionCharacters> learnt =
            TOdbcSessionCharacters::Learn(db, charset, d_->utf8Session, why);
        if (!learnt) failed(QSqlError(QStringLiteral("the characters of its character set %1 cannot be learnt: %2")
                                          .arg(charset, why)));
        d_->sessionCharacters = std::move(*learnt);
      }
      // The MariaDB ODBC driver prepares a text of two statements only where it runs them both.
      QSqlQuery probe(db);
      d_->multiStatements =
          provider != TADOProvider::MySQL && PrepareAsItStands(probe, QStringLiteral("DO 1; DO 1"));
      // The server's version decides which of a text's versioned comments it runs.
      QSqlQuery version(db);
      if (!version.exec(QStringLiteral("SELECT @@version")) || !version.next()) {
        const QSqlError error = version.lastError();
        version = QSqlQuery();
        failed(error);
      }
      d_->reading = ServerTextReading(d_->server, version.value(0).toString());
      d_->reading.DashCommentCharacters = MySqlDashCommentCharacters(charset);
    } else {
      d_->reading = provider == TADOProvider::Jet ? TSqlTextReading() : ServerTextReading(d_->server, QString());
    }
  }
  d_->open = true;
  d_->inTransaction = false;
  d_->beginPending = false;
  d_->reconnects = reconnectAsked && d_->mysqlFamily;
  d_->sessionLost = false;
  d_->lostUnsent = false;
  d_->Doubt();
  static QAtomicInteger<quint32> openings;
  if (d_->sqlite) d_->openSerial = openings.fetchAndAddRelaxed(1) + 1;
}

quint64 TADOConnection::FileStateMark() {
  if (!d_->open || !d_->sqlite) return 0;
  if (d_->inTransaction) d_->StartPendingTransaction();
  return (quint64(d_->openSerial) << 32) | d_->DataVersion();
}

void TADOConnection::Close() {
  if (!d_->open) return;
  d_->ClearPrepared();
  d_->translations.Clear();
  d_->shapes.Clear();
  d_->catalogue.reset();
  sqlite3* const sqlite = std::exchange(d_->sqlite, nullptr);
  {
    QSqlDatabase db = d_->Db();
    // A lost session takes no statement: the library may have left part of a result unread.
    if (d_->inTransaction && !d_->beginPending && !d_->sessionLost) db.rollback();
    const bool last = sqlite && NoteJetFileClosing(d_->jetFile);
    QString notFolded;
    if (last) {
      notFolded = FoldJetJournal(sqlite);
      if (!notFolded.isEmpty()) {
        const QString report = JetJournalNotFolded(d_->jetFile, notFolded);
        if (NoteJetFilesLeft(d_->jetFile, report)) ReportPlatformProblem(report);
      }
    }
    db.close();
    // The close removes the folded log's files, where it may.
    if (last && notFolded.isEmpty()) {
      const QString left = JetJournalFilesLeft(d_->jetFile);
      if (NoteJetFilesLeft(d_->jetFile, left) && !left.isEmpty()) ReportPlatformProblem(left);
    }
  }
  QSqlDatabase::removeDatabase(d_->qtName);
  d_->open = false;
  d_->inTransaction = false;
  d_->beginPending = false;
  d_->sessionLost = false;
}

QSqlDatabase TADOConnection::Database() {
  Open();
  // What the caller runs on the database belongs to the transaction under way, and may change
  // the schema.
  d_->StartPendingTransaction();
  d_->Doubt();
  return d_->Db();
}

void TADOConnection::BeginTrans() {
  Open();
  if (d_->inTransaction) throw EADOError(QStringLiteral("The connection is already in a transaction"));
  if (d_->sqlite) {
    // Another program may write the same Access file. A transaction that had read first could
    // not wait for that program's write lock later: SQLite answers "database is locked" at
    // once. So the transaction takes the write lock with its first statement, where the busy
    // timeout waits for it; until then it holds no lock, as an Access transaction does not.
    d_->beginPending = true;
  } else {
    d_->Reconnecting([this] {
      QSqlDatabase db = d_->Db();
      if (!db.transaction())
        Fail(QStringLiteral("The transaction cannot be started"), db.lastError(), QString(), d_->FailureCause());
    });
  }
  d_->inTransaction = true;
  d_->endedByServer = false;
  d_->definedInTransaction = false;
}

void TADOConnection::SetStatementHook(TStatementHook hook) { d_->statementHook = std::move(hook); }

void TADOConnection::CommitTrans() {
  if (!d_->open || !d_->inTransaction) throw EADOError(QStringLiteral("No transaction is active"));
  if (d_->statementHook) d_->statementHook(QStringLiteral("COMMIT"));
  if (d_->beginPending) {  // nothing ran in it
    d_->beginPending = false;
    d_->inTransaction = false;
    return;
  }
  if (d_->TransactionEndedByDatabase())
    throw EADOError(QStringLiteral("The transaction cannot be committed: the database rolled it back after a failure"),
                    d_->EndedKind());
  if (d_->sessionLost)
    throw EADOError(
        QStringLiteral("The transaction cannot be committed: the session with the database was lost, and the "
                       "transaction with it"),
        TFailureKind::Resource);
  QSqlDatabase db = d_->Db();
  if (!db.commit())
    Fail(QStringLiteral("The transaction cannot be committed"), db.lastError(), QString(), d_->FailureCause());
  d_->inTransaction = false;
  // Nobody else could write while the transaction held the write lock: the file's state after
  // the commit is the one the catalogue was checked in, unless the transaction left it in doubt.
  if (d_->sqlite && d_->catalogueChecked && d_->transactionChecked) d_->checkedVersion = d_->DataVersion();
  d_->transactionChecked = false;
}

void TADOConnection::RollbackTrans() {
  if (!d_->open || !d_->inTransaction) throw EADOError(QStringLiteral("No transaction is active"));
  d_->inTransaction = false;
  if (d_->beginPending) {
    d_->beginPending = false;
    return;
  }
  // Definitions of the transaction are undone; a transaction that made none leaves the schema as
  // the catalogue knows it, and the next transaction looks at the file's state again.
  if (std::exchange(d_->definedInTransaction, false)) d_->Doubt();
  d_->transactionChecked = false;
  // Where SQLite has rolled the transaction back itself, or the session went with the
  // transaction, nothing of it is left to undo.
  if (d_->sqlite && sqlite3_get_autocommit(d_->sqlite) != 0) return;
  if (d_->sessionLost) return;
  QSqlDatabase db = d_->Db();
  if (!db.rollback())
    Fail(QStringLiteral("The transaction cannot be rolled back"), db.lastError(), QString(), d_->FailureCause());
}

std::shared_ptr<const TJetTranslation> TADOConnection::Impl::TranslateAnew(const QString& sql) {
  // A translation made once serves the same text again and every text of its shape, whose other
  // literals are bound (and checked there).
  CheckStatementText(sql, sql);
  try {
    return std::make_shared<const TJetTranslation>(TranslateJetSql(sql, catalogue.get()));
  } catch (const EADOError&) {
    throw;
  } catch (const Exception& e) {
    // A translation that found no room (the catalogue's reads among it) stays a failure of
    // resources.
    throw EADOError(e.Message(), e.Kind());
  }
}

namespace {

// The shape of a statement text: its text with every literal token replaced by a NUL character
// and the literal's kind (an Access statement never holds a NUL), and the literal tokens in their
// order. False when the text has no literal or cannot be split (its translation then says why).
bool ShapeOfStatement(const QString& sql, std::vector<TJetToken>& tokens, QString& shape, std::vector<int>& literals) {
  try {
    tokens = TokenizeJetSql(sql);
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return false;
  }
  shape.reserve(sql.size());
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const TJetToken& t = tokens[static_cast<std::size_t>(i)];
    char16_t kind = 0;
    switch (t.kind) {
      case TJetToken::String: kind = u's'; break;
      case TJetToken::Number: kind = u'n'; break;
      case TJetToken::Date: kind = u'd'; break;
      default: break;
    }
    if (kind) {
      shape += QChar(0);
      shape += QChar(kind);
      literals.push_back(i);
    } else {
      shape += QStringView(sql).mid(t.start, t.length);
    }
  }
  return !literals.empty();
}

QStringView TokenText(const QString& sql, const TJetToken& t) { return QStringView(sql).mid(t.start, t.length); }

}  // namespace

std::shared_ptr<const TJetTranslation> TADOConnection::Impl::Translate(const QString& sql) {
  if (!catalogue || sql.size() > kLongStatement) return TranslateAnew(sql);
  const quint64 stamp = catalogue->CatalogueStamp();
  // The rows of a bulk insert are read straight from their characters, and their text hardly
  // comes again: not looked up, not kept.
  {
    std::optional<TJetStatement> bulk;
    try {
      bulk = TranslateJetBulkInsert(sql, catalogue.get(), stamp);
    } catch (const TJetRefusal& r) {
      throw EADOError(JetRefusalMessage(r.reason, sql));
    }
    if (bulk) {
      auto made = std::make_shared<TJetTranslation>();
      made->Statements.push_back(std::move(*bulk));
      return made;
    }
  }
  const std::size_t hash = translations.HashOf(sql);
  Translated* found = translations.Find(sql, hash);  // an entry of the text made under a former stamp, if any
  if (found && found->stamp == stamp) return found->translation;

  std::vector<TJetToken> tokens;
  QString shape;
  std::vector<int> literals;
  const bool shaped = ShapeOfStatement(sql, tokens, shape, literals);
  const std::size_t shapeHash = shaped ? shapes.HashOf(shape) : 0;
  if (shaped) {
    if (std::vector<TShapeVariant>* variants = shapes.Find(shape, shapeHash)) {
      for (const TShapeVariant& variant : *variants) {
        if (variant.stamp != stamp || variant.kept.size() != literals.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < literals.size() && same; ++k) {
          same = variant.kept[k].isNull() || TokenText(sql, tokens[static_cast<std::size_t>(literals[k])]) == variant.kept[k];
        }
        if (!same) continue;
        auto reused = std::make_shared<TJetTranslation>(*variant.translation);
        for (const TShapeVariant::TBound& b : variant.bound) {
          const TJetToken& token = tokens[static_cast<std::size_t>(literals[static_cast<std::size_t>(b.literal)])];
          TJetBinding& binding = reused->Statements[static_cast<std::size_t>(b.statement)].Bindings[static_cast<std::size_t>(b.binding)];
          if (!JetBindableLiteral(sql, token, binding.Value)) {
            same = false;  // such as a number with a fraction where the variant bound an integer
            break;
          }
          binding.Literal = token.start;
        }
        if (same) return reused;
      }
    }
  }

  const std::shared_ptr<const TJetTranslation> made = TranslateAnew(sql);
  // A definition is translated from the stored table as it stands when it runs.
  if (made->ChangesSchema) return made;
  bool literalsBound = false, constantsBound = false;
  for (const TJetStatement& st : made->Statements) {
    for (const TJetBinding& b : st.Bindings) {
      if (b.Literal >= 0) {
        literalsBound = true;
      } else if (b.ParameterName.isEmpty()) {
        constantsBound = true;
      }
    }
  }
  if (constantsBound) return made;
  if (!literalsBound) {
    if (found) {
      *found = {stamp, made};
    } else {
      translations.Add(sql, hash, {stamp, made});
    }
    return made;
  }
  if (!shaped) return made;
  TShapeVariant variant;
  variant.stamp = stamp;
  variant.translation = made;
  variant.kept.resize(literals.size());
  std::vector<bool> bound(literals.size(), false);
  for (int si = 0; si < static_cast<int>(made->Statements.size()); ++si) {
    const std::vector<TJetBinding>& bindings = made->Statements[static_cast<std::size_t>(si)].Bindings;
    for (int bi = 0; bi < static_cast<int>(bindings.size()); ++bi) {
      const int at = bindings[static_cast<std::size_t>(bi)].Literal;
      if (at < 0) continue;
      const auto it = std::lower_bound(literals.begin(), literals.end(), at, [&](int literal, int start) {
        return tokens[static_cast<std::size_t>(literal)].start < start;
      });
      if (it == literals.end() || tokens[static_cast<std::size_t>(*it)].start != at) return made;
      const int k = static_cast<int>(it - literals.begin());
      bound[static_cast<std::size_t>(k)] = true;
      variant.bound.push_back({si, bi, k});
    }
  }
  for (std::size_t k = 0; k < literals.size(); ++k) {
    if (!bound[k]) variant.kept[k] = TokenText(sql, tokens[static_cast<std::size_t>(literals[k])]).toString();
  }
  std::vector<TShapeVariant>* variants = shapes.Find(shape, shapeHash);
  if (!variants) variants = &shapes.Add(shape, shapeHash, {});
  // Variants of a former stamp are of no use any more; of the others the oldest makes way.
  std::erase_if(*variants, [&](const TShapeVariant& v) { return v.stamp != stamp; });
  constexpr std::size_t kVariantsPerShape = 4;
  if (variants->size() >= kVariantsPerShape) variants->erase(variants->begin());
  variants->push_back(std::move(variant));
  return made;
}

std::shared_ptr<TADOConnection::Impl::Prepared> TADOConnection::Impl::PreparedFor(const QString& translated,
                                                                                   const QString& sql) {
  // The translation hands out one shared text per shape of a bulk insert: its data tells it apart quickly.
  if (lastPrepared && (translated.constData() == lastPreparedSql.constData() || translated == lastPreparedSql)) {
    return lastPrepared;
  }
  const bool keep = translated.size() <= kLongStatement;
  const std::size_t hash = keep ? prepared.HashOf(translated) : 0;
  if (keep) {
    if (const std::shared_ptr<Prepared>* found = prepared.Find(translated, hash)) {
      lastPrepared = *found;
      lastPreparedSql = translated;
      return lastPrepared;
    }
  }
  auto made = std::make_shared<Prepared>();
  if (sqlite3_prepare16_v2(sqlite, translated.utf16(), static_cast<int>(translated.size() * 2), &made->statement,
                           nullptr) != SQLITE_OK) {
    FailSqlite(QStringLiteral("The statement cannot be prepared"), sqlite, jetFile, sql);
  }
  if (!made->statement) throw EADOError(QStringLiteral("The statement is empty\nStatement: ") + sql);
  made->readOnly = sqlite3_stmt_readonly(made->statement) != 0;
  made->dataOnly = IsDataStatement(translated);
  if (keep) {
    prepared.Add(translated, hash, made);
    lastPrepared = made;
    lastPreparedSql = translated;
  }
  return made;
}

void TADOConnection::Impl::FailForClientLibrary(const QString& what, const QString& clientText,
                                                const TClientFailure& cause, const QString& sql, bool rows) {
  const QString client = clientText.trimmed();
  // The library dropped the session, or left part of a result unread: the call reached the server.
  if (cause.SessionLost && !sessionLost) {
    sessionLost = true;
    lostUnsent = false;
    lostReason = client;
  }
  if (cause.NoRoom) {
    const std::string reason = MemoryAllocationFailed(rows ? "reading the rows of the statement" : "running the statement");
    FailForMemory(client.isEmpty() ? reason : reason + " (" + client.toStdString() + ")", sql);
  }
  QString text = what;
  if (!client.isEmpty()) text += QStringLiteral(": ") + client;
  if (cause.SessionLost) {
    text += inTransaction ? QStringLiteral(" (the session is lost, and the transaction under way with it)")
                          : QStringLiteral(" (the session is lost; the connection opens anew with the next statement)");
  }
  throw EADOError(text + QStringLiteral("\nStatement: ") + sql, TFailureKind::Resource);
}

void TADOConnection::Impl::CheckRoomForOdbcRows(const QString& text, const std::vector<QVariant>& values, bool read,
                                                const QString& sql) {
  // The MariaDB ODBC driver of Debian 12 (3.1.15) keeps every result whole as it reads it, and
  // QtSql's ODBC driver reads each value into a buffer whose allocation it does not check: the
  // process ends where the room runs out while the rows are read (measured: 1,500 rows of 10,000
  // characters with room for the driver's result but not for the rows read beside it). The room is
  // asked first: it takes a look at two limits, where the statement's kind may take a look through
  // the whole text. Short of room for twice the server's largest packet, the statement is prepared
  // on the server (nothing runs) for its columns, and a query that may run twice has its rows
  // counted by the server first: the room the driver and the layer take for them at least
  // (OdbcRowsRoom), with an eighth more for the blocks of the C library, decides. Any other
  // statement may bring back a row as wide as its columns, within the packet, which the driver
  // holds twice (the packet and its copy); a width that cannot be told counts as the packet. What
  // the layer makes of the rows afterwards fails as every read does.
  if (!mysqlFamily || provider == TADOProvider::MySQL || maxPacket <= 0) return;
  const long long room = MemoryRoom();
  if (room >= 2 * maxPacket + kOdbcRowsMargin || !ReturnsRows(sql)) return;
  std::vector<TOdbcResultColumn> columns;
  const bool described = OdbcResultColumns(Db(), text, columns);
  TOdbcRowsAhead ahead;
  QSqlError failure;
  int callErrno = 0;
  const bool counted = described && MySqlQueryMayRunTwice(text, reading) &&
                       CountOdbcRowsAhead(Db(), text, values, columns, sessionReading.charset.results, reading,
                                          maxPacket, utf8Session, ahead, failure, callErrno);
  // The count reads what the statement reads: a lock that another program holds, a session lost
  // and a client library short of room end the statement as they ended the count (a deadlock rolls
  // the transaction back); any other failure leaves the statement to the rule below, which sends
  // it as it stands.
  if (failure.isValid()) {
    const TClientFailure cause = ClientFailureOf(failure, true, callErrno);
    if (cause.Any() || ServerLockFailure(failure, server) ||
        ServerSessionLoss(failure, server) != TServerSessionLoss::None) {
      NoteFailure(failure);
      if (cause.Any())
        FailForClientLibrary(QStringLiteral("The statement failed"), failure.databaseText(), cause, sql, true);
      Fail(QStringLiteral("The statement failed"), failure, sql, FailureCause());
    }
  }
  if (counted) {
    const qint64 least = OdbcRowsRoom(ahead, columns.size(), read);
    const long long needed = least + least / 8 + kOdbcRowsBuffers;
    if (room >= needed) return;
    FailForMemory(MemoryAllocationFailed("reading the rows of the statement") +
                      QStringLiteral(" (%1 bytes are left in memory; the ODBC driver and the connection take %2 "
                                     "bytes to read the %3 rows of the statement)")
                          .arg(room)
                          .arg(needed)
                          .arg(ahead.Rows)
                          .toStdString(),
                  sql);
  }
  const qint64 width = described ? OdbcRowWidth(columns, maxPacket) : maxPacket;
  const long long needed = 2 * width + kOdbcRowsMargin;
  if (room >= needed) return;
  FailForMemory(MemoryAllocationFailed("reading the rows of the statement") +
                    QStringLiteral(" (%1 bytes are left in memory; the ODBC driver may take %2 bytes to read a row of "
                                   "up to %3 bytes, the widths of the statement's columns within the server's "
                                   "max_allowed_packet of %4 bytes)")
                        .arg(room)
                        .arg(needed)
                        .arg(width)
                        .arg(maxPacket)
                        .toStdString(),
                sql);
}

void TADOConnection::Impl::StartPendingTransaction() {
  if (!beginPending) return;
  QSqlQuery begin(Db());
  if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
    Fail(QStringLiteral("The transaction cannot be started"), begin.lastError(), QString(), FailureCause());
  beginPending = false;
}

namespace {

// A statement that the layer may refuse after it ran, on a MySQL-family server, runs where what it
// writes can be undone (Begin): in a transaction of the layer's own where the session has none,
// else at a savepoint of the layer's own in the transaction under way (the caller's, or one that a
// statement of the caller's began). Keep commits what it wrote or keeps it in the caller's
// transaction; Undo, and the end of the object without Keep, roll it back. What the server commits
// by itself meanwhile (a statement that commits implicitly, a definition, a table without
// transactions) stays.
class TUndoableStatement {
 public:
  TUndoableStatement(TADOConnection::Impl& d, const QString& sql) : d_(d), sql_(sql) {}
  ~TUndoableStatement() { Undo(); }
  TUndoableStatement(const TUndoableStatement&) = delete;
  TUndoableStatement& operator=(const TUndoableStatement&) = delete;
  void Begin() {
    QSqlQuery q(d_.Db());
    savepoint_ = d_.inTransaction;
    if (!savepoint_) {
      // A transaction that the caller began by a statement of its own, not by BeginTrans.
      if (!q.exec(QStringLiteral("SELECT @@SESSION.autocommit AND NOT @@SESSION.in_transaction")) || !q.next())
        Fail(QStringLiteral("The statement failed"), q.lastError(), sql_, d_.FailureCause());
      savepoint_ = q.value(0).toInt() == 0;
      q.finish();
    }
    if (!q.exec(savepoint_ ? QStringLiteral("SAVEPOINT dovrin_statement") : QStringLiteral("START TRANSACTION")))
      Fail(QStringLiteral("The statement failed"), q.lastError(), sql_, d_.FailureCause());
    begun_ = true;
  }
  void Keep() {
    if (!std::exchange(begun_, false)) return;
    QSqlQuery q(d_.Db());
    // The savepoint is gone where the statement ended the transaction itself.
    if (savepoint_)
      q.exec(QStringLiteral("RELEASE SAVEPOINT dovrin_statement"));
    else if (!q.exec(QStringLiteral("COMMIT")))
      Fail(QStringLiteral("What the statement wrote cannot be committed"), q.lastError(), sql_, d_.FailureCause());
  }
  void Undo() noexcept {
    if (!std::exchange(begun_, false)) return;
    // A lost session took the statement's transaction with it.
    if (d_.sessionLost) return;
    QSqlQuery q(d_.Db());
    q.exec(savepoint_ ? QStringLiteral("ROLLBACK TO SAVEPOINT dovrin_statement") : QStringLiteral("ROLLBACK"));
  }

 private:
  TADOConnection::Impl& d_;
  const QString& sql_;
  bool begun_ = false;
  bool savepoint_ = false;
};

// The longest statement that MariaDB's ODBC driver reads token by token whatever it holds, in
// bytes; a longer one it reads so only where it holds a "?" or a ";".
constexpr qint64 kOdbcFullReadLength = 32768;

// Runs one statement on a connection: the Jet translation first when the connection is an
// Access file, the constants and parameters bound by position.
RunResult RunStatementHeld(TADOConnection::Impl& d, bool jet, const QString& sql, const TADOParameters& params,
                           bool fetch) {
  d.BeforeStatement(sql);
  RunResult result;
  // A failure that the driver reported after a call that began with errno 0: the client library's
  // reports of no room and of a lost session are told as such (FailForClientLibrary).
  auto failOnServer = [&sql, &d](const QString& what, const QSqlError& error, int callErrno, bool rows) {
    d.NoteFailure(error);
    const TClientFailure cause = ClientFailureOf(error, d.mysqlFamily, callErrno);
    if (cause.Any()) d.FailForClientLibrary(what, error.databaseText(), cause, sql, rows);
    Fail(what, error, sql, d.FailureCause());
  };
  auto fetchInto = [&sql, &d, &failOnServer](QSqlQuery& q, QStringList& names, std::vector<std::vector<QVariant>>& rows,
                                            std::vector<TFieldType>& types) {
    if (!q.isSelect()) return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    const int n = rec.count();
    types = DeclaredColumnTypes(q, rec);
    // The driver hands over each value whole, as long as it is. The ODBC driver's report that it
    // found no room for one stays with the statement until its next call.
    const bool odbc = d.mysqlFamily && d.provider != TADOProvider::MySQL;
    TUnreportedClientFailure clientFailure;
    errno = 0;
    if (const auto refusal = RefusedForMemory("reading the rows of the statement", [&] {
          while (clientFailure.Text.isEmpty() && q.next()) {
            std::vector<QVariant> row(n);
            for (int i = 0; i < n && clientFailure.Text.isEmpty(); ++i) {
              row[i] = q.value(i);
              if (odbc) clientFailure = UnreportedClientFailure(q, true, errno);
            }
            rows.push_back(std::move(row));
          }
          if (!odbc && d.mysqlFamily) clientFailure = UnreportedClientFailure(q, false, errno);
        })) {
      rows = {};
      q.finish();
      FailForMemory(*refusal, sql);
    }
    const int callErrno = errno;
    if (!clientFailure.Text.isEmpty()) {
      rows = {};
      q.finish();
      d.FailForClientLibrary(QStringLiteral("The rows cannot be read"), clientFailure.Text, clientFailure.Cause, sql,
                             true);
    }
    // A row the driver cannot read ends its rows early; the result is not taken for all of them.
    if (q.lastError().isValid()) {
      const QSqlError error = q.lastError();
      rows = {};
      q.finish();
      failOnServer(QStringLiteral("The rows cannot be read"), error, callErrno, true);
    }
    TypesFromValues(types, rows);
  };
  auto fetchAll = [&](QSqlQuery& q) { fetchInto(q, result.names, result.rows, result.types); };
  if (!jet) {
    // Outside a transaction a lost session opens anew first (TADOConnection::Open); inside one,
    // the transaction went with it.
    if (d.sessionLost)
      throw EADOError(QStringLiteral("The statement cannot run: the session with the database was lost, and the "
                                     "transaction under way with it\nStatement: ") +
                          sql,
                      TFailureKind::Resource);
    // The values are checked as they are split off (SplitServerStatement).
    CheckStatementText(sql, sql);
    // The layer's texts and values reach a MySQL-family server as they are where the session reads
    // them and stores them as it was set up: a statement that would set another character set for
    // itself is not sent, and one that may change the session's reading is followed by a look at
    // it, and runs where what it writes can be undone when the look refuses it. A statement that
    // runs in an sql_mode of its own has its own literals written as every sql_mode reads them.
    TMySqlSessionChange sessionChange = TMySqlSessionChange::None;
    bool ownSqlMode = false;
    if (d.mysqlFamily) {
      QString named;
      qsizetype assignmentsEnd = -1;
      sessionChange = MySqlSessionChange(sql, d.reading, named, &ownSqlMode, &assignmentsEnd);
      if (sessionChange == TMySqlSessionChange::OwnCharacterSet) {
        QSqlError refused;
        const bool keeps = assignmentsEnd >= 0 && MySqlStatementKeepsCharacterSets(d.Db(), sql.left(assignmentsEnd),
                                                                                   d.sessionReading.charset, refused);
        // The server refuses the statement's assignments as it would refuse the statement.
        if (refused.isValid()) Fail(QStringLiteral("The statement failed"), refused, sql, d.FailureCause());
        if (!keeps) {
          throw EADOError(QStringLiteral("The statement would change the character set of the session (%1), in "
                                         "which the connection sends its texts and values and reads its results; "
                                         "the connection keeps the character set it was opened with\nStatement: %2")
                              .arg(named, sql));
        }
        sessionChange = TMySqlSessionChange::MayChange;
      }
    }
    TUndoableStatement undoable(d, sql);
    if (sessionChange == TMySqlSessionChange::MayChange) undoable.Begin();
    QSqlQuery q(d.Db());
    q.setForwardOnly(true);
    bool ok;
    TOdbcParameters odbcValues;  // bound to the statement until it has run
    // A server that would run every statement of a text is not sent one with a second, nor the
    // comments after its closing ";", which it would run as a statement of their own.
    auto oneStatement = [&](const QString& text) {
      if (!d.multiStatements) return text;
      const qsizetype length = MySqlOneStatementLength(text, d.reading, true);
      if (length < 0) {
        throw EADOError(QStringLiteral("The text holds more than one statement, or ends after its first one inside a "
                                       "literal or comment that it leaves open, and the data source would run each "
                                       "statement of a text (the MULTI_STATEMENTS bit in its OPTION); a call runs one "
                                       "statement\nStatement: ") +
                        sql);
      }
      return text.left(length);
    };
    // The text as it went to the server.
    QString sent;
    // Through the ODBC driver the text goes in the session's character set: one with a character
    // that the driver would change on the way is not sent. Values in it are written in ASCII.
    auto checkCharacters = [&](const QString& text) {
      if (!d.mysqlFamily || d.provider == TADOProvider::MySQL) return;
      if (const qsizetype at = d.sessionCharacters.FirstNotCarried(text); at >= 0) {
        throw EADOError(QStringLiteral("The text of the statement cannot be sent as it is: ") +
                        d.sessionCharacters.NotCarriedReason(text, at) + QStringLiteral("\nStatement: ") + sql);
      }
    };
    auto inEveryMode = [&](const QString& text) {
      if (!d.mysqlFamily || !ownSqlMode) return text;
      return MySqlTextReadAlikeInEveryMode(text, d.reading, d.sessionReading.AnsiQuotes(), d.utf8Session, sql);
    };
    // The MariaDB ODBC driver reads the rows of a text that it executes directly only where it
    // takes the text for a statement that returns rows; it would leave the others' rows unread.
    auto rowsRead = [&](const QString& text) {
      if (!d.mysqlFamily || d.provider == TADOProvider::MySQL) return text;
      return OdbcTextWhoseRowsAreRead(text, d.reading, sql);
    };
    if (params.Count() > 0) {
      TServerStatement statement = SplitServerStatement(sql, params, d.reading);
      // The MySQL driver's server reads the placeholders of the text as the split does.
      if (d.provider == TADOProvider::MySQL) statement.InText.clear();
      // The MySQL driver's prepared statements give back what they read wrongly: every date of
      // the result with some releases of the client library (Debian 12's 10.11.18 among them),
      // and with every release no row at all where a column is a parameter's value. A statement
      // that returns rows runs with its values written into its text; one that stores them is
      // prepared, which takes every value the server's packet holds. A value that would not
      // arrive as it is when bound goes into the text in either case (MySqlValueGoesInText).
      //
      // MariaDB's ODBC driver reads a statement that holds a "?" token by token and measures the
      // rest of the text at every token, so that its time grows with the square of the length: a
      // statement of 100,000 nested subqueries took half a minute to be refused. It reads one
      // without markers longer than kOdbcFullReadLength by its first words only. A long statement
      // on that driver takes its values in its text too, written as for the MySQL driver.
      const bool odbc = d.provider != TADOProvider::MySQL;
      QString text;
      std::vector<QVariant> bound;
      bool valuesInText = false;
      if (!d.mysqlFamily) {
        text = statement.PositionalText();
        bound = statement.Values;
      } else if (!odbc && fetch && ReturnsRows(sql)) {
        text = statement.MySqlText(sql);
        valuesInText = true;
      } else {
        text = statement.MySqlText(
            sql, [&](const QVariant& v) { return MySqlValueGoesInText(v, odbc ? &d.sessionCharacters : nullptr); },
            bound);
        valuesInText = bound.empty() && !statement.Values.empty();
        if (odbc && Utf8Size(text) > kOdbcFullReadLength) {
          bound.clear();
          text = statement.MySqlText(sql);
          valuesInText = true;
        }
      }
      text = inEveryMode(oneStatement(text));
      if (valuesInText) text = rowsRead(text);
      if (d.mysqlFamily) {
        CheckMySqlPacketSize(1 + Utf8Size(text), d.maxPacket, sql);
        if (!valuesInText) CheckMySqlPacketSize(MySqlExecutePacketSize(bound), d.maxPacket, sql);
      }
      checkCharacters(text);
      d.CheckRoomForOdbcRows(text, bound, fetch, sql);
      sent = text;
      errno = 0;
      if (valuesInText) {
        ok = q.exec(text);
      } else {
        if (!PrepareAsItStands(q, text))
          failOnServer(QStringLiteral("The statement cannot be prepared"), q.lastError(), errno, false);
        if (d.provider == TADOProvider::MySQL) {
          for (std::size_t i = 0; i < bound.size(); ++i) q.bindValue(static_cast<int>(i), bound[i]);
        } else {
          odbcValues.Bind(q, bound, sql, d.mysqlFamily, d.utf8Session);
        }
        ok = q.exec();
      }
    } else {
      sent = rowsRead(inEveryMode(oneStatement(sql)));
      if (d.mysqlFamily) CheckMySqlPacketSize(1 + Utf8Size(sent), d.maxPacket, sql);
      checkCharacters(sent);
      d.CheckRoomForOdbcRows(sent, {}, fetch, sql);
      errno = 0;
      ok = q.exec(sent);
    }
    const int callErrno = errno;
    // The MySQL client library that lost the result (for want of room, it drops the connection)
    // leaves it as one of a statement without rows, and the driver takes it so.
    if (ok && d.provider == TADOProvider::MySQL && fetch && !q.isSelect()) {
      if (const TUnreportedClientFailure failure = UnreportedClientFailure(q, false, callErrno); !failure.Text.isEmpty()) {
        q.finish();
        d.FailForClientLibrary(QStringLiteral("The statement failed"), failure.Text, failure.Cause, sql, ReturnsRows(sql));
      }
    }
    if (!ok) {
      const QSqlError error = q.lastError();
      q.finish();
      d.NoteFailure(error);
      if (const TClientFailure cause = ClientFailureOf(error, d.mysqlFamily, callErrno); cause.Any())
        d.FailForClientLibrary(QStringLiteral("The statement failed"), error.databaseText(), cause, sql,
                               ReturnsRows(sql));
      const QString changed = sessionChange == TMySqlSessionChange::MayChange ? d.SessionReadingChange() : QString();
      undoable.Undo();
      Fail(changed.isEmpty() ? QStringLiteral("The statement failed") : QStringLiteral("The statement failed, and ") + changed,
           error, sql, d.FailureCause());
    }
    result.affected = q.numRowsAffected();
    // The MariaDB ODBC driver of Debian 12 (3.1.15) ends the process when it is asked for the next
    // result of a text that it reads as several statements on a data source that runs one: the
    // server ran the text as one, which gave no further result.
    const bool moreResults = !d.mysqlFamily || d.provider == TADOProvider::MySQL || d.multiStatements ||
                             !OdbcDriverReadsSeveralStatements(sent, d.reading);
    if (fetch) {
      fetchAll(q);
      while (moreResults && q.nextResult()) {
        result.more.emplace_back();
        std::vector<TFieldType> types;
        fetchInto(q, result.more.back().first, result.more.back().second, types);
      }
    }
    if (sessionChange == TMySqlSessionChange::MayChange) {
      q.finish();
      const QString changed = d.SessionReadingChange();
      if (!changed.isEmpty()) {
        undoable.Undo();
        QString message = changed;
        message[0] = message[0].toUpper();
        throw EADOError(message + QStringLiteral("; what it wrote was rolled back\nStatement: ") + sql);
      }
      undoable.Keep();
    }
    return result;
  }

  d.CheckInTransaction();
  std::shared_ptr<const TJetTranslation> translation = d.Translate(sql);
  // The value of one placeholder: the constant, or the caller's parameter as the file keeps it.
  auto valueOf = [&](const TJetBinding& b) {
    if (b.ParameterName.isEmpty()) return b.Value;
    if (!params.Has(b.ParameterName)) {
      throw EADOError(QStringLiteral("Parameter %1 has no value\nStatement: %2").arg(b.ParameterName, sql));
    }
    return JetValue(b, params.Value(b.ParameterName), sql);
  };
  // The values of a statement that runs through the driver, taken and checked before any of its
  // statements runs: one that cannot be taken leaves nothing begun.
  auto valuesOf = [&](const TJetStatement& st) {
    std::vector<QVariant> values;
    values.reserve(st.Bindings.size());
    for (const TJetBinding& b : st.Bindings) {
      values.push_back(valueOf(b));
      CheckBoundText(b.ParameterName, values.back(), sql);
    }
    return values;
  };
  auto bind = [](QSqlQuery& q, const std::vector<QVariant>& values) {
    for (int i = 0; i < static_cast<int>(values.size()); ++i) q.bindValue(i, values[static_cast<std::size_t>(i)]);
  };
  // Columns the translation adds for its own use are not part of the result.
  auto dropHidden = [&](int hidden) {
    for (int k = 0; k < hidden && !result.names.isEmpty(); ++k) {
      result.names.removeLast();
      if (!result.types.empty()) result.types.pop_back();
      for (auto& row : result.rows) row.pop_back();
    }
  };
  if (translation->Statements.empty()) return result;
  if (translation->Statements.size() == 1 && d.sqlite && !translation->ChangesSchema) {
    // On its own (outside a transaction) a statement runs in a state of the file that the
    // connection has not seen yet. One that writes checks the catalogue before it runs; one that
    // only reads is checked in the snapshot it reads, after its first step, and runs again,
    // translated anew, when the schema has changed.
    const bool alone = !d.inTransaction;
    bool checkedBefore = false;
    for (int attempt = 0;; ++attempt) {
      const TJetTranslation& tr = *translation;
      const TJetStatement& st = tr.Statements.front();
      const std::shared_ptr<TADOConnection::Impl::Prepared> prepared = d.PreparedFor(st.Sql, sql);
      sqlite3_stmt* q = prepared->statement;
      if (alone && !prepared->readOnly && !checkedBefore && d.catalogue) {
        checkedBefore = true;
        // Its own commit moves the data version, and another connection may commit between the
        // check and the statement: the next statement checks again.
        d.Doubt();
        if (d.catalogue->Refresh()) {
          translation = d.Translate(sql);
          continue;
        }
      }
      for (int i = 0; i < static_cast<int>(st.Bindings.size()); ++i) {
        const TJetBinding& b = st.Bindings[i];
        if (b.ParameterName.isEmpty()) {
          BindSqlite(q, i + 1, b.Value, b.ParameterName, sql);  // the constant, without a copy
        } else {
          BindSqlite(q, i + 1, valueOf(b), b.ParameterName, sql);
        }
      }
      int rc = sqlite3_step(q);
      // The message of a failed step, before another statement replaces it.
      QString failure;
      TFailureCause cause;
      if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        failure = QString::fromUtf8(sqlite3_errmsg(d.sqlite));
        cause = SqliteFileFailure(d.sqlite, sqlite3_extended_errcode(d.sqlite), d.jetFile);
      }
      if (alone && prepared->readOnly && d.catalogue && attempt < 3) {
        const unsigned seen = d.DataVersion();
        if (!d.catalogueChecked || seen != d.checkedVersion) {
          const bool changed = d.catalogue->Refresh();
          // A statement with a row holds its snapshot, in which the cookie was read; one that is
          // done let go of it, and the cookie was read in a newer state.
          d.checkedVersion = rc == SQLITE_ROW ? seen : d.DataVersion();
          d.catalogueChecked = true;
          if (changed) {
            sqlite3_reset(q);
            translation = d.Translate(sql);
            continue;
          }
        }
      }
      auto failed = [&]() {
        sqlite3_reset(q);
        if (!prepared->dataOnly) d.Doubt();
        throw EADOError(FailureText(QStringLiteral("The statement failed"), failure, cause) + QStringLiteral("\nStatement: ") + sql,
                        cause.kind);
      };
      if (rc != SQLITE_DONE && rc != SQLITE_ROW) failed();
      const int columns = sqlite3_column_count(q);
      if (fetch && columns > 0) {
        result.names.reserve(columns);
        result.types.assign(static_cast<std::size_t>(columns), ftUnknown);
        for (int i = 0; i < columns; ++i) {
          // Column names as QtSql gives them, without double quotes.
          result.names << QString(static_cast<const QChar*>(sqlite3_column_name16(q, i))).remove(u'"');
          if (const void* declared = sqlite3_column_decltype16(q, i)) {
            result.types[static_cast<std::size_t>(i)] =
                FieldTypeOfDeclaredType(QString(static_cast<const QChar*>(declared)));
          }
        }
        if (const auto refusal = RefusedForMemory("reading the rows of the statement", [&] {
              while (rc == SQLITE_ROW) {
                std::vector<QVariant>& row = result.rows.emplace_back(static_cast<std::size_t>(columns));
                for (int i = 0; i < columns; ++i) row[static_cast<std::size_t>(i)] = SqliteColumnValue(q, i);
                rc = sqlite3_step(q);
              }
            })) {
          result.rows = {};
          sqlite3_reset(q);
          FailForMemory(*refusal, sql);
        }
        if (rc != SQLITE_DONE) {
          failure = QString::fromUtf8(sqlite3_errmsg(d.sqlite));
          cause = SqliteFileFailure(d.sqlite, sqlite3_extended_errcode(d.sqlite), d.jetFile);
          failed();
        }
        TypesFromValues(result.types, result.rows);
      }
      sqlite3_reset(q);
      if (!st.Bindings.empty()) sqlite3_clear_bindings(q);  // a kept statement holds no copy of a large value
      if (!prepared->dataOnly) d.Doubt();
      result.affected = sqlite3_changes(d.sqlite);
      dropHidden(tr.HiddenColumns);
      return result;
    }
  }
  // Definitions, SELECT … INTO and table rebuilds run through the driver and change the schema;
  // the next statement checks the catalogue again, whether they ran or failed.
  struct TDoubtAfter {
    TADOConnection::Impl& d;
    ~TDoubtAfter() { d.Doubt(); }
  } doubtAfter{d};
  const TJetTranslation& tr = *translation;
  QSqlDatabase db = d.Db();
  if (tr.Statements.size() == 1) {
    const TJetStatement& st = tr.Statements.front();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (st.Bindings.empty()) {
      ok = q.exec(st.Sql);
    } else {
      const std::vector<QVariant> values = valuesOf(st);
      if (!q.prepare(st.Sql))
        Fail(QStringLiteral("The statement cannot be prepared"), q.lastError(), sql, d.FailureCause());
      bind(q, values);
      ok = q.exec();
    }
    if (!ok) Fail(QStringLiteral("The statement failed"), q.lastError(), sql, d.FailureCause());
    result.affected = q.numRowsAffected();
    if (fetch) fetchAll(q);
    q.finish();
    dropHidden(tr.HiddenColumns);
    return result;
  }
  // Several statements (a table rebuild): all or nothing, inside any open transaction.
  std::vector<std::vector<QVariant>> values;
  for (const TJetStatement& st : tr.Statements) values.push_back(valuesOf(st));
  d.ClearPrepared();
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SAVEPOINT dovrin_statement"))) {
    Fail(QStringLiteral("The statement failed"), q.lastError(), sql, d.FailureCause());
  }
  for (int index = 0; index < static_cast<int>(tr.Statements.size()); ++index) {
    const TJetStatement& st = tr.Statements[index];
    bool ok;
    if (st.Bindings.empty()) {
      ok = q.exec(st.Sql);
    } else {
      ok = q.prepare(st.Sql);
      if (ok) {
        bind(q, values[static_cast<std::size_t>(index)]);
        ok = q.exec();
      }
    }
    if (!ok) {
      const QSqlError error = q.lastError();
      const TFailureCause cause = d.FailureCause();
      q.finish();
      QSqlQuery undo(db);
      undo.exec(QStringLiteral("ROLLBACK TO dovrin_statement"));
      undo.exec(QStringLiteral("RELEASE dovrin_statement"));
      undo.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
      Fail(QStringLiteral("The statement failed"), error, sql, cause);
    }
    if (index == tr.CountedStatement) result.affected = q.numRowsAffected();
    q.finish();
  }
  if (!q.exec(QStringLiteral("RELEASE dovrin_statement")))
    Fail(QStringLiteral("The statement failed"), q.lastError(), sql, d.FailureCause());
  return result;
}

// The statement run; where its text, its values or its rows find no room in memory, refused.
RunResult RunStatement(TADOConnection::Impl& d, bool jet, const QString& sql, const TADOParameters& params,
                       bool fetch) {
  return d.Reconnecting([&] {
    RunResult result;
    try {
      if (const auto refusal =
              RefusedForMemory("running the statement", [&] { result = RunStatementHeld(d, jet, sql, params, fetch); }))
        FailForMemory(*refusal, sql);
    } catch (const EOutOfMemory& e) {
      // What the layer's own parts found no room for (the file's catalogue, a pattern) fails the
      // statement as every failure of the layer does.
      throw EADOError(e.Message() + QStringLiteral("\nStatement: ") + sql, TFailureKind::Memory);
    }
    return result;
  });
}

}  // namespace

int TADOConnection::Execute(const QString& sql) { return Execute(sql, TADOParameters()); }

int TADOConnection::Execute(const QString& sql, const TADOParameters& params) {
  Open();
  return RunStatement(*d_, IsJet(), sql, params, false).affected;
}

qint64 TADOConnection::LastIdentity() {
  Open();
  if (d_->sqlite) return sqlite3_last_insert_rowid(d_->sqlite);
  QString sql;
  switch (Provider()) {
    case TADOProvider::Jet: sql = QStringLiteral("SELECT last_insert_rowid()"); break;
    case TADOProvider::MySQL: sql = QStringLiteral("SELECT LAST_INSERT_ID()"); break;
    case TADOProvider::SqlServer: sql = QStringLiteral("SELECT @@IDENTITY"); break;
    case TADOProvider::DB2: sql = QStringLiteral("SELECT IDENTITY_VAL_LOCAL() FROM SYSIBM.SYSDUMMY1"); break;
    default: return 0;
  }
  QSqlQuery q(d_->Db());
  if (!q.exec(sql)) Fail(QStringLiteral("The identity cannot be read"), q.lastError(), sql, d_->FailureCause());
  return q.next() ? q.value(0).toLongLong() : 0;
}

std::vector<std::vector<QVariant>> TADOConnection::NativeRows(const QString& sql, const std::vector<QVariant>& values) {
  Open();
  if (!d_->sqlite) throw EADOError(QStringLiteral("A statement of SQLite's own dialect runs on an Access file only\nStatement: ") + sql);
  d_->BeforeStatement(sql);
  // It may change the schema behind the translation's back.
  d_->Doubt();
  std::vector<std::vector<QVariant>> rows;
  const auto run = [&] {
    QSqlQuery q(d_->Db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) Fail(QStringLiteral("The statement cannot be prepared"), q.lastError(), sql, d_->FailureCause());
    for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(static_cast<int>(i), values[i]);
    if (!q.exec()) {
      const QSqlError error = q.lastError();
      q.finish();
      Fail(QStringLiteral("The statement failed"), error, sql, d_->FailureCause());
    }
    const int columns = q.record().count();
    while (q.next()) {
      std::vector<QVariant>& row = rows.emplace_back(static_cast<std::size_t>(columns));
      for (int i = 0; i < columns; ++i) row[static_cast<std::size_t>(i)] = q.value(i);
    }
    // A row that could not be read ends the rows early; they are not taken for all of them.
    if (q.lastError().isValid()) {
      const QSqlError error = q.lastError();
      q.finish();
      Fail(QStringLiteral("The rows cannot be read"), error, sql, d_->FailureCause());
    }
  };
  if (const auto refusal = RefusedForMemory("running the statement", run)) {
    rows = {};
    FailForMemory(*refusal, sql);
  }
  return rows;
}

std::vector<TADOColumn> TADOConnection::TableColumns(const QString& table) {
  Open();
  std::vector<TADOColumn> columns;
  if (d_->catalogue) {
    if (d_->inTransaction && !d_->beginPending) {
      d_->CheckInTransaction();
    } else {
      d_->catalogue->Refresh();
      d_->checkedVersion = d_->DataVersion();
      d_->catalogueChecked = true;
    }
    const std::vector<TJetColumn>* found = d_->catalogue->Columns(table);
    if (!found) return columns;
    for (const TJetColumn& c : *found) {
      const QString declared = c.DeclaredType.toUpper();
      TADOColumnKind kind = TADOColumnKind::Other;
      switch (c.Kind) {
        case TJetKind::Text: kind = TADOColumnKind::Text; break;
        case TJetKind::Date: kind = TADOColumnKind::Date; break;
        case TJetKind::Number:
          if (c.Identity || declared.contains(QLatin1String("INT")))
            kind = TADOColumnKind::Integer;
          else if (!declared.startsWith(QLatin1String("NUMERIC")) && !declared.startsWith(QLatin1String("DECIMAL")))
            kind = TADOColumnKind::Float;
          break;
        default: break;
      }
      columns.push_back({c.Name, kind});
    }
    return columns;
  }
  QSqlRecord record = d_->Db().record(table);
  static const TOwnPattern plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
  if (record.isEmpty() && plainName.Match(table).hasMatch()) {
    // Not every ODBC driver lists a table's columns from its catalogue; the empty result of the
    // table tells them too.
    QSqlQuery probe(d_->Db());
    if (probe.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"))) record = probe.record();
  }
  for (int i = 0; i < record.count(); ++i) {
    TADOColumnKind kind = TADOColumnKind::Other;
    switch (record.field(i).metaType().id()) {
      case QMetaType::QString: kind = TADOColumnKind::Text; break;
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong: kind = TADOColumnKind::Integer; break;
      case QMetaType::Float:
      case QMetaType::Double: kind = TADOColumnKind::Float; break;
      case QMetaType::QDate:
      case QMetaType::QDateTime: kind = TADOColumnKind::Date; break;
      default: break;
    }
    columns.push_back({record.fieldName(i), kind});
  }
  return columns;
}

// --- fields --------------------------------------------------------------------------------------

QVariant TADOField::Value() const {
  if (!values_ || column_ < 0 || column_ >= static_cast<int>(values_->size())) return QVariant();
  const QVariant& v = (*values_)[column_];
  return IsNullValue(v) ? QVariant() : v;
}

bool TADOField::IsNull() const { return !Value().isValid(); }

QString TADOField::AsString() const {
  const QVariant v = Value();
  if (!v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double: return NumberText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
  }
}

qint64 TADOField::AsLargeInt() const {
  const QVariant v = Value();
  if (!v.isValid()) return 0;
  switch (v.typeId()) {
    case QMetaType::Double: return static_cast<qint64>(std::nearbyint(v.toDouble()));
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong();
    default: {
      const QString s = v.toString().trimmed();
      bool ok = false;
      const qint64 r = s.toLongLong(&ok);
      if (ok) return r;
      const double d = s.toDouble(&ok);
      if (ok) return static_cast<qint64>(std::nearbyint(d));
      throw EADOError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    }
  }
}

int TADOField::AsInteger() const { return static_cast<int>(AsLargeInt()); }

double TADOField::AsFloat() const {
  const QVariant v = Value();
  if (!v.isValid()) return 0;
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
      bool ok = false;
      const double d = v.toString().trimmed().toDouble(&ok);
      if (!ok) throw EADOError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
      return d;
    }
    default: return v.toDouble();
  }
}

bool TADOField::AsBoolean() const {
  const QVariant v = Value();
  if (!v.isValid()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
      return true;
    }
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
  }
  return v.toDouble() != 0;
}

double TADOField::AsDateTime() const { return ADOValueToDateTime(Value()); }

QByteArray TADOField::AsBytes() const {
  const QVariant v = Value();
  if (!v.isValid()) return QByteArray();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return v.toString().toUtf8();
}

// --- queries -------------------------------------------------------------------------------------

TADOQuery::TADOQuery(TADOConnection* connection) : connection_(connection) {}
TADOQuery::~TADOQuery() = default;

void TADOQuery::SetConnection(TADOConnection* connection) {
  Close();
  connection_ = connection;
}

void TADOQuery::SetSQL(const QString& sql) {
  Close();
  sql_ = sql;
}

void TADOQuery::Open() {
  Close();
  if (!connection_) throw EADOError(QStringLiteral("Missing Connection or ConnectionString"));
  connection_->Open();
  RunResult r = RunStatement(*connection_->d_, connection_->IsJet(), sql_, params_, true);
  fieldNames_ = r.names;
  fieldTypes_ = std::move(r.types);
  rows_ = std::move(r.rows);
  moreResults_ = std::move(r.more);
  rowsAffected_ = r.affected;
  active_ = true;
  First();
}

bool TADOQuery::NextRecordset() {
  fieldNames_.clear();
  rows_.clear();
  if (moreResults_.empty()) {
    First();
    return false;
  }
  fieldNames_ = std::move(moreResults_.front().first);
  rows_ = std::move(moreResults_.front().second);
  moreResults_.erase(moreResults_.begin());
  First();
  return true;
}

void TADOQuery::Close() {
  active_ = false;
  fieldNames_.clear();
  fieldTypes_.clear();
  rows_.clear();
  moreResults_.clear();
  row_ = 0;
  bof_ = true;
  eof_ = true;
}

int TADOQuery::ExecSQL() {
  Close();
  if (!connection_) throw EADOError(QStringLiteral("Missing Connection or ConnectionString"));
  connection_->Open();
  rowsAffected_ = RunStatement(*connection_->d_, connection_->IsJet(), sql_, params_, false).affected;
  return rowsAffected_;
}

int TADOQuery::RecordCount() const { return static_cast<int>(rows_.size()); }

void TADOQuery::First() {
  row_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
}

void TADOQuery::Next() {
  if (row_ + 1 < static_cast<int>(rows_.size())) {
    ++row_;
    bof_ = false;
  } else {
    eof_ = true;
  }
}

void TADOQuery::Prior() {
  if (row_ > 0) {
    --row_;
    eof_ = false;
  } else {
    bof_ = true;
  }
}

void TADOQuery::Last() {
  row_ = rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1;
  eof_ = true;
  bof_ = rows_.empty();
}

bool TADOQuery::Eof() const { return eof_; }
bool TADOQuery::Bof() const { return bof_; }

const std::vector<QVariant>* TADOQuery::CurrentRow() const {
  static const std::vector<QVariant> empty;
  if (rows_.empty()) return &empty;
  return &rows_[row_];
}

int TADOQuery::ColumnOf(const QString& name) const {
  for (int i = 0; i < fieldNames_.size(); ++i) {
    if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  // A bracketed or qualified name finds the column too ("[Invoice Date]", "Documents.ID").
  QString plain = name;
  plain.remove(u'[');
  plain.remove(u']');
  const int dot = plain.lastIndexOf(u'.');
  if (dot >= 0) plain = plain.mid(dot + 1);
  if (plain != name) {
    for (int i = 0; i < fieldNames_.size(); ++i) {
      if (fieldNames_[i].compare(plain, Qt::CaseInsensitive) == 0) return i;
    }
  }
  // So does the name that the dialect rewrite gives it on the server systems: blanks as "_", and
  // Date as Date_ ("Invoice Date" finds Invoice_Date).
  QString rewritten = plain;
  rewritten.replace(u' ', u'_');
  if (rewritten.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) rewritten += u'_';
  if (rewritten != plain) {
    for (int i = 0; i < fieldNames_.size(); ++i) {
      if (fieldNames_[i].compare(rewritten, Qt::CaseInsensitive) == 0) return i;
    }
  }
  return -1;
}

TADOField TADOQuery::Fields(int index) const {
  if (index < 0 || index >= fieldNames_.size()) {
    throw EADOError(QStringLiteral("List index out of bounds (%1)").arg(index));
  }
  return TADOField(fieldNames_[index], CurrentRow(), index, TypeOf(index));
}

TADOField TADOQuery::FieldByName(const QString& name) const {
  const int column = ColumnOf(name);
  if (column < 0) throw EADOError(QStringLiteral("Field '%1' not found").arg(name));
  return TADOField(fieldNames_[column], CurrentRow(), column, TypeOf(column));
}

TADOField TADOQuery::FindField(const QString& name) const {
  const int column = ColumnOf(name);
  if (column < 0) return TADOField();
  return TADOField(fieldNames_[column], CurrentRow(), column, TypeOf(column));
}

// --- command -------------------------------------------------------------------------------------

int TADOCommand::Execute() {
  if (!connection_) throw EADOError(QStringLiteral("Missing Connection or ConnectionString"));
  return connection_->Execute(sql_, params_);
}

// --- transaction guard -----------------------------------------------------------------------------

TADOTransaction::TADOTransaction(TADOConnection& connection) : connection_(connection) {
  if (!connection_.InTransaction()) {
    connection_.BeginTrans();
    owner_ = true;
  }
}

TADOTransaction::~TADOTransaction() {
  if (owner_ && !done_ && connection_.InTransaction()) {
    try {
      connection_.RollbackTrans();
    } catch (...) {
      // A destructor must not throw; the connection reports the state by InTransaction.
    }
  }
}

void TADOTransaction::Commit() {
  if (owner_ && !done_) connection_.CommitTrans();
  done_ = true;
}

void TADOTransaction::Rollback() {
  if (owner_ && !done_) connection_.RollbackTrans();
  done_ = true;
}
