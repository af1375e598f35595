#include "platform/sql_literal.h"

#include "platform/exception.h"

#include <algorithm>

namespace {

QString DateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString InQuotes(const QString& text) { return u'\'' + text + u'\''; }

// Whether the quoted text means the same to a MySQL-family server in every session state and
// after the dialect rewrite: not empty (EMPTY_STRING_IS_NULL makes '' a NULL), printable ASCII only,
// without a backslash, a square bracket or " TOP ".
bool QuotedAlike(QStringView text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < u' ' || c > u'~' || c == u'\\' || c == u'[' || c == u']') return false;
  }
  return !text.contains(QLatin1String(" TOP "), Qt::CaseInsensitive);
}

}  // namespace

QString SqlQuotedText(QStringView text) {
  // One string of the final length, written once: most texts hold no quote and are copied whole.
  qsizetype quote = text.indexOf(u'\'');
  const qsizetype doubled = quote < 0 ? 0 : text.sliced(quote).count(u'\'');
  QString quoted(text.size() + doubled + 2, Qt::Uninitialized);
  QChar* out = quoted.data();
  *out++ = u'\'';
  for (qsizetype from = 0;; from = quote + 1, quote = text.indexOf(u'\'', from)) {
    out = std::copy(text.begin() + from, quote < 0 ? text.end() : text.begin() + quote + 1, out);
    if (quote < 0) break;
    *out++ = u'\'';
  }
  *out = u'\'';
  return quoted;
}

qsizetype UnpairedSurrogateAt(QStringView text) {
  // Most texts hold no surrogate at all: the check starts at the first one.
  qsizetype at = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }) - text.begin();
  while (at < text.size()) {
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      at += 2;
    } else if (text[at].isSurrogate()) {
      return at;
    } else {
      ++at;
    }
  }
  return -1;
}

QString UnpairedSurrogateReason(QStringView text, qsizetype at) {
  return QStringLiteral("its character %1 (U+%2) is half of a surrogate pair")
      .arg(at + 1)
      .arg(QString::number(text[at].unicode(), 16).toUpper());
}

void RefuseHalfSurrogatePair(QStringView text) {
  if (const qsizetype at = UnpairedSurrogateAt(text); at >= 0)
    throw Exception(QStringLiteral("The text cannot be stored: ") + UnpairedSurrogateReason(text, at));
}

QString SqlTextLiteral(QStringView text) {
  RefuseHalfSurrogatePair(text);
  return SqlQuotedText(text);
}

QString MySqlTextLiteral(QStringView text) {
  if (QuotedAlike(text)) return SqlQuotedText(text);
  RefuseHalfSurrogatePair(text);
  return QLatin1String("_utf8mb4 X'") + QString::fromLatin1(text.toUtf8().toHex()) + u'\'';
}

QString MySqlBytesLiteral(const QByteArray& bytes) { return u'X' + InQuotes(QString::fromLatin1(bytes.toHex())); }

QString MySqlDateLiteral(QDate date) { return InQuotes(DateText(date)); }

QString MySqlTimeLiteral(QTime time) { return InQuotes(SqlTimeText(time)); }

QString MySqlDateTimeLiteral(QDate date, QTime time) { return InQuotes(DateText(date) + u' ' + SqlTimeText(time)); }

QString SqlTimeText(QTime time) {
  return time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}
