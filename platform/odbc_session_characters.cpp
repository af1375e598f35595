#include "platform/odbc_session_characters.h"

#include <iconv.h>
#include <mysql.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "platform/ado_server_statement.h"
#include "platform/exception.h"

namespace {

using TCharsetByName = decltype(&mariadb_get_charset_by_name);

// The name that the MariaDB ODBC driver gives iconv for the character set of the session; empty
// where its client library is not at hand or names none.
QByteArray DriverEncoding(const QString& charset) {
  static const auto byName = reinterpret_cast<TCharsetByName>(MySqlClientFunction("mariadb_get_charset_by_name"));
  if (!byName) return QByteArray();
  const MARIADB_CHARSET_INFO* info = byName(charset.toLatin1().constData());
  return info && info->encoding ? QByteArray(info->encoding) : QByteArray();
}

// The characters of the Basic Multilingual Plane that iconv writes in that encoding as they are,
// in their order: without an error and without a conversion it counts as irreversible. Where the
// encoding is not known, the ASCII characters, which every character set of a session holds.
std::vector<char16_t> WrittenAsTheyAre(const QByteArray& encoding) {
  std::vector<char16_t> units;
  const iconv_t cd = encoding.isEmpty() ? iconv_t(-1) : iconv_open(encoding.constData(), "UTF-16LE");
  if (cd == iconv_t(-1)) {
    for (char16_t u = 0; u < 0x80; ++u) units.push_back(u);
    return units;
  }
  for (char32_t u = 0; u < 0x10000; ++u) {
    if (QChar::isSurrogate(u)) continue;
    char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    char out[16];
    char* from = in;
    char* to = out;
    size_t left = sizeof in, room = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &from, &left, &to, &room) == 0 && left == 0) units.push_back(static_cast<char16_t>(u));
  }
  iconv_close(cd);
  return units;
}

}  // namespace

std::optional<TOdbcSessionCharacters> TOdbcSessionCharacters::Learn(const QSqlDatabase& db, const QString& charset,
                                                                    bool utf8Session, QString& why) {
  // The candidates go in groups, each bound as one text as the layer binds a value, and come back
  // as the server reads them, one UTF-32 character for each. The ASCII characters go first and
  // alone: a server that does not give them back cannot be worked with. A text that the driver
  // miscounts goes in UTF-8 where the session takes UTF-8, and into the statement's text where it
  // does not (TOdbcParameters): its characters go in a group of their own, or not at all.
  std::vector<std::vector<char16_t>> groups(1);
  std::vector<char16_t> miscounted;
  constexpr std::size_t kGroup = 8192;
  for (const char16_t u : WrittenAsTheyAre(DriverEncoding(charset))) {
    if (MiscountedAsPairStart(QStringView(&u, 1))) {
      if (utf8Session) miscounted.push_back(u);
    } else if (u < 0x80) {
      groups.front().push_back(u);
    } else {
      if (groups.size() == 1 || groups.back().size() == kGroup) groups.emplace_back();
      groups.back().push_back(u);
    }
  }
  if (!miscounted.empty()) groups.push_back(std::move(miscounted));

  const QString sql = QStringLiteral("SELECT HEX(CONVERT(? USING utf32))");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!PrepareAsItStands(q, sql)) {
    why = q.lastError().text();
    return std::nullopt;
  }
  auto carried = std::make_shared<std::vector<bool>>(0x10000, false);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::vector<char16_t>& group = groups[g];
    if (group.empty()) continue;
    const QString text(reinterpret_cast<const QChar*>(group.data()), static_cast<qsizetype>(group.size()));
    TOdbcParameters values;
    bool ran = false;
    try {
      values.Bind(q, {QVariant(text)}, sql, true, utf8Session);
      ran = q.exec() && q.next();
    } catch (const Exception& e) {
      why = e.Message();
    }
    if (!ran) {
      // A group that the driver refuses carries nothing; the first one carries the rest.
      if (g > 0) continue;
      if (why.isEmpty()) why = q.lastError().text();
      return std::nullopt;
    }
    const QString hex = q.value(0).toString();
    q.finish();
    for (std::size_t i = 0; i < group.size(); ++i) {
      const QString expected = QStringLiteral("%1").arg(unsigned(group[i]), 8, 16, QChar(u'0'));
      if (QStringView(hex).mid(static_cast<qsizetype>(8 * i), 8).compare(expected, Qt::CaseInsensitive) == 0)
        (*carried)[group[i]] = true;
    }
  }
  TOdbcSessionCharacters learnt;
  learnt.charset_ = charset;
  learnt.carried_ = std::move(carried);
  return learnt;
}

qsizetype TOdbcSessionCharacters::FirstNotCarried(QStringView text) const {
  if (!carried_) return -1;
  const std::vector<bool>& carried = *carried_;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!carried[text[i].unicode()]) return i;
  }
  return -1;
}

QString TOdbcSessionCharacters::NotCarriedReason(QStringView text, qsizetype at) const {
  char32_t c = text[at].unicode();
  if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
    c = QChar::surrogateToUcs4(text[at], text[at + 1]);
  return QStringLiteral("its character %1 (U+%2) does not reach the server as it is in the session's character set "
                        "%3, to which the ODBC driver converts the statement")
      .arg(at + 1)
      .arg(QStringLiteral("%1").arg(unsigned(c), 4, 16, QChar(u'0')).toUpper())
      .arg(charset_);
}
