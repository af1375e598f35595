#include "generic_forms/form_sources.h"

#include "platform/exception.h"

#include <QRegularExpression>

void CheckGenericFormSQL(const QString& SQL) {
  // Blank out literals and comments, then look at what remains.
  QString code;
  const int n = SQL.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = SQL[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      int j = i + 1;
      while (j < n && SQL[j] != close) ++j;
      code += QLatin1Char(' ');
      i = j;
    } else if (c == QLatin1Char('/') && i + 1 < n && SQL[i + 1] == QLatin1Char('*')) {
      const int end = SQL.indexOf(QLatin1String("*/"), i + 2);
      code += QLatin1Char(' ');
      i = end < 0 ? n : end + 1;
    } else if (c == QLatin1Char('-') && i + 1 < n && SQL[i + 1] == QLatin1Char('-')) {
      while (i < n && SQL[i] != QLatin1Char('\n')) ++i;
      code += QLatin1Char(' ');
    } else {
      code += c;
    }
  }
  QString trimmed = code.trimmed();
  while (trimmed.endsWith(QLatin1Char(';'))) trimmed = trimmed.chopped(1).trimmed();
  if (trimmed.contains(QLatin1Char(';'))) {
    throw Exception(QStringLiteral("A data source of the form holds more than one statement"));
  }
  const QString first = trimmed.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0, QString::SectionSkipEmpty).toUpper();
  if (first != QLatin1String("SELECT") && first != QLatin1String("WITH")) {
    throw Exception(QStringLiteral("A data source of the form is not a query: it must begin with SELECT"));
  }
  static const QRegularExpression writes(
      QStringLiteral("\\b(INSERT|UPDATE|DELETE|DROP|ALTER|CREATE|EXEC|EXECUTE|MERGE|GRANT|REVOKE|TRUNCATE|ATTACH|PRAGMA|INTO)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (writes.match(trimmed).hasMatch()) {
    throw Exception(QStringLiteral("A data source of the form may only read: it holds a statement that changes data"));
  }
}
