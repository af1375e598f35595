#pragma once
// The moment a national message or file is made at ("Now" of its creation date and time), and the
// message identifiers drawn for it: the system's clock and GUIDs, or fixed ones that a test sets.

#include "foundation/date_time.h"

#include <QString>

#include <functional>

TDateTime MessageNow();
// A new GUID in its braced registry form.
QString MessageGUID();
// Empty functions restore the system's clock and GUIDs.
void SetMessageClock(std::function<TDateTime()> Clock);
void SetMessageGUIDSource(std::function<QString()> Source);
