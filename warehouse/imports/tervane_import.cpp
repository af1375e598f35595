/*
 * Copies customers and suppliers from an Access file into the warehouse in two phases. The first
 * reads both tables into a list of TImportedCompany and notes each row that cannot be used in
 * fProblems, without writing to the warehouse. If there is any problem, the user sees them all and
 * the import ends. Otherwise the second phase saves company, VAT registration and, where present,
 * refund properties in that order, because each record needs the ID of the one before. One
 * transaction spans the second phase, and a failed save raises before its commit.
 */
#include "warehouse/imports/tervane_import.h"

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/refund_properties_vat_number.h"
#include "foundation/text_utils.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Works on its own copy of the text: "BE 0123.456-789" becomes "BE0123456789".
QString WithoutSeparators(QString Text) {
  RemoveChar(Text, u' ');
  RemoveChar(Text, u'.');
  RemoveChar(Text, u'-');
  return Text;
}

// Puts a visible placeholder in address fields that the source leaves empty. Blanks are not
// trimmed, so a text of spaces stays as it is.
QString DashWhenEmpty(const QString& Text) { return Text.isEmpty() ? QStringLiteral("-") : Text; }

// The ISO code of a supplier's country as the service firm writes it; empty when unknown.
QString SupplierCountryCode(const QString& Land) {
  // These three spellings are settled before the general lookup, so the list of alpha-3 codes has
  // no say in them. The comparison is exact: case and surrounding blanks count.
  if (Land == QLatin1String("ACB")) return QStringLiteral("BE");
  if (Land == QLatin1String("ROM")) return QStringLiteral("RO");
  if (Land == QLatin1String("ACF")) return QStringLiteral("FR");
  const TCountry country = Alpha3CodeToCountry(Land);
  return country == laNoCountry ? QString() : CountryToCode(country);
}

// One company to write with its registration and, for customers, its refund data.
struct TImportedCompany {
  std::unique_ptr<TCompanies> Company;
  TVATNumbers VATNumber;
  // Stays null for suppliers; the writing loop takes that as the sign that there are no refund
  // properties to store.
  std::unique_ptr<TRefundPropertiesVATNumber> Refund;
};

QString Text(const TADOQuery& Row, const char* Column) { return Row.FieldByName(QString::fromLatin1(Column)).AsString(); }

// The country comes from the first two characters of the cleaned number, so "BE 0123.456.789"
// gives BE. Without a number the company's own country is used, which therefore has to be in its
// final form before the call. Type and both frequencies are the same fixed values for customers
// and suppliers.
TVATNumbers Registration(const QString& BTW, const QString& CompanyCountry) {
  TVATNumbers vat;
  vat.VATNumber = WithoutSeparators(BTW);
  vat.Country = vat.VATNumber.isEmpty() ? CompanyCountry : vat.VATNumber.left(2);
  vat.VATNumberType = vntFixedEstablishment;
  vat.TaxNumber.clear();
  vat.VATReturnFrequency = vnvatfMonthly;
  vat.ECListingFrequency = vnecfMonthly;
  return vat;
}

}  // namespace

bool TTervaneImport::ImportTervaneData(const QString& DatabasePath, const TTervaneServiceFirm& ServiceFirm) {
  // Cleared before anything can raise, so that Problems() does not show rows of an earlier run.
  fProblems.clear();
  if (!QFileInfo::exists(DatabasePath)) throw Exception(QStringLiteral("The file \"%1\" does not exist").arg(DatabasePath));
  TADOConnection source(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + DatabasePath +
                        QStringLiteral(";Persist Security Info=False"));
  source.Open();
  TADOQuery query(&source);
  std::vector<TImportedCompany> companies;
  // Shared by the length checks and SaveCompany; its text explains the refusal that has just
  // occurred.
  QString message;

  query.SetSQL(QStringLiteral("Select * From [KLANTEN TERVANE]"));
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    TImportedCompany c;
    c.Company = std::make_unique<TCompanies>();
    TCompanies& company = *c.Company;
    company.Code = Text(query, "KLANTENNR");
    company.Name = Text(query, "NAAM");
    company.Address = Text(query, "STRAAT");
    company.HouseNumber = Text(query, "HUISNUMMER");
    company.ZIP = DashWhenEmpty(Text(query, "POSTCODE"));
    company.City = DashWhenEmpty(Text(query, "STAD"));
    company.Country = Text(query, "LAND");
    // Only these one-letter codes are translated; another country text is taken as it stands. This
    // must come before Registration, which falls back on the result.
    if (company.Country == QLatin1String("D")) company.Country = QStringLiteral("DE");
    if (company.Country == QLatin1String("B")) company.Country = QStringLiteral("BE");
    // Cut before the length check below, so that check sees at most 50 characters.
    company.Telephone = Text(query, "TELEFOON").left(50);
    company.Fax = Text(query, "TELEFAX").left(50);
    company.Email = ServiceFirm.EMail;
    company.SetReporterType(ctReporter);
    // A refused row is noted and the loop goes on, so the user learns of every bad row in one run
    // instead of one per attempt.
    if (!TCompanyRecordStore::CheckCompanyFieldLengths(company, message)) {
      fProblems << QStringLiteral("Company not stored\t") + company.Name + QStringLiteral(" (KLANTEN TERVANE, row %1: %2)")
                                                                              .arg(query.RecNo())
                                                                              .arg(message);
      continue;
    }
    c.VATNumber = Registration(Text(query, "BTW_ID"), company.Country);
    c.Refund = std::make_unique<TRefundPropertiesVATNumber>();
    TRefundPropertiesVATNumber& refund = *c.Refund;
    refund.Bank_Currency = Text(query, "TERUGBETALINGSMUNT");
    refund.Bank_IBAN = WithoutSeparators(Text(query, "IBAN_Nr"));
    refund.Bank_BIC = Text(query, "BIC");
    refund.Bank_OwnerName = company.Name;
    // An IBAN starts with its two-letter country code. An empty IBAN leaves the bank country empty
    // too.
    refund.Bank_Country = refund.Bank_IBAN.left(2);
    refund.Business_Nace = Text(query, "NACE");
    // Brings lists to one separator: "6201/6202,6203" becomes "6201;6202;6203".
    ReplaceChar(refund.Business_Nace, u'/', u';');
    ReplaceChar(refund.Business_Nace, u',', u';');
    // The same firm is written as representative for each customer, with Belgium as its fixed
    // country.
    refund.Repres_Name = ServiceFirm.Name;
    refund.Repres_AddresStreet = ServiceFirm.Street;
    refund.Repres_AddresNumber = ServiceFirm.HouseNumber;
    refund.Repres_AddresZip = ServiceFirm.PostCode;
    refund.Repres_AddresCity = ServiceFirm.Town;
    refund.Repres_EMail = ServiceFirm.EMail;
    refund.Repres_ID = ServiceFirm.EnterpriseNumber;
    refund.Repres_Country = QStringLiteral("BE");
    refund.Repres_IDCountry = QStringLiteral("BE");
    refund.Repres_IDTypeAuthorized = rvnrpidaNVAT;
    companies.push_back(std::move(c));
  }
  query.Close();

  query.SetSQL(QStringLiteral("Select * From [LEVRANCIERS TERVANE]"));
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    const QString land = Text(query, "LAND");
    const QString country = SupplierCountryCode(land);
    if (country.isEmpty()) {
      fProblems << QStringLiteral("Country not found\t") + land + QStringLiteral(" (LEVRANCIERS TERVANE, row %1)").arg(query.RecNo());
      continue;
    }
    TImportedCompany c;
    c.Company = std::make_unique<TCompanies>();
    TCompanies& company = *c.Company;
    // Suppliers take their VAT number without separators as company code, whereas customers bring
    // a number of their own in KLANTENNR.
    company.Code = WithoutSeparators(Text(query, "BTW_ID"));
    company.Name = Text(query, "LEVERANCIER");
    company.Address = DashWhenEmpty(Text(query, "LEV_STRAAT"));
    company.HouseNumber = Text(query, "LEV_HUISNR");
    company.ZIP = DashWhenEmpty(Text(query, "LEV_POSTCODE"));
    company.City = DashWhenEmpty(Text(query, "LEV_GEMEENTE"));
    company.Country = country;
    company.SetReporterType(ctNormal);
    if (!TCompanyRecordStore::CheckCompanyFieldLengths(company, message)) {
      fProblems << QStringLiteral("Company not stored\t") + company.Name +
                       QStringLiteral(" (LEVRANCIERS TERVANE, row %1: %2)").arg(query.RecNo()).arg(message);
      continue;
    }
    c.VATNumber = Registration(Text(query, "BTW_ID"), company.Country);
    // Refund has not been set here and goes into the list as null.
    companies.push_back(std::move(c));
  }
  query.Close();
  source.Close();

  // Nothing has been written so far, so leaving here needs no rollback.
  if (!fProblems.isEmpty()) {
    TMessageDialogRequest report;
    report.Text = QStringLiteral("Nothing was imported. The import writes all customers and suppliers or none of them, "
                                 "and these rows cannot be imported:\n") +
                  fProblems.join(u'\n');
    report.DlgType = mtWarning;
    ShowMessageDialog(report);
    return false;
  }

  // Every company with its registration, or none of them: a failure rolls all back.
  const QString nothing = QStringLiteral("Nothing was imported. ");
  // Opened after the dialog, so no transaction is held while the user reads a message.
  TWarehouseTransaction transaction(Module);
  TCompanyRecordStore store(Module);
  TVATNumberStore vatNumbers(Module);
  for (TImportedCompany& c : companies) {
    // The store reports failure as -1. Raising turns that into an exit past the commit, which also
    // undoes the companies saved earlier in the loop.
    if (store.SaveCompany(*c.Company, message) == -1)
      throw Exception(nothing + QStringLiteral("Company not stored\t") + c.Company->Name + QStringLiteral(": ") + message);
    // The ID is read after SaveCompany because a new company has its number only once it is saved.
    c.VATNumber.CompanyID = c.Company->ID;
    const int vatNumberID = vatNumbers.StoreVATNumber(c.VATNumber);
    if (vatNumberID == -1) throw Exception(nothing + QStringLiteral("VAT number not stored\t") + c.Company->Name);
    if (c.Refund) {
      // The refund properties hang on the registration and not on the company, hence the ID that
      // StoreVATNumber returned.
      c.Refund->VATNumberID = vatNumberID;
      if (!vatNumbers.StoreVATNumberRefundProperties(*c.Refund))
        throw Exception(nothing + QStringLiteral("Refund properties not stored\t") + c.Company->Name);
    }
  }
  transaction.Commit();
  return true;
}
