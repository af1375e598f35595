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

// The value with Decimals decimals, a half (of the value written with 15 significant digits)
// rounded away from zero: 2.5 gives "3" with no decimals, 1.005 "1.01" with two.
QString FormatFixed(double Value, int Decimals, QChar DecimalSeparator = u'.');
// The same, right-aligned with blanks in Width characters (a longer text is not cut).
QString FormatFixedWidth(double Value, int Decimals, int Width, QChar DecimalSeparator = u'.');

// The shortest text of the value with up to 15 significant digits; a whole number without
// decimal part.
QString GeneralNumberText(double Value, QChar DecimalSeparator = u'.');

// Value x 10^Decimals in extended precision, rounded to the nearest integer with halves to even,
// divided again; Decimals may be negative (tens, hundreds). More than 20 either way raises
// EConvertError.
double RoundToDecimals(double Value, int Decimals);
