#include "foundation/silent_mode.h"

namespace {
bool gSilentMode = false;
}

bool SilentMode() { return gSilentMode; }
void SetSilentMode(bool Value) { gSilentMode = Value; }
