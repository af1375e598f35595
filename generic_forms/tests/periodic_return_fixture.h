#pragma once
// The periodic VAT return template of three pages with everything it is filled from: a profile
// on a new warehouse file that holds the reporting company, its division, another company and
// their invoices with their box and EC sales listing rows inside and outside March 2024; the
// return's box lists calculated from those rows; and the answers of the form's dialog.

#include "foundation/date_time.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/tests/form_test_support.h"
#include "platform/ado.h"
#include "warehouse/master_data/user_profile_warehouse.h"
#include "warehouse/reporting/vat_return_calculation.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace formtest {

// The reporting company of the warehouse and its division; company 9 is another reporter.
constexpr int kReporter = 7;

struct TPeriodicReturnSources {
  TPeriodicReturnSources() {
    SetUserProfileWarehouseFactory(
        [] { return std::make_unique<TUserProfileWarehouse>(warehouse_test::NewWarehouseModule()); });
    profile = std::make_unique<TActualUserProfile>();
    WriteWarehouse(Module());
    profile->SetCompanyID(kReporter);
    profile->ReturnType = ptVATReturn;
    profile->VATReturnPeriod = vrpttMonthly;
    profile->StartDate = EncodeDate(2024, 3, 1);
    profile->EndDate = EncodeDate(2024, 3, 31);
    // The return's box lists as the VAT-return calculation sums them from the stored box rows.
    TVATReturnRecords records;
    std::vector<int> files;
    TVATReturnCalculation(Module()).CalculateVATReturn(kReporter, profile->StartDate, profile->EndDate, laBE, laBE, &records,
                                                       nullptr, nullptr, 0, false, false, false, files, vrpttMonthly, false,
                                                       false, profile->EndDate);
    for (const auto& r : records) (r->BoxType == btVAT ? vat : basis).SetBoxValue(r->BoxName, r->BoxValue, false, false, false);
    answers = {QStringLiteral("Reporter_Name=Brouwerij Klaas NV"), QStringLiteral("Reporter_VATNumber=BE 0123.456.789"),
               QStringLiteral("Reporter_Street=Kaai 4"), QStringLiteral("Repayment=yes"), QStringLiteral("Annual=no"),
               QStringLiteral("Advance=250"), QStringLiteral("LargeInvoice=500")};
  }
  ~TPeriodicReturnSources() { SetUserProfileWarehouseFactory({}); }

  TEngineWarehouseDataModule& Module() { return static_cast<TUserProfileWarehouse*>(profile->EngineWarehouseDM())->Module(); }

  // A declaration on the template with every source set.
  std::unique_ptr<TGenericFormDeclaration> NewDeclaration() {
    auto d = std::make_unique<TGenericFormDeclaration>(profile.get());
    d->SetGenericXMLFormFileName(DataFile(QStringLiteral("periodic_vat_return.xml")));
    d->SetGenericFormData(&answers);
    d->SetTaxBasisBoxes(&basis);
    d->SetVATBoxes(&vat);
    return d;
  }

  // Invoices of the reporter and its division in March 2024 (one booked in the afternoon of the
  // 28th), one of the reporter in February and one of the other company in March, each with the
  // box and EC sales listing rows the store keeps for it: the return's boxes lie on F-003 but for
  // grid 00, which F-002 of the division shares, and the other invoices and another country add
  // to grid 00 only.
  static void WriteWarehouse(TEngineWarehouseDataModule& m) {
    for (int id : {kReporter, 8, 9}) {
      m.ExecuteQuery(QStringLiteral("INSERT INTO Companies (ID, Code, Name, ReporterType) VALUES (%1, 'C%1', 'Company %1', 1)").arg(id));
    }
    m.ExecuteQuery(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (%1, 8)").arg(kReporter));
    using TBoxRows = std::vector<std::tuple<const char*, const char*, double, int>>;  // country, box, amount, 0 basis / 1 VAT
    using TListingRows = std::vector<std::tuple<const char*, const char*, double>>;   // country, customer, amount
    TBoxRows returnBoxes = {{"BE", "00", 600, 0}, {"NL", "00", 777, 0}};
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"01", 2000}, {"02", 3000.5}, {"03", 1500.25}, {"44", 0}, {"45", 250}, {"46", 400}, {"47", 0}, {"48", -100},
             {"49", 50}, {"81", 800}, {"82", 1200}, {"83", 5000}, {"84", 0}, {"85", 0}, {"86", 300}, {"87", 0}, {"88", 150}}) {
      returnBoxes.emplace_back("BE", name, value, 0);
    }
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"54", 630.11}, {"55", 130}, {"56", 0}, {"57", 52.5}, {"59", 1450.75}, {"61", 0}, {"62", 0}, {"63", 10}, {"64", 5}}) {
      returnBoxes.emplace_back("BE", name, value, 1);
    }
    const struct {
      int company;
      TDateTime booked;
      const char* number;
      double total;
      TBoxRows boxes;
      TListingRows listed;
    } invoices[] = {
        // Goods to one customer, a service to another, and a line of the Dutch listing.
        {kReporter, EncodeDate(2024, 3, 5), "F-003", 1210, returnBoxes,
         {{"BE", "NL123456789B01", 250}, {"BE", "DE987654321", 60}, {"NL", "BE0999999999", 70}}},
        {kReporter, EncodeDate(2024, 3, 28) + 14.5 / 24, "F-001", 605.5, {}, {}},
        {8, EncodeDate(2024, 3, 15), "F-002", 242, {{"BE", "00", 400, 0}}, {{"BE", "DE987654321", 40}}},
        {kReporter, EncodeDate(2024, 2, 29), "F-000", 9999, {{"BE", "00", 9999, 0}}, {{"BE", "FR11111111111", 999}}},
        {9, EncodeDate(2024, 3, 10), "X-1", 5000, {{"BE", "00", 5000, 0}}, {{"BE", "FR11111111111", 5000}}},
    };
    for (const auto& i : invoices) {
      Insert(m, "INSERT INTO Documents ([User ID], [Transaction Date]) VALUES (:P1, :P2)", {i.company, i.booked});
      const int id = m.GetLastInsertedID();
      Insert(m, "INSERT INTO [Invoice Properties] ([Document ID], [Invoice Number], [Total Value]) VALUES (:P1, :P2, :P3)",
             {id, QString::fromUtf8(i.number), i.total});
      for (const auto& [country, box, amount, type] : i.boxes) {
        Insert(m, "INSERT INTO [VAT Returns] ([Document ID], Country, [Box Name], [Box Value], [Box Type]) "
                  "VALUES (:P1, :P2, :P3, :P4, :P5)",
               {id, QString::fromUtf8(country), QString::fromUtf8(box), amount, type});
      }
      for (const auto& [country, customer, amount] : i.listed) {
        Insert(m, "INSERT INTO [Quarterly Sales Listing] ([Document ID], Country, [VAT Number Customer], Amount) "
                  "VALUES (:P1, :P2, :P3, :P4)",
               {id, QString::fromUtf8(country), QString::fromUtf8(customer), amount});
      }
    }
  }

  // Runs the statement with the values bound to :P1, :P2 and so on.
  static void Insert(TEngineWarehouseDataModule& m, const char* sql, std::initializer_list<QVariant> values) {
    TADOCommand command(&m.EngineWarehouseConnection());
    command.SetCommandText(QString::fromUtf8(sql));
    int n = 0;
    for (const QVariant& v : values) command.Parameters().SetValue(QStringLiteral("P%1").arg(++n), v);
    command.Execute();
  }

  std::unique_ptr<TActualUserProfile> profile;
  TBoxValues basis, vat;
  QStringList answers;
};

}  // namespace formtest
