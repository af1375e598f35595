#pragma once
// Comparison of a file the program writes with its reviewed golden file, byte for byte. With
// DOVRIN_UPDATE_GOLDEN set the golden file is written instead and the test is skipped.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace dovrin::test {

inline void ExpectMatchesGoldenBytes(const QString& GoldenPath, const QByteArray& Actual) {
  if (qEnvironmentVariableIsSet("DOVRIN_UPDATE_GOLDEN")) {
    QFile out(GoldenPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << GoldenPath.toStdString();
    out.write(Actual);
    GTEST_SKIP() << "golden file written: " << GoldenPath.toStdString();
  }
  QFile in(GoldenPath);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << GoldenPath.toStdString();
  const QByteArray expected = in.readAll();
  if (expected == Actual) return;
  // Name the first line that differs.
  const QList<QByteArray> want = expected.split('\n');
  const QList<QByteArray> got = Actual.split('\n');
  for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
    ASSERT_EQ(want[i].toStdString(), got[i].toStdString()) << GoldenPath.toStdString() << " line " << i + 1;
  FAIL() << GoldenPath.toStdString() << ": " << got.size() << " lines written, " << want.size() << " expected";
}

inline QByteArray ReadFileBytes(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace dovrin::test
