#include "filing_frontend/elster_document_text.h"

#include <QRegularExpression>

QStringList DocumentLines(const QString& text) {
  QString joined = text;
  joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  joined.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = joined.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString WithUtf8Declaration(const QString& text) {
  // The declaration of a well-formed document, as XML 1.0 writes it ([23] to [25], [80]): it
  // opens the text, and its encoding follows its version.
  static const QRegularExpression declaration(QStringLiteral(
      "^<\\?xml[ \\t\\r\\n]+version[ \\t\\r\\n]*=[ \\t\\r\\n]*([\"'])[^\"']*\\1[ \\t\\r\\n]+encoding[ \\t\\r\\n]*=[ "
      "\\t\\r\\n]*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\2"));
  const QRegularExpressionMatch match = declaration.match(text);
  if (!match.hasMatch() || match.captured(3) == QLatin1String("UTF-8")) return text;
  QString result = text;
  result.replace(match.capturedStart(3), match.capturedLength(3), QStringLiteral("UTF-8"));
  return result;
}
