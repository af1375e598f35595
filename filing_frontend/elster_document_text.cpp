#include "filing_frontend/elster_document_text.h"

#include <iconv.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/exception.h"

namespace {

// The declaration's encoding pseudo-attribute; the value is the name as XML allows it.
const QRegularExpression& DeclarationPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("^<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
  return pattern;
}

bool IsUtf8Name(const QString& name) {
  return name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Decodes with the system's converter for names Qt does not carry (ISO-8859-15, windows-1252, ...).
QString DecodeWithIconv(const QByteArray& bytes, const QString& name) {
  iconv_t converter = iconv_open("UTF-16LE", name.toLatin1().constData());
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw Exception(QStringLiteral("The document declares the unknown encoding '%1'").arg(name));
  std::vector<char> out(static_cast<std::size_t>(bytes.size()) * 4 + 4);
  char* in = const_cast<char*>(bytes.constData());
  std::size_t inLeft = static_cast<std::size_t>(bytes.size());
  char* target = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(converter, &in, &inLeft, &target, &outLeft);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0)
    throw Exception(QStringLiteral("The document is not valid %1 text").arg(name));
  return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>((out.size() - outLeft) / 2));
}

}  // namespace

QString DeclaredXmlEncoding(const QByteArray& bytes) {
  // The declaration is ASCII in every encoding a declaration can be read in without a mark.
  const QRegularExpressionMatch match = DeclarationPattern().match(QString::fromLatin1(bytes.left(256)));
  return match.hasMatch() ? match.captured(2) : QString();
}

QString DecodeXmlDocument(const QByteArray& bytes) {
  QString name;
  std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
  if (!encoding) {
    name = DeclaredXmlEncoding(bytes);
    if (name.isEmpty() || IsUtf8Name(name)) {
      name = QStringLiteral("UTF-8");
      encoding = QStringConverter::Utf8;
    } else {
      encoding = QStringConverter::encodingForName(name.toLatin1().constData());
    }
  }
  QString text;
  if (encoding) {
    QStringDecoder decoder(*encoding);
    text = decoder(bytes);
    if (decoder.hasError())
      throw Exception(QStringLiteral("The document is not valid %1 text")
                          .arg(name.isEmpty() ? QString::fromLatin1(QStringConverter::nameForEncoding(*encoding)) : name));
  } else {
    text = DecodeWithIconv(bytes, name);
  }
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QStringList LoadDocumentLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(path));
  QString text = DecodeXmlDocument(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString WithUtf8Declaration(const QString& text) {
  const QRegularExpressionMatch match = DeclarationPattern().match(text);
  if (!match.hasMatch() || IsUtf8Name(match.captured(2))) return text;
  QString result = text;
  result.replace(match.capturedStart(2), match.capturedLength(2), QStringLiteral("UTF-8"));
  return result;
}
