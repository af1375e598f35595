#pragma once
// The named amounts of one return form or listing (its boxes): each box has a name, an amount
// rounded to the holder's decimals, an optional text and four flags. The holder lays amounts out
// in the national forms' fixed style (1.234,56, whatever the user's settings), decides which
// zero boxes stay blank, keeps the error log of the box checks and shows it to the user. The two
// layout routines also serve the listing formats on their own.

#include "foundation/country.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TBox {
 public:
  QString bvBoxName;
  double bvBoxValue = 0;
  QString bvBoxStringValue;
  bool bvDoNotWriteIfZero = false;
  bool bvIsSum = false;
  bool bvContainsVATToPay = false;
  bool bvContainsVATToReceive = false;
};

// The boxes in their order, each listed name with its record (shared with holders that took
// them over by Assign).
using TBoxValueListing = std::vector<std::pair<QString, std::shared_ptr<TBox>>>;

class TVATReturnBoxValues {
 public:
  TVATReturnBoxValues(const QString& NewBoxPrefix, int NewIndexLength, int NewDecimals);
  TVATReturnBoxValues(TCountry NewCountry, const QString& NewBoxPrefix, int NewIndexLength, int NewDecimals);
  virtual ~TVATReturnBoxValues() = default;

  // Raises "Box name prefix can only be set once!" when a prefix is set already.
  void SetBoxPrefix(const QString& NewBoxPrefix);
  void SetBoxIndexLength(int NewBoxIndexLength) { IndexLength = NewBoxIndexLength; }
  // Later roundings and layouts only; stored amounts keep theirs.
  void SetDecimalCount(int DecimalCount) { FDecimals = DecimalCount; }
  // Drops every box and error line; prefix, lengths, country and flags stay.
  void Clear();
  // Takes over the boxes (the same records), prefix, lengths, flags and error lines; not the
  // country.
  void Assign(const TVATReturnBoxValues& Source);

  // Names are lower-cased. A new box takes the rounded amount and the flags; an existing one
  // only the rounded amount, and it is no sum any more.
  void SetBoxValue(const QString& BoxName, double BoxValue, bool IsSum, bool ContainsVATToPay,
                   bool ContainsVATToReceive);
  // The box named by number: the prefix and the number with leading zeros up to IndexLength.
  void SetBoxValue(int BoxIndex, double BoxValue, bool IsSum);
  void SetBoxValue(const QString& BoxName, const QString& BoxStringValue);
  // The box at a list position; raises past the end ("List index SetBoxValueByIndexInList out of
  // range." / "... (string) out of range.").
  void SetBoxValueByIndexInList(int ListIndex, double BoxValue, bool IsSum);
  void SetBoxValueByIndexInList(int ListIndex, const QString& BoxStringValue);
  // Each listed box set (or reset) to 0, no sum.
  void AddDefaultBoxesByBoxIndex(const std::vector<int>& BoxIndexesArray);
  void AddDefaultBoxesByBoxName(const QStringList& BoxNamesArray);

  // The amount, 0 for a missing box.
  double GetBoxValue(const QString& BoxName) const;
  double GetBoxValue(int BoxIndex) const;
  // Empty for a blanked zero box, else the laid-out amount. Raises for a missing box.
  QString GetBoxValueAsString(const QString& BoxName) const;
  QString GetBoxValueAsString(int BoxIndex) const;
  QString GetBoxStringValue(const QString& BoxName) const;
  // Raises "List index GetBoxValueByIndexInList out of range." past the end.
  double GetBoxValueByIndexInList(int ListIndex) const;
  bool HasValue(const QString& BoxName) const;
  // Null at or past the end; raises for a negative position.
  std::shared_ptr<TBox> GetBox(int Index) const;
  int BoxCount() const { return static_cast<int>(BoxValueListing.size()); }
  const TBoxValueListing& GetBoxValueListing() const { return BoxValueListing; }
  QStringList& GetErrorLog() { return ErrorLog; }
  // "name=" and the box's text amount (nothing after "=" for a blanked box).
  QString GetNameValueString(int ListIndex) const;
  // Appends "name=amount" per box, the amount with six decimals.
  void AddBoxValueDate(QStringList& aStringList) const;
  // Sorts the boxes by name, ignoring case.
  void ForceSortListing();
  virtual bool CheckReturn() { return true; }
  // Shows the error log (see the modes in the source); the dialog's result, or -1 where the
  // dialog offers no choice.
  int ShowErrorLog(bool AdvancedMode, bool ChoiceToContinue);

  bool ShowThousandSeparator() const { return FShowThousandSeparator; }
  void SetShowThousandSeparator(bool Value) { FShowThousandSeparator = Value; }
  bool DoNotWriteIfZero() const { return FDoNotWriteIfZero; }
  void SetDoNotWriteIfZero(bool Value) { FDoNotWriteIfZero = Value; }
  bool DoWriteCalculatedSumsIfZero() const { return FDoWriteCalculatedSumsIfZero; }
  void SetDoWriteCalculatedSumsIfZero(bool Value) { FDoWriteCalculatedSumsIfZero = Value; }
  int Decimals() const { return FDecimals; }
  TCountry GetCountry() const { return Country; }
  const QString& BoxPrefix() const { return FBoxPrefix; }

  // The amount text laid out with Decimals decimals after ",", and "." between thousands when
  // asked: 1234.5 gives 1.234,50. An empty text stays empty.
  static void CheckLayoutAmount(QString& Amount, int Decimals, bool ShowThousandSeparator);
  // A whole-number text with "." between thousands when asked: -654321 gives -654.321. Any "."
  // or "," already in the text is taken for a grouping mark and dropped first.
  static void CheckLayoutAmountInt64(QString& Amount, bool ShowThousandSeparator);
  // The amount rounded to that many decimals, an exact half to the even neighbour.
  static double RoundAmount(double Value, int Decimals);

 private:
  QString BoxNameOfIndex(int BoxIndex) const;
  // The list position of the name (case ignored), -1 when absent.
  int IndexOf(const QString& BoxName) const;
  TBox& AddBox(const QString& Name);
  bool IsBlank(const TBox& Box) const;

  TBoxValueListing BoxValueListing;
  QStringList ErrorLog;
  QString FBoxPrefix;
  int IndexLength = 0;
  int FDecimals = 0;
  TCountry Country = laNoCountry;
  bool FShowThousandSeparator = true;
  bool FDoNotWriteIfZero = false;
  bool FDoWriteCalculatedSumsIfZero = false;
};
