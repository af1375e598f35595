#include "generic_forms/value_formatting.h"

#include "foundation/currency.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "foundation/text_utils.h"
#include "generic_forms/box_contents.h"

#include <cmath>

namespace {

QChar SeparatorOf(const TFormXMLDataDetailsBox* f) {
  const QChar s = f->DecimalSeparatorToUse;
  return (s == QLatin1Char('0') || s == QLatin1Char('_')) ? QLatin1Char('.') : s;
}

}  // namespace

bool IsZeroText(const QString& Text) {
  bool digit = false;
  for (QChar c : Text) {
    if (c.isDigit()) {
      if (c != QLatin1Char('0')) return false;
      digit = true;
    }
  }
  return digit;
}

void FormatNumber(const TFormXMLDataDetailsBox* Format, QString& Result, double Value) {
  if (!Format) return;
  const QChar sep = SeparatorOf(Format);
  // A divisor of 0 cannot divide: the value is written undivided.
  double v = Format->DivideBy != 0 ? Value / Format->DivideBy : Value;
  if (Format->RoundTo != 0) v /= Format->RoundTo;
  if (Format->RoundingType == rtRoundUp) {
    v = RoundUp(v);
  } else if (Format->RoundingType == rtRoundDown) {
    v = RoundDown(v);
  } else if (Format->RoundTo != 0) {
    v = StrToFloatLenient(FormatFixed(v, 0));
  }
  if (Format->RoundTo != 0) v *= Format->RoundTo;
  QString r = FormatFixed(v, Format->NumberOfDecimals, sep);
  if (Format->RemoveTrailingZeros) {
    const int p = r.indexOf(sep);
    if (p >= 0 && r.endsWith(QLatin1Char('0'))) {
      int z = r.size() - 1;
      while (z > p + 1 && r[z - 1] == QLatin1Char('0')) --z;
      r = z == p + 1 ? r.left(p) : r.left(z);
    }
  }
  if (IsZeroText(r)) r.remove(QLatin1Char('-'));
  if (Format->HideDecimalSeparator) {
    r.remove(QLatin1Char('.'));
    r.remove(QLatin1Char(','));
  }
  Result = r;
}

void FormatNumberText(const TFormXMLDataDetailsBox* Format, const QString& Text, QString& Result) {
  FormatNumber(Format, Result, StrToFloatLenient(Text));
}

void FormatVATBoxValue(const TFormXMLDataDetailsBox* Format, bool Raw, QString& Text, double Value) {
  if (Raw) {
    Text = GeneralNumberText(Value);
    return;
  }
  if (!Format) return;
  bool drawn = true;
  if (Format->AllowSigns == asOnlyPositive) drawn = Value >= 0;
  if (Format->AllowSigns == asOnlyNegative) drawn = Value < 0 || (Value == 0 && Format->DrawWhenZero);
  if (!drawn) return;
  const double v = Format->AbsoluteValue ? std::fabs(Value) : Value;
  QString written;
  FormatNumber(Format, written, v);
  // A value that is zero as written is left empty unless zeros are drawn.
  Text = (IsZeroText(written) && !Format->DrawWhenZero) ? QString() : written;
}

double ApplySignRules(const TFormXMLDataDetailsBox* Format, bool Raw, double Value) {
  if (Raw || !Format) return Value;
  if (Value == 0 && !Format->DrawWhenZero) return 0;
  const bool allowed = Format->AllowSigns == asAll || (Format->AllowSigns == asOnlyPositive && Value >= 0) ||
                       (Format->AllowSigns == asOnlyNegative && Value < 0);
  if (allowed && Format->AbsoluteValue) return std::fabs(Value);
  return Value;
}

void FormatDateValue(const QString& DateFormat, QString& Result, TDateTime Value) {
  if (DateFormat.contains(QLatin1String("mmm"))) {
    QString f = DateFormat;
    f.replace(QLatin1String("mmm"), QLatin1String("XXX"));
    int y = 0, m = 0, d = 0;
    DecodeDate(Value, y, m, d);
    Result = FormatDateTime(f, Value);
    const int i = Result.indexOf(QLatin1String("XXX"));
    if (i >= 0) Result.replace(i, 3, MonthAbbreviation(m));
    return;
  }
  try {
    Result = FormatDateTime(DateFormat, Value);
  } catch (const std::exception&) {
    Result = FormatDateTime(QStringLiteral("yyyy-mm-dd"), Value);
  }
}

void FormatDateText(const QString& DateFormat, const QString& Text, QString& Result) {
  try {
    FormatDateValue(DateFormat, Result, StrToFloatLenient(Text));
  } catch (const std::exception&) {
    Result = Text;
  }
}

void SelectYesNoText(const QString& Parameter, const QString& Answer, QString& Result) {
  QStringList parts;
  for (const QString& p : Parameter.split(QLatin1Char('|'))) parts.append(DelphiTrim(p));
  const QString a = DelphiTrim(Answer);
  const bool yes = a == QLatin1String("0") || a.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
  Result = parts.value(yes ? 0 : 1);
}
