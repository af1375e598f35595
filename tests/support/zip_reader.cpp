#include "tests/support/zip_reader.h"

#include <QFile>

#include <zlib.h>

namespace dovrin::test {

namespace {

quint32 U32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 U16(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return quint16(p[0] | p[1] << 8);
}

QByteArray Inflate(const QByteArray& Data, quint32 Size) {
  QByteArray out(static_cast<qsizetype>(Size), '\0');
  z_stream stream{};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
  stream.avail_in = static_cast<uInt>(Data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

QMap<QString, QByteArray> ReadZipEntries(const QString& FileName) {
  QMap<QString, QByteArray> entries;
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  const QByteArray zip = file.readAll();
  // The end of the central directory, then its entries.
  qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0 || end + 22 > zip.size()) return entries;
  const int count = U16(zip, end + 10);
  qsizetype at = U32(zip, end + 16);
  for (int i = 0; i < count && at + 46 <= zip.size(); ++i) {
    if (U32(zip, at) != 0x02014b50) break;
    const quint16 method = U16(zip, at + 10);
    const quint32 compressed = U32(zip, at + 20);
    const quint32 size = U32(zip, at + 24);
    const quint16 nameLength = U16(zip, at + 28);
    const quint16 extraLength = U16(zip, at + 30);
    const quint16 commentLength = U16(zip, at + 32);
    const qsizetype local = U32(zip, at + 42);
    const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
    const qsizetype data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
    const QByteArray raw = zip.mid(data, compressed);
    entries.insert(name, method == 0 ? raw : Inflate(raw, size));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

}  // namespace dovrin::test
