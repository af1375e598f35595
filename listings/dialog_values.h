#pragma once
// The settings of a listing dialog as the national writers read them: lines "name=value", one per
// control. Edit fields hold their text, check boxes and radio buttons "1" when chosen, combo
// boxes and radio groups the index of the chosen item from 0, date pickers a day serial.

#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

class TDialogValues {
 public:
  explicit TDialogValues(const QStringList* Data) : FData(Data) {}
  bool Assigned() const { return FData != nullptr; }
  // The value of the name; empty when missing.
  QString Value(const QString& Name) const;
  bool IsChosen(const QString& Name) const { return Value(Name) == QLatin1String("1"); }
  // The value as an integer; an empty or non-numeric value raises EConvertError.
  int Integer(const QString& Name) const;
  // The index held by a combo box plus one ("cboQuarter" 0 gives 1).
  int IndexPlusOne(const QString& Name) const { return Integer(Name) + 1; }
  // A date picker's day serial; a value that does not convert gives day 0.
  TDateTime Date(const QString& Name) const;
  // "EditReturnYear" is after the year; a value that is not a number counts as the current year.
  bool ReturnYearAfter(int Year) const;
  // The value, which the official file cannot do without; raises Exception naming the setting
  // (What) when it is empty.
  QString Required(const QString& Name, const QString& What) const;

 private:
  const QStringList* FData;
};

// A date typed in the short date format of the user's locale, or as yyyy-mm-dd or dd.mm.yyyy.
bool TryReadShortDate(const QString& Text, TDateTime& Value);

// The text of a whole number held in a double ("-0" written "0").
QString WholeNumberText(double Value);
