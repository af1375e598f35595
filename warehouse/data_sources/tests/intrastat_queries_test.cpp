// The Intrastat lines of the warehouse: stored rows of one statistical key summed into one line
// with their invoices, the reporting types in turn, goods only among the corrections, the
// user-defined filters, and the Intrastat source that the models read.

#include "warehouse/data_sources/intrastat_queries.h"
#include "warehouse/data_sources/warehouse_data_sources.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

// The defaults describe an ordinary sale, so a test writes {} for it and changes only the field it
// is about. Commercial and statistical values differ, so that a mix-up of the two shows in the
// sums.
struct Goods {
  int ReportingType = 1;
  QString Code = QStringLiteral("84713000");
  double Quantity = 10;
  double Commercial = 100;
  double Statistical = 120;
  int ItemType = 0;
  QString Delivery = QStringLiteral("EXW");
};

// Stores real headers and lines and reads them back for January 2024, the period that the tests
// place their dates in or just outside.
class IntrastatQueries : public ::testing::Test {
 protected:
  void SetUp() override { a = w.AddCompany(QStringLiteral("A")); }
  // A stored document with one Intrastat header and line.
  void Store(TDateTime date, const QString& invoice, const Goods& g) {
    StoredDocument d;
    d.UserID = a;
    d.TransactionDate = date;
    d.InvoiceNumber = invoice;
    const int document = w.Store(d);
    w.Run(QStringLiteral("INSERT INTO Intrastat ([Document ID], [Reporting Type], Country, [Transaction Type], [Country "
                         "Dispatch], [Country Arrival], [VAT Number Supplier], [VAT Number Customer]) VALUES (%1, %2, "
                         "'BE', 0, 'BE', 'DE', 'BE0123', 'DE999')")
              .arg(document)
              .arg(g.ReportingType));
    // SELECT MAX(ID) attaches the line to the header inserted just before, so the two statements
    // must stay together and in this order. The second-currency values are stored as 0.
    w.Run(QStringLiteral("INSERT INTO [Intrastat Lines] ([Intrastat ID], [Intrastat Code], Quantity1, Unit1, "
                         "[Commercial Value], [Statistical Value], [Commercial Value 2], [Statistical Value 2], [Delivery "
                         "Condition], [Mode Of Transport], [Country Origin], ItemType) SELECT MAX(ID), '%1', %2, 'KG', %3, "
                         "%4, 0, 0, '%5', 3, 'BE', %6 FROM Intrastat")
              .arg(g.Code)
              .arg(g.Quantity)
              .arg(g.Commercial)
              .arg(g.Statistical)
              .arg(g.Delivery)
              .arg(g.ItemType));
  }
  // SpecificType counts from 0 while stored reporting types count from 1: 1 reads the purchases of
  // type 2, and 2 the corrections of type 3. With -1 the reporting types are read in turn.
  TIntrastatQueryRowList Lines(int SpecificType = -1, bool invoices = true) {
    TIntrastatQueryRowList lines;
    TIntrastatQueries(*w.m).GetIntrastat(a, Day(2024, 1, 1), Day(2024, 1, 31), lines, invoices, nullptr, QString(),
                                         SpecificType, nullptr, laNoCountry);
    return lines;
  }
  reporting_test::Warehouse w;
  int a = 0;
};

// F1 and F2 agree in everything but their amounts and must merge. F3 differs in code and F4 in
// reporting type, so each stays a line of its own.
TEST_F(IntrastatQueries, RowsOfOneKeyBecomeOneLineWithTheirInvoices) {
  Store(Day(2024, 1, 5), QStringLiteral("F1"), {});
  Goods noStatistical;
  noStatistical.Statistical = 0;  // counts with its commercial value
  Store(Day(2024, 1, 20), QStringLiteral("F2"), noStatistical);
  Goods other;
  other.Code = QStringLiteral("01011000");
  Store(Day(2024, 1, 10), QStringLiteral("F3"), other);
  Goods purchase;
  purchase.ReportingType = 2;
  Store(Day(2024, 1, 11), QStringLiteral("F4"), purchase);
  Store(Day(2024, 2, 1), QStringLiteral("F5"), {});  // another period

  const TIntrastatQueryRowList lines = Lines();
  // Sales give two lines and purchases one; F5 of 1 February gives none.
  ASSERT_EQ(lines.size(), 3u);
  // Within one reporting type the lines come in order of code, so 01011000 precedes 84713000
  // although F3 was stored after F1 and F2.
  EXPECT_EQ(lines[0]->IntrastatCode, QStringLiteral("01011000"));
  const TIntrastatQueryRow& merged = *lines[1];
  EXPECT_EQ(merged.IntrastatCode, QStringLiteral("84713000"));
  EXPECT_DOUBLE_EQ(merged.Quantity1, 20);
  EXPECT_DOUBLE_EQ(merged.CommercialValue, 200);
  // F1 brings 120 and F2, stored with 0, brings its commercial 100. A plain sum of the column
  // would give 120.
  EXPECT_DOUBLE_EQ(merged.StatisticalValue, 220);
  EXPECT_EQ(merged.ParentLine->ReportingType, 1);
  EXPECT_EQ(merged.ParentLine->CountryArrival, laDE);
  EXPECT_EQ(merged.ParentLine->VATNumberCustomer, QStringLiteral("DE999"));
  EXPECT_EQ(merged.DeliveryCondition, QStringLiteral("EXW"));
  EXPECT_EQ(merged.Currency, cuEUR);
  EXPECT_EQ(merged.GetStringOfInvoiceNrs(), QStringLiteral("F1;F2"));
  // The merged line also keeps the values of each invoice apart, one entry for F1 and one for F2.
  ASSERT_EQ(merged.ListOfInvoiceLineValues().size(), 2u);
  EXPECT_DOUBLE_EQ(merged.ListOfInvoiceLineValues()[1]->CommercialValue, 100);
  EXPECT_EQ(lines[2]->ParentLine->ReportingType, 2);  // purchases after sales
  EXPECT_EQ(lines[2]->ParentLine->VATNumberSupplier, QStringLiteral("BE0123"));

  const TIntrastatQueryRowList purchases = Lines(1);
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]->GetStringOfInvoiceNrs(), QStringLiteral("F4"));
}

// Both rows have reporting type 3 and fall in the period. Only the item type decides: 0 is kept
// and 1 is left out.
TEST_F(IntrastatQueries, CorrectionsAreGoodsOnly) {
  Goods correction;
  correction.ReportingType = 3;
  Store(Day(2024, 1, 5), QStringLiteral("C1"), correction);
  Goods service = correction;
  service.ItemType = 1;
  service.Code = QStringLiteral("99999999");
  Store(Day(2024, 1, 6), QStringLiteral("C2"), service);
  const TIntrastatQueryRowList lines = Lines(2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->IntrastatCode, QStringLiteral("84713000"));
  EXPECT_EQ(lines[0]->GetStringOfInvoiceNrs(), QStringLiteral("C1"));
}

// The parts of a filter are compared with the arguments in turn: 12, the type, the delivery
// condition regardless of case, and a country if the filter has one. The type in the filter counts
// from 0, so its 0 matches type 1 and not type 2. A first part that is no number, such as x,
// matches nothing and raises no error.
TEST(IntrastatFilters, AFilterIgnoresTheRowsItNames) {
  struct Case {
    const char* filter;
    int type;
    const char* delivery;
    TCountry country;
    bool ignored;
  } cases[] = {
      {"12|0|EXW", 1, "exw", laFR, true},
      {"12|0|EXW", 2, "EXW", laFR, false},
      {"12|0|EXW|DE", 1, "EXW", laFR, false},
      {"12|0|EXW|DE", 1, "EXW", laDE, true},
      {"x|0|EXW", 1, "EXW", laFR, false},
      {"13|0|EXW", 1, "EXW", laFR, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TIntrastatQueries::IgnoreThisIntrastatLine({QString::fromLatin1(c.filter)}, 12, c.type,
                                                         QString::fromLatin1(c.delivery), c.country),
              c.ignored)
        << c.filter << " " << c.type << " " << c.delivery;
}

TEST_F(IntrastatQueries, TheModelsSourceReadsTheWarehouse) {
  Store(Day(2024, 1, 5), QStringLiteral("F1"), {});
  // The source only borrows the module here, so w keeps ownership and must outlive it.
  auto source = NewWarehouseIntrastatDataSource(w.m.get(), false);
  TIntrastatQueryRowList rows;
  source->GetIntrastat(a, Day(2024, 1, 1), Day(2024, 1, 31), rows, false, nullptr, QString(), -1, nullptr, laBE);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->GetStringOfInvoiceNrs().isEmpty());  // no invoices asked
  // Emptied by hand, so that the check below cannot fail because of the row left from the first
  // call.
  rows.clear();
  source->GetIntrastat(a, Day(2024, 1, 1), Day(2024, 1, 31), rows, false, nullptr, QString(), -1, nullptr, laDE);
  EXPECT_TRUE(rows.empty());  // declared in Belgium only
}

}  // namespace
