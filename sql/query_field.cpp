#include "sql/query_field.h"

#include "platform/sql_literal.h"

#include <QChar>

#include <cmath>
#include <charconv>
#include <cstring>
#include <string_view>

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
  return name.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0;
}

struct Parts {
  int y, m, d, h, n, s, z;
};

Parts Decode(TDateTime value) {
  Parts p{};
  DecodeDate(value, p.y, p.m, p.d);
  DecodeTime(value, p.h, p.n, p.s, p.z);
  return p;
}

// Writes v with at least `width` digits.
void PutNumber(QString& out, int v, int width) {
  char16_t buf[16];
  int n = 0;
  bool negative = v < 0;
  unsigned u = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    buf[n++] = static_cast<char16_t>(u'0' + u % 10);
    u /= 10;
  } while (u && n < 15);
  while (n < width && n < 15) buf[n++] = u'0';
  if (negative) out += u'-';
  while (n) out += QChar(buf[--n]);
}

QString Ymd(const Parts& p, QChar sep) {
  QString r;
  r.reserve(24);
  PutNumber(r, p.y, 4);
  if (!sep.isNull()) r += sep;
  PutNumber(r, p.m, 2);
  if (!sep.isNull()) r += sep;
  PutNumber(r, p.d, 2);
  return r;
}

// Rounds the decimal digits of `digits` (n of them; the point after `intDigits`, intDigits >= 1)
// to `precision` decimals, half away from zero, and writes the fixed-point text to `out`.
// `digits` has room for intDigits + precision + 2 digits; the length of the text is returned.
int RoundDigits(char* digits, int n, int intDigits, int precision, char* out) {
  int keep = intDigits + precision;
  while (n < keep + 1) digits[n++] = '0';
  const bool up = digits[keep] >= '5';
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
    if (i < 0) {
      std::memmove(digits + 1, digits, static_cast<size_t>(keep));
      digits[0] = '1';
      ++intDigits;
      ++keep;
    }
  }
  int lead = 0;
  while (lead < intDigits - 1 && digits[lead] == '0') ++lead;
  int length = 0;
  for (int i = lead; i < intDigits; ++i) out[length++] = digits[i];
  if (precision > 0) {
    out[length++] = '.';
    for (int i = intDigits; i < keep; ++i) out[length++] = digits[i];
  }
  return length;
}

}  // namespace

QString TQueryField::FormatQueryFieldName(const QString& FieldName, TDatabaseType DatabaseType) {
  // Most names on the bracketing dialects are plain words: one look at each character tells.
  if (DatabaseType == dt_Access || DatabaseType == dt_SqlServer) {
    bool plain = !FieldName.isEmpty();
    for (const QChar c : FieldName) {
      switch (c.unicode()) {
        case '[': case ']': case ' ': case ',': case '.': case '\'': case '/': case '\\': case '-':
          plain = false;
          break;
        default:
          continue;
      }
      break;
    }
    if (plain) {
      const QChar first = FieldName[0];
      plain = !(first == u'+' || (first >= u'0' && first <= u'9')) &&
              !((FieldName.size() == 4 || FieldName.size() == 8) &&
                (FieldName.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 ||
                 FieldName.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0));
    }
    if (plain) return FieldName;
  }
  // Step 1: without brackets (a copy only when there are any).
  const bool hasBrackets = FieldName.contains(u'[') || FieldName.contains(u']');
  QString stripped;
  if (hasBrackets) {
    stripped.reserve(FieldName.size());
    for (QChar c : FieldName) {
      if (c != u'[' && c != u']') stripped += c;
    }
  }
  const QString& name = hasBrackets ? stripped : FieldName;
  const qsizetype dot = name.indexOf(u'.');
  const QStringView first = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
  const QStringView second = dot < 0 ? QStringView() : QStringView(name).mid(dot + 1);
  QString r;
  if (DatabaseType == dt_Access || DatabaseType == dt_SqlServer) {
    if (!NeedsBrackets(name)) return name;
    r.reserve(name.size() + 4);
    r += u'[';
    r += first;
    r += u']';
    if (dot >= 0) {
      r += QLatin1String(".[");
      r += second;
      r += u']';
    }
    return r;
  }
  auto part = [&](QStringView p) {
    QString t = p.toString();
    t.replace(u' ', u'_');
    if (t.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) t += u'_';
    if ((DatabaseType == dt_Oracle || DatabaseType == dt_DB2) && !t.isEmpty() && (t[0].isDigit() || IsIntegerText(t))) {
      t = u'"' + t + u'"';
    }
    return t;
  };
  r = part(first);
  if (dot >= 0) r += u'.' + part(second);
  return r;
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

// A MySQL-family server takes its texts in the form that means the same in every state of the
// session (platform/sql_literal.h): O'Neil stays 'O''Neil' there too.
QString TQueryField::FormatQueryStringValue(const QString& FieldValue, TDatabaseType DatabaseType) {
  return DatabaseType == dt_MySQL ? MySqlTextLiteral(FieldValue) : SqlTextLiteral(FieldValue);
}

QString TQueryField::FormatQueryUnicodeStringValue(const QString& FieldValue, TDatabaseType DatabaseType) {
  // A MySQL-family server reads N'…' in its three-byte utf8, which refuses the characters beyond
  // the Basic Multilingual Plane; its own literal is read in utf8mb4.
  if (DatabaseType == dt_MySQL) return MySqlTextLiteral(FieldValue);
  if (DatabaseType == dt_Access) return SqlTextLiteral(FieldValue);
  return u'N' + SqlTextLiteral(FieldValue);
}

QString TQueryField::FormatQueryDateValue(TDateTime FieldValue, TDatabaseType DatabaseType) {
  const Parts p = Decode(FieldValue);
  switch (DatabaseType) {
    case dt_Access: return u'#' + Ymd(p, u'-') + u'#';
    case dt_SqlServer: return SqlQuotedText(Ymd(p, QChar()));
    case dt_Oracle: return QStringLiteral("to_date(%1, 'yyyy/mm/dd')").arg(SqlQuotedText(Ymd(p, u'/')));
    case dt_MySQL: return MySqlDateLiteral(QDate(p.y, p.m, p.d));
    case dt_DB2: return SqlQuotedText(Ymd(p, u'-'));
  }
  return QString();
}

QString TQueryField::FormatQueryDateTimeValue(TDateTime FieldValue, TDatabaseType DatabaseType) {
  const Parts p = Decode(FieldValue);
  QString r;
  r.reserve(64);
  auto ymd = [&](QChar sep) {
    PutNumber(r, p.y, 4);
    if (!sep.isNull()) r += sep;
    PutNumber(r, p.m, 2);
    if (!sep.isNull()) r += sep;
    PutNumber(r, p.d, 2);
  };
  auto hns = [&](QChar sep) {
    PutNumber(r, p.h, 2);
    r += sep;
    PutNumber(r, p.n, 2);
    r += sep;
    PutNumber(r, p.s, 2);
  };
  switch (DatabaseType) {
    case dt_MySQL: return MySqlDateTimeLiteral(QDate(p.y, p.m, p.d), QTime(p.h, p.n, p.s));
    case dt_Access:
      r += u'\'';
      ymd(u'-');
      r += u' ';
      hns(u':');
      r += u'\'';
      break;
    case dt_SqlServer:
      r += u'\'';
      ymd(QChar());
      r += u' ';
      hns(u':');
      r += u'.';
      PutNumber(r, p.z, 3);
      r += u'\'';
      break;
    case dt_Oracle:
      r += QLatin1String("to_date('");
      ymd(u'/');
      r += u' ';
      hns(u':');
      r += QLatin1String("', 'yyyy/mm/dd hh24:mi:ss')");
      break;
    case dt_DB2:
      r += u'\'';
      ymd(u'-');
      r += u'-';
      hns(u'.');
      r += u'.';
      PutNumber(r, p.z, 3);
      r += u'\'';
      break;
  }
  return r;
}

QString TQueryField::FormatQueryDoubleValue(double FieldValue, int Precision, TDatabaseType) {
  if (!std::isfinite(FieldValue)) return QString();
  if (Precision < 0) Precision = 0;
  if (Precision > 30) Precision = 30;
  // Fifteen significant digits, as the value was meant; then that decimal text is rounded.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(FieldValue), std::chars_format::scientific, 14);
  if (res.ec != std::errc()) return QString();
  const std::string_view text(buf, res.ptr - buf);  // d.dddddddddddddde±xx
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return QString();
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  int intDigits = exponent + 1;
  // At most 309 digits before the point, 41 zeros after it before the first digit of a small
  // value, 30 decimals: the buffers hold every case with room to spare.
  char digits[400];
  int n = 0;
  if (intDigits < -40) {
    digits[n++] = '0';
    intDigits = 1;
  } else {
    if (intDigits < 1) {
      for (; n < 1 - intDigits; ++n) digits[n] = '0';
      intDigits = 1;
    }
    for (size_t i = 0; i < e; ++i) {
      if (text[i] != '.') digits[n++] = text[i];
    }
  }
  char out[400];
  out[0] = '-';
  const int length = RoundDigits(digits, n, intDigits, Precision, out + 1);
  bool allZero = true;
  for (int i = 1; i <= length; ++i) {
    if (out[i] != '0' && out[i] != '.') allZero = false;
  }
  const bool negative = FieldValue < 0 && !allZero;
  return QString::fromLatin1(negative ? out : out + 1, negative ? length + 1 : length);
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
  // A MySQL-family server takes a backslash in a pattern as its escape character in every
  // sql_mode; doubled, it stands for itself.
  if (DatabaseType == dt_MySQL) text.replace(u'\\', QLatin1String("\\\\"));
  if (!text.startsWith(u'%') && !text.endsWith(u'%')) text = u'%' + text + u'%';
  return FormatQueryStringValue(text, DatabaseType);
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
