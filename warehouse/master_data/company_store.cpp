#include "warehouse/master_data/company_store.h"

#include "foundation/country_collection.h"
#include "foundation/eu_membership.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_locks.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace master_data;

namespace {

// The twelve fields of company data in the order they are read, stored and compared.
QStringList CompanyFields(IXMLCompanyData& c) {
  return {c.UserID(),    c.Name(), c.Address(), c.ZIP(),   c.City(),
          c.Country(),   c.Telephone(), c.Fax(), c.Email(), c.RegisterOfCommerce(),
          c.HouseNumber(), c.POBox()};
}

// The country under which a VAT registration of the company data is stored.
QString RegistrationCountry(IXMLCompanyData& company, IXMLCompanyData_VATNumber& item, int itemCount, TDateTime aDate) {
  const QString companyCountry = company.Country();
  QString code;
  const QString number = item.VATNumber();
  if (!item.VATNumberCountry().isEmpty())
    code = item.VATNumberCountry().trimmed();
  else if (number.size() >= 2 && CodeToCountry(number.left(2), laNoCountry) != laNoCountry)
    code = number.left(2);
  else if (itemCount == 1)
    code = companyCountry.isEmpty() ? QStringLiteral("  ")
                                    : CountryToReportingCode(CodeToCountry(companyCountry, laNoCountry));
  else
    code = QStringLiteral("  ");
  if (itemCount == 1 && code.isEmpty() && !IsEUMember(CodeToCountry(companyCountry, laNoCountry), aDate))
    code = companyCountry;
  return CountryToReportingCode(CodeToCountry(code, laNoCountry));
}

// The integer of a VAT-number type text, 0 for an empty one; a text that is no number raises.
int VATNumberTypeValue(const QString& text) { return text.isEmpty() ? 0 : StrToInt(text); }

// Whether storing the company data over the stored version would leave every column as it is:
// each field given equals the stored one, and each registration given has a stored row of its
// country whose columns already hold what the update would write. A registration of a new
// country, or one that the deletion of irrelevant registrations would remove, is a change.
bool StoredAsGiven(IXMLCompanyData& Stored, IXMLCompanyData& Given, bool DeleteIrrelevant, TDateTime aDate) {
  auto same = [](const QString& given, const QString& stored) { return given.isEmpty() || given == stored; };
  if (!same(Given.UserID(), Stored.UserID()) || !same(Given.Name(), Stored.Name()) ||
      !same(Given.Address(), Stored.Address()) || !same(Given.ZIP(), Stored.ZIP()) ||
      !same(Given.City(), Stored.City()) || !same(Given.Telephone(), Stored.Telephone()) ||
      !same(Given.Fax(), Stored.Fax()) || !same(Given.Email(), Stored.Email()) ||
      !same(Given.RegisterOfCommerce(), Stored.RegisterOfCommerce()) ||
      !same(Given.HouseNumber(), Stored.HouseNumber()) || !same(Given.POBox(), Stored.POBox()))
    return false;
  if (!Given.Country().isEmpty() &&
      CountryToReportingCode(CodeToCountry(Given.Country(), laNoCountry)) != Stored.Country())
    return false;
  const std::shared_ptr<IXMLCompanyData_VATNumberList> storedItems = Stored.VATNumber();
  std::vector<std::shared_ptr<IXMLCompanyData_VATNumber>> rows;
  for (int i = 0; i < storedItems->Count(); ++i) rows.push_back(storedItems->Items(i));
  std::vector<bool> named(rows.size(), false);
  std::vector<TCountry> updated;
  const std::shared_ptr<IXMLCompanyData_VATNumberList> items = Given.VATNumber();
  const int count = items->Count();
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<IXMLCompanyData_VATNumber> item = items->Items(i);
    const TCountry country = CodeToCountry(RegistrationCountry(Given, *item, count, aDate), laNoCountry);
    // A second registration of a country is inserted as a row of its own.
    if (std::find(updated.begin(), updated.end(), country) != updated.end()) return false;
    updated.push_back(country);
    // The update changes every stored row of the country.
    bool found = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      IXMLCompanyData_VATNumber& row = *rows[r];
      if (CodeToCountry(row.VATNumberCountry(), laNoCountry) != country) continue;
      found = true;
      named[r] = true;
      if (!same(item->VATNumber(), row.VATNumber()) ||
          QString::number(VATNumberTypeValue(item->VATNumberType())) != row.VATNumberType() ||
          !same(item->NameRepresentative().left(50), row.NameRepresentative()) ||
          !same(item->AddressRepresentative().left(50), row.AddressRepresentative()) ||
          !same(item->ZIPRepresentative().left(50), row.ZIPRepresentative()) ||
          !same(item->CityRepresentative().left(50), row.CityRepresentative()) ||
          !same(item->TaxNumber().left(100), row.TaxNumber()) ||
          !same(item->TaxNumberCountry().left(5), row.TaxNumberCountry()))
        return false;
    }
    if (!found) return false;
  }
  if (DeleteIrrelevant)
    for (const bool n : named)
      if (!n) return false;
  return true;
}

}  // namespace

int TCompanyStore::FindCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) {
  const QString code = TEngineWarehouseDataModule::PadCompanyCode(UserCode);
  if (code.trimmed().isEmpty()) return -1;
  const QString key = TEngineWarehouseDataModule::CompanyIDCacheKey(code, Namespace, aDate);
  const int cached = fModule.FindInCompanyIDCache(key);
  if (cached > 0) return cached;
  // While a document is judged, a code that is not found is not looked up again for each of its
  // lines: the answer stands until a company is written through this module.
  const bool inTransaction = fModule.EngineWarehouseConnection().InTransaction();
  const bool keep = fModule.DocumentAnswersKept && !inTransaction;
  const QString answer = QStringLiteral("companyid/") + key;
  if (keep) {
    const auto kept = fModule.DocumentAnswers.find(answer);
    if (kept != fModule.DocumentAnswers.end()) return kept->second.toInt();
  }
  const TDatabaseType db = fModule.GetDatabaseType();
  {
    // The versions of the code in their order of preference; those that report come first, and
    // only when there are none, the others. One statement reads both kinds; each keeps its order.
    std::vector<std::pair<int, TDateTime>> reporting, others;
    {
      TPooledQuery read(fModule);
      TWarehouseQuery& q = read.Open(
          QStringLiteral("SELECT ID, ActivationDate, ReporterType FROM Companies WHERE (Code = ") + Unicode(code, db) +
          QStringLiteral(") AND (ReporterType >= 0) AND ((NamespaceID = -1) OR (NamespaceID = ") + Int(Namespace) +
          QStringLiteral(")) ORDER BY ActivationDate DESC, ReporterType ASC, NamespaceID DESC, ID DESC"));
      for (q.First(); !q.Eof(); q.Next()) {
        const TADOField activation = q.Fields(1);
        (q.Fields(2).AsFloat() > 0 ? reporting : others)
            .emplace_back(q.Fields(0).AsInteger(), activation.IsNull() ? 0 : activation.AsDateTime());
      }
    }
    const auto& rows = reporting.empty() ? others : reporting;
    int id = -1;
    if (rows.size() == 1) {
      id = rows.front().first;
    } else if (!rows.empty()) {
      id = rows.back().first;  // no version applies yet: the oldest
      for (const auto& [rowID, activation] : rows) {
        if (activation <= aDate) {
          id = rowID;
          break;
        }
      }
    }
    // Inside a transaction the answer may be a row that is rolled back; it is cached only once
    // committed rows answer.
    if (!inTransaction) fModule.AddToCompanyIDCache(id, key);
    if (keep) fModule.DocumentAnswers[answer] = QString::number(id);
    return id;
  }
}

int TCompanyStore::GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) {
  try {
    return FindCompanyID(UserCode, aDate, Namespace);
  } catch (const Exception& e) {
    // A question the warehouse could not answer (another copy's lock, no room) is no unknown code.
    PassOnResourceFailure(e);
    return -1;
  }
}

int TCompanyStore::StoreCompany(const TReportingCompany* Company, TDateTime aDate, int NamespaceID,
                                bool deleteIrrelevantVATNumbers, bool IsReporter) {
  bool numbersLocked = false;
  for (;;) {
    bool needsNumbers = false;
    const int result = StoreCompanyOnce(Company, aDate, NamespaceID, deleteIrrelevantVATNumbers, IsReporter,
                                        numbersLocked, needsNumbers);
    if (!needsNumbers) return result;
    numbersLocked = true;
  }
}

int TCompanyStore::StoreCompanyOnce(const TReportingCompany* Company, TDateTime aDate, int NamespaceID,
                                    bool deleteIrrelevantVATNumbers, bool IsReporter, bool NumbersLocked,
                                    bool& NeedsNumbers) {
  if (!Company) return -1;
  const std::shared_ptr<IXMLCompanyData> node = Company->GetInterface();
  const QString userID = node->UserID();
  const QString padded = TEngineWarehouseDataModule::PadCompanyCode(userID);
  // Company data without a code could never be found again: nothing is stored for it.
  if (padded.trimmed().isEmpty()) return -1;
  const TDatabaseType db = fModule.GetDatabaseType();
  TWarehouseLocks locks;
  locks.Add(CompanyIdentity(userID));
  if (NumbersLocked) locks.Add(TLockIdentity(QStringLiteral("company numbers")));
  TWarehouseTransaction transaction(fModule, locks);

  int result = -1;
  int newVersion = -1;
  const int ID = FindCompanyID(userID, aDate, NamespaceID);  // a failed lookup must not make a second company
  if (CompanyIsReporter(ID)) {
    // A reporter is never changed; the code answers with it from now on, also where another copy
    // made it since this one last looked. Nothing was written: the transaction ends without a
    // commit, which leaves the file as it was, its state mark too (TADOConnection::FileStateMark).
    if (transaction.Owner()) NoteCompanyID(userID, aDate, NamespaceID, ID);
    return -1;
  }
  {
    int target = ID;
    bool changed = false;
    TReportingCompany storedVersion;
    if (ID != -1) {
      GetCompany(ID, &storedVersion);
      changed = !CompareCompany(storedVersion, *Company);
    }
    if (ID != -1 && !changed && !IsReporter &&
        StoredAsGiven(*storedVersion.GetInterface(), *node, deleteIrrelevantVATNumbers, aDate)) {
      // Stored exactly as given: there is nothing to write, and the transaction ends without a
      // commit, as above. The lookup read committed rows only, so its answer is kept like one
      // made outside a transaction.
      if (transaction.Owner()) NoteCompanyID(userID, aDate, NamespaceID, ID);
      return ID;
    }
    if (ID == -1 || changed) {
      // A new company, or a new version of it from the date on.
      TInsertQuery insert(QStringLiteral("Companies"), db);
      int explicitID = -1;
      if (db != dt_SqlServer) {
        // Rows made here are numbered from 10001 on; past that the database's identity counts on.
        if (TPooledQuery(fModule).ReadInteger(QStringLiteral("Select MAX(ID) From Companies")) < 10000) {
          // That number comes from the rows stored, which the lock of one code does not keep from
          // another copy: the first companies of a warehouse are made in turn. (The embedded
          // warehouse's transaction excludes every other.)
          if (db != dt_Access && transaction.Owner() && !NumbersLocked) {
            NeedsNumbers = true;
            return -1;
          }
          explicitID = 10001;
        }
      }
      if (explicitID > 0) insert.AddIntegerField(QStringLiteral("ID"), explicitID);
      insert.AddUnicodeStringField(QStringLiteral("Code"), userID);
      insert.AddUnicodeStringField(QStringLiteral("Name"), QStringLiteral(" "));
      insert.AddUnicodeStringField(QStringLiteral("ZIP"), QStringLiteral(" "));
      insert.AddUnicodeStringField(QStringLiteral("Country"), QStringLiteral(" "));
      if (aDate != 0) insert.AddDateField(QStringLiteral("ActivationDate"), aDate);
      insert.AddIntegerField(QStringLiteral("NamespaceID"), NamespaceID);
      ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
      target = explicitID > 0 ? explicitID : fModule.GetLastInsertedID(QStringLiteral("Companies"));
      if (changed) TVATNumberStore(fModule).CopyVATNumberData(ID, target);
      newVersion = target;
    }

    TUpdateQuery update(QStringLiteral("Companies"), db);
    auto set = [&](const char* column, const QString& value) {
      if (!value.isEmpty()) update.AddUnicodeStringField(QString::fromLatin1(column), value);
    };
    set("Code", userID);
    set("Name", node->Name());
    set("Address", node->Address());
    set("ZIP", node->ZIP());
    set("City", node->City());
    if (!node->Country().isEmpty())
      update.AddUnicodeStringField(QStringLiteral("Country"),
                                   CountryToReportingCode(CodeToCountry(node->Country(), laNoCountry)));
    set("Telephone", node->Telephone());
    set("Fax", node->Fax());
    set("Email", node->Email());
    set("Register of Commerce", node->RegisterOfCommerce());
    if (!node->HouseNumber().isEmpty()) update.AddStringField(QStringLiteral("HouseNumber"), node->HouseNumber());
    set("POBox", node->POBox());
    if (IsReporter) update.AddIntegerField(QStringLiteral("ReporterType"), 1);
    update.AddIntegerCondition(QStringLiteral("ID"), target);
    ExecuteOnUpdateQuery(fModule, update.GetQueryText());

    // The registrations: those of a stored country are updated, the others inserted.
    TCountryCollection stored;
    {
      TPooledQuery read(fModule);
      TWarehouseQuery& q =
          read.Open(QStringLiteral("SELECT Country FROM [VAT Numbers] WHERE [Company ID] = ") + Int(target));
      for (q.First(); !q.Eof(); q.Next()) stored.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
    }
    const std::shared_ptr<IXMLCompanyData_VATNumberList> items = node->VATNumber();
    const int count = items->Count();
    for (int i = 0; i < count; ++i) {
      const std::shared_ptr<IXMLCompanyData_VATNumber> item = items->Items(i);
      const QString code = RegistrationCountry(*node, *item, count, aDate);
      const TCountry country = CodeToCountry(code, laNoCountry);
      const QString number = item->VATNumber();
      auto addCut = [&](auto& b, const char* column, const QString& value, int length) {
        if (!value.isEmpty()) b.AddUnicodeStringField(QString::fromLatin1(column), value.left(length));
      };
      auto addDetails = [&](auto& b) {
        addCut(b, "Name Representative", item->NameRepresentative(), 50);
        addCut(b, "Address Representative", item->AddressRepresentative(), 50);
        addCut(b, "ZIP Representative", item->ZIPRepresentative(), 50);
        addCut(b, "City Representative", item->CityRepresentative(), 50);
        addCut(b, "TaxNumber", item->TaxNumber(), 100);
        addCut(b, "TaxNumberCountry", item->TaxNumberCountry(), 5);
      };
      if (stored.Contains(country, false)) {
        TUpdateQuery change(QStringLiteral("VAT Numbers"), db);
        if (!number.isEmpty()) change.AddUnicodeStringField(QStringLiteral("VAT Number"), number);
        change.AddIntegerField(QStringLiteral("VAT Number Type"), VATNumberTypeValue(item->VATNumberType()));
        addDetails(change);
        change.AddIntegerCondition(QStringLiteral("Company ID"), target);
        change.AddStringCondition(QStringLiteral("Country"), code);
        ExecuteOnUpdateQuery(fModule, change.GetQueryText());
        stored.Delete(country);
      } else {
        TInsertQuery add(QStringLiteral("VAT Numbers"), db);
        add.AddIntegerField(QStringLiteral("Company ID"), target);
        if (number.size() >= 2) add.AddUnicodeStringField(QStringLiteral("VAT Number"), number);
        add.AddStringField(QStringLiteral("Country"), code);
        add.AddIntegerField(QStringLiteral("VAT Number Type"), VATNumberTypeValue(item->VATNumberType()));
        addDetails(add);
        ExecuteOnUpdateQuery(fModule, add.GetQueryText());
      }
    }
    if (deleteIrrelevantVATNumbers) {
      for (TCountry left : stored.Countries())
        ExecuteOnUpdateQuery(fModule,
                             TQuery::FormatQuery(QStringLiteral("DELETE FROM [VAT Numbers] WHERE ([Company ID] = ") +
                                                     Int(target) + QStringLiteral(") AND (Country = ") +
                                                     Unicode(CountryToReportingCode(left), db) + QStringLiteral(")"),
                                                 db));
    }
    result = target;
  }
  transaction.Commit();

  // What the module remembers of the company is read afresh next time.
  if (result > 0) fModule.DocumentAnswers.clear();
  if (result > 0) {
    fModule.CompanyBuffer.erase(result);
    if (fModule.LastCompID_GetCompanyCountry == result) fModule.LastCompID_GetCompanyCountry = -1;
    fModule.LastCompID_GetVATNumberCountries = -1;
  }
  if (newVersion > 0 && transaction.Owner()) NoteCompanyID(userID, aDate, NamespaceID, newVersion);
  if (IsReporter && result > 0) fModule.CompanyIsReporterBuffer[result] = true;
  return result;
}

void TCompanyStore::NoteCompanyID(const QString& UserCode, TDateTime aDate, int Namespace, int ID) {
  fModule.AddToCompanyIDCache(
      ID, TEngineWarehouseDataModule::CompanyIDCacheKey(TEngineWarehouseDataModule::PadCompanyCode(UserCode), Namespace, aDate));
}

TLockIdentity TCompanyStore::CompanyIdentity(const QString& UserCode) {
  return TLockIdentity(QStringLiteral("company")).AddText(ltCompanyCode, TEngineWarehouseDataModule::PadCompanyCode(UserCode));
}

bool TCompanyStore::StoreCompanyDataDocument(const TCompanyDataDocument* Document) {
  if (!Document) return false;
  for (int i = 1; i <= Document->GetNumberOfCompanies(); ++i) StoreCompany(Document->GetCompany(i), 0, -1, false, false);
  return true;
}

void TCompanyStore::GetCompany(int ID, TReportingCompany* Company) {
  if (!Company) return;
  const std::shared_ptr<IXMLCompanyData> node = Company->GetInterface();
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q =
        read.Open(QStringLiteral("SELECT TOP 1 Code, Name, Address, ZIP, City, Country, Telephone, Fax, Email, [Register Of "
                                 "Commerce], HouseNumber, POBox FROM Companies WHERE (ID = ") +
                  Int(ID) + QStringLiteral(")"));
    QStringList v;
    if (q.IsEmpty()) {
      v = QStringList(12, QString());
      v[0] = v[1] = QString::number(ID);
    } else {
      for (int i = 0; i < 12; ++i) v << q.Fields(i).AsString();
    }
    node->SetUserID(v[0]);
    node->SetName(v[1]);
    node->SetAddress(v[2]);
    node->SetZIP(v[3]);
    node->SetCity(v[4]);
    node->SetCountry(v[5]);
    node->SetTelephone(v[6]);
    node->SetFax(v[7]);
    node->SetEmail(v[8]);
    node->SetRegisterOfCommerce(v[9]);
    node->SetHouseNumber(v[10]);
    node->SetPOBox(v[11]);
  }
  const std::shared_ptr<IXMLCompanyData_VATNumberList> items = node->VATNumber();
  items->Clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT [VAT Number], Country, [VAT Number Type], [Name Representative], [Address Representative], "
                     "[ZIP Representative], [City Representative], TaxNumber, TaxNumberCountry FROM [VAT Numbers] WHERE "
                     "([Company ID] = ") +
      Int(ID) + QStringLiteral(")"));
  for (q.First(); !q.Eof(); q.Next()) {
    const std::shared_ptr<IXMLCompanyData_VATNumber> item = items->Add();
    item->SetVATNumber(q.Fields(0).AsString());
    item->SetVATNumberCountry(q.Fields(1).AsString());
    item->SetVATNumberType(q.Fields(2).AsString());
    item->SetNameRepresentative(q.Fields(3).AsString());
    item->SetAddressRepresentative(q.Fields(4).AsString());
    item->SetZIPRepresentative(q.Fields(5).AsString());
    item->SetCityRepresentative(q.Fields(6).AsString());
    item->SetTaxNumber(q.Fields(7).AsString());
    item->SetTaxNumberCountry(q.Fields(8).AsString());
  }
}

bool TCompanyStore::CompareCompany(const TReportingCompany& Company1, const TReportingCompany& Company2) {
  const QStringList a = CompanyFields(*Company1.GetInterface());
  const QStringList b = CompanyFields(*Company2.GetInterface());
  for (int i = 0; i < a.size(); ++i)
    if (TEngineWarehouseDataModule::NormalizeCompanyText(a[i]) != TEngineWarehouseDataModule::NormalizeCompanyText(b[i]))
      return false;
  return true;
}

bool TCompanyStore::CompanyIsReporter(int ID) {
  const auto cached = fModule.CompanyIsReporterBuffer.find(ID);
  if (cached != fModule.CompanyIsReporterBuffer.end()) return cached->second;
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT TOP 1 ReporterType FROM Companies WHERE ID = ") + Int(ID));
  bool reporter = false;
  try {
    reporter = !q.IsEmpty() && q.Fields(0).AsInteger() > 0;
  } catch (const Exception&) {
    reporter = false;
  }
  fModule.CompanyIsReporterBuffer[ID] = reporter;
  return reporter;
}
