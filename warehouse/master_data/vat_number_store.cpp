#include "warehouse/master_data/vat_number_store.h"

#include "foundation/eu_membership.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

namespace {

// A validity date of a registration: 0 or below means no limit.
TDateTime ReadDate(const TADOField& f) { return f.IsNull() ? 0 : f.AsDateTime(); }

// The condition that a registration is valid on the day (a missing or zero date is no limit).
QString ValidOn(TDateTime day, TDatabaseType db) {
  const QString d = DateLiteral(day, db);
  const QString zero = DateLiteral(0, db);
  return QStringLiteral("((ExpiryDate >= ") + d + QStringLiteral(") OR (ExpiryDate IS NULL) OR (ExpiryDate = ") + zero +
         QStringLiteral(")) AND ((StartDate <= ") + d + QStringLiteral(") OR (StartDate IS NULL) OR (StartDate = ") +
         zero + QStringLiteral("))");
}

// The columns of a registration as StoreVATNumber writes them; an insert leaves an open start
// or expiry out, an update writes the zero date.
template <typename Builder>
void AddVATNumberColumns(Builder& b, const TVATNumbers& v, bool insert) {
  b.AddIntegerField(QStringLiteral("Company ID"), v.CompanyID);
  b.AddUnicodeStringField(QStringLiteral("VAT Number"), v.VATNumber, v.VATNumber.isEmpty());
  b.AddStringField(QStringLiteral("Country"), v.Country);
  b.AddIntegerField(QStringLiteral("VAT Number Type"), static_cast<int>(v.VATNumberType));
  b.AddIntegerField(QStringLiteral("VAT Return Frequency"), static_cast<int>(v.VATReturnFrequency));
  b.AddUnicodeStringField(QStringLiteral("Name Representative"), v.NameRepresentative);
  b.AddUnicodeStringField(QStringLiteral("Address Representative"), v.AddressRepresentative);
  b.AddUnicodeStringField(QStringLiteral("ZIP Representative"), v.ZIPRepresentative);
  b.AddUnicodeStringField(QStringLiteral("City Representative"), v.CityRepresentative);
  b.AddUnicodeStringField(QStringLiteral("TaxNumber"), v.TaxNumber);
  b.AddUnicodeStringField(QStringLiteral("TaxNumberCountry"), v.TaxNumberCountry);
  b.AddIntegerField(QStringLiteral("ECListingFrequency"), static_cast<int>(v.ECListingFrequency));
  b.AddIntegerField(QStringLiteral("LocalListingFrequency"), static_cast<int>(v.LocalListingFrequency));
  for (const auto& [column, date] : {std::pair{QStringLiteral("StartDate"), v.StartDate},
                                     std::pair{QStringLiteral("ExpiryDate"), v.ExpiryDate}}) {
    if (date > 0)
      b.AddDateField(column, date);
    else if (!insert)
      b.AddDateField(column, 0);
  }
  b.AddUnicodeStringField(QStringLiteral("HouseNrRepresentative"), v.HouseNumberRepresentative);
  b.AddUnicodeStringField(QStringLiteral("TelephoneRepresentative"), v.TelephoneRepresentative);
  b.AddUnicodeStringField(QStringLiteral("FaxRepresentative"), v.FaxRepresentative);
  b.AddUnicodeStringField(QStringLiteral("EmailRepresentative"), v.EMailRepresentative);
  b.AddUnicodeStringField(QStringLiteral("Representative_VATNr"), v.VATNumberRepresentative);
  b.AddUnicodeStringField(QStringLiteral("Representative_TaxNr"), v.TaxNumberRepresentative);
  b.AddUnicodeStringField(QStringLiteral("Representative_Country"), CountryToReportingCode(v.CountryRepresentative));
  b.AddIntegerField(QStringLiteral("IntrastatFrequencyIn"), static_cast<int>(v.IntrastatFrequencyIn));
  b.AddIntegerField(QStringLiteral("IntrastatFrequencyOut"), static_cast<int>(v.IntrastatFrequencyOut));
}

template <typename Builder>
void AddRefundColumns(Builder& b, const TRefundPropertiesVATNumber& r) {
  b.AddIntegerField(QStringLiteral("VATNumberID"), r.VATNumberID);
  b.AddUnicodeStringField(QStringLiteral("Bank_IBAN"), r.Bank_IBAN);
  b.AddUnicodeStringField(QStringLiteral("Bank_BIC"), r.Bank_BIC);
  b.AddUnicodeStringField(QStringLiteral("Bank_Currency"), r.Bank_Currency);
  b.AddUnicodeStringField(QStringLiteral("Bank_Name"), r.Bank_Name);
  b.AddUnicodeStringField(QStringLiteral("Bank_Address"), r.Bank_Address);
  b.AddUnicodeStringField(QStringLiteral("Bank_Country"), r.Bank_Country);
  b.AddUnicodeStringField(QStringLiteral("Bank_OwnerName"), r.Bank_OwnerName);
  b.AddIntegerField(QStringLiteral("Bank_OwnerType"), static_cast<int>(r.Bank_OwnerType));
  b.AddUnicodeStringField(QStringLiteral("Business_Nace"), r.Business_Nace);
  b.AddUnicodeStringField(QStringLiteral("Repres_Name"), r.Repres_Name);
  b.AddUnicodeStringField(QStringLiteral("Repres_Addres"), r.Repres_AddresStreet);
  b.AddUnicodeStringField(QStringLiteral("Repres_Addres_Nr"), r.Repres_AddresNumber);
  b.AddUnicodeStringField(QStringLiteral("Repres_Addres_Zip"), r.Repres_AddresZip);
  b.AddUnicodeStringField(QStringLiteral("Repres_Addres_City"), r.Repres_AddresCity);
  b.AddUnicodeStringField(QStringLiteral("Repres_Country"), r.Repres_Country);
  b.AddUnicodeStringField(QStringLiteral("Repres_EMail"), r.Repres_EMail);
  b.AddUnicodeStringField(QStringLiteral("Repres_ID"), r.Repres_ID);
  b.AddUnicodeStringField(QStringLiteral("Repres_IDCountry"), r.Repres_IDCountry);
  b.AddIntegerField(QStringLiteral("Repres_IDTypeAuthorized"), static_cast<int>(r.Repres_IDTypeAuthorized));
  b.AddUnicodeStringField(QStringLiteral("Repres_IDDescr"), r.Repres_IDDescr);
  b.AddUnicodeStringField(QStringLiteral("Repres_Telephone"), r.Repres_Telephone);
  b.AddUnicodeStringField(QStringLiteral("Repres_Fax"), r.Repres_Fax);
}

}  // namespace

void TVATNumberStore::AddDataSetFieldsToTVATNumbers(TADOQuery& q, TVATNumbers& v) {
  v.Clear();
  v.ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
  v.CompanyID = q.FieldByName(QStringLiteral("Company ID")).AsInteger();
  v.VATNumber = q.FieldByName(QStringLiteral("VAT Number")).AsString();
  v.Country = q.FieldByName(QStringLiteral("Country")).AsString();
  v.VATNumberType = static_cast<TVATNumberType>(q.FieldByName(QStringLiteral("VAT Number Type")).AsInteger());
  v.VATReturnFrequency =
      static_cast<TVATNumberVATReturnFrequency>(q.FieldByName(QStringLiteral("VAT Return Frequency")).AsInteger());
  v.NameRepresentative = q.FieldByName(QStringLiteral("Name Representative")).AsString();
  v.AddressRepresentative = q.FieldByName(QStringLiteral("Address Representative")).AsString();
  v.ZIPRepresentative = q.FieldByName(QStringLiteral("ZIP Representative")).AsString();
  v.CityRepresentative = q.FieldByName(QStringLiteral("City Representative")).AsString();
  v.TaxNumber = q.FieldByName(QStringLiteral("TaxNumber")).AsString();
  const int version = StartDatabaseVersion;
  // The tax number's country is read too, so that a copied registration keeps it.
  if (version > 125) v.TaxNumberCountry = q.FieldByName(QStringLiteral("TaxNumberCountry")).AsString();
  if (version > 123)
    v.ECListingFrequency =
        static_cast<TVATNumberECListingFrequency>(q.FieldByName(QStringLiteral("ECListingFrequency")).AsInteger());
  if (version > 170) v.ExpiryDate = ReadDate(q.FieldByName(QStringLiteral("ExpiryDate")));
  if (version > 209)
    v.LocalListingFrequency =
        static_cast<TVATNumberLocalListingFrequency>(q.FieldByName(QStringLiteral("LocalListingFrequency")).AsInteger());
  if (version > 214) {
    v.HouseNumberRepresentative = q.FieldByName(QStringLiteral("HouseNrRepresentative")).AsString();
    v.TelephoneRepresentative = q.FieldByName(QStringLiteral("TelephoneRepresentative")).AsString();
    v.FaxRepresentative = q.FieldByName(QStringLiteral("FaxRepresentative")).AsString();
    v.EMailRepresentative = q.FieldByName(QStringLiteral("EmailRepresentative")).AsString();
  }
  if (version > 217) {
    v.VATNumberRepresentative = q.FieldByName(QStringLiteral("Representative_VATNr")).AsString();
    v.CountryRepresentative = CodeToCountry(q.FieldByName(QStringLiteral("Representative_Country")).AsString(), laNoCountry);
  }
  if (version > 231) v.TaxNumberRepresentative = q.FieldByName(QStringLiteral("Representative_TaxNr")).AsString();
  if (version > 293) v.StartDate = ReadDate(q.FieldByName(QStringLiteral("StartDate")));
  if (version > 315)
    v.IntrastatFrequencyIn =
        static_cast<TVATNumberIntrastatFrequency>(q.FieldByName(QStringLiteral("IntrastatFrequencyIn")).AsInteger());
  if (version > 316)
    v.IntrastatFrequencyOut =
        static_cast<TVATNumberIntrastatFrequency>(q.FieldByName(QStringLiteral("IntrastatFrequencyOut")).AsInteger());
}

void TVATNumberStore::GetVATNumbers(int CompId, TVATNumberList* VATNumbersObjectList) {
  if (!VATNumbersObjectList) return;
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT * FROM [VAT Numbers] WHERE [Company ID] = ") + Int(CompId));
  VATNumbersObjectList->clear();
  for (q.First(); !q.Eof(); q.Next()) {
    auto number = std::make_unique<TVATNumbers>();
    AddDataSetFieldsToTVATNumbers(q, *number);
    VATNumbersObjectList->push_back(std::move(number));
  }
}

std::unique_ptr<TVATNumbers> TVATNumberStore::ReadVATNumber(const QString& Statement) {
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(Statement);
  if (q.IsEmpty()) return nullptr;
  auto number = std::make_unique<TVATNumbers>();
  AddDataSetFieldsToTVATNumbers(q, *number);
  return number;
}

std::unique_ptr<TVATNumbers> TVATNumberStore::GetVATNumber(int ID) {
  std::unique_ptr<TVATNumbers> number = ReadVATNumber(QStringLiteral("SELECT * FROM [VAT Numbers] WHERE [ID] = ") + Int(ID));
  if (number) return number;
  // No such registration: ID 0 and empty texts, with no type and no frequencies.
  number = std::make_unique<TVATNumbers>();
  number->ID = 0;
  number->CompanyID = 0;
  return number;
}

std::unique_ptr<TVATNumbers> TVATNumberStore::GetVATNumber(const QString& VATNumber) {
  return ReadVATNumber(QStringLiteral("SELECT * FROM [VAT Numbers] WHERE [VAT Number] = ") +
                       Unicode(VATNumber, fModule.GetDatabaseType()));
}

std::unique_ptr<TVATNumbers> TVATNumberStore::GetVATNumber(int CompId, TCountry Country) {
  return ReadVATNumber(QStringLiteral("SELECT * FROM [VAT Numbers] WHERE (Country = ") +
                       Unicode(CountryToReportingCode(Country), fModule.GetDatabaseType()) +
                       QStringLiteral(") AND ([Company ID] = ") + Int(CompId) + QStringLiteral(")"));
}

std::unique_ptr<TVATNumbers> TVATNumberStore::GetVATNumber(int CompId, const QString& VATNumber) {
  TVATNumberList all;
  GetVATNumbers(CompId, &all);
  auto result = std::make_unique<TVATNumbers>();
  const QString wanted = VATNumber.trimmed().toUpper();
  for (const auto& number : all) {
    if (number->VATNumber.trimmed().toUpper() == wanted) {
      result->Assign(number.get());
      break;
    }
  }
  return result;
}

int TVATNumberStore::StoreVATNumber(const TVATNumbers& VATNumber) {
  const TDatabaseType db = fModule.GetDatabaseType();
  ForgetVATNumberCountries();
  if (VATNumber.ID > 0) {
    TUpdateQuery update(QStringLiteral("VAT Numbers"), db);
    AddVATNumberColumns(update, VATNumber, false);
    update.AddIntegerCondition(QStringLiteral("ID"), VATNumber.ID);
    ExecuteOnUpdateQuery(fModule, update.GetQueryText());
    return VATNumber.ID;
  }
  TInsertQuery insert(QStringLiteral("VAT Numbers"), db);
  AddVATNumberColumns(insert, VATNumber, true);
  ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
  try {
    return fModule.GetLastInsertedID(QStringLiteral("VAT Numbers"));
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return -1;
  }
}

bool TVATNumberStore::DeleteVATNumber(int ID) {
  ForgetVATNumberCountries();
  TPooledQuery run(fModule);
  run.Execute(QStringLiteral("DELETE FROM [VAT Numbers] WHERE [ID] = ") + Int(ID));
  try {
    run.Execute(QStringLiteral("DELETE FROM VATNumberDueDates WHERE VATNumberID = ") + Int(ID));
    run.Execute(QStringLiteral("DELETE FROM VATNumbersRefundProperties WHERE VATNumberID = ") + Int(ID));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TVATNumberStore::StoreVATNumberCheckHistory(const TVATNumberCheckHistory& h) {
  const TDatabaseType db = fModule.GetDatabaseType();
  auto fill = [&](auto& b) {
    b.AddIntegerField(QStringLiteral("CompanyID"), h.CompanyID);
    b.AddUnicodeStringField(QStringLiteral("CompanyVATNr"), h.CompanyVATNr);
    b.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(h.ReturnType));
    b.AddUnicodeStringField(QStringLiteral("VATNr"), h.VATNr);
    b.AddDateTimeField(QStringLiteral("LocalDate"), h.LocalDate);
    b.AddIntegerField(QStringLiteral("ViesStatus"), static_cast<int>(h.ViesStatus));
    b.AddUnicodeStringField(QStringLiteral("ViesConsulationNr"), h.ViesConsulationNr);
    b.AddDateTimeField(QStringLiteral("ViesDate"), h.ViesDate);
    b.AddUnicodeStringField(QStringLiteral("ViesMessage"), h.ViesMessage.right(255));
  };
  if (h.ID > 0) {
    TUpdateQuery update(QStringLiteral("VATNumberCheckHistory"), db);
    fill(update);
    update.AddIntegerCondition(QStringLiteral("ID"), h.ID);
    ExecuteOnUpdateQuery(fModule, update.GetQueryText());
  } else {
    TInsertQuery insert(QStringLiteral("VATNumberCheckHistory"), db);
    fill(insert);
    ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
  }
  return true;
}

void TVATNumberStore::CopyVATNumberData(int OldCompID, int NewCompID) {
  TVATNumberList numbers;
  GetVATNumbers(OldCompID, &numbers);
  for (const auto& number : numbers) {
    TVATNumbersDueDateList dueDates;
    GetVATNumberDueDates(number->ID, dueDates);
    std::unique_ptr<TRefundPropertiesVATNumber> refund = GetVATNumberRefundProperties(number->ID);
    TVATNumbers copy;
    copy.Assign(number.get());
    copy.ID = -1;
    copy.CompanyID = NewCompID;
    const int newID = StoreVATNumber(copy);
    if (newID <= 0) throw Exception(QStringLiteral("The copy of VAT number %1 got no ID").arg(number->VATNumber));
    for (const auto& dueDate : dueDates) {
      dueDate->SetVATNumberID(newID);
      StoreVATNumberDueDate(dueDate.get());
    }
    if (refund->ID != -1) {
      refund->ID = -1;
      refund->VATNumberID = newID;
      WriteRefundProperties(*refund);
    }
  }
}

int TVATNumberStore::CopyCompanyVatNumbers(int CompId) {
  TCompanyRecordStore companies(fModule);
  TWarehouseTransaction transaction(fModule);
  std::unique_ptr<TCompanies> company = companies.GetCompany(CompId);
  company->ID = -1;
  company->Code += QStringLiteral(" -1");
  QString error;
  const int newID = companies.SaveCompany(*company, error);
  if (newID <= 0) return -1;  // nothing was written; the guard rolls back its own transaction
  TVATNumberList numbers;
  GetVATNumbers(CompId, &numbers);
  for (const auto& number : numbers) {
    TVATNumbers copy;
    copy.CompanyID = newID;
    copy.VATNumber = number->VATNumber;
    copy.Country = number->Country;
    copy.VATNumberType = number->VATNumberType;
    copy.VATReturnFrequency = number->VATReturnFrequency;
    copy.NameRepresentative = number->NameRepresentative;
    copy.AddressRepresentative = number->AddressRepresentative;
    copy.ZIPRepresentative = number->ZIPRepresentative;
    copy.CityRepresentative = number->CityRepresentative;
    copy.TaxNumber = number->TaxNumber;
    copy.StartDate = number->StartDate;
    copy.ExpiryDate = number->ExpiryDate;
    const int copyID = StoreVATNumber(copy);
    TVATNumbersDueDateList dueDates;
    GetVATNumberDueDates(number->ID, dueDates);
    for (const auto& dueDate : dueDates) {
      dueDate->SetVATNumberID(copyID);
      StoreVATNumberDueDate(dueDate.get());
    }
  }
  transaction.Commit();
  return newID;
}

const TCountryCollection& TVATNumberStore::GetVATNumberCountries(int CompId, TDateTime aDate) {
  TCountryCollection& countries = fModule.LastCountrySet_GetVATNumberCountries;
  if (CompId == fModule.LastCompID_GetVATNumberCountries && aDate == fModule.LastDate_GetVATNumberCountries)
    return countries;
  countries.Clear();
  fModule.LastCompID_GetVATNumberCountries = -1;
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Country FROM [VAT Numbers] WHERE ([Company ID] = ") + Int(CompId) +
                                 QStringLiteral(") AND ") + ValidOn(aDate, fModule.GetDatabaseType()));
  for (q.First(); !q.Eof(); q.Next()) countries.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
  fModule.LastCompID_GetVATNumberCountries = CompId;
  fModule.LastDate_GetVATNumberCountries = aDate;
  return countries;
}

void TVATNumberStore::GetListOfCountries(int UserID, TCountryCollection& CountryList) {
  CountryList.Clear();
  const QString users = TCompanyCombinationStore(fModule).GetExtraUserIDsSQL(UserID);
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT DISTINCT Country FROM [VAT Numbers] WHERE [Company ID] IN (") +
                                 users + QStringLiteral(") ORDER BY Country"));
  for (q.First(); !q.Eof(); q.Next()) {
    const TCountry country = CodeToCountry(q.Fields(0).AsString(), laNoCountry);
    if (country != laNoCountry) CountryList.AddIfNotContains(country);
  }
}

void TVATNumberStore::GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList,
                                                  bool OnlyShowRealVATNumber) {
  GetListOfAvailableCountries(UserID, CountryList, -1, OnlyShowRealVATNumber, ptVATReturn, nullptr);
}

void TVATNumberStore::GetListOfAvailableCountries(int UserID, TCountryCollection& CountryList,
                                                  TDateTime VATNumbersValidOnDate, bool OnlyShowRealVATNumber,
                                                  TPreviewType ReturnType, const TReportingCompany* ReportingCompany) {
  CountryList.Clear();
  const TDatabaseType db = fModule.GetDatabaseType();
  QString text = QStringLiteral("SELECT DISTINCT Country FROM [VAT Numbers] WHERE ");
  if (OnlyShowRealVATNumber)
    text += QStringLiteral("([Company ID] = ") + Int(UserID) + QStringLiteral(")");
  else
    text += QStringLiteral("([Company ID] IN (") + TCompanyCombinationStore(fModule).GetExtraUserIDsSQL(UserID) +
            QStringLiteral("))");
  if (VATNumbersValidOnDate > 0) text += QStringLiteral(" AND ") + ValidOn(VATNumbersValidOnDate, db);
  text += QStringLiteral(" ORDER BY Country");
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(text);
  for (q.First(); !q.Eof(); q.Next()) {
    const TCountry country = CodeToCountry(q.Fields(0).AsString(), laNoCountry);
    if (country == laNoCountry) continue;
    bool add = true;
    switch (ReturnType) {
      case ptIntrastat: add = IsEUMember(country, VATNumbersValidOnDate); break;
      case ptICListing:
      case ptLocalListing: add = IsEUMemberOrRegion(country, VATNumbersValidOnDate); break;
      case ptRefund:
        // Refunds are asked where the company holds a registration of type 1; without the
        // company no registration can be asked.
        add = ReportingCompany && ReportingCompany->GetVATNumber(country)->VATNumberType().trimmed() == QLatin1String("1");
        break;
      default: break;
    }
    if (add) CountryList.AddIfNotContains(country);
  }
}

bool TVATNumberStore::StoreVATNumberDueDate(const TVATNumbersDueDate* d) {
  if (!d) return false;
  const TDatabaseType db = fModule.GetDatabaseType();
  int existing = -1;
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q = read.Open(
        QStringLiteral("SELECT TOP 1 VATNumberDueDatesID FROM VATNumberDueDates WHERE (VATNumberID = ") +
        Int(d->VATNumberID()) + QStringLiteral(") AND (ReturnType = ") + Int(static_cast<int>(d->ReturnType())) +
        QStringLiteral(")"));
    if (!q.IsEmpty()) existing = q.Fields(0).AsInteger();
  }
  auto fill = [&](auto& b) {
    b.AddIntegerField(QStringLiteral("VATNumberID"), d->VATNumberID());
    b.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(d->ReturnType()));
    b.AddIntegerField(QStringLiteral("ReturnDay"), d->ReturnDay());
    b.AddIntegerField(QStringLiteral("ReturnPeriod"), static_cast<int>(d->ReturnPeriod()));
  };
  if (existing != -1) {
    TUpdateQuery update(QStringLiteral("VATNumberDueDates"), db);
    fill(update);
    update.AddIntegerCondition(QStringLiteral("VATNumberDueDatesID"), existing);
    ExecuteOnUpdateQuery(fModule, update.GetQueryText());
  } else {
    TInsertQuery insert(QStringLiteral("VATNumberDueDates"), db);
    fill(insert);
    ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
  }
  return true;
}

bool TVATNumberStore::StoreVATNumberDueDate(const TVATNumbersDueDateList& VATNumberDueDateList) {
  bool result = false;
  for (const auto& d : VATNumberDueDateList) result = StoreVATNumberDueDate(d.get());
  return result;
}

void TVATNumberStore::GetVATNumberDueDates(int VATNrID, TVATNumbersDueDateList& VATNumberDueDatesList) {
  VATNumberDueDatesList.clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ReturnType, ReturnDay, ReturnPeriod FROM VATNumberDueDates "
                                                "WHERE VATNumberID = ") +
                                 Int(VATNrID) + QStringLiteral(" ORDER BY ReturnType "));
  for (q.First(); !q.Eof(); q.Next()) {
    auto d = std::make_unique<TVATNumbersDueDate>();
    d->SetVATNumberID(VATNrID);
    d->SetReturnType(static_cast<TReturnType>(q.Fields(0).AsInteger()));
    d->SetReturnDay(q.Fields(1).AsInteger());
    d->SetReturnPeriod(static_cast<TReturnPeriod>(q.Fields(2).AsInteger()));
    VATNumberDueDatesList.push_back(std::move(d));
  }
}

template <typename TFrequency>
TFrequency TVATNumberStore::FrequencyOf(int VATNrID, TFrequency TVATNumbers::*Field, TFrequency None) {
  // A registration that does not exist has no frequency (not the first one of the kind).
  try {
    std::unique_ptr<TVATNumbers> number =
        ReadVATNumber(QStringLiteral("SELECT * FROM [VAT Numbers] WHERE [ID] = ") + Int(VATNrID));
    return number ? (*number).*Field : None;
  } catch (const Exception&) {
    return None;
  }
}

TVATNumberVATReturnFrequency TVATNumberStore::Get_VATNumber_VAT_Return_Frequency(int VATNrID) {
  return FrequencyOf(VATNrID, &TVATNumbers::VATReturnFrequency, vnvatfNone);
}

TVATNumberVATReturnFrequency TVATNumberStore::Get_VATNumber_VAT_Return_Frequency(int CompanyID, TCountry Country) {
  std::unique_ptr<TVATNumbers> number = GetVATNumber(CompanyID, Country);
  return Get_VATNumber_VAT_Return_Frequency(number ? number->ID : -1);
}

TVATNumberECListingFrequency TVATNumberStore::Get_VATNumber_EC_Return_Frequency(int VATNrID) {
  return FrequencyOf(VATNrID, &TVATNumbers::ECListingFrequency, vnecfNone);
}

TVATNumberECListingFrequency TVATNumberStore::Get_VATNumber_EC_Return_Frequency(int CompanyID, TCountry Country) {
  std::unique_ptr<TVATNumbers> number = GetVATNumber(CompanyID, Country);
  return Get_VATNumber_EC_Return_Frequency(number ? number->ID : -1);
}

void TVATNumberStore::AddDataSetFieldsToVATNumbersRefundProperties(TADOQuery& q, TRefundPropertiesVATNumber& r) {
  int i = 0;
  auto text = [&]() { return q.Fields(i++).AsString(); };
  r.ID = q.Fields(i++).AsInteger();
  r.VATNumberID = q.Fields(i++).AsInteger();
  r.Bank_IBAN = text();
  r.Bank_BIC = text();
  r.Bank_Currency = text();
  r.Bank_OwnerName = text();
  r.Bank_OwnerType = static_cast<TRefundVATNumberProperties_BankOwnerType>(q.Fields(i++).AsInteger());
  r.Business_Nace = text();
  r.Repres_Name = text();
  r.Repres_AddresStreet = text();
  r.Repres_Country = text();
  r.Repres_EMail = text();
  r.Repres_ID = text();
  r.Repres_IDCountry = text();
  r.Repres_IDTypeAuthorized = static_cast<TRefundVATNumberProperties_IDTypeAuthorized>(q.Fields(i++).AsInteger());
  r.Repres_IDDescr = text();
  r.Bank_Country = text();
  r.Repres_AddresNumber = text();
  r.Repres_AddresZip = text();
  r.Repres_AddresCity = text();
  r.Repres_Telephone = text();
  r.Repres_Fax = text();
  r.Bank_Name = text();
  r.Bank_Address = text();
}

std::unique_ptr<TRefundPropertiesVATNumber> TVATNumberStore::GetVATNumberRefundProperties(int VATNrID) {
  auto properties = std::make_unique<TRefundPropertiesVATNumber>();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT ID, VATNumberID, Bank_IBAN, Bank_BIC, Bank_Currency, Bank_OwnerName, Bank_OwnerType, "
                     "Business_Nace, Repres_Name, Repres_Addres, Repres_Country, Repres_EMail, Repres_ID, "
                     "Repres_IDCountry, Repres_IDTypeAuthorized, Repres_IDDescr, Bank_Country, Repres_Addres_Nr, "
                     "Repres_Addres_Zip, Repres_Addres_City, Repres_Telephone, Repres_Fax, Bank_Name, Bank_Address "
                     "FROM VATNumbersRefundProperties WHERE VATNumberID = ") +
      Int(VATNrID));
  if (!q.IsEmpty()) AddDataSetFieldsToVATNumbersRefundProperties(q, *properties);
  return properties;
}

void TVATNumberStore::WriteRefundProperties(const TRefundPropertiesVATNumber& r) {
  const TDatabaseType db = fModule.GetDatabaseType();
  if (r.ID == -1) {
    TInsertQuery insert(QStringLiteral("VATNumbersRefundProperties"), db);
    AddRefundColumns(insert, r);
    ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
  } else {
    TUpdateQuery update(QStringLiteral("VATNumbersRefundProperties"), db);
    AddRefundColumns(update, r);
    update.AddIntegerCondition(QStringLiteral("ID"), r.ID);
    ExecuteOnUpdateQuery(fModule, update.GetQueryText());
  }
}

bool TVATNumberStore::StoreVATNumberRefundProperties(const TRefundPropertiesVATNumber& aRefundPropertiesVATNumber) {
  try {
    WriteRefundProperties(aRefundPropertiesVATNumber);
    return true;
  } catch (const Exception&) {
    return false;
  }
}
