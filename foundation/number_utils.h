#pragma once
// Number tests and conversions. The engine writes numbers with "." as decimal separator; where
// a routine's answer depends on the separator in force, it takes the separator as an argument
// (default ".") instead of reading or changing a process-wide setting.

#include <QChar>
#include <QString>

int IntMin(int A, int B);
int IntMax(int A, int B);
// 1 when X > 0, -1 when X < 0, else 0.
double FloatSign(double X);
// Min <= Value <= Max.
bool IntInRange(int Value, int Min, int Max);
bool FloatInRange(double Value, double Min, double Max);
// B - Tolerance < A < B + Tolerance.
bool IsWithinTolerance(double A, double B, double Tolerance);

// Strict conversions: optional blanks around, an optional sign, digits with at most one
// decimal separator, an optional exponent. No thousands separators. EConvertError on failure.
double StrToFloat(const QString& Text, QChar DecimalSeparator = QLatin1Char('.'));
bool TryStrToFloat(const QString& Text, double& Value, QChar DecimalSeparator = QLatin1Char('.'));
// Leading blanks, an optional sign and decimal digits within the 32-bit range.
int StrToInt(const QString& Text);
bool TryStrToInt(const QString& Text, int& Value);

// The trimmed text converts with DecimalSeparator, or with "." and "," exchanged.
bool IsFloatText(const QString& Text, QChar DecimalSeparator = QLatin1Char('.'));
// IsFloatText, and the untrimmed text converts as a 32-bit integer.
bool IsIntegerText(const QString& Text, QChar DecimalSeparator = QLatin1Char('.'));
// The text is a number once a thousands separator (the one of "." and "," that comes first)
// is removed, with either decimal convention; blanks inside are not allowed.
bool IsNumericText(const QString& Text, QChar DecimalSeparator = QLatin1Char('.'));

// An amount written in either convention ("1.234,56", "1,234.56", "1 234,56", "100-"): see
// the comment in the source. An empty text gives 0; a text that converts in neither
// convention raises EConvertError. The result never depends on earlier calls.
double StrToFloatLenient(const QString& Text, QChar DecimalSeparator = QLatin1Char('.'));
// The memory of StrToFloatLenient: true when the last amounts needed their separator exchanged
// (they are then tried exchanged first, which only saves a conversion).
bool SeparatorSwapPending();
