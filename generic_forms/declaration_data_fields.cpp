// Database, user and fixed boxes of a generic form declaration: the company, profile, period and
// page data fields, the period texts, the per-country custom functions, the user's answers and
// the counting fixed texts.

#include "foundation/country.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/number_utils.h"
#include "foundation/silent_mode.h"
#include "foundation/text_utils.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/value_formatting.h"
#include "vat_numbers/vat_number_syntax.h"

#include <QRegularExpression>

namespace {

QString Two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString PeriodPrefix(const TActualUserProfile& u, TVATNumberECListingFrequency kind) {
  switch (kind) {
    case vnecfBiMonthly: return QStringLiteral("B_");
    case vnecfQuarterly: return QStringLiteral("Q_");
    case vnecfYear: return QStringLiteral("Y_");
    case vnecfHalfYear: return QStringLiteral("H_");
    case vnecfNone: break;
    default: return QStringLiteral("M_");
  }
  auto returnPeriod = [](TVATReturnPeriodTimeType p) {
    switch (p) {
      case vrpttQuarterly: return QStringLiteral("Q_");
      case vrpttYearly: case vrpttYearly2: case vrpttYearlyDynamic: case vrpttYearlyDynamic2: return QStringLiteral("Y_");
      case vrpttBiMonthly: return QStringLiteral("B_");
      default: return QStringLiteral("M_");
    }
  };
  switch (u.ReturnType) {
    case ptVATReturn: return returnPeriod(u.VATReturnPeriod);
    case ptVATBook: return returnPeriod(u.VATBookPeriod);
    case ptIntrastat: {
      const TVATNumberIntrastatFrequency f = u.IntrastatType == it_Purchase ? u.IntrastatFrequencyOut : u.IntrastatFrequencyIn;
      if (f == vnisfMonthly) return QStringLiteral("M_");
      if (f == vnisfQuarterly) return QStringLiteral("Q_");
      if (f == vnisfYear) return QStringLiteral("Y_");
      return QString();
    }
    case ptICListing:
      switch (u.ECListingFrequency) {
        case vnecfBiMonthly: return QStringLiteral("B_");
        case vnecfQuarterly: return QStringLiteral("Q_");
        case vnecfYear: return QStringLiteral("Y_");
        case vnecfHalfYear: return QStringLiteral("H_");
        default: return QStringLiteral("M_");
      }
    case ptLocalListing:
      switch (u.LocalListingFrequency) {
        case vnlofQuarterly: return QStringLiteral("Q_");
        case vnlofYearly: return QStringLiteral("Y_");
        case vnlofHalfYearly: return QStringLiteral("H_");
        default: return QStringLiteral("M_");
      }
    case ptOfficialLedger:
      return u.OfficialLedgerFrequency == vnolfQuarterly ? QStringLiteral("Q_") : QStringLiteral("M_");
    case ptRefund:
      return u.RefundReturnFrequency == vnrefYearly ? QStringLiteral("Y_") : QStringLiteral("Q_");
    default:
      return QString();
  }
}

}  // namespace

QString TGenericFormDeclaration::FormatPeriodText(const QString& Format, TVATNumberECListingFrequency PeriodKind,
                                                  TDateTime Date) const {
  if (!faUser) return QString();
  const QString prefix = PeriodPrefix(*faUser, PeriodKind);
  if (prefix.isEmpty()) return QString();
  const int at = Format.indexOf(prefix);
  if (at < 0) return QString();
  QString part = Format.mid(at + prefix.size());
  const int bar = part.indexOf(QLatin1Char('|'));
  if (bar >= 0) part = part.left(bar);
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  QString out;
  for (QString token : part.split(QLatin1Char('_'))) {
    token = token.trimmed();
    if (token.isEmpty()) continue;
    if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"'))) token.remove(QLatin1Char('"'));
    const int q = (m - 1) / 3 + 1;
    if (token == QLatin1String("yyyy")) token = QString::number(y).rightJustified(4, QLatin1Char('0'));
    else if (token == QLatin1String("yy")) token = Two(y % 100);
    else if (token == QLatin1String("mm")) token = Two(m);
    else if (token == QLatin1String("dd")) token = Two(d);
    else if (token.size() > 2 && token.startsWith(QLatin1String("mm")) && token[2] == QLatin1Char('+')) token = Two(m + StrToInt(token.mid(3)));
    else if (token == QLatin1String("m")) token = QString::number(m);
    else if (token == QLatin1String("q")) token = QString::number(q);
    else if (token == QLatin1String("qq")) token = Two(q);
    else if (token == QLatin1String("bb")) {
      if (m == 1 || m == 2) token = QStringLiteral("13");
      else if (m == 4 || m == 5) token = QStringLiteral("14");
      else if (m == 7 || m == 8) token = QStringLiteral("15");
      else if (m == 10 || m == 11) token = QStringLiteral("16");
    }
    out += token;
  }
  return out;
}

QString TGenericFormDeclaration::FormatReturnPeriod(const QString& Format, bool AtStart) const {
  if (!faUser) return QString();
  return FormatPeriodText(Format, vnecfNone, AtStart ? faUser->StartDate + 9 : faUser->EndDate - 9);
}

QString TGenericFormDeclaration::FormatDynamicPeriodDate(const QString& Format, bool AtStart) const {
  if (!faUser) return QString();
  TDateTime date = AtStart ? faUser->StartDate : faUser->EndDate;
  if (faUser->IsCorrectionReturn()) {
    TDateTime first = 0;
    if (TryEncodeDate(faUser->CorrectionYear, faUser->CorrectionMonth, 1, first)) date = AtStart ? first : IncMonth(first, 1) - 1;
  }
  return FormatDateTime(Format, date);
}

QString TGenericFormDeclaration::CustomFunctionValue(TFormBoxFixedField FieldType) {
  const TCountry country = faUser ? faUser->Country() : laNoCountry;
  auto box = [this](const char* name) { return BoxValueText(QLatin1String(name), false); };
  auto data = [this](const char* name) {
    QString v;
    GetGenericFormDataValue(QLatin1String(name), v);
    return v;
  };
  if (FieldType == fbdbfReturn_CustomFunction1) {
    if (country == laLU) {
      QString v = box("Box_Fiduc") + QLatin1Char('_');
      if (!SilentMode()) v += FormatDateTime(QStringLiteral("yyyymmdd"), Now()) + QLatin1Char('_') + FormatDateTime(QStringLiteral("hhnnss"), Now());
      return v;
    }
    if (country == laDE) {
      return box("Box_8600") + QLatin1Char('*') + data("Box_6200") + QLatin1Char('*') + data("Box_6100") + QStringLiteral("**") +
             data("Box_6900") + QLatin1Char('*') + data("Box_7100");
    }
    if (country == laRO && faUser) {
      QString v = QStringLiteral("10");
      switch (faUser->VATReturnPeriod) {
        case vrpttMonthly: v += QStringLiteral("301"); break;
        case vrpttQuarterly: v += QStringLiteral("302"); break;
        case vrpttYearly2: v += QStringLiteral("303"); break;
        case vrpttYearly: v += QStringLiteral("304"); break;
        default: break;
      }
      v += QStringLiteral("01");
      v += FormatDateTime(QStringLiteral("mmyy"), faUser->EndDate);
      int y = 0, m = 0, d = 0;
      DecodeDate(IncMonth(faUser->EndDate, 1), y, m, d);
      v += FormatDateTime(QStringLiteral("ddmmyy"), EncodeDate(y, m, 25));
      v += QStringLiteral("0000");
      int sum = 0;
      for (QChar c : v) {
        if (c.isDigit()) sum += c.digitValue();
      }
      return v + Two(sum);
    }
    return QString();
  }
  if (FieldType == fbdbfReturn_CustomFunction2 && country == laDE) return box("Box_5000") + box("Box_9000");
  return QString();
}

void TGenericFormDeclaration::GetDatabaseBoxValue(TFormXMLDataDetailsBoxContentDatabase* Content, bool& IsNumeric,
                                                  QString& Value, bool Raw) {
  const QString& name = Content->FieldName;
  const TFormBoxFixedField type = Content->FieldType;
  if (name == QLatin1String("Return_PeriodFormatted") || name == QLatin1String("Return_PeriodFormattedStartDate")) {
    Value = FormatReturnPeriod(Content->Param_DateFormat, true);
  } else if (name == QLatin1String("Return_PeriodFormattedEndDate")) {
    Value = FormatReturnPeriod(Content->Param_DateFormat, false);
  } else if (name == QLatin1String("Return_Period_Dynamic_StartDate")) {
    Value = FormatDynamicPeriodDate(Content->Param_DateFormat, true);
  } else if (name == QLatin1String("Return_Period_Dynamic_EndDate")) {
    Value = FormatDynamicPeriodDate(Content->Param_DateFormat, false);
  } else if (name == QLatin1String("Return_Correction_PeriodFormatted")) {
    TDateTime date = 0;
    if (faUser && !TryEncodeDate(faUser->CorrectionYear, faUser->CorrectionMonth, 1, date)) date = 0;
    Value = FormatPeriodText(Content->Param_DateFormat, vnecfNone, date);
  } else if (name.contains(QLatin1String("CustomFunction"))) {
    Value = CustomFunctionValue(type);
  } else {
    GetGenericFormDataValue(Content->GetFieldName2(), Value);
    if (SilentMode() && Value.trimmed().isEmpty() && IndexOfGenericFormData(Content->GetFieldName2()) < 0) {
      GetGenericFormDataValue(name, Value);
    }
  }
  Content->RepeatingBox = false;
  const bool numeric = type == fbdbfReturn_Period || type == fbdbfReturn_QuarterNumber || type == fbdbfForm_PageNumber ||
                       type == fbdbfForm_TotalNumberOfPages || type == fbdbfForm_TotalNumberOfDuplicatedPages ||
                       (type >= fbdbfVATRate_Z && type <= fbdbfVATRate_X);
  Content->IsNumeric = numeric;
  IsNumeric = numeric;
  const bool vatReturn = FormXMLDetails && FormXMLDetails->DeclarationTypes.Contains(gfdtVATReturn);
  QString period;
  GetGenericFormDataValue(QStringLiteral("VATReturnPeriod"), period);
  switch (type) {
    case fbdbfReporter_VATNumber:
    case fbdbfReporter_TaxNumber:
    case fbdbfReporter_Refund_Repres_ID:
      Value = NormalizeVATNumber(Value, false);
      break;
    case fbdbfReporter_VATNumber_NoCountryCode: {
      Value = NormalizeVATNumber(Value, false);
      const QString code = FormXMLDetails ? CountryToCode(FormXMLDetails->DeclarationCountry) : QString();
      if (!code.isEmpty()) Value.remove(code);
      break;
    }
    case fbdbfReturn_Period:
      if (period != QLatin1String("1") && vatReturn) Value.clear();
      break;
    case fbdbfReturn_QuarterNumber:
      if (period != QLatin1String("2") && vatReturn) Value.clear();
      break;
    case fbdbfReturn_StartAndEndDate: {
      QString first, second, a, b;
      GetGenericFormDataValue(Content->GetFieldName2() + QStringLiteral("_1"), first);
      GetGenericFormDataValue(Content->GetFieldName2() + QStringLiteral("_2"), second);
      FormatDateValue(Content->Param_StartAndEndDateFormat, a, StrToFloatLenient(first));
      FormatDateValue(Content->Param_StartAndEndDateFormat, b, StrToFloatLenient(second));
      Value = a + Content->StartAndEndDateSeparator + b;
      break;
    }
    case fbdbfForm_PageNumber:
      Value = QString::number(CurrentPageNumber);
      break;
    case fbdbfForm_TotalNumberOfPages:
      if (!Content->Param_SpecificPageNumbersToCount.isEmpty()) {
        int sum = 0;
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        for (auto it = digits.globalMatch(Content->Param_SpecificPageNumbersToCount); it.hasNext();) {
          const int page = it.next().captured().toInt();
          for (const RecPageCounters& c : SimulatedArrayOfPageCounters) {
            if (c.PageNumber == page) {
              sum += c.Counter;
              break;
            }
          }
        }
        Value = QString::number(sum);
      } else {
        Value = QString::number(SimulatedTotalNumberOfPages);
      }
      break;
    case fbdbfForm_TotalNumberOfDuplicatedPages:
      Value = QString::number(SimulatedTotalNumberOfDuplicatedPages);
      break;
    case fbdbfReporter_Refund_Bank_Type:
      if (!Content->Param_Parameter.isEmpty()) {
        QStringList items;
        for (const QString& i : Content->Param_Parameter.split(QLatin1Char('|'))) items.append(i.trimmed());
        if (Value.toUpper() == QLatin1String("APPLICANT") && items.size() > 0) Value = items[0];
        else if (Value.toUpper() == QLatin1String("REPRESENTATIVE") && items.size() > 1) Value = items[1];
      }
      break;
    case fbdbfReporter_Refund_Business_Nace: {
      QStringList items;
      for (const QString& i : Value.split(QLatin1Char(';'))) items.append(i.trimmed());
      Value = items.value(Content->RepeatCount - 1);
      Content->RepeatingBox = Content->RepeatCount < items.size();
      break;
    }
    default: {
      const QString& f = Content->Param_DateFormat;
      if (!Value.isEmpty() && !f.isEmpty() && (f.size() == 1 || f[1] != QLatin1Char('_'))) {
        QString written;
        try {
          FormatDateValue(Raw ? QStringLiteral("yyyy-mm-dd") : f, written, StrToFloatLenient(Value));
          Value = written;
        } catch (const std::exception&) {
        }
      }
      if (Content->IsNumeric) FormatNumberText(Content, Value, Value);
      break;
    }
  }
}

void TGenericFormDeclaration::GetUserBoxValue(TFormXMLDataDetailsBoxContentUser* Content, bool& IsNumeric, QString& Value,
                                              bool Raw) {
  const bool number = Content->FieldType == fbftNumber;
  Content->IsNumeric = number;
  IsNumeric = number;
  GetGenericFormDataValue(Content->DropDownValues.isEmpty() ? Content->BoxID : Content->BoxID + QStringLiteral("value"), Value);
  if (!Raw && Value.isEmpty() && number && Content->DrawWhenZero) Value = QStringLiteral("0");
  if (!Raw && !Value.isEmpty()) {
    switch (Content->FieldType) {
      case fbftNumber:
        SetFormulaValue(Content->BoxID, StrToFloatLenient(Value));
        FormatNumberText(Content, Value, Value);
        SetDrawnValue(Content->BoxID, StrToFloatLenient(Value));
        break;
      case fbftDate:
        FormatDateText(Content->Parameter, Value.trimmed(), Value);
        break;
      case fbftYesNo:
        SelectYesNoText(Content->Parameter, Value, Value);
        break;
      case fbftPredefined:
        if (Content->Parameter.toUpper() == QLatin1String("IT_UNICODE")) {
          const QString state = CodeToItalianStateCode(Value);
          if (!state.isEmpty()) Value = state;
        }
        break;
      default:
        break;
    }
  }
  if (Content->BoxID.contains(QLatin1String("BarCode"))) {
    QString digits = Value;
    for (QChar c : QStringLiteral(" ?./-")) digits.remove(c);
    QString code = QStringLiteral("{");
    for (int i = 0; i + 1 < digits.size(); i += 2) {
      const int v = StrToInt(digits.mid(i, 2));
      code += QChar(v < 90 ? v + 33 : v + 71);
    }
    Value = code + QLatin1Char('}');
  }
}

void TGenericFormDeclaration::GetFixedBoxValue(TFormXMLDataDetailsBoxContentFixed* Content, bool& IsNumeric, QString& Value) {
  Content->IsNumeric = Content->FlagCounter;
  IsNumeric = Content->Align == atRight;
  if (!Content->FlagCounter) {
    Value = Content->FieldValue;
    return;
  }
  for (TTextRec& rec : ArrTextRec) {
    if (rec.FixedTextID == Content->BoxID) {
      ++rec.NumCounterValue;
      Value = rec.NewFixedText;
      Value.replace(QLatin1String("%d"), QString::number(rec.NumCounterValue));
      return;
    }
  }
  TTextRec rec;
  rec.FixedTextID = Content->BoxID;
  rec.TxtFixedText = Content->FieldValue;
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  const QRegularExpressionMatch m = digits.match(Content->FieldValue);
  if (m.hasMatch()) {
    rec.NewFixedText = Content->FieldValue;
    rec.NewFixedText.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%d"));
    bool ok = false;
    rec.NumCounterValue = m.captured().toInt(&ok);
    if (!ok) rec.NumCounterValue = 1;
  } else {
    rec.NewFixedText = Content->FieldValue + QStringLiteral("%d");
    rec.NumCounterValue = 1;
  }
  ArrTextRec.push_back(rec);
  Value = rec.NewFixedText;
  Value.replace(QLatin1String("%d"), QString::number(rec.NumCounterValue));
}
