#pragma once
// Readable GoogleTest output for Qt values; a test includes it before comparing them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
inline void PrintTo(const QByteArray& value, std::ostream* os) {
  *os << "bytes \"" << value.toHex().toStdString() << '"';
}
inline void PrintTo(const QStringList& value, std::ostream* os) {
  *os << '[';
  for (qsizetype i = 0; i < value.size(); ++i) *os << (i ? ", \"" : "\"") << value[i].toStdString() << '"';
  *os << ']';
}
