#pragma once
// How the boxes of a generic form write their numbers and dates: rounding, the number format of a
// box (decimals, divisor, rounding step, decimal separator, trailing zeros, hidden separator), the
// sign and zero rules of computed boxes, date pictures and yes/no texts.

#include "foundation/date_time.h"
#include "foundation/rounding_types.h"
#include "generic_forms/generic_form_types.h"

#include <QString>

class TFormXMLDataDetailsBox;

// The text of Value in the box's number format; Result is left alone when Format is null. A value
// that is zero once written (at the box's decimals) shows the zero shape ("0.00") without a sign.
void FormatNumber(const TFormXMLDataDetailsBox* Format, QString& Result, double Value);
// FormatNumber of the amount text (either decimal convention; empty counts as 0).
void FormatNumberText(const TFormXMLDataDetailsBox* Format, const QString& Text, QString& Result);
// The written text of a computed box under its sign and zero rules; with Raw the general notation.
void FormatVATBoxValue(const TFormXMLDataDetailsBox* Format, bool Raw, QString& Text, double Value);
// The number a computed box hands on to formulas under the same rules.
double ApplySignRules(const TFormXMLDataDetailsBox* Format, bool Raw, double Value);
// A date picture; "mmm" always gives the English month abbreviation; a failing picture gives
// yyyy-mm-dd.
void FormatDateValue(const QString& DateFormat, QString& Result, TDateTime Value);
// The date serial in Text written with FormatDateValue; Text unchanged when it does not read.
void FormatDateText(const QString& DateFormat, const QString& Text, QString& Result);
// The first "|" part for the answers "0" and "yes", the second for any other.
void SelectYesNoText(const QString& Parameter, const QString& Answer, QString& Result);
// True when every digit of the text is 0 (a written zero).
bool IsZeroText(const QString& Text);
