#pragma once
// The reads of the stored local-listing and reverse-charge listing rows per company and period,
// summed per customer VAT number, the invoices behind one listing line or one document, the
// repair of a customer VAT number, and the older filling of the customer-listing table from the
// customers' VAT registrations.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/listing_queries.h"
#include "foundation/reporting_types.h"
#include "warehouse/reporting/listing_detail_record.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TLocalListingRecordList = std::vector<std::unique_ptr<TLocalListingRecord>>;
using TReverseChargeListingRecordList = std::vector<std::unique_ptr<TReverseChargeListingRecord>>;

class TLocalListingQueries {
 public:
  explicit TLocalListingQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends one record per customer, listing type, currency pair and party pair (for the United
  // Kingdom also per month) of the company's listing rows dated in the period, with the amounts
  // of the set in the country's currency.
  void GetDocumentsAndLocalListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                   TLocalListingRecordList& CustomerListing, TCountry CustomerCountry,
                                   TLocalListingLineType ListingLineType);
  // Appends one record per invoice behind the listing line of that customer and type.
  void GetLocalListingLineDetails(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                  const QString& VATNumberCustomer, TLocalListingLineType ListingLineType,
                                  TListingDetailRecordList& LineDetails);
  // Clears the list and gives one record per listing row of the document.
  void GetLocalListingLineDetails(int DocumentID, TListingDetailRecordList& LineDetails);
  // Appends one record per customer, listing type, currency and party pair (for the United
  // Kingdom also per month) of the company's reverse-charge rows of the period in the country.
  // A file "BaseQuery.xml" in the folder "ReverseChargeListing\<code>" of the base returns may
  // give the statement instead (one read-only SELECT, its markers replaced as in the generic
  // queries).
  void GetReverseChargeListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                               TReverseChargeListingRecordList& ReverseChargeListing, TCountry Country,
                               TLocalListingLineType ListingLineType);
  // Appends one record per invoice behind the reverse-charge line of that customer and type.
  void GetReverseChargeListingLineDetails(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                          const QString& VATNumber, TLocalListingLineType ListingLineType,
                                          TListingDetailRecordList& LineDetails);
  // Replaces the customer VAT number on the company's listing rows of the period; false when it
  // failed.
  bool UpdateLocalListingVATNumber(int UserID, TDateTime StartDate, TDateTime EndDate, const QString& OldVATNumber,
                                   const QString& VATNumber, TCountry Country, TLocalListingLineType ListingLineType);
  // Deletes the company's own customer-listing rows of the country; false when it failed.
  bool ClearCustomerListingsTable(int UserID, TCountry Country);
  // The company's documents whose customer is another company registered for VAT in the country.
  std::vector<int> GetDocumentIDsWithCustomerListing(int UserID, TCountry Country);
  // Adds the document's customer-listing row from the customer's VAT registration in the
  // country, unless it is the reporter's own number; true when a row was added.
  bool GetAndStoreCustomerListingData(int DocID, const QString& ReporterVATNumber, TCountry Country);

 private:
  TEngineWarehouseDataModule& Module;
};
