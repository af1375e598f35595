/*
 * Cuts a SQL statement into typed tokens in one pass from left to right, and holds small helpers
 * for writing SQLite text and refusal messages. A token is built from a kind, a start and a
 * length, so the statement must stay at hand to read its text. Spaces and comments get tokens too,
 * which leaves no gap between neighbours. The text argument decides how double quotes, "#" and NUL
 * characters are read. Input that cannot be split throws, so no partial list comes back.
 */
#include "platform/jet/jet_tokenizer.h"

#include "platform/exception.h"
#include "platform/jet/jet_date_serial.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsWordStart(QChar c) { return JetIsWordStart(c); }
bool IsWordChar(QChar c) { return JetIsWordChar(c); }
bool IsSpace(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
  return c.isSpace();
}
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

[[noreturn]] void Refuse(const QString& reason, const QString& sql) { throw Exception(JetRefusalMessage(reason, sql)); }

}  // namespace

bool JetIsWordStart(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return IsAsciiLetter(u) || u == u'_';
  return c.isLetter();
}

bool JetIsWordChar(QChar c) {
  const char16_t u = c.unicode();
  // Among ASCII characters, digits and "$" may continue a word but not begin one: Left$ is one
  // word, while 1a splits into a number and a word.
  if (u < 0x80) return IsAsciiLetter(u) || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$';
  return c.isLetterOrNumber();
}

QString JetNoDateReason(const QString& text) {
  return QStringLiteral("'%1' is no date for a date column (Data type mismatch)").arg(text);
}

bool JetSqliteTextHoldsComment(QStringView sql) {
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      // A doubled quote stands for one; a bracketed name ends at its first "]".
      const QChar close = c == u'[' ? QChar(u']') : c;
      ++i;
      while (i < n && sql[i] != close) ++i;
      // The loop's own ++i steps over the closing mark. A doubled quote thus closes one quoted
      // part and opens the next at once, so the dashes in 'a''--' are still skipped.
      continue;
    }
    if (i + 1 < n && ((c == u'-' && sql[i + 1] == u'-') || (c == u'/' && sql[i + 1] == u'*'))) return true;
  }
  return false;
}

// Guards only the seam: "5-" followed by "-3" becomes "5- -3", because SQLite would read "--" as
// the start of a comment.
void JetAppendSqlite(QString& out, QStringView piece) {
  if (!out.isEmpty() && !piece.isEmpty() &&
      ((out.back() == u'-' && piece.front() == u'-') || (out.back() == u'/' && piece.front() == u'*'))) {
    out += u' ';
  }
  out += piece;
}

// Seventeen significant digits let a finite double be read back exactly; 0.1 is written as
// 0.10000000000000001.
QString JetNumberLiteral(double value) { return QString::number(value, 'g', 17); }

QString JetRefusalMessage(const QString& reason, const QString& sql) {
  QString shown = sql;
  shown.replace(QChar(0), QLatin1String("\\0"));
  // One arg call with both texts keeps a "%2" inside the reason from being replaced by the
  // statement.
  return QStringLiteral("Statement cannot be run on the Access database (%1): %2").arg(reason, shown);
}

std::vector<TJetToken> TokenizeJetSql(const QString& sql, TJetSqlText text) {
  const bool jet = text == TJetSqlText::Access;
  if (jet) {
    const qsizetype nul = sql.indexOf(QChar(0));
    if (nul >= 0) Refuse(QStringLiteral("a NUL character at position %1").arg(nul + 1), sql);
  }
  std::vector<TJetToken> tokens;
  tokens.reserve(sql.size() / 3 + 4);
  const int n = static_cast<int>(sql.size());
  const QChar* s = sql.constData();
  int i = 0;
  auto unterminated = [&](const char* what) { Refuse(QStringLiteral("unterminated %1").arg(QLatin1String(what)), sql); };
  // Starts with i on the opening quote and leaves it just past the closing one; 'it''s' moves i by
  // 7, its doubled quote kept as written. The s[i] read relies on unterminated throwing at the end
  // of the text.
  auto quoted = [&](QChar q, const char* what) {
    ++i;
    while (true) {
      if (i >= n) unterminated(what);
      if (s[i] == q) {
        if (i + 1 < n && s[i + 1] == q) {
          i += 2;
          continue;
        }
        ++i;
        return;
      }
      ++i;
    }
  };
  while (i < n) {
    const int start = i;
    const QChar c = s[i];
    if (IsSpace(c)) {
      while (i < n && IsSpace(s[i])) ++i;
      tokens.push_back({TJetToken::Space, start, i - start});
    } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      tokens.push_back({TJetToken::Comment, start, i - start});
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) unterminated("comment");
      i = static_cast<int>(end) + 2;
      tokens.push_back({TJetToken::Comment, start, i - start});
    } else if (c == u'\'' || (c == u'"' && jet)) {
      quoted(c, "string literal");
      tokens.push_back({TJetToken::String, start, i - start});
    } else if (c == u'"' || c == u'`') {
      quoted(c, "name");
      tokens.push_back({TJetToken::Name, start, i - start});
    } else if (c == u'[') {
      const qsizetype end = sql.indexOf(u']', i + 1);
      if (end < 0) unterminated("bracketed name");
      i = static_cast<int>(end) + 1;
      tokens.push_back({TJetToken::Name, start, i - start});
    } else if (c == u'#' && jet) {
      // A date literal lies between two "#" on one line. "#" before a letter that closes no
      // date is a SQL Server temporary-table name, which the Access database does not have.
      qsizetype end = sql.indexOf(u'#', i + 1);
      const qsizetype line = sql.indexOf(u'\n', i + 1);
      if (line >= 0 && end > line) end = -1;
      double serial = 0;
      // Only text that begins like a word is tested as a date here; #99/99/2020# becomes a Date
      // token, and its reader must judge it. The end < 0 test comes first because without a
      // closing "#" there is no length to cut.
      if (i + 1 < n && IsWordStart(s[i + 1]) &&
          (end < 0 || !JetTextToDateSerial(sql.mid(i + 1, end - i - 1), serial))) {
        int w = i + 1;
        while (w < n && IsWordChar(s[w])) ++w;
        Refuse(QStringLiteral("%1 is no date literal, and a name beginning with # is a temporary table of SQL Server, "
                              "which the Access database does not have")
                   .arg(sql.mid(i, w - i)),
               sql);
      }
      if (end < 0) unterminated("date literal");
      i = static_cast<int>(end) + 1;
      tokens.push_back({TJetToken::Date, start, i - start});
    } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(s[i + 1]))) {
      while (i < n && IsDigit(s[i])) ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        // j looks ahead so that i moves only once a digit completes the exponent: 2e+5 is one
        // number, while 2e+x gives 2, e, + and x.
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && IsDigit(s[j])) {
          i = j;
          while (i < n && IsDigit(s[i])) ++i;
        }
      }
      tokens.push_back({TJetToken::Number, start, i - start});
    } else if (IsWordStart(c)) {
      while (i < n && IsWordChar(s[i])) ++i;
      tokens.push_back({TJetToken::Word, start, i - start});
    } else if ((c == u':' || c == u'?') && i + 1 < n && IsWordStart(s[i + 1])) {
      i += 1;
      while (i < n && IsWordChar(s[i])) ++i;
      tokens.push_back({TJetToken::Parameter, start, i - start});
    } else if (c == u'@') {
      ++i;
      if (i < n && s[i] == u'@') ++i;
      while (i < n && IsWordChar(s[i])) ++i;
      tokens.push_back({TJetToken::Variable, start, i - start});
    } else {
      ++i;
      if (i < n) {
        const QChar d = s[i];
        // Only <=, <>, >=, != and || join two characters; anything else that gets here becomes a
        // symbol of one character, whether or not it has a meaning in SQL.
        if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=') || (c == u'!' && d == u'=') ||
            (c == u'|' && d == u'|')) {
          ++i;
        }
      }
      tokens.push_back({TJetToken::Symbol, start, i - start});
    }
  }
  return tokens;
}
