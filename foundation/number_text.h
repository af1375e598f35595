#pragma once
// The three ways the national files and messages write numbers: rounded to a whole number with
// halves to the even neighbour; with fixed decimals, halves away from zero; and the general text
// of up to 15 significant digits. No thousands separator; the decimal separator is an argument.

#include <QChar>
#include <QString>

#include <cstdint>

// Halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
std::int64_t RoundHalfEven64(double Value);
QString RoundedText(double Value);

// "%.nf": the value taken with 18 significant digits, then rounded at the Decimals-th decimal
// with halves away from zero: 2.5 gives "3" with no decimals, 0.125 "0.13" with two, and 2.675
// "2.67", its double lying below 2.675. A value that rounds to zero is written without sign.
QString FormatFixed(double Value, int Decimals, QChar DecimalSeparator = u'.');
// The same, right-aligned with blanks in Width characters (a longer text is not cut).
QString FormatFixedWidth(double Value, int Decimals, int Width, QChar DecimalSeparator = u'.');

// The shortest text of the value with up to 15 significant digits; a whole number without
// decimal part. Fixed notation from 0.0001 up to 15 digits before the separator, otherwise
// scientific ("1E-5", "1.5E20").
QString GeneralNumberText(double Value, QChar DecimalSeparator = u'.');

// Value x 10^Decimals in extended precision, rounded to the nearest integer with halves to even,
// divided again; Decimals may be negative (tens, hundreds). More than 20 either way raises
// EConvertError.
double RoundToDecimals(double Value, int Decimals);
