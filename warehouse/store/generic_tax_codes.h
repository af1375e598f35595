#pragma once
// Self-describing tax codes of the ledger sources "CODA OCS", "JDE" and "GEN": a source code that
// spells out country, direction, treatment, rate, kind of goods and deductible share is turned
// into the generic code by which the generic set-ups (companies -100 and -101) are classified,
// and the template combinations found are completed with what the source code spells out.
// Refund codes of "JDE" and "GEN" (fourth letter "K") become one combination from the code
// alone. Also the description of a transaction ID in "Transactions.xml" of the program folder.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/engine/reporting_combination.h"

#include <QString>

#include <memory>
#include <vector>

class TDomDocument;
class TEngineWarehouseDataModule;

class TGenericTaxCodes {
 public:
  using TCombinations = std::vector<std::unique_ptr<TReportingCombination>>;

  explicit TGenericTaxCodes(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The generic code of a source code (upper-cased first); empty for another schema and for a
  // "CODA OCS" rate that is no statutory rate of the code's country at the date. A "JDE"/"GEN"
  // rate that is none raises "Invalid VAT Rate used in generic tax code. Use a manual tax code
  // setup if you want to cover older rates.".
  static QString ConvertToGenericTaxCode(const QString& Schema, const QString& VATCode, TDateTime TransactionDate);
  // Completes the template combinations of the generic code with the values of the source code
  // (country, combination IDs, rate, deductible share, flow, kind of goods) and appends the
  // second lines they give: the company country's own line, a fixed-establishment line (which
  // replaces the template's first row) and a ship-from line. The reporter's country is that of
  // its company; a CountryFEUsedByReporter of laNoCountry stands for it. XMLDoc is not read.
  void CompleteTransactions_CODAGeneric(const QString& Schema, int ReporterID, const TDomDocument* XMLDoc,
                                        const QString& OriginalVATCode, const QString& VATCode,
                                        TCombinations& TransactionCombinations, TDateTime TransactionDate,
                                        TCountry CountryFEUsedByReporter);
  static void CompleteTransactions_CODAGeneric(const QString& Schema, TCountry ReporterCountry,
                                               const TDomDocument* XMLDoc, const QString& OriginalVATCode,
                                               const QString& VATCode, TCombinations& TransactionCombinations,
                                               TDateTime TransactionDate, TCountry CountryFEUsedByReporter);
  // Appends the one combination of a refund code. Positions 15-18 that are no integer raise.
  static void CompleteRefundTransaction(const QString& TaxCodeUsed, TCombinations& TransactionCombinations);
  // The decoded description of the transaction in "Transactions.xml"; empty for 0, a missing or
  // unreadable file and an unknown ID.
  static QString GetTransactionDescription(int TransactionID);

 private:
  TEngineWarehouseDataModule& Module;
};
