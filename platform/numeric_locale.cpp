/*
 * Fixes the process's numeric locale through one C library call.
 */
#include "platform/numeric_locale.h"

#include <clocale>

// The result goes unchecked because the C standard guarantees the "C" locale.
void KeepCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
