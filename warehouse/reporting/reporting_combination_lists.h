#pragma once
// The VAT-code set-up of a company read as whole lists for the reporting queries: every row of
// the company and its divisions (all companies for -1), the rows active at a date, and the rows
// active in a period, with the older of two neighbouring doubles dropped. Also the rewriting of
// an extractor's tax code as a generic code, which the program installs where the generic codes
// are known.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "warehouse/store/vat_code_classification.h"

#include <QString>

#include <functional>

class TEngineWarehouseDataModule;

class TReportingCombinationLists {
 public:
  explicit TReportingCombinationLists(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Clears the list and fills it with the rows of the company and its divisions (every company
  // for UserID -1), of one country unless laNoCountry, ordered by country, VAT code, start date
  // and company.
  void GetReportingCombinations(int UserID, TReportingCombinationList& List, TCountry Country);
  // Of two neighbours with the same company, country, VAT code and main code the older goes.
  static void DeleteOldestDoubleReportingCombinations(TReportingCombinationList& List);
  // The rows started by StartDate (main codes only when asked), doubles dropped; the second form
  // keeps only the country's rows.
  void GetActiveReportingCombinations(int UserID, TDateTime StartDate, bool Only_Main_VATCodes,
                                      TReportingCombinationList& List);
  void GetActiveReportingCombinations(int UserID, TDateTime StartDate, TCountry aCountry, bool Only_Main_VATCodes,
                                      TReportingCombinationList& List);
  // The rows of the country or of no country started by EndDate (main codes only when asked),
  // doubles dropped.
  void GetReportingCombinationsActiveInPeriod(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry aCountry,
                                              bool Only_Main_VATCodes, TReportingCombinationList& List);

 private:
  TEngineWarehouseDataModule& Module;
};

// The source schema's tax code ("CODA OCS", "JDE", "GEN") rewritten as a generic VAT code.
using TGenericTaxCodeConverter =
    std::function<QString(const QString& Schema, const QString& VATCode, TDateTime TransactionDate)>;
// Installs the converter (an empty function removes it).
void SetGenericTaxCodeConverter(TGenericTaxCodeConverter Converter);
// Converts with the installed converter; raises Exception "Generic tax codes cannot be converted
// here: " and the code when none is installed.
QString ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode, TDateTime TransactionDate);
