#pragma once
// What storing a document asks of the return and listing histories: whether a filed VAT
// return, EC listing, Intrastat or Extrastat return of the company already covers a date in a
// country. The histories are kept by the return calculation, which is built above the store,
// so the program installs its implementation here at start-up (tests install their own).

#include "foundation/country.h"
#include "foundation/date_time.h"

class TEngineWarehouseDataModule;

class IReturnHistories {
 public:
  virtual ~IReturnHistories() = default;
  // True when a filed return of that kind of the company for the country covers the date;
  // then the first and last day of that period.
  virtual bool VATReturnHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country,
                                            TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                            TDateTime& PeriodEndDate) = 0;
  virtual bool ECListingHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country,
                                            TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                            TDateTime& PeriodEndDate) = 0;
  virtual bool IntrastatHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country,
                                            TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                            TDateTime& PeriodEndDate) = 0;
  virtual bool ExtrastatHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country,
                                            TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                            TDateTime& PeriodEndDate) = 0;
};

// Installs the histories (null removes them). The object is not owned.
void SetReturnHistories(IReturnHistories* Histories);
// The installed histories; raises Exception "The return histories are not available" when none
// are installed, so that no period counts as open unasked.
IReturnHistories& ReturnHistories();
