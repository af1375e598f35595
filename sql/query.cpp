#include "sql/query.h"

#include "platform/exception.h"
#include "platform/sql_text_spans.h"

namespace {

// How the dialect reads the statement between its words. The house style's [names] are names
// on every dialect: the rewrite turns them into the dialect's names.
TSqlTextReading ReadingOf(TDatabaseType DBType) {
  TSqlTextReading reading;
  reading.Backquotes = DBType == dt_MySQL;
  reading.MySqlComments = DBType == dt_MySQL;
  reading.NestedComments = DBType == dt_DB2;
  return reading;
}

// The next " TOP " of the statement's own words from `from` on, outside its literals, quoted
// names and comments, as the dialect reads them. A value written into the statement can hold
// " TOP " and quotes of its own, and a comment or a name can hold a quote: the rewrite neither
// touches what lies inside them nor lets a removal run into one, so that no value ever ends
// early and no text after it is read as SQL.
qsizetype NextTop(const QString& text, qsizetype from, const TSqlTextReading& reading) {
  for (qsizetype i = from; i < text.size();) {
    const qsizetype spanEnd = SqlSpanEnd(text, i, reading);
    if (spanEnd > i) {
      i = spanEnd;
    } else if (text[i] == u' ' &&
               QStringView(text).mid(i, 5).compare(QLatin1String(" TOP "), Qt::CaseInsensitive) == 0) {
      return i;
    } else {
      ++i;
    }
  }
  return -1;
}

// Where the number of a " TOP " at `at` ends: at the next blank, where a literal, a quoted name or
// a comment starts, or at the end.
qsizetype EndOfTop(const QString& text, qsizetype at, const TSqlTextReading& reading) {
  qsizetype end = at + 5;
  while (end < text.size() && text[end] != u' ' && SqlSpanEnd(text, end, reading) == end) ++end;
  return end;
}

// Takes " TOP n" out of the statement; a blank stays where a literal, a quoted name or a comment
// follows the number directly.
void DropTop(QString& text, qsizetype at, qsizetype end) {
  if (end < text.size() && text[end] != u' ')
    text.replace(at, end - at, u' ');
  else
    text.remove(at, end - at);
}

// Whether the statement ends inside a line comment, which would take in what is appended.
bool EndsInLineComment(const QString& text, const TSqlTextReading& reading) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype spanEnd = SqlSpanEnd(text, i, reading);
    if (spanEnd == text.size()) return text[i] == u'-' || text[i] == u'#';
    i = spanEnd > i ? spanEnd : i + 1;
  }
  return false;
}

// Oracle and DB2 drop every " TOP n" of the statement's own words.
QString WithoutTop(QString text, TDatabaseType DBType) {
  const TSqlTextReading reading = ReadingOf(DBType);
  for (qsizetype at = NextTop(text, 0, reading); at >= 0; at = NextTop(text, at, reading))
    DropTop(text, at, EndOfTop(text, at, reading));
  return text;
}

// MySQL knows no TOP: " TOP n" goes, and when it limited the statement's leading SELECT the
// statement ends in " LIMIT n" instead (a TOP of an inner SELECT is dropped as on Oracle and DB2);
// after a closing line comment, the LIMIT takes a line of its own.
QString MySQLLimit(QString text) {
  const TSqlTextReading reading = ReadingOf(dt_MySQL);
  QString limit;
  for (qsizetype at = NextTop(text, 0, reading); at >= 0; at = NextTop(text, at, reading)) {
    const qsizetype end = EndOfTop(text, at, reading);
    const QString count = text.mid(at + 5, end - at - 5);
    const QString before = text.left(at).trimmed();
    if (limit.isEmpty() && (before.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 ||
                            before.compare(QLatin1String("SELECT DISTINCT"), Qt::CaseInsensitive) == 0)) {
      limit = count;
    }
    DropTop(text, at, end);
  }
  if (!limit.isEmpty())
    text += (EndsInLineComment(text, reading) ? QLatin1String("\nLIMIT ") : QLatin1String(" LIMIT ")) + limit;
  return text;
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
  if (DBType == dt_MySQL) text = MySQLLimit(text);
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
