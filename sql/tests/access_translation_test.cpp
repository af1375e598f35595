// Statements built for the Access dialect, run on the SQLite file that stands in for it.
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "sql/data_filter.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class AccessTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString file = QDir(dovrin::test::NewTempFolder("jet")).filePath("EngineWarehouse.mdb");
    db_.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False");
    TCreateTableQuery docs(dt_Access);
    docs.SetTable("Documents");
    docs.AddAutoIncrementColumn("ID");
    docs.AddDateTimeColumn("Transaction Date", false);
    docs.AddIntegerColumn("User ID", 0, false);
    docs.AddNVarCharColumn("Remark", 20, true);
    db_.Execute(docs.GetQueryText());
    TCreateTableQuery lines(dt_Access);
    lines.SetTable("Invoice Lines");
    lines.AddAutoIncrementColumn("ID");
    lines.AddIntegerColumn("Document ID", false);
    lines.AddNVarCharColumn("Description", 300, true);
    lines.AddDecimalColumn("Amount", 18, 2, 0.0, false);
    lines.AddByteColumn("Flag", true);
    db_.Execute(lines.GetQueryText());
    db_.Execute("CREATE INDEX IX_Lines_Doc ON [Invoice Lines] ([Document ID])");
  }

  int AddDocument(TDateTime date, int user, const QString& remark) {
    TInsertQuery ins("Documents", dt_Access);
    ins.AddDateTimeField("Transaction Date", date);
    ins.AddIntegerField("User ID", user);
    ins.AddUnicodeStringField("Remark", remark, remark.isEmpty());
    db_.Execute(ins.GetQueryText());
    TADOQuery q(&db_);
    q.SetSQL(TSelectQuery::GetSelectIdentityQuery(dt_Access));
    q.Open();
    return q.Fields(0).AsInteger();
  }

  void AddLine(int doc, const QString& text, double amount) {
    TInsertQuery ins("Invoice Lines", dt_Access);
    ins.AddIntegerField("Document ID", doc);
    ins.AddStringField("Description", text);
    ins.AddDoubleField("Amount", amount, 2);
    ins.AddBooleanField("Flag", true);
    db_.Execute(ins.GetQueryText());
  }

  QString Sql(const QString& name) {
    TADOQuery q(&db_);
    q.SetSQL("SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
    q.Open();
    return q.RecordCount() ? q.Fields(0).AsString() : QString();
  }

  TADOConnection db_;
};

TEST_F(AccessTranslationTest, BuiltStatementsRunAndSelectTopWithJoinsAndDates) {
  const int jan = AddDocument(EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0), 3, "O'Neil [1] #x#");
  const int feb = AddDocument(EncodeDate(2010, 2, 1), 7, QString());
  EXPECT_EQ(jan, 1);
  EXPECT_EQ(feb, 2);
  AddLine(jan, "first", 10.5);
  AddLine(jan, "second", 2.25);
  AddLine(feb, "third", -1);

  TUpdateQuery upd("Invoice Lines", dt_Access);
  upd.AddDoubleField("Amount", 99.125, 2);
  upd.AddIntegerCondition("Document ID", feb);
  upd.AddStringCondition("Description", "THIRD");  // Jet ignores case
  EXPECT_EQ(db_.Execute(upd.GetQueryText()), 1);

  TADOQuery q(&db_);
  q.SetSQL("SELECT TOP 2 d.ID, d.[Transaction Date], l.Description, l.Amount as Total, " +
           TQueryField::FormatMonthFunctionFieldName("d.[Transaction Date]", dt_Access) + " AS M " +
           "FROM Documents d INNER JOIN [Invoice Lines] l ON l.[Document ID] = d.ID "
           "WHERE d.[Transaction Date] >= #2010-01-31# AND l.Flag = True ORDER BY l.Amount DESC;");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("Description").AsString(), "third");
  EXPECT_DOUBLE_EQ(q.FieldByName("total").AsFloat(), 99.13);
  EXPECT_EQ(q.FieldByName("M").AsInteger(), 2);
  q.Next();
  EXPECT_EQ(q.FieldByName("Description").AsString(), "first");
  EXPECT_DOUBLE_EQ(q.FieldByName("Transaction Date").AsDateTime(), EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));

  // A filter tree in the statement; the literal with brackets and hashes came back intact.
  IDataFilterPtr filter = std::make_shared<TIntegerCollectionDataFilter>(dfDocuments_UserID, std::vector<int>{3, 5})
                              ->AndFilter(std::make_shared<TSingleFieldDataFilter>(
                                  dfDocuments_TransactionDate, foSmallerThen, QDate(2010, 2, 1)));
  q.SetSQL("SELECT Remark FROM Documents WHERE " + filter->FormatAsSql(dt_Access));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsString(), "O'Neil [1] #x#");

  const QString pattern = TQueryField::FormatQuerySearchFieldWildcards("[1] #", dt_Access);
  q.SetSQL("SELECT Count(*) FROM Documents WHERE Remark LIKE " + pattern);
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);

  // The builders' date-time text and date literal are kept as day serials (2010-01-31 is day
  // 40209), so conditions by day number and by date literal find the rows.
  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("SELECT typeof(\"Transaction Date\"), \"Transaction Date\" FROM Documents ORDER BY ID"));
  ASSERT_TRUE(raw.next());
  EXPECT_EQ(raw.value(0).toString(), "real");
  EXPECT_DOUBLE_EQ(raw.value(1).toDouble(), 40209 + (14 * 3600 + 5 * 60 + 9) / 86400.0);
  TUpdateQuery date("Documents", dt_Access);
  date.AddDateField("Transaction Date", EncodeDate(2010, 2, 3) + 0.75);
  date.AddIntegerCondition("ID", feb);
  db_.Execute(date.GetQueryText());
  q.SetSQL("SELECT ID FROM Documents WHERE [Transaction Date] = 40212 AND [Transaction Date] = " +
           TQueryField::FormatQueryDateValue(EncodeDate(2010, 2, 3), dt_Access));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsInteger(), feb);
}

TEST_F(AccessTranslationTest, AlterColumnRebuildKeepsRowsIndexesAndIdentity) {
  const int a = AddDocument(EncodeDate(2010, 1, 1), 1, "short");
  const int b = AddDocument(EncodeDate(2010, 1, 2), 2, "x");
  db_.Execute("DELETE FROM Documents WHERE ID = " + QString::number(b));
  db_.Execute("CREATE UNIQUE INDEX IX_Doc_User ON Documents ([User ID])");
  db_.Execute("CREATE VIEW DocumentRemarks AS SELECT ID, Remark FROM Documents");
  // Access has no triggers; one made on the file directly survives the rebuild too.
  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("CREATE TRIGGER TR_Doc AFTER DELETE ON Documents BEGIN DELETE FROM \"Invoice Lines\" "
                       "WHERE \"Document ID\" = old.ID; END"));
  raw.finish();

  TAlterTableQuery alter(dt_Access);
  alter.SetTable("Documents");
  alter.AlterNVarCharColumn("Remark", 200, false);
  db_.Execute(alter.GetQueryText());

  EXPECT_TRUE(Sql("Documents").contains("\"Remark\" TEXT(200) COLLATE NOCASE not null"));
  EXPECT_FALSE(Sql("IX_Doc_User").isEmpty());
  EXPECT_FALSE(Sql("TR_Doc").isEmpty());
  TADOQuery q(&db_);
  q.SetSQL("SELECT Remark FROM DocumentRemarks");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  q.SetSQL("SELECT ID, Remark, [Transaction Date] FROM Documents");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsInteger(), a);
  EXPECT_EQ(q.Fields(1).AsString(), "short");
  // The identity goes on after the highest number ever given, as before the rebuild.
  EXPECT_EQ(AddDocument(EncodeDate(2010, 1, 3), 3, "y"), b + 1);
  // The unique index is still enforced.
  EXPECT_THROW(AddDocument(EncodeDate(2010, 1, 4), 3, "z"), EADOError);
}

TEST_F(AccessTranslationTest, RebuildRollsBackWithItsTransaction) {
  AddDocument(EncodeDate(2010, 1, 1), 1, "kept");
  const QString before = Sql("Documents");
  try {
    TADOTransaction tx(db_);
    TAlterTableQuery alter(dt_Access);
    alter.SetTable("Documents");
    alter.AlterNVarCharColumn("Remark", 5, false);
    db_.Execute(alter.GetQueryText());
    TAlterTableQuery add(dt_Access);
    add.SetTable("Documents");
    add.AddIntegerColumn("Extra", 0, false);
    db_.Execute(add.GetQueryText());
    db_.Execute("Insert into Documents ([Transaction Date],[User ID],Remark) values(#2010-01-01#,2,Null)");  // not null
    tx.Commit();
    FAIL() << "committed";
  } catch (const EADOError&) {
  }
  EXPECT_EQ(Sql("Documents"), before);
  TADOQuery q(&db_);
  q.SetSQL("SELECT Remark FROM Documents");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsString(), "kept");
}

TEST_F(AccessTranslationTest, AddIdentityAddKeyAndDropConstraint) {
  db_.Execute("CREATE TABLE Plain (Code nvarchar(10) not null, Name nvarchar(20))");
  db_.Execute("INSERT INTO Plain (Code, Name) VALUES ('A', 'a')");
  db_.Execute("INSERT INTO Plain (Code, Name) VALUES ('B', 'b')");

  TAlterTableQuery id(dt_Access);
  id.SetTable("Plain");
  id.AddAutoIncrementColumn("ID");
  db_.Execute(id.GetQueryText());
  TADOQuery q(&db_);
  q.SetSQL("SELECT ID, Code FROM Plain ORDER BY ID");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);

  db_.Execute("CREATE TABLE Keyed (Code nvarchar(10) not null, Name nvarchar(20))");
  db_.Execute("ALTER TABLE Keyed ADD CONSTRAINT PK_Keyed PRIMARY KEY (Code)");
  db_.Execute("INSERT INTO Keyed (Code) VALUES ('A')");
  EXPECT_THROW(db_.Execute("INSERT INTO Keyed (Code) VALUES ('a')"), EADOError);  // case-insensitive key
  TAlterTableQuery drop(dt_Access);
  drop.SetTable("Keyed");
  drop.AddDropConstraint("PK_Keyed");
  db_.Execute(drop.GetQueryText());
  db_.Execute("INSERT INTO Keyed (Code) VALUES ('A')");
  EXPECT_THROW(db_.Execute("ALTER TABLE Keyed DROP CONSTRAINT PK_Keyed"), EADOError);

  // The key of an identity column exists already; asking for it again names it or does nothing.
  db_.Execute("ALTER TABLE Plain ADD PRIMARY KEY (ID)");
  db_.Execute("ALTER TABLE [Invoice Lines] ADD CONSTRAINT PK_Lines PRIMARY KEY (ID)");
  EXPECT_TRUE(Sql("Invoice Lines").contains("CONSTRAINT \"PK_Lines\" PRIMARY KEY AUTOINCREMENT"));
  EXPECT_THROW(db_.Execute("ALTER TABLE Plain ADD CONSTRAINT PK_Two PRIMARY KEY (Code)"), EADOError);

  db_.Execute("DROP INDEX IX_Lines_Doc ON [Invoice Lines]");
  EXPECT_TRUE(Sql("IX_Lines_Doc").isEmpty());
}

TEST_F(AccessTranslationTest, AccessStyleUpdateWithQualifiedTargetsAndSubquery) {
  db_.Execute("CREATE TABLE Companies (ID COUNTER PRIMARY KEY, ReporterType int)");
  db_.Execute("CREATE TABLE [VAT Numbers] (ID COUNTER PRIMARY KEY, [Company ID] int, ECListingFrequency int)");
  db_.Execute("INSERT INTO Companies (ReporterType) VALUES (1)");
  db_.Execute("INSERT INTO Companies (ReporterType) VALUES (0)");
  db_.Execute("INSERT INTO [VAT Numbers] ([Company ID], ECListingFrequency) VALUES (1, 0)");
  db_.Execute("INSERT INTO [VAT Numbers] ([Company ID], ECListingFrequency) VALUES (2, 0)");
  EXPECT_EQ(db_.Execute("UPDATE [VAT Numbers] SET [VAT Numbers].ECListingFrequency = 1 WHERE [VAT Numbers].ID IN "
                        "(SELECT [VAT Numbers].ID FROM Companies INNER JOIN [VAT Numbers] ON Companies.ID = "
                        "[VAT Numbers].[Company ID] WHERE (((Companies.ReporterType)>0)))"),
            1);
  TADOQuery q(&db_);
  q.SetSQL("SELECT ECListingFrequency FROM [VAT Numbers] ORDER BY ID");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  q.Next();
  EXPECT_EQ(q.Fields(0).AsInteger(), 0);
}

}  // namespace
