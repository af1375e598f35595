#include <gtest/gtest.h>

#include <QMap>

#include "sql/paging/vat_box_details_temp_tables.h"
#include "tests/support/qt_printers.h"
#include "tests/support/warehouse_report_rows.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

using namespace dovrin::test;
using warehouse_test::NewWarehouseModule;

namespace {

void AddBoxRows(TEngineWarehouseDataModule& m, int n, const QString& box = QStringLiteral("01"), int firstDocument = 1,
                double offset = 0) {
  AddVATBoxRows(m.EngineWarehouseConnection(), n, box, firstDocument, offset);
}

TVATBoxDetailsSelection January(const QString& box = QStringLiteral("01")) {
  TVATBoxDetailsSelection s;
  s.UsersSQL = QStringLiteral("1");
  s.Country = laNL;
  s.BoxName = box;
  s.StartDate = EncodeDate(2013, 1, 1);
  s.EndDate = EncodeDate(2013, 1, 31);
  s.BoxTimeTypeSelected = 1;
  return s;
}

std::shared_ptr<TVATBoxDetailsTempTableOnAccess> NewTable(TEngineWarehouseDataModule& m,
                                                          const TVATBoxDetailsSelection& s = January()) {
  auto table = std::make_shared<TVATBoxDetailsTempTableOnAccess>(m.FindAvailableGenericQuery(), m.SessionID(), s);
  m.RegisterSessionTempTable(table->GetTableName());
  return table;
}

// The box value (fifth cell) of a data line.
double BoxValue(const QString& line) { return line.split(u';').value(4).toDouble(); }

TEST(VATBoxDetailsPaging, EveryRowIsOnExactlyOnePageInOrderAndThePagesAddUpToTheTotal) {
  auto m = NewWarehouseModule();
  const int n = 2345;
  AddBoxRows(*m, n);
  auto table = NewTable(*m);
  table->Initialize();
  ASSERT_EQ(table->GetRecordCount(), n);

  QStringList all;
  table->ExtractAll(&all, u';');
  ASSERT_EQ(all.size(), n + 2);  // title and header once
  EXPECT_EQ(all[0], QStringLiteral("Box [01]"));

  QStringList paged;
  double pagedSum = 0;
  for (int page = 1; page <= 5; ++page) {
    QStringList lines;
    int count = -1;
    table->GetPage(page, 500, lines, u';', count);
    EXPECT_EQ(count, page < 5 ? 500 : 345) << page;
    ASSERT_EQ(lines.size(), count + 2) << page;
    EXPECT_EQ(lines[0], QStringLiteral("Box [01]"));
    for (int i = 2; i < lines.size(); ++i) {
      paged << lines[i];
      pagedSum += BoxValue(lines[i]);
    }
  }
  EXPECT_EQ(paged, all.mid(2));  // the pages in ID order are the table in ID order

  QMap<QString, int> seen;  // every box value once
  for (const QString& line : paged) ++seen[line.split(u';').value(4)];
  EXPECT_EQ(seen.size(), n);
  EXPECT_EQ(seen.value(QStringLiteral("0.25")), 1);
  EXPECT_EQ(seen.value(QString::asprintf("%.2f", n - 1 + 0.25)), 1);

  const double expected = n * (n - 1) / 2.0 + 0.25 * n;  // sum of i + 0.25
  EXPECT_DOUBLE_EQ(pagedSum, expected);
  QStringList totals;
  table->SummateAll(totals, u';');
  EXPECT_EQ(totals, QStringList{QStringLiteral("Total: ;;;;") + QString::asprintf("%.2f", expected)});
}

TEST(VATBoxDetailsPaging, PagesOutsideTheTableHoldOnlyTitleAndHeader) {
  auto m = NewWarehouseModule();
  AddBoxRows(*m, 7);
  auto table = NewTable(*m);
  table->Initialize();
  for (const auto& [page, size] : std::vector<std::pair<int, int>>{{3, 5}, {0, 5}, {1, 0}}) {
    QStringList lines;
    int count = -1;
    table->GetPage(page, size, lines, u';', count);
    EXPECT_EQ(count, 0) << page << "/" << size;
    EXPECT_EQ(lines.size(), 2) << page << "/" << size;
  }
  QStringList lines;
  int count = -1;
  table->GetPage(2, 5, lines, u';', count);  // IDs 6 and 7
  EXPECT_EQ(count, 2);
}

TEST(VATBoxDetailsPaging, InitializeAgainMakesTheTableAnew) {
  auto m = NewWarehouseModule();
  AddBoxRows(*m, 5);
  auto table = NewTable(*m);
  table->Initialize();
  table->Initialize();
  EXPECT_EQ(table->GetRecordCount(), 5);
  table->ExtractAll(nullptr, u';');  // no list, no statement
  EXPECT_FALSE(m->FindAvailableGenericQuery()->Active());
}

TEST(VATBoxDetailsPaging, TheSelectionKeepsToBoxPeriodCompanyCountryTypeAndPeriodicity) {
  auto m = NewWarehouseModule();
  AddBoxRows(*m, 3);  // documents 1: box 01 in January, box type 0, monthly
  TADOConnection& c = m->EngineWarehouseConnection();
  AddCompany(c, {2, QStringLiteral("C002"), QStringLiteral("Other")});
  struct Extra {
    const char* what;
    int user;
    const char* date;
    const char* country;
    const char* box;
    int boxType;
    int declarationType;
  };
  const std::vector<Extra> extras = {
      {"February", 1, "2013-02-01", "NL", "01", 0, 1},
      {"other box", 1, "2013-01-20", "NL", "02", 0, 1},
      {"other company", 2, "2013-01-20", "NL", "01", 0, 1},
      {"other country", 1, "2013-01-20", "BE", "01", 0, 1},
      {"VAT row", 1, "2013-01-20", "NL", "01", 1, 1},
      {"quarterly", 1, "2013-01-20", "NL", "01", 0, 2},
      {"no declaration type", 1, "2013-01-20", "NL", "01", 0, -1},
      {"last day", 1, "2013-01-31", "NL", "01", 0, 1},
  };
  int id = 100;
  for (const Extra& e : extras) {
    TReportDocumentRow d;
    d.ID = id;
    d.UserID = e.user;
    d.TransactionDate = QLatin1String(e.date);
    d.InvoiceNumber = QLatin1String(e.what);
    AddDocument(c, d);
    AddLine(c, {id, id, 1, 1, 0, 0, false});
    AddVATReturn(c, {id, id, QLatin1String(e.country), QLatin1String(e.box), 1, e.boxType, e.declarationType,
                     QStringLiteral("V21")});
    ++id;
  }
  struct Case {
    const char* name;
    int boxType;
    int boxTimeType;
    QStringList extrasIn;
  };
  const std::vector<Case> cases = {
      {"both box types, monthly", -1, 1, {"VAT row", "no declaration type", "last day"}},
      {"taxable basis only", 0, 1, {"no declaration type", "last day"}},
      {"VAT only", 1, 1, {"VAT row"}},
      {"quarterly", -1, 2, {"quarterly"}},
  };
  for (const Case& k : cases) {
    TVATBoxDetailsSelection s = January();
    s.BoxTypeSelected = k.boxType;
    s.BoxTimeTypeSelected = k.boxTimeType;
    auto table = NewTable(*m, s);
    table->Initialize();
    QStringList lines;
    table->ExtractAll(&lines, u';');
    QStringList extrasIn;
    for (int i = 2; i < lines.size(); ++i) {
      const QString number = lines[i].section(u';', 0, 0).mid(1).chopped(1);
      if (!number.startsWith(QLatin1String("INV-"))) extrasIn << number;
    }
    extrasIn.sort();
    QStringList expected = k.extrasIn;
    expected.sort();
    EXPECT_EQ(extrasIn, expected) << k.name;
  }
}

TEST(VATBoxDetailsPaging, TwoDataModulesOnOneWarehousePageApartAndDropTheirTablesAtTheEnd) {
  QString file;
  auto a = NewWarehouseModule(&file);
  AddBoxRows(*a, 10, QStringLiteral("01"));
  AddBoxRows(*a, 7, QStringLiteral("02"), 1000, 5000);
  auto b = std::make_unique<TEngineWarehouseDataModule>(dt_Access, JetConnectionString(file));
  ASSERT_NE(a->SessionID(), b->SessionID());

  auto tableA = NewTable(*a, January(QStringLiteral("01")));
  auto tableB = NewTable(*b, January(QStringLiteral("02")));
  ASSERT_NE(tableA->GetTableName(), tableB->GetTableName());
  tableA->Initialize();
  tableB->Initialize();
  tableA->Initialize();  // a copy that starts over leaves the other's pages alone
  EXPECT_EQ(tableA->GetRecordCount(), 10);
  EXPECT_EQ(tableB->GetRecordCount(), 7);
  QStringList lines;
  int count = 0;
  tableB->GetPage(1, 50, lines, u';', count);
  ASSERT_EQ(count, 7);
  EXPECT_EQ(lines[0], QStringLiteral("Box [02]"));
  for (int i = 2; i < lines.size(); ++i) EXPECT_GE(BoxValue(lines[i]), 5000) << qPrintable(lines[i]);

  const QString nameA = tableA->GetTableName(), nameB = tableB->GetTableName();
  tableA.reset();  // releasing the table keeps it
  EXPECT_TRUE(warehouse_test::TableExists(*a, nameA));
  a.reset();  // the module's end drops it
  EXPECT_FALSE(warehouse_test::TableExists(*b, nameA));
  EXPECT_TRUE(warehouse_test::TableExists(*b, nameB));
  EXPECT_EQ(tableB->GetRecordCount(), 7);
  tableB.reset();
  b.reset();
  TEngineWarehouseDataModule check(dt_Access, JetConnectionString(file));
  EXPECT_FALSE(warehouse_test::TableExists(check, nameB));
}

}  // namespace
