#pragma once
// Dates as day serials: a double counting days from 1899-12-30, the fraction being the time
// of day. All engine logic keeps dates in this form; the helpers convert to and from Qt.

#include <QDate>
#include <QDateTime>

using TDateTime = double;

// 1899-12-30, day 0 of the serials.
inline const QDate& SerialEpoch() {
  static const QDate epoch(1899, 12, 30);
  return epoch;
}

// The serial of a calendar date (midnight); years 1 to 9999. An impossible date raises
// EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
// Calendar parts of a serial (the fraction is ignored); serials before day 0 count back.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
// The serial of a time of day (fraction of one day). An impossible time raises EConvertError
// "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

TDateTime DateToSerial(const QDate& date);
TDateTime DateTimeToSerial(const QDateTime& dateTime);
QDate SerialToDate(TDateTime value);
QDateTime SerialToDateTime(TDateTime value);

// The current local date and time, the current date (midnight).
TDateTime Now();
TDateTime Date();
// The whole-day part of a serial.
TDateTime DateOf(TDateTime value);
// The same day months later (clipped to the last day of a shorter month), time kept.
TDateTime IncMonth(TDateTime value, int months);
