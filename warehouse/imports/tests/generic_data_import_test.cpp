// Generic-data files into their warehouse table on a real warehouse file: a file of each
// general-ledger table stored in the tables a new warehouse is made with, rows converted by the
// kind of each column, the counters of the collection document, and a file that fails (a bad
// value, an unknown column, a table generic data may not write) leaving nothing behind.

#include "warehouse/imports/generic_data_import.h"

#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

// Gives each test a new warehouse with one ParentFiles row, whose ID the imports receive as their
// collection document. Tests feed XML text through Import and then look at the message, the two
// counters and the stored rows.
class GenericData : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    // KindsTable is read here, so a derived fixture has to set it earlier, in its constructor.
    if (KindsTable) {
      // In place of the warehouse's own GLLines, one with a column of every kind.
      m->EngineWarehouseConnection().Execute(QStringLiteral("DROP TABLE GLLines"));
      m->EngineWarehouseConnection().Execute(
          QStringLiteral("CREATE TABLE GLLines (ID integer, ParentDocumentID integer, Account varchar(20), Amount float, "
                         "Booked datetime, Exact decimal(18,4), Recon_Status varchar(10))"));
    }
    // Both counters start at 0, so a test can tell an import that recorded nothing from one that
    // did.
    m->ExecuteQuery(QStringLiteral("INSERT INTO ParentFiles (Filename, Status, DocType, xFound, xProcessed, TableName) "
                                   "VALUES ('gl.xml', 1, 4, 0, 0, 'GLLines')"));
    // Has to follow the insert directly; another insert in between would change the ID returned.
    parent = m->GetLastInsertedID();
  }
  // Imports the text; the message raised, empty when it was imported.
  QString Import(const QString& xml) {
    TDomDocument doc;
    // XML that does not parse marks the test as failed, so a typing error in a test's text is not
    // mistaken for a refusal by the import.
    EXPECT_TRUE(doc.LoadXml(xml));
    try {
      TGenericDataImport(*m).StoreGenericXML(doc, parent);
      // An empty text means success. Just Exception is caught; another type of exception reaches
      // GoogleTest and fails the test.
      return QString();
    } catch (const Exception& e) {
      return e.Message();
    }
  }
  // Returns the rows found first and the rows written second.
  QVariantList Counters() {
    return store_test::Row(*m, QStringLiteral("SELECT xFound, xProcessed FROM ParentFiles WHERE ID = %1").arg(parent));
  }
  int Lines() { return store_test::Count(*m, QStringLiteral("GLLines")); }

  std::unique_ptr<TEngineWarehouseDataModule> m;
  store_test::SettingsScope settings;
  int parent = 0;
  bool KindsTable = true;
};

class GenericDataOnANewWarehouse : public GenericData {
 protected:
  // GoogleTest runs the constructor before SetUp, so the warehouse keeps the GLLines it was made
  // with.
  GenericDataOnANewWarehouse() { KindsTable = false; }
};

// Each case fills in the parent ID when its XML is built, but leaves %1 in its query open for the
// row number.
TEST_F(GenericDataOnANewWarehouse, AFileOfEachGeneralLedgerTableIsStoredAndReadBack) {
  const QString id = QString::number(parent);
  const struct {
    const char* table;
    QString xml;
    QString read;
    std::vector<QVariantList> rows;
  } cases[] = {
      {"GLLines",
       QStringLiteral("<GLLines><Row><PARENTDOCUMENTID>%1</PARENTDOCUMENTID><RECON_STATUS>open</RECON_STATUS>"
                      "<ZARNDOCUMENTID>12</ZARNDOCUMENTID><ZARNERRORID>3</ZARNERRORID></Row>"
                      "<Row><PARENTDOCUMENTID>%1</PARENTDOCUMENTID></Row></GLLines>")
           .arg(id),
       QStringLiteral("SELECT ID, ParentDocumentID, Recon_Status, ZarnDocumentID, ZarnErrorID FROM GLLines WHERE ID = %1"),
       // The warehouse numbers the lines.
       {{1, parent, "open", 12, 3}, {2, parent, "NULL", "NULL", "NULL"}}},
      {"GLBalances",
       QStringLiteral("<GLBalances><Row><PARENTDOCUMENTID>%1</PARENTDOCUMENTID><RECON_STATUS>done</RECON_STATUS></Row>"
                      "</GLBalances>")
           .arg(id),
       QStringLiteral("SELECT ParentDocumentID, Recon_Status FROM GLBalances WHERE rowid = %1"),
       {{parent, "done"}}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Import(c.xml), QString()) << c.table;
    // Both cases report to the same ParentFiles row. After the 2 rows of GLLines the single row of
    // GLBalances must give 1 and 1, which shows that the counters are set anew and not added up.
    EXPECT_EQ(Counters(), (QVariantList{static_cast<int>(c.rows.size()), static_cast<int>(c.rows.size())})) << c.table;
    EXPECT_EQ(store_test::Count(*m, QLatin1String(c.table)), static_cast<int>(c.rows.size())) << c.table;
    // Rows are numbered from 1 in the table and from 0 in the vector, hence i + 1.
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(store_test::Nulls(store_test::Row(*m, c.read.arg(i + 1))), c.rows[i]) << c.table << " row " << i + 1;
  }
}

// Covers two ways of writing a number and a date: 12.5 and -3,25, and 2021-03-31 and 01.04.2021,
// the latter read with the day first.
TEST_F(GenericData, RowsAreWrittenByTheKindOfEachColumn) {
  ASSERT_EQ(Import(QStringLiteral("<GLLines>\n"
                                  "<Row><ID>1</ID><ACCOUNT>400000</ACCOUNT><AMOUNT>12.5</AMOUNT><BOOKED>2021-03-31</BOOKED>"
                                  "<EXACT>9.99</EXACT></Row>\n"
                                  "<Row/>\n"
                                  "<Row><ID>2</ID><AMOUNT>-3,25</AMOUNT><BOOKED>01.04.2021</BOOKED></Row>\n"
                                  "</GLLines>")),
            QString());
  // The empty Row counts as found but has no columns to insert, so three are found and two
  // written.
  EXPECT_EQ(Counters(), (QVariantList{3, 2}));
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT ID, Account, Amount, Exact FROM GLLines WHERE ID = 1"))),
            (QVariantList{1, "400000", 12.5, "NULL"}));  // a decimal column is not written
  EXPECT_EQ(store_test::Nulls(store_test::Row(*m, QStringLiteral("SELECT Amount FROM GLLines WHERE ID = 2"))), (QVariantList{-3.25}));
  // Dates come back as serial numbers and are converted before the comparison.
  EXPECT_EQ(SerialToDate(Scalar(*m, QStringLiteral("SELECT Booked FROM GLLines WHERE ID = 2")).toDouble()), QDate(2021, 4, 1));
  EXPECT_EQ(SerialToDate(Scalar(*m, QStringLiteral("SELECT Booked FROM GLLines WHERE ID = 1")).toDouble()), QDate(2021, 3, 31));
}

TEST_F(GenericData, AFileThatFailsWritesNothingAndNamesItsLine) {
  const struct {
    const char* name;
    QString xml;
    QString message;
  } cases[] = {
      {"integer", QStringLiteral("<GLLines>\n<Row><ID>1</ID></Row>\n<Row>\n<ID>x2</ID></Row></GLLines>"),
       QStringLiteral("Line 4: Column \"ID\": ")},
      {"date", QStringLiteral("<GLLines>\n<Row><ID>1</ID></Row>\n<Row><BOOKED>end of March</BOOKED></Row></GLLines>"),
       QStringLiteral("Line 3: Column \"BOOKED\": ")},
      {"column", QStringLiteral("<GLLines>\n<Row><ID>1</ID></Row>\n<Row><Account>4</Account></Row></GLLines>"),
       QStringLiteral("Line 3: The table \"GLLines\" has no column \"Account\"")},
      {"table", QStringLiteral("<Companies>\n<Row><CODE>X</CODE></Row></Companies>"),
       QStringLiteral("Line 1: Generic data cannot be written into table \"Companies\"")},
  };
  for (const auto& c : cases) {
    const QString message = Import(c.xml);
    // Only the start is compared, because the conversion errors go on with a text of their own
    // after the column name.
    EXPECT_TRUE(message.startsWith(c.message)) << c.name << ": " << message.toStdString();
    EXPECT_EQ(Lines(), 0) << c.name;
    // The number of rows found must be back at 0 as well, not just the number written.
    EXPECT_EQ(Counters(), (QVariantList{0, 0})) << c.name;
  }
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Companies")), 0);
}

// The values convert and the columns exist, so the failure comes from the database itself: the
// trigger lets row 1 in and aborts row 2. Row 1 must then disappear with the rollback.
TEST_F(GenericData, AFailingInsertRollsTheFileBack) {
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER NoSecond BEFORE INSERT ON GLLines WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  EXPECT_FALSE(Import(QStringLiteral("<GLLines><Row><ID>1</ID></Row><Row><ID>2</ID></Row></GLLines>")).isEmpty());
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Counters().value(1), QVariant(0));
}

// The entry put in beforehand shows that the map is emptied first: the table has 7 columns, and a
// leftover would make it 8.
TEST_F(GenericData, FieldTypesOfATable) {
  std::map<QString, TADOColumnKind> types{{"LEFT OVER", TADOColumnKind::Text}};
  TGenericDataImport(*m).GetFieldTypes(QStringLiteral("GLLines"), types);
  EXPECT_EQ(types.size(), 7u);
  EXPECT_EQ(types.at("ACCOUNT"), TADOColumnKind::Text);
  EXPECT_EQ(types.at("BOOKED"), TADOColumnKind::Date);
  // An unknown table must clear the 7 entries of the previous call without raising.
  TGenericDataImport(*m).GetFieldTypes(QStringLiteral("NoSuchTable"), types);
  EXPECT_TRUE(types.empty());
}

}  // namespace
