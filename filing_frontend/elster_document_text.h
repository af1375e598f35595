#pragma once
// The text of an ELSTER document as the window works on it: the characters that the checked read
// of its file accepted (TDomDocument::Load), split into lines, and handed to ERiC in the encoding
// the binding passes its strings in, UTF-8.

#include <QString>
#include <QStringList>

// The lines of a document's text: CR, LF and CR LF end a line; a last line end ends the last line.
QStringList DocumentLines(const QString& text);

// The text of an accepted document with the encoding of its XML declaration named "UTF-8", the
// encoding of the bytes the binding hands to ERiC; a text without a declaration, or without an
// encoding in it, stays as it is. Nothing else changes: ERiC reads the characters that were read.
QString WithUtf8Declaration(const QString& text);
