#pragma once
// Number texts of the reporting-document XML: the text written for a number property and the
// lenient reading of amounts written in either decimal convention. Writing always uses "." as
// the decimal separator; reading accepts "." or "," and depends on no process-wide state.

#include <QString>

#include <memory>

class IXMLNode;

// The general floating-point text of Value: the shortest form with at most 15 significant
// digits, no thousands separator, "." as decimal separator, trailing zeros dropped, scientific
// notation ("1E-6", "1.5E20") below 0.00001 or with more than 15 integer digits. A value that
// is no finite number (NaN, an infinity) raises EConvertError: no amount holds one.
QString FloatToXMLText(double Value);

// An amount text in either separator convention: a trailing "-" moves to the front; when both
// "." and "," occur, the one whose last occurrence comes first is the thousands separator and is
// dropped; blanks, line breaks and no-break spaces are dropped; an empty text gives 0; "NaN",
// "INF" and "Infinity" (with a sign or without, any letter case) raise EConvertError; a text
// with another character than digits, signs, "E"/"e", "." or "," gives 0; a text that still does
// not convert (a number too large for a double included) raises EConvertError. A number too
// small for a double reads as the nearest one.
double LenientTextToFloat(const QString& Text);

// The number held by a node's text: a leading "." or "," gets a "0" in front, then the text is
// read leniently. The node's text follows the single-text-node rule of the node layer; a text
// that does not convert raises EConvertError naming the element.
double XMLTextToFloat(IXMLNode& Node);
double XMLTextToFloat(const std::shared_ptr<IXMLNode>& Node);
// The same conversion of a text already read.
double XMLTextValueToFloat(const QString& Text);
