#include "tests/support/odbc_driver_alone.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace dovrin::test {

namespace {

// The driver manager's functions as its headers declare them, from the library the drivers use.
struct DriverManager {
  decltype(&SQLAllocHandle) alloc = nullptr;
  decltype(&SQLSetEnvAttr) setEnv = nullptr;
  decltype(&SQLDriverConnect) connect = nullptr;
  decltype(&SQLExecDirect) exec = nullptr;
  decltype(&SQLFetch) fetch = nullptr;
  decltype(&SQLGetData) data = nullptr;
  decltype(&SQLGetDiagRec) diagnostic = nullptr;
  decltype(&SQLDisconnect) disconnect = nullptr;
  decltype(&SQLFreeHandle) free = nullptr;
  bool ok = false;
  DriverManager() {
    void* library = dlopen("libodbc.so.2", RTLD_NOW);
    if (!library) return;
    auto take = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    ok = take(alloc, "SQLAllocHandle") && take(setEnv, "SQLSetEnvAttr") && take(connect, "SQLDriverConnect") &&
         take(exec, "SQLExecDirect") && take(fetch, "SQLFetch") && take(data, "SQLGetData") &&
         take(diagnostic, "SQLGetDiagRec") && take(disconnect, "SQLDisconnect") && take(free, "SQLFreeHandle");
  }
};

QString Diagnostic(const DriverManager& dm, SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR message[1024] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(dm.diagnostic(type, handle, 1, state, &native, message, sizeof message - 1, &length)))
    return QStringLiteral("no diagnostic");
  return QString::fromLatin1(reinterpret_cast<const char*>(state)) + u' ' +
         QString::fromUtf8(reinterpret_cast<const char*>(message));
}

}  // namespace

DriverAloneSession ConnectWithTheDriverAlone(const QString& odbcText) {
  static const DriverManager dm;
  DriverAloneSession session;
  if (!dm.ok) {
    session.Error = QStringLiteral("the ODBC driver manager cannot be loaded");
    return session;
  }
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  dm.alloc(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  dm.setEnv(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  dm.alloc(SQL_HANDLE_DBC, env, &dbc);
  QByteArray text = odbcText.toUtf8();
  SQLCHAR out[4096];
  SQLSMALLINT outLength = 0;
  if (!SQL_SUCCEEDED(dm.connect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out,
                                &outLength, SQL_DRIVER_NOPROMPT))) {
    session.Error = Diagnostic(dm, SQL_HANDLE_DBC, dbc);
  } else {
    session.Connected = true;
    SQLHSTMT st = nullptr;
    dm.alloc(SQL_HANDLE_STMT, dbc, &st);
    QByteArray sql("SELECT DATABASE(), CURRENT_USER()");
    if (SQL_SUCCEEDED(dm.exec(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) && SQL_SUCCEEDED(dm.fetch(st))) {
      QString values[2];
      for (SQLUSMALLINT i = 1; i <= 2; ++i) {
        char buffer[512] = {};
        SQLLEN indicator = 0;
        dm.data(st, i, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        values[i - 1] = indicator == SQL_NULL_DATA ? QStringLiteral("NULL") : QString::fromUtf8(buffer);
      }
      session.Database = values[0];
      session.User = values[1];
    } else {
      session.Error = Diagnostic(dm, SQL_HANDLE_STMT, st);
    }
    dm.free(SQL_HANDLE_STMT, st);
    dm.disconnect(dbc);
  }
  dm.free(SQL_HANDLE_DBC, dbc);
  dm.free(SQL_HANDLE_ENV, env);
  return session;
}

}  // namespace dovrin::test
