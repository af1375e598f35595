#pragma once
// A run log for the validation tests that keeps its lines without their time stamps.

#include "foundation/log.h"

#include <QStringList>

namespace validation_test {

class RunLog : public ILogView {
 public:
  RunLog() { log.SetLogLines(this); }
  ~RunLog() override { log.SetLogLines(nullptr); }
  void Clear() override { lines.clear(); }
  void AppendLine(const QString& line, const TLogColor&) override {
    const int at = line.indexOf(QStringLiteral("  "));
    lines << (at < 0 ? line : line.mid(at + 2));
  }
  TLog log;
  QStringList lines;
};

}  // namespace validation_test
