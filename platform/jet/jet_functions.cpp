#include "platform/jet/jet_functions.h"

#include "platform/jet/jet_collations.h"
#include "platform/jet/jet_date_serial.h"
#include "platform/jet/jet_format.h"
#include "platform/jet/jet_yes_no.h"
#include "platform/exception.h"
#include "platform/own_pattern.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

QString ArgText(sqlite3_value* v) {
  const void* p = sqlite3_value_text16(v);
  if (!p) return QString();
  return QString(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2);
}

bool ArgNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool ArgNumeric(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  sqlite3_result_text16(ctx, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
}

void Error(sqlite3_context* ctx, const char* message) { sqlite3_result_error(ctx, message, -1); }

// A number out of a value as Access converts it: numbers as they are, a text that is a number as
// a whole (blanks around it allowed); false for any other text and for binary data.
bool NumberOf(sqlite3_value* v, double& d) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: d = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
      const QString t = ArgText(v).trimmed();
      bool ok = false;
      d = t.toDouble(&ok);
      return ok && !t.isEmpty();
    }
    default: return false;
  }
}

// A date argument: a day serial, or a text Access reads as a date (or a date text of an earlier
// file).
bool ArgSerial(sqlite3_value* v, double& serial) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: serial = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
      const QString text = ArgText(v);
      if (JetTextToDateSerial(text, serial)) return true;
      QDate d;
      QTime t;
      if (!JetParseDateTime(text, d, t)) return false;
      serial = JetDateSerial(d, t);
      return true;
    }
    default: return false;
  }
}

bool ArgDate(sqlite3_value* v, QDate& d, QTime& t) {
  double serial = 0;
  return ArgSerial(v, serial) && JetSerialToDateTime(serial, d, t);
}

// --- dates ---------------------------------------------------------------------------------------

template <int Part>
void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  QDate d;
  QTime t;
  if (!ArgDate(a[0], d, t)) return Error(ctx, "Type mismatch");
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

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) {
  const QDateTime now = QDateTime::currentDateTime();
  const QTime t = now.time();
  sqlite3_result_double(ctx, JetDateSerial(now.date(), QTime(t.hour(), t.minute(), t.second())));
}

void DateFn(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, JetDateSerial(QDate::currentDate())); }

void CDateFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  double serial = 0;
  if (!ArgSerial(a[0], serial)) return Error(ctx, "Type mismatch");
  sqlite3_result_double(ctx, serial);
}

void DateValueFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  double serial = 0;
  if (!ArgSerial(a[0], serial)) return Error(ctx, "Type mismatch");
  sqlite3_result_double(ctx, std::trunc(serial));
}

void DateSerialFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  for (int k = 0; k < 3; ++k) {
    if (ArgNull(a[k])) return sqlite3_result_null(ctx);
  }
  const QDate d = QDate(sqlite3_value_int(a[0]), 1, 1).addMonths(sqlite3_value_int(a[1]) - 1).addDays(sqlite3_value_int(a[2]) - 1);
  if (!d.isValid()) return Error(ctx, "Invalid procedure call");
  sqlite3_result_double(ctx, JetDateSerial(d));
}

// A value compared with or stored into a date column.
void ToDateFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  double serial = 0;
  if (!ArgSerial(a[0], serial)) return Error(ctx, "Data type mismatch in criteria expression");
  sqlite3_result_double(ctx, serial);
}

// Access's text of a date value: the general date.
void DateTextFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  if (!ArgNumeric(a[0])) return sqlite3_result_value(ctx, a[0]);
  ResultText(ctx, JetFormat(sqlite3_value_double(a[0]), QStringLiteral("General Date")).toString());
}

// DateAdd, DateDiff and DatePart with the intervals yyyy, q, m, y, d, w, ww, h, n, s.
qint64 Seconds(const QDate& d, const QTime& t) { return QDate(1899, 12, 30).daysTo(d) * 86400 + t.msecsSinceStartOfDay() / 1000; }

void DateAddFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[1]) || ArgNull(a[2])) return sqlite3_result_null(ctx);
  const QString iv = ArgText(a[0]).toLower();
  const int n = sqlite3_value_int(a[1]);
  QDate d;
  QTime t;
  if (!ArgDate(a[2], d, t)) return Error(ctx, "Type mismatch");
  QDateTime dt(d, t, Qt::UTC);
  if (iv == u"yyyy") dt = dt.addYears(n);
  else if (iv == u"q") dt = dt.addMonths(3 * n);
  else if (iv == u"m") dt = dt.addMonths(n);
  else if (iv == u"y" || iv == u"d" || iv == u"w") dt = dt.addDays(n);
  else if (iv == u"ww") dt = dt.addDays(7 * n);
  else if (iv == u"h") dt = dt.addSecs(3600LL * n);
  else if (iv == u"n") dt = dt.addSecs(60LL * n);
  else if (iv == u"s") dt = dt.addSecs(n);
  else return Error(ctx, "Invalid procedure call");
  sqlite3_result_double(ctx, JetDateSerial(dt.date(), dt.time()));
}

void DateDiffFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[1]) || ArgNull(a[2])) return sqlite3_result_null(ctx);
  const QString iv = ArgText(a[0]).toLower();
  QDate d1, d2;
  QTime t1, t2;
  if (!ArgDate(a[1], d1, t1) || !ArgDate(a[2], d2, t2)) return Error(ctx, "Type mismatch");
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
  else return Error(ctx, "Invalid procedure call");
  sqlite3_result_int64(ctx, r);
}

void DatePartIntervalFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[1])) return sqlite3_result_null(ctx);
  const QString iv = ArgText(a[0]).toLower();
  QDate d;
  QTime t;
  if (!ArgDate(a[1], d, t)) return Error(ctx, "Type mismatch");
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
  else return Error(ctx, "Invalid procedure call");
  sqlite3_result_int(ctx, r);
}

// --- texts ---------------------------------------------------------------------------------------

void LenFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, static_cast<int>(ArgText(a[0]).size()));
}

void MidFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  const QString s = ArgText(a[0]);
  const int start = sqlite3_value_int(a[1]);
  if (start < 1) return Error(ctx, "Invalid procedure call");
  const int len = n > 2 ? sqlite3_value_int(a[2]) : static_cast<int>(s.size());
  if (len < 0) return Error(ctx, "Invalid procedure call");
  ResultText(ctx, s.mid(start - 1, len));
}

template <bool Left>
void SideFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  const int n = sqlite3_value_int(a[1]);
  if (n < 0) return Error(ctx, "Invalid procedure call");
  ResultText(ctx, Left ? ArgText(a[0]).left(n) : ArgText(a[0]).right(n));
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

void NzFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (!ArgNull(a[0])) return sqlite3_result_value(ctx, a[0]);
  if (n > 1) return sqlite3_result_value(ctx, a[1]);
  ResultText(ctx, QString());  // in a query, Nz without a value gives an empty text
}

// Access's text of a value: numbers with up to 15 significant digits.
QString TextOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return JetNumberText(sqlite3_value_double(v));
    default: return ArgText(v);
  }
}

void CStrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return Error(ctx, "Invalid use of Null");
  ResultText(ctx, TextOf(a[0]));
}

void StrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  double v = 0;
  if (!NumberOf(a[0], v)) return Error(ctx, "Type mismatch");
  ResultText(ctx, (v >= 0 ? QStringLiteral(" ") : QString()) + JetNumberText(v));
}

void ValFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  QString s = ArgNull(a[0]) ? QString() : ArgText(a[0]);
  s.remove(u' ');
  static const TOwnPattern lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  const QRegularExpressionMatch m = lead.Match(s);
  sqlite3_result_double(ctx, m.hasMatch() ? m.captured(0).toDouble() : 0.0);
}

void InStrFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  int start = 1, k = 0;
  if (n == 3) {
    if (ArgNull(a[0])) return Error(ctx, "Invalid use of Null");
    start = sqlite3_value_int(a[0]);
    k = 1;
  }
  if (ArgNull(a[k]) || ArgNull(a[k + 1])) return sqlite3_result_null(ctx);
  if (start < 1) return Error(ctx, "Invalid procedure call");
  const QString s = ArgText(a[k]), f = ArgText(a[k + 1]);
  sqlite3_result_int(ctx, static_cast<int>(s.indexOf(f, start - 1, Qt::CaseInsensitive)) + 1);
}

void SpaceFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, QString(std::max(0, sqlite3_value_int(a[0])), u' '));
}
void ChrFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return Error(ctx, "Invalid use of Null");
  ResultText(ctx, QString(QChar(sqlite3_value_int(a[0]))));
}
void AscFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  const QString s = ArgText(a[0]);
  if (s.isEmpty()) return Error(ctx, "Invalid procedure call");
  sqlite3_result_int(ctx, s[0].unicode());
}

void StrCompFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0]) || ArgNull(a[1])) return sqlite3_result_null(ctx);
  const bool binary = n > 2 && sqlite3_value_int(a[2]) == 0;
  const int c = binary ? ArgText(a[0]).compare(ArgText(a[1])) : JetCompareText(ArgText(a[0]), ArgText(a[1]));
  sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

void FormatFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  QVariant value;
  switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: value = static_cast<qint64>(sqlite3_value_int64(a[0])); break;
    case SQLITE_FLOAT: value = sqlite3_value_double(a[0]); break;
    default: value = ArgText(a[0]); break;
  }
  const QVariant r = JetFormat(value, n > 1 && !ArgNull(a[1]) ? ArgText(a[1]) : QString());
  if (r.isNull()) return sqlite3_result_null(ctx);
  ResultText(ctx, r.toString());
}

void LikeFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0]) || ArgNull(a[1]) || (n > 2 && ArgNull(a[2]))) return sqlite3_result_null(ctx);
  QChar escape;
  if (n > 2) {
    const QString e = ArgText(a[2]);
    if (e.size() != 1) return Error(ctx, "ESCAPE expression must be a single character");
    escape = e[0];
  }
  sqlite3_result_int(ctx, JetLikeMatch(ArgText(a[0]), ArgText(a[1]), escape) ? 1 : 0);
}

// --- numbers -------------------------------------------------------------------------------------

// CInt and CLng (0), CDbl (1), CBool (2), Int (3), Fix (4), Sgn (5), and the value kept by a
// Yes/No column it is assigned to (6).
template <int Kind>
void ConvertFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) {
    if (Kind >= 3) return sqlite3_result_null(ctx);
    return Error(ctx, "Invalid use of Null");
  }
  double v = 0;
  if (!NumberOf(a[0], v)) {
    qint64 truth = 0;
    if ((Kind == 2 || Kind == 6) && sqlite3_value_type(a[0]) == SQLITE_TEXT && JetYesNoOfText(ArgText(a[0]), truth)) {
      return sqlite3_result_int64(ctx, truth);
    }
    return Error(ctx, Kind == 6 ? "Data type mismatch" : "Type mismatch");
  }
  switch (Kind) {
    case 0: return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(v)));  // CInt, CLng: to even
    case 1: return sqlite3_result_double(ctx, v);                                                // CDbl
    case 2: return sqlite3_result_int(ctx, v != 0 ? -1 : 0);                                    // CBool
    case 3: return sqlite3_result_double(ctx, std::floor(v));                                  // Int
    case 4: return sqlite3_result_double(ctx, std::trunc(v));                                  // Fix
    case 5: return sqlite3_result_int(ctx, v > 0 ? 1 : (v < 0 ? -1 : 0));                      // Sgn
    case 6: return sqlite3_result_int64(ctx, JetYesNoOfNumber(v));                               // Yes/No
  }
}

// Round with an even last digit on ties, as Access rounds.
void RoundFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  double v = 0;
  if (!NumberOf(a[0], v)) return Error(ctx, "Type mismatch");
  const int places = n > 1 ? sqlite3_value_int(a[1]) : 0;
  if (places < 0) return Error(ctx, "Invalid procedure call");
  const double scale = std::pow(10.0, places);
  sqlite3_result_double(ctx, std::nearbyint(v * scale) / scale);
}

// The operand of "-", "*" and unary minus that is a text: its number, or Access's refusal.
void NumFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0])) return sqlite3_result_null(ctx);
  if (ArgNumeric(a[0])) return sqlite3_result_value(ctx, a[0]);
  double v = 0;
  if (!NumberOf(a[0], v)) return Error(ctx, "Type mismatch");
  sqlite3_result_double(ctx, v);
}

// "&": texts joined, Null taken as an empty text; Null only when every operand is Null.
void ConcatFn(sqlite3_context* ctx, int n, sqlite3_value** a) {
  QString r;
  bool any = false;
  for (int k = 0; k < n; ++k) {
    if (ArgNull(a[k])) continue;
    any = true;
    r += TextOf(a[k]);
  }
  if (!any) return sqlite3_result_null(ctx);
  ResultText(ctx, r);
}

// "+": texts are joined, numbers added, a number and a text that is a number added; Null when
// either side is Null.
void AddFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (ArgNull(a[0]) || ArgNull(a[1])) return sqlite3_result_null(ctx);
  const int t0 = sqlite3_value_type(a[0]), t1 = sqlite3_value_type(a[1]);
  if (t0 == SQLITE_TEXT && t1 == SQLITE_TEXT) return ResultText(ctx, ArgText(a[0]) + ArgText(a[1]));
  if (t0 == SQLITE_INTEGER && t1 == SQLITE_INTEGER) {
    sqlite3_int64 r = 0;
    if (!__builtin_add_overflow(sqlite3_value_int64(a[0]), sqlite3_value_int64(a[1]), &r)) {
      return sqlite3_result_int64(ctx, r);
    }
  }
  double x = 0, y = 0;
  if (!NumberOf(a[0], x) || !NumberOf(a[1], y)) return Error(ctx, "Type mismatch");
  sqlite3_result_double(ctx, x + y);
}

bool Operands(sqlite3_context* ctx, sqlite3_value** a, double& x, double& y) {
  if (ArgNull(a[0]) || ArgNull(a[1])) {
    sqlite3_result_null(ctx);
    return false;
  }
  if (!NumberOf(a[0], x) || !NumberOf(a[1], y)) {
    Error(ctx, "Type mismatch");
    return false;
  }
  return true;
}

void DivFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  double x = 0, y = 0;
  if (!Operands(ctx, a, x, y)) return;
  if (y == 0) return Error(ctx, "Division by zero");
  sqlite3_result_double(ctx, x / y);
}

// "\" and Mod round both operands to whole numbers first (ties to even).
template <bool Remainder>
void IntDivFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  double x = 0, y = 0;
  if (!Operands(ctx, a, x, y)) return;
  const double rx = std::nearbyint(x), ry = std::nearbyint(y);
  if (std::fabs(rx) > 9.2e18 || std::fabs(ry) > 9.2e18) return Error(ctx, "Overflow");
  const qint64 ix = static_cast<qint64>(rx), iy = static_cast<qint64>(ry);
  if (iy == 0) return Error(ctx, "Division by zero");
  if (iy == -1) return sqlite3_result_int64(ctx, Remainder ? 0 : -ix);
  sqlite3_result_int64(ctx, Remainder ? ix % iy : ix / iy);
}

void PowFn(sqlite3_context* ctx, int, sqlite3_value** a) {
  double x = 0, y = 0;
  if (!Operands(ctx, a, x, y)) return;
  const double r = std::pow(x, y);
  if (!std::isfinite(r)) return Error(ctx, "Invalid procedure call");
  sqlite3_result_double(ctx, r);
}

// And, Or and Xor of numbers, taken from the left: bit by bit on whole numbers; with Null, And
// gives 0 when the other side is 0, Or gives -1 when the other side is -1, else Null. (And and Or
// take a whole chain in one call; Xor takes two.)
template <int Op>
void BitFn(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  if (argc < 2) return Error(ctx, "Wrong number of arguments");
  bool null = ArgNull(a[0]);
  double x = 0;
  if (!null && !NumberOf(a[0], x)) return Error(ctx, "Type mismatch");
  qint64 result = static_cast<qint64>(std::nearbyint(x));
  for (int k = 1; k < argc; ++k) {
    const bool n1 = ArgNull(a[k]);
    double y = 0;
    if (!n1 && !NumberOf(a[k], y)) return Error(ctx, "Type mismatch");
    const qint64 iy = static_cast<qint64>(std::nearbyint(y));
    if (null || n1) {
      const qint64 other = null ? iy : result;
      if (null && n1) continue;
      if (Op == 0 && other == 0) {
        null = false;
        result = 0;
      } else if (Op == 1 && other == -1) {
        null = false;
        result = -1;
      } else {
        null = true;
      }
      continue;
    }
    result = Op == 0 ? (result & iy) : Op == 1 ? (result | iy) : (result ^ iy);
  }
  if (null) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, result);
}

// --- aggregates ----------------------------------------------------------------------------------

template <bool First>
void FirstLastStep(sqlite3_context* ctx, int, sqlite3_value** a) {
  auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*)));
  if (!slot) return sqlite3_result_error_nomem(ctx);
  if (First && *slot) return;
  if (*slot) sqlite3_value_free(*slot);
  *slot = sqlite3_value_dup(a[0]);
  if (!*slot) sqlite3_result_error_nomem(ctx);
}

void FirstLastFinal(sqlite3_context* ctx) {
  auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
  if (!slot || !*slot) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, *slot);
  sqlite3_value_free(*slot);
  *slot = nullptr;
}

struct FnDef {
  const char* name;
  int args;
  Fn fn;
  bool deterministic;
};

// Every function runs inside SQLite, where no exception may pass: a text or a match that finds no
// room is SQLite's own want of memory (the statement fails with SQLITE_NOMEM, which the database
// layer names), any other failure the function's error.
void Guarded(sqlite3_context* ctx, Fn fn, int n, sqlite3_value** a) {
  try {
    fn(ctx, n, a);
  } catch (const std::exception& e) {
    if (IsResourceFailure(e))
      sqlite3_result_error_nomem(ctx);
    else
      sqlite3_result_error(ctx, e.what(), -1);
  }
}

// The function named by the definition the registration hands over.
void CallDefined(sqlite3_context* ctx, int n, sqlite3_value** a) {
  Guarded(ctx, static_cast<const FnDef*>(sqlite3_user_data(ctx))->fn, n, a);
}

void CallLike(sqlite3_context* ctx, int n, sqlite3_value** a) { Guarded(ctx, LikeFn, n, a); }

}  // namespace

int RegisterJetFunctions(void* sqliteHandle) {
  auto* db = static_cast<sqlite3*>(sqliteHandle);
  if (!db) return SQLITE_MISUSE;
  static const FnDef defs[] = {
      {"jet_year", 1, DatePartFn<0>, true},      {"jet_month", 1, DatePartFn<1>, true},
      {"jet_day", 1, DatePartFn<2>, true},       {"jet_hour", 1, DatePartFn<3>, true},
      {"jet_minute", 1, DatePartFn<4>, true},    {"jet_second", 1, DatePartFn<5>, true},
      {"jet_weekday", 1, DatePartFn<6>, true},   {"jet_len", 1, LenFn, true},
      {"jet_mid", 2, MidFn, true},               {"jet_mid", 3, MidFn, true},
      {"jet_left", 2, SideFn<true>, true},       {"jet_right", 2, SideFn<false>, true},
      {"jet_ucase", 1, CaseTrimFn<0>, true},     {"jet_lcase", 1, CaseTrimFn<1>, true},
      {"jet_trim", 1, CaseTrimFn<2>, true},      {"jet_ltrim", 1, CaseTrimFn<3>, true},
      {"jet_rtrim", 1, CaseTrimFn<4>, true},     {"jet_nz", 1, NzFn, true},
      {"jet_nz", 2, NzFn, true},                 {"jet_cstr", 1, CStrFn, true},
      {"jet_cint", 1, ConvertFn<0>, true},       {"jet_clng", 1, ConvertFn<0>, true},
      {"jet_cdbl", 1, ConvertFn<1>, true},       {"jet_cbool", 1, ConvertFn<2>, true},
      {"jet_int", 1, ConvertFn<3>, true},        {"jet_fix", 1, ConvertFn<4>, true},
      {"jet_sgn", 1, ConvertFn<5>, true},        {"jet_round", 1, RoundFn, true},
      {"jet_round", 2, RoundFn, true},           {"jet_val", 1, ValFn, true},
      {"jet_instr", 2, InStrFn, true},           {"jet_instr", 3, InStrFn, true},
      {"jet_now", 0, NowFn, false},              {"jet_date", 0, DateFn, false},
      {"jet_cdate", 1, CDateFn, true},           {"jet_datevalue", 1, DateValueFn, true},
      {"jet_dateserial", 3, DateSerialFn, true}, {"jet_space", 1, SpaceFn, true},
      {"jet_chr", 1, ChrFn, true},               {"jet_asc", 1, AscFn, true},
      {"jet_strcomp", 2, StrCompFn, true},       {"jet_strcomp", 3, StrCompFn, true},
      {"jet_str", 1, StrFn, true},               {"jet_dateadd", 3, DateAddFn, true},
      {"jet_datediff", 3, DateDiffFn, true},     {"jet_datepart", 2, DatePartIntervalFn, true},
      {"jet_format", 1, FormatFn, true},         {"jet_format", 2, FormatFn, true},
      {"jet_todate", 1, ToDateFn, true},         {"jet_datetext", 1, DateTextFn, true},
      {"jet_num", 1, NumFn, true},               {"jet_concat", -1, ConcatFn, true},
      {"jet_add", 2, AddFn, true},               {"jet_div", 2, DivFn, true},
      {"jet_idiv", 2, IntDivFn<false>, true},    {"jet_mod", 2, IntDivFn<true>, true},
      {"jet_pow", 2, PowFn, true},               {"jet_and", -1, BitFn<0>, true},
      {"jet_or", -1, BitFn<1>, true},            {"jet_xor", 2, BitFn<2>, true},
      {"jet_yesno", 1, ConvertFn<6>, true},
  };
  // A registration that found no room leaves the connection without the function: the first that
  // fails ends the registration with its result.
  int rc = SQLITE_OK;
  for (const FnDef& f : defs) {
    rc = sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF16 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                    const_cast<FnDef*>(&f), CallDefined, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  rc = sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<true>, FirstLastFinal,
                                  nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<false>, FirstLastFinal,
                                  nullptr);
  if (rc != SQLITE_OK) return rc;
  // Registered for the files' own encoding too, so that it takes the place of SQLite's
  // ASCII-only LIKE.
  for (int args : {2, 3}) {
    for (int encoding : {SQLITE_UTF8, SQLITE_UTF16}) {
      rc = sqlite3_create_function_v2(db, "like", args, encoding | SQLITE_DETERMINISTIC, nullptr, CallLike, nullptr,
                                      nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
  }
  return SQLITE_OK;
}

int PrepareJetConnection(void* sqliteHandle) {
  auto* db = static_cast<sqlite3*>(sqliteHandle);
  if (!db) return SQLITE_MISUSE;
  if (const int rc = RegisterJetFunctions(db); rc != SQLITE_OK) return rc;
  if (const int rc = RegisterJetCollations(db); rc != SQLITE_OK) return rc;
  for (const int setting : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
    if (const int rc = sqlite3_db_config(db, setting, 0, nullptr); rc != SQLITE_OK) return rc;
  return SQLITE_OK;
}
