#include "listings/dialog_values.h"

#include "foundation/additional_data.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"

#include "foundation/date_utils.h"

#include <QDate>
#include <QLocale>

#include <cmath>

QString TDialogValues::Value(const QString& Name) const { return AdditionalDataValue(FData, Name); }

int TDialogValues::Integer(const QString& Name) const { return StrToInt(Value(Name)); }

TDateTime TDialogValues::Date(const QString& Name) const {
  const QString text = Value(Name);
  if (text.trimmed().isEmpty()) return 0;
  try {
    const double value = StrToFloatLenient(text);
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return (y >= 1 && y <= 9999) ? value : 0;
  } catch (const EConvertError&) {
    return 0;
  }
}

bool TDialogValues::ReturnYearAfter(int Year) const {
  int year = 0;
  if (!TryStrToInt(Value(QStringLiteral("EditReturnYear")), year)) year = QDate::currentDate().year();
  return year > Year;
}

QString TDialogValues::Required(const QString& Name, const QString& What) const {
  const QString value = Value(Name);
  if (value.trimmed().isEmpty()) {
    throw Exception(QStringLiteral("The %1 is missing: fill in \"%2\" before the file is made.").arg(What, Name));
  }
  return value;
}

bool TryReadShortDate(const QString& Text, TDateTime& Value) {
  const QDate date = QLocale().toDate(Text.trimmed(), QLocale::ShortFormat);
  if (date.isValid()) {
    Value = DateToSerial(date);
    return true;
  }
  try {
    const TDateTime parsed = ParseISOOrDottedDate(Text.trimmed());
    if (parsed < 0) return false;
    Value = parsed;
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

QString WholeNumberText(double Value) {
  if (std::fabs(Value) < 9.0e15) return QString::number(static_cast<qlonglong>(Value));
  return FormatFixed(Value, 0);
}
