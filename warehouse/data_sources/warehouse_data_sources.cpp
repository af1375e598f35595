/*
 * Lets the listing and Intrastat calculations read from the warehouse by implementing their two
 * source interfaces over its query and store classes. Each call builds a short-lived query object
 * on the module that the source holds, and hands the arguments and the caller's result lists
 * through. Reading a company for the listings is the one call that adds rules of its own. A module
 * is either lent by the caller or owned by the source, and the installed factories make a new
 * owned one for every source they create.
 */
#include "warehouse/data_sources/warehouse_data_sources.h"

#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"
#include "warehouse/data_sources/extrastat_queries.h"
#include "warehouse/data_sources/intrastat_line_queries.h"
#include "warehouse/data_sources/intrastat_queries.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/reporting/ec_listing_queries.h"
#include "warehouse/reporting/local_listing_queries.h"
#include "warehouse/schema/warehouse_data_module.h"

namespace {

// The module a source works on, freed with the source when it was made for it.
class TSourceModule {
 public:
  // Ownership is taken before the check, so from here on an owned module is freed by fOwned even
  // when construction of the source fails later. A null module is refused at once, so the methods
  // of a source never have to test for it.
  TSourceModule(TEngineWarehouseDataModule* Module, bool Owned) : fModule(Module) {
    if (Owned) fOwned.reset(Module);
    if (!fModule) throw Exception(QStringLiteral("No warehouse is connected."));
  }
  // The reference stays valid only while the module lives: as long as the source when it is owned,
  // or as long as the lender keeps it.
  TEngineWarehouseDataModule& Module() { return *fModule; }

 private:
  // Used for every access, whether the module is lent or owned.
  TEngineWarehouseDataModule* fModule;
  // Stays empty for a lent module, so destroying the source then leaves that module alone.
  std::unique_ptr<TEngineWarehouseDataModule> fOwned;
};

// Spreads one interface over several warehouse classes: EC listings, local and reverse charge
// listings, and company data. It keeps no state between calls besides the module.
class TWarehouseListingQueries : public IListingQueries {
 public:
  TWarehouseListingQueries(TEngineWarehouseDataModule* Module, bool Owned) : fSource(Module, Owned) {}

  void GetDocumentsAndQuarterlySales(int UserID, TDateTime StartDate, TDateTime EndDate,
                                     std::vector<std::unique_ptr<TDocumentQuarterlySales>>& QuarterlySalesListing,
                                     TICListingType ListingType, TVATReturnDisplayType DisplayType,
                                     TCountry ListingCountry, TDateTime CorrectionPeriodStartDate,
                                     TDateTime CorrectionPeriodEndDate) override {
    TECListingQueries(fSource.Module())
        .GetDocumentsAndQuarterlySales(UserID, StartDate, EndDate, QuarterlySalesListing, ListingType, DisplayType,
                                       ListingCountry, CorrectionPeriodStartDate, CorrectionPeriodEndDate);
  }
  // The second parameter has no name because its value is not used.
  int CountECListingCorrections(int UserID, int, TDateTime StartDate, TDateTime EndDate, TICListingType ListingType,
                                TCountry ListingCountry) override {
    // The order changes on the way: country and listing type go before the dates here, while the
    // interface puts them last.
    return TECListingQueries(fSource.Module())
        .CountECListingCorrections(UserID, ListingCountry, ListingType, StartDate, EndDate);
  }
  bool OriginalQuarterlySalesFound(int UserID, TCountry Country, const QString& VATNr_EC_Corr_ID) override {
    return TECListingQueries(fSource.Module()).OriginalQuarterlySalesFound(UserID, Country, VATNr_EC_Corr_ID);
  }
  QString StoreECListInTempTable(int UserID, TCountry Country,
                                 const std::vector<TECListingHandOverRow>& Rows) override {
    return TECListingQueries(fSource.Module()).StoreECListInTempTable(UserID, Country, Rows);
  }
  void GetDocumentsAndLocalListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                                   std::vector<std::unique_ptr<TLocalListingRecord>>& CustomerListing,
                                   TCountry CustomerCountry, TLocalListingLineType ListingLineType) override {
    TLocalListingQueries(fSource.Module())
        .GetDocumentsAndLocalListing(UserID, StartDate, EndDate, CustomerListing, CustomerCountry, ListingLineType);
  }
  void GetReverseChargeListing(int UserID, TDateTime StartDate, TDateTime EndDate,
                               std::vector<std::unique_ptr<TReverseChargeListingRecord>>& ReverseChargeListing,
                               TCountry Country, TLocalListingLineType ListingLineType) override {
    TLocalListingQueries(fSource.Module())
        .GetReverseChargeListing(UserID, StartDate, EndDate, ReverseChargeListing, Country, ListingLineType);
  }
  // Fills both results with copies, so the caller may keep them after the stores and their lists
  // are gone.
  void GetCompany(int ID, TCompanies& Company, std::vector<TVATNumbers>& VATNumbers) override {
    const auto company = TCompanyRecordStore(fSource.Module()).GetCompany(ID);
    Company = *company;
    // A record with another ID than the one asked for means that no row was found. The number then
    // stands in for code and name, so for ID 105 both become "105" and a listing still has
    // something to show. The remaining fields stay as the store returned them.
    if (Company.ID != ID) {
      Company.ID = ID;
      Company.Code = QString::number(ID);
      Company.Name = QString::number(ID);
    }
    // The caller may pass a vector already used for another company; without this its numbers
    // would be mixed with the new ones.
    VATNumbers.clear();
    TVATNumberList numbers;
    TVATNumberStore(fSource.Module()).GetVATNumbers(ID, &numbers);
    for (const auto& number : numbers) VATNumbers.push_back(*number);
  }
  QString GetCompanyName(const QString& CompanyVATNumber) override {
    return TCompanyRecordStore(fSource.Module()).GetCompanyName(CompanyVATNumber);
  }
  QString GetSupplierName(const QString& CompanyVATNumber) override {
    return TCompanyRecordStore(fSource.Module()).GetSupplierName(CompanyVATNumber);
  }

 private:
  // The query objects are temporaries that end with each call, so none of them is left holding the
  // module when this member is destroyed.
  TSourceModule fSource;
};

// The Intrastat counterpart, also without state of its own besides the module. The two Intrastat
// reads go to different classes and fill different list types, so they cannot stand in for each
// other.
class TWarehouseIntrastatDataSource : public IIntrastatDataSource {
 public:
  TWarehouseIntrastatDataSource(TEngineWarehouseDataModule* Module, bool Owned) : fSource(Module, Owned) {}

  // Gives the summed lines of one statistical key. A country that the stored headers were not
  // declared in yields no rows.
  void GetIntrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TIntrastatQueryRowList& IntrastatLines,
                    bool ShowInvoiceNrs, const TIntrastatLine* IntrastatLine, const QString& InvoiceID,
                    int SpecificReturnType, ICalculationProgress* Progress, TCountry Country) override {
    TIntrastatQueries(fSource.Module())
        .GetIntrastat(UserID, StartDate, EndDate, IntrastatLines, ShowInvoiceNrs, IntrastatLine, InvoiceID,
                      SpecificReturnType, Progress, Country);
  }
  // Gives the field-mapped return lines. Errors from the query class, such as the one for an
  // unsupported report type, reach the caller unchanged.
  void GetIntrastat_New(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                        TIntrastatReportType IntrastatReportType, TIntrastatLineList& IntrastatLines,
                        bool ShowInvoiceNumbers, ICalculationProgress* Progress) override {
    TIntrastatLineQueries(fSource.Module())
        .GetIntrastat_New(UserID, StartDate, EndDate, Country, IntrastatReportType, IntrastatLines, ShowInvoiceNumbers,
                          Progress);
  }
  void GetExtrastat(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                    TExtrastatReportType ExtrastatReportType, TExtrastatLineList& ExtrastatLines,
                    bool ShowInvoiceNumbers, ICalculationProgress* Progress) override {
    TExtrastatQueries(fSource.Module())
        .GetExtrastat(UserID, StartDate, EndDate, Country, ExtrastatReportType, ExtrastatLines, ShowInvoiceNumbers,
                      Progress);
  }
  // Passes the caller's object on to be filled. The listing source's replacement of code and name
  // by the ID is not applied here.
  void GetCompany(int ID, TReportingCompany& Company) override {
    TCompanyStore(fSource.Module()).GetCompany(ID, &Company);
  }

 private:
  TSourceModule fSource;
};

}  // namespace

// With Owned true the caller gives the module up and must not delete it; with false it must keep
// the module alive longer than the source. A null module raises an exception instead of returning
// an empty pointer.
std::unique_ptr<IListingQueries> NewWarehouseListingQueries(TEngineWarehouseDataModule* Module, bool Owned) {
  return std::make_unique<TWarehouseListingQueries>(Module, Owned);
}

// The same ownership rule and the same exception for null apply here.
std::unique_ptr<IIntrastatDataSource> NewWarehouseIntrastatDataSource(TEngineWarehouseDataModule* Module, bool Owned) {
  return std::make_unique<TWarehouseIntrastatDataSource>(Module, Owned);
}

// Only the factories are registered at this point. A data module is made when a factory is called,
// so installing opens nothing by itself, and two calculations never share a module. Passing true
// ties each module's life to its source.
void InstallWarehouseDataSources() {
  SetListingQueriesFactory([] { return NewWarehouseListingQueries(new TEngineWarehouseDataModule(), true); });
  SetDefaultIntrastatDataSourceFactory(
      [] { return NewWarehouseIntrastatDataSource(new TEngineWarehouseDataModule(), true); });
}

// Clears both factories. Sources handed out earlier keep working, because each owns its module and
// does not depend on the registration.
void RemoveWarehouseDataSources() {
  SetListingQueriesFactory(nullptr);
  SetDefaultIntrastatDataSourceFactory(nullptr);
}
