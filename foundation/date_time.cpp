#include "foundation/date_time.h"

#include "platform/exception.h"

#include <cmath>

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
  value = DateToSerial(QDate(year, month, day));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const QDate d = SerialToDate(value);
  year = d.year();
  month = d.month();
  day = d.day();
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  // The time of day is the absolute fraction, as for serials before day 0.
  double fraction = std::fabs(value - std::trunc(value));
  long long ms = std::llround(fraction * 86400000.0);
  if (ms >= 86400000LL) ms = 86399999LL;
  hour = static_cast<int>(ms / 3600000LL);
  minute = static_cast<int>((ms / 60000LL) % 60);
  second = static_cast<int>((ms / 1000LL) % 60);
  msec = static_cast<int>(ms % 1000LL);
}

TDateTime DateToSerial(const QDate& date) { return static_cast<double>(SerialEpoch().daysTo(date)); }

TDateTime DateTimeToSerial(const QDateTime& dateTime) {
  const QTime t = dateTime.time();
  const double days = DateToSerial(dateTime.date());
  const double fraction = EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
  // Serials before day 0 carry the time as a positive fraction away from zero.
  return days < 0 ? days - fraction : days + fraction;
}

QDate SerialToDate(TDateTime value) { return SerialEpoch().addDays(static_cast<qint64>(std::trunc(value))); }

QDateTime SerialToDateTime(TDateTime value) {
  int h, m, s, ms;
  DecodeTime(value, h, m, s, ms);
  return QDateTime(SerialToDate(value), QTime(h, m, s, ms));
}

TDateTime Now() { return DateTimeToSerial(QDateTime::currentDateTime()); }

TDateTime Date() { return DateToSerial(QDate::currentDate()); }

TDateTime DateOf(TDateTime value) { return std::trunc(value); }

TDateTime IncMonth(TDateTime value, int months) {
  const double fraction = value - std::trunc(value);
  return DateToSerial(SerialToDate(value).addMonths(months)) + fraction;
}
