#include "warehouse/store/return_histories.h"

#include "platform/exception.h"

namespace {
IReturnHistories* g_histories = nullptr;
}  // namespace

void SetReturnHistories(IReturnHistories* Histories) { g_histories = Histories; }

IReturnHistories& ReturnHistories() {
  if (g_histories == nullptr) throw Exception(QStringLiteral("The return histories are not available"));
  return *g_histories;
}
