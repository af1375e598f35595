#pragma once
// The official sales and purchase ledgers of a company: the ledger invoices of a period with
// their box amounts, per sequence number or per ledger country, the renumbering of the stored
// ledger rows per country (one transaction per country), and whether any ledger row exists.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "warehouse/reporting/documents_with_reporting_lines.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class IListingProgress;

using TInvoiceLedgerList = std::vector<std::unique_ptr<TInvoiceLedger>>;

class TLedgerQueries {
 public:
  explicit TLedgerQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends one invoice per sequence number and ledger country of the company's documents of
  // the period with ledger rows of that type (1 sales, 2 purchases), with its box amounts in
  // the ledger country ("b" before the name of a VAT box). A document's totals count once.
  // Nothing happens for a null list.
  void GetLedger(int UserID, int LedgerType, TDateTime StartDate, TDateTime EndDate, TInvoiceLedgerList* LedgerInvoices);
  // Appends one invoice per document of the period with box rows in the ledger country, its
  // totals in that country's currency (0 when the document carries it in neither currency).
  void GetLedgerForCountry(int UserID, int LedgerType, TDateTime StartDate, TDateTime EndDate, TCountry LedgerCountry,
                           TInvoiceLedgerList* LedgerInvoices);
  // Numbers the ledger rows of the company's documents in the period per country (a two-letter
  // code or "AllCountries"): every row of a document gets the document's number, the settings'
  // prefix and format applied to a count from 1. False for a bad country or ledger type, or
  // when a country's renumbering failed (that country is rolled back, the others stand).
  bool ReNumberLedgers(int CompId, TDateTime StartDate, TDateTime EndDate, const QString& Country, int LedgerType,
                       int RenumberInCountriesWithoutVATNumber, IListingProgress* Progress);
  bool CheckIfThereAreLedgersInTheDB();

  // The pattern with its first "%d" conversion (width, precision and "-" as in a format
  // string) replaced by the number; the pattern followed by the number when it has none.
  static QString FormatSequenceNumber(const QString& Pattern, int Number);

 private:
  TEngineWarehouseDataModule& Module;
};
