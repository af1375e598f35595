#include "listings/message_clock.h"

#include "foundation/text_utils.h"

namespace {

std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> clock;
  return clock;
}

std::function<QString()>& GUIDSource() {
  static std::function<QString()> source;
  return source;
}

}  // namespace

TDateTime MessageNow() { return Clock() ? Clock()() : Now(); }

QString MessageGUID() { return GUIDSource() ? GUIDSource()() : NewGUIDText(false, false); }

void SetMessageClock(std::function<TDateTime()> clock) { Clock() = std::move(clock); }

void SetMessageGUIDSource(std::function<QString()> source) { GUIDSource() = std::move(source); }
