#include "platform/mysql_session.h"

#include <dlfcn.h>

#include <QStringList>

#include <limits>
#include <vector>

namespace {

// A word of a statement as the server reads it: a name (with its "@" and "." parts; a
// backquoted name without its quotes) or a sign, with the depth of parentheses it stands at.
struct TStatementToken {
  QString text;
  bool name;
  int depth;
  bool Is(const char* word) const { return name && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
};

// The tokens of the statement that the text starts with, up to its first ";", at most `most` of
// them; comments and blanks separate them.
std::vector<TStatementToken> StatementTokens(const QString& sql, const TSqlTextReading& reading, std::size_t most) {
  std::vector<TStatementToken> tokens;
  TSqlTextScanner s(sql, reading);
  int depth = 0;
  bool inName = false;
  while (tokens.size() < most && s.Next()) {
    if (s.Kind() == TSqlTextScanner::Quoted) {
      if (s.Char() == u'`') {
        QString name = sql.mid(s.Begin() + 1, s.End() - s.Begin() - 2).replace(QLatin1String("``"), QLatin1String("`"));
        if (inName && tokens.back().text.endsWith(u'.'))
          tokens.back().text += name;
        else
          tokens.push_back({name, true, depth});
      } else {
        tokens.push_back({QStringLiteral("'"), false, depth});
      }
      inName = false;
      continue;
    }
    if (s.Kind() != TSqlTextScanner::Word) {
      inName = false;
      continue;
    }
    const QChar c = s.Char();
    if (c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'@' || c == u'.') {
      if (inName)
        tokens.back().text += c;
      else
        tokens.push_back({QString(c), true, depth});
      inName = true;
      continue;
    }
    inName = false;
    if (c.isSpace()) continue;
    if (c == u';') break;
    if (c == u')') --depth;
    tokens.push_back({QString(c), false, depth});
    if (c == u'(') ++depth;
  }
  return tokens;
}

// Whether a statement that starts at tokens[at] runs statements that its text does not show.
bool RunsHiddenStatements(const std::vector<TStatementToken>& tokens, std::size_t at) {
  if (at >= tokens.size()) return false;
  const TStatementToken& first = tokens[at];
  const TStatementToken* second = at + 1 < tokens.size() ? &tokens[at + 1] : nullptr;
  if (first.Is("EXECUTE") || (first.Is("BEGIN") && second && second->Is("NOT"))) return true;
  for (const char* compound : {"IF", "CASE", "LOOP", "REPEAT", "WHILE", "FOR"}) {
    if (first.Is(compound)) return true;
  }
  // A label before a compound statement.
  return first.name && second && !second->name && second->text == QLatin1String(":") && at + 2 < tokens.size() &&
         RunsHiddenStatements(tokens, at + 2);
}

// The character set that the assignment of a SET statement in tokens[from, to) sets in the
// session, by the name the statement gives it; empty for any other.
QString SessionCharsetAssigned(const std::vector<TStatementToken>& tokens, std::size_t from, std::size_t to) {
  QStringList parts;
  for (std::size_t i = from; i < to; ++i) {
    const TStatementToken& token = tokens[i];
    if (!token.name) {
      if (token.text == QLatin1String("=") || token.text == QLatin1String(":")) break;
      continue;
    }
    // A user variable.
    if (i == from && token.text.startsWith(u'@') && !token.text.startsWith(QLatin1String("@@"))) return QString();
    for (QString part : token.text.split(u'.', Qt::SkipEmptyParts)) {
      while (part.startsWith(u'@')) part.remove(0, 1);
      if (!part.isEmpty()) parts << part.toLower();
    }
  }
  if (parts.contains(QLatin1String("global"))) return QString();
  for (const QString& part : parts) {
    if (part == QLatin1String("names") || part == QLatin1String("charset")) return part.toUpper();
    if (part == QLatin1String("character")) return QStringLiteral("CHARACTER SET");
    for (const char* variable :
         {"character_set_client", "character_set_connection", "character_set_results", "collation_connection"}) {
      if (part == QLatin1String(variable)) return part;
    }
  }
  return QString();
}

TMySqlCharsetChange CharsetChangeIn(const QString& sql, const TSqlTextReading& reading, QString& named) {
  // Most statements tell by their first words.
  std::vector<TStatementToken> tokens = StatementTokens(sql, reading, 4);
  if (tokens.empty()) return TMySqlCharsetChange::None;
  if (!tokens.front().Is("SET"))
    return RunsHiddenStatements(tokens, 0) ? TMySqlCharsetChange::MayChange : TMySqlCharsetChange::None;
  tokens = StatementTokens(sql, reading, std::numeric_limits<std::size_t>::max());
  // The assignments of SET, or of SET STATEMENT up to its FOR, after which a statement follows.
  const bool statement = tokens.size() > 1 && tokens[1].Is("STATEMENT");
  std::size_t from = statement ? 2 : 1;
  for (std::size_t i = from; i <= tokens.size(); ++i) {
    const bool last = i == tokens.size();
    const bool comma = !last && tokens[i].depth == 0 && !tokens[i].name && tokens[i].text == QLatin1String(",");
    const bool forStatement = !last && statement && tokens[i].depth == 0 && tokens[i].Is("FOR");
    if (!last && !comma && !forStatement) continue;
    named = SessionCharsetAssigned(tokens, from, i);
    if (!named.isEmpty()) return TMySqlCharsetChange::Changes;
    if (forStatement) {
      if (RunsHiddenStatements(tokens, i + 1)) return TMySqlCharsetChange::MayChange;
      if (i + 1 < tokens.size() && tokens[i + 1].Is("SET")) {
        from = i + 2;
        continue;
      }
      return TMySqlCharsetChange::None;
    }
    from = i + 1;
  }
  return TMySqlCharsetChange::None;
}

}  // namespace

TMySqlCharsetChange MySqlCharsetChange(const QString& sql, const TSqlTextReading& reading, QString& named) {
  TMySqlCharsetChange change = TMySqlCharsetChange::None;
  for (const TSqlTextReading& one : EveryMySqlServerReading(sql, reading, true)) {
    QString name;
    const TMySqlCharsetChange found = CharsetChangeIn(sql, one, name);
    if (found == TMySqlCharsetChange::Changes) {
      named = name;
      return found;
    }
    if (found == TMySqlCharsetChange::MayChange) change = found;
  }
  return change;
}

QString TMySqlSessionCharset::Query() {
  return QStringLiteral("SELECT @@SESSION.character_set_client, @@SESSION.character_set_connection, "
                        "@@SESSION.character_set_results, @@SESSION.collation_connection");
}

QString TMySqlSessionCharset::SetStatement() const {
  // The collation sets the connection's character set with it.
  return QStringLiteral("SET SESSION character_set_client = '%1', character_set_results = %2, "
                        "collation_connection = '%3'")
      .arg(client, results.isEmpty() ? QStringLiteral("NULL") : u'\'' + results + u'\'', collation);
}

QString MySqlSessionSetUpStatement() {
  return QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_BACKSLASH_ESCAPES')");
}

namespace {

using TGetPrivateProfileString = int (*)(const char*, const char*, const char*, char*, int, const char*);

// A value of the ODBC set-up files as the driver manager's installer library reads them
// (odbc.ini for a data source, odbcinst.ini for a driver); empty where there is none.
QString OdbcProfileValue(const QString& section, const char* key, const char* file) {
  static const auto profile = [] {
    void* library = dlopen("libodbcinst.so.2", RTLD_LAZY);
    return library ? reinterpret_cast<TGetPrivateProfileString>(dlsym(library, "SQLGetPrivateProfileString")) : nullptr;
  }();
  if (!profile || section.isEmpty()) return QString();
  char value[1024] = {};
  const int length = profile(section.toUtf8().constData(), key, "", value, sizeof value, file);
  return length > 0 ? QString::fromUtf8(value, qMin<int>(length, sizeof value - 1)).trimmed() : QString();
}

}  // namespace

QString OdbcSessionSetUpItem(const TADOConnectionString& cs) {
  if (cs.Has(QStringLiteral("INITSTMT"))) return QString();
  const QString dsn = cs.Value(QStringLiteral("DSN"));
  QString driver = cs.Value(QStringLiteral("Driver"));
  if (driver.startsWith(u'{') && driver.endsWith(u'}')) driver = driver.mid(1, driver.size() - 2);
  if (driver.isEmpty()) driver = OdbcProfileValue(dsn, "Driver", "odbc.ini");
  const QString file = driver.contains(u'/') ? driver : OdbcProfileValue(driver, "Driver", "odbcinst.ini");
  if (!file.section(u'/', -1).contains(QLatin1String("maodbc"), Qt::CaseInsensitive)) return QString();
  if (!OdbcProfileValue(dsn, "INITSTMT", "odbc.ini").isEmpty()) return QString();
  return QStringLiteral(";INITSTMT={") + MySqlSessionSetUpStatement() + u'}';
}
