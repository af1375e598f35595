#pragma once
// Shared pieces of the validation tests: the run log.

#include "reporting_document/validation/tests/run_log.h"
