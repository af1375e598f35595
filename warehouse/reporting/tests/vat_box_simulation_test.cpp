// Replacing a document's stored boxes by simulated ones, and filtering both box lists.

#include "warehouse/reporting/vat_box_simulation.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Box;
using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

// The caller gets ownership and moves the record into a list. Fields not set here keep the
// defaults of TVATReturnRecord.
std::unique_ptr<TVATReturnRecord> NewBox(TCountry country, const QString& name, double value,
                                         TVATReturnPeriodTimeType period) {
  auto box = std::make_unique<TVATReturnRecord>();
  box->Country = country;
  box->BoxName = name;
  box->BoxValue = value;
  box->BoxTimeType = period;
  return box;
}

class VATBoxSimulation : public ::testing::Test {
 protected:
  void SetUp() override {
    StoredDocument d;
    d.UserID = w.AddCompany(QStringLiteral("A"));
    d.TransactionDate = Day(2024, 1, 10);
    // The originals below name BE box 03 only. Box 54 and the French box are stored without being
    // listed there, which shows how far the deletion reaches.
    d.Boxes = {{QStringLiteral("BE"), QStringLiteral("03"), 100, 0, 2}, {QStringLiteral("BE"), QStringLiteral("54"), 21, 1, 2},
               {QStringLiteral("FR"), QStringLiteral("08"), 5, 0, 2}};
    document = w.Store(d);
    original.push_back(NewBox(laBE, QStringLiteral("03"), 100, vrpttQuarterly));
    replacement.push_back(NewBox(laBE, QStringLiteral("01"), 100, vrpttQuarterly));
    replacement.push_back(NewBox(laBE, QStringLiteral("54"), 21, vrpttQuarterly));
  }
  // Sorted by country and name, so the comparison does not depend on the order of insertion. It
  // reads the whole table, which here holds the boxes of one document.
  QStringList StoredBoxes() {
    QStringList boxes;
    QSqlQuery q(w.m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT Country || ':' || [Box Name] FROM [VAT Returns] ORDER BY Country, [Box Name]"));
    while (q.next()) boxes << q.value(0).toString();
    return boxes;
  }
  reporting_test::Warehouse w;
  int document = 0;
  TVATReturnRecordList original, replacement;
};

TEST_F(VATBoxSimulation, StoredBoxesAreReplacedInOneTransaction) {
  // Box 54 appears once afterwards, so the stored one was deleted although the originals do not
  // name it: the deletion goes by the originals' country, not their box names. The French box
  // stays.
  TVATBoxSimulation(*w.m).ChangeVATBoxes(document, original, replacement);
  EXPECT_EQ(StoredBoxes(), (QStringList{QStringLiteral("BE:01"), QStringLiteral("BE:54"), QStringLiteral("FR:08")}));
}

TEST_F(VATBoxSimulation, AFailingInsertLeavesTheStoredBoxes) {
  const QStringList before = StoredBoxes();
  // Failing on the second insert means the deletion and one insert have already run, so the old
  // boxes can only be back if the whole change is rolled back.
  int inserts = 0;
  w.m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) && ++inserts == 2)
      throw Exception(QStringLiteral("disk full"));
  });
  EXPECT_THROW(TVATBoxSimulation(*w.m).ChangeVATBoxes(document, original, replacement), Exception);
  // The hook refers to the local counter and the connection outlives this function, so it must be
  // removed before the test ends.
  w.m->EngineWarehouseConnection().SetStatementHook({});
  EXPECT_EQ(StoredBoxes(), before);
}

TEST_F(VATBoxSimulation, WithoutOriginalBoxesOnlyInserts) {
  TVATBoxSimulation(*w.m).ChangeVATBoxes(document, {}, replacement);
  // No originals means nothing is deleted: 3 stored boxes plus 2 new ones make 5, with BE box 54
  // present twice.
  EXPECT_EQ(StoredBoxes().size(), 5);
}

TEST(VATBoxFilter, KeepsTheBoxesOfTheCountryAndPeriodicity) {
  TVATReturnRecordList current;
  current.push_back(NewBox(laFR, QStringLiteral("A"), 1, vrpttMonthly));
  current.push_back(NewBox(laFR, QStringLiteral("B"), 1, vrpttQuarterly));
  current.push_back(NewBox(laBE, QStringLiteral("C"), 1, vrpttMonthly));
  TVATReturnRecordList simulated;
  simulated.push_back(NewBox(laBE, QStringLiteral("D"), 1, vrpttMonthly));
  simulated.push_back(NewBox(laFR, QStringLiteral("E"), 1, vrpttMonthly));
  // Both conditions must hold, and both lists are reduced in place: B fails on the period, C and D
  // on the country.
  TVATBoxSimulation::ApplyFiltersToVATBoxes({QStringLiteral("Country=FR"), QStringLiteral("BoxTimeType=1")}, current,
                                            simulated);
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0]->BoxName, QStringLiteral("A"));
  ASSERT_EQ(simulated.size(), 1u);
  EXPECT_EQ(simulated[0]->BoxName, QStringLiteral("E"));
}

}  // namespace
