#pragma once
// Dates as the Access database keeps them: a day serial, the number of days since 1899-12-30
// with the time of day as the fraction (before that day the whole part counts back and the
// fraction still counts forward from midnight, so -1.25 is 1899-12-29 06:00). The readers of
// date texts: those Access reads into a date and those stored by earlier files.

#include <QDate>
#include <QString>
#include <QTime>

// The serial of a date and time of day (the time to the millisecond).
double JetDateSerial(const QDate& date, const QTime& time = QTime(0, 0));

// The date and time of a serial, the time rounded to the millisecond; false when the serial lies
// outside the years 100 to 9999 that Access dates cover.
bool JetSerialToDateTime(double serial, QDate& date, QTime& time);

// A text that Access reads as a date and time, as it reads the content of a #…# literal or a
// text compared with or assigned to a date column: "yyyy-mm-dd", "m/d/yyyy" or "m/d/yy" (years
// 00-29 in this century, 30-99 in the last), each optionally followed by a time, or a time alone
// ("h:nn", "h:nn:ss", optionally ".zzz" and "AM"/"PM"); "T" may stand between an ISO date and its
// time. False for any other text and for an impossible date or time.
bool JetTextToDateSerial(const QString& text, double& serial);

// Reads a stored date text: every form of JetTextToDateSerial that has a date, and "yyyymmdd"
// ["hh:nn[:ss]"], the form of earlier files. False when the text is none of these.
bool JetParseDateTime(const QString& text, QDate& date, QTime& time);

// "yyyy-mm-dd hh:nn:ss", with ".zzz" when the milliseconds are not zero; empty for a serial
// outside the years of Access dates.
QString JetSerialIsoText(double serial);
