#include "foundation/compression.h"

#include "foundation/ansi_code_page.h"
#include "platform/exception.h"
#include "platform/out_of_memory.h"

#include <zlib.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kInflating = "inflating the stored text";
constexpr const char* kCompressing = "compressing the text to be stored";

[[noreturn]] void RefuseForMemory(const std::string& reason) { throw EOutOfMemory(QString::fromStdString(reason)); }

// A text that finds no room in memory, zlib's or the result's, is refused (Exception), never taken
// for empty.
bool Inflate(const QByteArray& data, QByteArray& out) {
  out.clear();
  if (data.isEmpty()) return false;
  z_stream stream{};
  const int opened = inflateInit(&stream);
  if (opened == Z_MEM_ERROR) RefuseForMemory(MemoryAllocationFailed(kInflating));
  if (opened != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());
  char buffer[16384];
  int status = Z_OK;
  std::optional<std::string> refusal = RefusedForMemory(kInflating, [&] {
    while (status == Z_OK) {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof(buffer);
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) break;
      out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - stream.avail_out));
    }
  });
  inflateEnd(&stream);
  if (!refusal && status == Z_MEM_ERROR) refusal = MemoryAllocationFailed(kInflating);
  if (refusal) {
    out = QByteArray();
    RefuseForMemory(*refusal);
  }
  if (status != Z_STREAM_END) out.clear();
  return status == Z_STREAM_END;
}

}  // namespace

QByteArray CompressText(const QString& Text) {
  QByteArray raw;
  QByteArray out;
  uLongf size = 0;
  int status = Z_OK;
  // Without room for zlib's state or the buffers, the text is refused: an empty result would be
  // stored in its place.
  if (const auto refusal = RefusedForMemory(kCompressing, [&] {
        raw.reserve(Text.size() * 2);
        for (QChar c : Text) {
          raw.append(static_cast<char>(c.unicode() & 0xFF));
          raw.append(static_cast<char>(c.unicode() >> 8));
        }
        size = compressBound(static_cast<uLong>(raw.size()));
        out.resize(static_cast<qsizetype>(size));
        status = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                           static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
      }))
    RefuseForMemory(*refusal);
  if (status == Z_MEM_ERROR) RefuseForMemory(MemoryAllocationFailed(kCompressing));
  if (status != Z_OK) return QByteArray();
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

QString DecompressText(const QByteArray& Data) {
  QByteArray raw;
  if (!Inflate(Data, raw) || raw.size() % 2 != 0) return QString();
  QString text;
  if (const auto refusal = RefusedForMemory(kInflating, [&] { text.resize(raw.size() / 2); }))
    RefuseForMemory(*refusal);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                          (static_cast<unsigned char>(raw[2 * i + 1]) << 8)));
  return text;
}

QString DecompressAnsiText(const QByteArray& Data) {
  QByteArray raw;
  if (!Inflate(Data, raw)) return QString();
  QString text;
  if (const auto refusal = RefusedForMemory(kInflating, [&] { text = AnsiCodePageToText(raw); }))
    RefuseForMemory(*refusal);
  return text;
}
