#include "foundation/code_page_encoding.h"

#include "platform/exception.h"

#include <QStringEncoder>

QByteArray EncodeInCodePage(const QString& Text, const char* CodePage) {
  QStringEncoder encoder(CodePage);
  if (!encoder.isValid()) throw Exception(QStringLiteral("Unknown code page %1").arg(QString::fromLatin1(CodePage)));
  QByteArray bytes = encoder.encode(Text);
  if (!encoder.hasError()) return bytes;
  bytes.clear();
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const qsizetype length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    QStringEncoder single(CodePage);
    const QByteArray one = single.encode(QStringView(Text).mid(i, length));
    bytes += single.hasError() ? QByteArray("?") : one;
    i += length - 1;
  }
  return bytes;
}
