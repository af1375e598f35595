#include "foundation/code_page_encoding.h"

#include "platform/exception.h"

TCodePageEncoder::TCodePageEncoder(const char* CodePage) : FCodePage(CodePage), FEncoder(CodePage) {
  if (!FEncoder.isValid()) throw Exception(QStringLiteral("Unknown code page %1").arg(QString::fromLatin1(CodePage)));
}

QByteArray TCodePageEncoder::Encode(const QString& Text) {
  QByteArray bytes = FEncoder.encode(Text);
  if (!FEncoder.hasError()) return bytes;
  // A character the code page lacks: each character on its own, "?" for those that fail.
  FEncoder = QStringEncoder(FCodePage);
  bytes.clear();
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const qsizetype length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    QStringEncoder single(FCodePage);
    const QByteArray one = single.encode(QStringView(Text).mid(i, length));
    bytes += single.hasError() ? QByteArray("?") : one;
    i += length - 1;
  }
  return bytes;
}

QByteArray EncodeInCodePage(const QString& Text, const char* CodePage) { return TCodePageEncoder(CodePage).Encode(Text); }
