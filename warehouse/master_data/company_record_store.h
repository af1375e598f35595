#pragma once
// Companies as records (table Companies): the company maintenance reads, saves and deletes
// them, lists are built for choosers, and queries ask single facts of a company (its country,
// its VAT number in a country, its name by VAT number, whether it operates in a VAT group).

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/date_time.h"
#include "vat_returns/engine/company_lookup.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>

#include <memory>
#include <vector>

using TCompaniesList = std::vector<std::unique_ptr<TCompanies>>;

class TCompanyRecordStore : public ICompanyLookup {
 public:
  explicit TCompanyRecordStore(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // Fills Comp from the current row (nothing for a null record).
  void AddDataSetFieldsToTCompanies(TADOQuery& dataSetToUse, TCompanies* Comp);
  // Clears the list and adds one record per row of the statement (written in the house style,
  // selecting Companies columns).
  void ReadCompanies(const QString& Statement, TCompaniesList& List);
  // Clears the list and adds the reporters, ordered by code (a null list: nothing).
  void GetCompanies(TCompaniesList* CompaniesObjectList);
  // Clears the list and adds the companies with ReporterType 0, those whose name, code or
  // responsible person is like FindCompanyName when it is given; ordered by code.
  void GetNoneReportingCompanies(const QString& FindCompanyName, TCompaniesList* CompaniesObjectList);
  // A new record of the company (ID 0 and empty texts when there is none); answered from the
  // module's company buffer when it holds the company.
  std::unique_ptr<TCompanies> GetCompany(int ID);
  // The company owning that VAT number; nullptr when none does.
  std::unique_ptr<TCompanies> GetCompany(const QString& VATNumber);
  // Stores the record: an ID above 0 updates that row, otherwise a new row is inserted and the
  // record gets the ID the database gave it. -1 with ErrorMessage set when a field does not
  // fit or the insert failed; a failing update raises.
  int SaveCompany(TCompanies& Company, QString& ErrorMessage);
  // True when every field fits its column; else False with the message of the first that does not.
  static bool CheckCompanyFieldLengths(const TCompanies& Company, QString& Msg);
  // Inserts the row and sets the record's ID; False (the reason in ErrorMessage) on failure.
  bool InsertCompanyRow(TCompanies& Company, QString* ErrorMessage = nullptr);
  void UpdateCompanyRow(const TCompanies& Company);
  // True when no row has the code (also when the question fails, but for a failure of resources,
  // which passes on).
  bool checkIfCompanyCodeIsUnique(const QString& CompCode);
  // True when at least one reporter is stored.
  bool CheckIfThereAreCompaniesInTheDB();
  // The deletes run their statements in turn; errors pass on.
  bool DeleteCompanie(int ID);
  bool DeleteReporterCompanies(bool DeleteAll);
  bool DeleteNonReporterCompanies();
  // Makes every row of the code a reporter.
  bool UpgradeCompanyToReporter(const QString& CompanyCode);

  QString GetCompanyName(const QString& CompanyVATNumber);
  QString GetSupplierName(const QString& CompanyVATNumber);
  TCountry GetCompanyCountry(int ID);
  QString GetCompanyVATNumber(int ID, TCountry Country);
  // TaxNr and TaxCountry of the company's registration in the country (both empty without
  // one); True only when reading them failed.
  bool GetCompanyTaxNumberDetails(int CompId, TCountry Country, QString& TaxNr, QString& TaxCountry);
  // The VAT number and the tax number of the company's registration in the country, read
  // together (all empty without one).
  void GetCompanyRegistrationNumbers(int CompId, TCountry Country, QString& VATNumber, QString& TaxNr);
  // A stored document of the company, or an error-log row of its code, with a transaction date
  // from StartDate to EndDate.
  bool CompanyHasDataForPeriod(int CompanyID, TDateTime StartDate, TDateTime EndDate);
  // A stored invoice of the supplier with that number and invoice date, in a document whose
  // transaction date lies in the period; False also when the question fails, but for a failure of
  // resources (another copy's lock, no room), which passes on.
  bool CheckDoubleSupplierInvoiceNumber(const QString& SupplierCode, const QString& InvoiceNumber,
                                        TDateTime InvoiceDate, TDateTime StartDate, TDateTime EndDate);

  // The combination engine's question: whether the company operates in a VAT group.
  bool OperatesInVATGroup(int UserID) override;
  // Forgets what the module's caches hold of companies after rows changed (also for writers of
  // the Companies table outside this store).
  void ForgetCachedCompanies();

 private:
  TEngineWarehouseDataModule& fModule;
};
