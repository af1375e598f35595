#include "sql/query_field.h"

#include <QChar>

#include <cmath>
#include <cstdio>

namespace {

bool IsIntegerText(const QString& text) {
  int i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

bool NeedsBrackets(const QString& name) {
  if (name.isEmpty()) return false;
  const QChar first = name[0];
  if (first == u'+' || first == u'-' || (first >= u'0' && first <= u'9')) return true;
  for (QChar c : name) {
    switch (c.unicode()) {
      case ' ': case ',': case '.': case '\'': case '/': case '\\': case '-':
        return true;
      default:
        break;
    }
  }
  const QString upper = name.toUpper();
  return upper == QLatin1String("DATE") || upper == QLatin1String("CURRENCY");
}

QString Quoted(const QString& text) {
  QString r;
  r.reserve(text.size() + 2);
  r += u'\'';
  for (QChar c : text) {
    if (c == u'\'') r += u'\'';
    r += c;
  }
  r += u'\'';
  return r;
}

QString Two(int v) { return QString::number(v).rightJustified(2, u'0'); }
QString Three(int v) { return QString::number(v).rightJustified(3, u'0'); }

struct Parts {
  int y, m, d, h, n, s, z;
};

Parts Decode(TDateTime value) {
  Parts p{};
  DecodeDate(value, p.y, p.m, p.d);
  DecodeTime(value, p.h, p.n, p.s, p.z);
  return p;
}

QString Ymd(const Parts& p, QChar sep) {
  QString r = QString::number(p.y).rightJustified(4, u'0');
  if (!sep.isNull()) r += sep;
  r += Two(p.m);
  if (!sep.isNull()) r += sep;
  r += Two(p.d);
  return r;
}

QString Hns(const Parts& p, QChar sep) { return Two(p.h) + sep + Two(p.n) + sep + Two(p.s); }

// Rounds a non-negative decimal digit string with the decimal point after `intDigits` digits to
// `precision` decimals, half away from zero. Returns the fixed-point text.
QString RoundDigits(QString digits, int intDigits, int precision) {
  // Pad so that the digit after the kept ones exists.
  while (intDigits < 1) {
    digits.prepend(u'0');
    ++intDigits;
  }
  const int keep = intDigits + precision;
  while (digits.size() < keep + 1) digits.append(u'0');
  bool up = digits[keep] >= u'5';
  digits.truncate(keep);
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[i] == u'9') {
        digits[i] = u'0';
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) {
      digits.prepend(u'1');
      ++intDigits;
    }
  }
  QString r = digits.left(intDigits);
  if (precision > 0) r += u'.' + digits.mid(intDigits, precision);
  return r;
}

}  // namespace

QString TQueryField::FormatQueryFieldName(const QString& FieldName, TDatabaseType DatabaseType) {
  QString name = FieldName;
  name.remove(u'[');
  name.remove(u']');
  const int dot = name.indexOf(u'.');
  QStringList parts;
  if (dot < 0) {
    parts << name;
  } else {
    parts << name.left(dot) << name.mid(dot + 1);
  }
  if (DatabaseType == dt_Access || DatabaseType == dt_SqlServer) {
    if (NeedsBrackets(name)) {
      for (QString& p : parts) p = u'[' + p + u']';
    }
  } else {
    for (QString& p : parts) {
      p.replace(u' ', u'_');
      if (p.toUpper() == QLatin1String("DATE")) p += u'_';
      if ((DatabaseType == dt_Oracle || DatabaseType == dt_DB2) && !p.isEmpty() &&
          (p[0].isDigit() || IsIntegerText(p))) {
        p = u'"' + p + u'"';
      }
    }
  }
  return parts.join(u'.');
}

QString TQueryField::FormatQueryTableName(const QString& TableName, TDatabaseType DatabaseType) {
  QString r = FormatQueryFieldName(TableName, DatabaseType);
  if (DatabaseType == dt_SqlServer && !r.toUpper().contains(QLatin1String("[DBO]."))) r.prepend(QLatin1String("[dbo]."));
  return r;
}

QString TQueryField::FormatDataSetFieldName(const QString& FieldName, TDatabaseType DatabaseType) {
  if (DatabaseType == dt_Access || DatabaseType == dt_SqlServer) return FieldName;
  return FormatQueryFieldName(FieldName, DatabaseType);
}

QString TQueryField::FormatMonthFunctionFieldName(const QString& FieldName, TDatabaseType DatabaseType) {
  if (DatabaseType == dt_Oracle) return QStringLiteral("EXTRACT(Month from %1)").arg(FieldName);
  return QStringLiteral("Month(%1)").arg(FieldName);
}

QString TQueryField::FormatYearFunctionFieldName(const QString& FieldName, TDatabaseType DatabaseType) {
  if (DatabaseType == dt_Oracle) return QStringLiteral("EXTRACT(Year from %1)").arg(FieldName);
  return QStringLiteral("Year(%1)").arg(FieldName);
}

QString TQueryField::FormatQueryStringValue(const QString& FieldValue, TDatabaseType) { return Quoted(FieldValue); }

QString TQueryField::FormatQueryUnicodeStringValue(const QString& FieldValue, TDatabaseType DatabaseType) {
  if (DatabaseType == dt_Access) return Quoted(FieldValue);
  return u'N' + Quoted(FieldValue);
}

QString TQueryField::FormatQueryDateValue(TDateTime FieldValue, TDatabaseType DatabaseType) {
  const Parts p = Decode(FieldValue);
  switch (DatabaseType) {
    case dt_Access: return u'#' + Ymd(p, u'-') + u'#';
    case dt_SqlServer: return Quoted(Ymd(p, QChar()));
    case dt_Oracle: return QStringLiteral("to_date(%1, 'yyyy/mm/dd')").arg(Quoted(Ymd(p, u'/')));
    case dt_MySQL:
    case dt_DB2: return Quoted(Ymd(p, u'-'));
  }
  return QString();
}

QString TQueryField::FormatQueryDateTimeValue(TDateTime FieldValue, TDatabaseType DatabaseType) {
  const Parts p = Decode(FieldValue);
  switch (DatabaseType) {
    case dt_Access:
    case dt_MySQL: return Quoted(Ymd(p, u'-') + u' ' + Hns(p, u':'));
    case dt_SqlServer: return Quoted(Ymd(p, QChar()) + u' ' + Hns(p, u':') + u'.' + Three(p.z));
    case dt_Oracle:
      return QStringLiteral("to_date(%1, 'yyyy/mm/dd hh24:mi:ss')").arg(Quoted(Ymd(p, u'/') + u' ' + Hns(p, u':')));
    case dt_DB2: return Quoted(Ymd(p, u'-') + u'-' + Hns(p, u'.') + u'.' + Three(p.z));
  }
  return QString();
}

QString TQueryField::FormatQueryDoubleValue(double FieldValue, int Precision, TDatabaseType) {
  if (!std::isfinite(FieldValue)) return QString();
  if (Precision < 0) Precision = 0;
  if (Precision > 30) Precision = 30;
  // Fifteen significant digits, as the value was meant; then round that decimal text.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(FieldValue));
  const QString text = QString::fromLatin1(buf);  // d.dddddddddddddde±xx
  const int e = text.indexOf(u'e');
  if (e < 0) return QString();
  QString digits = text.left(e);
  digits.remove(u'.');
  bool ok = false;
  const int exponent = text.mid(e + 1).toInt(&ok);
  if (!ok) return QString();
  int intDigits = exponent + 1;
  if (intDigits < -40) return Precision > 0 ? QStringLiteral("0.") + QString(Precision, u'0') : QStringLiteral("0");
  if (intDigits < 1) {
    digits.prepend(QString(1 - intDigits, u'0'));
    intDigits = 1;
  }
  QString r = RoundDigits(digits, intDigits, Precision);
  // Strip leading zeros of the integer part.
  int lead = 0;
  while (lead + 1 < r.size() && r[lead] == u'0' && r[lead + 1] != u'.') ++lead;
  r.remove(0, lead);
  bool allZero = true;
  for (QChar c : r) {
    if (c != u'0' && c != u'.') allZero = false;
  }
  if (FieldValue < 0 && !allZero) r.prepend(u'-');
  return r;
}

QString TQueryField::FormatQueryIntegerValue(int FieldValue, TDatabaseType) { return QString::number(FieldValue); }

QString TQueryField::FormatQueryDecimalValue(const QString& FieldValue, TDatabaseType) { return FieldValue; }

QString TQueryField::FormatQueryBooleanFieldValue(bool FieldValue, TDatabaseType DatabaseType) {
  if (DatabaseType == dt_Access) return FieldValue ? QStringLiteral("-1") : QStringLiteral("0");
  return FieldValue ? QStringLiteral("'True'") : QStringLiteral("'False'");
}

QString TQueryField::FormatQuerySearchFieldWildcards(const QString& FieldValue, TDatabaseType DatabaseType) {
  QString text = FieldValue;
  if (text.startsWith(u'*')) text[0] = u'%';
  if (text.endsWith(u'*')) text[text.size() - 1] = u'%';
  if (DatabaseType == dt_Access) {
    text.replace(QStringLiteral("["), QStringLiteral("[[]"));
    text.replace(QStringLiteral("#"), QStringLiteral("[#]"));
    text.replace(QStringLiteral("-"), QStringLiteral("[-]"));
    text.replace(QStringLiteral("?"), QStringLiteral("[?]"));
    text.replace(QStringLiteral("*"), QStringLiteral("[*]"));
  }
  if (text.startsWith(u'%') || text.endsWith(u'%')) return Quoted(text);
  return Quoted(u'%' + text + u'%');
}

QString TQueryField::FormatQuaryParameterName(const QString& ParameterName, TDatabaseType) {
  int b = 0, e = ParameterName.size();
  while (b < e && ParameterName[b] == u' ') ++b;
  while (e > b && ParameterName[e - 1] == u' ') --e;
  QString r = ParameterName.mid(b, e - b);
  if (!r.isEmpty() && !r.startsWith(u':')) r.prepend(u':');
  return r;
}

void TQueryField::SetStringFieldData(const QString& FieldName, const QString& FieldStringValue,
                                     TDatabaseType DatabaseType, bool IsNullValue) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = IsNullValue ? QStringLiteral("Null") : FormatQueryStringValue(FieldStringValue, DatabaseType);
}

void TQueryField::SetUnicodeStringFieldData(const QString& FieldName, const QString& FieldStringValue,
                                            TDatabaseType DatabaseType, bool IsNullValue) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue =
      IsNullValue ? QStringLiteral("Null") : FormatQueryUnicodeStringValue(FieldStringValue, DatabaseType);
}

void TQueryField::SetDateFieldData(const QString& FieldName, TDateTime FieldDateValue, TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryDateValue(FieldDateValue, DatabaseType);
}

void TQueryField::SetDateTimeFieldData(const QString& FieldName, TDateTime FieldDateValue,
                                       TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryDateTimeValue(FieldDateValue, DatabaseType);
}

void TQueryField::SetDoubleFieldData(const QString& FieldName, double FieldDoubleValue, int Precision,
                                     TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryDoubleValue(FieldDoubleValue, Precision, DatabaseType);
}

void TQueryField::SetIntegerFieldData(const QString& FieldName, int FieldIntegerValue, TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryIntegerValue(FieldIntegerValue, DatabaseType);
}

void TQueryField::SetBoolFieldData(const QString& FieldName, bool FieldBoolValue, TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryBooleanFieldValue(FieldBoolValue, DatabaseType);
}

void TQueryField::SetParameterFieldData(const QString& FieldName, const QString& ParameterName,
                                        TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQuaryParameterName(ParameterName, DatabaseType);
}

void TQueryField::SetDecimalFieldData(const QString& FieldName, const QString& FieldStringValue,
                                      TDatabaseType DatabaseType) {
  Name = FormatQueryFieldName(FieldName, DatabaseType);
  FormattedValue = FormatQueryDecimalValue(FieldStringValue, DatabaseType);
}
