#pragma once
// A company's VAT registrations (table [VAT Numbers]), one per country, with the due-date rules
// of their returns (VATNumberDueDates), the refund data of each (VATNumbersRefundProperties) and
// the results of VAT-number checks (VATNumberCheckHistory); the countries in which a company,
// alone or with its divisions, is registered.

#include "foundation/company_records.h"
#include "foundation/country_collection.h"
#include "foundation/return_due_days.h"
#include "foundation/user_profile.h"
#include "foundation/warehouse_rows.h"
#include "reporting_document/binding/reporting_company.h"
#include "foundation/refund_properties_vat_number.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QString>

#include <memory>
#include <vector>

using TVATNumbersDueDateList = std::vector<std::unique_ptr<TVATNumbersDueDate>>;

class TVATNumberStore {
 public:
  explicit TVATNumberStore(TEngineWarehouseDataModule& Module) : fModule(Module) {}

  // Fills the record from the current row; columns that the schema reached does not have keep
  // the record's defaults.
  void AddDataSetFieldsToTVATNumbers(TADOQuery& dataSetToUse, TVATNumbers& VATNr);
  // Clears the list and adds the company's registrations (a null list: nothing).
  void GetVATNumbers(int CompId, TVATNumberList* VATNumbersObjectList);
  // The row with that ID; a missing row reads as NULLs (ID 0, empty texts).
  std::unique_ptr<TVATNumbers> GetVATNumber(int ID);
  // The first row with that number; nullptr when there is none.
  std::unique_ptr<TVATNumbers> GetVATNumber(const QString& VATNumber);
  // The company's registration in the country; nullptr when there is none.
  std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, TCountry Country);
  // A copy of the company's registration whose number matches without regard to blanks around
  // it and to case; an empty record (ID -1) when none does.
  std::unique_ptr<TVATNumbers> GetVATNumber(int CompId, const QString& VATNumber);
  // Updates the row of the record's ID (above 0) or inserts one; the row ID, -1 when the new
  // ID cannot be read.
  int StoreVATNumber(const TVATNumbers& VATNumber);
  // Deletes the registration with its due dates and refund data; False when the dependent rows
  // could not be deleted.
  bool DeleteVATNumber(int ID);
  bool StoreVATNumberCheckHistory(const TVATNumberCheckHistory& aVatNrCheckHistory);
  // Copies every registration of the old company, with its due dates and refund data, to the
  // new one.
  void CopyVATNumberData(int OldCompID, int NewCompID);
  // Saves a copy of the company (its code followed by " -1") with copies of its registrations
  // and due dates, in one transaction; the new company's ID, -1 when the copy could not be saved
  // (nothing is copied then).
  int CopyCompanyVatNumbers(int CompId);
  // The countries of the company's registrations valid on the day; the collection belongs to
  // the data module and holds the answer until the next question for another company or day.
  const TCountryCollection& GetVATNumberCountries(int CompId, TDateTime aDate);
  void GetListOfCountries(int UserID, TCountryCollection& CountryList);
  void GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList, bool OnlyShowRealVATNumber);
  void GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList, TDateTime VATNumbersValidOnDate,
                                   bool OnlyShowRealVATNumber, TPreviewType ReturnType,
                                   const TReportingCompany* ReportingCompany);
  bool StoreVATNumberDueDate(const TVATNumbersDueDate* VATNumberDueDate);
  bool StoreVATNumberDueDate(const TVATNumbersDueDateList& VATNumberDueDateList);
  void GetVATNumberDueDates(int VATNrID, TVATNumbersDueDateList& VATNumberDueDatesList);
  // The filing frequencies of a registration; None when it cannot be read or does not exist.
  TVATNumberVATReturnFrequency Get_VATNumber_VAT_Return_Frequency(int VATNrID);
  TVATNumberVATReturnFrequency Get_VATNumber_VAT_Return_Frequency(int CompanyID, TCountry Country);
  TVATNumberECListingFrequency Get_VATNumber_EC_Return_Frequency(int VATNrID);
  TVATNumberECListingFrequency Get_VATNumber_EC_Return_Frequency(int CompanyID, TCountry Country);
  void AddDataSetFieldsToVATNumbersRefundProperties(TADOQuery& dataSetToUse,
                                                    TRefundPropertiesVATNumber& RefundPropertiesVATNumber);
  // The refund data of the registration; a new record (ID -1) when it has none.
  std::unique_ptr<TRefundPropertiesVATNumber> GetVATNumberRefundProperties(int VATNrID);
  // Inserts (ID -1) or updates the row; False when the statement failed.
  bool StoreVATNumberRefundProperties(const TRefundPropertiesVATNumber& aRefundPropertiesVATNumber);

 private:
  // The registration read by the statement, nullptr when it finds no row.
  std::unique_ptr<TVATNumbers> ReadVATNumber(const QString& Statement);
  void WriteRefundProperties(const TRefundPropertiesVATNumber& Properties);
  // A frequency of the registration; None when it does not exist or cannot be read.
  template <typename TFrequency>
  TFrequency FrequencyOf(int VATNrID, TFrequency TVATNumbers::*Field, TFrequency None);
  // The VAT-number countries the module remembers are asked again after a write.
  void ForgetVATNumberCountries() { fModule.LastCompID_GetVATNumberCountries = -1; }

  TEngineWarehouseDataModule& fModule;
};
