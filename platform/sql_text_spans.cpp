#include "platform/sql_text_spans.h"

namespace {

qsizetype LineEnd(QStringView sql, qsizetype i) {
  while (i < sql.size() && sql[i] != u'\n') ++i;
  return i;
}

}  // namespace

qsizetype SqlSpanEnd(QStringView sql, qsizetype at, const TSqlTextReading& reading) {
  const qsizetype n = sql.size();
  if (at < 0 || at >= n) return at;
  const QChar c = sql[at];
  const QChar next = at + 1 < n ? sql[at + 1] : QChar();
  if (c == u'\'' || c == u'"' || c == u'[' || (c == u'`' && reading.Backquotes)) {
    const qsizetype close = sql.indexOf(c == u'[' ? QChar(u']') : c, at + 1);
    return close < 0 ? n : close + 1;
  }
  if (c == u'-' && next == u'-') {
    // MySQL takes "--" as a comment only before a blank or a control character (of ASCII).
    if (reading.MySqlComments && at + 2 < n && sql[at + 2] > u' ') return at;
    return LineEnd(sql, at + 2);
  }
  if (c == u'#' && reading.MySqlComments) return LineEnd(sql, at + 1);
  if (c != u'/' || next != u'*') return at;
  // MySQL's "/*! … */" and MariaDB's "/*M! … */" hold statement text.
  if (reading.MySqlComments && at + 2 < n &&
      (sql[at + 2] == u'!' || (sql[at + 2] == u'M' && at + 3 < n && sql[at + 3] == u'!')))
    return at;
  int depth = 1;
  for (qsizetype i = at + 2; i + 1 < n; ++i) {
    if (sql[i] == u'*' && sql[i + 1] == u'/') {
      if (--depth == 0) return i + 2;
      ++i;
    } else if (reading.NestedComments && sql[i] == u'/' && sql[i + 1] == u'*') {
      ++depth;
      ++i;
    }
  }
  return n;
}
