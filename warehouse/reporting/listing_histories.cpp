#include "warehouse/reporting/listing_histories.h"

#include "foundation/currency.h"
#include "foundation/log.h"
#include "refunds/refund_model.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace master_data;

namespace {

using history_tables::kCRCWidth;
using history_tables::kSavedByWidth;
constexpr int kEmailWidth = 250;
constexpr int kVATNumberWidth = 50;

template <class TFields>
void RefundHeaderFields(TFields& q, const TRefundListingHistory& Data) {
  q.AddIntegerField(QStringLiteral("UserID"), Data.UserID);
  q.AddUnicodeStringField(QStringLiteral("RefundCountry"), CountryToReportingCode(Data.RefundCountry));
  q.AddUnicodeStringField(QStringLiteral("RefundingCountry"), CountryToReportingCode(Data.RefundingCountry));
  q.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(Data.ReturnType));
  q.AddIntegerField(QStringLiteral("ReturnYear"), Data.ReturnYear);
  q.AddIntegerField(QStringLiteral("ReturnPeriod"), Data.ReturnPeriod);
  q.AddIntegerField(QStringLiteral("ReturnPeriodType"), static_cast<int>(Data.ReturnPeriodType));
  q.AddDateTimeField(QStringLiteral("DateSaved"), Data.DateSaved);
  q.AddUnicodeStringField(QStringLiteral("SavedBy"), Data.SavedBy.left(kSavedByWidth));
  q.AddUnicodeStringField(QStringLiteral("Email"), Data.Email.left(kEmailWidth));
  q.AddUnicodeStringField(QStringLiteral("RepresentativeEmail"), Data.RepresentativeEmail.left(kEmailWidth));
  q.AddUnicodeStringField(QStringLiteral("CRC"), Data.CRC.left(kCRCWidth));
}

}  // namespace

std::unique_ptr<TQuery> TListingHistories::ICListingHeaderStatement(const TICListingHistory& Data) const {
  return history_tables::PeriodHeaderStatement(QStringLiteral("ICListingHistory"), Data, Module.GetDatabaseType(),
                                               false);
}

std::unique_ptr<TQuery> TListingHistories::LocalListingHeaderStatement(const TLocalListingHistory& Data) const {
  return history_tables::PeriodHeaderStatement(QStringLiteral("LocalListingHistory"), Data, Module.GetDatabaseType(),
                                               false);
}

std::unique_ptr<TQuery> TListingHistories::RefundListingHeaderStatement(const TRefundListingHistory& Data) const {
  return history_tables::Built(QStringLiteral("RefundListingHistory"), Data.ID, Module.GetDatabaseType(),
                               [&](auto& q) { RefundHeaderFields(q, Data); });
}

int TListingHistories::StoreICListingInHistory(const TICListingHistory& ICListingData) {
  return history_tables::StoreHeader(Module, QStringLiteral("ICListingHistory"), ICListingData.ID,
                                     *ICListingHeaderStatement(ICListingData), history_tables::CloseOf(ICListingData));
}

int TListingHistories::StoreLocalListingInHistory(const TLocalListingHistory& LocalListingData) {
  return history_tables::StoreHeader(Module, QStringLiteral("LocalListingHistory"), LocalListingData.ID,
                                     *LocalListingHeaderStatement(LocalListingData));
}

int TListingHistories::StoreRefundListingInHistory(const TRefundListingHistory& RefundListingData) {
  return history_tables::StoreHeader(Module, QStringLiteral("RefundListingHistory"), RefundListingData.ID,
                                     *RefundListingHeaderStatement(RefundListingData));
}

void TListingHistories::StoreICListingDetailsInHistory(const TICListingHistoryDetails& D) {
  history_tables::StoreLine(Module, QStringLiteral("ICListingHistoryLines"), D.ID, [&](auto& f) {
    f.AddIntegerField(QStringLiteral("ICListingHistoryID"), D.ICListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("Amount"), D.Amount, 6);
    f.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(D.ReturnType));
    f.AddIntegerField(QStringLiteral("ListingLineType"), static_cast<int>(D.ReturnLineType));
  });
}

void TListingHistories::StoreLocalListingDetailsRecordInHistory(const TLocalListingHistoryDetails& D) {
  history_tables::StoreLine(Module, QStringLiteral("LocalListingHistoryLines"), D.ID, [&](auto& f) {
    f.AddIntegerField(QStringLiteral("LocalListingHistoryID"), D.LocalListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("TotalValue"), D.TotalValue, 6);
    f.AddDoubleField(QStringLiteral("TotalValueExclVAT"), D.TotalValueExclVAT, 6);
    f.AddDoubleField(QStringLiteral("TotalVAT"), D.TotalVAT, 6);
  });
}

void TListingHistories::StoreReverseChargeListingDetailsRecordInHistory(const TReverseChargeListingHistoryDetails& D) {
  history_tables::StoreLine(Module, QStringLiteral("ReverseChargeListingHistoryLines"), D.ID, [&](auto& f) {
    f.AddIntegerField(QStringLiteral("ReverseChargeListingHistoryID"), D.ReverseChargeListingHistoryID);
    f.AddStringField(QStringLiteral("VATNumber"), D.VATNumber.left(kVATNumberWidth));
    f.AddDoubleField(QStringLiteral("TaxableBasis"), D.TaxableBasis, 6);
    f.AddDoubleField(QStringLiteral("VATReversed"), D.VATReversed, 6);
  });
}

void TListingHistories::StoreRefundListingDetailsInHistory(int aRefundHistoryID, const TRefundListing& aRefundListing) {
  const TDatabaseType db = Module.GetDatabaseType();
  for (int d = 1; d <= aRefundListing.GetNumberOfDocuments(); ++d) {
    const TRefundDocument& D = *aRefundListing.GetRefundDocument(d);
    for (int l = 1; l <= D.LineCount(); ++l) {
      const TRefundLine& L = *D.GetLine(l);
      TInsertQuery q(QStringLiteral("RefundListingHistoryLines"), db);
      q.AddIntegerField(QStringLiteral("RefundListingHistoryID"), aRefundHistoryID);
      q.AddStringField(QStringLiteral("RefundCountry"), CountryToReportingCode(D.RefundCountry));
      q.AddUnicodeStringField(QStringLiteral("SupplierInvoiceNumber"), D.SupplierInvoiceNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierName"), D.SupplierName);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress"), D.SupplierAddress);
      q.AddUnicodeStringField(QStringLiteral("SupplierVATNumber"), D.SupplierVATNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierTaxNumber"), D.SupplierTaxNumber);
      q.AddUnicodeStringField(QStringLiteral("SupplierCountry"), CountryToReportingCode(D.SupplierCountry));
      q.AddDateField(QStringLiteral("InvoiceDate"), D.InvoiceDate);
      q.AddUnicodeStringField(QStringLiteral("InvoiceNumber"), D.InvoiceNumber);
      q.AddDoubleField(QStringLiteral("TaxableBasis"), L.TaxableBasis, 6);
      q.AddDoubleField(QStringLiteral("VAT"), L.VAT, 6);
      q.AddDoubleField(QStringLiteral("VATDeductible"), L.DeductibleVAT, 6);
      q.AddUnicodeStringField(QStringLiteral("Currency"), CurrencyToCode(D.Currency));
      q.AddDoubleField(QStringLiteral("DeductionRate"), L.PercentageDeductibleVAT, 2);
      q.AddUnicodeStringField(QStringLiteral("NatureOfItem"), L.NatureOfItem);
      q.AddUnicodeStringField(QStringLiteral("VATCode"), L.VATCode);
      q.AddUnicodeStringField(QStringLiteral("Description"), L.Description);
      q.AddUnicodeStringField(QStringLiteral("SupplierVATNumberIssuedBy"), D.SupplierVATNumberIssuedBy);
      q.AddIntegerField(QStringLiteral("RefundDocumentType"), static_cast<int>(D.RefundDocumentType));
      q.AddUnicodeStringField(QStringLiteral("DescriptionLanguage"), L.DescriptionLanguage);
      q.AddUnicodeStringField(QStringLiteral("ImportDocumentNumber"), L.ImportDocumentNumber);
      q.AddUnicodeStringField(QStringLiteral("ImportReferenceInformation"), L.ImportReferenceInformation);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_Nr"), D.SupplierAddress_Nr);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_Zip"), D.SupplierAddress_Zip);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_City"), D.SupplierAddress_City);
      q.AddUnicodeStringField(QStringLiteral("SupplierTAXNumberIssuedBy"), D.SupplierTaxNumberCountry);
      q.AddDoubleField(QStringLiteral("ProRata"), L.ProRata, 2);
      q.AddUnicodeStringField(QStringLiteral("RefundingCountry"), CountryToReportingCode(D.RefundingCountry));
      q.AddDoubleField(QStringLiteral("VATAmount"), L.VATAmount, 6);
      q.AddUnicodeStringField(QStringLiteral("SupplierAddress_POBox"), D.SupplierAddress_POBox);
      q.AddUnicodeStringField(QStringLiteral("SupplierCode"), D.SupplierCode);
      ExecuteOnUpdateQuery(Module, q.GetQueryText());
    }
  }
}

int TListingHistories::StoreRefundListingWithDetailsInHistory(const TRefundListingHistory& Header,
                                                              const TRefundListing& Listing) {
  return history_tables::StoreWithDetails(Module, QStringLiteral("RefundListingHistory"), Header.ID,
                                          *RefundListingHeaderStatement(Header),
                                          [&](int id) { StoreRefundListingDetailsInHistory(id, Listing); });
}

bool TListingHistories::ICListingExists(int UserID, TCountry Country, int ReturnType, int ListingYear,
                                        int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                        TDateTime& CreationDate, QString& Creator) {
  return history_tables::HistoryExists(Module, QStringLiteral("ICListingHistory"), UserID, Country, ReturnType,
                                       ListingYear, ListingPeriod, ListingPeriodType, CreationDate, Creator);
}

bool TListingHistories::LocalListingExists(int UserID, TCountry Country, int ListingType, int ListingYear,
                                           int ListingPeriod, TVATReturnPeriodTimeType ListingPeriodType,
                                           TDateTime& CreationDate, QString& Creator) {
  return history_tables::HistoryExists(Module, QStringLiteral("LocalListingHistory"), UserID, Country, ListingType,
                                       ListingYear, ListingPeriod, ListingPeriodType, CreationDate, Creator);
}

bool TListingHistories::ECListingHistoryExists(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                               TDateTime StartDate, TDateTime EndDate) {
  return history_tables::HistoryWithinDatesExists(Module, QStringLiteral("ICListingHistory"), UserID, Country,
                                                  ReturnType, ReturnPeriodType, StartDate, EndDate);
}

bool TListingHistories::DeleteECListingHistory(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType,
                                               TDateTime StartDate, TDateTime EndDate) {
  const bool deleted = history_tables::DeleteHistoryWithinDates(
      Module,
      {QStringLiteral("ICListingHistory"), QStringLiteral("ICListingHistoryLines"),
       QStringLiteral("ICListingHistoryID")},
      UserID, Country, ReturnType, ReturnPeriodType, StartDate, EndDate);
  Module.ECListingExistsBuffer.clear();
  return deleted;
}

bool TListingHistories::GetECListingHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                            TECListingHistoryListLines* ECListingHistoryListLines) {
  return history_tables::ReadHistoryListLines(Module, QStringLiteral("ICListingHistory"), UserID, Country, StartDate,
                                              EndDate, ECListingHistoryListLines);
}

void TListingHistories::GetCountriesFromECListingHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                         TCountryCollection& CountryList) {
  history_tables::ReadHistoryCountries(Module, QStringLiteral("ICListingHistory"), UserID, StartDate, EndDate,
                                       CountryList);
}
