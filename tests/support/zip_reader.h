#pragma once
// Reads the entries of a zip archive (stored or deflated), so that tests can look into the
// workbooks and other zip-based files the program writes.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace dovrin::test {

// Every entry of the archive by name; an empty map when the file is no zip archive.
QMap<QString, QByteArray> ReadZipEntries(const QString& FileName);

}  // namespace dovrin::test
