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

std::vector<TSqlTextReading> EveryMySqlServerReading(QStringView sql, const TSqlTextReading& reading) {
  if (!reading.MySqlComments || reading.ServerVersion > 0 ||
      (!sql.contains(QLatin1String("/*!")) && !sql.contains(QLatin1String("/*M!"))))
    return {reading};
  // The versions that matter are those of the comments each reading meets (a mark inside a
  // literal is none, and which literals there are may change with the comments that run).
  std::vector<TSqlTextReading> readings;
  for (const bool mariaDB : {true, false}) {
    std::set<int> read;
    std::vector<int> toRead{1, 999999};
    while (!toRead.empty()) {
      const int version = toRead.back();
      toRead.pop_back();
      if (!read.insert(version).second) continue;
      TSqlTextReading one = reading;
      one.MariaDB = mariaDB;
      one.ServerVersion = version;
      readings.push_back(one);
      TSqlTextScanner scanner(sql, one);
      while (scanner.Next()) {
        if (scanner.Version() > 0 && !read.count(scanner.Version())) toRead.push_back(scanner.Version());
      }
    }
  }
  return readings;
}

bool TSqlTextScanner::VersionedComment(qsizetype at, qsizetype& markEnd, int& version, bool& runs) const {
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
  } else if ((c == u'-' && next == u'-' && !(reading_.MySqlComments && at + 2 < n && sql_[at + 2] > u' ')) ||
             (c == u'#' && reading_.MySqlComments)) {
    // MySQL takes "--" as a comment only before a blank or a control character (of ASCII).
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
