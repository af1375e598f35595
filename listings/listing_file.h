#pragma once
// Writing the listings' text files: lines ended by carriage return and line feed, encoded in the
// character set the format names (never the process's), the whole file written at once so that a
// failure leaves no file; and the messages that go with a saved file.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The character sets of the listing files. Windows-1252 stands for the ANSI code page of the
// family's Windows installations, in which files whose format names no character set are written.
enum TListingFileEncoding { feWindows1252, feISO8859_1, feUTF8 };
inline constexpr TListingFileEncoding kAnsiFileEncoding = feWindows1252;

// The text in the character set. A character the set lacks is written as its base letter when it
// has one there (Ł as L, ș as s), else as "?", so that every character of a single-byte set stays
// one byte and fixed positions keep their place.
QByteArray EncodeListingText(const QString& Text, TListingFileEncoding Encoding);
// The lines, each followed by carriage return and line feed, in the character set.
QByteArray ListingFileBytes(const QStringList& Lines, TListingFileEncoding Encoding);
// Writes the bytes through a temporary file that replaces FileName only when complete; false
// when the file could not be written.
bool SaveListingFileBytes(const QByteArray& Bytes, const QString& FileName);
bool SaveListingTextFile(const QStringList& Lines, const QString& FileName, TListingFileEncoding Encoding);
// The same, raising Exception "Error saving the file: " + FileName on failure.
void SaveListingTextFileOrRaise(const QStringList& Lines, const QString& FileName, TListingFileEncoding Encoding);

// A text field of the Romanian files, between two "#"; a "#" of the text itself would end the
// field early and becomes a blank.
QString HashEnclosed(const QString& Text);

// The file name without its folder and without its last four characters (the extension).
QString ListingFileTitle(const QString& FileName);
// Asks whether to open the saved file and opens it with the desktop's handler on Yes; returns the
// modal result.
int OfferToOpenSavedFile(const QString& Caption, const QString& Text, const QString& FileName);
// An error message with an OK button.
void ShowListingMessage(const QString& Text);
