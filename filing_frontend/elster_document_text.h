#pragma once
// The text of an ELSTER document file: its bytes are read in the encoding that a byte-order mark
// or else the document's XML declaration names (UTF-8 when it names none), as an XML reader
// would; and the text handed to ERiC, whose declaration names the encoding the binding passes.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The encoding named by the XML declaration at the start of the bytes, empty when there is none.
QString DeclaredXmlEncoding(const QByteArray& bytes);

// Decodes a document's bytes: a byte-order mark decides, else the declaration, else UTF-8.
// Raises Exception "The document declares the unknown encoding '<name>'" for a name the system
// does not know, and "The document is not valid <name> text" for bytes that are not text in it.
QString DecodeXmlDocument(const QByteArray& bytes);

// Reads a document file into lines (CR, LF and CR LF end a line). Raises Exception
// "Cannot open file \"<path>\"" when it cannot be read, and the errors of DecodeXmlDocument.
QStringList LoadDocumentLines(const QString& path);

// The text with the encoding of its XML declaration replaced by "UTF-8", the encoding of the bytes
// the binding hands to ERiC; a text without a declaration, or one naming UTF-8, stays as it is.
QString WithUtf8Declaration(const QString& text);
