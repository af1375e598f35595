#include "foundation/log.h"

#include <cstdio>

void LogMessage(const QString& text) {
  // Until the log file is set up, lines go to standard error.
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
