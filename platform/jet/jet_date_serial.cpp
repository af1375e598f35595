#include "platform/jet/jet_date_serial.h"

#include <cmath>

namespace {

const QDate& Epoch() {
  static const QDate epoch(1899, 12, 30);
  return epoch;
}

// A small scanner over the characters of a date text.
struct Scan {
  const QChar* s;
  int n;
  int i = 0;
  bool AtEnd() const { return i >= n; }
  QChar Peek() const { return i < n ? s[i] : QChar(); }
  void Spaces() {
    while (i < n && (s[i] == u' ' || s[i] == u'\t')) ++i;
  }
  // Digits as a number; the count of digits read (0 when none).
  int Number(int& value, int maxDigits = 9) {
    int digits = 0;
    value = 0;
    while (i < n && digits < maxDigits && s[i].unicode() >= u'0' && s[i].unicode() <= u'9') {
      value = value * 10 + (s[i].unicode() - u'0');
      ++i;
      ++digits;
    }
    return digits;
  }
  bool Take(char16_t c) {
    if (i < n && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
};

// "h:nn[:ss[.zzz]] [AM|PM|A|P]" at the scanner's position.
bool ParseTime(Scan& sc, QTime& time) {
  int h = 0, mi = 0, se = 0, ms = 0;
  if (sc.Number(h, 2) == 0) return false;
  if (!sc.Take(u':')) return false;
  if (sc.Number(mi, 2) != 2) return false;
  if (sc.Take(u':')) {
    if (sc.Number(se, 2) != 2) return false;
    if (sc.Take(u'.')) {
      int digits = 0, frac = 0;
      while (!sc.AtEnd() && sc.Peek().isDigit()) {
        if (digits < 3) frac = frac * 10 + (sc.Peek().unicode() - u'0');
        ++digits;
        ++sc.i;
      }
      if (digits == 0) return false;
      for (int k = digits; k < 3; ++k) frac *= 10;
      ms = frac;
    }
  }
  sc.Spaces();
  const QChar c = sc.Peek().toUpper();
  if (c == u'A' || c == u'P') {
    ++sc.i;
    if (sc.Peek().toUpper() == u'M') ++sc.i;
    if (h < 1 || h > 12) return false;
    if (c == u'A' && h == 12) h = 0;
    if (c == u'P' && h != 12) h += 12;
  }
  time = QTime(h, mi, se, ms);
  return time.isValid();
}

enum class Forms { Access, Stored };

bool Parse(const QString& text, Forms forms, QDate& date, QTime& time, bool& hasDate) {
  Scan sc{text.constData(), static_cast<int>(text.size())};
  sc.Spaces();
  const int start = sc.i;
  int a = 0;
  const int digits = sc.Number(a);
  hasDate = false;
  time = QTime(0, 0);
  if (digits == 0) return false;
  if (digits == 4 && sc.Peek() == u'-') {
    int m = 0, d = 0;
    sc.Take(u'-');
    if (sc.Number(m, 2) == 0 || !sc.Take(u'-') || sc.Number(d, 2) == 0) return false;
    date = QDate(a, m, d);
    hasDate = true;
  } else if (digits <= 2 && sc.Peek() == u'/') {
    int d = 0, y = 0;
    sc.Take(u'/');
    if (sc.Number(d, 2) == 0 || !sc.Take(u'/')) return false;
    const int yd = sc.Number(y, 4);
    if (yd == 2) {
      y += y < 30 ? 2000 : 1900;
    } else if (yd != 4) {
      return false;
    }
    date = QDate(y, a, d);
    hasDate = true;
  } else if (digits == 8 && forms == Forms::Stored) {
    date = QDate(a / 10000, a / 100 % 100, a % 100);
    hasDate = true;
  } else if (digits <= 2 && sc.Peek() == u':') {
    sc.i = start;
  } else {
    return false;
  }
  if (hasDate) {
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) return false;
    const int before = sc.i;
    const bool t = sc.Take(u'T');
    sc.Spaces();
    if (sc.AtEnd()) return !t;
    if (sc.i == before) return false;  // nothing between the date and what follows
  }
  if (!ParseTime(sc, time)) return false;
  sc.Spaces();
  return sc.AtEnd();
}

}  // namespace

double JetDateSerial(const QDate& date, const QTime& time) {
  const double days = static_cast<double>(Epoch().daysTo(date));
  const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
  return days < 0 ? days - fraction : days + fraction;
}

bool JetSerialToDateTime(double serial, QDate& date, QTime& time) {
  if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) return false;
  double day = std::trunc(serial);
  qint64 ms = std::llround(std::fabs(serial - day) * 86400000.0);
  if (ms >= 86400000LL) {
    ms = 0;
    day += 1;
  }
  date = Epoch().addDays(static_cast<qint64>(day));
  time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
  return date.isValid();
}

bool JetTextToDateSerial(const QString& text, double& serial) {
  QDate d;
  QTime t;
  bool hasDate = false;
  if (!Parse(text, Forms::Access, d, t, hasDate)) return false;
  serial = hasDate ? JetDateSerial(d, t) : JetDateSerial(Epoch(), t);
  return true;
}

bool JetParseDateTime(const QString& text, QDate& date, QTime& time) {
  bool hasDate = false;
  return Parse(text, Forms::Stored, date, time, hasDate) && hasDate;
}

QString JetSerialIsoText(double serial) {
  QDate d;
  QTime t;
  if (!JetSerialToDateTime(serial, d, t)) return QString();
  QString r = d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
  if (t.msec() != 0) r += u'.' + QString::number(t.msec()).rightJustified(3, u'0');
  return r;
}
