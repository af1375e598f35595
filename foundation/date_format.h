#pragma once
// Dates and times written by a format picture: d, dd (day), ddd, dddd (day name), m, mm (month;
// minutes right after an hour), mmm, mmmm (month name), yy, yyyy (year), h, hh, n, nn, s, ss, z,
// zzz (time), "/" and ":" for the date and time separators, text between quotes copied as it
// stands; every other character is copied. Names are English.

#include "foundation/date_time.h"

#include <QString>

QString FormatDateTime(const QString& Format, TDateTime Value);
