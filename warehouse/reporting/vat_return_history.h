#pragma once
// The history of made VAT returns: one VATReturnHistory row per box of a return that was filed.
// These rows close the return's period for its company, country and dates (see
// closed_periods.h). Saving a whole return is one transaction; saving or deleting rows tells
// the closed-period answers of every data module of the run to forget what they knew.

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/warehouse_rows.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

// One saved box row as read back.
class TVATReturnHistoryLine {
 public:
  TVATReturnHistoryLine() = default;
  TVATReturnHistoryLine(const QString& aBoxName, double aBoxValue, TVATReturnBoxType aBoxType,
                        TVATReturnPeriodTimeType aDeclarationType, TDateTime aStartDate, TDateTime aEndDate,
                        const QString& aCompanyCode, TVATReturnType aVATType)
      : BoxName(aBoxName),
        BoxValue(aBoxValue),
        BoxType(aBoxType),
        DeclarationType(aDeclarationType),
        PeriodStartDate(aStartDate),
        PeriodEndDate(aEndDate),
        CompanyCode(aCompanyCode),
        VATType(aVATType) {}

  QString BoxName;
  double BoxValue = 0;
  TVATReturnBoxType BoxType = btTaxableBasis;
  TVATReturnPeriodTimeType DeclarationType = vrpttNoPeriod;
  TDateTime PeriodStartDate = 0;
  TDateTime PeriodEndDate = 0;
  QString CompanyCode;
  TVATReturnType VATType = vrtNormal;
};

using TVATReturnHistoryLines = std::vector<std::unique_ptr<TVATReturnHistoryLine>>;

// One box of a return to be saved.
struct TVATReturnHistoryBox {
  QString BoxName;
  double BoxValue = 0;
  TVATReturnBoxType BoxType = btTaxableBasis;
  // The result box of a return with VAT to pay or to receive (see SaveVATReturnHistory).
  bool ContainsVATToPay = false;
  bool ContainsVATToReceive = false;
};

class TVATReturnHistory {
 public:
  explicit TVATReturnHistory(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Saves one box row; true when it was written. With both flags the row is always written;
  // with only ContainsVATToPay when the value is not negative, with only ContainsVATToReceive
  // when it is positive. A failing statement is logged and gives false.
  bool SaveVATReturnHistory(int UserID, TCountry Country, const QString& BoxName, double BoxValue,
                            TVATReturnBoxType BoxType, TVATReturnPeriodTimeType DeclarationType,
                            TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate, int VATReturnPeriod,
                            int VATReturnYear, TDateTime SavedOn, const QString& SavedBy, bool ContainsVATToPay,
                            bool ContainsVATToReceive);
  // Saves the boxes of one return in one transaction: every row the flags let through, or none.
  // True when the transaction was committed; a failing statement rolls all back, is logged and
  // gives false.
  bool SaveVATReturnHistory(int UserID, TCountry Country, const std::vector<TVATReturnHistoryBox>& Boxes,
                            TVATReturnPeriodTimeType DeclarationType, TVATReturnType VATReturnType,
                            TDateTime StartDate, TDateTime EndDate, int VATReturnPeriod, int VATReturnYear,
                            TDateTime SavedOn, const QString& SavedBy);
  // Deletes the company's saved return of that kind inside the dates (the company only, not its
  // divisions or parents); true when rows were deleted, false also on a failing statement.
  bool DeleteVATReturnHistory(int UserID, TCountry Country, TVATReturnPeriodTimeType DeclarationType,
                              TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate);
  // Whether such a return is saved; false on a failing statement.
  bool VATReturnExists(int UserID, TCountry Country, TVATReturnPeriodTimeType DeclarationType,
                       TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate);
  // Clears the list and fills it with the saved rows of the company and its divisions inside the
  // dates; true when at least one row was read, false without rows or when reading failed (the
  // lines read so far stay).
  bool GetVATReturnHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                           TVATReturnHistoryLines* VATReturnHistoryLines);
  // Clears the collection and adds the countries of the returns saved inside the dates.
  void GetCountriesFromVATReturnHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                        TCountryCollection& CountryList);
  // Clears the list and adds the saved values of one box (named with or without the words "box"
  // and "VAT"); true when the list is not empty.
  bool GetAdditionalBoxValueFromVATReturnHistory(int UserID, TCountry Country, const QString& BoxName,
                                                 int DeclarationType, int Correction, TDateTime StartDate,
                                                 TDateTime EndDate,
                                                 std::vector<std::unique_ptr<TExtraVATBoxes>>& AdditionalVATReturnBoxesList);
  // When and by whom the return was saved; 0 and empty when it was not.
  void GetVATReturnCreatorInfo(int UserID, TCountry Country, int DeclarationType, TDateTime StartDate,
                               TDateTime EndDate, TDateTime& CreationDate, QString& CreatorName);

  // The box name as the BoxName column of the module's database keeps it: whole on the embedded
  // warehouse, whose text columns hold any length, else at most the column's 15 characters.
  QString StoredBoxName(const QString& BoxName) const;

 private:
  // Writes one row (the flags already judged); failures raise.
  void InsertHistoryRow(int UserID, TCountry Country, const TVATReturnHistoryBox& Box,
                        TVATReturnPeriodTimeType DeclarationType, TVATReturnType VATReturnType, TDateTime StartDate,
                        TDateTime EndDate, int VATReturnPeriod, int VATReturnYear, TDateTime SavedOn,
                        const QString& SavedBy);
  void LogSaveFailure(int UserID, TCountry Country, const QString& BoxName, double BoxValue, const QString& Message);

  TEngineWarehouseDataModule& Module;
};
