#pragma once
// The histories of filed Intrastat and Extrastat returns: one header row per filed return (who
// filed which kind for which company, country and period, when, with which checksum) and its
// lines: one row per Intrastat line, one XML text of all lines for an Extrastat return. The
// headers tell whether a return was filed and list the returns of a period; a filed Intrastat
// return can be withdrawn again. A filed return closes its period (see closed_periods.h), so
// every write and delete here makes the closed-period answers be asked again.
//
// The return models are built above the warehouse, so the writers that walk a return's lines are
// templates over any model with GetNumberOfLines(Country, Type) and GetLine(Country, Index, Type)
// (indexes from 1; Intrastat) or GetExtrastatHistoryXml(Country, Type) (Extrastat).

#include <QString>
#include <memory>
#include <vector>

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_types.h"
#include "warehouse/reporting/history_tables.h"

class TEngineWarehouseDataModule;

// One filed Intrastat return as GetIntrastatHistory lists it.
using TIntrastatHistoryListLine = history_tables::THistoryListLine<TIntrastatReportType>;

using TIntrastatHistoryListLines = std::vector<std::unique_ptr<TIntrastatHistoryListLine>>;

class TIntrastatHistories {
 public:
  explicit TIntrastatHistories(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Header writers: a record whose ID is not above 0 (-1: not stored yet) is inserted, any other
  // updates the row of that ID. The row's ID (for an insert the identity the database gave it),
  // or -1 when the statement failed or an update found no row (logged, not passed on). SavedBy
  // is cut to 250 characters, CRC to 40.
  int SaveIntrastatHistory(const TIntrastatHistory& IntrastatData);
  int StoreExtrastatInHistory(const TExtrastatHistory& ExtrastatData);

  // One line record: inserted when its ID is not above 0, else the row of that ID is updated.
  // Texts are cut to their columns. Failures raise.
  void SaveIntrastatHistoryLines(const TIntrastatHistoryDetails& IntrastatHistoryDetails);
  // One row per line of the return's country and kind under the given header, in one
  // transaction (the caller's, when one is open). Failures raise; then none of them is kept.
  template <class TReturn>
  void SaveIntrastatHistoryLines(int IntrastatHistoryID, const TReturn& Intrastat, TCountry Country,
                                 TIntrastatReportType IntrastatType);
  // The Extrastat lines of a return as one XML text under the given header. Failures raise.
  void StoreExtrastatDetailsInHistory(int ExtrastatHistoryID, const QString& ExtrastatLineData);
  template <class TReturn>
  void StoreExtrastatDetailsInHistory(int ExtrastatHistoryID, const TReturn& Extrastat, TCountry Country,
                                      TExtrastatReportType ExtrastatType) {
    StoreExtrastatDetailsInHistory(ExtrastatHistoryID, Extrastat.GetExtrastatHistoryXml(Country, ExtrastatType));
  }

  // A filed return stored whole: the header and its lines of the header's country and kind in
  // one transaction. The header's ID, or -1 when anything failed, and then nothing is stored.
  template <class TReturn>
  int SaveIntrastatHistoryWithLines(const TIntrastatHistory& Header, const TReturn& Intrastat);
  template <class TReturn>
  int StoreExtrastatWithDetailsInHistory(const TExtrastatHistory& Header, const TReturn& Extrastat);

  // Whether the company or one of its divisions filed that return; CreationDate and Creator of
  // the first row found (0 and empty when none). False also when the statement fails.
  bool IntrastatHistoryExists(int UserID, TCountry Country, int ListingType, int ListingYear, int ListingPeriod,
                              TVATReturnPeriodTimeType ListingPeriodType, TDateTime& CreationDate, QString& Creator);
  // Whether the company itself filed a return of that kind lying within the dates. False also
  // when the statement fails.
  bool IntrastatHistoryExist2(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate);
  // Withdraws the company's own returns of that kind lying within the dates with their lines, in
  // one transaction; true when returns were deleted, false when none matched or anything failed.
  bool DeleteIntrastatHistory(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate);
  // Clears the list and adds the returns of the company and its divisions filed for the country
  // within the dates; false without a list.
  bool GetIntrastatHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                           TIntrastatHistoryListLines* IntrastatHistoryListLines);
  // Clears the collection and adds the countries of those returns, each once.
  void GetCountriesFromIntrastatHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                        TCountryCollection& CountryList);

 private:
  std::unique_ptr<TQuery> IntrastatHeaderStatement(const TIntrastatHistory& Data) const;
  std::unique_ptr<TQuery> ExtrastatHeaderStatement(const TExtrastatHistory& Data) const;
  template <class TLine>
  static TIntrastatHistoryDetails DetailsOfLine(int IntrastatHistoryID, const TLine& Line);

  TEngineWarehouseDataModule& Module;
};

// ---------------------------------------------------------------------------------------------
// The templates' bodies.

template <class TLine>
TIntrastatHistoryDetails TIntrastatHistories::DetailsOfLine(int IntrastatHistoryID, const TLine& Line) {
  TIntrastatHistoryDetails d;
  d.ID = -1;
  d.IntrastatHistoryID = IntrastatHistoryID;
  d.IntrastatCode = Line.GetIntrastatCode();
  d.Quantity1 = Line.Quantity1;
  d.Unit1 = Line.Unit1;
  d.Quantity2 = Line.Quantity2;
  d.Unit2 = Line.Unit2;
  d.CountryOfTransaction = Line.ActionCountry;
  d.UserReference = Line.InvoiceReference;
  d.TransactionType = Line.TransactionType;
  d.Region = Line.Region;
  d.InvoiceValue = Line.CommercialValue;
  d.StatisticalValue = Line.StatisticalValue;
  d.Currency = Line.Currency;
  d.TransportMethod = Line.ModeOfTransport;
  d.DeliveryCondition = Line.DeliveryConditions;
  d.CountryOfOrigin = Line.CountryOrigin;
  d.Harbour = Line.Harbour;
  d.VATNumber = Line.VATNumber;
  d.Description = Line.GetAdditionDescription();
  d.CommercialValueForeignCurrency = Line.CommercialValueForeignCurrency;
  d.StatisticalValueForeignCurrenc = Line.StatisticalValueForeignCurrenc;
  d.ForeignCurrency = Line.ForeignCurrency;
  d.VATPartner = Line.PartnerVAT;
  d.Period = Line.Period;
  d.Invoices = Line.ListOfInvoicesString;
  d.InvoiceIDs = Line.ListOfInvoiceIDsString;
  return d;
}

template <class TReturn>
void TIntrastatHistories::SaveIntrastatHistoryLines(int IntrastatHistoryID, const TReturn& Intrastat, TCountry Country,
                                                    TIntrastatReportType IntrastatType) {
  TWarehouseTransaction transaction(Module);
  for (int i = 1; i <= Intrastat.GetNumberOfLines(Country, IntrastatType); ++i)
    SaveIntrastatHistoryLines(DetailsOfLine(IntrastatHistoryID, *Intrastat.GetLine(Country, i, IntrastatType)));
  transaction.Commit();
}

template <class TReturn>
int TIntrastatHistories::SaveIntrastatHistoryWithLines(const TIntrastatHistory& Header, const TReturn& Intrastat) {
  return history_tables::StoreWithDetails(
      Module, QStringLiteral("IntrastatHistory"), Header.ID, *IntrastatHeaderStatement(Header),
      [&](int id) { SaveIntrastatHistoryLines(id, Intrastat, Header.Country, Header.ReturnType); },
      history_tables::CloseOf(Header));
}

template <class TReturn>
int TIntrastatHistories::StoreExtrastatWithDetailsInHistory(const TExtrastatHistory& Header, const TReturn& Extrastat) {
  return history_tables::StoreWithDetails(
      Module, QStringLiteral("ExtrastatHistory"), Header.ID, *ExtrastatHeaderStatement(Header),
      [&](int id) { StoreExtrastatDetailsInHistory(id, Extrastat, Header.Country, Header.ReturnType); },
      history_tables::CloseOf(Header));
}
