/*
 * Turns rows of the Companies table into TCompanies records and back, and answers single questions
 * about a company with short SELECT statements. Whole rows are read through
 * AddDataSetFieldsToTCompanies and written through AddCompanyColumns, so a new column usually
 * concerns both. The store keeps no data of its own: what is remembered between calls lies in the
 * caches of the data module, which TCompanyStore uses as well. Code that changes rows must
 * therefore drop the matching entries, as SaveCompany does for one company and the deletes do
 * through ForgetCachedCompanies, or later questions get the old data.
 */
#include "warehouse/master_data/company_record_store.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

using namespace master_data;

namespace {

// The text of a column that may be missing from the row (empty then, and when reading fails).
QString OptionalText(TADOQuery& q, const QString& column) {
  const TADOField f = q.FindField(column);
  return f.IsValid() ? f.AsString() : QString();
}

// Calls read(field) when the row has the column; reading failures leave the default.
template <typename Read>
void WhenColumnExists(TADOQuery& q, const QString& column, Read read) {
  // The target must hold its default before this is called, because a missing column and a failing
  // read both leave it untouched and nothing is reported.
  const TADOField f = q.FindField(column);
  if (!f.IsValid()) return;
  try {
    read(f);
  } catch (const Exception&) {
  }
}

// The columns of a company row as InsertCompanyRow and UpdateCompanyRow write them.
template <typename Builder>
void AddCompanyColumns(Builder& b, const TCompanies& c) {
  // The ID is left out on purpose of both statements: an insert lets the database number the row,
  // and an update uses the ID as its condition. Both builders get the same list, so inserted and
  // updated rows cannot drift apart in their columns.
  b.AddUnicodeStringField(QStringLiteral("Code"), c.Code);
  b.AddUnicodeStringField(QStringLiteral("Name"), c.Name);
  b.AddUnicodeStringField(QStringLiteral("Responsible"), c.Responsible);
  b.AddUnicodeStringField(QStringLiteral("Address"), c.Address);
  b.AddStringField(QStringLiteral("HouseNumber"), c.HouseNumber);
  b.AddUnicodeStringField(QStringLiteral("ZIP"), c.ZIP);
  b.AddUnicodeStringField(QStringLiteral("City"), c.City);
  b.AddUnicodeStringField(QStringLiteral("Country"), c.Country);
  b.AddUnicodeStringField(QStringLiteral("Telephone"), c.Telephone);
  b.AddUnicodeStringField(QStringLiteral("Fax"), c.Fax);
  b.AddUnicodeStringField(QStringLiteral("Email"), c.Email);
  b.AddUnicodeStringField(QStringLiteral("Register of Commerce"), c.RegisterOfCommerce);
  b.AddIntegerField(QStringLiteral("ReporterType"), static_cast<int>(c.ReporterType()));
  b.AddUnicodeStringField(QStringLiteral("POBox"), c.POBox);
  b.AddIntegerField(QStringLiteral("BookYearStartDay"), c.BookYearStartDay());
  b.AddIntegerField(QStringLiteral("BookYearStartMonth"), c.BookYearStartMonth());
  b.AddIntegerField(QStringLiteral("ClosingDay"), c.ClosingDay);
  // Without a date the column is not named at all: an update then leaves the stored ActivationDate
  // as it is, and an insert leaves it to the database.
  if (c.ActivationDate > 0) b.AddDateField(QStringLiteral("ActivationDate"), c.ActivationDate);
  b.AddIntegerField(QStringLiteral("NamespaceID"), c.NamespaceID);
  b.AddIntegerField(QStringLiteral("OperatesInVATGroup"), c.OperatesInVATGroup());
  b.AddIntegerField(QStringLiteral("CurrencyPriority"), c.CurrencyPriority);
  b.AddIntegerField(QStringLiteral("UseFirstCurrencyIfValid"), c.UseFirstCurrencyIfValid);
  // The country is stored as its reporting code, not as the number of the enum;
  // AddDataSetFieldsToTCompanies turns the code back with CodeToCountry.
  b.AddUnicodeStringField(QStringLiteral("OptedForMossInCountry"), CountryToReportingCode(c.OptedForMossInCountry));
}

// The statement that reads the columns of a company's registration in a country.
QString RegistrationStatement(const QString& Columns, int CompanyID, TCountry Country, TDatabaseType db) {
  // Columns is pasted in as it stands, so callers pass fixed column lists, and its order decides
  // the positions they read by. The country is compared as a reporting code, the form in which
  // TCompanyStore writes it. No ORDER BY is given: if a company has two rows for one country, the
  // database decides which one is returned.
  return QStringLiteral("SELECT TOP 1 ") + Columns + QStringLiteral(" FROM [VAT Numbers] WHERE ([Company ID] = ") +
         Int(CompanyID) + QStringLiteral(") AND (Country = ") + Unicode(CountryToReportingCode(Country), db) +
         QStringLiteral(")");
}

}  // namespace

// Columns fetched with FieldByName are expected in every result, while those fetched with
// OptionalText, WhenColumnExists or FindField may be absent from it. Each setting handled by
// WhenColumnExists gets its default first and is then overwritten if the column can be read.
void TCompanyRecordStore::AddDataSetFieldsToTCompanies(TADOQuery& q, TCompanies* Comp) {
  if (!Comp) return;
  const TDatabaseType db = fModule.GetDatabaseType();
  TCompanies& c = *Comp;
  c.ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
  c.Code = q.FieldByName(QStringLiteral("Code")).AsString();
  c.Name = q.FieldByName(QStringLiteral("Name")).AsString();
  c.Responsible.clear();
  WhenColumnExists(q, QStringLiteral("Responsible"), [&](const TADOField& f) { c.Responsible = f.AsString(); });
  c.Address = q.FieldByName(QStringLiteral("Address")).AsString();
  c.HouseNumber = OptionalText(q, QStringLiteral("HouseNumber"));
  c.ZIP = q.FieldByName(QStringLiteral("ZIP")).AsString();
  c.City = q.FieldByName(QStringLiteral("City")).AsString();
  c.Country = q.FieldByName(QStringLiteral("Country")).AsString();
  c.Telephone = q.FieldByName(QStringLiteral("Telephone")).AsString();
  c.Fax = q.FieldByName(QStringLiteral("Fax")).AsString();
  c.Email = q.FieldByName(QStringLiteral("Email")).AsString();
  c.RegisterOfCommerce =
      q.FieldByName(TQueryField::FormatDataSetFieldName(QStringLiteral("Register Of Commerce"), db)).AsString();
  const TADOField reporterType = q.FindField(TQueryField::FormatDataSetFieldName(QStringLiteral("ReporterType"), db));
  // Without a ReporterType column the ID decides: a company with ID 42 becomes ctReporter, one
  // with ID 250 becomes ctNormal.
  if (reporterType.IsValid())
    c.SetReporterType(reporterType.AsInteger());
  else
    c.SetReporterType(c.ID >= 100 ? ctNormal : ctReporter);
  c.POBox = OptionalText(q, QStringLiteral("POBox"));
  // With the month below, the book year starts on 1 January unless the row says otherwise.
  c.SetBookYearStartDay(1);
  WhenColumnExists(q, QStringLiteral("BookYearStartDay"), [&](const TADOField& f) { c.SetBookYearStartDay(f.AsInteger()); });
  c.SetBookYearStartMonth(1);
  WhenColumnExists(q, QStringLiteral("BookYearStartMonth"),
                   [&](const TADOField& f) { c.SetBookYearStartMonth(f.AsInteger()); });
  c.ClosingDay = 0;
  WhenColumnExists(q, QStringLiteral("ClosingDay"), [&](const TADOField& f) { c.ClosingDay = f.AsInteger(); });
  c.SetOperatesInVATGroup(0);
  WhenColumnExists(q, QStringLiteral("OperatesInVATGroup"),
                   [&](const TADOField& f) { c.SetOperatesInVATGroup(f.AsInteger()); });
  c.CurrencyPriority = 3;
  WhenColumnExists(q, QStringLiteral("CurrencyPriority"), [&](const TADOField& f) { c.CurrencyPriority = f.AsInteger(); });
  c.UseFirstCurrencyIfValid = 1;
  WhenColumnExists(q, QStringLiteral("UseFirstCurrencyIfValid"), [&](const TADOField& f) {
    // A null counts as not set and keeps the 1 assigned above, so the column can exist without a
    // choice having been made in the row.
    if (!f.IsNull()) c.UseFirstCurrencyIfValid = f.AsInteger();
  });
  // No country is the answer for a missing column and also for a code that CodeToCountry does not
  // know, since laNoCountry is passed as its fallback.
  c.OptedForMossInCountry = laNoCountry;
  WhenColumnExists(q, QStringLiteral("OptedForMossInCountry"),
                   [&](const TADOField& f) { c.OptedForMossInCountry = CodeToCountry(f.AsString(), laNoCountry); });
}

void TCompanyRecordStore::ReadCompanies(const QString& Statement, TCompaniesList& List) {
  // The list is emptied before the statement runs, so a statement that raises leaves an empty list
  // and not the previous companies.
  List.clear();
  TPooledQuery read(fModule);
  // q is only a reference obtained from read, so read has to stay alive for the whole loop.
  TWarehouseQuery& q = read.Open(Statement);
  for (q.First(); !q.Eof(); q.Next()) {
    // Each row gets a new record, which the list owns from the push_back on; a row that raises
    // while being read is not added, but the rows before it stay in the list.
    auto company = std::make_unique<TCompanies>();
    AddDataSetFieldsToTCompanies(q, company.get());
    List.push_back(std::move(company));
  }
}

void TCompanyRecordStore::GetCompanies(TCompaniesList* CompaniesObjectList) {
  if (!CompaniesObjectList) return;
  // Below version 73 the reporters are recognised by their ID range, from 73 on by ReporterType.
  // Version 72 thus asks for [ID] <= 100 and version 73 for [ReporterType] > 0, which leaves out
  // rows where the type is null.
  const QString text = StartDatabaseVersion < 73
                           ? QStringLiteral("SELECT * FROM [Companies] WHERE [ID] <= 100 ORDER BY Code")
                           : QStringLiteral("SELECT * FROM [Companies] WHERE [ReporterType] > 0 ORDER BY Code");
  ReadCompanies(text, *CompaniesObjectList);
}

void TCompanyRecordStore::GetNoneReportingCompanies(const QString& FindCompanyName, TCompaniesList* CompaniesObjectList) {
  if (!CompaniesObjectList) return;
  const TDatabaseType db = fModule.GetDatabaseType();
  // A null ReporterType does not equal 0 in SQL, so such rows are not listed here, although
  // DeleteNonReporterCompanies does count them as non-reporters.
  QString text = QStringLiteral("SELECT * FROM [Companies] WHERE ([ReporterType] = 0)");
  if (!FindCompanyName.isEmpty()) {
    // The formatted pattern is the complete right-hand side of LIKE for this database type;
    // nothing is quoted or escaped afterwards.
    const QString pattern = TQueryField::FormatQuerySearchFieldWildcards(FindCompanyName, db);
    // The three comparisons need the parentheses around them. AND binds tighter than OR, so
    // without them a reporter whose code or responsible person matches would be listed too.
    text += QStringLiteral(" AND (([Name] LIKE ") + pattern + QStringLiteral(") OR ([Code] LIKE ") + pattern +
            QStringLiteral(") OR ([Responsible] LIKE ") + pattern + QStringLiteral("))");
  }
  text += QStringLiteral(" ORDER BY Code");
  ReadCompanies(text, *CompaniesObjectList);
}

// The caller gets a record of its own and not a pointer into the buffer, so it stays valid when
// the entry is erased. The result is never null; an unknown company is recognised by ID 0.
std::unique_ptr<TCompanies> TCompanyRecordStore::GetCompany(int ID) {
  auto company = std::make_unique<TCompanies>();
  const auto cached = fModule.CompanyBuffer.find(ID);
  if (cached != fModule.CompanyBuffer.end()) {
    company->Assign(&cached->second);
    return company;
  }
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT * FROM [Companies] WHERE [ID] = ") + Int(ID));
  if (q.IsEmpty()) {
    company->ID = 0;  // no such company: ID 0 and empty texts
    return company;   // and nothing is kept, so that a later row of that ID is read afresh
  }
  AddDataSetFieldsToTCompanies(q, company.get());
  // Stored only after the row has been read completely, so a read that raises leaves no
  // half-filled entry. From here on the entry answers for this ID until it is erased, whatever
  // happens to the row.
  fModule.CompanyBuffer[ID] = *company;
  return company;
}

// Reads the database each time and leaves the buffer alone. When several companies carry the
// number, the first row returned is used, and the statement sets no order among them.
std::unique_ptr<TCompanies> TCompanyRecordStore::GetCompany(const QString& VATNumber) {
  TPooledQuery read(fModule);
  // Only Companies.* is selected, so the joined registration adds no columns of its own to those
  // the record is filled from.
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Companies.* FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = [VAT Numbers].[Company "
                     "ID] WHERE [VAT Numbers].[VAT Number] = ") +
      Unicode(VATNumber, fModule.GetDatabaseType()));
  // Unlike the overload by ID, this one returns null for an unknown company, so the caller has to
  // test the result before using it.
  if (q.IsEmpty()) return nullptr;
  auto company = std::make_unique<TCompanies>();
  AddDataSetFieldsToTCompanies(q, company.get());
  return company;
}

// Works on the record alone, without the database. The maxima are inclusive: a code of 50 passes
// and one of 51 is refused. Lengths are those of QString::size(), which counts UTF-16 units, so a
// character outside the basic plane counts as two.
bool TCompanyRecordStore::CheckCompanyFieldLengths(const TCompanies& Company, QString& Msg) {
  struct TLimit {
    // A reference into Company, so the tables copy no field values and must not outlive the
    // record.
    const QString& value;
    int max;
    const char* message;
  };
  // The limits stand in two tables because the country is checked between them; with several bad
  // fields, this order decides which message the user gets.
  const TLimit before[] = {
      {Company.Code, 50, "Company Code is too long, max 50 characters"},
      {Company.Name, 200, "Company Name is too long, max 200 characters"},
      {Company.Address, 200, "Company Address is too long, max 200 characters"},
      {Company.ZIP, 50, "Company Zip is too long, max 50 characters"},
      {Company.City, 200, "Company City is too long, max 200 characters"},
  };
  const TLimit after[] = {
      {Company.Telephone, 50, "Company Telephone is too long, max 50 characters"},
      {Company.Fax, 50, "Company Fax is too long, max 50 characters"},
      {Company.Email, 255, "Company E-mail is too long, max 255 characters"},
      {Company.RegisterOfCommerce, 50, "Company Register Of Commerce is too long, max 50 characters"},
      {Company.HouseNumber, 250, "Company HouseNumber is too long, max 250 characters"},
      {Company.POBox, 50, "Company PO Box is too long, max 50 characters"},
      {Company.Responsible, 150, "Company Responsible is too long, max 150 characters"},
  };
  Msg.clear();
  for (const TLimit& l : before) {
    if (l.value.size() > l.max) {
      Msg = QString::fromLatin1(l.message);
      return false;
    }
  }
  // An empty country is accepted. Otherwise the length must be 2 to 4: "NL" passes, while "N" and
  // a text of five characters are refused. Whether the code names a known country is not checked
  // here.
  const int country = static_cast<int>(Company.Country.size());
  if (country != 0 && (country < 2 || country > 4)) {
    Msg = QStringLiteral("Company Country is invalid, must be 2, 3 or 4 digits");
    return false;
  }
  for (const TLimit& l : after) {
    if (l.value.size() > l.max) {
      Msg = QString::fromLatin1(l.message);
      return false;
    }
  }
  return true;
}

// The lengths are checked first, so a refused record changes neither the database nor the caches.
int TCompanyRecordStore::SaveCompany(TCompanies& Company, QString& ErrorMessage) {
  ErrorMessage.clear();
  if (!CheckCompanyFieldLengths(Company, ErrorMessage)) return -1;
  // A company written while a document is judged may answer a lookup of the document anew.
  fModule.DocumentAnswers.clear();
  // A record with ID 0, such as GetCompany returns for an unknown ID, takes the insert path below;
  // one with ID 10001 updates that row.
  if (Company.ID > 0) {
    fModule.CompanyBuffer.erase(Company.ID);
    // GetCompanyCountry compares nothing but the ID, so without this reset it would go on
    // returning the country from before the update.
    if (fModule.LastCompID_GetCompanyCountry == Company.ID) fModule.LastCompID_GetCompanyCountry = -1;
    UpdateCompanyRow(Company);
    return Company.ID;
  }
  // The condition is evaluated first, so Company.ID is already the new one when it is returned.
  return InsertCompanyRow(Company, &ErrorMessage) ? Company.ID : -1;
}

bool TCompanyRecordStore::InsertCompanyRow(TCompanies& Company, QString* ErrorMessage) {
  // The new row's ID is the identity the database gives it on this connection, so that two
  // programs adding companies at once never compute the same ID.
  try {
    // The statement is built before the transaction begins, so an error in building it leaves no
    // transaction to undo.
    TInsertQuery insert(QStringLiteral("Companies"), fModule.GetDatabaseType());
    AddCompanyColumns(insert, Company);
    TWarehouseTransaction transaction(fModule);
    ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
    // The ID has to be asked for right after the insert and on the same connection; another insert
    // in between could change the answer.
    const int id = fModule.GetLastInsertedID(QStringLiteral("Companies"));
    transaction.Commit();
    // Set only after the commit: when anything before it raises, the record keeps its old ID and
    // can be saved again as a new company.
    Company.ID = id;
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to insert company ") + Company.Code + QStringLiteral(": ") + e.Message());
    if (ErrorMessage) *ErrorMessage = e.Message();
    return false;
  }
}

// Passes on the record's present values whether they changed or not, so the record should be
// filled completely beforehand. The caches are not touched here; SaveCompany clears them before
// calling, and a direct caller has to do the same.
void TCompanyRecordStore::UpdateCompanyRow(const TCompanies& Company) {
  TUpdateQuery update(QStringLiteral("Companies"), fModule.GetDatabaseType());
  AddCompanyColumns(update, Company);
  update.AddIntegerCondition(QStringLiteral("ID"), Company.ID);
  ExecuteOnUpdateQuery(fModule, update.GetQueryText());
}

// The answer holds only for the moment of the question: nothing is reserved, so another program
// can still add the code before the caller does.
bool TCompanyRecordStore::checkIfCompanyCodeIsUnique(const QString& CompCode) {
  try {
    TPooledQuery read(fModule);
    // Only the code asked for is trimmed: " AB " is looked up as "AB".
    return read.Open(QStringLiteral("SELECT ID FROM Companies WHERE Code = ") +
                     Unicode(CompCode.trimmed(), fModule.GetDatabaseType()))
        .IsEmpty();
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return true;
  }
}

bool TCompanyRecordStore::CheckIfThereAreCompaniesInTheDB() {
  return TPooledQuery(fModule).ReadInteger(QStringLiteral("SELECT COUNT(ReporterType) FROM Companies WHERE ReporterType > 0")) > 0;
}

// Drops everything and not just one company. The ID cache is keyed by code, namespace and date, so
// the entries of a given ID cannot be picked out by that ID.
void TCompanyRecordStore::ForgetCachedCompanies() {
  fModule.DocumentAnswers.clear();
  fModule.CompanyBuffer.clear();
  fModule.CompanyIsReporterBuffer.clear();
  fModule.ClearCompanyIDCache();
  // The remembered country itself may stay, because it is used only when the ID beside it matches
  // the one asked for.
  fModule.LastCompID_GetCompanyCountry = -1;
  fModule.LastCompID_GetVATNumberCountries = -1;
}

// No transaction is opened here, so a caller that needs all three deletes or none has to hold one
// around the call. The result is always true; a failure shows only as an exception.
bool TCompanyRecordStore::DeleteCompanie(int ID) {
  ForgetCachedCompanies();
  TPooledQuery run(fModule);
  run.Execute(QStringLiteral("DELETE FROM [Companies] WHERE [ID]=") + Int(ID));
  run.Execute(QStringLiteral("DELETE FROM [VAT Numbers] WHERE [Company ID]=") + Int(ID));
  // Announced before the rows are deleted, so the change is noted even if the delete then raises.
  NoteReportingCombinationsChanged();
  run.Execute(QStringLiteral("DELETE FROM [ReportingCombinations] WHERE [UserID]=") + Int(ID));
  return true;
}

bool TCompanyRecordStore::DeleteReporterCompanies(bool DeleteAll) {
  ForgetCachedCompanies();
  TPooledQuery run(fModule);
  // DeleteAll empties both tables, including the companies that are not reporters.
  if (DeleteAll) {
    run.Execute(QStringLiteral("DELETE FROM [VAT Numbers]"));
    run.Execute(QStringLiteral("DELETE FROM Companies"));
  } else {
    // The registrations go first because the subselect finds them through the company rows; in the
    // opposite order it would find no reporters and leave their registrations behind.
    run.Execute(QStringLiteral(
        "DELETE FROM [VAT Numbers] WHERE [Company ID] IN (SELECT ID FROM Companies WHERE ReporterType > 0)"));
    run.Execute(QStringLiteral("DELETE FROM Companies WHERE ReporterType > 0"));
  }
  return true;
}

bool TCompanyRecordStore::DeleteNonReporterCompanies() {
  ForgetCachedCompanies();
  TPooledQuery run(fModule);
  // Null is tested separately because it never equals 0 in SQL. Here too the registrations must go
  // before the companies that identify them.
  run.Execute(QStringLiteral("DELETE FROM [VAT Numbers] WHERE [Company ID] IN (SELECT ID FROM Companies WHERE "
                             "((ReporterType = 0) OR (ReporterType IS NULL)))"));
  run.Execute(QStringLiteral("DELETE FROM Companies WHERE ((ReporterType = 0) OR (ReporterType IS NULL))"));
  return true;
}

bool TCompanyRecordStore::UpgradeCompanyToReporter(const QString& CompanyCode) {
  // The module's caches may hold the company as a supplier; the next questions read it afresh.
  ForgetCachedCompanies();
  // The code is compared as given, without trimming or padding, and the result does not tell
  // whether any row had it.
  TPooledQuery(fModule).Execute(QStringLiteral("UPDATE Companies SET ReporterType = 1 WHERE Code = ") +
                                Unicode(CompanyCode, fModule.GetDatabaseType()));
  return true;
}

QString TCompanyRecordStore::GetCompanyName(const QString& CompanyVATNumber) {
  return TPooledQuery(fModule)
      .ReadText(QStringLiteral("SELECT TOP 1 Companies.Name FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = "
                           "[VAT Numbers].[Company ID] WHERE [VAT Numbers].[VAT Number] = ") +
            Unicode(CompanyVATNumber, fModule.GetDatabaseType()));
}

// Goes by the number used on stored invoices and not by the registrations, so it can name a
// supplier whose number is missing from [VAT Numbers], where GetCompanyName finds nothing.
QString TCompanyRecordStore::GetSupplierName(const QString& CompanyVATNumber) {
  return TPooledQuery(fModule)
      .ReadText(QStringLiteral("SELECT TOP 1 Companies.Name FROM Companies INNER JOIN [Invoice Properties] ON Companies.ID = "
                           "[Invoice Properties].[Supplier ID] WHERE [Invoice Properties].[VAT Number Used By Supplier] = ") +
            Unicode(CompanyVATNumber, fModule.GetDatabaseType()));
}

TCountry TCompanyRecordStore::GetCompanyCountry(int ID) {
  // Only the last company is remembered: asking for 5, 5 and 7 reads the database twice, and
  // asking for 5 again reads it a third time.
  if (ID == fModule.LastCompID_GetCompanyCountry) return fModule.LastCountry_GetCompanyCountry;
  const QString code = TPooledQuery(fModule).ReadText(QStringLiteral("Select TOP 1 Country From [Companies] where [ID] = ") + Int(ID));
  // ID and country are replaced together and only after the read, so a read that raises leaves the
  // former pair intact. An unknown company is remembered too, with laNoCountry.
  fModule.LastCompID_GetCompanyCountry = ID;
  fModule.LastCountry_GetCompanyCountry = CodeToCountry(code, laNoCountry);
  return fModule.LastCountry_GetCompanyCountry;
}

QString TCompanyRecordStore::GetCompanyVATNumber(int ID, TCountry Country) {
  return TPooledQuery(fModule).ReadText(
      RegistrationStatement(QStringLiteral("[VAT Number]"), ID, Country, fModule.GetDatabaseType()));
}

bool TCompanyRecordStore::GetCompanyTaxNumberDetails(int CompId, TCountry Country, QString& TaxNr,
                                                     QString& TaxCountry) {
  const TDatabaseType db = fModule.GetDatabaseType();
  TaxNr.clear();
  TaxCountry.clear();
  TPooledQuery read(fModule);
  // Opening stands outside the try, so a statement that fails raises to the caller; only trouble
  // in reading the two fields becomes the result True.
  TWarehouseQuery& q = read.Open(RegistrationStatement(QStringLiteral("TaxNumber, TaxNumberCountry"), CompId, Country, db));
  try {
    TaxNr = q.FieldByName(QStringLiteral("TaxNumber")).AsString();
    // If this read fails, TaxNr may already be filled while TaxCountry is still empty, so the
    // texts should not be used when the result is True.
    TaxCountry = q.FieldByName(QStringLiteral("TaxNumberCountry")).AsString();
    return false;
  } catch (const Exception&) {
    return true;
  }
}

void TCompanyRecordStore::GetCompanyRegistrationNumbers(int CompId, TCountry Country, QString& VATNumber,
                                                        QString& TaxNr) {
  const TDatabaseType db = fModule.GetDatabaseType();
  VATNumber.clear();
  TaxNr.clear();
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(RegistrationStatement(QStringLiteral("[VAT Number], TaxNumber"), CompId, Country, db));
  if (q.IsEmpty()) return;
  // Read by position, so these two lines must follow the order of the column list passed to
  // RegistrationStatement.
  VATNumber = q.Fields(0).AsString();
  TaxNr = q.Fields(1).AsString();
}

bool TCompanyRecordStore::CompanyHasDataForPeriod(int CompanyID, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = fModule.GetDatabaseType();
  // One condition serves both tables, as each has a [Transaction Date] column. Both bounds are
  // inclusive.
  const QString period = QStringLiteral(" AND ([Transaction Date] >= ") + DateLiteral(StartDate, db) +
                         QStringLiteral(") AND ([Transaction Date] <= ") + DateLiteral(EndDate, db) + QStringLiteral(")");
  {
    // The inner block gives this query back before GetCompany below may open one of its own.
    TPooledQuery read(fModule);
    if (!read.Open(QStringLiteral("SELECT TOP 1 ID FROM Documents WHERE ([User ID] = ") + Int(CompanyID) +
                   QStringLiteral(")") + period)
             .IsEmpty())
      return true;
  }
  // The error log names its partner by code and not by ID, hence the detour through the record.
  // GetCompany by ID never returns null, so the result can be dereferenced directly.
  const QString code = GetCompany(CompanyID)->Code;
  TPooledQuery read(fModule);
  return !read
              .Open(QStringLiteral("SELECT TOP 1 ID FROM [Error Log] WHERE ([Partner ID] = ") + Unicode(code, db) +
                    QStringLiteral(")") + period)
              .IsEmpty();
}

bool TCompanyRecordStore::CheckDoubleSupplierInvoiceNumber(const QString& SupplierCode, const QString& InvoiceNumber,
                                                           TDateTime InvoiceDate, TDateTime StartDate,
                                                           TDateTime EndDate) {
  // Without a supplier or a number there is nothing to compare, so invoices lacking either are
  // never reported as double.
  if (SupplierCode.isEmpty() || InvoiceNumber.isEmpty()) return false;
  const TDatabaseType db = fModule.GetDatabaseType();
  try {
    TPooledQuery read(fModule);
    // The supplier is matched by code and not by ID, so invoices booked under any stored version
    // of that code are found. The invoice date must match exactly, while the period limits the
    // transaction date: invoice "F-17" of 3 February counts for January to March only if its
    // document was also booked in those months.
    return !read
                .Open(QStringLiteral("SELECT TOP 1 Documents.ID FROM (Documents INNER JOIN [Invoice Properties] ON "
                                     "Documents.ID = [Invoice Properties].[Document ID]) INNER JOIN Companies ON "
                                     "[Invoice Properties].[Supplier ID] = Companies.ID WHERE (Companies.Code = ") +
                      Unicode(SupplierCode, db) + QStringLiteral(") AND ([Invoice Properties].SupplierInvoiceNumber = ") +
                      Unicode(InvoiceNumber, db) + QStringLiteral(") AND ([Invoice Properties].[Invoice Date] = ") +
                      DateLiteral(InvoiceDate, db) + QStringLiteral(") AND (Documents.[Transaction Date] >= ") +
                      DateLiteral(StartDate, db) + QStringLiteral(") AND (Documents.[Transaction Date] <= ") +
                      DateLiteral(EndDate, db) + QStringLiteral(")"))
                .IsEmpty();
  } catch (const Exception& e) {
    // A question the warehouse could not answer (another copy's lock, no room) is no answer.
    PassOnResourceFailure(e);
    return false;
  }
}

// Goes through the company buffer, so repeated questions about one company need no further query;
// any setting other than 1 counts as no.
bool TCompanyRecordStore::OperatesInVATGroup(int UserID) { return GetCompany(UserID)->OperatesInVATGroup() == 1; }
