#include "foundation/date_format.h"

#include <cmath>

namespace {

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March", "April", "May", "June",
                                   "July", "August", "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString Two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

}  // namespace

QString FormatDateTime(const QString& Format, TDateTime Value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(Value, year, month, day);
  DecodeTime(Value, hour, minute, second, msec);
  // Day of the week: day 0 (1899-12-30) was a Saturday.
  const long long serialDay = static_cast<long long>(std::floor(Value));
  const int weekDay = static_cast<int>(((serialDay + 6) % 7 + 7) % 7);
  QString out;
  bool afterHour = false;
  const int n = Format.size();
  int i = 0;
  while (i < n) {
    const QChar c = Format[i];
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      int j = i + 1;
      while (j < n && Format[j] != c) ++j;
      out += Format.mid(i + 1, j - i - 1);
      i = j < n ? j + 1 : j;
      continue;
    }
    const QChar lower = c.toLower();
    int count = 1;
    while (i + count < n && Format[i + count].toLower() == lower) ++count;
    switch (lower.unicode()) {
      case 'd':
        if (count == 1) out += QString::number(day);
        else if (count == 2) out += Two(day);
        else if (count == 3) out += QLatin1String(kShortDays[weekDay]);
        else out += QLatin1String(kLongDays[weekDay]);
        break;
      case 'm':
        if (afterHour && count <= 2) {
          out += count == 1 ? QString::number(minute) : Two(minute);
        } else if (count == 1) {
          out += QString::number(month);
        } else if (count == 2) {
          out += Two(month);
        } else if (count == 3) {
          out += QLatin1String(kShortMonths[month - 1]);
        } else {
          out += QLatin1String(kLongMonths[month - 1]);
        }
        afterHour = false;
        break;
      case 'y':
        out += count <= 2 ? Two(year % 100) : QString::number(year).rightJustified(4, QLatin1Char('0'));
        break;
      case 'h':
        out += count == 1 ? QString::number(hour) : Two(hour);
        afterHour = true;
        i += count;
        continue;
      case 'n':
        out += count == 1 ? QString::number(minute) : Two(minute);
        break;
      case 's':
        out += count == 1 ? QString::number(second) : Two(second);
        break;
      case 'z':
        out += count >= 3 ? QString::number(msec).rightJustified(3, QLatin1Char('0')) : QString::number(msec);
        break;
      case '/':
        out += QString(count, QLatin1Char('/'));
        break;
      case ':':
        out += QString(count, QLatin1Char(':'));
        break;
      default:
        out += Format.mid(i, count);
        i += count;
        continue;
    }
    if (lower != QLatin1Char('h') && lower.isLetter()) afterHour = afterHour && lower == QLatin1Char('m');
    i += count;
  }
  return out;
}
