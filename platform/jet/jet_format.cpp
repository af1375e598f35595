#include "platform/jet/jet_format.h"

#include "platform/jet/jet_date_serial.h"

#include <QStringList>

#include <cmath>

namespace {

// The regional settings of the Access database (English, United States).
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const QLatin1String kShortDate("m/d/yyyy");
const QLatin1String kLongDate("dddd, mmmm d, yyyy");
const QLatin1String kLongTime("h:nn:ss AM/PM");

QString Pad2(int v) { return QString::number(v).rightJustified(2, u'0'); }

// --- the pieces of a format text ---------------------------------------------------------------

// Splits a format into its sections at ";" outside quoted text and escapes.
QStringList Sections(const QString& f) {
  QStringList parts;
  QString current;
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'"') {
      const int end = static_cast<int>(f.indexOf(u'"', i + 1));
      const int stop = end < 0 ? static_cast<int>(f.size()) : end + 1;
      current += f.mid(i, stop - i);
      i = stop - 1;
    } else if (c == u'\\' && i + 1 < f.size()) {
      current += f.mid(i, 2);
      ++i;
    } else if (c == u';') {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  parts << current;
  return parts;
}

// Calls visit(character, literal) for each character of a format; quoted and escaped characters
// are literal.
template <typename Visit>
void Walk(const QString& f, Visit visit) {
  for (int i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == u'"') {
      int k = i + 1;
      for (; k < f.size() && f[k] != u'"'; ++k) visit(f[k], true);
      i = k;
    } else if (c == u'\\' && i + 1 < f.size()) {
      visit(f[++i], true);
    } else {
      visit(c, false);
    }
  }
}

enum class Named { None, Number, Date };

Named NamedFormat(const QString& f) {
  static const char* const numbers[] = {"general number", "currency", "fixed",      "standard", "percent",
                                        "scientific",     "yes/no",   "true/false", "on/off"};
  static const char* const dates[] = {"general date", "long date", "medium date", "short date",
                                      "long time",    "medium time", "short time"};
  const QString named = f.trimmed().toLower();
  for (const char* n : numbers) {
    if (named == QLatin1String(n)) return Named::Number;
  }
  for (const char* n : dates) {
    if (named == QLatin1String(n)) return Named::Date;
  }
  return Named::None;
}

bool IsNumberFormat(const QString& f) {
  if (NamedFormat(f) != Named::None) return NamedFormat(f) == Named::Number;
  bool number = false;
  QChar previous;
  Walk(f, [&](QChar c, bool literal) {
    if (!literal && (c == u'0' || c == u'#' || c == u'%' ||
                     ((c == u'+' || c == u'-') && (previous == u'E' || previous == u'e')))) {
      number = true;
    }
    previous = literal ? QChar() : c;
  });
  return number;
}

bool IsDateFormat(const QString& f) {
  if (NamedFormat(f) != Named::None) return NamedFormat(f) == Named::Date;
  bool date = false;
  Walk(f, [&](QChar c, bool literal) {
    if (literal) return;
    switch (c.toLower().unicode()) {
      case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'q': case u'w': case u'c': case u't':
        date = true;
        break;
      default: break;
    }
  });
  return date;
}

bool IsTextFormat(const QString& f) {
  if (NamedFormat(f) != Named::None) return false;
  bool text = false;
  Walk(f, [&](QChar c, bool literal) {
    if (!literal && (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!')) text = true;
  });
  return text;
}

// --- numbers --------------------------------------------------------------------------------------

// The digits of |v| rounded half away from zero to `decimals` places, from its 15 significant
// digits (as Access sees a Double): the integer digits (without leading zeros) and exactly
// `decimals` fraction digits.
void RoundedDigits(double v, int decimals, QString& integer, QString& fraction) {
  v = std::fabs(v);
  QString g = QString::number(v, 'e', 14);  // d.dddddddddddddde±x
  const int e = static_cast<int>(g.indexOf(u'e'));
  const int exponent = g.mid(e + 1).toInt();
  QString digits = g.left(e);
  digits.remove(u'.');
  // digits: 15 digits, the first at 10^exponent.
  int point = exponent + 1;  // digits before the decimal point
  if (point < 0) {
    digits.prepend(QString(-point, u'0'));
    point = 0;
  }
  if (point > digits.size()) digits += QString(point - digits.size(), u'0');
  const int keep = point + decimals;
  if (keep < digits.size()) {
    const bool up = keep >= 0 && digits[keep].unicode() >= u'5';
    digits.truncate(qMax(keep, 0));
    if (up) {
      int k = static_cast<int>(digits.size()) - 1;
      while (k >= 0 && digits[k] == u'9') digits[k--] = u'0';
      if (k >= 0) {
        digits[k] = QChar(digits[k].unicode() + 1);
      } else {
        digits.prepend(u'1');
        ++point;
      }
    }
  } else {
    digits += QString(keep - digits.size(), u'0');
  }
  integer = digits.left(point);
  fraction = digits.mid(point);
  while (integer.startsWith(u'0')) integer.remove(0, 1);
}

QString Grouped(const QString& digits) {
  QString r;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) r += u',';
    r += digits[i];
  }
  return r;
}

struct Element {
  enum Kind { Literal, Digit, Point, Percent, Comma, Exponent };
  Kind kind;
  QChar c;         // Literal: the character; Digit: '0' or '#'; Exponent: '+' or '-'
  int digits = 0;  // Exponent: the least number of exponent digits
  QChar letter;    // Exponent: "E" or "e" as written
};

// One section of a user-defined number format applied to |v| (the sign is the caller's).
QString FormatNumberSection(double v, const QString& section) {
  v = std::fabs(v);
  std::vector<Element> el;
  {
    std::vector<std::pair<QChar, bool>> chars;
    Walk(section, [&](QChar c, bool literal) { chars.emplace_back(c, literal); });
    for (size_t i = 0; i < chars.size(); ++i) {
      const auto [c, literal] = chars[i];
      if (literal) {
        el.push_back({Element::Literal, c, 0, QChar()});
      } else if (c == u'0' || c == u'#') {
        el.push_back({Element::Digit, c, 0, QChar()});
      } else if (c == u'.') {
        el.push_back({Element::Point, c, 0, QChar()});
      } else if (c == u'%') {
        el.push_back({Element::Percent, c, 0, QChar()});
      } else if (c == u',') {
        el.push_back({Element::Comma, c, 0, QChar()});
      } else if ((c == u'E' || c == u'e') && i + 1 < chars.size() && !chars[i + 1].second &&
                 (chars[i + 1].first == u'+' || chars[i + 1].first == u'-')) {
        Element x{Element::Exponent, chars[i + 1].first, 0, c};
        i += 2;
        while (i < chars.size() && !chars[i].second && (chars[i].first == u'0' || chars[i].first == u'#')) {
          if (chars[i].first == u'0') ++x.digits;
          ++i;
        }
        --i;
        el.push_back(x);
      } else {
        el.push_back({Element::Literal, c, 0, QChar()});
      }
    }
  }
  // Where the integer part ends: the decimal point, an exponent or the end.
  size_t intEnd = el.size();
  for (size_t i = 0; i < el.size(); ++i) {
    if (el[i].kind == Element::Point || el[i].kind == Element::Exponent) {
      intEnd = i;
      break;
    }
  }
  int firstDigit = -1, lastIntDigit = -1, intZeros = 0, intDigits = 0;
  for (size_t i = 0; i < intEnd; ++i) {
    if (el[i].kind != Element::Digit) continue;
    if (firstDigit < 0) firstDigit = static_cast<int>(i);
    lastIntDigit = static_cast<int>(i);
    ++intDigits;
    if (el[i].c == u'0' || intZeros > 0) ++intZeros;
  }
  // Commas: between digit placeholders they group thousands; right after the last one (or
  // before the point) each divides by 1000.
  bool grouping = false;
  int scale = 0;
  for (size_t i = 0; i < intEnd; ++i) {
    if (el[i].kind != Element::Comma) continue;
    if (static_cast<int>(i) > firstDigit && static_cast<int>(i) < lastIntDigit && firstDigit >= 0) {
      grouping = true;
    } else if (firstDigit >= 0 && static_cast<int>(i) > lastIntDigit) {
      ++scale;
    }
  }
  std::vector<QChar> fracPlaces;
  int exponentAt = -1;
  for (size_t i = intEnd; i < el.size(); ++i) {
    if (el[i].kind == Element::Exponent) {
      exponentAt = static_cast<int>(i);
      break;
    }
    if (el[i].kind == Element::Digit) fracPlaces.push_back(el[i].c);
  }
  for (const Element& e : el) {
    if (e.kind == Element::Percent) v *= 100;
  }
  for (int k = 0; k < scale; ++k) v /= 1000;

  int exponent = 0;
  if (exponentAt >= 0 && v != 0) {
    // Scientific: as many integer digits as placeholders (at least one).
    const int lead = qMax(1, intDigits);
    exponent = static_cast<int>(std::floor(std::log10(v))) - (lead - 1);
    v /= std::pow(10.0, exponent);
    QString i2, f2;
    RoundedDigits(v, static_cast<int>(fracPlaces.size()), i2, f2);
    if (i2.size() > lead) {  // rounding carried into a new digit
      ++exponent;
      v /= 10;
    }
  }
  QString integer, fraction;
  RoundedDigits(v, static_cast<int>(fracPlaces.size()), integer, fraction);
  // "#" places at the end of the fraction drop their zeros.
  for (int k = static_cast<int>(fracPlaces.size()) - 1; k >= 0 && fracPlaces[k] == u'#' && fraction.endsWith(u'0'); --k) {
    fraction.chop(1);
  }
  if (integer.size() < intZeros) integer = QString(intZeros - integer.size(), u'0') + integer;

  QString out;
  if (grouping) {
    // Literals before the first placeholder, the grouped digits, the literals after the last.
    for (int i = 0; i < firstDigit; ++i) {
      if (el[i].kind == Element::Literal || el[i].kind == Element::Percent) out += el[i].c;
    }
    out += Grouped(integer);
    for (size_t i = lastIntDigit + 1; i < intEnd; ++i) {
      if (el[i].kind == Element::Literal || el[i].kind == Element::Percent) out += el[i].c;
    }
  } else {
    // Digits fill the placeholders from the right; more digits than places go in front.
    QString built;
    int d = static_cast<int>(integer.size()) - 1;
    for (int i = static_cast<int>(intEnd) - 1; i >= 0; --i) {
      const Element& e = el[i];
      if (e.kind == Element::Literal || e.kind == Element::Percent) {
        built.prepend(e.c);
      } else if (e.kind == Element::Digit) {
        if (i == firstDigit) {
          built.prepend(integer.left(d + 1));
          d = -1;
        } else if (d >= 0) {
          built.prepend(integer[d--]);
        }
      }
    }
    if (firstDigit < 0) built.prepend(integer);  // no placeholder: the number is written in front
    out = built;
  }
  size_t f = 0;
  for (size_t i = intEnd; i < el.size(); ++i) {
    const Element& e = el[i];
    switch (e.kind) {
      case Element::Literal:
      case Element::Percent: out += e.c; break;
      case Element::Point: out += u'.'; break;
      case Element::Digit:
        if (f < static_cast<size_t>(fraction.size())) out += fraction[f];
        ++f;
        break;
      case Element::Exponent: {
        out += e.letter;
        if (exponent < 0) {
          out += u'-';
        } else if (e.c == u'+') {
          out += u'+';
        }
        out += QString::number(std::abs(exponent)).rightJustified(e.digits, u'0');
        break;
      }
      default: break;
    }
  }
  return out;
}

QVariant FormatNumber(double v, const QString& format) {
  const QString named = format.trimmed().toLower();
  if (named == QLatin1String("general number")) return JetNumberText(v);
  if (named == QLatin1String("currency")) return FormatNumber(v, QStringLiteral("$#,##0.00;($#,##0.00)"));
  if (named == QLatin1String("fixed")) return FormatNumber(v, QStringLiteral("0.00"));
  if (named == QLatin1String("standard")) return FormatNumber(v, QStringLiteral("#,##0.00"));
  if (named == QLatin1String("percent")) return FormatNumber(v, QStringLiteral("0.00%"));
  if (named == QLatin1String("scientific")) return FormatNumber(v, QStringLiteral("0.00E+00"));
  if (named == QLatin1String("yes/no")) return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (named == QLatin1String("true/false")) return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (named == QLatin1String("on/off")) return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
  const QStringList sections = Sections(format);
  QString section = sections[0];
  bool sign = v < 0;
  if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    section = sections[1];
    sign = false;
  } else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
    section = sections[2];
  }
  QString text = FormatNumberSection(v, section);
  if (sign) {
    bool digit = false;
    for (QChar c : text) {
      if (c.isDigit() && c != u'0') digit = true;
    }
    if (digit) text.prepend(u'-');
  }
  return text;
}

// --- dates ------------------------------------------------------------------------------------------

QString FormatDate(double serial, const QString& format);

QString GeneralDate(double serial) {
  const double day = std::trunc(serial);
  const bool hasTime = std::fabs(serial - day) > 1e-9;
  if (day == 0 && hasTime) return FormatDate(serial, kLongTime);
  if (!hasTime) return FormatDate(serial, kShortDate);
  return FormatDate(serial, kShortDate) + u' ' + FormatDate(serial, kLongTime);
}

QString FormatDate(double serial, const QString& format) {
  const QString named = format.trimmed().toLower();
  if (named.isEmpty() || named == QLatin1String("general date")) return GeneralDate(serial);
  if (named == QLatin1String("long date")) return FormatDate(serial, kLongDate);
  if (named == QLatin1String("medium date")) return FormatDate(serial, QStringLiteral("d-mmm-yy"));
  if (named == QLatin1String("short date")) return FormatDate(serial, kShortDate);
  if (named == QLatin1String("long time")) return FormatDate(serial, kLongTime);
  if (named == QLatin1String("medium time")) return FormatDate(serial, QStringLiteral("h:nn AM/PM"));
  if (named == QLatin1String("short time")) return FormatDate(serial, QStringLiteral("hh:nn"));
  QDate d;
  QTime t;
  if (!JetSerialToDateTime(serial, d, t)) return QString();
  const int weekday = d.dayOfWeek() % 7;  // Sunday = 0
  // The 12-hour clock when the format has an AM/PM marker anywhere.
  bool twelve = false;
  {
    const QString lower = format.toLower();
    twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
             lower.contains(QLatin1String("ampm"));
  }
  QString out;
  bool afterHour = false;  // the last date or time part was an hour: "m" then means minutes
  const int n = static_cast<int>(format.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = format[i];
    if (c == u'"') {
      const int end = static_cast<int>(format.indexOf(u'"', i + 1));
      const int stop = end < 0 ? n : end;
      out += format.mid(i + 1, stop - i - 1);
      i = stop;
      continue;
    }
    if (c == u'\\' && i + 1 < n) {
      out += format[++i];
      continue;
    }
    const QStringView rest = QStringView(format).mid(i);
    if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
      const bool pm = t.hour() >= 12;
      const QStringView marker = rest.left(5);
      const bool upper = marker[0].isUpper();
      out += upper ? (pm ? QStringLiteral("PM") : QStringLiteral("AM")) : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
      i += 4;
      continue;
    }
    if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
      const bool pm = t.hour() >= 12;
      const bool upper = rest[0].isUpper();
      out += upper ? (pm ? QStringLiteral("P") : QStringLiteral("A")) : (pm ? QStringLiteral("p") : QStringLiteral("a"));
      i += 2;
      continue;
    }
    if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
      out += t.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
      i += 3;
      continue;
    }
    const QChar lower = c.toLower();
    int run = 1;
    while (i + run < n && format[i + run].toLower() == lower) ++run;
    auto take = [&](int count) { i += count - 1; };
    switch (lower.unicode()) {
      case u'c': out += GeneralDate(serial); take(1); continue;
      case u'd':
        if (run >= 6) {
          out += FormatDate(serial, kLongDate);
          take(6);
        } else if (run == 5) {
          out += FormatDate(serial, kShortDate);
          take(5);
        } else if (run == 4) {
          out += QLatin1String(kLongDays[weekday]);
          take(4);
        } else if (run == 3) {
          out += QLatin1String(kLongDays[weekday]).left(3);
          take(3);
        } else if (run == 2) {
          out += Pad2(d.day());
          take(2);
        } else {
          out += QString::number(d.day());
        }
        afterHour = false;
        continue;
      case u'w':
        if (run >= 2) {
          out += QString::number((d.dayOfYear() + (QDate(d.year(), 1, 1).dayOfWeek() % 7) - 1) / 7 + 1);
          take(2);
        } else {
          out += QString::number(weekday + 1);
        }
        afterHour = false;
        continue;
      case u'm':
        if (run <= 2 && afterHour) {
          out += run == 2 ? Pad2(t.minute()) : QString::number(t.minute());
          take(run);
        } else if (run >= 4) {
          out += QLatin1String(kLongMonths[d.month() - 1]);
          take(4);
        } else if (run == 3) {
          out += QLatin1String(kLongMonths[d.month() - 1]).left(3);
          take(3);
        } else {
          out += run == 2 ? Pad2(d.month()) : QString::number(d.month());
          take(run);
        }
        afterHour = false;
        continue;
      case u'q': out += QString::number((d.month() - 1) / 3 + 1); afterHour = false; continue;
      case u'y':
        if (run >= 3) {
          out += QString::number(d.year()).rightJustified(4, u'0');
          take(run >= 4 ? 4 : 3);
        } else if (run == 2) {
          out += Pad2(d.year() % 100);
          take(2);
        } else {
          out += QString::number(d.dayOfYear());
        }
        afterHour = false;
        continue;
      case u'h': {
        int h = t.hour();
        if (twelve) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += run >= 2 ? Pad2(h) : QString::number(h);
        take(qMin(run, 2));
        afterHour = true;
        continue;
      }
      case u'n':
        out += run >= 2 ? Pad2(t.minute()) : QString::number(t.minute());
        take(qMin(run, 2));
        afterHour = false;
        continue;
      case u's':
        out += run >= 2 ? Pad2(t.second()) : QString::number(t.second());
        take(qMin(run, 2));
        afterHour = false;
        continue;
      case u't':
        if (run >= 5) {
          out += FormatDate(serial, kLongTime);
          take(5);
          afterHour = false;
          continue;
        }
        break;
      default: break;
    }
    out += c;  // any other character stands for itself ("/", ":", "-", blanks…)
  }
  return out;
}

// --- texts ------------------------------------------------------------------------------------------

QString FormatText(const QString& value, const QString& format) {
  QString s = value;
  bool leftToRight = false;
  std::vector<std::pair<QChar, bool>> el;
  Walk(format, [&](QChar c, bool literal) {
    if (!literal && c == u'<') {
      s = s.toLower();
    } else if (!literal && c == u'>') {
      s = s.toUpper();
    } else if (!literal && c == u'!') {
      leftToRight = true;
    } else {
      el.emplace_back(c, literal);
    }
  });
  int places = 0;
  for (const auto& [c, literal] : el) {
    if (!literal && (c == u'@' || c == u'&')) ++places;
  }
  if (places == 0) {
    for (const auto& e : el) s += e.first;
    return s;
  }
  QString out;
  if (leftToRight) {
    int k = 0;
    for (const auto& [c, literal] : el) {
      if (!literal && (c == u'@' || c == u'&')) {
        if (k < s.size()) {
          out += s[k++];
        } else if (c == u'@') {
          out += u' ';
        }
      } else {
        out += c;
      }
    }
    out += s.mid(k);
    return out;
  }
  int k = static_cast<int>(s.size()) - 1;
  int seen = 0;
  for (int i = static_cast<int>(el.size()) - 1; i >= 0; --i) {
    const auto [c, literal] = el[i];
    if (!literal && (c == u'@' || c == u'&')) {
      ++seen;
      if (seen == places && k >= 0) {
        out.prepend(s.left(k + 1));  // the first place takes what is left
        k = -1;
      } else if (k >= 0) {
        out.prepend(s[k--]);
      } else if (c == u'@') {
        out.prepend(u' ');
      }
    } else {
      out.prepend(c);
    }
  }
  return out;
}

// A text that is a number as a whole, read with "." as decimal separator.
bool NumberOfText(const QString& text, double& v) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  v = t.toDouble(&ok);
  return ok;
}

}  // namespace

QString JetNumberText(double v) {
  if (v == 0) return QStringLiteral("0");
  if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
  const double a = std::fabs(v);
  if (a >= 1e15 || a < 1e-10) {
    QString r = QString::number(v, 'e', 14);
    const int e = static_cast<int>(r.indexOf(u'e'));
    QString mantissa = r.left(e);
    if (mantissa.contains(u'.')) {
      while (mantissa.endsWith(u'0')) mantissa.chop(1);
      if (mantissa.endsWith(u'.')) mantissa.chop(1);
    }
    const int exponent = r.mid(e + 1).toInt();
    return mantissa + QLatin1String("E") + (exponent < 0 ? QLatin1String("-") : QLatin1String("+")) +
           QString::number(std::abs(exponent)).rightJustified(2, u'0');
  }
  return QString::number(v, 'g', 15);
}

QVariant JetFormat(const QVariant& value, const QString& format) {
  if (!value.isValid() || value.isNull()) {
    const QStringList sections = Sections(format);
    if (NamedFormat(format) == Named::None && sections.size() >= 4) return FormatNumberSection(0, sections[3]);
    return QVariant();
  }
  const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                      value.typeId() == QMetaType::Int;
  double v = 0;
  if (number) {
    v = value.toDouble();
  } else {
    const QString text = value.toString();
    if (format.isEmpty()) return text;
    if (IsTextFormat(format) && !IsNumberFormat(format)) return FormatText(text, format);
    if (!NumberOfText(text, v)) {
      // A date text with a date format is formatted as that date; other texts stay as they are.
      double serial = 0;
      if (IsDateFormat(format) && !IsNumberFormat(format) && JetTextToDateSerial(text, serial)) {
        return FormatDate(serial, format);
      }
      return text;
    }
  }
  if (format.isEmpty()) return JetNumberText(v);
  if (IsNumberFormat(format)) return FormatNumber(v, format);
  if (IsDateFormat(format)) return FormatDate(v, format);
  if (IsTextFormat(format)) return FormatText(JetNumberText(v), format);
  return FormatNumber(v, format);
}
