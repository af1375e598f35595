#include "tests/support/server_database.h"

#include "platform/ado.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QStringList>

namespace dovrin::test {

namespace {

QString QuotedValue(const QString& value) {
  if (value.startsWith(u'{') && value.endsWith(u'}')) return value;
  if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') && value.trimmed() == value) return value;
  QString quoted = value;
  quoted.replace(u'"', QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

bool IsDatabaseItem(const QString& name) {
  return name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString WithDatabase(const QString& connectionString, const QString& database) {
  QStringList items;
  bool named = false;
  const TADOConnectionString parsed(connectionString);
  for (const auto& [name, value] : parsed.Items()) {
    if (IsDatabaseItem(name)) {
      items << name + u'=' + QuotedValue(database);
      named = true;
    } else {
      items << name + u'=' + QuotedValue(value);
    }
  }
  if (!named) items << QStringLiteral("Database=") + QuotedValue(database);
  return items.join(u';');
}

ServerDatabase::ServerDatabase(const char* variable) {
  required_ = qEnvironmentVariableIsSet("DOVRIN_TEST_DATABASE_REQUIRED") || qEnvironmentVariableIsSet("CI");
  scratch_ = qEnvironmentVariable(variable);
  if (scratch_.isEmpty()) {
    const QString error = qEnvironmentVariable("DOVRIN_TEST_DATABASE_ERROR");
    problem_ = !error.isEmpty() ? error
                                : QStringLiteral("%1 is not set: the test command (scripts/test.sh) starts the database "
                                                 "server and names it")
                                      .arg(QLatin1String(variable));
    return;
  }
  static QAtomicInteger<int> counter;
  name_ = QStringLiteral("dovrin_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1) + 1);
  try {
    TADOConnection admin(scratch_);
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
    admin.Execute(QStringLiteral("CREATE DATABASE ") + name_ +
                  QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    connectionString_ = WithDatabase(scratch_, name_);
  } catch (const Exception& e) {
    problem_ = QStringLiteral("The database server of %1 cannot be used: %2").arg(QLatin1String(variable), e.Message());
  }
}

ServerDatabase::~ServerDatabase() {
  if (connectionString_.isEmpty()) return;
  try {
    TADOConnection admin(scratch_);
    admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
  } catch (const Exception&) {
    // The server's data folder is made anew for every run.
  }
}

}  // namespace dovrin::test
