#include "sql/modify_table_query.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString Parents(TDatabaseType type) {
  TCreateTableQuery q(type);
  q.SetTable("Parents");
  q.AddAutoIncrementColumn("ID");
  q.AddIntegerColumn("Type", false);
  q.AddVarCharColumn("Filename", 255, true);
  return q.GetQueryText();
}

TEST(ModifyTableQueryTest, CreateTablePerDialect) {
  EXPECT_EQ(Parents(dt_SqlServer),
            "CREATE TABLE [dbo].Parents (ID int IDENTITY (1, 1) NOT NULL , Type int not null,Filename varchar(255)  "
            "COLLATE SQL_Latin1_General_CP1_CI_AS )");
  EXPECT_EQ(Parents(dt_Access), "CREATE TABLE Parents (ID AUTOINCREMENT(1, 1) , Type int not null,Filename varchar(255))");
  EXPECT_EQ(Parents(dt_Oracle), "CREATE TABLE Parents (ID number PRIMARY KEY , Type number not null,Filename varchar2(255))");

  TCreateTableQuery ora(dt_Oracle);
  ora.SetTable("Parents");
  EXPECT_EQ(ora.GetAutoIncrementOracleSequence(), "CREATE SEQUENCE SEQ_Parents START WITH 1 INCREMENT BY 1");
  EXPECT_EQ(ora.GetAutoIncrementOracleTrigger("ID"),
            "CREATE OR REPLACE TRIGGER TR_Parents BEFORE INSERT ON Parents REFERENCING NEW AS NEW FOR EACH ROW BEGIN "
            "  SELECT SEQ_Parents.nextval INTO :NEW.ID FROM dual;  END; ");
}

TEST(ModifyTableQueryTest, ColumnTexts) {
  TCreateTableQuery a(dt_Access);
  a.SetTable("T");
  a.AddNVarCharColumn("A", 300, true);
  a.AddNVarCharColumn("B", -1, true);
  a.AddNVarCharColumn("C", 255, false);
  a.AddDecimalColumn("D", 18, 2, 0.5, false);
  a.AddIntegerColumn("E", 7, true);
  a.AddNVarCharColumn("F", 2, "x", false);
  EXPECT_EQ(a.GetQueryText(),
            "CREATE TABLE T (A Memo,B Memo,C nvarchar(255) not null,D decimal(18,2) default 0.5 not null, E int "
            "default 7 ,F nvarchar(2) default 'x'  not null)");

  TCreateTableQuery s(dt_SqlServer);
  s.SetTable("T");
  s.AddVarCharColumn("A", -1, true);
  s.AddVarBinaryColumn("B", -1, true);
  s.AddDecimalColumn("C", 5, 0, 0.0, true);
  EXPECT_EQ(s.GetQueryText(),
            "CREATE TABLE [dbo].T (A varchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ,B varbinary(MAX) ,C "
            "decimal(5,0) default 0)");
}

TEST(ModifyTableQueryTest, FailuresLeaveTheBuilderUnchanged) {
  TCreateTableQuery q(dt_DB2);
  q.SetTable("T");
  q.AddIntegerColumn(QString(30, 'a'), true);
  const QString before = q.CreateColumns;
  try {
    q.AddIntegerColumn(QString(31, 'b'), true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString("Column name \"%1\" is 1 chars too long for Oracle!").arg(QString(31, 'b')));
  }
  EXPECT_THROW(q.AddBlobColumn("X", true), Exception);
  EXPECT_EQ(q.CreateColumns, before);

  TCreateTempTableQuery m(dt_MySQL);
  m.SetTable("T");
  EXPECT_THROW(m.AddAutoIncrementColumn("ID"), Exception);
  TCreateTempTableQuery o(dt_Oracle);
  o.SetTable("T");
  o.AddAutoIncrementColumn("ID");
  EXPECT_EQ(o.GetQueryText(), "CREATE TABLE T (ID number not null)");
}

TEST(ModifyTableQueryTest, AlterTable) {
  TAlterTableQuery s(dt_SqlServer);
  s.SetTable("Documents");
  s.AddDateTimeColumn("Remark", true);
  EXPECT_EQ(s.GetQueryText(), "ALTER TABLE [dbo].Documents   Add Remark  datetime");
  s.AddDropColumn("Remark");
  EXPECT_EQ(s.GetQueryText(), "ALTER TABLE [dbo].Documents  DROP COLUMN Remark");
  s.AddIntegerColumn("N", 0, false);
  EXPECT_EQ(s.GetQueryText(), "ALTER TABLE [dbo].Documents   Add N  int  default 0 not null");
  s.AddDropConstraint("PK_X");
  EXPECT_EQ(s.GetQueryText(), "ALTER TABLE [dbo].Documents  DROP CONSTRAINT PK_X");

  const struct {
    TDatabaseType type;
    const char* out;
  } alters[] = {
      {dt_Access, "ALTER TABLE T   Alter Column [Invoice No]  nvarchar(50) not null"},
      {dt_Oracle, "ALTER TABLE T   modify (Invoice_No  nvarchar2(50) not null)"},
      {dt_MySQL, "ALTER TABLE T   CHANGE Invoice_No Invoice_No  varchar(50)  not null"},
  };
  for (const auto& c : alters) {
    TAlterTableQuery q(c.type);
    q.SetTable("T");
    q.AlterNVarCharColumn("Invoice No", 50, false);
    EXPECT_EQ(q.GetQueryText(), QString::fromUtf8(c.out));
  }
  TAlterTableQuery id(dt_Access);
  id.SetTable("T");
  id.AddAutoIncrementColumn("ID");
  EXPECT_EQ(id.GetQueryText(), "ALTER TABLE T   Add ID  AUTOINCREMENT(1, 1) ");
}

}  // namespace
