#include "platform/sql_literal.h"

namespace {

QString DateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString InQuotes(const QString& text) { return u'\'' + text + u'\''; }

}  // namespace

QString SqlQuotedText(QStringView text) {
  QString r;
  r.reserve(text.size() + 8);
  r += u'\'';
  qsizetype from = 0;
  for (qsizetype quote = text.indexOf(u'\''); quote >= 0; quote = text.indexOf(u'\'', from)) {
    r += text.mid(from, quote + 1 - from);
    r += u'\'';
    from = quote + 1;
  }
  r += text.mid(from);
  r += u'\'';
  return r;
}

QString MySqlBytesLiteral(const QByteArray& bytes) { return u'X' + InQuotes(QString::fromLatin1(bytes.toHex())); }

QString MySqlDateLiteral(QDate date) { return InQuotes(DateText(date)); }

QString MySqlTimeLiteral(QTime time) { return InQuotes(SqlTimeText(time)); }

QString MySqlDateTimeLiteral(QDate date, QTime time) { return InQuotes(DateText(date) + u' ' + SqlTimeText(time)); }

QString SqlTimeText(QTime time) {
  return time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}
