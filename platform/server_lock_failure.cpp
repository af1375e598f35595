#include "platform/server_lock_failure.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The native errors of the diagnostic records, in their order.
std::vector<int> NativeErrors(const QSqlError& Error) {
  std::vector<int> codes;
  for (const QString& part : Error.nativeErrorCode().split(u';')) {
    bool ok = false;
    const int code = part.trimmed().toInt(&ok);
    if (ok) codes.push_back(code);
  }
  return codes;
}

// The SQLSTATEs that QtSql's ODBC driver puts after the messages of its database text; none where
// it puts none there.
QStringList SqlStates(const QSqlError& Error) {
  if (!Error.driverText().startsWith(QLatin1String("QODBC"))) return {};
  static const QRegularExpression tail(QStringLiteral(", ([0-9A-Z]{5}(?:;[0-9A-Z]{5})*)$"));
  const QRegularExpressionMatch match = tail.match(Error.databaseText().trimmed());
  return match.hasMatch() ? match.captured(1).split(u';') : QStringList();
}

// The reason code of DB2's SQL0911N message: the number in double quotes that follows it (in
// every language of the message); -1 where there is none.
int Db2RollbackReason(const QString& Text) {
  static const QRegularExpression reason(QStringLiteral("SQL0911N[^\"]*\"(\\d+)\""));
  const QRegularExpressionMatch match = reason.match(Text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool Holds(const std::vector<int>& Codes, std::initializer_list<int> Lock) {
  return std::any_of(Codes.begin(), Codes.end(),
                     [&](int code) { return std::find(Lock.begin(), Lock.end(), code) != Lock.end(); });
}

}  // namespace

bool ServerLockFailure(const QSqlError& Error, TDatabaseType Server) {
  const std::vector<int> codes = NativeErrors(Error);
  switch (Server) {
    case dt_MySQL:
      if (Holds(codes, {1205, 1213})) return true;
      break;
    case dt_SqlServer:
      if (Holds(codes, {1205, 1222})) return true;
      break;
    case dt_Oracle:
      if (Holds(codes, {60, 54, 30006})) return true;
      break;
    case dt_DB2: {
      if (Holds(codes, {-913})) return true;
      if (!Holds(codes, {-911})) return false;
      const int reason = Db2RollbackReason(Error.databaseText());
      return reason == 2 || reason == 68;
    }
    default: return false;
  }
  return SqlStates(Error).contains(QStringLiteral("40001"));
}

bool ServerEndedTransaction(const QSqlError& Error, TDatabaseType Server) {
  const std::vector<int> codes = NativeErrors(Error);
  switch (Server) {
    case dt_MySQL: return Holds(codes, {1213});
    case dt_SqlServer: return Holds(codes, {1205});
    case dt_DB2: return Holds(codes, {-911});
    default: return false;
  }
}

TServerSessionLoss ServerSessionLoss(const QSqlError& Error, TDatabaseType Server) {
  if (Server != dt_MySQL) return TServerSessionLoss::None;
  const std::vector<int> codes = NativeErrors(Error);
  if (Holds(codes, {2013, 2055, 5013, 1927})) return TServerSessionLoss::DuringTheCall;
  if (Holds(codes, {2006, 5014})) return TServerSessionLoss::Unsent;
  return TServerSessionLoss::None;
}
