#pragma once
// Which characters reach a MySQL-family server as they are through the MariaDB ODBC driver, on a
// session whose character set is not utf8mb4. The driver converts the UTF-16 of a statement's
// text and of each text bound to it into the session's character set with iconv, transliterating
// what the set lacks ("Łódź" arrives as "Lodz", "’" as "'", "Ж" as "?") and failing with "Memory
// allocation error" where the stand-in is longer than the character ("€" as "EUR" in latin1);
// the server then reads those bytes by its own table of the set, which need not be iconv's (the
// server's latin1 reads 0x80 as "€", where iconv's writes U+0080). A character is carried where
// the two together give it back, and the session carries what the round trip through the driver
// and the server shows, learnt once when the connection opens.

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

class TOdbcSessionCharacters {
 public:
  // A session that carries every character: its character set is utf8mb4.
  TOdbcSessionCharacters() = default;

  // The characters that the session of an open ODBC connection carries, whose character set is
  // `charset` (its character_set_client) and takes UTF-8 or not (`utf8Session`, see
  // TOdbcParameters). Learnt from the characters that iconv writes without a stand-in in the
  // character set the driver names for it, checked by the server's reading of them bound as
  // texts; none beyond the Basic Multilingual Plane. Nothing, with the reason in `why`, when the
  // server cannot be asked.
  static std::optional<TOdbcSessionCharacters> Learn(const QSqlDatabase& db, const QString& charset, bool utf8Session,
                                                     QString& why);

  bool CarriesAll() const { return !carried_; }
  const QString& Charset() const { return charset_; }
  // The position of the first UTF-16 unit of the text that the session does not carry as a
  // text bound to a statement, nor in the statement's own text; -1 when it carries all.
  qsizetype FirstNotCarried(QStringView text) const;
  // Why a statement's own text cannot be sent, for the unit at that position.
  QString NotCarriedReason(QStringView text, qsizetype at) const;

 private:
  QString charset_;
  std::shared_ptr<const std::vector<bool>> carried_;  // by UTF-16 unit; none: every character
};
