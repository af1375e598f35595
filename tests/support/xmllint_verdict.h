#pragma once
// xmllint's own reading of a document, the independent reference of the tests that compare the
// program's readers with libxml2's tool.

#include <QByteArray>
#include <QString>

namespace dovrin::test {

// What `xmllint --noout --nonet` says of the bytes, written to a file: whether they are a
// well-formed document, and else its first error ("parser error : <message>") with its line.
struct TXmllintVerdict {
  bool WellFormed = false;
  QString FirstError;  // trimmed; empty for a well-formed document
  int Line = 0;
};
// Fails the test where xmllint cannot be run.
TXmllintVerdict XmllintVerdict(const QByteArray& bytes);

// The system's error number behind the first "I/O error : <reason>" that xmllint gives where it
// reads the file at path (its reason read in the C library's words without a locale); 0 where it
// gives none. Fails the test where xmllint cannot be run.
int XmllintIoError(const QString& path);

// What `xmllint --nonet` writes of the bytes, written to a file: the document as libxml2's tool
// reads and writes it again. Fails the test where xmllint cannot be run or refuses the bytes.
QByteArray XmllintWriting(const QByteArray& bytes);

}  // namespace dovrin::test
