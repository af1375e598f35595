#include "tests/support/raw_server_session.h"

#include <dlfcn.h>
#include <mysql.h>

#include "platform/ado.h"

namespace dovrin::test {

// The functions of the client library as its header declares them, found in the library at run
// time (the one the drivers load, also where a run names another release of it).
struct RawServerSession::Library {
  decltype(&mysql_init) init = nullptr;
  decltype(&mysql_options) options = nullptr;
  decltype(&mysql_real_connect) connect = nullptr;
  decltype(&mysql_real_query) query = nullptr;
  decltype(&mysql_store_result) store = nullptr;
  decltype(&mysql_num_fields) fields = nullptr;
  decltype(&mysql_fetch_row) row = nullptr;
  decltype(&mysql_fetch_lengths) lengths = nullptr;
  decltype(&mysql_free_result) free = nullptr;
  decltype(&mysql_next_result) next = nullptr;
  decltype(&mysql_field_count) fieldCount = nullptr;
  decltype(&mysql_error) error = nullptr;
  decltype(&mysql_errno) errorNumber = nullptr;
  decltype(&mysql_close) close = nullptr;

  static std::shared_ptr<const Library> Load(QString& why) {
    void* handle = dlopen("libmariadb.so.3", RTLD_NOW);
    if (!handle) {
      why = QStringLiteral("the MySQL client library cannot be loaded: ") + QString::fromLocal8Bit(dlerror());
      return nullptr;
    }
    auto library = std::make_shared<Library>();
    bool found = true;
    auto take = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      found = found && function;
    };
    take(library->init, "mysql_init");
    take(library->options, "mysql_options");
    take(library->connect, "mysql_real_connect");
    take(library->query, "mysql_real_query");
    take(library->store, "mysql_store_result");
    take(library->fields, "mysql_num_fields");
    take(library->row, "mysql_fetch_row");
    take(library->lengths, "mysql_fetch_lengths");
    take(library->free, "mysql_free_result");
    take(library->next, "mysql_next_result");
    take(library->fieldCount, "mysql_field_count");
    take(library->error, "mysql_error");
    take(library->errorNumber, "mysql_errno");
    take(library->close, "mysql_close");
    if (!found) {
      why = QStringLiteral("the MySQL client library lacks a function of its interface");
      return nullptr;
    }
    return library;
  }
};

RawServerSession::RawServerSession(const QString& database, const QString& charset) {
  latin1_ = charset == QLatin1String("latin1");
  library_ = Library::Load(problem_);
  if (!library_) return;
  // Both roads lead to one server; the MySQL road's string says where it is.
  const TADOConnectionString items(qEnvironmentVariable("DOVRIN_MYSQL_TEST"));
  MYSQL* mysql = library_->init(nullptr);
  if (!mysql) {
    problem_ = QStringLiteral("the client library has no memory for a session");
    return;
  }
  const QByteArray set = charset.toLatin1();
  library_->options(mysql, MYSQL_SET_CHARSET_NAME, set.constData());
  const QByteArray socket = items.Value(QStringLiteral("Socket")).toUtf8();
  const QByteArray host = items.ValueOfAny({QStringLiteral("SERVER"), QStringLiteral("Host")}).toUtf8();
  const QByteArray user = items.Value(QStringLiteral("UID")).toUtf8();
  const QByteArray password = items.Value(QStringLiteral("PWD")).toUtf8();
  const QByteArray name = database.toUtf8();
  const unsigned port = items.Value(QStringLiteral("PORT")).toUInt();
  if (!library_->connect(mysql, host.isEmpty() ? nullptr : host.constData(), user.constData(), password.constData(),
                         name.constData(), port, socket.isEmpty() ? nullptr : socket.constData(),
                         CLIENT_MULTI_RESULTS)) {
    problem_ = QStringLiteral("the server cannot be reached: ") + QString::fromUtf8(library_->error(mysql));
    library_->close(mysql);
    return;
  }
  mysql_ = mysql;
}

RawServerSession::~RawServerSession() {
  if (mysql_) library_->close(static_cast<MYSQL*>(mysql_));
}

RawServerRun RawServerSession::RunBytes(const QByteArray& sql) {
  RawServerRun run;
  auto* mysql = static_cast<MYSQL*>(mysql_);
  if (!mysql) {
    run.error = problem_;
    return run;
  }
  auto failed = [&] {
    run.errorNumber = library_->errorNumber(mysql);
    run.error = QString::fromUtf8(library_->error(mysql));
  };
  if (library_->query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
    failed();
    return run;
  }
  for (;;) {
    ++run.statements;
    run.results.emplace_back();
    if (MYSQL_RES* result = library_->store(mysql)) {
      const unsigned n = library_->fields(result);
      while (MYSQL_ROW row = library_->row(result)) {
        const unsigned long* lengths = library_->lengths(result);
        QStringList values;
        for (unsigned i = 0; i < n; ++i) {
          const qsizetype length = static_cast<qsizetype>(lengths[i]);
          values << (!row[i]  ? QStringLiteral("NULL")
                     : latin1_ ? QString::fromLatin1(row[i], length)
                               : QString::fromUtf8(row[i], length));
        }
        run.results.back().push_back(values);
      }
      library_->free(result);
    } else if (library_->fieldCount(mysql) != 0) {
      failed();
      return run;
    }
    const int more = library_->next(mysql);
    if (more < 0) break;
    if (more > 0) {
      failed();
      break;
    }
  }
  return run;
}

}  // namespace dovrin::test
