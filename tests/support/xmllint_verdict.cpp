#include "tests/support/xmllint_verdict.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <clocale>
#include <cstring>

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

int XmllintIoError(const QString& path) {
  QProcess xmllint;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  xmllint.setProcessEnvironment(environment);
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
  if (!dovrin::test::WaitForEnd(xmllint) || xmllint.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "xmllint did not run: " << xmllint.errorString().toStdString();
    return 0;
  }
  static const QRegularExpression ioError(QStringLiteral("^I/O error : ([^\\n]*)$"),
                                          QRegularExpression::MultilineOption);
  const QRegularExpressionMatch first = ioError.match(QString::fromUtf8(xmllint.readAllStandardError()));
  if (!first.hasMatch()) return 0;
  const QByteArray reason = first.captured(1).trimmed().toUtf8();
  const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  int found = 0;
  for (int error = 1; error < 256 && found == 0; ++error)
    if (reason == strerror_l(error, plain)) found = error;
  freelocale(plain);
  return found;
}

QByteArray XmllintWriting(const QByteArray& bytes) {
  const QDir folder(NewTempFolder(QStringLiteral("xmllint")));
  const QString file = folder.filePath(QStringLiteral("document.xml"));
  const QString output = folder.filePath(QStringLiteral("written.xml"));
  if (!WriteFileBytes(file, bytes)) {
    ADD_FAILURE() << "the document for xmllint cannot be written";
    return QByteArray();
  }
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--output"), output, file});
  if (!dovrin::test::WaitForEnd(xmllint) || xmllint.exitStatus() != QProcess::NormalExit || xmllint.exitCode() != 0) {
    ADD_FAILURE() << "xmllint did not write the document: " << xmllint.readAllStandardError().toStdString();
    return QByteArray();
  }
  QFile written(output);
  if (!written.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "what xmllint wrote cannot be read";
    return QByteArray();
  }
  const QByteArray text = written.readAll();
  written.close();
  QFile::remove(file);
  QFile::remove(output);
  return text;
}

}  // namespace dovrin::test
