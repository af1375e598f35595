// The yearly boxes recomputed from stored invoice lines: each line once under its company's
// newest set-up row (or the generic set-up of its generic code), credit notes counted negative,
// boxes of other periodicities left out, and the boxes of manual correction documents added as
// stored.

#include "warehouse/reporting/yearly_box_simulation.h"

#include "tests/support/qt_printers.h"
#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

#include <map>

using reporting_test::Box;
using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

class YearlyBoxSimulation : public ::testing::Test {
 protected:
  void SetUp() override {
    a = w.AddCompany(QStringLiteral("A"), QStringLiteral("AT"));
    // Austria's combination 1 books the taxable basis in the boxes 000 and 011, monthly and
    // yearly. The company has the code twice (an older row too); another company once.
    const int b = w.AddCompany(QStringLiteral("B"), QStringLiteral("AT"));
    w.Run(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country, CombinationID, "
                         "CombinationIDCredit, MainVATCode, StartDate) VALUES (1, %1, 'V20', 'AT', 1, 1, 1, %3), (2, %1, "
                         "'V20', 'AT', 1, 1, 1, %4), (3, %2, 'V20', 'AT', 1, 1, 1, %4)")
              .arg(a)
              .arg(b)
              .arg(Day(2020, 1, 1))
              .arg(Day(2010, 1, 1)));
  }
  int Line(TDateTime date, int documentType, double basis, const QString& number = QStringLiteral("INV")) {
    StoredDocument d;
    d.UserID = a;
    d.TransactionDate = date;
    d.InvoiceNumber = number;
    const int document = w.Store(d);
    w.Run(QStringLiteral("UPDATE [Invoice Properties] SET DocumentType = %1 WHERE [Document ID] = %2").arg(documentType).arg(document));
    w.Run(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                         "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate], LineVATCode) "
                         "SELECT ID, %1, %1, 0, 0, 0, 20, 'V20' FROM [Invoice Properties] WHERE [Document ID] = %2")
              .arg(basis)
              .arg(document));
    return document;
  }
  std::map<QString, double> Simulate(TDateTime simulationDate, TDynamicBoxDetails& details) {
    std::vector<std::unique_ptr<TVATReturnRecord>> boxes;
    TYearlyBoxSimulation(*w.m).SimulateVATBoxesFromLines(a, laAT, Day(2024, 1, 1), Day(2024, 12, 31), laAT, boxes,
                                                          simulationDate, vrpttYearlyDynamic, details, false);
    std::map<QString, double> result;
    for (const auto& b : boxes) {
      EXPECT_EQ(b->BoxTimeType, vrpttYearly);
      result[b->BoxName + (b->BoxType == btVAT ? QStringLiteral("/VAT") : QString())] += b->BoxValue;
    }
    return result;
  }
  reporting_test::Warehouse w;
  int a = 0;
};

TEST_F(YearlyBoxSimulation, EachLineOnceUnderItsCompanysNewestSetUp) {
  Line(Day(2024, 3, 1), 0, 100);
  Line(Day(2024, 5, 1), 2, 30);  // a credit note
  StoredDocument manual;
  manual.UserID = a;
  manual.TransactionDate = Day(2024, 6, 1);
  manual.InvoiceNumber = QStringLiteral("X<ManualCorrection>");
  manual.Boxes = {{QStringLiteral("AT"), QStringLiteral("kz090"), 5, 1, 3}, {QStringLiteral("AT"), QStringLiteral("000"), 9, 0, 1}};
  w.Store(manual);

  TDynamicBoxDetails details;
  const auto boxes = Simulate(Day(2024, 12, 31), details);
  EXPECT_EQ(boxes, (std::map<QString, double>{{QStringLiteral("000"), 70}, {QStringLiteral("011"), 70},
                                              {QStringLiteral("KZ090/VAT"), 5}}));
  ASSERT_EQ(details.size(), 5u);  // two boxes of each line, the manual box
  EXPECT_EQ(details.back()->InvoiceNumber, QStringLiteral("X<ManualCorrection>"));
}

TEST_F(YearlyBoxSimulation, ANewestSetUpStartingLaterGivesNothing) {
  Line(Day(2024, 3, 1), 0, 100);
  TDynamicBoxDetails details;
  EXPECT_TRUE(Simulate(Day(2019, 12, 31), details).empty());
  EXPECT_TRUE(details.empty());
}

// A company that books with generic tax codes: its lines carry the source code and the generic
// code they were stored with, and only the generic set-ups (-101 for "GEN" and "JDE", -100 for
// "CODA OCS") know them. Austria's transaction 618 is its combination 11, which books the basis
// in the boxes 000 and 022 and the VAT in box 022, monthly and yearly.
class GenericCodeSimulation : public ::testing::Test {
 protected:
  void SetUp() override { a = w.AddCompany(QStringLiteral("A"), QStringLiteral("AT")); }
  void Template(int id, int user, const QString& code, int main, int transaction) {
    w.Run(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, Country, CombinationID, "
                         "CombinationIDCredit, MainVATCode, ZarnTransactionID, StartDate) VALUES (%1, %2, '%3', NULL, 0, "
                         "0, %4, %5, %6)")
              .arg(id)
              .arg(user)
              .arg(code)
              .arg(main)
              .arg(transaction)
              .arg(Day(2010, 1, 1)));
  }
  void Line(TDateTime date, const QString& code, const QString& generic, double basis, double vat) {
    StoredDocument d;
    d.UserID = a;
    d.TransactionDate = date;
    const int document = w.Store(d);
    w.Run(QStringLiteral("INSERT INTO [Invoice Lines] ([Invoice properties ID], [Value Excl VAT], [Value Taxable Basis], "
                         "[Value VAT], [Value Deductible VAT], [Value Non Deductible VAT], [Applied VAT Rate], LineVATCode, "
                         "GenericVATCode) SELECT ID, %1, %1, %2, 0, 0, 20, '%4', '%5' FROM [Invoice Properties] WHERE "
                         "[Document ID] = %3")
              .arg(basis)
              .arg(vat)
              .arg(document)
              .arg(code, generic));
  }
  std::map<QString, double> Simulate(TDynamicBoxDetails& details) {
    std::vector<std::unique_ptr<TVATReturnRecord>> boxes;
    TYearlyBoxSimulation(*w.m).SimulateVATBoxesFromLines(a, laAT, Day(2024, 1, 1), Day(2024, 12, 31), laAT, boxes,
                                                          Day(2024, 12, 31), vrpttYearlyDynamic, details, true);
    std::map<QString, double> result;
    for (const auto& b : boxes) {
      EXPECT_EQ(b->BoxTimeType, vrpttYearly);
      result[b->BoxName + (b->BoxType == btVAT ? QStringLiteral("/VAT") : QString())] += b->BoxValue;
    }
    return result;
  }
  reporting_test::Warehouse w;
  int a = 0;
};

TEST_F(GenericCodeSimulation, EachLineOnceUnderTheGenericSetUpOfItsCode) {
  // A "GEN" sale at 20 %: its template has a second row, to which the join fans out too.
  Template(1, -101, QStringLiteral("<country>SNSG"), 1, 618);
  Template(2, -101, QStringLiteral("<country>SNSG"), 2, 0);
  Line(Day(2024, 3, 1), QStringLiteral("ATSN200G"), QStringLiteral("<country>SNSG"), 100, 20);
  Line(Day(2024, 9, 1), QStringLiteral("ATSN200G"), QStringLiteral("<country>SNSG"), 50, 10);

  TDynamicBoxDetails details;
  EXPECT_EQ(Simulate(details), (std::map<QString, double>{{QStringLiteral("000"), 150},
                                                          {QStringLiteral("022"), 150},
                                                          {QStringLiteral("022/VAT"), 30}}));
  ASSERT_EQ(details.size(), 6u);  // three yearly boxes of each line
  EXPECT_EQ(details.front()->ProducedByVATCode, QStringLiteral("ATSN200G"));
}

TEST_F(GenericCodeSimulation, CODAOCSCodesOnceTheirFirstLookupAsGENFindsNothing) {
  const QString generic = QStringLiteral("<country>SAL1S<deductiblevat>AVASVXYZ");
  Template(1, -100, generic, 1, 618);
  Line(Day(2024, 3, 1), QStringLiteral("ATSAL1200FFFAVASVXYZ"), generic, 100, 20);
  Line(Day(2024, 4, 1), QStringLiteral("ATSAL1200FFFAVASVXYZ"), generic, 40, 8);

  TDynamicBoxDetails details;
  EXPECT_EQ(Simulate(details), (std::map<QString, double>{{QStringLiteral("000"), 140},
                                                          {QStringLiteral("022"), 140},
                                                          {QStringLiteral("022/VAT"), 28}}));
}

}  // namespace
