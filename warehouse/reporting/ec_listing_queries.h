#pragma once
// The reads of the stored EC sales and acquisition listing rows: a listing period's rows per
// document with the rows that correct earlier periods and their companions, the count of such
// correction rows, the test for the original row of a correction, the rows of one document and
// the invoices behind one listing line, the reading and editing of one correction row, the
// repair of a customer VAT number over a period, and the hand-over table of a finished listing
// on SQL Server.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/listing_queries.h"
#include "foundation/reporting_types.h"
#include "warehouse/reporting/listing_detail_record.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

using TDocumentQuarterlySalesList = std::vector<std::unique_ptr<TDocumentQuarterlySales>>;
using TICListingLineRecordList = std::vector<std::unique_ptr<TICListingLineRecord>>;

// The values of one listing line whose invoices are asked for.
struct TECListingLineKey {
  QString VATNumber;
  TICListingLineType ListingLineType = iclltNormal;
  TICListingType ListingType = icltSales;
  TICListingCorrectionType CorrectionType = iclctNone;
  TDateTime CorrectionPeriodStart = 0;  // the corrected period of a correction line
  TDateTime CorrectionPeriodEnd = 0;
  QString InvoiceNumber;
};

class TECListingQueries {
 public:
  explicit TECListingQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Appends one item per run of rows of one document: the ordinary rows of the period (unless
  // only corrections are shown), the corrections of earlier periods booked in it, the earlier
  // rows behind them and every row that shares a key with them, then one item per companion
  // record (a corrected line with amount 0, or with the original's amounts). With a correction
  // period (start not -1) only items whose first record corrects a date inside it stay.
  void GetDocumentsAndQuarterlySales(int UserID, TDateTime StartDate, TDateTime EndDate,
                                     TDocumentQuarterlySalesList& QuarterlySalesListing, TICListingType ListingType,
                                     TVATReturnDisplayType DisplayType, TCountry ListingCountry,
                                     TDateTime CorrectionPeriodStartDate, TDateTime CorrectionPeriodEndDate);
  // The listing rows up to EndDate that share a key with a correction row of the period.
  int CountECListingCorrections(int UserID, TCountry ListingCountry, TICListingType ListingType, TDateTime StartDate,
                                TDateTime EndDate);
  // Whether an ordinary sales row exists for the VAT number and period of the correction key.
  bool OriginalQuarterlySalesFound(int UserID, TCountry Country, const QString& VATNr_EC_Corr_ID);
  // Clears the list and gives the document's rows of the listing type.
  void GetQuarterlySalesForDocument(int DocID, TICListingLineRecordList& QuarterlySalesListing,
                                    TICListingType ListingType);
  // Clears the list and gives the listing rows (with their invoices) behind one listing line.
  void GetICListingLineDetails(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                               const TECListingLineKey& ECListingLine, TListingDetailRecordList& LineDetails);
  // Fills the object from the row with that ID (only the ID when there is none).
  void GetICListingCorrectionLineDetails(int aLineID, TECListingCorrectionLine& aICListingCorrectionLine);
  // Writes the row and marks its document as a correction of the original date, in one
  // transaction (joining the caller's).
  void UpdateICListingCorrectionLineDetails(const TECListingCorrectionLine& aICListingCorrectionLine);
  // Replaces the customer VAT number on the company's rows of the period; false when it failed.
  bool UpdateQSListingVATNumber(int UserID, TDateTime StartDate, TDateTime EndDate, const QString& OldVATNumber,
                                const QString& VATNumber, TCountry Country, TICListingType ListingType,
                                TICListingLineType ICListingLineType);
  // On SQL Server (re)creates "TTECLIST_<user>_<country>" with one row per line and gives its
  // name; elsewhere, or without lines, nothing and an empty text.
  QString StoreECListInTempTable(int UserID, TCountry Country, const std::vector<TECListingHandOverRow>& Rows);

  // The conditions on ListingType (and ListingLineType) that select a listing type.
  static QString ListingTypeCondition(TICListingType ListingType);

 private:
  QString SelectStatement(int Pass, int UserID, TDateTime StartDate, TDateTime EndDate, TICListingType ListingType,
                          TCountry ListingCountry);

  TEngineWarehouseDataModule& Module;
};
