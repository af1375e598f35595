#include "platform/mysql_session.h"

#include "platform/connection_text.h"

#include <dlfcn.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/sql_literal.h"

namespace {

// A word of a statement as the server reads it: a name (with its "@" and "." parts; a
// backquoted name without its quotes) or a sign, with the depth of parentheses it stands at.
struct TStatementToken {
  QString text;
  bool name;
  int depth;
  qsizetype end;        // where it ends in the text
  bool quoted = false;  // a name of which a part is backquoted
  bool Is(const char* word) const {
    return name && !quoted && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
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
        if (inName && tokens.back().text.endsWith(u'.')) {
          tokens.back().text += name;
          tokens.back().end = s.End();
          tokens.back().quoted = true;
        } else {
          tokens.push_back({name, true, depth, s.End(), true});
        }
      } else {
        tokens.push_back({QStringLiteral("'"), false, depth, s.End()});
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
      if (inName) {
        tokens.back().text += c;
        tokens.back().end = s.End();
      } else {
        tokens.push_back({QString(c), true, depth, s.End()});
      }
      inName = true;
      continue;
    }
    inName = false;
    if (c.isSpace()) continue;
    if (c == u';') break;
    if (c == u')') --depth;
    tokens.push_back({QString(c), false, depth, s.End()});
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

// The words after which a name before "(" names a table, an index, a view or a routine being made,
// or a common table expression with its columns, and calls nothing.
constexpr const char* kNamesBeforeTheirColumns[] = {"DELAYED",    "EXISTS",       "FUNCTION",  "HIGH_PRIORITY",
                                                    "IGNORE",     "INDEX",        "INSERT",    "INTO",
                                                    "KEY",        "LOW_PRIORITY", "PROCEDURE", "RECURSIVE",
                                                    "REFERENCES", "REPLACE",      "TABLE",     "VIEW",
                                                    "WITH"};

// The first words of statements that define things.
constexpr const char* kDefinitions[] = {"ALTER", "CREATE", "DROP", "RENAME", "TRUNCATE"};

bool IsNameCharacter(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80)
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$';
  return c.isLetterOrNumber();
}

// Whether the word, in upper case, is one of the words, which are in upper case and in the order
// of their bytes.
template <std::size_t N>
bool IsOneOf(QStringView word, const char* const (&words)[N]) {
  char upper[64];
  if (word.isEmpty() || word.size() >= qsizetype(sizeof upper)) return false;
  for (qsizetype i = 0; i < word.size(); ++i) {
    const char16_t c = word[i].unicode();
    if (c >= 0x80) return false;
    upper[i] = static_cast<char>(c >= u'a' && c <= u'z' ? c - 0x20 : c);
  }
  upper[word.size()] = '\0';
  return std::binary_search(std::begin(words), std::end(words), static_cast<const char*>(upper),
                            [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

// Whether a name before "(", with the word before it, may call a stored function: not where it is
// a variable or a number, nor where it is a name unquoted and without a database that
// MySqlNeverCallsAStoredFunction knows, nor where it names a table or the like
// (kNamesBeforeTheirColumns).
bool NameMayCall(QStringView name, bool quoted, QStringView before) {
  if (name.startsWith(u'@') || (!quoted && !name.isEmpty() && name.front().isDigit())) return false;
  if (!quoted && !name.contains(u'.') && MySqlNeverCallsAStoredFunction(name)) return false;
  return !IsOneOf(before, kNamesBeforeTheirColumns);
}

// Whether the text holds the mark of a comment anywhere ("--", "#", "/*"), in a literal too.
bool HoldsCommentMark(QStringView text) {
  if (text.contains(u'#')) return true;
  for (const char16_t first : {u'-', u'/'}) {
    const char16_t second = first == u'-' ? u'-' : u'*';
    for (qsizetype at = text.indexOf(QChar(first)); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QChar(first), at + 1)) {
      if (text[at + 1] == second) return true;
    }
  }
  return false;
}

// Whether the text, read as it stands, may call a stored function: false only where no name before
// a "(" may call one, wherever a "(" stands (in a literal too), and no comment may stand between a
// name and its "(" (a "(" after "/" or on a line of its own, where the text holds a comment). Most
// statements are told by this alone.
bool TextMayCallStoredFunction(QStringView sql) {
  auto nameCharacter = [](QChar c) { return IsNameCharacter(c) || c == u'.' || c == u'@'; };
  int comments = -1;  // whether the text holds a comment mark; -1 where not yet asked
  for (qsizetype at = sql.indexOf(u'('); at >= 0; at = sql.indexOf(u'(', at + 1)) {
    qsizetype end = at;
    bool newLine = false;
    for (; end > 0 && sql[end - 1].isSpace(); --end)
      newLine = newLine || sql[end - 1] == u'\n' || sql[end - 1] == u'\r';
    if (end > 0 && sql[end - 1] == u'`') return true;
    if (newLine || (end > 0 && sql[end - 1] == u'/')) {
      if (comments < 0) comments = HoldsCommentMark(sql) ? 1 : 0;
      if (comments) return true;
    }
    qsizetype begin = end;
    while (begin > 0 && nameCharacter(sql[begin - 1])) --begin;
    if (begin == end) continue;
    if (begin > 0 && sql[begin - 1] == u'`') return true;
    qsizetype beforeEnd = begin;
    newLine = false;
    for (; beforeEnd > 0 && sql[beforeEnd - 1].isSpace(); --beforeEnd)
      newLine = newLine || sql[beforeEnd - 1] == u'\n' || sql[beforeEnd - 1] == u'\r';
    qsizetype beforeBegin = beforeEnd;
    while (beforeBegin > 0 && nameCharacter(sql[beforeBegin - 1])) --beforeBegin;
    if (!NameMayCall(sql.mid(begin, end - begin), false, sql.mid(beforeBegin, beforeEnd - beforeBegin))) {
      // The word before may end a line comment, and name nothing.
      if (!newLine || beforeBegin == beforeEnd || !NameMayCall(sql.mid(begin, end - begin), false, QStringView()))
        continue;
      if (comments < 0) comments = HoldsCommentMark(sql) ? 1 : 0;
      if (!comments) continue;
    }
    return true;
  }
  return false;
}

// Whether the statement that the text starts with, read as the server reads it, may call a stored
// function: a name before "(" that may call one (NameMayCall). In a statement that defines
// something (`definition`), only a SELECT runs, which may fill a table it makes; the body of a
// routine, trigger, event or view that it makes does not.
bool MayCallStoredFunction(const QString& sql, const TSqlTextReading& reading, bool definition) {
  TSqlTextScanner s(sql, reading);
  // The last name of the statement's own words, and the word before it, where they stand right
  // before the piece under way (comments and blanks apart).
  qsizetype nameBegin = -1, nameEnd = -1, beforeBegin = -1, beforeEnd = -1;
  bool quoted = false, inName = false, afterName = false;
  bool running = !definition;
  auto endName = [&] {
    if (!inName) return true;
    inName = false;
    if (running || quoted) return true;
    const QStringView word = QStringView(sql).mid(nameBegin, nameEnd - nameBegin);
    static constexpr const char* kBodies[] = {"EVENT", "FUNCTION", "PACKAGE", "PROCEDURE", "TRIGGER", "VIEW"};
    if (IsOneOf(word, kBodies)) return false;
    running = word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
    return true;
  };
  auto startName = [&](qsizetype begin, qsizetype end, bool backquoted) {
    if (afterName) {
      beforeBegin = quoted ? -1 : nameBegin;
      beforeEnd = quoted ? -1 : nameEnd;
    } else {
      beforeBegin = beforeEnd = -1;
    }
    nameBegin = begin;
    nameEnd = end;
    quoted = backquoted;
    afterName = true;
  };
  while (s.Next()) {
    const QChar c = s.Char();
    if (s.Kind() == TSqlTextScanner::Quoted) {
      if (!endName()) return false;
      if (c == u'`' && afterName && nameEnd == s.Begin() && sql[nameEnd - 1] == u'.') {
        nameEnd = s.End();
        quoted = true;
      } else if (c == u'`') {
        startName(s.Begin(), s.End(), true);
      } else {
        afterName = false;
      }
      continue;
    }
    if (s.Kind() != TSqlTextScanner::Word) {
      if (!endName()) return false;
      continue;
    }
    if (IsNameCharacter(c) || c == u'.' || c == u'@') {
      if (inName || (afterName && quoted && nameEnd == s.Begin() && c == u'.')) {
        nameEnd = s.End();
      } else {
        if (!endName()) return false;
        startName(s.Begin(), s.End(), false);
      }
      inName = true;
      continue;
    }
    if (!endName()) return false;
    if (c.isSpace()) continue;
    if (c == u';') break;
    if (c == u'(' && afterName && running &&
        NameMayCall(QStringView(sql).mid(nameBegin, nameEnd - nameBegin), quoted,
                    beforeBegin < 0 ? QStringView() : QStringView(sql).mid(beforeBegin, beforeEnd - beforeBegin)))
      return true;
    afterName = false;
  }
  return false;
}

// Whether the statement at tokens[at] runs a stored procedure, or statements its text does not show.
bool RunsRoutineStatements(const std::vector<TStatementToken>& tokens, std::size_t at) {
  return at < tokens.size() && (tokens[at].Is("CALL") || RunsHiddenStatements(tokens, at));
}

// The first words of the statements that return rows whatever follows them, in the order of their
// bytes.
constexpr const char* kRowStatements[] = {"ANALYZE",  "CACHE",   "CALL",    "CHECK",  "CHECKSUM", "DESC",
                                          "DESCRIBE", "EXECUTE", "EXPLAIN", "HELP",   "OPTIMIZE", "REPAIR",
                                          "SELECT",   "SHOW",    "TABLE",   "VALUES", "WITH"};

// The first words of the statements that return rows only with some words further on.
constexpr const char* kRowStatementsByLaterWords[] = {"ALTER",   "DELETE", "HANDLER", "INSERT",
                                                      "REPLACE", "SET",    "UPDATE"};

// Whether the text holds `upper`, letters in upper case, in any case: where it holds none of
// their ASCII letters, it is told by a look at every eighth or so of its characters.
bool HoldsInAnyCase(QStringView text, QLatin1StringView word) {
  const char* const upper = word.data();
  const qsizetype n = word.size();
  if (n == 0 || text.size() < n) return n == 0;
  // How far the word may move on from where its last letter stood on a character (Horspool).
  std::array<unsigned char, 128> shift;
  shift.fill(static_cast<unsigned char>(n));
  for (qsizetype i = 0; i + 1 < n; ++i) shift[static_cast<unsigned char>(upper[i])] = static_cast<unsigned char>(n - 1 - i);
  auto folded = [](QChar c) { return c >= u'a' && c <= u'z' ? char16_t(c.unicode() - 0x20) : c.unicode(); };
  for (qsizetype at = 0; at + n <= text.size();) {
    const char16_t last = folded(text[at + n - 1]);
    if (last == char16_t(upper[n - 1])) {
      qsizetype i = 0;
      while (i + 1 < n && folded(text[at + i]) == char16_t(upper[i])) ++i;
      if (i + 1 == n) return true;
    }
    at += last < 128 ? shift[last] : n;
  }
  return false;
}

// The first words of the statements that write rows, in the order of their bytes.
constexpr const char* kWritesRows[] = {"DELETE", "INSERT", "REPLACE", "UPDATE"};

bool WritesRows(const TStatementToken& token) { return token.name && !token.quoted && IsOneOf(token.text, kWritesRows); }

// Where the statement at tokens[at] starts after its opening parentheses.
std::size_t AfterParentheses(const std::vector<TStatementToken>& tokens, std::size_t at) {
  while (at < tokens.size() && !tokens[at].name && tokens[at].text == QLatin1String("(")) ++at;
  return at;
}

// The first word of the token, without a variable or a number glued to it (SELECT@@version,
// SELECT.5).
QStringView FirstWordOf(const TStatementToken& token) {
  QStringView word = token.text;
  for (qsizetype i = 0; i < word.size(); ++i) {
    if (word[i] == u'@' || word[i] == u'.') return word.first(i);
  }
  return word;
}

// Whether the statement at tokens[at], after its opening parentheses, may return rows, where
// `tokens` holds the whole statement: one of kRowStatements, a compound statement (EXECUTE among
// them), XA RECOVER, LOAD INDEX, HANDLER … READ, ALTER … ANALYZE, CHECK, OPTIMIZE or REPAIR
// PARTITION, an INSERT, REPLACE, DELETE or UPDATE with RETURNING, or SET STATEMENT … FOR one of
// them.
bool MayReturnRowsAt(const std::vector<TStatementToken>& tokens, std::size_t at) {
  at = AfterParentheses(tokens, at);
  if (at >= tokens.size()) return false;
  const TStatementToken& first = tokens[at];
  if ((first.name && !first.quoted && IsOneOf(FirstWordOf(first), kRowStatements)) || RunsHiddenStatements(tokens, at))
    return true;
  const TStatementToken* second = at + 1 < tokens.size() ? &tokens[at + 1] : nullptr;
  auto anyAfter = [&](auto&& found) {
    for (std::size_t i = at + 1; i < tokens.size(); ++i) {
      if (found(tokens[i], i + 1 < tokens.size() ? &tokens[i + 1] : nullptr)) return true;
    }
    return false;
  };
  if (first.Is("XA")) return second && second->Is("RECOVER");
  if (first.Is("LOAD")) return second && second->Is("INDEX");
  if (first.Is("HANDLER"))
    return anyAfter([](const TStatementToken& t, const TStatementToken*) { return t.Is("READ"); });
  if (first.Is("ALTER")) {
    return anyAfter([](const TStatementToken& t, const TStatementToken* next) {
      return next && next->Is("PARTITION") && (t.Is("ANALYZE") || t.Is("CHECK") || t.Is("OPTIMIZE") || t.Is("REPAIR"));
    });
  }
  if (first.Is("SET")) {
    if (!second || !second->Is("STATEMENT")) return false;
    for (std::size_t i = at + 2; i < tokens.size(); ++i) {
      if (tokens[i].depth == first.depth && tokens[i].Is("FOR")) return MayReturnRowsAt(tokens, i + 1);
    }
    return false;
  }
  return WritesRows(first) &&
         anyAfter([](const TStatementToken& t, const TStatementToken*) { return t.Is("RETURNING"); });
}

// Whether the statement that the text starts with, read in that way, may return rows
// (MayReturnRowsAt). Most statements tell it by their first words; one whose later words decide is
// read whole.
bool MayReturnRowsIn(const QString& sql, const TSqlTextReading& reading) {
  constexpr std::size_t kFirstWords = 6;
  std::vector<TStatementToken> tokens = StatementTokens(sql, reading, kFirstWords);
  const std::size_t at = AfterParentheses(tokens, 0);
  if (tokens.size() == kFirstWords &&
      (at + 4 > tokens.size() || (tokens[at].name && !tokens[at].quoted &&
                                  IsOneOf(tokens[at].text, kRowStatementsByLaterWords) && !MayReturnRowsAt(tokens, at))))
    tokens = StatementTokens(sql, reading, std::numeric_limits<std::size_t>::max());
  return MayReturnRowsAt(tokens, 0);
}

// The variable of the session that the assignment of a SET statement in tokens[from, to) sets, in
// lower case ("sql_mode", "character_set_client", …), or NAMES, CHARSET or CHARACTER SET; empty
// for a user variable and a GLOBAL one.
QString SessionVariableAssigned(const std::vector<TStatementToken>& tokens, std::size_t from, std::size_t to) {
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
    for (const char* variable : {"character_set_client", "character_set_connection", "character_set_results",
                                 "collation_connection", "sql_mode"}) {
      if (part == QLatin1String(variable)) return part;
    }
  }
  return QString();
}

TMySqlSessionChange SessionChangeIn(const QString& sql, const TSqlTextReading& reading, bool mayCall, QString& named,
                                    bool& ownSqlMode, qsizetype& assignmentsEnd) {
  // Most statements tell by their first words, and by their names before "(".
  std::vector<TStatementToken> tokens = StatementTokens(sql, reading, 4);
  if (tokens.empty()) return TMySqlSessionChange::None;
  auto calls = [&](bool definition) { return mayCall && MayCallStoredFunction(sql, reading, definition); };
  if (!tokens.front().Is("SET")) {
    if (RunsRoutineStatements(tokens, 0)) return TMySqlSessionChange::MayChange;
    const TStatementToken& first = tokens.front();
    return mayCall && calls(first.name && !first.quoted && IsOneOf(first.text, kDefinitions))
               ? TMySqlSessionChange::MayChange
               : TMySqlSessionChange::None;
  }
  tokens = StatementTokens(sql, reading, std::numeric_limits<std::size_t>::max());
  // The assignments of SET, or of SET STATEMENT up to its FOR, after which a statement follows;
  // those of SET STATEMENT hold for that statement alone.
  bool statement = tokens.size() > 1 && tokens[1].Is("STATEMENT");
  bool mayChange = false;
  bool ownCharacterSet = false;
  std::size_t from = statement ? 2 : 1;
  for (std::size_t i = from; i <= tokens.size(); ++i) {
    const bool last = i == tokens.size();
    const bool comma = !last && tokens[i].depth == 0 && !tokens[i].name && tokens[i].text == QLatin1String(",");
    const bool forStatement = !last && statement && tokens[i].depth == 0 && tokens[i].Is("FOR");
    if (!last && !comma && !forStatement) continue;
    const QString variable = SessionVariableAssigned(tokens, from, i);
    if (variable == QLatin1String("sql_mode")) {
      (statement ? ownSqlMode : mayChange) = true;
    } else if (!variable.isEmpty()) {
      // A SET of the session's character sets is looked at after it ran; one that holds for the
      // statement alone is asked about before, as the statement's own rows come back in it.
      if (statement && !ownCharacterSet) named = variable;
      (statement ? ownCharacterSet : mayChange) = true;
    }
    if (forStatement) {
      if (ownCharacterSet) {
        assignmentsEnd = tokens[i].end;
        return TMySqlSessionChange::OwnCharacterSet;
      }
      if (i + 1 < tokens.size() && tokens[i + 1].Is("SET")) {
        statement = false;
        from = i + 2;
        continue;
      }
      return mayChange || RunsRoutineStatements(tokens, i + 1) || calls(false) ? TMySqlSessionChange::MayChange
                                                                              : TMySqlSessionChange::None;
    }
    from = i + 1;
  }
  // A SET STATEMENT without its FOR is no statement the server runs.
  if (ownCharacterSet) {
    assignmentsEnd = -1;
    return TMySqlSessionChange::OwnCharacterSet;
  }
  // The values of a SET may call stored functions.
  return mayChange || calls(false) ? TMySqlSessionChange::MayChange : TMySqlSessionChange::None;
}

// The names that, written unquoted before "(", never call a stored function on MariaDB 10.11, in
// the order of their bytes: those of the server's own functions (information_schema.SQL_FUNCTIONS)
// and the words of its grammar (information_schema.KEYWORDS) before which "(" with none to three
// arguments calls no function of that name that CREATE FUNCTION made, as the server answered.
constexpr const char* kNoStoredFunction[] = {
    "ABS", "ACCESSIBLE", "ACOS", "ADD", "ADDDATE", "ADDTIME", "ADD_MONTHS", "AES_DECRYPT", "AES_ENCRYPT",
    "ALL", "ALTER", "ANALYZE", "AND", "ANY", "AS", "ASC", "ASCII", "ASENSITIVE", "ASIN", "ATAN", "ATAN2",
    "AVG", "BACKUP", "BEFORE", "BEGIN", "BENCHMARK", "BETWEEN", "BIGINT", "BIN", "BINARY", "BINLOG",
    "BINLOG_GTID_POS", "BIT", "BIT_AND", "BIT_COUNT", "BIT_LENGTH", "BIT_OR", "BIT_XOR", "BLOB", "BOOL",
    "BOOLEAN", "BOTH", "BY", "BYTE", "CACHE", "CALL", "CASCADE", "CASE", "CAST", "CEIL", "CEILING", "CHANGE",
    "CHAR", "CHARACTER", "CHARACTER_LENGTH", "CHARSET", "CHAR_LENGTH", "CHECK", "CHECKPOINT", "CHECKSUM",
    "CHR", "CLOB", "CLOSE", "COALESCE", "CODE", "COERCIBILITY", "COLLATE", "COLLATION", "COLUMN", "COLUMN_ADD",
    "COLUMN_CHECK", "COLUMN_CREATE", "COLUMN_DELETE", "COLUMN_EXISTS", "COLUMN_GET", "COLUMN_JSON",
    "COLUMN_LIST", "COMMENT", "COMMIT", "COMPRESS", "COMPRESSED", "CONCAT", "CONCAT_OPERATOR_ORACLE",
    "CONCAT_WS", "CONDITION", "CONNECTION_ID", "CONSTRAINT", "CONTAINS", "CONTINUE", "CONV", "CONVERT",
    "CONVERT_TZ", "COS", "COT", "COUNT", "CRC32", "CRC32C", "CREATE", "CROSS", "CUME_DIST", "CURDATE",
    "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "CURTIME",
    "DATABASE", "DATABASES", "DATE", "DATEDIFF", "DATETIME", "DATE_ADD", "DATE_FORMAT", "DATE_SUB", "DAY",
    "DAYNAME", "DAYOFMONTH", "DAYOFWEEK", "DAYOFYEAR", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE",
    "DAY_SECOND", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE", "DECODE", "DECODE_HISTOGRAM", "DECODE_ORACLE",
    "DEFAULT", "DEGREES", "DELAYED", "DELETE", "DELETE_DOMAIN_ID", "DENSE_RANK", "DESC", "DESCRIBE",
    "DES_DECRYPT", "DES_ENCRYPT", "DETERMINISTIC", "DISTINCT", "DISTINCTROW", "DIV", "DO", "DOUBLE",
    "DO_DOMAIN_IDS", "DROP", "DUAL", "EACH", "ELSE", "ELSEIF", "ELT", "ENCLOSED", "ENCODE", "ENCRYPT", "END",
    "ENUM", "ESCAPED", "EXAMINED", "EXCEPT", "EXCLUDE", "EXECUTE", "EXISTS", "EXIT", "EXP", "EXPLAIN",
    "EXPORT_SET", "EXTRACT", "EXTRACTVALUE", "FALSE", "FETCH", "FIELD", "FIND_IN_SET", "FIRST_VALUE", "FIXED",
    "FLOAT", "FLOAT4", "FLOAT8", "FLOOR", "FLUSH", "FOLLOWING", "FOLLOWS", "FOR", "FORCE", "FOREIGN", "FORMAT",
    "FOUND_ROWS", "FROM", "FROM_BASE64", "FROM_DAYS", "FROM_UNIXTIME", "FULLTEXT", "FUNCTION", "GET",
    "GET_FORMAT", "GET_LOCK", "GLOBAL", "GRANT", "GREATEST", "GROUP", "GROUP_CONCAT", "HANDLER", "HAVING",
    "HELP", "HEX", "HIGH_PRIORITY", "HOST", "HOUR", "HOUR_MICROSECOND", "HOUR_MINUTE", "HOUR_SECOND", "ID",
    "IF", "IFNULL", "IGNORE", "IGNORED", "IGNORE_DOMAIN_IDS", "IN", "INDEX", "INET6_ATON", "INET6_NTOA",
    "INET_ATON", "INET_NTOA", "INFILE", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INSTALL", "INSTR", "INT",
    "INT1", "INT2", "INT3", "INT4", "INT8", "INTEGER", "INTERSECT", "INTERVAL", "INTO", "IS", "ISNULL",
    "IS_FREE_LOCK", "IS_IPV4", "IS_IPV4_COMPAT", "IS_IPV4_MAPPED", "IS_IPV6", "IS_USED_LOCK", "ITERATE",
    "JOIN", "JSON", "JSON_ARRAY", "JSON_ARRAYAGG", "JSON_ARRAY_APPEND", "JSON_ARRAY_INSERT", "JSON_COMPACT",
    "JSON_CONTAINS", "JSON_CONTAINS_PATH", "JSON_DEPTH", "JSON_DETAILED", "JSON_EQUALS", "JSON_EXISTS",
    "JSON_EXTRACT", "JSON_INSERT", "JSON_KEYS", "JSON_LENGTH", "JSON_LOOSE", "JSON_MERGE", "JSON_MERGE_PATCH",
    "JSON_MERGE_PRESERVE", "JSON_NORMALIZE", "JSON_OBJECT", "JSON_OBJECTAGG", "JSON_OVERLAPS", "JSON_PRETTY",
    "JSON_QUERY", "JSON_QUOTE", "JSON_REMOVE", "JSON_REPLACE", "JSON_SEARCH", "JSON_SET", "JSON_TYPE",
    "JSON_UNQUOTE", "JSON_VALID", "JSON_VALUE", "KEY", "KEYS", "KILL", "LAG", "LANGUAGE", "LASTVAL",
    "LAST_DAY", "LAST_INSERT_ID", "LAST_VALUE", "LCASE", "LEAD", "LEADING", "LEAST", "LEAVE", "LEFT", "LENGTH",
    "LENGTHB", "LIKE", "LIMIT", "LINEAR", "LINES", "LN", "LOAD", "LOAD_FILE", "LOCAL", "LOCALTIME",
    "LOCALTIMESTAMP", "LOCATE", "LOCK", "LOG", "LOG10", "LOG2", "LONG", "LONGBLOB", "LONGTEXT", "LOOP",
    "LOWER", "LOW_PRIORITY", "LPAD", "LPAD_ORACLE", "LTRIM", "LTRIM_ORACLE", "MAKEDATE", "MAKETIME",
    "MAKE_SET", "MASTER_DEMOTE_TO_REPLICA", "MASTER_DEMOTE_TO_SLAVE", "MASTER_GTID_WAIT", "MASTER_POS_WAIT",
    "MASTER_SSL_VERIFY_SERVER_CERT", "MATCH", "MAX", "MAXVALUE", "MD5", "MEDIAN", "MEDIUM", "MEDIUMBLOB",
    "MEDIUMINT", "MEDIUMTEXT", "MICROSECOND", "MID", "MIDDLEINT", "MIN", "MINUTE", "MINUTE_MICROSECOND",
    "MINUTE_SECOND", "MOD", "MODIFIES", "MONTH", "MONTHNAME", "NAMES", "NAME_CONST", "NATIONAL", "NATURAL",
    "NATURAL_SORT_KEY", "NCHAR", "NEXTVAL", "NO", "NOT", "NOW", "NO_WRITE_TO_BINLOG", "NTH_VALUE", "NTILE",
    "NULL", "NULLIF", "NUMBER", "NUMERIC", "NVARCHAR", "NVL", "NVL2", "OCT", "OCTET_LENGTH", "OFFSET",
    "OLD_PASSWORD", "ON", "OPEN", "OPTIMIZE", "OPTION", "OPTIONALLY", "OPTIONS", "OR", "ORD", "ORDER",
    "OTHERS", "OUT", "OUTER", "OUTFILE", "OVER", "OVERLAPS", "OWNER", "PAGE_CHECKSUM", "PARSER",
    "PARSE_VCOL_EXPR", "PARTITION", "PASSWORD", "PERCENTILE_CONT", "PERCENTILE_DISC", "PERCENT_RANK", "PERIOD",
    "PERIOD_ADD", "PERIOD_DIFF", "PI", "PORT", "PORTION", "POSITION", "POW", "POWER", "PRECEDES", "PRECEDING",
    "PRECISION", "PREPARE", "PRIMARY", "PROCEDURE", "PURGE", "QUARTER", "QUOTE", "RADIANS", "RAND",
    "RANDOM_BYTES", "RANGE", "RANK", "RAW", "READ", "READS", "READ_WRITE", "REAL", "RECURSIVE", "REFERENCES",
    "REF_SYSTEM_ID", "REGEXP", "REGEXP_INSTR", "REGEXP_REPLACE", "REGEXP_SUBSTR", "RELEASE",
    "RELEASE_ALL_LOCKS", "RELEASE_LOCK", "REMOVE", "RENAME", "REPAIR", "REPEAT", "REPLACE", "REPLACE_ORACLE",
    "REPLICA", "REPLICAS", "REQUIRE", "RESET", "RESIGNAL", "RESTORE", "RESTRICT", "RETURN", "RETURNING",
    "REVERSE", "REVOKE", "RIGHT", "RLIKE", "ROLE", "ROLLBACK", "ROUND", "ROW", "ROWNUM", "ROWS", "ROW_COUNT",
    "ROW_NUMBER", "RPAD", "RPAD_ORACLE", "RTRIM", "RTRIM_ORACLE", "SAVEPOINT", "SCHEMA", "SCHEMAS", "SECOND",
    "SECOND_MICROSECOND", "SECURITY", "SEC_TO_TIME", "SELECT", "SENSITIVE", "SEPARATOR", "SERIAL", "SERVER",
    "SESSION", "SESSION_USER", "SET", "SETVAL", "SFORMAT", "SHA", "SHA1", "SHA2", "SHOW", "SHUTDOWN", "SIGN",
    "SIGNAL", "SIGNED", "SIN", "SLAVE", "SLAVES", "SLEEP", "SMALLINT", "SOCKET", "SOME", "SONAME", "SOUNDEX",
    "SOUNDS", "SPACE", "SPATIAL", "SPECIFIC", "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING",
    "SQL_BIG_RESULT", "SQL_BUFFER_RESULT", "SQL_CACHE", "SQL_CALC_FOUND_ROWS", "SQL_NO_CACHE",
    "SQL_SMALL_RESULT", "SQL_TSI_DAY", "SQL_TSI_HOUR", "SQL_TSI_MINUTE", "SQL_TSI_MONTH", "SQL_TSI_SECOND",
    "SQL_TSI_YEAR", "SQRT", "SSL", "START", "STARTING", "STATS_AUTO_RECALC", "STATS_PERSISTENT",
    "STATS_SAMPLE_PAGES", "STD", "STDDEV", "STDDEV_POP", "STDDEV_SAMP", "STOP", "STORED", "STRAIGHT_JOIN",
    "STRCMP", "STR_TO_DATE", "SUBDATE", "SUBSTR", "SUBSTRING", "SUBSTRING_INDEX", "SUBSTR_ORACLE", "SUBTIME",
    "SUM", "SYSDATE", "SYSTEM_USER", "SYS_GUID", "TABLE", "TAN", "TERMINATED", "TEXT", "THEN", "TIES", "TIME",
    "TIMEDIFF", "TIMESTAMP", "TIMESTAMPADD", "TIMESTAMPDIFF", "TIME_FORMAT", "TIME_TO_SEC", "TINYBLOB",
    "TINYINT", "TINYTEXT", "TO", "TO_BASE64", "TO_CHAR", "TO_DAYS", "TO_SECONDS", "TRAILING", "TRIGGER",
    "TRIM", "TRIM_ORACLE", "TRUE", "TRUNCATE", "UCASE", "UNBOUNDED", "UNCOMPRESS", "UNCOMPRESSED_LENGTH",
    "UNDO", "UNHEX", "UNICODE", "UNINSTALL", "UNION", "UNIQUE", "UNIX_TIMESTAMP", "UNLOCK", "UNSIGNED",
    "UPDATE", "UPDATEXML", "UPGRADE", "UPPER", "USAGE", "USE", "USER", "USING", "UTC_DATE", "UTC_TIME",
    "UTC_TIMESTAMP", "UUID", "UUID_SHORT", "VALUE", "VALUES", "VARBINARY", "VARCHAR", "VARCHAR2",
    "VARCHARACTER", "VARIANCE", "VARYING", "VAR_POP", "VAR_SAMP", "VERSION", "WEEK", "WEEKDAY", "WEEKOFYEAR",
    "WEIGHT_STRING", "WHEN", "WHERE", "WHILE", "WINDOW", "WITH", "WITHIN", "WRAPPER", "WRITE",
    "WSREP_LAST_SEEN_GTID", "WSREP_LAST_WRITTEN_GTID", "WSREP_SYNC_WAIT_UPTO_GTID", "XA", "XOR", "YEAR",
    "YEARWEEK", "YEAR_MONTH", "ZEROFILL",
};

}  // namespace

bool MySqlNeverCallsAStoredFunction(QStringView name) { return IsOneOf(name, kNoStoredFunction); }

bool MySqlStatementMayReturnRows(const QString& sql, const TSqlTextReading& reading) {
  // Most statements begin with their first word, in letters before a blank, which every reading
  // reads alike. Those that make, drop or rename things or grant rights return no rows, nor do
  // those that write rows without RETURNING anywhere in their text, nor ALTER without PARTITION.
  qsizetype end = 0;
  while (end < sql.size() && ((sql[end] >= u'A' && sql[end] <= u'Z') || (sql[end] >= u'a' && sql[end] <= u'z'))) ++end;
  if (end > 0 && end < sql.size() && (sql[end] == u' ' || sql[end] == u'\t' || sql[end] == u'\n' || sql[end] == u'\r')) {
    static constexpr const char* kNoRows[] = {"CREATE", "DROP", "GRANT", "RENAME", "REVOKE"};
    const QStringView word = QStringView(sql).first(end);
    if (IsOneOf(word, kWritesRows)) {
      if (!HoldsInAnyCase(sql, QLatin1StringView("RETURNING"))) return false;
    } else if (IsOneOf(word, kNoRows)) {
      return false;
    }
    if (word.compare(u"ALTER", Qt::CaseInsensitive) == 0 && !HoldsInAnyCase(sql, QLatin1StringView("PARTITION")))
      return false;
  }
  const std::vector<TSqlTextReading> readings = EveryMySqlServerReading(sql, reading, true);
  return std::any_of(readings.begin(), readings.end(),
                     [&](const TSqlTextReading& one) { return MayReturnRowsIn(sql, one); });
}

namespace {

// The words that keep a query from running twice (see MySqlQueryMayRunTwice), in the order of
// their bytes: the server's functions that take or free a lock, wait, move a sequence or read or
// set what the statement before left, and the words that store rows, lock them or count rows
// beyond a LIMIT.
constexpr const char* kRunsOnce[] = {"BENCHMARK",
                                     "FOUND_ROWS",
                                     "GET_LOCK",
                                     "INTO",
                                     "LAST_INSERT_ID",
                                     "LOCK",
                                     "MASTER_GTID_WAIT",
                                     "MASTER_POS_WAIT",
                                     "NEXTVAL",
                                     "PROCEDURE",
                                     "RELEASE_ALL_LOCKS",
                                     "RELEASE_LOCK",
                                     "ROW_COUNT",
                                     "SETVAL",
                                     "SLEEP",
                                     "SQL_CALC_FOUND_ROWS",
                                     "WSREP_SYNC_WAIT_UPTO_GTID"};

bool QueryMayRunTwiceIn(const QString& sql, const TSqlTextReading& reading) {
  const std::vector<TStatementToken> tokens = StatementTokens(sql, reading, std::numeric_limits<std::size_t>::max());
  const std::size_t at = AfterParentheses(tokens, 0);
  if (at >= tokens.size() || !(tokens[at].Is("SELECT") || tokens[at].Is("WITH") || tokens[at].Is("VALUES")))
    return false;
  for (std::size_t i = at; i < tokens.size(); ++i) {
    const TStatementToken& t = tokens[i];
    const TStatementToken* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    if (!t.name) {
      if (t.text == QLatin1String(":") && next && !next->name && next->text == QLatin1String("=")) return false;
      continue;
    }
    if (t.quoted) continue;
    if (IsOneOf(t.text, kRunsOnce)) return false;
    // A WITH before a statement that writes (the function REPLACE or INSERT has its "(").
    if (WritesRows(t) && !(next && !next->name && next->text == QLatin1String("("))) return false;
    if (t.Is("FOR") && next && (next->Is("UPDATE") || next->Is("SHARE"))) return false;
    if (t.Is("VALUE") && next && next->Is("FOR")) return false;
    if (t.text.startsWith(QLatin1String("@@")) &&
        (t.text.contains(QLatin1String("warning_count"), Qt::CaseInsensitive) ||
         t.text.contains(QLatin1String("error_count"), Qt::CaseInsensitive)))
      return false;
  }
  return !(TextMayCallStoredFunction(sql) && MayCallStoredFunction(sql, reading, false));
}

}  // namespace

bool MySqlQueryMayRunTwice(const QString& sql, const TSqlTextReading& reading) {
  const std::vector<TSqlTextReading> readings = EveryMySqlServerReading(sql, reading, true);
  return std::all_of(readings.begin(), readings.end(),
                     [&](const TSqlTextReading& one) { return QueryMayRunTwiceIn(sql, one); });
}

TMySqlSessionChange MySqlSessionChange(const QString& sql, const TSqlTextReading& reading, QString& named,
                                       bool* ownSqlMode, qsizetype* assignmentsEnd) {
  TMySqlSessionChange change = TMySqlSessionChange::None;
  bool own = false;
  bool ownCharacterSet = false;
  qsizetype end = -1;
  const bool mayCall = TextMayCallStoredFunction(sql);
  for (const TSqlTextReading& one : EveryMySqlServerReading(sql, reading, true)) {
    QString name;
    qsizetype at = -1;
    const TMySqlSessionChange found = SessionChangeIn(sql, one, mayCall, name, own, at);
    if (found == TMySqlSessionChange::OwnCharacterSet) {
      // Readings that end the assignments at different places leave no text to ask about.
      end = !ownCharacterSet || at == end ? at : -1;
      if (!ownCharacterSet) named = name;
      ownCharacterSet = true;
    }
    if (found == TMySqlSessionChange::MayChange) change = found;
  }
  if (ownSqlMode) *ownSqlMode = own;
  if (assignmentsEnd) *assignmentsEnd = end;
  return ownCharacterSet ? TMySqlSessionChange::OwnCharacterSet : change;
}

QString TMySqlSessionReading::Query() {
  return QStringLiteral("SELECT @@SESSION.character_set_client, @@SESSION.character_set_connection, "
                        "@@SESSION.character_set_results, @@SESSION.collation_connection, @@SESSION.sql_mode");
}

QString TMySqlSessionCharset::SetStatement() const {
  // The collation sets the connection's character set with it.
  return QStringLiteral("SET SESSION character_set_client = '%1', character_set_results = %2, "
                        "collation_connection = '%3'")
      .arg(client, results.isEmpty() ? QStringLiteral("NULL") : u'\'' + results + u'\'', collation);
}

namespace {

// The modes of an sql_mode that decide how the server reads a literal and gives a text back.
constexpr const char* kReadingModes[] = {"NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "EMPTY_STRING_IS_NULL",
                                         "PAD_CHAR_TO_FULL_LENGTH"};

// The modes of an sql_mode that decide whether the server stores a value as it is given, refuses
// it, or stores it changed without an error (ValueOutcomes).
constexpr const char* kValueModes[] = {"STRICT_TRANS_TABLES",       "STRICT_ALL_TABLES",     "NO_ZERO_IN_DATE",
                                       "ALLOW_INVALID_DATES",       "NO_AUTO_VALUE_ON_ZERO", "TIME_ROUND_FRACTIONAL",
                                       "ERROR_FOR_DIVISION_BY_ZERO"};

bool HasMode(const QString& sqlMode, const char* mode) {
  return sqlMode.split(u',').contains(QLatin1String(mode), Qt::CaseInsensitive);
}

// What the server makes of a value that it cannot store as it is given.
enum class TStored : char { Refused, Whole, Cut, ZeroDate, Null, NextNumber, Rounded, Truncated };

// What a session in that sql_mode stores, as MariaDB 10.11 does, of: a value that its column cannot
// hold (a text too long, a character its character set lacks, a number out of range, a text that
// is no number); a date with a zero month or day; a day that its month does not have; a division
// by zero. Each twice: in a table with transactions or a statement's first row (a strict mode
// refuses them), and in a later row of a statement on a table without transactions (which only
// STRICT_ALL_TABLES refuses). Then a 0 given to an AUTO_INCREMENT column, and a fraction of a
// second beyond the column's. A zero date ('0000-00-00') is stored as it is given or refused.
std::array<TStored, 10> ValueOutcomes(const QString& sqlMode) {
  const bool all = HasMode(sqlMode, "STRICT_ALL_TABLES");
  const bool zeroInDate = HasMode(sqlMode, "NO_ZERO_IN_DATE");
  const bool invalidDates = HasMode(sqlMode, "ALLOW_INVALID_DATES");
  const bool divisionError = HasMode(sqlMode, "ERROR_FOR_DIVISION_BY_ZERO");
  std::array<TStored, 10> stored{};
  std::size_t i = 0;
  for (const bool strict : {all || HasMode(sqlMode, "STRICT_TRANS_TABLES"), all}) {
    stored[i++] = strict ? TStored::Refused : TStored::Cut;
    stored[i++] = !zeroInDate ? TStored::Whole : strict ? TStored::Refused : TStored::ZeroDate;
    stored[i++] = invalidDates ? TStored::Whole : strict ? TStored::Refused : TStored::ZeroDate;
    stored[i++] = strict && divisionError ? TStored::Refused : TStored::Null;
  }
  stored[i++] = HasMode(sqlMode, "NO_AUTO_VALUE_ON_ZERO") ? TStored::Whole : TStored::NextNumber;
  stored[i++] = HasMode(sqlMode, "TIME_ROUND_FRACTIONAL") ? TStored::Rounded : TStored::Truncated;
  return stored;
}

// The modes that tell the two apart, each "with X" or "without X" as `now` has it.
QStringList ModesChanged(const QString& now, const QString& before, const char* const* modes, std::size_t count) {
  QStringList changed;
  for (std::size_t i = 0; i < count; ++i) {
    if (HasMode(now, modes[i]) != HasMode(before, modes[i]))
      changed << (HasMode(now, modes[i]) ? QStringLiteral("with ") : QStringLiteral("without ")) +
                     QLatin1String(modes[i]);
  }
  return changed;
}

}  // namespace

bool TMySqlSessionReading::ModesReadAlike(const TMySqlSessionReading& other) const {
  return std::all_of(std::begin(kReadingModes), std::end(kReadingModes), [&](const char* mode) {
    return HasMode(sqlMode, mode) == HasMode(other.sqlMode, mode);
  });
}

bool TMySqlSessionReading::StoresValuesAsSetUp(const TMySqlSessionReading& setUp) const {
  const std::array<TStored, 10> now = ValueOutcomes(sqlMode);
  const std::array<TStored, 10> before = ValueOutcomes(setUp.sqlMode);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] != TStored::Refused && now[i] != TStored::Whole && now[i] != before[i]) return false;
  }
  return true;
}

bool TMySqlSessionReading::AnsiQuotes() const { return HasMode(sqlMode, "ANSI_QUOTES"); }

bool MySqlStatementKeepsCharacterSets(const QSqlDatabase& db, const QString& assignments,
                                      const TMySqlSessionCharset& charset, QSqlError& error) {
  // SET STATEMENT takes neither stored functions nor subqueries: the look runs nothing of the
  // caller's. Its statement returns no rows, which the MariaDB ODBC driver would not read after a
  // SET (and it would end the process in the next statement).
  QSqlQuery q(db);
  if (!q.exec(assignments + QStringLiteral(" SELECT CONCAT_WS(',', @@character_set_client, @@character_set_connection, "
                                           "IFNULL(@@character_set_results, ''), @@collation_connection) "
                                           "INTO @dovrin_statement_charsets")) ||
      !q.exec(QStringLiteral("SELECT @dovrin_statement_charsets")) || !q.next()) {
    error = q.lastError();
    return false;
  }
  const QStringList sets = q.value(0).toString().split(u',');
  return sets.size() == 4 && TMySqlSessionCharset{sets[0], sets[1], sets[2], sets[3]} == charset;
}

QString MySqlSessionReadingChange(const QSqlDatabase& db, const TMySqlSessionReading& setUp, QString& lastMode) {
  QSqlQuery q(db);
  if (!q.exec(TMySqlSessionReading::Query()) || !q.next())
    return QStringLiteral("the session's reading of texts cannot be learnt: ") + q.lastError().text();
  TMySqlSessionReading now;
  now.charset = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
  now.sqlMode = q.value(4).toString();
  q.finish();
  QStringList changed;
  if (now.charset != setUp.charset) {
    const bool setBack = q.exec(setUp.charset.SetStatement());
    changed << QStringLiteral(
                   "the statement changed the character set of the session (character_set_client %1, "
                   "character_set_connection %2, character_set_results %3, collation_connection %4), in "
                   "which the connection sends its texts and values and reads its results; %5")
                   .arg(now.charset.client, now.charset.connection,
                        now.charset.results.isEmpty() ? QStringLiteral("NULL") : now.charset.results,
                        now.charset.collation,
                        setBack ? QStringLiteral("it was set back to the one the connection was opened with")
                                : QStringLiteral("it could not be set back: ") + q.lastError().text());
  }
  const bool readsAlike = now.ModesReadAlike(setUp);
  const bool storesAlike = now.StoresValuesAsSetUp(setUp);
  if (!readsAlike || !storesAlike) {
    QStringList what;
    if (!readsAlike) {
      what << QStringLiteral(
                  "how the server reads the literals of the connection's statements and gives back their "
                  "texts (%1)")
                  .arg(ModesChanged(now.sqlMode, setUp.sqlMode, kReadingModes, std::size(kReadingModes))
                           .join(QLatin1String(", ")));
    }
    if (!storesAlike) {
      what << QStringLiteral(
                  "whether the server refuses a value that it cannot store as it is given or stores it "
                  "changed without an error (%1)")
                  .arg(ModesChanged(now.sqlMode, setUp.sqlMode, kValueModes, std::size(kValueModes))
                           .join(QLatin1String(", ")));
    }
    const bool setBack = q.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(lastMode));
    changed << QStringLiteral("the statement changed the sql_mode of the session to '%1', which decides %2; %3")
                   .arg(now.sqlMode, what.join(QLatin1String(", and ")),
                        setBack ? QStringLiteral("it was set back to '%1'").arg(lastMode)
                                : QStringLiteral("it could not be set back: ") + q.lastError().text());
  } else {
    lastMode = now.sqlMode;
  }
  return changed.join(QLatin1String("; and "));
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
  if (driver.isEmpty()) driver = OdbcProfileValue(dsn, "Driver", "odbc.ini");
  const QString file = driver.contains(u'/') ? driver : OdbcProfileValue(driver, "Driver", "odbcinst.ini");
  if (!file.section(u'/', -1).contains(QLatin1String("maodbc"), Qt::CaseInsensitive)) return QString();
  if (!OdbcProfileValue(dsn, "INITSTMT", "odbc.ini").isEmpty()) return QString();
  return QStringLiteral(";INITSTMT=") + OdbcTextValue(MySqlSessionSetUpStatement());
}

namespace {

// Whether a value of an ODBC item is a number with the bit set, or a truth value that holds.
bool OdbcFlagSet(const QString& value, qulonglong bit) {
  bool ok = false;
  const qulonglong number = value.trimmed().toULongLong(&ok);
  if (ok) return bit ? (number & bit) != 0 : number != 0;
  return !bit && (value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
                  value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                  value.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0);
}

}  // namespace

bool OdbcDriverReconnectsByItself(const TADOConnectionString& cs) {
  // The drivers of the MySQL family take AUTO_RECONNECT, or the bit 4194304 of OPTION, from the
  // connection text (its last item of the name, its value read as the driver reads it: "{1}" is 1)
  // before the data source: any of them that asks for it counts.
  constexpr qulonglong kAutoReconnectOption = 4194304;
  auto asks = [](const QString& name, const QString& value) {
    return (name.compare(QLatin1String("AUTO_RECONNECT"), Qt::CaseInsensitive) == 0 && OdbcFlagSet(value, 0)) ||
           (name.compare(QLatin1String("OPTION"), Qt::CaseInsensitive) == 0 &&
            OdbcFlagSet(value, kAutoReconnectOption));
  };
  for (const auto& [name, value] : cs.Items()) {
    if (asks(name, value)) return true;
  }
  const QString dsn = cs.Value(QStringLiteral("DSN"));
  for (const char* name : {"AUTO_RECONNECT", "OPTION"}) {
    if (asks(QLatin1String(name), OdbcProfileValue(dsn, name, "odbc.ini"))) return true;
  }
  return false;
}

QString OdbcNoDriverReconnectItem() { return QStringLiteral(";AUTO_RECONNECT=0"); }

namespace {

bool IsAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text of a quoted literal or name at [begin, end) of `text`, its doubled quotes single.
QString QuotedContent(const QString& text, qsizetype begin, qsizetype end) {
  const QChar quote = text[begin];
  return text.mid(begin + 1, end - begin - 2).replace(QString(2, quote), QString(quote));
}

}  // namespace

QString MySqlTextReadAlikeInEveryMode(const QString& text, const TSqlTextReading& reading, bool ansiQuotes,
                                      bool utf8Session, const QString& sql) {
  // Most statements hold neither a backslash nor a double quote: they read alike already.
  if (!text.contains(u'\\') && !text.contains(u'"')) return text;
  QString out;
  qsizetype copied = 0;
  // The literals side by side under way, and whether one of them reads otherwise in some mode.
  std::vector<std::pair<qsizetype, qsizetype>> run;
  bool otherwise = false;
  auto endRun = [&] {
    if (run.empty()) return;
    const std::vector<std::pair<qsizetype, qsizetype>> literals = std::exchange(run, {});
    if (!std::exchange(otherwise, false)) return;
    QString joined;
    for (const auto& [begin, end] : literals) joined += QuotedContent(text, begin, end);
    qsizetype begin = literals.front().first;
    // What stands before the first: a character set introducer (_latin1, or N right before it),
    // or the word of a date or time literal.
    qsizetype wordEnd = begin;
    while (wordEnd > 0 && text[wordEnd - 1].isSpace()) --wordEnd;
    qsizetype wordBegin = wordEnd;
    while (wordBegin > 0 && IsNameCharacter(text[wordBegin - 1])) --wordBegin;
    const bool wordAlone = wordBegin == 0 || (text[wordBegin - 1] != u'.' && text[wordBegin - 1] != u'`' &&
                                              text[wordBegin - 1] != u'@');
    const QString word = wordAlone ? text.mid(wordBegin, wordEnd - wordBegin) : QString();
    QString introducer;
    if (text[begin] == u'\'' && wordEnd == begin && word.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
      introducer = QStringLiteral("_utf8mb3");
    else if (word.size() > 1 && word.startsWith(u'_'))
      introducer = word;
    QString literal;
    if (!introducer.isEmpty()) {
      // The server takes the bytes that the session sends for the literal in the introducer's set.
      if (!utf8Session && !IsAscii(joined)) {
        throw EADOError(QStringLiteral("A literal after the character set introducer %1 holds a character beyond "
                                       "ASCII, which the session does not send in UTF-8, and it cannot be written so "
                                       "that every sql_mode reads it alike\nStatement: %2")
                            .arg(introducer, sql));
      }
      literal = introducer + QLatin1String(" X'") + QString::fromLatin1(joined.toUtf8().toHex()) + u'\'';
      begin = wordBegin;
    } else if (joined.contains(u'\\')) {
      // A date or time literal takes no hexadecimal text.
      for (const char* temporal : {"DATE", "TIME", "TIMESTAMP"}) {
        if (word.compare(QLatin1String(temporal), Qt::CaseInsensitive) == 0) return;
      }
      literal = MySqlTextLiteral(joined);
    } else {
      literal = SqlQuotedText(joined);
    }
    out += QStringView(text).mid(copied, begin - copied);
    out += literal;
    copied = literals.back().second;
  };
  // The pieces of the text, a quoted literal or name whose quotes are doubled in it one piece.
  struct TPiece {
    TSqlTextScanner::TKind kind;
    qsizetype begin;
    qsizetype end;
    bool mark;  // a mark of a versioned comment that the server runs
  };
  std::vector<TPiece> pieces;
  TSqlTextScanner s(text, reading);
  while (s.Next()) {
    if (s.Kind() == TSqlTextScanner::Quoted && !pieces.empty() && pieces.back().kind == TSqlTextScanner::Quoted &&
        pieces.back().end == s.Begin() && text[pieces.back().begin] == s.Char()) {
      pieces.back().end = s.End();
      continue;
    }
    const bool mark = s.Kind() == TSqlTextScanner::Comment &&
                      (s.Version() >= 0 || QStringView(text).mid(s.Begin(), s.End() - s.Begin()) == u"*/");
    pieces.push_back({s.Kind(), s.Begin(), s.End(), mark});
  }
  if (s.EndsOpen()) return text;
  for (const TPiece& piece : pieces) {
    const QChar c = text[piece.begin];
    // X'…' and B'…' are numbers, no texts.
    const bool number = c == u'\'' && piece.begin > 0 && QStringLiteral("XxBb").contains(text[piece.begin - 1]) &&
                        (piece.begin == 1 || !IsNameCharacter(text[piece.begin - 2]));
    if (piece.kind == TSqlTextScanner::Quoted && !number && (c == u'\'' || (c == u'"' && !ansiQuotes))) {
      run.emplace_back(piece.begin, piece.end);
      if (c == u'"' || QStringView(text).mid(piece.begin, piece.end - piece.begin).contains(u'\\')) otherwise = true;
      continue;
    }
    // Blanks and comments stand between literals that the server joins; the marks of a versioned
    // comment end the literals before them.
    if ((piece.kind == TSqlTextScanner::Word && c.isSpace()) ||
        ((piece.kind == TSqlTextScanner::Comment || piece.kind == TSqlTextScanner::LineComment) && !piece.mark))
      continue;
    endRun();
    if (piece.kind == TSqlTextScanner::Quoted && c == u'"') {
      // A name: in backquotes, which every sql_mode reads as a name.
      out += QStringView(text).mid(copied, piece.begin - copied);
      out += u'`' + QuotedContent(text, piece.begin, piece.end).replace(u'`', QLatin1String("``")) + u'`';
      copied = piece.end;
    }
  }
  endRun();
  out += QStringView(text).mid(copied);
  return out;
}

