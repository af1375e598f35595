#include "platform/jet_sql.h"

#include "platform/exception.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QTimeZone>
#include <QHash>
#include <QList>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// --- tokens ------------------------------------------------------------------------------------

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsWordStart(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return IsAsciiLetter(u) || u == u'_';
  return c.isLetter();
}
bool IsWordChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return IsAsciiLetter(u) || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$';
  return c.isLetterOrNumber();
}
bool IsSpace(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
  return c.isSpace();
}
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Access SQL when jet is true ("…" is a string); SQLite's own text otherwise ("…" is a name).
std::vector<TJetToken> Tokenize(const QString& sql, bool jet) {
  std::vector<TJetToken> tokens;
  tokens.reserve(sql.size() / 3 + 4);
  const int n = sql.size();
  const QChar* s = sql.constData();
  int i = 0;
  auto unterminated = [&](const char* what) {
    throw Exception(QStringLiteral("Unterminated %1 in statement: %2").arg(QLatin1String(what), sql));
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
      const int end = sql.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0) unterminated("comment");
      i = end + 2;
      tokens.push_back({TJetToken::Comment, start, i - start});
    } else if (c == u'\'' || (c == u'"' && jet)) {
      const QChar q = c;
      ++i;
      while (true) {
        if (i >= n) unterminated("string literal");
        if (s[i] == q) {
          if (i + 1 < n && s[i + 1] == q) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      tokens.push_back({TJetToken::String, start, i - start});
    } else if (c == u'"' || c == u'`') {
      const QChar q = c;
      ++i;
      while (true) {
        if (i >= n) unterminated("name");
        if (s[i] == q) {
          if (i + 1 < n && s[i + 1] == q) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      tokens.push_back({TJetToken::Name, start, i - start});
    } else if (c == u'[') {
      const int end = sql.indexOf(u']', i + 1);
      if (end < 0) unterminated("bracketed name");
      i = end + 1;
      tokens.push_back({TJetToken::Name, start, i - start});
    } else if (c == u'#' && jet) {
      const int end = sql.indexOf(u'#', i + 1);
      if (end < 0) unterminated("date literal");
      i = end + 1;
      tokens.push_back({TJetToken::Date, start, i - start});
    } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(s[i + 1]))) {
      while (i < n && IsDigit(s[i])) ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E')) {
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

QString Quote(const QString& name) {
  QString r;
  r.reserve(name.size() + 2);
  r += u'"';
  for (QChar c : name) {
    if (c == u'"') r += u'"';
    r += c;
  }
  r += u'"';
  return r;
}

QString QuoteString(const QString& text) {
  QString r = text;
  r.replace(u'\'', QLatin1String("''"));
  return u'\'' + r + u'\'';
}

// The function names of Access that are registered under "jet_" + lower-case name.
const QHash<QString, int>& JetFunctions() {
  static const QHash<QString, int> names = [] {
    QHash<QString, int> h;
    for (const char* f : {"MONTH", "YEAR", "DAY", "HOUR", "MINUTE", "SECOND", "LEN", "MID", "LEFT", "RIGHT",
                          "UCASE", "LCASE", "IIF", "NZ", "TRIM", "LTRIM", "RTRIM", "CSTR", "CINT", "CLNG",
                          "CDBL", "CDATE", "CBOOL", "INT", "FIX", "VAL", "INSTR", "ISNULL", "NOW", "DATE",
                          "DATESERIAL", "DATEVALUE", "SGN", "SPACE", "CHR", "ASC", "DATEADD", "DATEDIFF",
                          "DATEPART", "WEEKDAY", "STRCOMP", "FORMAT", "STR"}) {
      h.insert(QString::fromLatin1(f), 1);
    }
    return h;
  }();
  return names;
}

struct Untranslatable {
  QString reason;
};

class Translator {
 public:
  Translator(const QString& sql, IJetSchema* schema) : sql_(sql), schema_(schema), tokens_(Tokenize(sql, true)) {
    // Drop a closing ";" and refuse a second statement.
    int last = static_cast<int>(tokens_.size()) - 1;
    while (last >= 0 && (tokens_[last].kind == TJetToken::Space || tokens_[last].kind == TJetToken::Comment)) --last;
    end_ = last + 1;
    if (last >= 0 && IsSymbol(last, u';')) end_ = last;
    for (int i = 0; i < end_; ++i) {
      if (IsSymbol(i, u';')) throw Untranslatable{QStringLiteral("more than one statement")};
    }
  }

  TJetTranslation Run() {
    TJetTranslation out;
    const int first = NextSolid(0);
    if (first >= end_) return out;
    const int second = NextSolid(first + 1);
    if (IsWord(first, "INSERT")) {
      if (auto fast = ParameterizedInsert(first)) {
        out.Statements.push_back(std::move(*fast));
        return out;
      }
    }
    const QString head = Upper(first);
    const QString head2 = second < end_ ? Upper(second) : QString();
    if (head == QLatin1String("SELECT")) {
      out.ReturnsRows = true;
    } else if (head == QLatin1String("CREATE") && head2 == QLatin1String("TABLE")) {
      out.Statements.push_back({CreateTable(NextSolid(second + 1)), {}});
      return out;
    } else if (head == QLatin1String("ALTER") && head2 == QLatin1String("TABLE")) {
      AlterTable(NextSolid(second + 1), out);
      return out;
    } else if (head == QLatin1String("DROP") && head2 == QLatin1String("INDEX")) {
      // DROP INDEX x ON t: SQLite names indexes per database.
      const int name = NextSolid(second + 1);
      if (name >= end_) throw Untranslatable{QStringLiteral("index name missing")};
      const int on = NextSolid(name + 1);
      if (on < end_ && Upper(on) != QLatin1String("ON")) throw Untranslatable{QStringLiteral("DROP INDEX form")};
      out.Statements.push_back({QLatin1String("DROP INDEX ") + Quote(Unquoted(name)), {}});
      return out;
    } else if (head == QLatin1String("CREATE")) {
      StripIndexWithClause(first);
    } else if (head == QLatin1String("UPDATE")) {
      StripSetQualifiers(second);
    } else if (head == QLatin1String("DELETE") && second < end_ && IsSymbol(second, u'*')) {
      skip_.insert(second);  // DELETE * FROM t
    } else if (head == QLatin1String("TRANSFORM") || head == QLatin1String("PARAMETERS")) {
      throw Untranslatable{head};
    }
    PlanTop();
    TJetStatement st;
    st.Sql = Emit(0, end_, &st.Bindings);
    out.Statements.push_back(std::move(st));
    return out;
  }

 private:
  // --- token helpers ---
  QStringView Text(int i) const { return QStringView(sql_).mid(tokens_[i].start, tokens_[i].length); }
  QString Upper(int i) const { return tokens_[i].kind == TJetToken::Word ? Text(i).toString().toUpper() : QString(); }
  bool IsSymbol(int i, QChar c) const {
    return i < static_cast<int>(tokens_.size()) && tokens_[i].kind == TJetToken::Symbol && tokens_[i].length == 1 &&
           sql_[tokens_[i].start] == c;
  }
  bool IsWord(int i, const char* w) const {
    return i < end_ && tokens_[i].kind == TJetToken::Word && Text(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  int NextSolid(int i) const {
    while (i < end_ && (tokens_[i].kind == TJetToken::Space || tokens_[i].kind == TJetToken::Comment)) ++i;
    return i;
  }
  QString Unquoted(int i) const {
    const QStringView t = Text(i);
    if (tokens_[i].kind == TJetToken::Name) {
      if (t.startsWith(u'[')) return t.mid(1, t.size() - 2).toString();
      QString inner = t.mid(1, t.size() - 2).toString();
      inner.replace(QString(2, t[0]), QString(1, t[0]));
      return inner;
    }
    return t.toString();
  }
  // The matching ")" of the "(" at i, or -1.
  int Matching(int i) const {
    int depth = 0;
    for (int j = i; j < end_; ++j) {
      if (IsSymbol(j, u'(')) ++depth;
      if (IsSymbol(j, u')') && --depth == 0) return j;
    }
    return -1;
  }

  // --- generic emission ---
  QString Emit(int from, int to, std::vector<TJetBinding>* bindings) {
    QString out;
    out.reserve(sql_.size() + 16);
    for (int i = from; i < to; ++i) {
      if (auto it = insertBefore_.find(i); it != insertBefore_.end()) out += it.value();
      if (skip_.contains(i)) continue;
      const TJetToken& t = tokens_[i];
      switch (t.kind) {
        case TJetToken::Space:
        case TJetToken::Comment:
          if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
          break;
        case TJetToken::Name: out += Quote(Unquoted(i)); break;
        case TJetToken::String: out += StringLiteral(i); break;
        case TJetToken::Date: out += QuoteString(DateText(i)); break;
        case TJetToken::Parameter:
          if (!bindings) throw Untranslatable{QStringLiteral("parameter in a definition")};
          bindings->push_back({QVariant(), Text(i).mid(1).toString()});
          out += u'?';
          break;
        case TJetToken::Variable:
          if (Text(i).compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("last_insert_rowid()");
          } else {
            throw Untranslatable{Text(i).toString()};
          }
          break;
        case TJetToken::Number: out += Text(i); break;
        case TJetToken::Symbol:
          if (IsSymbol(i, u'&')) {
            out += QLatin1String("||");
          } else {
            out += Text(i);
          }
          break;
        case TJetToken::Word: i = EmitWord(i, to, out); break;
      }
    }
    if (auto it = insertBefore_.find(to); it != insertBefore_.end()) out += it.value();
    return out.trimmed();
  }

  // Emits the word at i; returns the index of the last token consumed.
  int EmitWord(int i, int to, QString& out) {
    const QString upper = Upper(i);
    const int next = NextSolid(i + 1);
    const bool call = next < to && IsSymbol(next, u'(');
    if (call && JetFunctions().contains(upper)) {
      out += QLatin1String("jet_") + upper.toLower();
      return i;
    }
    if (!call && upper == QLatin1String("TRUE")) {
      out += QLatin1String("-1");
      return i;
    }
    if (!call && upper == QLatin1String("FALSE")) {
      out += u'0';
      return i;
    }
    if (upper == QLatin1String("N") && i + 1 < to && tokens_[i + 1].kind == TJetToken::String) return i;  // N'…'
    if (upper == QLatin1String("MOD")) {
      out += u'%';
      return i;
    }
    if (upper == QLatin1String("DISTINCTROW")) {
      out += QLatin1String("DISTINCT");
      return i;
    }
    if (upper == QLatin1String("LIKE") && next < to && tokens_[next].kind == TJetToken::String) {
      const int after = NextSolid(next + 1);
      if (!(after < to && IsWord(after, "ESCAPE"))) {
        out += QLatin1String("LIKE ") + LikePattern(next) + QLatin1String(" ESCAPE '\\'");
        return next;
      }
    }
    out += Text(i);
    return i;
  }

  QString StringLiteral(int i) const {
    const QStringView t = Text(i);
    if (t[0] == u'\'') return t.toString();
    QString inner = t.mid(1, t.size() - 2).toString();
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    return QuoteString(inner);
  }

  QString StringValue(int i) const {
    const QStringView t = Text(i);
    const QChar q = t[0];
    const QStringView inner = t.mid(1, t.size() - 2);
    if (!inner.contains(q)) return inner.toString();
    QString r;
    r.reserve(inner.size());
    for (qsizetype k = 0; k < inner.size(); ++k) {
      r += inner[k];
      if (inner[k] == q) ++k;  // a doubled quote stands for one
    }
    return r;
  }

  QString DateText(int i) const {
    const QString r = JetDateLiteralText(Text(i).mid(1, tokens_[i].length - 2).toString());
    if (r.isEmpty()) throw Untranslatable{QStringLiteral("date literal ") + Text(i).toString()};
    return r;
  }

  // Jet patterns: % and _ are wildcards, [x] is the character x; SQLite's LIKE gets "\" as escape.
  QString LikePattern(int i) const {
    const QString p = StringValue(i);
    QString r;
    for (int k = 0; k < p.size(); ++k) {
      QChar c = p[k];
      if (c == u'[') {
        const int close = p.indexOf(u']', k + 2);  // "[]]" is the character "]"
        if (close != k + 2) throw Untranslatable{QStringLiteral("character class in LIKE pattern")};
        c = p[k + 1];
        k = close;
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
        continue;
      }
      if (c == u'\\') r += u'\\';
      r += c;
    }
    return QuoteString(r);
  }

  // SELECT [DISTINCT] TOP n … becomes … LIMIT n at the end of that SELECT.
  void PlanTop() {
    for (int i = 0; i < end_; ++i) {
      if (!IsWord(i, "SELECT")) continue;
      int j = NextSolid(i + 1);
      if (IsWord(j, "DISTINCT") || IsWord(j, "ALL") || IsWord(j, "DISTINCTROW")) j = NextSolid(j + 1);
      if (!IsWord(j, "TOP")) continue;
      const int num = NextSolid(j + 1);
      if (num >= end_ || tokens_[num].kind != TJetToken::Number) throw Untranslatable{QStringLiteral("TOP")};
      if (IsWord(NextSolid(num + 1), "PERCENT")) throw Untranslatable{QStringLiteral("TOP … PERCENT")};
      for (int k = j; k <= num; ++k) skip_.insert(k);
      int depth = 0, k = num + 1;
      for (; k < end_; ++k) {
        if (IsSymbol(k, u'(')) ++depth;
        if (IsSymbol(k, u')') && --depth < 0) break;
        if (depth == 0 && (IsWord(k, "UNION") || IsWord(k, "LIMIT"))) throw Untranslatable{QStringLiteral("TOP with UNION")};
      }
      insertBefore_[k] += QLatin1String(" LIMIT ") + Text(num).toString();
    }
  }

  // Access accepts "SET t.col = …"; SQLite wants the bare column: the qualifier goes.
  void StripSetQualifiers(int from) {
    int depth = 0, k = from;
    for (; k < end_; ++k) {
      if (IsSymbol(k, u'(')) ++depth;
      if (IsSymbol(k, u')')) --depth;
      if (depth == 0 && IsWord(k, "SET")) break;
    }
    bool atTarget = true;
    for (int i = NextSolid(k + 1); i < end_; ++i) {
      if (IsSymbol(i, u'(')) ++depth;
      if (IsSymbol(i, u')')) --depth;
      if (depth != 0) continue;
      if (IsWord(i, "WHERE") || IsWord(i, "FROM")) break;
      if (IsSymbol(i, u',')) {
        atTarget = true;
        continue;
      }
      if (!atTarget || tokens_[i].kind == TJetToken::Space || tokens_[i].kind == TJetToken::Comment) continue;
      atTarget = false;
      const int dot = NextSolid(i + 1);
      if ((tokens_[i].kind == TJetToken::Word || tokens_[i].kind == TJetToken::Name) && IsSymbol(dot, u'.')) {
        for (int h = i; h <= dot; ++h) skip_.insert(h);
        i = dot;
      }
    }
  }

  void StripIndexWithClause(int first) {
    // CREATE [UNIQUE] INDEX … ON t (…) WITH PRIMARY | DISALLOW NULL | IGNORE NULL
    int k = NextSolid(first + 1);
    const bool unique = IsWord(k, "UNIQUE");
    if (unique) k = NextSolid(k + 1);
    if (!IsWord(k, "INDEX")) return;
    for (int i = k; i < end_; ++i) {
      if (IsWord(i, "WITH")) {
        const bool primary = IsWord(NextSolid(i + 1), "PRIMARY");
        for (int j = i; j < end_; ++j) skip_.insert(j);
        if (primary && !unique) insertBefore_[k] += QLatin1String("UNIQUE ");
        break;
      }
    }
  }

  // INSERT INTO t (cols) VALUES (constants): the constants become bindings.
  std::optional<TJetStatement> ParameterizedInsert(int first) {
    int k = NextSolid(first + 1);
    if (!IsWord(k, "INTO")) return std::nullopt;
    const int table = NextSolid(k + 1);
    if (table >= end_ || (tokens_[table].kind != TJetToken::Word && tokens_[table].kind != TJetToken::Name)) {
      return std::nullopt;
    }
    const int open = NextSolid(table + 1);
    if (!IsSymbol(open, u'(')) return std::nullopt;
    const int close = Matching(open);
    if (close < 0) return std::nullopt;
    const int values = NextSolid(close + 1);
    if (!IsWord(values, "VALUES")) return std::nullopt;
    const int vopen = NextSolid(values + 1);
    if (!IsSymbol(vopen, u'(')) return std::nullopt;
    const int vclose = Matching(vopen);
    if (vclose < 0) return std::nullopt;
    if (NextSolid(vclose + 1) != end_) return std::nullopt;
    TJetStatement st;
    st.Bindings.reserve(32);
    QString placeholders;
    placeholders.reserve(64);
    int i = NextSolid(vopen + 1);
    while (i < vclose) {
      bool negative = false;
      if (IsSymbol(i, u'-') || IsSymbol(i, u'+')) {
        negative = IsSymbol(i, u'-');
        i = NextSolid(i + 1);
        if (i >= vclose || tokens_[i].kind != TJetToken::Number) return std::nullopt;
      }
      if (IsWord(i, "N") && i + 1 < vclose && tokens_[i + 1].kind == TJetToken::String) ++i;
      const TJetToken& t = tokens_[i];
      TJetBinding b;
      switch (t.kind) {
        case TJetToken::String: b.Value = StringValue(i); break;
        case TJetToken::Number: {
          const QStringView text = Text(i);
          bool ok = text.size() <= 18;
          qint64 v = 0;
          for (qsizetype k = 0; ok && k < text.size(); ++k) {
            if (!IsDigit(text[k])) {
              ok = false;
            } else {
              v = v * 10 + (text[k].unicode() - u'0');
            }
          }
          if (ok) b.Value = negative ? -v : v;
          if (!ok) {
            const double d = text.toDouble(&ok);
            if (!ok) return std::nullopt;
            b.Value = negative ? -d : d;
          }
          break;
        }
        case TJetToken::Date: b.Value = DateText(i); break;
        case TJetToken::Parameter: b.ParameterName = Text(i).mid(1).toString(); break;
        case TJetToken::Word:
          if (IsWord(i, "NULL")) {
            b.Value = QVariant();
          } else if (IsWord(i, "TRUE")) {
            b.Value = qint64(-1);
          } else if (IsWord(i, "FALSE")) {
            b.Value = qint64(0);
          } else {
            return std::nullopt;
          }
          break;
        default: return std::nullopt;
      }
      st.Bindings.push_back(std::move(b));
      placeholders += placeholders.isEmpty() ? QLatin1String("?") : QLatin1String(",?");
      i = NextSolid(i + 1);
      if (i < vclose) {
        if (!IsSymbol(i, u',')) return std::nullopt;
        i = NextSolid(i + 1);
        if (i >= vclose) return std::nullopt;
      }
    }
    if (st.Bindings.empty()) return std::nullopt;
    // Statements of one shape repeat: their translated head is kept.
    // Statements of one shape repeat: the last translated shape is kept, others in a small table.
    struct Shape {
      QString raw;    // the text from the table name up to the closing ")" of the column list
      QString head;   // "INSERT INTO … (…) VALUES ("
      int values = 0;
      QString sql;    // head with the placeholders
    };
    static thread_local Shape last;
    static thread_local QHash<QString, QString> heads;
    const QStringView raw = QStringView(sql_).mid(tokens_[table].start, tokens_[close].start - tokens_[table].start);
    const int count = static_cast<int>(st.Bindings.size());
    if (raw != last.raw) {
      const QString key = raw.toString();
      auto it = heads.constFind(key);
      if (it == heads.constEnd()) {
        if (heads.size() > 256) heads.clear();
        it = heads.insert(key, QLatin1String("INSERT INTO ") + Quote(Unquoted(table)) + QLatin1String(" (") +
                                   Emit(open + 1, close, nullptr) + QLatin1String(") VALUES ("));
      }
      last.raw = key;
      last.head = it.value();
      last.values = -1;
    }
    if (last.values != count) {
      last.values = count;
      last.sql = last.head + placeholders + u')';
    }
    st.Sql = last.sql;  // shared, not copied
    return st;
  }

  // --- definitions ---
  struct ColumnDef {
    QString name;
    QString sql;
    bool autoinc = false;
    bool primaryKey = false;
    bool plainAdd = true;  // can be added by SQLite's own ALTER TABLE ADD COLUMN
  };

  static QString MapType(const QString& upper, const QStringList& args, bool& text, bool& known) {
    known = true;
    text = false;
    static const QSet<QString> ints = {"INT", "INTEGER", "LONG", "SMALLINT", "SHORT", "BYTE", "TINYINT", "BIT",
                                       "YESNO", "LOGICAL", "LOGICAL1", "INTEGER1", "INTEGER2", "INTEGER4",
                                       "BIGINT", "BOOLEAN"};
    static const QSet<QString> reals = {"FLOAT", "DOUBLE", "REAL", "SINGLE", "FLOAT4", "FLOAT8", "IEEEDOUBLE",
                                        "IEEESINGLE", "NUMBER"};
    static const QSet<QString> decimals = {"DECIMAL", "NUMERIC", "DEC", "MONEY", "CURRENCY"};
    static const QSet<QString> dates = {"DATETIME", "DATE", "TIME", "TIMESTAMP", "SMALLDATETIME"};
    static const QSet<QString> chars = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "CHARACTER", "STRING",
                                        "ALPHANUMERIC", "VARCHAR2", "NVARCHAR2"};
    static const QSet<QString> memos = {"MEMO", "NTEXT", "LONGTEXT", "LONGCHAR", "NOTE", "CLOB", "XML",
                                        "UNIQUEIDENTIFIER", "GUID"};
    static const QSet<QString> blobs = {"IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL", "BINARY", "VARBINARY",
                                        "BLOB", "LONGBLOB"};
    const bool sized = !args.isEmpty() && args.first().compare(QLatin1String("MAX"), Qt::CaseInsensitive) != 0;
    if (ints.contains(upper)) return QStringLiteral("INTEGER");
    if (reals.contains(upper)) return QStringLiteral("REAL");
    if (decimals.contains(upper)) return sized ? QStringLiteral("NUMERIC(%1)").arg(args.join(u',')) : QStringLiteral("NUMERIC");
    if (dates.contains(upper)) {
      text = true;
      return QStringLiteral("DATETIME TEXT");
    }
    if (chars.contains(upper)) {
      text = true;
      return sized ? QStringLiteral("TEXT(%1)").arg(args.first()) : QStringLiteral("TEXT");
    }
    if (memos.contains(upper)) {
      text = true;
      return QStringLiteral("TEXT");
    }
    if (blobs.contains(upper)) return sized ? QStringLiteral("BLOB(%1)").arg(args.first()) : QStringLiteral("BLOB");
    known = false;
    return QString();
  }

  static bool IsAutoIncWord(const QString& upper) {
    return upper == QLatin1String("COUNTER") || upper == QLatin1String("AUTOINCREMENT") ||
           upper == QLatin1String("IDENTITY");
  }

  // One column definition in the range [from, to).
  ColumnDef Column(int from, int to) {
    ColumnDef def;
    int i = NextSolid(from);
    if (i >= to || (tokens_[i].kind != TJetToken::Word && tokens_[i].kind != TJetToken::Name)) {
      throw Untranslatable{QStringLiteral("column definition")};
    }
    def.name = Unquoted(i);
    i = NextSolid(i + 1);
    QString type;
    bool text = false;
    auto skipParens = [&](int at, QStringList* args) {
      if (at < to && IsSymbol(at, u'(')) {
        const int close = Matching(at);
        if (close < 0 || close >= to) throw Untranslatable{QStringLiteral("type arguments")};
        for (int k = at + 1; k < close; ++k) {
          if (args && (tokens_[k].kind == TJetToken::Number || tokens_[k].kind == TJetToken::Word)) {
            *args << Text(k).toString();
          }
        }
        return NextSolid(close + 1);
      }
      return at;
    };
    if (i < to && tokens_[i].kind == TJetToken::Word) {
      const QString upper = Upper(i);
      if (IsAutoIncWord(upper)) {
        def.autoinc = true;
        i = skipParens(NextSolid(i + 1), nullptr);
      } else {
        QStringList args;
        const int afterName = NextSolid(i + 1);
        int afterArgs = skipParens(afterName, &args);
        // "double precision", "character varying"
        if (upper == QLatin1String("DOUBLE") && IsWord(afterArgs, "PRECISION")) afterArgs = NextSolid(afterArgs + 1);
        bool known = false;
        type = MapType(upper, args, text, known);
        if (!known) throw Untranslatable{QStringLiteral("column type ") + Text(i).toString()};
        i = afterArgs;
        if (i < to && tokens_[i].kind == TJetToken::Word && IsAutoIncWord(Upper(i))) {
          if (type != QLatin1String("INTEGER")) throw Untranslatable{QStringLiteral("identity of a non-integer column")};
          def.autoinc = true;
          i = skipParens(NextSolid(i + 1), nullptr);
        }
      }
    }
    // The clauses after the type: the key is written by this translation, the rest as it stands.
    QString constraintName;
    bool notNull = false, hasDefault = false;
    QList<int> hidden;
    for (int k = i; k < to; ++k) {
      if (IsWord(k, "WITH") && (IsWord(NextSolid(k + 1), "COMP") || IsWord(NextSolid(k + 1), "COMPRESSION"))) {
        const int w = NextSolid(k + 1);
        for (int h = k; h <= w; ++h) hidden << h;
        k = w;
      } else if (IsWord(k, "CONSTRAINT") && IsWord(NextSolid(NextSolid(k + 1) + 1), "PRIMARY")) {
        const int n = NextSolid(k + 1);
        constraintName = Unquoted(n);
        for (int h = k; h <= n; ++h) hidden << h;
        k = n;
      } else if (IsWord(k, "PRIMARY") && IsWord(NextSolid(k + 1), "KEY")) {
        def.primaryKey = true;
        const int w = NextSolid(k + 1);
        for (int h = k; h <= w; ++h) hidden << h;
        k = w;
      } else if (IsWord(k, "NOT") && IsWord(NextSolid(k + 1), "NULL")) {
        notNull = true;
      } else if (IsWord(k, "DEFAULT")) {
        hasDefault = true;
      } else if (IsWord(k, "UNIQUE") || IsWord(k, "REFERENCES") || IsWord(k, "CONSTRAINT") || IsWord(k, "CHECK")) {
        def.plainAdd = false;
      }
    }
    for (int h : hidden) skip_.insert(h);
    QString rest = i < to ? Emit(i, to, nullptr) : QString();
    for (int h : hidden) skip_.remove(h);
    if (!rest.isEmpty()) rest.prepend(u' ');
    const QString named = constraintName.isEmpty() ? QString() : QLatin1String(" CONSTRAINT ") + Quote(constraintName);
    if (def.autoinc) {
      def.primaryKey = true;
      def.plainAdd = false;
      def.sql = Quote(def.name) + QLatin1String(" INTEGER") + named + QLatin1String(" PRIMARY KEY AUTOINCREMENT") + rest;
    } else {
      if (type.isEmpty()) throw Untranslatable{QStringLiteral("column without type")};
      def.sql = Quote(def.name) + u' ' + type + (text ? QLatin1String(" COLLATE NOCASE") : QLatin1String("")) +
                (def.primaryKey ? named + QLatin1String(" PRIMARY KEY") : QString()) + rest;
      if (def.primaryKey || (notNull && !hasDefault)) def.plainAdd = false;
    }
    return def;
  }

  struct TableConstraint {
    QString name;
    QString sql;
    bool primaryKey = false;
    QStringList columns;
  };

  bool StartsConstraint(int i) const {
    return IsWord(i, "CONSTRAINT") || IsWord(i, "PRIMARY") || IsWord(i, "UNIQUE") || IsWord(i, "FOREIGN") ||
           IsWord(i, "CHECK");
  }

  TableConstraint Constraint(int from, int to) {
    TableConstraint c;
    int i = NextSolid(from);
    if (IsWord(i, "CONSTRAINT")) {
      const int n = NextSolid(i + 1);
      c.name = Unquoted(n);
      i = NextSolid(n + 1);
    }
    c.primaryKey = IsWord(i, "PRIMARY");
    const int open = [&] {
      for (int k = i; k < to; ++k) {
        if (IsSymbol(k, u'(')) return k;
      }
      return -1;
    }();
    if (open >= 0) {
      const int close = Matching(open);
      for (int k = open + 1; k < close; ++k) {
        if (tokens_[k].kind == TJetToken::Word || tokens_[k].kind == TJetToken::Name) c.columns << Unquoted(k);
      }
    }
    c.sql = (c.name.isEmpty() ? QString() : QLatin1String("CONSTRAINT ") + Quote(c.name) + u' ') + Emit(i, to, nullptr);
    return c;
  }

  // The comma-separated parts of (…) at open.
  std::vector<std::pair<int, int>> Parts(int open, int close) const {
    std::vector<std::pair<int, int>> parts;
    int depth = 0, start = open + 1;
    for (int k = open + 1; k < close; ++k) {
      if (IsSymbol(k, u'(')) ++depth;
      if (IsSymbol(k, u')')) --depth;
      if (depth == 0 && IsSymbol(k, u',')) {
        parts.emplace_back(start, k);
        start = k + 1;
      }
    }
    parts.emplace_back(start, close);
    return parts;
  }

  QString CreateTable(int nameAt) {
    if (nameAt >= end_) throw Untranslatable{QStringLiteral("table name missing")};
    const QString table = Unquoted(nameAt);
    const int open = NextSolid(nameAt + 1);
    if (!IsSymbol(open, u'(')) throw Untranslatable{QStringLiteral("CREATE TABLE form")};
    const int close = Matching(open);
    if (close < 0 || NextSolid(close + 1) != end_) throw Untranslatable{QStringLiteral("CREATE TABLE form")};
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
    for (auto [from, to] : Parts(open, close)) {
      if (StartsConstraint(NextSolid(from))) {
        constraints.push_back(Constraint(from, to));
      } else {
        columns.push_back(Column(from, to));
      }
    }
    // An identity column is SQLite's row key: a separate key over that column merges into it.
    for (const ColumnDef& col : columns) {
      if (!col.autoinc) continue;
      for (auto it = constraints.begin(); it != constraints.end(); ++it) {
        if (!it->primaryKey) continue;
        if (it->columns.size() != 1 || it->columns.first().compare(col.name, Qt::CaseInsensitive) != 0) {
          throw Untranslatable{QStringLiteral("primary key beside an identity column")};
        }
        constraints.erase(it);
        break;
      }
    }
    QStringList defs;
    for (const ColumnDef& col : columns) defs << col.sql;
    for (const TableConstraint& c : constraints) defs << c.sql;
    return QLatin1String("CREATE TABLE ") + Quote(table) + QLatin1String(" (") + defs.join(QLatin1String(", ")) + u')';
  }

  // --- ALTER TABLE ---
  struct StoredDef {
    QString sql;
    QString name;  // column name or constraint name
    bool constraint = false;
    bool primaryKey = false;
  };

  // Splits the stored CREATE TABLE text (SQLite syntax, as this translation wrote it).
  static std::vector<StoredDef> StoredDefs(const QString& createSql) {
    const std::vector<TJetToken> t = Tokenize(createSql, false);
    auto text = [&](int i) { return QStringView(createSql).mid(t[i].start, t[i].length); };
    auto unquote = [&](int i) {
      QStringView v = text(i);
      if (t[i].kind == TJetToken::Name) {
        if (v.startsWith(u'[')) return v.mid(1, v.size() - 2).toString();
        QString inner = v.mid(1, v.size() - 2).toString();
        inner.replace(QString(2, v[0]), QString(1, v[0]));
        return inner;
      }
      return v.toString();
    };
    auto isWord = [&](int i, const char* w) {
      return i < static_cast<int>(t.size()) && t[i].kind == TJetToken::Word &&
             text(i).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    auto solid = [&](int i) {
      while (i < static_cast<int>(t.size()) && (t[i].kind == TJetToken::Space || t[i].kind == TJetToken::Comment)) ++i;
      return i;
    };
    std::vector<StoredDef> defs;
    int open = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
      if (t[i].kind == TJetToken::Symbol && text(i) == u"(") {
        open = i;
        break;
      }
    }
    if (open < 0) return defs;
    int depth = 0, start = open + 1;
    auto flush = [&](int from, int to) {
      const int a = solid(from);
      if (a >= to) return;
      StoredDef d;
      d.sql = createSql.mid(t[a].start, t[to - 1].start + t[to - 1].length - t[a].start).trimmed();
      d.constraint = isWord(a, "CONSTRAINT") || isWord(a, "PRIMARY") || isWord(a, "UNIQUE") || isWord(a, "FOREIGN") ||
                     isWord(a, "CHECK");
      if (d.constraint) {
        if (isWord(a, "CONSTRAINT")) d.name = unquote(solid(a + 1));
        d.primaryKey = isWord(a, "PRIMARY") || (isWord(a, "CONSTRAINT") && isWord(solid(solid(a + 1) + 1), "PRIMARY"));
      } else {
        d.name = unquote(a);
        for (int k = a; k < to; ++k) {
          if (isWord(k, "PRIMARY")) d.primaryKey = true;
        }
      }
      defs.push_back(d);
    };
    for (int i = open + 1; i < static_cast<int>(t.size()); ++i) {
      if (t[i].kind != TJetToken::Symbol) continue;
      if (text(i) == u"(") ++depth;
      if (text(i) == u")") {
        if (depth == 0) {
          flush(start, i);
          break;
        }
        --depth;
      }
      if (depth == 0 && text(i) == u",") {
        flush(start, i);
        start = i + 1;
      }
    }
    return defs;
  }

  void AlterTable(int nameAt, TJetTranslation& out) {
    if (nameAt >= end_) throw Untranslatable{QStringLiteral("table name missing")};
    const QString table = Unquoted(nameAt);
    int op = NextSolid(nameAt + 1);
    if (op >= end_) throw Untranslatable{QStringLiteral("ALTER TABLE without operation")};
    const bool add = IsWord(op, "ADD");
    const bool alter = IsWord(op, "ALTER");
    const bool drop = IsWord(op, "DROP");
    if (!add && !alter && !drop) throw Untranslatable{QStringLiteral("ALTER TABLE operation")};
    int what = NextSolid(op + 1);
    if (drop && IsWord(what, "CONSTRAINT")) {
      const int n = NextSolid(what + 1);
      if (n >= end_) throw Untranslatable{QStringLiteral("constraint name missing")};
      DropConstraint(table, Unquoted(n), out);
      return;
    }
    if (drop) {
      if (IsWord(what, "COLUMN")) what = NextSolid(what + 1);
      if (what >= end_ || NextSolid(what + 1) != end_) throw Untranslatable{QStringLiteral("DROP COLUMN form")};
      out.Statements.push_back(
          {QLatin1String("ALTER TABLE ") + Quote(table) + QLatin1String(" DROP COLUMN ") + Quote(Unquoted(what)), {}});
      return;
    }
    if (add && StartsConstraint(what)) {
      const TableConstraint c = Constraint(what, end_);
      if (c.primaryKey && c.columns.size() == 1 && schema_) {
        // An identity column is already the table's key here: the key asked for is that one.
        for (const StoredDef& d : StoredDefs(schema_->TableSql(table))) {
          if (d.constraint || !d.primaryKey || d.name.compare(c.columns.first(), Qt::CaseInsensitive) != 0) continue;
          if (c.name.isEmpty() || d.sql.contains(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive)) return;
          Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
            for (StoredDef& x : defs) {
              if (!x.constraint && x.name.compare(d.name, Qt::CaseInsensitive) == 0) {
                x.sql.replace(QLatin1String(" PRIMARY KEY"), QLatin1String(" CONSTRAINT ") + Quote(c.name) +
                                                                 QLatin1String(" PRIMARY KEY"), Qt::CaseInsensitive);
              }
            }
          });
          return;
        }
      }
      Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
        for (const StoredDef& d : defs) {
          if (c.primaryKey && d.primaryKey) throw Untranslatable{QStringLiteral("a second primary key")};
          if (!c.name.isEmpty() && d.name.compare(c.name, Qt::CaseInsensitive) == 0 && d.constraint) {
            throw Untranslatable{QStringLiteral("constraint exists: ") + c.name};
          }
        }
        defs.push_back({c.sql, c.name, true, c.primaryKey});
      });
      return;
    }
    if (IsWord(what, "COLUMN")) what = NextSolid(what + 1);
    const ColumnDef col = Column(what, end_);
    if (add && col.plainAdd) {
      out.Statements.push_back({QLatin1String("ALTER TABLE ") + Quote(table) + QLatin1String(" ADD COLUMN ") + col.sql, {}});
      return;
    }
    Rebuild(table, out, [&](std::vector<StoredDef>& defs) {
      auto found = std::find_if(defs.begin(), defs.end(), [&](const StoredDef& d) {
        return !d.constraint && d.name.compare(col.name, Qt::CaseInsensitive) == 0;
      });
      if (add) {
        if (found != defs.end()) throw Untranslatable{QStringLiteral("column exists: ") + col.name};
        if (col.primaryKey) {
          for (const StoredDef& d : defs) {
            if (d.primaryKey) throw Untranslatable{QStringLiteral("a second primary key")};
          }
        }
        // Constraints stay after the columns.
        auto firstConstraint = std::find_if(defs.begin(), defs.end(), [](const StoredDef& d) { return d.constraint; });
        defs.insert(firstConstraint, {col.sql, col.name, false, col.primaryKey});
      } else {
        if (found == defs.end()) throw Untranslatable{QStringLiteral("no such column: ") + col.name};
        if (found->primaryKey && !col.primaryKey && found->sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
          throw Untranslatable{QStringLiteral("changing the type of an identity column")};
        }
        found->sql = col.sql;
        found->primaryKey = found->primaryKey || col.primaryKey;
      }
    });
  }

  void DropConstraint(const QString& table, const QString& name, TJetTranslation& out) {
    const QString createSql = schema_ ? schema_->TableSql(table) : QString();
    if (createSql.isEmpty()) throw Untranslatable{QStringLiteral("no such table: ") + table};
    const std::vector<StoredDef> defs = StoredDefs(createSql);
    const bool tableLevel = std::any_of(defs.begin(), defs.end(), [&](const StoredDef& d) {
      return d.constraint && d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!tableLevel) {
      if (schema_->IndexExists(name)) {
        out.Statements.push_back({QLatin1String("DROP INDEX ") + Quote(name), {}});
        return;
      }
      throw Untranslatable{QStringLiteral("no such constraint: ") + name};
    }
    Rebuild(table, out, [&](std::vector<StoredDef>& d) {
      d.erase(std::remove_if(d.begin(), d.end(),
                             [&](const StoredDef& x) { return x.constraint && x.name.compare(name, Qt::CaseInsensitive) == 0; }),
              d.end());
    });
  }

  // The new table under a temporary name, the rows copied, the old table replaced, the indexes
  // made again: all inside the caller's transaction.
  template <typename Change>
  void Rebuild(const QString& table, TJetTranslation& out, Change change) {
    if (!schema_) throw Untranslatable{QStringLiteral("table rebuild without a database")};
    const QString createSql = schema_->TableSql(table);
    if (createSql.isEmpty()) throw Untranslatable{QStringLiteral("no such table: ") + table};
    std::vector<StoredDef> defs = StoredDefs(createSql);
    QStringList oldColumns;
    for (const StoredDef& d : defs) {
      if (!d.constraint) oldColumns << d.name;
    }
    const bool oldAutoInc = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    change(defs);
    QStringList newDefs, copied;
    bool newAutoInc = false;
    for (const StoredDef& d : defs) {
      newDefs << d.sql;
      if (d.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) newAutoInc = true;
      if (!d.constraint && oldColumns.contains(d.name, Qt::CaseInsensitive)) copied << Quote(d.name);
    }
    const QString temp = table + QLatin1String("__rebuild");
    const QStringList indexes = schema_->IndexSql(table);
    out.Statements.push_back(
        {QLatin1String("CREATE TABLE ") + Quote(temp) + QLatin1String(" (") + newDefs.join(QLatin1String(", ")) + u')', {}});
    out.Statements.push_back({QLatin1String("INSERT INTO ") + Quote(temp) + QLatin1String(" (") + copied.join(u',') +
                                  QLatin1String(") SELECT ") + copied.join(u',') + QLatin1String(" FROM ") + Quote(table),
                              {}});
    if (oldAutoInc && newAutoInc) {
      // Keep the identity counter: numbers of deleted rows are not handed out again.
      out.Statements.push_back({QLatin1String("DELETE FROM sqlite_sequence WHERE name = ") + QuoteString(temp), {}});
      out.Statements.push_back({QLatin1String("INSERT INTO sqlite_sequence (name, seq) SELECT ") + QuoteString(temp) +
                                    QLatin1String(", seq FROM sqlite_sequence WHERE name = ") + QuoteString(table),
                                {}});
    }
    // Views that name the table stay as they are: the rename must neither check nor rewrite them.
    out.Statements.push_back({QStringLiteral("PRAGMA legacy_alter_table = ON"), {}});
    out.Statements.push_back({QLatin1String("DROP TABLE ") + Quote(table), {}});
    out.Statements.push_back({QLatin1String("ALTER TABLE ") + Quote(temp) + QLatin1String(" RENAME TO ") + Quote(table), {}});
    out.Statements.push_back({QStringLiteral("PRAGMA legacy_alter_table = OFF"), {}});
    for (const QString& ix : indexes) out.Statements.push_back({ix, {}});
  }

  const QString& sql_;
  IJetSchema* schema_;
  std::vector<TJetToken> tokens_;
  int end_ = 0;
  QSet<int> skip_;
  QHash<int, QString> insertBefore_;
};

}  // namespace

std::vector<TJetToken> TokenizeJetSql(const QString& sql) { return Tokenize(sql, true); }

TJetTranslation TranslateJetSql(const QString& sql, IJetSchema* schema) {
  try {
    Translator t(sql, schema);
    return t.Run();
  } catch (const Untranslatable& u) {
    throw Exception(QStringLiteral("Statement cannot be run on the Access database (%1): %2").arg(u.reason, sql));
  }
}

bool JetParseDateTime(const QString& text, QDate& date, QTime& time) {
  static const QRegularExpression iso(
      QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?\\s*$"));
  static const QRegularExpression compact(QStringLiteral("^\\s*(\\d{4})(\\d{2})(\\d{2})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?\\s*$"));
  static const QRegularExpression us(
      QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
  QRegularExpressionMatch m = iso.match(text);
  int y, mo, d;
  if (m.hasMatch()) {
    y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
  } else if ((m = compact.match(text)).hasMatch()) {
    y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
  } else if ((m = us.match(text)).hasMatch()) {
    mo = m.captured(1).toInt(), d = m.captured(2).toInt(), y = m.captured(3).toInt();
  } else {
    return false;
  }
  date = QDate(y, mo, d);
  if (!date.isValid()) return false;
  const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
  QString ms = m.lastCapturedIndex() >= 7 ? m.captured(7) : QString();
  while (!ms.isEmpty() && ms.size() < 3) ms += u'0';
  time = QTime(h, mi, s, ms.toInt());
  return time.isValid();
}

QString JetDateLiteralText(const QString& content) {
  QDate d;
  QTime t;
  if (!JetParseDateTime(content, d, t)) return QString();
  QString r = d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
  if (t.msec() != 0) r += u'.' + QString::number(t.msec()).rightJustified(3, u'0');
  return r;
}

// --- the Jet functions on SQLite ------------------------------------------------------------------

namespace {

QString ArgText(sqlite3_value* v) {
  const void* p = sqlite3_value_text16(v);
  if (!p) return QString();
  return QString(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2);
}

bool ArgNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void ResultText(sqlite3_context* ctx, const QString& s) {
  sqlite3_result_text16(ctx, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
}

// A date argument: stored text or a day serial.
bool ArgDate(sqlite3_value* v, QDate& d, QTime& t) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      const double serial = sqlite3_value_double(v);
      const double day = std::floor(serial);
      d = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
      const qint64 ms = std::llround((serial - day) * 86400000.0);
      t = QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(ms, 86399999)));
      return true;
    }
    case SQLITE_TEXT: return JetParseDateTime(ArgText(v), d, t);
    default: return false;
  }
}

QString DateTimeText(const QDate& d, const QTime& t) {
  return JetDateLiteralText(d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss.zzz")));
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

template <int Part>
void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  QDate d;
  QTime t;
  if (!ArgDate(a[0], d, t)) return sqlite3_result_null(ctx);
  int r = 0;
  switch (Part) {
    case 0: r = d.year(); break;
    case 1: r = d.month(); break;
    case 2: r = d.day(); break;
    case 3: r = t.hour(); break;
    case 4: r = t.minute(); break;
    case 5: r = t.second(); break;
    case 6: r = d.dayOfWeek() % 7 + 1; break;  // Sunday = 1
  }
  sqlite3_result_int(ctx, r);
}

void LenFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, static_cast<int>(ArgText(a[0]).size()));
}

void MidFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  const QString s = ArgText(a[0]);
  const int start = sqlite3_value_int(a[1]);
  if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  const int len = n > 2 ? sqlite3_value_int(a[2]) : s.size();
  ResultText(ctx, s.mid(start - 1, std::max(0, len)));
}

void LeftFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(a[0]).left(std::max(0, sqlite3_value_int(a[1]))));
}

void RightFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(a[0]).right(std::max(0, sqlite3_value_int(a[1]))));
}

template <int Kind>
void CaseTrimFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  QString s = ArgText(a[0]);
  switch (Kind) {
    case 0: s = s.toUpper(); break;
    case 1: s = s.toLower(); break;
    case 2:
      while (s.startsWith(u' ')) s.remove(0, 1);
      while (s.endsWith(u' ')) s.chop(1);
      break;
    case 3:
      while (s.startsWith(u' ')) s.remove(0, 1);
      break;
    case 4:
      while (s.endsWith(u' ')) s.chop(1);
      break;
  }
  ResultText(ctx, s);
}

bool Truthy(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_TEXT: {
      const QString s = ArgText(v).trimmed();
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      return s.toDouble() != 0;
    }
    default: return sqlite3_value_double(v) != 0;
  }
}

void IIfFn(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_value(ctx, Truthy(a[0]) ? a[1] : a[2]); }

void NzFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (!ArgNull(a[0])) return sqlite3_result_value(ctx, a[0]);
  if (n > 1) return sqlite3_result_value(ctx, a[1]);
  ResultText(ctx, QString());
}

QString NumberText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
  return QString::number(v, 'g', 15);
}

void CStrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    case SQLITE_FLOAT: return ResultText(ctx, NumberText(sqlite3_value_double(a[0])));
    default: return ResultText(ctx, ArgText(a[0]));
  }
}

double NumberOf(sqlite3_value* v, bool& ok) {
  ok = true;
  if (sqlite3_value_type(v) == SQLITE_TEXT) return ArgText(v).trimmed().toDouble(&ok);
  return sqlite3_value_double(v);
}

template <int Kind>
void ConvertFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) {
    if (Kind == 3) return sqlite3_result_null(ctx);
    return sqlite3_result_error(ctx, "Invalid use of Null", -1);
  }
  bool ok = true;
  const double v = NumberOf(a[0], ok);
  if (!ok) return sqlite3_result_error(ctx, "Type mismatch", -1);
  switch (Kind) {
    case 0: return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(v)));  // CInt, CLng: to even
    case 1: return sqlite3_result_double(ctx, v);                                                // CDbl
    case 2: return sqlite3_result_int(ctx, v != 0 ? -1 : 0);                                    // CBool
    case 3: return sqlite3_result_double(ctx, std::floor(v));                                  // Int
    case 4: return sqlite3_result_double(ctx, std::trunc(v));                                  // Fix
    case 5: return sqlite3_result_int(ctx, v > 0 ? 1 : (v < 0 ? -1 : 0));                      // Sgn
  }
}

void ValFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  QString s = ArgNull(a[0]) ? QString() : ArgText(a[0]);
  s.remove(u' ');
  static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  const QRegularExpressionMatch m = lead.match(s);
  sqlite3_result_double(ctx, m.hasMatch() ? m.captured(0).toDouble() : 0.0);
}

void InStrFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  int start = 1, k = 0;
  if (n == 3) {
    start = sqlite3_value_int(a[0]);
    k = 1;
  }
  if (ArgNull(a[k]) || ArgNull(a[k + 1])) return sqlite3_result_null(ctx);
  const QString s = ArgText(a[k]), f = ArgText(a[k + 1]);
  if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  sqlite3_result_int(ctx, static_cast<int>(s.indexOf(f, start - 1, Qt::CaseInsensitive)) + 1);
}

void IsNullFn(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_int(ctx, ArgNull(a[0]) ? -1 : 0); }

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) {
  const QDateTime now = QDateTime::currentDateTime();
  ResultText(ctx, DateTimeText(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

void DateFn(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, DateTimeText(QDate::currentDate(), QTime(0, 0))); }

void CDateFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  QDate d;
  QTime t;
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  if (!ArgDate(a[0], d, t)) return sqlite3_result_error(ctx, "Type mismatch", -1);
  ResultText(ctx, DateTimeText(d, t));
}

void DateValueFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  QDate d;
  QTime t;
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  if (!ArgDate(a[0], d, t)) return sqlite3_result_error(ctx, "Type mismatch", -1);
  ResultText(ctx, DateTimeText(d, QTime(0, 0)));
}

void DateSerialFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QDate d = QDate(sqlite3_value_int(a[0]), 1, 1).addMonths(sqlite3_value_int(a[1]) - 1).addDays(sqlite3_value_int(a[2]) - 1);
  if (!d.isValid()) return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  ResultText(ctx, DateTimeText(d, QTime(0, 0)));
}

void SpaceFn(sqlite3_context* ctx, int, sqlite3_value** a) { ResultText(ctx, QString(std::max(0, sqlite3_value_int(a[0])), u' ')); }
void ChrFn(sqlite3_context* ctx, int, sqlite3_value** a) { ResultText(ctx, QString(QChar(sqlite3_value_int(a[0])))); }
void AscFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QString s = ArgText(a[0]);
  if (s.isEmpty()) return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  sqlite3_result_int(ctx, s[0].unicode());
}

void StrCompFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0]) || ArgNull(a[1])) return sqlite3_result_null(ctx);
  const bool binary = n > 2 && sqlite3_value_int(a[2]) == 0;
  const int c = ArgText(a[0]).compare(ArgText(a[1]), binary ? Qt::CaseSensitive : Qt::CaseInsensitive);
  sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

void StrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  bool ok = true;
  const double v = NumberOf(a[0], ok);
  ResultText(ctx, (v >= 0 ? QStringLiteral(" ") : QString()) + NumberText(v));
}

// DateAdd, DateDiff and DatePart with the intervals yyyy, q, m, y, d, w, ww, h, n, s.
qint64 Seconds(const QDate& d, const QTime& t) { return QDate(1899, 12, 30).daysTo(d) * 86400 + t.msecsSinceStartOfDay() / 1000; }

void DateAddFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QString iv = ArgText(a[0]).toLower();
  const int n = sqlite3_value_int(a[1]);
  QDate d;
  QTime t;
  if (ArgNull(a[2])) return sqlite3_result_null(ctx);
  if (!ArgDate(a[2], d, t)) return sqlite3_result_error(ctx, "Type mismatch", -1);
  QDateTime dt(d, t, Qt::UTC);
  if (iv == u"yyyy") dt = dt.addYears(n);
  else if (iv == u"q") dt = dt.addMonths(3 * n);
  else if (iv == u"m") dt = dt.addMonths(n);
  else if (iv == u"y" || iv == u"d" || iv == u"w") dt = dt.addDays(n);
  else if (iv == u"ww") dt = dt.addDays(7 * n);
  else if (iv == u"h") dt = dt.addSecs(3600LL * n);
  else if (iv == u"n") dt = dt.addSecs(60LL * n);
  else if (iv == u"s") dt = dt.addSecs(n);
  else return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  ResultText(ctx, DateTimeText(dt.date(), dt.time()));
}

void DateDiffFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QString iv = ArgText(a[0]).toLower();
  QDate d1, d2;
  QTime t1, t2;
  if (ArgNull(a[1]) || ArgNull(a[2])) return sqlite3_result_null(ctx);
  if (!ArgDate(a[1], d1, t1) || !ArgDate(a[2], d2, t2)) return sqlite3_result_error(ctx, "Type mismatch", -1);
  qint64 r;
  if (iv == u"yyyy") r = d2.year() - d1.year();
  else if (iv == u"q") r = (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
  else if (iv == u"m") r = (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
  else if (iv == u"y" || iv == u"d") r = d1.daysTo(d2);
  else if (iv == u"w") r = d1.daysTo(d2) / 7;
  else if (iv == u"ww") r = (d1.daysTo(d2) + (d1.dayOfWeek() % 7) - (d2.dayOfWeek() % 7)) / 7;
  else if (iv == u"h") r = Seconds(d2, QTime(t2.hour(), 0)) / 3600 - Seconds(d1, QTime(t1.hour(), 0)) / 3600;
  else if (iv == u"n") r = Seconds(d2, QTime(t2.hour(), t2.minute())) / 60 - Seconds(d1, QTime(t1.hour(), t1.minute())) / 60;
  else if (iv == u"s") r = Seconds(d2, t2) - Seconds(d1, t1);
  else return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  sqlite3_result_int64(ctx, r);
}

void DatePartFnIv(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QString iv = ArgText(a[0]).toLower();
  QDate d;
  QTime t;
  if (ArgNull(a[1])) return sqlite3_result_null(ctx);
  if (!ArgDate(a[1], d, t)) return sqlite3_result_error(ctx, "Type mismatch", -1);
  int r;
  if (iv == u"yyyy") r = d.year();
  else if (iv == u"q") r = (d.month() - 1) / 3 + 1;
  else if (iv == u"m") r = d.month();
  else if (iv == u"y") r = d.dayOfYear();
  else if (iv == u"d") r = d.day();
  else if (iv == u"w") r = d.dayOfWeek() % 7 + 1;
  else if (iv == u"ww") r = (d.dayOfYear() + (QDate(d.year(), 1, 1).dayOfWeek() % 7) - 1) / 7 + 1;
  else if (iv == u"h") r = t.hour();
  else if (iv == u"n") r = t.minute();
  else if (iv == u"s") r = t.second();
  else return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  sqlite3_result_int(ctx, r);
}

// Format with the few named and digit formats the engine's statements use.
void FormatFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  const QString f = n > 1 ? ArgText(a[1]) : QString();
  QDate d;
  QTime t;
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT && ArgDate(a[0], d, t) && !f.isEmpty()) {
    QString q = f;
    q.replace(QLatin1String("mm"), QLatin1String("MM"));
    q.replace(QLatin1String("nn"), QLatin1String("mm"));
    q.replace(QLatin1String("hh"), QLatin1String("HH"));
    return ResultText(ctx, QDateTime(d, t).toString(q));
  }
  if (f.isEmpty()) return ResultText(ctx, ArgText(a[0]));
  bool ok = true;
  const double v = NumberOf(a[0], ok);
  if (!ok) return ResultText(ctx, ArgText(a[0]));
  const int dot = f.indexOf(u'.');
  const int decimals = dot < 0 ? 0 : static_cast<int>(f.size() - dot - 1);
  QString r = QString::number(v, 'f', decimals);
  const int intZeros = static_cast<int>((dot < 0 ? f : f.left(dot)).count(u'0'));
  const bool neg = r.startsWith(u'-');
  if (neg) r.remove(0, 1);
  const int intLen = r.indexOf(u'.') < 0 ? r.size() : r.indexOf(u'.');
  if (intLen < intZeros) r.prepend(QString(intZeros - intLen, u'0'));
  ResultText(ctx, neg ? u'-' + r : r);
}

// Jet compares text without regard to case, also beyond ASCII: the NOCASE collation of the
// connection and LIKE fold case over the whole of Unicode.
int JetNoCase(void*, int n1, const void* a, int n2, const void* b) {
  const QStringView sa(static_cast<const QChar*>(a), n1 / 2);
  const QStringView sb(static_cast<const QChar*>(b), n2 / 2);
  const int c = sa.compare(sb, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The same over UTF-8 text, the encoding of the files: ASCII compares directly.
int JetNoCaseUtf8(void*, int n1, const void* a, int n2, const void* b) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  const int n = std::min(n1, n2);
  int i = 0;
  for (; i < n; ++i) {
    if (pa[i] >= 0x80 || pb[i] >= 0x80) break;
    const int ca = (pa[i] >= 'A' && pa[i] <= 'Z') ? pa[i] + 32 : pa[i];
    const int cb = (pb[i] >= 'A' && pb[i] <= 'Z') ? pb[i] + 32 : pb[i];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == n && (i == n1 || pa[i] < 0x80) && (i == n2 || pb[i] < 0x80)) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
  const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(pa + i), n1 - i);
  const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(pb + i), n2 - i);
  const int c = sa.compare(sb, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool LikeMatch(QStringView pattern, QStringView text, QChar escape) {
  qsizetype p = 0, t = 0, starP = -1, starT = 0;
  auto fold = [](QChar c) { return c.toCaseFolded(); };
  while (t < text.size()) {
    if (p < pattern.size()) {
      QChar pc = pattern[p];
      if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
        if (fold(pattern[p + 1]) == fold(text[t])) {
          p += 2;
          ++t;
          continue;
        }
      } else if (pc == u'%') {
        starP = p++;
        starT = t;
        continue;
      } else if (pc == u'_' || fold(pc) == fold(text[t])) {
        ++p;
        ++t;
        continue;
      }
    }
    if (starP < 0) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == u'%') ++p;
  return p == pattern.size();
}

void LikeFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0]) || ArgNull(a[1]) || (n > 2 && ArgNull(a[2]))) return sqlite3_result_null(ctx);
  QChar escape;
  if (n > 2) {
    const QString e = ArgText(a[2]);
    if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    escape = e[0];
  }
  sqlite3_result_int(ctx, LikeMatch(ArgText(a[0]), ArgText(a[1]), escape) ? 1 : 0);
}

struct FnDef {
  const char* name;
  int args;
  Fn fn;
  bool deterministic;
};

}  // namespace

void RegisterJetFunctions(void* sqliteHandle) {
  auto* db = static_cast<sqlite3*>(sqliteHandle);
  if (!db) return;
  static const FnDef defs[] = {
      {"jet_year", 1, DatePartFn<0>, true},      {"jet_month", 1, DatePartFn<1>, true},
      {"jet_day", 1, DatePartFn<2>, true},       {"jet_hour", 1, DatePartFn<3>, true},
      {"jet_minute", 1, DatePartFn<4>, true},    {"jet_second", 1, DatePartFn<5>, true},
      {"jet_weekday", 1, DatePartFn<6>, true},   {"jet_len", 1, LenFn, true},
      {"jet_mid", 2, MidFn, true},               {"jet_mid", 3, MidFn, true},
      {"jet_left", 2, LeftFn, true},             {"jet_right", 2, RightFn, true},
      {"jet_ucase", 1, CaseTrimFn<0>, true},     {"jet_lcase", 1, CaseTrimFn<1>, true},
      {"jet_trim", 1, CaseTrimFn<2>, true},      {"jet_ltrim", 1, CaseTrimFn<3>, true},
      {"jet_rtrim", 1, CaseTrimFn<4>, true},     {"jet_iif", 3, IIfFn, true},
      {"jet_nz", 1, NzFn, true},                 {"jet_nz", 2, NzFn, true},
      {"jet_cstr", 1, CStrFn, true},             {"jet_cint", 1, ConvertFn<0>, true},
      {"jet_clng", 1, ConvertFn<0>, true},       {"jet_cdbl", 1, ConvertFn<1>, true},
      {"jet_cbool", 1, ConvertFn<2>, true},      {"jet_int", 1, ConvertFn<3>, true},
      {"jet_fix", 1, ConvertFn<4>, true},        {"jet_sgn", 1, ConvertFn<5>, true},
      {"jet_val", 1, ValFn, true},               {"jet_instr", 2, InStrFn, true},
      {"jet_instr", 3, InStrFn, true},           {"jet_isnull", 1, IsNullFn, true},
      {"jet_now", 0, NowFn, false},              {"jet_date", 0, DateFn, false},
      {"jet_cdate", 1, CDateFn, true},           {"jet_datevalue", 1, DateValueFn, true},
      {"jet_dateserial", 3, DateSerialFn, true}, {"jet_space", 1, SpaceFn, true},
      {"jet_chr", 1, ChrFn, true},               {"jet_asc", 1, AscFn, true},
      {"jet_strcomp", 2, StrCompFn, true},       {"jet_strcomp", 3, StrCompFn, true},
      {"jet_str", 1, StrFn, true},               {"jet_dateadd", 3, DateAddFn, true},
      {"jet_datediff", 3, DateDiffFn, true},     {"jet_datepart", 2, DatePartFnIv, true},
      {"jet_format", 1, FormatFn, true},         {"jet_format", 2, FormatFn, true},
  };
  for (const FnDef& f : defs) {
    sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF16 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                               f.fn, nullptr, nullptr, nullptr);
  }
  // Registered for the files' own encoding too, so that they take the place of SQLite's
  // ASCII-only NOCASE and LIKE.
  for (int args : {2, 3}) {
    sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFn, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "like", args, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, LikeFn, nullptr,
                               nullptr, nullptr);
  }
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, JetNoCaseUtf8, nullptr);
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF16, nullptr, JetNoCase, nullptr);
}
