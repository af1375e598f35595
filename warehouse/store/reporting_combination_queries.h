#pragma once
// Reading the VAT-code set-up of ReportingCombinations as whole lists: a company's set-up with
// its divisions, the set-up active at a date or in a period, one row by ID, a company's distinct
// VAT codes, whether a main row exists, and the checks for duplicate set-up rows.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "warehouse/store/vat_code_classification.h"

#include <QString>
#include <QStringList>

#include <memory>

class TEngineWarehouseDataModule;

class TReportingCombinationQueries {
 public:
  explicit TReportingCombinationQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The set-up of the company and its divisions (UserID -1: every company), of one country
  // unless laNoCountry, ordered by country, VAT code, start date and company. A null list does
  // nothing.
  void GetReportingCombinations(int UserID, TReportingCombinationList* ReportingCombinationObjectList, TCountry Country);
  // The same for all countries, keeping the rows of the flow (compared without regard to case).
  void GetReportingCombinations(int UserID, const QString& FlowType, TReportingCombinationList* ReportingCombinationObjectList);
  // Of neighbouring rows of one company, country, VAT code and main code keeps the one that
  // starts later.
  static void DeleteOldestDoubleReportingCombinations(TReportingCombinationList& ReportingCombinationObjectList);
  // The rows that have started by StartDate, the latest of each code.
  void GetActiveReportingCombinations(int UserID, TDateTime StartDate, bool Only_Main_VATCodes,
                                      TReportingCombinationList* ReportingCombinationObjectList);
  void GetActiveReportingCombinations(int UserID, TDateTime StartDate, TCountry aCountry, bool Only_Main_VATCodes,
                                      TReportingCombinationList* ReportingCombinationObjectList);
  // The rows of the country (and those without a country) that have started by EndDate, the
  // latest of each code; the by-flow form also keeps only the flow, compared exactly.
  void GetReportingCombinationsActiveInPeriod(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry aCountry,
                                              bool Only_Main_VATCodes,
                                              TReportingCombinationList* ReportingCombinationObjectList);
  void GetReportingCombinationsActiveInPeriod(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry aCountry,
                                              bool Only_Main_VATCodes, const QString& FlowType,
                                              TReportingCombinationList* ReportingCombinationObjectList);
  // The row of that ID; a record of empty values when there is none.
  std::unique_ptr<TReportingCombination> GetReportingCombination(int ID);
  // The distinct VAT codes of the company and its divisions (-1: all), sorted.
  void GetAllVATCodesForUser(int UserID, QStringList* VATCodesList);
  // Whether the company has a row of the code with that main code; false also when the question
  // fails. Country is not asked.
  bool GetMainVATCode(const QString& UserID, const QString& VATCode, const QString& Country, int MainVATCode);
  // One line per group of equal set-up rows and per code with several main rows; true when
  // there was any.
  bool CheckDuplicateReportingCombinations(QStringList& MessageList);
  // Whether the record's company, code and main code are stored already, on the same day or on
  // another.
  TReportingCombinations_CheckDoubles CheckDuplicateReportingCombinations(const TReportingCombination& aRepComb);

 private:
  void ReadRows(const QString& Statement, TReportingCombinationList& List, bool Reattach);
  QString BaseSelect() const;

  TEngineWarehouseDataModule& Module;
};
