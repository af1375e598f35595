#pragma once
// Readers of dates in the fixed forms of import files.

#include <QString>

#include "foundation/date_time.h"

// yyyy-mm-dd (the characters between the parts are not checked), else dd.mm.yyyy; an empty
// text gives -1. A text that fits neither raises EConvertError.
TDateTime ParseISOOrDottedDate(const QString& Text);
// Reads Text by a positional picture of the same length: the characters under "y", "m", "d",
// "h", "n" and "s" form the year, month, day, hour, minute and second; others are ignored.
// Unequal lengths and impossible dates or times raise EConvertError.
TDateTime StrToDateTimeByFormat(const QString& Text, const QString& Format);
