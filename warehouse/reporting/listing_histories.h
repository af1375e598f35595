#pragma once
// The histories of filed listings: one header row per filed EC sales or acquisition listing,
// local listing or refund listing (who filed which listing type for which country and period,
// when, with which checksum) and one line row per listed partner or refunded invoice line. The
// headers tell whether a listing was filed and list what was filed in a period; a filed EC
// listing can be withdrawn again. A filed EC listing closes its period (see closed_periods.h),
// so every write and delete here makes the closed-period answers be asked again.
//
// The listing models are built above the warehouse, so the line writers that walk a model's
// lines are templates over any model with GetNumberOfLines(Country) and GetLine(Country, Index)
// (indexes from 1) whose lines carry the fields named below.

#include <QString>
#include <memory>
#include <vector>

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/log.h"
#include "foundation/reporting_types.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/reporting/history_tables.h"
#include "warehouse/schema/pooled_query.h"

class TEngineWarehouseDataModule;
class TRefundListing;

// One filed EC listing as GetECListingHistory lists it.
using TECListingHistoryListLine = history_tables::THistoryListLine<TICListingType>;

using TECListingHistoryListLines = std::vector<std::unique_ptr<TECListingHistoryListLine>>;

class TListingHistories {
 public:
  explicit TListingHistories(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Header writers: a record whose ID is not above 0 (-1: not stored yet) is inserted, any
  // other updates the row of that ID. The result is the row's ID, the ID the database gave an
  // inserted row; -1 when the statement failed or an update found no row (the error is logged,
  // not passed on). Texts are cut to their columns: SavedBy, Email and RepresentativeEmail to
  // 250 characters, CRC to 40.
  int StoreICListingInHistory(const TICListingHistory& ICListingData);
  int StoreLocalListingInHistory(const TLocalListingHistory& LocalListingData);
  int StoreRefundListingInHistory(const TRefundListingHistory& RefundListingData);

  // Line writers for one record: inserted when its ID is not above 0, else the row of that ID
  // is updated. Amounts with six decimals, the VAT number cut to 50 characters. Failures raise.
  void StoreICListingDetailsInHistory(const TICListingHistoryDetails& HICListingHistoryDetails);
  void StoreLocalListingDetailsRecordInHistory(const TLocalListingHistoryDetails& HLocalListingHistoryDetails);
  void StoreReverseChargeListingDetailsRecordInHistory(
      const TReverseChargeListingHistoryDetails& HReverseChargeListingHistoryDetails);

  // One line row per line of the model for the country, under the given header. Failures raise;
  // rows already written stay unless the caller's transaction rolls back.
  template <class TListing>
  void StoreICListingDetailsInHistory(int ICListingHistoryID, const TListing& ICListing, TCountry Country);
  template <class TListing>
  void StoreLocalListingDetailsInHistory(int LocalListingHistoryID, const TListing& LocalListing, TCountry Country);
  template <class TListing>
  void StoreReverseChargeListingDetailsInHistory(int ReverseChargeListingHistoryID,
                                                 const TListing& ReverseChargeListing, TCountry Country);
  // One RefundListingHistoryLines row per line of every document of the listing, each with its
  // document's supplier and invoice data. Failures raise.
  void StoreRefundListingDetailsInHistory(int aRefundHistoryID, const TRefundListing& aRefundListing);

  // A filed listing stored whole: the header and its lines of the country in one transaction.
  // The header's new ID, or -1 when anything failed, and then nothing of it is stored.
  template <class TListing>
  int StoreICListingWithDetailsInHistory(const TICListingHistory& Header, const TListing& ICListing, TCountry Country);
  template <class TListing>
  int StoreLocalListingWithDetailsInHistory(const TLocalListingHistory& Header, const TListing& LocalListing,
                                            TCountry Country);
  int StoreRefundListingWithDetailsInHistory(const TRefundListingHistory& Header, const TRefundListing& Listing);

  // Whether the company or one of its divisions filed that listing; CreationDate and Creator of
  // the first row found (0 and empty when none). False also when the statement fails.
  bool ICListingExists(int UserID, TCountry Country, int ReturnType, int ListingYear, int ListingPeriod,
                       TVATReturnPeriodTimeType ListingPeriodType, TDateTime& CreationDate, QString& Creator);
  bool LocalListingExists(int UserID, TCountry Country, int ListingType, int ListingYear, int ListingPeriod,
                          TVATReturnPeriodTimeType ListingPeriodType, TDateTime& CreationDate, QString& Creator);
  // Whether the company itself (not its divisions) filed an EC listing of that kind lying
  // within the dates. False also when the statement fails.
  bool ECListingHistoryExists(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate);
  // Withdraws those filed EC listings with their lines in one transaction; true when headers were
  // deleted, false when none matched or anything failed (then nothing is deleted).
  bool DeleteECListingHistory(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate);
  // Clears the list and adds the EC listings of the company and its divisions filed for the
  // country within the dates; false without a list.
  bool GetECListingHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                           TECListingHistoryListLines* ECListingHistoryListLines);
  // Clears the collection and adds the countries of those EC listings, each once.
  void GetCountriesFromECListingHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                        TCountryCollection& CountryList);

 private:
  std::unique_ptr<TQuery> ICListingHeaderStatement(const TICListingHistory& Data) const;
  std::unique_ptr<TQuery> LocalListingHeaderStatement(const TLocalListingHistory& Data) const;
  std::unique_ptr<TQuery> RefundListingHeaderStatement(const TRefundListingHistory& Data) const;
  // Calls Store with each line of the model for the country, in the model's order.
  template <class TListing, class TStore>
  static void ForEachLine(const TListing& Listing, TCountry Country, const TStore& Store);

  TEngineWarehouseDataModule& Module;
};

// ---------------------------------------------------------------------------------------------
// The templates' bodies.

template <class TListing, class TStore>
void TListingHistories::ForEachLine(const TListing& Listing, TCountry Country, const TStore& Store) {
  for (int i = 1; i <= Listing.GetNumberOfLines(Country); ++i) Store(*Listing.GetLine(Country, i));
}

template <class TListing>
void TListingHistories::StoreICListingDetailsInHistory(int ICListingHistoryID, const TListing& ICListing,
                                                       TCountry Country) {
  ForEachLine(ICListing, Country, [&](const auto& line) {
    TICListingHistoryDetails details;
    details.ID = -1;
    details.ICListingHistoryID = ICListingHistoryID;
    details.VATNumber = line.VATNumber;
    details.Amount = line.Amount;
    details.ReturnType = line.ListingType;
    details.ReturnLineType = line.ListingLineType;
    StoreICListingDetailsInHistory(details);
  });
}

template <class TListing>
void TListingHistories::StoreLocalListingDetailsInHistory(int LocalListingHistoryID, const TListing& LocalListing,
                                                          TCountry Country) {
  ForEachLine(LocalListing, Country, [&](const auto& line) {
    TLocalListingHistoryDetails details;
    details.ID = -1;
    details.LocalListingHistoryID = LocalListingHistoryID;
    details.VATNumber = line.VATNumberCustomer;
    details.TotalValue = line.TotalSalesAmount;
    details.TotalValueExclVAT = line.AmountExclVAT;
    details.TotalVAT = line.AmountVAT;
    StoreLocalListingDetailsRecordInHistory(details);
  });
}

template <class TListing>
void TListingHistories::StoreReverseChargeListingDetailsInHistory(int ReverseChargeListingHistoryID,
                                                                  const TListing& ReverseChargeListing,
                                                                  TCountry Country) {
  ForEachLine(ReverseChargeListing, Country, [&](const auto& line) {
    TReverseChargeListingHistoryDetails details;
    details.ID = -1;
    details.ReverseChargeListingHistoryID = ReverseChargeListingHistoryID;
    details.VATNumber = line.VATNumber;
    details.TaxableBasis = line.TaxableBasis;
    details.VATReversed = line.VATReversed;
    StoreReverseChargeListingDetailsRecordInHistory(details);
  });
}

template <class TListing>
int TListingHistories::StoreICListingWithDetailsInHistory(const TICListingHistory& Header, const TListing& ICListing,
                                                          TCountry Country) {
  return history_tables::StoreWithDetails(Module, QStringLiteral("ICListingHistory"), Header.ID,
                                          *ICListingHeaderStatement(Header),
                                          [&](int id) { StoreICListingDetailsInHistory(id, ICListing, Country); },
                                          history_tables::CloseOf(Header));
}

template <class TListing>
int TListingHistories::StoreLocalListingWithDetailsInHistory(const TLocalListingHistory& Header,
                                                             const TListing& LocalListing, TCountry Country) {
  return history_tables::StoreWithDetails(
      Module, QStringLiteral("LocalListingHistory"), Header.ID, *LocalListingHeaderStatement(Header),
      [&](int id) { StoreLocalListingDetailsInHistory(id, LocalListing, Country); });
}
