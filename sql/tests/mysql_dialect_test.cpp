// The MySQL statements of the builders against a real server. Runs only where the environment
// variable DOVRIN_MYSQL_TEST holds an ADO connection string of a scratch database.
#include "foundation/date_time.h"
#include "platform/ado.h"
#include "sql/modify_table_query.h"
#include "sql/query.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class MySQLDialectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString cs = qEnvironmentVariable("DOVRIN_MYSQL_TEST");
    if (cs.isEmpty()) GTEST_SKIP() << "DOVRIN_MYSQL_TEST not set";
    db_.SetConnectionString(cs);
    db_.Open();
    db_.Execute("DROP TABLE IF EXISTS Invoice_Lines");
  }
  TADOConnection db_;
};

TEST_F(MySQLDialectTest, BuiltStatementsRun) {
  TADOQuery q(&db_);
  q.SetSQL("SELECT @@SESSION.sql_mode");
  q.Open();
  EXPECT_TRUE(q.Fields(0).AsString().contains("NO_BACKSLASH_ESCAPES"));

  TCreateTableQuery create(dt_MySQL);
  create.SetTable("Invoice Lines");
  create.AddAutoIncrementColumn("ID");
  create.AddNVarCharColumn("Description", 100, true);
  create.AddDecimalColumn("Amount", 18, 2, 0.5, false);
  create.AddDateTimeColumn("Invoice Date", true);
  create.AddIntegerColumn("Flags", 0, false);
  create.AddNTextColumn("Memo", true);
  db_.Execute(create.GetQueryText());

  const QString tricky = "back\\slash 'quote' \\' end\\";
  TInsertQuery ins("Invoice Lines", dt_MySQL);
  ins.AddUnicodeStringField("Description", tricky);
  ins.AddDoubleField("Amount", 12.345, 2);
  ins.AddDateTimeField("Invoice Date", EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));
  ins.AddStringField("Memo", "x");
  EXPECT_EQ(db_.Execute(ins.GetQueryText()), 1);
  q.SetSQL(TSelectQuery::GetSelectIdentityQuery(dt_MySQL));
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);

  TUpdateQuery upd("Invoice Lines", dt_MySQL);
  upd.AddIntegerField("Flags", 3);
  upd.AddIntegerCondition("ID", 1);
  EXPECT_EQ(db_.Execute(upd.GetQueryText()), 1);

  TAlterTableQuery alter(dt_MySQL);
  alter.SetTable("Invoice Lines");
  alter.AlterNVarCharColumn("Description", 200, true);
  db_.Execute(alter.GetQueryText());

  q.SetSQL(TQuery::FormatQuery("SELECT TOP 1 [Description], [Invoice Date], Amount as Total FROM [Invoice Lines];", dt_MySQL));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("Description").AsString(), tricky);
  EXPECT_DOUBLE_EQ(q.FieldByName("Total").AsFloat(), 12.35);
  EXPECT_DOUBLE_EQ(q.FieldByName("Invoice_Date").AsDateTime(), EncodeDate(2010, 1, 31) + EncodeTime(14, 5, 9, 0));
}

TEST_F(MySQLDialectTest, ParametersAndTransactions) {
  db_.Execute("CREATE TABLE Invoice_Lines (ID int NOT NULL PRIMARY KEY AUTO_INCREMENT, Description varchar(50))");
  {
    TADOTransaction tx(db_);
    TADOCommand cmd(&db_);
    cmd.SetCommandText("INSERT INTO Invoice_Lines (Description) VALUES (:Text)");
    cmd.Parameters().SetValue("text", "rolled back");
    EXPECT_EQ(cmd.Execute(), 1);
  }
  EXPECT_FALSE(db_.InTransaction());
  TADOQuery q(&db_);
  q.SetSQL("SELECT Count(*) AS N FROM Invoice_Lines");
  q.Open();
  EXPECT_EQ(q.FieldByName("n").AsInteger(), 0);
  db_.Execute("INSERT INTO Invoice_Lines (Description) VALUES ('kept')");
  EXPECT_EQ(db_.LastIdentity(), 2);
}

}  // namespace
