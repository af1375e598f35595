#pragma once
// The reporting enumerations that the combination engine's records use come from the
// engine foundation's vocabulary.

#include "foundation/reporting_types.h"
