#pragma once
// What SQLite's own program answers to a statement on a database file: the reader that judges what
// a layer stored, apart from the program's own connection.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <string>

#include "tests/support/wait_for.h"

namespace dovrin::test {

// The output of `sqlite3 -readonly <file> <sql>` trimmed, one line a row; "sqlite3 failed: ..."
// with its error where it gave no answer.
inline std::string SqliteAnswer(const QString& file, const QString& sql) {
  QProcess client;
  client.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-readonly"), file, sql});
  if (!WaitForEnd(client) || client.exitCode() != 0)
    return "sqlite3 failed: " + client.readAllStandardError().toStdString();
  return client.readAllStandardOutput().trimmed().toStdString();
}

inline std::string SqliteAnswer(const QString& file, const char* sql) { return SqliteAnswer(file, QLatin1String(sql)); }

}  // namespace dovrin::test
