#include "tests/support/xmllint_verdict.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace dovrin::test {

TXmllintVerdict XmllintVerdict(const QByteArray& bytes) {
  TXmllintVerdict verdict;
  const QString file = QDir(NewTempFolder(QStringLiteral("xmllint"))).filePath(QStringLiteral("document.xml"));
  if (!WriteFileBytes(file, bytes)) {
    ADD_FAILURE() << "the document for xmllint cannot be written";
    return verdict;
  }
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), file});
  if (!dovrin::test::WaitForEnd(xmllint) || xmllint.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "xmllint did not run: " << xmllint.errorString().toStdString();
    return verdict;
  }
  verdict.WellFormed = xmllint.exitCode() == 0;
  static const QRegularExpression error(QStringLiteral("^[^\\n]*:(\\d+): parser error : ([^\\n]*)$"),
                                        QRegularExpression::MultilineOption);
  const QRegularExpressionMatch first = error.match(QString::fromUtf8(xmllint.readAllStandardError()));
  if (!verdict.WellFormed && first.hasMatch()) {
    verdict.Line = first.captured(1).toInt();
    verdict.FirstError = first.captured(2).trimmed();
  }
  QFile::remove(file);
  return verdict;
}

}  // namespace dovrin::test
