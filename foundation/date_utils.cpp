#include "foundation/date_utils.h"

#include "foundation/number_utils.h"
#include "platform/exception.h"

TDateTime ParseISOOrDottedDate(const QString& Text) {
  if (Text.isEmpty()) return -1;
  try {
    return EncodeDate(StrToInt(Text.mid(0, 4)), StrToInt(Text.mid(5, 2)), StrToInt(Text.mid(8, 2)));
  } catch (const Exception&) {
    return EncodeDate(StrToInt(Text.mid(6, 4)), StrToInt(Text.mid(3, 2)), StrToInt(Text.mid(0, 2)));
  }
}

TDateTime StrToDateTimeByFormat(const QString& Text, const QString& Format) {
  if (Text.size() != Format.size())
    throw EConvertError(QStringLiteral("Datum '%1' passt nicht zum Format' %2 ' !").arg(Text, Format));
  QString year, month, day, hour, minute, second;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    switch (Format[i].unicode()) {
      case 'y':
        year += Text[i];
        break;
      case 'm':
        month += Text[i];
        break;
      case 'd':
        day += Text[i];
        break;
      case 'h':
        hour += Text[i];
        break;
      case 'n':
        minute += Text[i];
        break;
      case 's':
        second += Text[i];
        break;
      default:
        break;
    }
  }
  auto part = [](const QString& digits) { return StrToInt(digits.isEmpty() ? QStringLiteral("0") : digits); };
  return EncodeDate(part(year), part(month), part(day)) + EncodeTime(part(hour), part(minute), part(second), 0);
}
