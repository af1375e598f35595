#pragma once
// Counts and lists of the warehouse error log over a range of transaction dates: how many errors
// or warnings a company and its divisions have, and the list of error-log rows filtered by
// country, dates, kind, company, message text and kind of finding (financial or Intrastat),
// sorted by invoice number or by kind of finding.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "warehouse/store/error_log.h"

#include <QString>

class TEngineWarehouseDataModule;

class TErrorLogLists {
 public:
  explicit TErrorLogLists(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The error-log rows of that kind of the company's and its divisions' codes with a
  // transaction date in the range; a company whose only code is 000QUAMEST also counts the
  // rows of QUAMEST. 0 when the company has no code.
  int CountErrorLogsForSpecificPeriod(TDateTime StartDate, TDateTime EndDate, TErrorMessageType MessType, int CompId,
                                      bool IncludeHiddenErrors);
  bool ErrorsLoggedForSpecificPeriod(TDateTime StartDate, TDateTime EndDate, TErrorMessageType MessType, int CompId,
                                     bool IncludeHiddenErrors);

  // Clears the list and fills it with the rows that the filters select. A start or end date
  // equal to the global minimum or maximum date, laNoCountry, equal error and warning flags, a
  // company of 0 and an empty message filter select everything; a company of -1 selects the rows
  // of reporters that are no company. The XML is read only with LoadXml.
  void GetErrorFilesList(TDateTime StartDate, TDateTime EndDate, TErrorLogObjects& ErrorList, bool IncludeHiddenErrors,
                         int CompID, TCountry Country, TErrorListSortOrder SortOrder, TErrorShowKind ErrorShowKind,
                         bool LoadXml, const QString& MessageFilter, bool flagErrors, bool flagWarnings);
  // The number of rows that the same filters (without the message filter) select.
  int CountErrorFilesList(int CompId, TCountry Country, TDateTime StartDate, TDateTime EndDate, bool flagErrors,
                          bool flagWarnings, TErrorShowKind ErrorShowKind, bool IncludeHiddenErrors);

  // The conditions that select the financial or the Intrastat findings by their short code;
  // rows without a code belong to both.
  static QString GetFinancialConditionString();
  static QString GetIntrastatConditionString();

 private:
  QString FilterConditions(int CompID, TCountry Country, TDateTime StartDate, TDateTime EndDate, bool flagErrors,
                           bool flagWarnings, const QString& MessageFilter, TErrorShowKind ErrorShowKind,
                           bool IncludeHiddenErrors);

  TEngineWarehouseDataModule& Module;
};
