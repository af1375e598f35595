#pragma once
// Small text operations: removing and replacing characters, splitting, padding, the masked
// form of a connection string, GUID texts, and the folding of texts to plain ASCII for file
// names and national output files. Positions count from 0 as QString does.

#include <QString>
#include <QStringList>

// Removes characters up to and including the blank (code 32) at both ends.
QString DelphiTrim(const QString& Text);

// Deletes every Ch; when Ch is a blank, no-break spaces (code 160) as well.
void RemoveChar(QString& S, QChar Ch);
void ReplaceChar(QString& S, QChar OldCh, QChar NewCh);
// Non-overlapping occurrences of SubStr in Text (case-sensitive); 0 when either is empty.
int CountOccurrences(const QString& Text, const QString& SubStr);
// Adds the parts of Text between the Delimiters to List (which is not cleared); see the source.
void SplitText(const QString& Text, QChar Delimiter, QStringList* List, bool TrimItems, bool DropEmpty);
// "0"s in front up to Width; a longer text keeps its rightmost Width characters.
QString PadLeftZeros(const QString& Text, int Width);
// Blanks behind up to Width; a longer text keeps its leftmost Width characters.
QString PadRightSpaces(const QString& Text, int Width);
// Appends "\" to a non-empty Path that does not end with one.
void AddTrailingBackslash(QString& Path);

// The connection string with every password item written "PASSWORD=*****" or "PWD=*****", each
// item trimmed and followed by ";", its items read as the drivers read them (a value in braces or
// quotes is one value, whatever ";" it holds): the form in which a connection string may be
// logged or shown (MaskedConnectionText of platform/connection_text.h).
QString MaskConnectionStringPassword(const QString& ConnectionString);
// A new GUID in its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", never the all-zero
// one, without braces and/or dashes as asked; empty when no GUID can be made.
QString NewGUIDText(bool StripBraces, bool StripDashes);

// "Jan" to "Dec" for 1 to 12, else empty.
QString MonthAbbreviation(int Month);
// "#RRGGBB" as R + G * 256 + B * 65536; 0 for any other length or first character. A pair
// that is not hexadecimal raises EConvertError.
int HTMLColorToColor(const QString& Text);
// Replaces the control characters 128 to 159 (Windows-1252 punctuation that arrived as such)
// by ASCII look-alikes.
QString FoldC1CharsToASCII(const QString& Text);
// A plain ASCII file name: characters not allowed in file names are replaced by ReplaceBy
// (ReplaceInvalid) or deleted, control characters deleted, Latin letters folded to their base
// letters, everything else above code 127 deleted.
QString MakeASCIIFileName(const QString& Text, bool ReplaceInvalid, QChar ReplaceBy);
