#pragma once
// Writing the listings' text files: lines ended by carriage return and line feed, encoded in the
// code page of the country's administration or in the one the format names (never the
// process's), the whole file written at once so that a failure leaves no file; and the messages
// that go with a saved file.

#include "foundation/national_text_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the bytes through a temporary file that replaces FileName only when complete; false
// when the file could not be written (it then keeps its former content), with the system's
// reason in Reason where given.
bool SaveListingFileBytes(const QByteArray& Bytes, const QString& FileName, QString* Reason = nullptr);
// Raises Exception "Error saving the file: " + FileName, with the system's reason after it.
[[noreturn]] void RaiseListingFileNotSaved(const QString& FileName, const QString& Reason);
// The lines in the encoder's code page (a character it lacks as its base letter or "?"); a saved
// file is logged with its code page and the characters replaced.
bool SaveListingTextFile(const QStringList& Lines, const QString& FileName, TNationalFileEncoder Encoder,
                         QString* Reason = nullptr);
// The same, raising as RaiseListingFileNotSaved on failure.
void SaveListingTextFileOrRaise(const QStringList& Lines, const QString& FileName, TNationalFileEncoder Encoder);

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
