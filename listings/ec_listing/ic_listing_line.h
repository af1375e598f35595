#pragma once
// One line of an EC sales listing: a partner (or, where a country lists per invoice, one invoice)
// with its amounts, line type and correction kind, and for a line that corrects an earlier period
// the correction period with the original and corrected amounts linked to it. The line also gives
// its display fields and its tab-separated text record.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/rounding_types.h"
#include "foundation/period.h"

#include <QString>

#include <array>

inline constexpr int kICListingLineTypeCount = iclltTriangulationPurchaseEndCustomer + 1;

// The sales listing types ("Out"); every other listing type is incoming ("In").
bool IsSalesListingType(TICListingType ListingType);
// The acquisition listing types (the combined ones are neither sales nor acquisitions).
bool IsAcquisitionListingType(TICListingType ListingType);

class TICListingLine {
 public:
  TICListingLine();
  TICListingLine(TICListingType aListingType, TICListingLineType aListingLineType, bool aCorrection);

  // Copies every field except NameCheck, VATNumberCheck and the grouped sums; the target gets a
  // copy of the source's correction period.
  void Assign(const TICListingLine& Source);
  // Adds the other line's four amounts (rounded) and its aggregated count, and its rounded
  // Amount to the grouped sum of its line type.
  void Add(const TICListingLine& aLineToAdd, TRoundingTypes RoundingType, int NumberOfDecimals);
  // All nine grouped sums 0, then the sum of the line's own type its rounded Amount.
  void ClearGroupedSumAmounts(TRoundingTypes RoundingType, int NumberOfDecimals);
  void ClearCorrectAmounts() { CorrectAmounts.fill(0); }
  void ClearOriginalAmounts() { OriginalAmounts.fill(0); }
  void AddToOriginalAmount(TICListingLineType aType, double Value) { OriginalAmounts[aType] += Value; }
  void AddToCorrectAmount(TICListingLineType aType, double Value) { CorrectAmounts[aType] += Value; }

  // GroupedSumType 0: the grouped sum; 1: the correct amount; any other: the original amount.
  double GetGroupedSumAmount(TICListingLineType aType, int GroupedSumType) const;
  double GetCorrectAmount(TICListingLineType aType) const { return CorrectAmounts[aType]; }
  double GetOriginalAmount(TICListingLineType aType) const { return OriginalAmounts[aType]; }
  // The sum over a "+"-separated list of line-type numbers ("1+5+6+7"); an empty key means the
  // types 1 to 8. A part that is not a line-type number raises EConvertError.
  double CalculateSumForGroupingKey(const QString& SumForGroupingKey, int GroupedSumType) const;

  // The display fields: 11 where the country lists per invoice, else 9.
  int GetNumberOfFields(TCountry ACountry) const;
  QString GetFieldAsText(TCountry ACountry, int FieldNumber) const;
  QString GetFieldTitle(TCountry ACountry, int FieldNumber) const;
  QString GetFieldTitles(TCountry ACountry) const;
  QString AsText(TCountry ACountry) const;

  // The 52-field text record, each field followed by a tab. A tab or line break inside a text
  // field is written as a blank, so that the record always reads back field by field.
  QString WriteToText() const;
  // Reads a record written by WriteToText. Fewer than 52 fields, and a field that does not
  // convert, raise an exception; the fields read before keep their new values.
  void ReadFromText(const QString& Text);

  double AmountBeforeCorrection = 0;
  double Amount = 0;
  double AmountReversed = 0;
  int AggregatedLinesCount = 1;
  QString Name;
  QString SupplierName;
  QString NameCheck;
  QString VATNumber;
  TVATNrCheckImages VATNumberCheck = viNotChecked;
  TDateTime CorrectionDate = 0;
  TICListingLineType ListingLineType = iclltNormal;
  TICListingLineType ListingLineTypeBeforeChangeLineType = iclltNone;
  TICListingType ListingType = icltSales;
  TPeriodRef CorrectionPeriod;
  bool IsCorrectionBeforeChangeLineType = false;
  double Amount2 = 0;
  double AmountReversed2 = 0;
  QString Currency;
  QString Currency2;
  QString SupplierInvoiceNumber;
  TDateTime InvoiceDate = 0;
  QString InvoiceNumber;
  int NameID = -1;
  int SupplierID = -1;
  TICListingCorrectionType CorrectionType = iclctNone;
  TICListingLineCorrectionType CorrectionLineType = icllctNone;
  QString CorrectionKey;
  int ParentFileID = -1;

 private:
  using TAmounts = std::array<double, kICListingLineTypeCount>;
  TAmounts GroupedSumAmounts{};
  TAmounts OriginalAmounts{};
  TAmounts CorrectAmounts{};
};
