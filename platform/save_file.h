#pragma once
// Writing a file whole: the bytes go to a temporary file beside it, which replaces the file only
// once every byte has been written and flushed to the disk. A write that fails on the way (a full
// disk, a quota, an I/O error) leaves the file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes Bytes as the whole content of FileName, with Permissions where they are given (else those
// of the file it replaces, or the default). Returns false, with Reason set to the system's reason,
// when the file cannot be written; the file then keeps its former content (or stays absent).
bool SaveFileAtOnce(const QString& FileName, const QByteArray& Bytes, QString& Reason,
                    QFileDevice::Permissions Permissions = {});
