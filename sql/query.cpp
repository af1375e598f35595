#include "sql/query.h"

#include "platform/exception.h"
#include "platform/sql_text_spans.h"

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

// Where the TOPs of a statement stand, as one reading of it reads the statement.
struct TTopPlan {
  struct TTop {
    qsizetype at;      // the blank before TOP
    qsizetype number;  // the start of its number
    qsizetype end;     // the end of its number
    bool operator==(const TTop&) const = default;
  };
  std::vector<TTop> tops;  // every " TOP n" of the statement's own words, in their order
  int leading = -1;        // the one that limits the statement's leading SELECT
  int misplaced = -1;      // one at the top level that limits no leading SELECT
  qsizetype end = 0;       // where the statement ends: at its first ";", else at the end of the text
  bool lineComment = false;  // a line comment runs up to that end
  bool open = false;         // the text ends inside a literal, a quoted name or a comment left open
};

// The TOP n of the statement's own words, outside its literals, quoted names and comments, as
// the reading reads them. A value written into the statement can hold " TOP " and quotes of its
// own, and a comment or a name can hold a quote: the rewrite neither touches what lies inside them
// nor lets a removal run into one, so that no value ever ends early and no text after it is read
// as SQL. TOP stands after a blank (a space, a tab, a line break, …) and before one; on MySQL
// (`mysql`) a comment may stand for either blank, and blanks and comments may stand between TOP and
// its number. A TOP's number ends at the next blank or where a literal, a quoted name or a comment
// starts. A TOP limits the leading SELECT where the statement's words before it are SELECT and at
// most one of ALL, DISTINCT and DISTINCTROW, with blanks or comments between them.
TTopPlan PlanTops(const QString& text, const TSqlTextReading& reading, bool mysql) {
  TTopPlan plan;
  const qsizetype n = text.size();
  plan.end = n;
  TSqlTextScanner s(text, reading);
  int depth = 0;
  bool ended = false;
  // The words read so far, as long as they may still be the head of a leading SELECT.
  QString word;
  int words = 0;
  bool head = true;
  auto is = [&word](const char* name) { return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  auto endWord = [&](bool sign) {
    if (word.isEmpty() && !sign) return;
    ++words;
    head = head && !sign && (words == 1 ? is("SELECT") : words == 2 && (is("ALL") || is("DISTINCT") || is("DISTINCTROW")));
    word.clear();
  };
  // Whether the pieces from the scanner's next one on are the word TOP followed by a blank (on
  // MySQL also by a comment); the scanner stays where it is.
  auto topFollows = [&](const TSqlTextScanner& from) {
    TSqlTextScanner peek = from;
    for (const char16_t letter : {u'T', u'O', u'P'}) {
      if (!peek.Next() || peek.Kind() != TSqlTextScanner::Word || peek.Char().toUpper() != QChar(letter)) return false;
    }
    if (!peek.Next()) return false;
    return peek.Kind() == TSqlTextScanner::Word ? IsBlank(peek.Char())
                                                : mysql && peek.Kind() != TSqlTextScanner::Quoted;
  };
  bool lastIsLineComment = false;
  bool have = s.Next();
  // With the scanner at the piece after TOP: its number, up to where it ends.
  auto planTop = [&](qsizetype at) {
    if (mysql) {
      while (have && (s.Kind() != TSqlTextScanner::Word || IsBlank(s.Char()))) {
        if (s.Kind() == TSqlTextScanner::Quoted) break;
        have = s.Next();
      }
    } else {
      have = s.Next();
    }
    const qsizetype number = have ? s.Begin() : n;
    while (have && s.Kind() == TSqlTextScanner::Word && !IsBlank(s.Char())) have = s.Next();
    const int index = static_cast<int>(plan.tops.size());
    plan.tops.push_back({at, number, have ? s.Begin() : n});
    if (depth == 0 && head && words > 0 && plan.leading < 0)
      plan.leading = index;
    else if (depth == 0 && plan.misplaced < 0)
      plan.misplaced = index;
    lastIsLineComment = false;
  };
  while (have) {
    lastIsLineComment = s.Kind() == TSqlTextScanner::LineComment;
    if (s.Kind() != TSqlTextScanner::Word) {
      endWord(s.Kind() == TSqlTextScanner::Quoted);
      // On MySQL a TOP may follow a comment directly.
      if (mysql && s.Kind() == TSqlTextScanner::Comment && topFollows(s)) {
        const qsizetype at = s.End();
        for (int piece = 0; piece < 4; ++piece) have = s.Next();
        planTop(at);
        continue;
      }
      have = s.Next();
      continue;
    }
    const qsizetype at = s.Begin();
    const QChar c = s.Char();
    // A TOP after a space goes with the space; one after another blank leaves it, as it may end a
    // line comment.
    if (IsBlank(c) && topFollows(s)) {
      endWord(false);
      for (int piece = 0; piece < 4; ++piece) have = s.Next();
      planTop(c == u' ' ? at : at + 1);
      continue;
    }
    if (IsBlank(c)) {
      endWord(false);
    } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
      if (head) word += c;
    } else {
      endWord(false);
      endWord(true);
    }
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (c == u';' && !ended) {
      ended = true;
      plan.end = at;
    }
    have = s.Next();
  }
  plan.open = s.EndsOpen();
  plan.lineComment = !ended && lastIsLineComment;
  return plan;
}

// The statement without the TOPs of the plan, and with " LIMIT n" where it ends for the TOP that
// limits its leading SELECT (on a line of its own after a closing line comment). A blank stays
// where a TOP's number is followed by anything but a blank.
QString Rewritten(const QString& text, const TTopPlan& plan, bool lineComment) {
  QString result;
  result.reserve(text.size() + 16);
  qsizetype from = 0;
  auto copyTo = [&](qsizetype to) {
    result += QStringView(text).mid(from, to - from);
    from = to;
  };
  bool limited = plan.leading < 0;
  auto limit = [&] {
    const TTopPlan::TTop& top = plan.tops[static_cast<std::size_t>(plan.leading)];
    copyTo(plan.end);
    result += lineComment ? QLatin1String("\nLIMIT ") : QLatin1String(" LIMIT ");
    result += QStringView(text).mid(top.number, top.end - top.number);
    limited = true;
  };
  for (const TTopPlan::TTop& top : plan.tops) {
    if (!limited && plan.end <= top.at) limit();
    copyTo(top.at);
    if (top.end < text.size() && !IsBlank(text[top.end])) result += u' ';
    from = top.end;
  }
  if (!limited) limit();
  copyTo(text.size());
  return result;
}

// Oracle and DB2 drop every TOP n of the statement's own words.
QString WithoutTop(const QString& text, TDatabaseType DBType) {
  TTopPlan plan = PlanTops(text, SqlTextReadingOf(DBType), false);
  plan.leading = -1;
  return plan.tops.empty() ? text : Rewritten(text, plan, false);
}

// MySQL knows no TOP: TOP n goes, and when it limited the statement's leading SELECT the
// statement ends in " LIMIT n" instead (a TOP of an inner SELECT is dropped as on Oracle and DB2).
// A TOP at the top level that limits no leading SELECT is refused, as is one whose LIMIT has no
// place. What this rewrite cannot know decides how the server reads some texts: its version
// (whether it runs or skips the statement's versioned comments), the session's sql_mode (whether a
// backslash escapes in a literal) and its character set ("--" before a character that some sets
// take for a blank). Such a statement is read in every way the server may read it; where the
// readings differ in its TOPs, or in where a statement with a LIMIT ends, it is refused. A reading
// in which the text ends inside a literal, a quoted name or a comment is none: there the server
// refuses it whatever it holds.
QString MySQLLimit(const QString& Query, const QString& text) {
  const std::vector<TSqlTextReading> readings =
      EveryMySqlServerReading(text, SqlTextReadingOf(dt_MySQL), true, true);
  std::vector<TTopPlan> plans;
  for (const TSqlTextReading& reading : readings) plans.push_back(PlanTops(text, reading, true));
  std::size_t first = plans.size();
  bool lineComment = false;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i].open) continue;
    if (first == plans.size()) first = i;
    lineComment = lineComment || plans[i].lineComment;
  }
  auto topText = [&text](const TTopPlan& plan, int index) {
    const TTopPlan::TTop& top = plan.tops[static_cast<std::size_t>(index)];
    return text.mid(top.at, top.end - top.at).trimmed();
  };
  auto refuse = [&Query](const QString& why) {
    throw Exception(why + QLatin1String(": the statement cannot be written for MySQL\nStatement: ") + Query);
  };
  if (first == plans.size()) {
    for (const TTopPlan& plan : plans) {
      if (plan.leading >= 0)
        refuse(topText(plan, plan.leading) +
               QLatin1String(" cannot become a LIMIT, as the statement ends inside a literal, a quoted name or a "
                             "comment that it leaves open"));
    }
    return plans.front().tops.empty() ? text : Rewritten(text, plans.front(), false);
  }
  const TTopPlan& chosen = plans[first];
  for (std::size_t i = first + 1; i < plans.size(); ++i) {
    const TTopPlan& plan = plans[i];
    if (plan.open) continue;
    // Where no reading limits the statement, where it ends does not matter.
    const bool sameEnd = plan.end == chosen.end || (plan.leading < 0 && chosen.leading < 0);
    if (plan.tops == chosen.tops && plan.leading == chosen.leading && plan.misplaced == chosen.misplaced && sameEnd)
      continue;
    const TTopPlan& named = plan.tops.empty() ? chosen : plan;
    const TSqlTextReading &one = readings[first], &other = readings[i];
    QString why;
    if (one.ServerVersion != other.ServerVersion || one.MariaDB != other.MariaDB)
      why = QLatin1String("its versioned comments, which the server's version decides to run or to skip");
    else if (one.EscapesInSingleQuotes != other.EscapesInSingleQuotes ||
             one.EscapesInDoubleQuotes != other.EscapesInDoubleQuotes)
      why = QLatin1String("whether a backslash in a literal is an escape, which the session's sql_mode decides");
    else
      why = QLatin1String("whether \"--\" before a character beyond ASCII starts a comment, which the session's "
                          "character set decides");
    refuse(QLatin1String("Whether and where ") + topText(named, 0) + QLatin1String(" limits the statement depends on ") +
           why);
  }
  if (chosen.misplaced >= 0)
    refuse(topText(chosen, chosen.misplaced) +
           QLatin1String(" does not limit the statement's leading SELECT, and MySQL knows no TOP"));
  return chosen.tops.empty() ? text : Rewritten(text, chosen, lineComment);
}

}  // namespace

TQuery::TQuery(const QString& TableName, TDatabaseType DatabaseType)
    : DBType(DatabaseType), DBTableName(TQueryField::FormatQueryTableName(TableName, DatabaseType)) {}

TQueryField& TQuery::NewSetField() {
  if (SetFieldValues.empty()) SetFieldValues.reserve(24);
  return SetFieldValues.emplace_back();
}
TQueryField& TQuery::NewCondition() { return ConditionFieldValues.emplace_back(); }

QString TQuery::FormatQuery(const QString& Query, TDatabaseType DBType) {
  if (DBType == dt_Access || DBType == dt_SqlServer) return Query;
  QString text = Query;
  if (text.endsWith(u';')) text.chop(1);
  if (DBType == dt_Oracle) text.replace(QLatin1String(" as "), QLatin1String(" "), Qt::CaseInsensitive);
  if (DBType == dt_MySQL) text = MySQLLimit(Query, text);
  if (DBType == dt_Oracle || DBType == dt_DB2) {
    text = WithoutTop(text.toUpper(), DBType);
  }
  QString result;
  result.reserve(text.size() + 16);
  int pos = 0;
  while (true) {
    const int open = text.indexOf(u'[', pos);
    const int close = open < 0 ? -1 : text.indexOf(u']', open);
    if (close < 0) {
      result += QStringView(text).mid(pos);
      break;
    }
    result += QStringView(text).mid(pos, open - pos);
    result += TQueryField::FormatQueryFieldName(text.mid(open, close - open + 1), DBType);
    pos = close + 1;
  }
  return result;
}

// --- INSERT --------------------------------------------------------------------------------

void TInsertQuery::AddStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue) {
  NewSetField().SetStringFieldData(FieldName, FieldStringValue, DBType, IsNullValue);
}
void TInsertQuery::AddUnicodeStringField(const QString& FieldName, const QString& FieldStringValue,
                                         bool IsNullValue) {
  NewSetField().SetUnicodeStringFieldData(FieldName, FieldStringValue, DBType, IsNullValue);
}
void TInsertQuery::AddDateField(const QString& FieldName, TDateTime FieldDateValue) {
  NewSetField().SetDateFieldData(FieldName, FieldDateValue, DBType);
}
void TInsertQuery::AddDateTimeField(const QString& FieldName, TDateTime FieldDateValue) {
  NewSetField().SetDateTimeFieldData(FieldName, FieldDateValue, DBType);
}
void TInsertQuery::AddDoubleField(const QString& FieldName, double FieldDoubleValue, int Precision) {
  NewSetField().SetDoubleFieldData(FieldName, FieldDoubleValue, Precision, DBType);
}
void TInsertQuery::AddIntegerField(const QString& FieldName, int FieldIntegerValue) {
  NewSetField().SetIntegerFieldData(FieldName, FieldIntegerValue, DBType);
}
void TInsertQuery::AddBooleanField(const QString& FieldName, bool FieldBoolValue) {
  NewSetField().SetBoolFieldData(FieldName, FieldBoolValue, DBType);
}
void TInsertQuery::AddDecimalField(const QString& FieldName, const QString& FieldStringValue) {
  NewSetField().SetDecimalFieldData(FieldName, FieldStringValue, DBType);
}
void TInsertQuery::AddQueryParameterField(const QString& FieldName, const QString& ParamName) {
  NewSetField().SetParameterFieldData(FieldName, ParamName, DBType);
}

QString TInsertQuery::GetQueryText() const {
  if (SetFieldValues.empty()) throw Exception(QStringLiteral("List index out of bounds (0)"));
  qsizetype size = DBTableName.size() + 24;
  for (const TQueryField& f : SetFieldValues) size += f.Name.size() + f.FormattedValue.size() + 2;
  QString r;
  r.reserve(size);
  r += QLatin1String("Insert into ");
  r += DBTableName;
  r += QLatin1String(" (");
  for (size_t i = 0; i < SetFieldValues.size(); ++i) {
    if (i > 0) r += u',';
    r += SetFieldValues[i].Name;
  }
  r += QLatin1String(") values(");
  for (size_t i = 0; i < SetFieldValues.size(); ++i) {
    if (i > 0) r += u',';
    r += SetFieldValues[i].FormattedValue;
  }
  r += u')';
  return r;
}

// --- UPDATE --------------------------------------------------------------------------------

void TUpdateQuery::AddStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue) {
  NewSetField().SetStringFieldData(FieldName, FieldStringValue, DBType, IsNullValue);
}
void TUpdateQuery::AddUnicodeStringField(const QString& FieldName, const QString& FieldStringValue,
                                         bool IsNullValue) {
  NewSetField().SetUnicodeStringFieldData(FieldName, FieldStringValue, DBType, IsNullValue);
}
void TUpdateQuery::AddDateField(const QString& FieldName, TDateTime FieldDateValue) {
  NewSetField().SetDateFieldData(FieldName, FieldDateValue, DBType);
}
void TUpdateQuery::AddDateTimeField(const QString& FieldName, TDateTime FieldDateValue) {
  NewSetField().SetDateTimeFieldData(FieldName, FieldDateValue, DBType);
}
void TUpdateQuery::AddDoubleField(const QString& FieldName, double FieldDoubleValue, int Precision) {
  NewSetField().SetDoubleFieldData(FieldName, FieldDoubleValue, Precision, DBType);
}
void TUpdateQuery::AddIntegerField(const QString& FieldName, int FieldIntegerValue) {
  NewSetField().SetIntegerFieldData(FieldName, FieldIntegerValue, DBType);
}
void TUpdateQuery::AddQueryParameterField(const QString& FieldName, const QString& ParamName) {
  NewSetField().SetParameterFieldData(FieldName, ParamName, DBType);
}
void TUpdateQuery::AddStringCondition(const QString& FieldName, const QString& FieldStringValue) {
  NewCondition().SetStringFieldData(FieldName, FieldStringValue, DBType, false);
}
void TUpdateQuery::AddUnicodeStringCondition(const QString& FieldName, const QString& FieldStringValue) {
  NewCondition().SetUnicodeStringFieldData(FieldName, FieldStringValue, DBType, false);
}
void TUpdateQuery::AddDateCondition(const QString& FieldName, TDateTime FieldDateValue) {
  NewCondition().SetDateFieldData(FieldName, FieldDateValue, DBType);
}
void TUpdateQuery::AddDateTimeCondition(const QString& FieldName, TDateTime FieldDateValue) {
  NewCondition().SetDateTimeFieldData(FieldName, FieldDateValue, DBType);
}
void TUpdateQuery::AddDoubleCondition(const QString& FieldName, double FieldDoubleValue, int Precision) {
  NewCondition().SetDoubleFieldData(FieldName, FieldDoubleValue, Precision, DBType);
}
void TUpdateQuery::AddIntegerCondition(const QString& FieldName, int FieldIntegerValue) {
  NewCondition().SetIntegerFieldData(FieldName, FieldIntegerValue, DBType);
}

QString TUpdateQuery::GetQueryText() const {
  QString r = QLatin1String("Update ") + DBTableName + QLatin1String(" SET ");
  bool first = true;
  for (const TQueryField& f : SetFieldValues) {
    if (!first) r += QLatin1String(", ");
    first = false;
    r += f.Name + QLatin1String(" = ") + f.FormattedValue;
  }
  r += QLatin1String(" WHERE ");
  first = true;
  for (const TQueryField& f : ConditionFieldValues) {
    if (!first) r += QLatin1String(" AND ");
    first = false;
    r += u'(' + f.Name + QLatin1String(" = ") + f.FormattedValue + u')';
  }
  return r;
}

// --- identity --------------------------------------------------------------------------------

QString TSelectQuery::GetSelectIdentityQuery(TDatabaseType DatabaseType, const QString& TableNameIfOracle) {
  switch (DatabaseType) {
    case dt_Oracle: {
      const QString table = TQueryField::FormatQueryTableName(TableNameIfOracle, dt_Oracle).toUpper();
      const QString sequence = table == QLatin1String("INTRASTATCODECONVERSION")
                                   ? QStringLiteral("SEQ_INTRASTATCODECONVE")
                                   : QLatin1String("SEQ_") + table.left(19);
      return QLatin1String("SELECT ") + sequence + QLatin1String(".CURRVAL AS ID from DUAL");
    }
    case dt_DB2: return QStringLiteral("SELECT SYSIBM.IDENTITY_VAL_LOCAL() FROM SYSIBM.SYSDUMMY1");
    default: return QStringLiteral("Select @@Identity");
  }
}
