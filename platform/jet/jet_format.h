#pragma once
// Access's Format function: the named formats and the user-defined formats for numbers (up to
// four sections, 0 # . , % E+ E-), dates and times (d … dddddd, w, ww, m … mmmm, q, y, yy,
// yyyy, h, hh, n, nn, s, ss, ttttt, c, AM/PM, A/P, AMPM) and texts (@ & < > !), with quoted
// literals and "\" escapes. Formats that depend on the computer's regional settings use fixed
// settings: those of English (United States), which Access's reference uses in its examples:
// "." and "," as decimal and thousands separators, "/" and ":" as date and time separators,
// m/d/yyyy as the short date, "dddd, mmmm d, yyyy" as the long date, h:nn:ss AM/PM as the long
// time and "$" as the currency.

#include <QString>
#include <QVariant>

// Formats a value: a number (also a date's day serial), a text, or a null QVariant for Null.
// The result is a text, or a null QVariant where Access gives Null (Null without a fourth
// section of a number format).
QVariant JetFormat(const QVariant& value, const QString& format);

// A number as Access writes it without a format: up to 15 significant digits, "." as decimal
// separator, exponent notation such as "1E+20" for very large and very small numbers.
QString JetNumberText(double value);
