#include "platform/sql_text_spans.h"

#include <set>

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TSqlTextReading SqlTextReadingOf(TDatabaseType DBType) {
  TSqlTextReading reading;
  reading.Backquotes = DBType == dt_MySQL;
  reading.MySqlComments = DBType == dt_MySQL;
  reading.NestedComments = DBType == dt_DB2 || DBType == dt_SqlServer;
  return reading;
}

namespace {

// The characters beyond ASCII that MariaDB's tables of its single-byte character sets count as a
// blank or a control character, as the server reads their bytes (0x80 to 0xFF); the sets not
// named have none.
struct TDashCommentSet {
  const char* charset;
  const char16_t* characters;
};
constexpr TDashCommentSet kDashCommentSets[] = {
    {"armscii8", u"\u00A0"},
    {"cp1250", u"\u20AC\u00A0"},
    {"cp850", u"\u00A0"},
    {"cp852", u"\u00A0"},
    {"cp866", u"\u00A0"},
    {"dec8", u"\u00A0"},
    {"geostd8", u"\u00A0"},
    {"greek", u"\u00A0"},
    {"hebrew", u"\u00A0\u200E\u200F"},
    {"hp8",
     u"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008A\u008B\u008C\u008D\u008E\u008F"
     u"\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009A\u009B\u009C\u009D\u009E\u009F"
     u"\u00A0\u00DD\u00FD\u00B7\u00B5\u00B6\u00BE"},
    {"keybcs2", u"\u00A0"},
    {"latin1", u"\u00A0"},
    {"latin2", u"\u00A0"},
    {"latin5", u"\u00A0"},
    {"latin7", u"\u0081\u0083\u0088\u008A\u008C\u0090\u0098\u009A\u009C\u009F\u00A0\u201D\u201E"},
    {"macroman", u"\u00C4\u00C0\u00C2"},
};

// Whether "--" stands in the text before a character that one of those sets counts as a blank.
bool HasDashesBeforeASetsBlank(QStringView sql, const QString& blanks) {
  for (qsizetype at = sql.indexOf(QLatin1String("--")); at >= 0; at = sql.indexOf(QLatin1String("--"), at + 1)) {
    if (at + 2 < sql.size() && blanks.contains(sql[at + 2])) return true;
  }
  return false;
}

}  // namespace

QString MySqlDashCommentCharacters(QStringView charset) {
  for (const TDashCommentSet& set : kDashCommentSets) {
    if (charset.compare(QLatin1String(set.charset), Qt::CaseInsensitive) == 0) return QString::fromUtf16(set.characters);
  }
  return QString();
}

QString MySqlDashCommentCharactersOfEverySet() {
  static const QString every = [] {
    QString all;
    for (const TDashCommentSet& set : kDashCommentSets) {
      for (const QChar c : QString::fromUtf16(set.characters)) {
        if (!all.contains(c)) all += c;
      }
    }
    return all;
  }();
  return every;
}

std::vector<TSqlTextReading> EveryMySqlServerReading(QStringView sql, const TSqlTextReading& reading, bool everyMode,
                                                     bool everyCharacterSet) {
  if (!reading.MySqlComments) return {reading};
  // The states of the session the text may meet: the reading itself, then the other ways of
  // reading a backslash, then the other character sets' reading of "--".
  std::vector<TSqlTextReading> states{reading};
  if (everyMode && sql.contains(u'\\')) {
    // A backslash escapes in no literal (NO_BACKSLASH_ESCAPES), in every one, or in '…' only (under
    // ANSI_QUOTES "…" is a name, in which a backslash is a character).
    for (const auto& [single, twice] : {std::pair{false, false}, std::pair{true, true}, std::pair{true, false}}) {
      if (single == reading.EscapesInSingleQuotes && twice == reading.EscapesInDoubleQuotes) continue;
      TSqlTextReading one = reading;
      one.EscapesInSingleQuotes = single;
      one.EscapesInDoubleQuotes = twice;
      states.push_back(one);
    }
  }
  if (everyCharacterSet && !reading.DriverReading) {
    const QString every = MySqlDashCommentCharactersOfEverySet();
    if (HasDashesBeforeASetsBlank(sql, every)) {
      for (std::size_t i = 0, n = states.size(); i < n; ++i) {
        TSqlTextReading one = states[i];
        one.DashCommentCharacters = one.DashCommentCharacters.isEmpty() ? every : QString();
        states.push_back(one);
      }
    }
  }
  if (reading.ServerVersion > 0 || reading.DriverReading ||
      (!sql.contains(QLatin1String("/*!")) && !sql.contains(QLatin1String("/*M!"))))
    return states;
  // The versions that matter are those of the comments each reading meets (a mark inside a
  // literal is none, and which literals there are may change with the comments that run).
  std::vector<TSqlTextReading> readings;
  for (const TSqlTextReading& state : states) {
    for (const bool mariaDB : {true, false}) {
      std::set<int> read;
      std::vector<int> toRead{1, 999999};
      while (!toRead.empty()) {
        const int version = toRead.back();
        toRead.pop_back();
        if (!read.insert(version).second) continue;
        TSqlTextReading one = state;
        one.MariaDB = mariaDB;
        one.ServerVersion = version;
        readings.push_back(one);
        TSqlTextScanner scanner(sql, one);
        while (scanner.Next()) {
          if (scanner.Version() > 0 && !read.count(scanner.Version())) toRead.push_back(scanner.Version());
        }
      }
    }
  }
  return readings;
}

bool TSqlTextScanner::DashesStartComment(qsizetype at) const {
  if (!reading_.MySqlComments || reading_.DriverReading || at >= sql_.size()) return true;
  const QChar c = sql_[at];
  return c <= u' ' || c == u'\x7F' || (!reading_.DashCommentCharacters.isEmpty() && reading_.DashCommentCharacters.contains(c));
}

bool TSqlTextScanner::VersionedComment(qsizetype at, qsizetype& markEnd, int& version, bool& runs) const {
  if (reading_.DriverReading) return false;
  const qsizetype n = sql_.size();
  qsizetype i = at + 2;
  const bool own = reading_.MariaDB && i + 1 < n && sql_[i] == u'M' && sql_[i + 1] == u'!';
  if (own) ++i;
  if (i >= n || sql_[i] != u'!') return false;
  ++i;
  qsizetype digits = 0;
  while (digits < 5 && i + digits < n && IsDigit(sql_[i + digits])) ++digits;
  if (digits < 5) {
    // No version: the comment always runs, and what follows its mark is statement text.
    markEnd = i;
    version = 0;
    runs = true;
    return true;
  }
  if (reading_.MariaDB && i + 5 < n && IsDigit(sql_[i + 5])) digits = 6;
  version = sql_.mid(i, digits).toInt();
  markEnd = i + digits;
  runs = version <= reading_.ServerVersion &&
         (!reading_.MariaDB || own || version < 50700 || version > 99999);
  return true;
}

qsizetype TSqlTextScanner::CommentEnd(qsizetype from, int nesting) {
  const qsizetype n = sql_.size();
  int depth = 1;
  for (qsizetype i = from; i + 1 < n; ++i) {
    if (sql_[i] == u'*' && sql_[i + 1] == u'/') {
      if (--depth == 0) return i + 2;
      ++i;
    } else if (sql_[i] == u'/' && sql_[i + 1] == u'*' && (nesting < 0 || depth <= nesting)) {
      ++depth;
      ++i;
    }
  }
  open_ = true;
  return n;
}

bool TSqlTextScanner::Next() {
  const qsizetype n = sql_.size();
  begin_ = end_;
  if (begin_ >= n) return false;
  const qsizetype at = begin_;
  const QChar c = sql_[at];
  const QChar next = at + 1 < n ? sql_[at + 1] : QChar();
  kind_ = Word;
  end_ = at + 1;
  version_ = -1;
  open_ = false;
  if (running_ && c == u'*' && next == u'/') {
    kind_ = Comment;
    end_ = at + 2;
    running_ = false;
  } else if (c == u'\'' || c == u'"' || (c == u'`' && reading_.Backquotes) || (c == u'[' && reading_.Brackets)) {
    // A doubled quote closes one literal and opens the next.
    kind_ = Quoted;
    const QChar close = c == u'[' ? QChar(u']') : c;
    const bool escapes =
        (c == u'\'' && reading_.EscapesInSingleQuotes) || (c == u'"' && reading_.EscapesInDoubleQuotes);
    qsizetype i = at + 1;
    for (; i < n && sql_[i] != close; ++i) {
      if (escapes && sql_[i] == u'\\') ++i;
    }
    open_ = i >= n;
    end_ = open_ ? n : i + 1;
  } else if ((c == u'-' && next == u'-' && DashesStartComment(at + 2)) || (c == u'#' && reading_.MySqlComments)) {
    kind_ = LineComment;
    const qsizetype lineEnd = sql_.indexOf(u'\n', at);
    end_ = lineEnd < 0 ? n : lineEnd;
  } else if (c == u'/' && next == u'*') {
    kind_ = Comment;
    qsizetype markEnd = 0;
    bool runs = false;
    if (reading_.MySqlComments && VersionedComment(at, markEnd, version_, runs)) {
      if (runs) {
        end_ = markEnd;
        running_ = true;
      } else {
        end_ = CommentEnd(markEnd, 1);
      }
    } else {
      end_ = CommentEnd(at + 2, reading_.NestedComments ? -1 : 0);
    }
  }
  return true;
}
