#include "platform/ado.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <future>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString JetString(const QString& file) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(file);
}

class AdoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = QDir(dovrin::test::NewTempFolder("ado")).filePath("warehouse.mdb");
    db_.SetConnectionString(JetString(file_));
    db_.Open();
    db_.Execute("CREATE TABLE Companies (ID AUTOINCREMENT(1, 1) , Name nvarchar(50) not null,Amount decimal(18,2),"
                "Created datetime,Active bit,Logo image)");
  }
  int Count(const QString& table) {
    TADOQuery q(&db_);
    q.SetSQL("SELECT Count(*) AS N FROM " + table);
    q.Open();
    return q.FieldByName("n").AsInteger();
  }
  QString file_;
  TADOConnection db_;
};

TEST(AdoConnectionStringTest, ItemsAndProviders) {
  const TADOConnectionString cs("Provider=MSDASQL;DRIVER={MySQL ODBC 3.51 Driver};SERVER=localhost;"
                                "PASSWORD=\"a;b\";OPTION=3");
  EXPECT_EQ(cs.Value("driver"), "MySQL ODBC 3.51 Driver");
  EXPECT_EQ(cs.Value("Password"), "a;b");
  EXPECT_EQ(cs.Value("missing"), "");
  EXPECT_EQ(cs.Provider(), TADOProvider::MySQL);
  EXPECT_EQ(TADOConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x").Provider(), TADOProvider::Jet);
  EXPECT_EQ(TADOConnectionString("Provider=SQLOLEDB.1;Integrated Security=SSPI").Provider(), TADOProvider::SqlServer);
  EXPECT_EQ(TADOConnectionString("Provider=OraOLEDB.Oracle;Data Source=x").Provider(), TADOProvider::Oracle);
  EXPECT_EQ(TADOConnectionString("Provider=IBMDADB2;Database=x").Provider(), TADOProvider::DB2);
  EXPECT_EQ(TADOConnectionString("Data Source=x").Provider(), TADOProvider::Unknown);
}

// The ODBC provider's form with the driver's items in Extended Properties, as the MySQL default
// of the warehouse is written.
TEST(AdoConnectionStringTest, ExtendedPropertiesAreItemsOfTheString) {
  const TADOConnectionString cs("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER={MySQL ODBC "
                                "3.51 Driver};SERVER=localhost;DATABASE=enginewarehouse;UID=root;PWD='a;b';OPTION=3\"");
  EXPECT_EQ(cs.Provider(), TADOProvider::MySQL);
  EXPECT_EQ(cs.Value("Server"), "localhost");
  EXPECT_EQ(cs.Value("Database"), "enginewarehouse");
  EXPECT_EQ(cs.Value("PWD"), "a;b");
  EXPECT_EQ(cs.Value("Persist Security Info"), "False");
  EXPECT_FALSE(cs.Has("Extended Properties"));
  // DB2's empty Extended Properties stays an item of its own.
  EXPECT_TRUE(TADOConnectionString("Provider=IBMDADB2.DB2COPY1;Extended Properties=\"\";CurrentSchema=Pelmo")
                  .Has("Extended Properties"));
}

TEST(AdoConnectionStringTest, OdbcTexts) {
  EXPECT_EQ(TADOConnectionString("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                                 "Initial Catalog=EngineWarehouse;Database=EngineWarehouse;Server=127.0.0.1;UID=Orvel")
                .OdbcConnectionText(),
            "DRIVER={ODBC Driver 18 for SQL Server};SERVER=127.0.0.1;DATABASE=EngineWarehouse;Trusted_Connection=yes;"
            "UID=Orvel");
  EXPECT_EQ(TADOConnectionString("Provider=SQLOLEDB.1;Data Source=db\\inst;User ID=sa;Password=\"a;b}\"")
                .OdbcConnectionText(),
            "DRIVER={ODBC Driver 18 for SQL Server};SERVER=db\\inst;UID=sa;PWD={a;b}}}");
  EXPECT_EQ(TADOConnectionString("Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=w;Password=p").OdbcConnectionText(),
            "DRIVER={Oracle};DBQ=ORCL;UID=w;PWD=p");
  EXPECT_EQ(TADOConnectionString("Provider=IBMDADB2;Database=W;Hostname=h;Port=50000;UID=u;PWD=p").OdbcConnectionText(),
            "DRIVER={IBM DB2 ODBC DRIVER};DATABASE=W;HOSTNAME=h;PORT=50000;PROTOCOL=TCPIP;UID=u;PWD=p");
  EXPECT_EQ(TADOConnectionString("Provider=MSDASQL;DSN=Warehouse;UID=u").OdbcConnectionText(), "DSN=Warehouse;UID=u");
  // The data source leads, wherever the string names it.
  EXPECT_EQ(TADOConnectionString("Provider=MSDASQL;UID=u;DSN=Warehouse;PWD=\"p;w\"").OdbcConnectionText(),
            "DSN=Warehouse;UID=u;PWD={p;w}");
}

TEST(AdoConnectionStringTest, OpenFailureNamesNoPassword) {
  TADOConnection c("Provider=MSDASQL;DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=1;UID=root;"
                   "PASSWORD=sekret99");
  try {
    c.Open();
    FAIL() << "opened";
  } catch (const EADOError& e) {
    EXPECT_FALSE(e.Message().contains("sekret99")) << e.what();
  }
  EXPECT_FALSE(c.Connected());
}

TEST_F(AdoTest, DatasetFetchesRowsAndReadsNullsAsEmpty) {
  EXPECT_EQ(db_.Execute("Insert into Companies (Name,Amount,Created,Active) values('Alpha',12.50,'2010-01-31 14:05:09',-1)"), 1);
  int statements = 0;
  db_.SetStatementHook([&](const QString&) { ++statements; });
  EXPECT_EQ(db_.LastIdentity(), 1);
  EXPECT_EQ(statements, 0) << "the connection knows the identity without a statement";
  db_.SetStatementHook({});
  db_.Execute("Insert into Companies (Name) values('beta')");
  TADOQuery q(&db_);
  q.SetSQL("Select @@Identity");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);

  q.SetSQL("SELECT * FROM Companies ORDER BY ID");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("NAME").AsString(), "Alpha");
  EXPECT_DOUBLE_EQ(q.FieldByName("amount").AsFloat(), 12.5);
  EXPECT_TRUE(q.FieldByName("Active").AsBoolean());
  EXPECT_NEAR(q.FieldByName("Created").AsDateTime(), 40209 + (14 * 3600 + 5 * 60 + 9) / 86400.0, 1e-8);
  q.Next();
  EXPECT_FALSE(q.Eof());
  EXPECT_TRUE(q.FieldByName("Amount").IsNull());
  EXPECT_EQ(q.FieldByName("Amount").AsInteger(), 0);
  EXPECT_EQ(q.FieldByName("Created").AsDateTime(), 0);
  EXPECT_EQ(q.FieldByName("Logo").AsString(), "");
  EXPECT_FALSE(q.FieldByName("Active").AsBoolean());
  q.Next();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.FieldByName("Name").AsString(), "beta");  // the last row stays current
  EXPECT_THROW(q.FieldByName("Nope"), EADOError);
  EXPECT_FALSE(q.FindField("Nope").IsValid());

  // Jet compares text without regard to case, umlauts included.
  q.SetSQL("SELECT ID FROM Companies WHERE Name = 'BETA'");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  db_.Execute("Insert into Companies (Name) values('Müller & Söhne')");
  q.SetSQL("SELECT Count(*) FROM Companies WHERE Name = 'MÜLLER & SÖHNE' AND Name LIKE '%üLLER%' "
           "AND Name NOT LIKE 'M_ller' AND Name LIKE 'M_LLER %'");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

TEST_F(AdoTest, Navigation) {
  TADOQuery q(&db_);
  q.SetSQL("SELECT Name FROM Companies");
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.FieldByName("Name").AsString(), "");  // an empty dataset reads as NULL
  for (const char* n : {"a", "b", "c"}) db_.Execute(QString("Insert into Companies (Name) values('%1')").arg(n));
  q.SetSQL("SELECT TOP 2 Name FROM Companies ORDER BY Name DESC");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_TRUE(q.Bof());
  q.Last();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.Fields(0).AsString(), "b");
  q.Prior();
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.Fields(0).AsString(), "c");
  q.Prior();
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_THROW(q.Fields(1), EADOError);
  q.Close();
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(AdoTest, ParametersAndAffectedRows) {
  TADOCommand cmd(&db_);
  cmd.SetCommandText("Insert into Companies (Name,Logo,Created) values(:Name,:Logo,:When)");
  const QByteArray logo("\x00\x01\xff", 3);
  cmd.Parameters().SetValue("name", "O'Neil");
  cmd.Parameters().SetValue("Logo", logo);
  cmd.Parameters().SetDateTime("When", 40209.5);
  EXPECT_EQ(cmd.Execute(), 1);
  cmd.Parameters().SetValue("name", "Second");
  EXPECT_EQ(cmd.Execute(), 1);

  TADOQuery q(&db_);
  q.SetSQL("UPDATE Companies SET Amount = 1 WHERE Name <> :Skip");
  q.Parameters().SetValue("Skip", "nobody");
  EXPECT_EQ(q.ExecSQL(), 2);
  q.SetSQL("SELECT Logo, Created FROM Companies WHERE Name = :N");
  q.Parameters().SetValue("N", "o'neil");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsBytes(), logo);
  EXPECT_DOUBLE_EQ(q.Fields(1).AsDateTime(), 40209.5);

  q.Parameters().Clear();
  EXPECT_THROW(q.Open(), EADOError);  // a parameter without value
}

TEST_F(AdoTest, TransactionsAndTheGuard) {
  db_.BeginTrans();
  EXPECT_TRUE(db_.InTransaction());
  EXPECT_THROW(db_.BeginTrans(), EADOError);
  db_.Execute("Insert into Companies (Name) values('a')");
  db_.RollbackTrans();
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(Count("Companies"), 0);

  try {
    TADOTransaction tx(db_);
    db_.Execute("Insert into Companies (Name) values('b')");
    TADOTransaction inner(db_);  // joins, does not commit on its own
    EXPECT_FALSE(inner.Owner());
    inner.Commit();
    db_.Execute("Insert into Companies (Name) values(Null)");  // not null: fails
    tx.Commit();
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains("Insert into Companies (Name) values(Null)"));
  }
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(Count("Companies"), 0);

  {
    TADOTransaction tx(db_);
    db_.Execute("Insert into Companies (Name) values('c')");
    tx.Commit();
  }
  EXPECT_EQ(Count("Companies"), 1);
}

// Two programs share one warehouse file: a transaction that meets the other's open transaction
// waits for its commit instead of failing with "database is locked", also when it reads before it
// writes.
TEST_F(AdoTest, TransactionWaitsForAnotherConnectionsTransaction) {
  std::promise<void> holding;
  std::thread other([this, &holding] {
    TADOConnection connection;
    connection.SetConnectionString(JetString(file_));
    connection.BeginTrans();
    connection.Execute("Insert into Companies (Name) values('other')");
    holding.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    connection.CommitTrans();
    connection.Close();
  });
  holding.get_future().wait();
  try {
    TADOTransaction tx(db_);
    const int before = Count("Companies");
    db_.Execute("Insert into Companies (Name) values('this')");
    tx.Commit();
    EXPECT_EQ(before, 1) << "the transaction starts after the other one's commit";
  } catch (const EADOError& e) {
    ADD_FAILURE() << e.Message().toStdString();
  }
  other.join();
  EXPECT_EQ(Count("Companies"), 2);
}

// Until its first statement a transaction locks nothing: another connection of the program can
// still write the file, as findings are written beside a caller's transaction.
TEST_F(AdoTest, TransactionLocksNothingBeforeItsFirstStatement) {
  TADOConnection other;
  other.SetConnectionString(JetString(file_));
  other.SetConnectionTimeout(1);
  db_.BeginTrans();
  other.Execute("Insert into Companies (Name) values('beside')");
  db_.RollbackTrans();
  EXPECT_EQ(Count("Companies"), 1);
}

// The mark of the file's state stays while nothing is committed, by this connection or another,
// and moves with every commit; a transaction's mark is the state it works on.
TEST_F(AdoTest, TheFileStateMarkMovesWithEveryCommitAndWithNothingElse) {
  TADOConnection other;
  other.SetConnectionString(JetString(file_));
  other.Execute("Insert into Companies (Name) values('first')");
  Count("Companies");
  const quint64 seen = db_.FileStateMark();
  ASSERT_NE(seen, 0u);
  Count("Companies");
  EXPECT_EQ(db_.FileStateMark(), seen) << "a read commits nothing";
  {
    // Nor does a transaction that ends without a commit, whatever it read (SQLite counts the
    // commit of a write transaction as a change, also where it wrote nothing).
    TADOTransaction tx(db_);
    EXPECT_EQ(db_.FileStateMark(), seen);
    Count("Companies");
  }
  EXPECT_EQ(db_.FileStateMark(), seen);

  other.Execute("Insert into Companies (Name) values('beside')");
  {
    TADOTransaction tx(db_);
    EXPECT_NE(db_.FileStateMark(), seen) << "another connection's commit, seen when the transaction begins";
  }
  Count("Companies");
  const quint64 afterOther = db_.FileStateMark();
  db_.Execute("Insert into Companies (Name) values('own')");
  EXPECT_NE(db_.FileStateMark(), afterOther) << "the connection's own commit";

  // Marks of two connections, or of one connection opened again, never match.
  Count("Companies");
  EXPECT_NE(other.FileStateMark(), db_.FileStateMark());
  const quint64 before = db_.FileStateMark();
  db_.Close();
  EXPECT_EQ(db_.FileStateMark(), 0u);
  db_.Open();
  Count("Companies");
  EXPECT_NE(db_.FileStateMark(), before);
}

TEST_F(AdoTest, UntranslatableStatementRunsNothing) {
  try {
    db_.Execute("UPDATE Companies SET Name = 'x' WHERE Name LIKE '[a-c]%'");
    FAIL();
  } catch (const EADOError& e) {
    EXPECT_TRUE(e.Message().contains("LIKE '[a-c]%'"));
  }
}

// Every way of writing a date keeps a day serial in the file (2010-01-31 is day 40209).
TEST_F(AdoTest, DatesAreKeptAsDaySerials) {
  db_.Execute("Insert into Companies (Name,Created) values('literal',#2010-01-31#)");
  db_.Execute("Insert into Companies (Name,Created) values('text','2010-01-31 12:00:00')");
  TADOCommand cmd(&db_);
  cmd.SetCommandText("Insert into Companies (Name,Created) values(:N,:When)");
  cmd.Parameters().SetValue("N", "serial");
  cmd.Parameters().SetDateTime("When", 40209.25);
  cmd.Execute();
  cmd.Parameters().SetValue("N", "date");
  cmd.Parameters().SetValue("When", QDate(2010, 1, 31));
  cmd.Execute();
  cmd.Parameters().SetValue("N", "moment");
  cmd.Parameters().SetValue("When", QDateTime(QDate(2010, 1, 31), QTime(18, 0)));
  cmd.Execute();
  db_.Execute("UPDATE Companies SET Created = Created + 1 WHERE Name = 'date'");
  db_.Execute("Insert into Companies (Name,Created) values('today',Date())");

  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("SELECT Name, typeof(Created), Created FROM Companies ORDER BY ID"));
  QStringList rows;
  while (raw.next()) rows << raw.value(0).toString() + u'|' + raw.value(1).toString() + u'|' + raw.value(2).toString();
  const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  EXPECT_EQ(rows, (QStringList{"literal|real|40209", "text|real|40209.5", "serial|real|40209.25", "date|real|40210",
                               "moment|real|40209.75", "today|real|" + today}));
  // Texts of earlier files still read.
  ASSERT_TRUE(raw.exec("UPDATE Companies SET Created = '2010-01-31 06:00:00' WHERE Name = 'literal'"));
  TADOQuery q(&db_);
  q.SetSQL("SELECT Created FROM Companies WHERE Name = 'literal'");
  q.Open();
  EXPECT_DOUBLE_EQ(q.Fields(0).AsDateTime(), 40209.25);
}

TEST_F(AdoTest, ColumnsReportTheirTypes) {
  db_.Execute("Insert into Companies (Name,Amount,Created,Active) values('A',12.5,#2024-03-15#,True)");
  db_.Execute("CREATE TABLE Lines (Qty long, Price double, Note memo)");
  db_.Execute("Insert into Lines (Qty,Price,Note) values(3,1.5,'x')");
  TADOQuery q(&db_);
  q.SetSQL("SELECT Companies.ID, Name, Amount, Created, Active, Logo, Qty, Price, Note, Count(*) AS N, Sum(Price) AS Total, "
           "Max(Name) AS Top, Sum(Null) AS Nothing FROM Companies, Lines GROUP BY Companies.ID, Name, Amount, Created, "
           "Active, Logo, Qty, Price, Note");
  q.Open();
  const std::vector<TFieldType> expected = {ftInteger, ftWideString, ftBCD,   ftDateTime, ftBoolean, ftBlob, ftInteger,
                                            ftFloat,   ftWideString, ftInteger, ftFloat,  ftWideString, ftUnknown};
  ASSERT_EQ(q.FieldCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < q.FieldCount(); ++i) EXPECT_EQ(q.Fields(i).DataType(), expected[i]) << q.Fields(i).FieldName().toStdString();
  EXPECT_EQ(q.FieldByName("created").DataType(), ftDateTime);
  q.Close();
  EXPECT_FALSE(q.FindField("Name").IsValid());
}

}  // namespace

namespace {

TEST_F(AdoTest, TableColumnsGiveTheKindOfEachColumn) {
  db_.Execute("CREATE TABLE Mixed (Code varchar(10), Memo nvarchar(MAX), N integer, Small smallint, Rate float, "
              "Amount decimal(18,4), Booked datetime, Flag bit, Data image)");
  std::vector<std::pair<QString, TADOColumnKind>> got;
  for (const TADOColumn& c : db_.TableColumns("Mixed")) got.emplace_back(c.Name, c.Kind);
  const std::vector<std::pair<QString, TADOColumnKind>> expected = {
      {"Code", TADOColumnKind::Text},    {"Memo", TADOColumnKind::Text},    {"N", TADOColumnKind::Integer},
      {"Small", TADOColumnKind::Integer}, {"Rate", TADOColumnKind::Float},  {"Amount", TADOColumnKind::Other},
      {"Booked", TADOColumnKind::Date},  {"Flag", TADOColumnKind::Other},   {"Data", TADOColumnKind::Other}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(db_.TableColumns("Companies").front().Kind, TADOColumnKind::Integer);
  EXPECT_TRUE(db_.TableColumns("NoSuchTable").empty());
}

// The statements SQLite starts on a connection's file, by their text, and the prepared
// statements it started them from.
class TStatementTrace {
 public:
  explicit TStatementTrace(TADOConnection& connection)
      : handle_(*static_cast<sqlite3* const*>(connection.Database().driver()->handle().constData())) {
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &TStatementTrace::Note, this);
  }
  ~TStatementTrace() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
  int Runs(const QString& start) const {
    int n = 0;
    for (const auto& [statement, text] : runs_) n += text.startsWith(start) ? 1 : 0;
    return n;
  }
  std::set<void*> Statements(const QString& start) const {
    std::set<void*> found;
    for (const auto& [statement, text] : runs_) {
      if (text.startsWith(start)) found.insert(statement);
    }
    return found;
  }
  void Clear() { runs_.clear(); }

 private:
  static int Note(unsigned, void* self, void* statement, void*) {
    static_cast<TStatementTrace*>(self)->runs_.emplace_back(
        statement, QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
  }
  sqlite3* handle_;
  std::vector<std::pair<void*, QString>> runs_;
};

// A statement that comes again is not compiled again, and the schema cookie is read once per
// transaction and not before every statement, also for statements outside a transaction while
// the file has not changed.
TEST_F(AdoTest, StatementsAreKeptAndTheSchemaIsCheckedOncePerTransaction) {
  db_.Execute("Insert into Companies (Name) values('a')");
  TStatementTrace trace(db_);
  TADOQuery q(&db_);
  q.SetSQL("SELECT Name FROM Companies WHERE ID = :ID");
  for (int i = 0; i < 20; ++i) {
    q.Parameters().SetValue("ID", 1);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), "a");
  }
  EXPECT_EQ(trace.Runs("SELECT"), 20);
  EXPECT_EQ(trace.Statements("SELECT").size(), 1u);
  EXPECT_LE(trace.Runs("PRAGMA schema_version"), 1);

  trace.Clear();
  {
    TADOTransaction tx(db_);
    for (int i = 0; i < 10; ++i) {
      db_.Execute(QStringLiteral("UPDATE Companies SET Amount = %1 WHERE ID = 1").arg(i));
      q.Open();
    }
    tx.Commit();
  }
  q.Open();
  EXPECT_EQ(trace.Runs("UPDATE"), 10);
  EXPECT_EQ(trace.Runs("PRAGMA schema_version"), 0) << "nothing changed the file but this connection's transaction";

  // A commit of another connection makes the next statement check once.
  TADOConnection other(JetString(file_));
  other.Execute("Insert into Companies (Name) values('b')");
  trace.Clear();
  for (int i = 0; i < 5; ++i) q.Open();
  EXPECT_EQ(trace.Runs("PRAGMA schema_version"), 1);
}

// Statements that differ only in the values written into their text: each runs with its own
// values (the rows written out by hand), also where the connection reuses the translation of an
// earlier one of the same shape; those whose literals may pass as bound values share one
// compiled statement, and a literal that shapes the translation gives a statement of its own.
TEST_F(AdoTest, StatementsOfOneShapeRunWithTheirOwnValues) {
  db_.Execute("CREATE TABLE Shapes (ID AUTOINCREMENT(1, 1), Code text(20), N integer, Rate float, Due datetime)");
  db_.Execute("INSERT INTO Shapes (Code, N, Rate, Due) VALUES ('a', 1, 0.5, #2021-03-01#)");
  db_.Execute("INSERT INTO Shapes (Code, N, Rate, Due) VALUES ('b', 2, 1.5, #2021-03-02#)");
  db_.Execute("INSERT INTO Shapes (Code, N, Rate, Due) VALUES ('O''N', -3, 2.5, #2021-03-03 12:00#)");
  db_.Execute("INSERT INTO Shapes (Code, N, Rate, Due) VALUES ('a%', 10, Null, Null)");
  db_.Execute("INSERT INTO Shapes (Code, N, Rate, Due) VALUES ('', 0, 2, #2021-03-02#)");
  // What a statement gives: the IDs of its rows, or the rows it changed.
  auto run = [&](const QString& sql) {
    TADOQuery q(&db_);
    q.SetSQL(sql);
    q.SetParamCheck(false);
    if (!sql.startsWith(QLatin1String("SELECT"))) return QStringLiteral("changed %1").arg(q.ExecSQL());
    q.Open();
    QStringList got;
    for (q.First(); !q.Eof(); q.Next()) got << q.Fields(0).AsString();
    return got.join(u',');
  };
  struct Case {
    const char* sql;
    std::vector<std::pair<QStringList, const char*>> runs;  // the values put in, the answer
    bool shared;  // all runs share one compiled statement
  };
  const std::vector<Case> cases = {
      {"SELECT ID FROM Shapes WHERE Code = %1 ORDER BY ID",
       {{{"'a'"}, "1"}, {{"'O''N'"}, "3"}, {{"''"}, "5"}, {{"\"b\""}, "2"}, {{"'A'"}, "1"}}, true},
      {"SELECT ID FROM Shapes WHERE (N = %1) OR (N = %2) ORDER BY ID", {{{"2", "10"}, "2,4"}, {{"0", "1"}, "1,5"}}, true},
      {"SELECT ID FROM Shapes WHERE N > %1 AND Rate < %2 ORDER BY ID",
       {{{"0", "2"}, "1,2"}, {{"-5", "3"}, "1,2,3,5"}, {{"1", "2.5"}, "2"}, {{"0", "1"}, "1"}}, false},
      {"SELECT ID FROM Shapes WHERE Due = %1 ORDER BY ID",
       {{{"#2021-03-01#"}, "1"}, {{"#2021-03-02#"}, "2,5"}, {{"'2021-03-02'"}, "2,5"}, {{"#2021-03-03 12:00#"}, "3"}},
       false},
      {"SELECT ID FROM Shapes WHERE Due BETWEEN %1 AND %2 ORDER BY ID",
       {{{"#2021-03-02#", "#2021-03-04#"}, "2,3,5"}, {{"#2021-02-01#", "#2021-03-01#"}, "1"}}, true},
      {"SELECT ID FROM Shapes WHERE Code LIKE %1 AND N <> %2 ORDER BY ID",
       {{{"'a%'", "99"}, "1,4"}, {{"'O%'", "99"}, "3"}, {{"'a[%]'", "99"}, "4"}}, false},
      {"SELECT TOP %1 ID FROM Shapes WHERE N <> %2 ORDER BY ID", {{{"1", "99"}, "1"}, {{"3", "99"}, "1,2,3"}}, false},
      {"SELECT ID FROM Shapes WHERE ID IN (%1, %2) AND Code <> %3 ORDER BY 1",
       {{{"1", "2", "'zz'"}, "1,2"}, {{"4", "5", "'zz'"}, "4,5"}}, false},
      {"SELECT %1 AS K, ID FROM Shapes WHERE ID = %2", {{{"'x'", "1"}, "x"}, {{"'y'", "2"}, "y"}}, false},
      {"SELECT ID FROM Shapes WHERE Mid(Code, %1, 1) = %2", {{{"1", "'b'"}, "2"}, {{"3", "'N'"}, "3"}}, false},
      {"UPDATE Shapes SET Rate = %1 WHERE Code = %2",
       {{{"7", "'b'"}, "changed 1"}, {{"8", "'zz'"}, "changed 0"}, {{"9", "'a%'"}, "changed 1"}}, true},
      {"SELECT ID FROM Shapes WHERE Rate = %1 ORDER BY ID", {{{"7"}, "2"}, {{"9"}, "4"}, {{"8"}, ""}}, true},
      {"UPDATE Shapes SET Rate = %1 WHERE ID = %2", {{{"Null", "4"}, "changed 1"}, {{"Null", "2"}, "changed 1"}}, true},
      {"SELECT ID FROM Shapes WHERE Rate IS NULL ORDER BY ID", {{{}, "2,4"}}, true},
      {"DELETE FROM Shapes WHERE Code = %1", {{{"'zz'"}, "changed 0"}, {{"''"}, "changed 1"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TStatementTrace trace(db_);
    for (const auto& [values, answer] : c.runs) {
      QString sql = QString::fromUtf8(c.sql);
      for (const QString& v : values) sql = sql.arg(v);
      EXPECT_EQ(run(sql), QString::fromUtf8(answer)) << sql.toStdString();
    }
    const QString verb = QString::fromUtf8(c.sql).section(u' ', 0, 0);
    if (c.shared) {
      EXPECT_EQ(trace.Statements(verb).size(), 1u);
    } else {
      EXPECT_GT(trace.Statements(verb).size(), 1u);
    }
  }
}

// Texts are stored with every character, as UTF-8 in the file, whether passed as parameters or
// as literals that became bound values; an empty text stays a text.
TEST_F(AdoTest, TextsAreStoredWithEveryCharacter) {
  db_.Execute("CREATE TABLE Texts (ID AUTOINCREMENT(1, 1), T text(20))");
  const std::vector<std::pair<QString, QString>> texts = {
      {QStringLiteral("Abc"), "416263"},
      {QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"), "4772C3B6C39F65"},
      {QString::fromUtf8("\xf0\x9f\x98\x80"), "F09F9880"},  // beyond the Basic Multilingual Plane
      {QStringLiteral(""), ""}};
  TADOCommand insert(&db_);
  insert.SetCommandText("INSERT INTO Texts (T) VALUES (:T)");
  for (const auto& [text, hex] : texts) {
    insert.Parameters().SetValue("T", text);
    insert.Execute();
    TADOQuery q(&db_);
    q.SetParamCheck(false);
    q.SetSQL("SELECT Count(*) FROM Texts WHERE T = '" + text + "'");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1) << hex.toStdString();
  }
  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("SELECT hex(T), T IS NULL FROM Texts ORDER BY ID"));
  for (const auto& [text, hex] : texts) {
    ASSERT_TRUE(raw.next());
    EXPECT_EQ(raw.value(0).toString(), hex);
    EXPECT_EQ(raw.value(1).toInt(), 0) << hex.toStdString();
  }
}

// The rows of a statement on the file as SQLite's own library reads them, each row's columns
// joined by "|": a reader of what the file holds that shares no code with the database layer.
QStringList SqliteRows(const QString& file, const char* sql) {
  QStringList rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QStringList columns;
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
      rows << columns.join(u'|');
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// A text that holds half of a surrogate pair has no form in the file (SQLite would take the
// character after it for the other half): it is refused with its reason wherever it stands in a
// statement, as a parameter or a literal, bound or left in the text, in each kind of statement
// the file runs, and nothing is stored; the transaction it ran in rolls back whole.
TEST_F(AdoTest, HalfOfASurrogatePairIsRefusedAndNothingIsStored) {
  db_.Execute("INSERT INTO Companies (Name) VALUES ('Acme')");
  // A statement of the same shape with another text first, so that its translation is reused.
  db_.Execute("UPDATE Companies SET Name = 'Acme' WHERE ID = 1");
  const QString high(QChar(0xD834)), low(QChar(0xDD1E));
  const QString textHigh = QStringLiteral("a") + high + QStringLiteral("b");  // its character 2 (U+D834)
  const QString textLow = QStringLiteral("a") + low + QStringLiteral("b");    // its character 2 (U+DD1E)
  const struct {
    const char* name;
    QString sql;
    QString parameter;  // the value of :n, if the statement has it
    const char* reason;
  } cases[] = {
      {"parameter of an insert", "INSERT INTO Companies (Name) VALUES (:n)", textHigh, "character 2 (U+D834)"},
      {"literal of an insert", "INSERT INTO Companies (Name) VALUES ('" + textLow + "')", {}, "(U+DD1E)"},
      {"parameter of an update", "UPDATE Companies SET Name = :n WHERE ID = 1", textLow, "character 2 (U+DD1E)"},
      {"literal of an update of a shape run before", "UPDATE Companies SET Name = '" + textHigh + "' WHERE ID = 1", {},
       "(U+D834)"},
      {"literal left in the text", "UPDATE Companies SET Name = UCase('" + textLow + "') WHERE ID = 1", {}, "(U+DD1E)"},
      {"parameter of an insert from a query", "INSERT INTO Companies (Name) SELECT Name & :n FROM Companies", textHigh,
       "character 2 (U+D834)"},
      {"parameter of a table made by a query", "SELECT Name & :n AS Named INTO Copied FROM Companies", textLow,
       "character 2 (U+DD1E)"},
      {"high half at the end", "INSERT INTO Companies (Name) VALUES (:n)", QStringLiteral("ab") + high,
       "character 3 (U+D834)"},
      {"low half after a whole pair", "INSERT INTO Companies (Name) VALUES (:n)", high + low + low,
       "character 3 (U+DD1E)"},
  };
  auto refuseAll = [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      TADOCommand cmd(&db_);
      cmd.SetCommandText(c.sql);
      if (!c.parameter.isNull()) cmd.Parameters().SetValue("n", c.parameter);
      try {
        cmd.Execute();
        ADD_FAILURE() << "the statement ran";
      } catch (const EADOError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("cannot be stored")) &&
                    e.Message().contains(QLatin1String(c.reason)) &&
                    e.Message().contains(QLatin1String("is half of a surrogate pair")))
            << e.Message().toStdString();
      }
    }
  };
  db_.BeginTrans();
  db_.Execute("INSERT INTO Companies (Name) VALUES ('Beta')");
  refuseAll();
  db_.RollbackTrans();
  EXPECT_EQ(SqliteRows(file_, "SELECT ID, hex(Name) FROM Companies ORDER BY ID"), QStringList{"1|41636D65"});
  refuseAll();
  EXPECT_EQ(SqliteRows(file_, "SELECT ID, hex(Name) FROM Companies ORDER BY ID"), QStringList{"1|41636D65"});
  EXPECT_EQ(SqliteRows(file_, "SELECT name FROM sqlite_master WHERE name = 'Copied'"), QStringList());
  // The whole pair is a character like any other.
  TADOCommand whole(&db_);
  whole.SetCommandText("INSERT INTO Companies (Name) VALUES (:n)");
  whole.Parameters().SetValue("n", high + low);
  EXPECT_EQ(whole.Execute(), 1);
  db_.Execute("UPDATE Companies SET Name = '" + high + low + "x' WHERE ID = 1");
  EXPECT_EQ(SqliteRows(file_, "SELECT ID, hex(Name) FROM Companies ORDER BY ID"),
            (QStringList{"1|F09D849E78", "2|F09D849E"}));
}

// A statement that the file runs as several (SELECT … INTO makes the table, then fills it) and
// whose values cannot be bound runs none of them and leaves no transaction open: what follows is
// stored as it runs.
TEST_F(AdoTest, AStatementOfSeveralWhoseValuesCannotBeBoundLeavesNothingOpen) {
  db_.Execute("INSERT INTO Companies (Name, Created) VALUES ('Acme', #2024-01-31#)");
  const struct {
    const char* sql;
    QVariant value;  // of :p; none: no value given
  } cases[] = {
      {"SELECT Name & :p AS Named INTO Copied FROM Companies", QVariant()},
      {"SELECT Name INTO Copied FROM Companies WHERE Created = :p", QStringLiteral("no date")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    TADOCommand cmd(&db_);
    cmd.SetCommandText(c.sql);
    if (c.value.isValid()) cmd.Parameters().SetValue("p", c.value);
    EXPECT_THROW(cmd.Execute(), EADOError);
    EXPECT_FALSE(db_.InTransaction());
    db_.Execute("INSERT INTO Companies (Name) VALUES ('Next')");
    EXPECT_EQ(SqliteRows(file_, "SELECT Count(*) FROM Companies WHERE Name = 'Next'"), QStringList{"1"});
    EXPECT_EQ(SqliteRows(file_, "SELECT name FROM sqlite_master WHERE name = 'Copied'"), QStringList());
    db_.Execute("DELETE FROM Companies WHERE Name = 'Next'");
  }
}

// A statement of the shape of one run before is translated anew when another program changed
// the table: a text compared with a column that became a date column is read as a date.
TEST_F(AdoTest, StatementsOfOneShapeFollowAChangedTable) {
  db_.Execute("CREATE TABLE Notes (ID AUTOINCREMENT(1, 1), Due text(20))");
  db_.Execute("INSERT INTO Notes (Due) VALUES ('2021-03-01')");
  TADOQuery q(&db_);
  q.SetSQL("SELECT Count(*) FROM Notes WHERE Due = '2021-03-01'");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  {
    TADOConnection other(JetString(file_));
    other.Execute("DROP TABLE Notes");
    other.Execute("CREATE TABLE Notes (ID AUTOINCREMENT(1, 1), Due datetime)");
    other.Execute("INSERT INTO Notes (Due) VALUES (#2021-03-02#)");
  }
  q.SetSQL("SELECT Count(*) FROM Notes WHERE Due = '2021-03-02'");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

// Another program rebuilds a table between two runs of the same statements: they give the new
// columns and read and write the changed column as it now is (a date column takes a date text as
// a date), outside a transaction and in one.
TEST_F(AdoTest, StatementsFollowATableRebuiltByAnotherConnection) {
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "on their own");
    db_.Execute("CREATE TABLE Notes (ID AUTOINCREMENT(1, 1), Due text(20))");
    db_.Execute("Insert into Notes (Due) values('2021-03-01')");
    TADOQuery select(&db_);
    select.SetSQL("SELECT * FROM Notes WHERE Due = :D");
    select.Parameters().SetValue("D", "2021-03-01");
    TADOCommand insert(&db_);
    insert.SetCommandText("Insert into Notes (Due) values(:D)");
    insert.Parameters().SetValue("D", "2021-03-01");
    select.Open();
    ASSERT_EQ(select.RecordCount(), 1);
    EXPECT_EQ(select.FieldNames(), QStringList({"ID", "Due"}));
    insert.Execute();
    select.Open();  // checked in the file's present state

    {
      TADOConnection other(JetString(file_));
      other.Execute("DROP TABLE Notes");
      other.Execute("CREATE TABLE Notes (ID AUTOINCREMENT(1, 1), Due datetime, Note text(10))");
      other.Execute("Insert into Notes (Due, Note) values(#2021-03-01#, 'rebuilt')");
    }

    std::optional<TADOTransaction> tx;
    if (inTransaction) tx.emplace(db_);
    select.Open();
    ASSERT_EQ(select.RecordCount(), 1);
    EXPECT_EQ(select.FieldNames(), QStringList({"ID", "Due", "Note"}));
    EXPECT_EQ(select.FieldByName("Note").AsString(), "rebuilt");
    EXPECT_EQ(select.FieldByName("Due").DataType(), ftDateTime);
    insert.Execute();
    if (tx) tx->Commit();
    TADOQuery check(&db_);
    check.SetSQL("SELECT Count(*) FROM Notes WHERE Due = #2021-03-01#");
    check.Open();
    EXPECT_EQ(check.Fields(0).AsInteger(), 2) << "the date text was kept as a date";
    db_.Execute("DROP TABLE Notes");
  }
}

// The connection's own definitions inside a transaction count at once, and are forgotten again
// when the transaction rolls back.
TEST_F(AdoTest, StatementsFollowTheirOwnTransactionsDefinitions) {
  db_.Execute("Insert into Companies (Name) values('a')");
  TADOQuery all(&db_);
  all.SetSQL("SELECT * FROM Companies");
  all.Open();
  const QStringList before = all.FieldNames();
  TADOCommand insert(&db_);
  insert.SetCommandText("Insert into Companies (Name) values(:D)");
  TADOQuery byDate(&db_);
  byDate.SetSQL("SELECT Count(*) FROM Companies WHERE Name = :D");
  byDate.Parameters().SetValue("D", "2011-02-01");
  byDate.Open();
  db_.BeginTrans();
  insert.Parameters().SetValue("D", "b");
  insert.Execute();
  db_.Execute("ALTER TABLE Companies ADD COLUMN Country text(2)");
  all.Open();
  EXPECT_EQ(all.FieldNames(), before + QStringList{"Country"});
  // A rebuild makes Name a date column: a date text assigned to it or compared with it is a date.
  db_.Execute("ALTER TABLE Companies ALTER COLUMN Name datetime");
  insert.Parameters().SetValue("D", "2011-02-01");
  insert.Execute();
  byDate.Open();
  EXPECT_EQ(byDate.Fields(0).AsInteger(), 1);
  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("SELECT typeof(Name) FROM Companies WHERE ID = 3") && raw.next());
  EXPECT_EQ(raw.value(0).toString(), "real");
  raw.finish();
  db_.RollbackTrans();
  all.Open();
  EXPECT_EQ(all.FieldNames(), before);
  EXPECT_EQ(all.RecordCount(), 1);
  insert.Parameters().SetValue("D", "2011-02-01");
  insert.Execute();
  byDate.Open();
  EXPECT_EQ(byDate.Fields(0).AsInteger(), 1) << "Name is text again";
}

// Many different statements push the first ones out of the caches; those still run right when
// they come again, the repeated insert among them.
TEST_F(AdoTest, StatementsOutlastTheirCacheEntries) {
  TADOCommand insert(&db_);
  insert.SetCommandText("Insert into Companies (Name,Amount) values(:N,:A)");
  TADOTransaction tx(db_);
  for (int i = 0; i < 400; ++i) {
    insert.Parameters().SetValue("N", QStringLiteral("n%1").arg(i));
    insert.Parameters().SetValue("A", i);
    insert.Execute();
    db_.Execute(QStringLiteral("UPDATE Companies SET Amount = Amount + %1 WHERE Name = 'n%2'").arg(i).arg(i));
  }
  tx.Commit();
  TADOQuery q(&db_);
  q.SetSQL("SELECT Count(*), Sum(Amount) FROM Companies");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 400);
  EXPECT_DOUBLE_EQ(q.Fields(1).AsFloat(), 2.0 * (399 * 400 / 2));
}

// Conditions that callers build from lists of data: chains of one operator as long as the list,
// whose terms name the numbers 1 to n. The table holds rows spread over 1 to 10,000, so that a
// lost or misread term anywhere in a chain changes the answer.
class AdoChainTest : public AdoTest {
 protected:
  void SetUp() override {
    AdoTest::SetUp();
    db_.Execute("CREATE TABLE Items (ID long, Code text(20), Flag long)");
    TADOCommand insert(&db_);
    insert.SetCommandText("INSERT INTO Items (ID, Code, Flag) VALUES (:ID, :Code, 0)");
    TADOTransaction tx(db_);
    for (int id = 1; id <= 10000; id += 33) {
      insert.Parameters().SetValue("ID", id);
      insert.Parameters().SetValue("Code", QStringLiteral("c%1").arg(id));
      insert.Execute();
      ids_.push_back(id);
    }
    tx.Commit();
  }
  // The count and the sum of the IDs of the rows the condition selects.
  std::pair<qint64, qint64> Selected(const QString& where) {
    TADOQuery q(&db_);
    q.SetSQL("SELECT Count(*) AS N, Sum(ID) AS S FROM Items WHERE " + where);
    q.Open();
    return {q.Fields(0).AsLargeInt(), q.Fields(1).AsLargeInt()};
  }
  // The count and the sum of the IDs of the rows from 1 to n (named) or above n.
  std::pair<qint64, qint64> Rows(int n, bool named) const {
    std::pair<qint64, qint64> r{0, 0};
    for (const int id : ids_) {
      if ((id <= n) != named) continue;
      ++r.first;
      r.second += id;
    }
    return r;
  }
  // Terms 1 to n of the form, %1 standing for the term's number, joined by the operator.
  static QString Chain(const char* form, const char* op, int n) {
    QStringList terms;
    for (int k = 1; k <= n; ++k) terms << QString::fromUtf8(form).arg(k);
    return terms.join(QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' '));
  }
  std::vector<int> ids_;
};

TEST_F(AdoChainTest, LongChainsOfOneOperatorSelectEveryRowTheyName) {
  for (const int n : {100, 1000, 10000}) {
    SCOPED_TRACE(n);
    // The rows of 1 to n, by patterns and by comparisons with bound values.
    EXPECT_EQ(Selected(Chain("(Code LIKE 'c%1')", "OR", n)), Rows(n, true));
    EXPECT_EQ(Selected(Chain("ID = %1", "OR", n)), Rows(n, true));
    // The rows above n.
    EXPECT_EQ(Selected(Chain("(Code NOT LIKE 'c%1')", "AND", n)), Rows(n, false));
    // SQLite compiles a statement in a time that grows with the square of its bound values: the
    // statements of 20,000 of them are left to the callers' own tests, which run such lists in parts.
    if (n > 1000) continue;
    EXPECT_EQ(Selected(Chain("ID <> %1", "AND", n)), Rows(n, false));
    EXPECT_EQ(Selected(Chain("(ID = %1 AND Code = 'C%1')", "OR", n)), Rows(n, true));
    // Beside other conditions the chain keeps its meaning: of the rows it names, those from 51 on.
    EXPECT_EQ(Selected("ID > 50 AND (" + Chain("ID = %1", "OR", n) + ")").first, Rows(n, true).first - 2);
    // One update changes each named row once.
    TADOTransaction tx(db_);
    EXPECT_EQ(db_.Execute("UPDATE Items SET Flag = Flag + 1 WHERE " + Chain("(ID = %1 AND Code = 'c%1')", "OR", n)),
              Rows(n, true).first);
    tx.Commit();
    EXPECT_EQ(Selected("Flag = 1"), Rows(n, true));
    db_.Execute("UPDATE Items SET Flag = 0");
  }
}

// NOT binds closer than AND, and AND closer than OR (and OR closer than XOR), also among long
// chains: every way of mixing them selects the rows the same formula selects in C++.
TEST_F(AdoTest, MixedOperatorsKeepTheirPrecedence) {
  db_.Execute("CREATE TABLE Bits (ID long, a long, b long, c long, d long)");
  for (int id = 0; id < 16; ++id) {
    db_.Execute(QStringLiteral("INSERT INTO Bits (ID, a, b, c, d) VALUES (%1, %2, %3, %4, %5)")
                    .arg(id)
                    .arg(id & 1)
                    .arg((id >> 1) & 1)
                    .arg((id >> 2) & 1)
                    .arg((id >> 3) & 1));
  }
  const struct {
    const char* where;
    std::function<bool(bool, bool, bool, bool)> holds;
  } cases[] = {
      {"a = 1 OR b = 1 AND c = 1", [](bool a, bool b, bool c, bool) { return a || (b && c); }},
      {"a = 1 AND b = 1 OR c = 1 AND d = 1", [](bool a, bool b, bool c, bool d) { return (a && b) || (c && d); }},
      {"NOT a = 1 AND b = 1", [](bool a, bool b, bool, bool) { return !a && b; }},
      {"NOT a = 1 OR b = 1 AND NOT c = 1 OR d = 1", [](bool a, bool b, bool c, bool d) { return !a || (b && !c) || d; }},
      {"(a = 1 OR b = 1) AND (c = 1 OR d = 1)", [](bool a, bool b, bool c, bool d) { return (a || b) && (c || d); }},
      {"a = 1 AND (b = 1 OR c = 1 OR d = 1) AND NOT d = 1",
       [](bool a, bool b, bool c, bool d) { return a && (b || c || d) && !d; }},
      {"NOT (a = 1 OR b = 1 OR c = 1) OR a = 1 AND b = 1 AND c = 1 AND d = 1",
       [](bool a, bool b, bool c, bool d) { return !(a || b || c) || (a && b && c && d); }},
      {"NOT NOT a = 1 AND NOT b = 1 OR NOT c = 1 AND NOT NOT d = 1",
       [](bool a, bool b, bool c, bool d) { return (a && !b) || (!c && d); }},
      {"a + b = 1 AND c - d = 0 OR a * 2 = 2 AND b = 0",
       [](bool a, bool b, bool c, bool d) { return (a + b == 1 && c - d == 0) || (a && !b); }},
      {"a = 1 XOR b = 1 OR c = 1", [](bool a, bool b, bool c, bool) { return a != (b || c); }},
      {"a = 1 OR b = 1 XOR c = 1 AND d = 1", [](bool a, bool b, bool c, bool d) { return (a || b) != (c && d); }},
  };
  for (const auto& c : cases) {
    QStringList expected;
    for (int id = 0; id < 16; ++id) {
      if (c.holds(id & 1, (id >> 1) & 1, (id >> 2) & 1, (id >> 3) & 1)) expected << QString::number(id);
    }
    TADOQuery q(&db_);
    q.SetSQL(QStringLiteral("SELECT ID FROM Bits WHERE %1 ORDER BY ID").arg(QLatin1String(c.where)));
    q.Open();
    QStringList got;
    for (q.First(); !q.Eof(); q.Next()) got << q.Fields(0).AsString();
    EXPECT_EQ(got, expected) << c.where;
  }
}

// Yes/No values joined by And or Or stay values, bit by bit as Access takes them from the left
// (-1 True, 0 False, Null unknown), also in a chain longer than one call of SQLite takes.
TEST_F(AdoTest, ChainsOfYesNoValuesAreTakenFromTheLeft) {
  db_.Execute("CREATE TABLE Flags (ID long, x bit, y bit, z bit)");
  const std::optional<bool> values[] = {true, false, std::nullopt};
  auto text = [](std::optional<bool> v) { return !v ? QStringLiteral("Null") : *v ? QStringLiteral("-1") : QStringLiteral("0"); };
  int id = 0;
  for (const auto x : values) {
    for (const auto y : values) {
      for (const auto z : values) {
        db_.Execute(QStringLiteral("INSERT INTO Flags (ID, x, y, z) VALUES (%1, %2, %3, %4)").arg(++id).arg(text(x), text(y), text(z)));
      }
    }
  }
  // Three-valued And and Or, which Access's bitwise And and Or give on -1, 0 and Null.
  auto both = [](std::optional<bool> a, std::optional<bool> b) -> std::optional<bool> {
    if (a == false || b == false) return false;
    if (!a || !b) return std::nullopt;
    return true;
  };
  auto either = [](std::optional<bool> a, std::optional<bool> b) -> std::optional<bool> {
    if (a == true || b == true) return true;
    if (!a || !b) return std::nullopt;
    return false;
  };
  const QString xs = QStringList(150, QStringLiteral("x")).join(QLatin1String(" AND "));
  TADOQuery q(&db_);
  q.SetSQL("SELECT x AND y AND z, x OR y OR z, " + xs + " AND y, x OR z AND y FROM Flags ORDER BY ID");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 27);
  id = 0;
  for (const auto x : values) {
    for (const auto y : values) {
      for (const auto z : values) {
        SCOPED_TRACE(++id);
        const std::optional<bool> expected[] = {both(both(x, y), z), either(either(x, y), z), both(x, y),
                                                either(x, both(z, y))};
        for (int column = 0; column < 4; ++column) {
          const QVariant v = q.Fields(column).Value();
          EXPECT_EQ(v.isValid() && !v.isNull() ? std::optional<bool>(v.toLongLong() != 0) : std::nullopt, expected[column])
              << column;
          if (v.isValid() && !v.isNull()) {
            EXPECT_TRUE(v.toLongLong() == -1 || v.toLongLong() == 0) << column;
          }
        }
        q.Next();
      }
    }
  }
}

// Signs next to signs, and signs next to comments of the statement text, give the values of
// their arithmetic; none of them starts a comment of SQLite's that would swallow the rest.
TEST_F(AdoTest, SignsBesideSignsAndCommentsKeepTheirValues) {
  db_.Execute("CREATE TABLE Signs (ID long, N long)");
  db_.Execute("INSERT INTO Signs (ID, N) VALUES (1, -4)");
  db_.Execute("INSERT INTO Signs (ID, N) VALUES (2, 3)");
  db_.Execute("INSERT INTO Signs (ID, N) VALUES (3, 7)");
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"-(-1)", 1},
      {"- -1", 1},
      {"-(- 1)", 1},
      {"- - - 1", -1},
      {"-(-(-2))", -2},
      {"5 - -3", 8},
      {"5 - (-3)", 8},
      {"-(-1) * -(-2)", 2},
      {"-(-1.5)", 1.5},
      {"-True", 1},
      {"-(-True)", -1},
      {"2 - -True", 1},
      {"-(Not 0)", 1},
      {"-(-N)", -4},
      {"- -N - -N", -8},
      {"6 - /* a comment */ -2", 8},
      {"6 -/**/-2", 8},
      {"-/**/-2", 2},
      {"1 - -1 -- and a comment to the end of the line\n + 1", 3},
  };
  for (const auto& c : cases) {
    TADOQuery q(&db_);
    q.SetSQL(QStringLiteral("SELECT %1 AS V, 7 AS Tail FROM Signs WHERE ID = 1").arg(QLatin1String(c.expression)));
    try {
      q.Open();
      ASSERT_EQ(q.RecordCount(), 1) << c.expression;
      EXPECT_DOUBLE_EQ(q.Fields(0).AsFloat(), c.value) << c.expression;
      EXPECT_EQ(q.FieldCount(), 2) << c.expression;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.expression << ": " << e.Message().toStdString();
    }
  }
  // The conditions after a double sign still count.
  TADOQuery q(&db_);
  q.SetSQL("SELECT Count(*) AS N FROM Signs WHERE ID <> -(-1) AND N > -(-5)");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  q.SetSQL("SELECT Count(*) AS N FROM Signs WHERE ID <> -(-1)");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);
  // And in an update of every row whose sign it names.
  EXPECT_EQ(db_.Execute("UPDATE Signs SET N = -(-N) - -1 WHERE N <> -(-(-4)) AND ID < 3"), 1);
  q.SetSQL("SELECT N FROM Signs WHERE ID = 2");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 4);
}

// An integer literal is kept as SQLite keeps the same literal written in its own text: exactly
// within 64 bits (also with 19 digits), as the nearest double beyond them; a value inserted is
// found again by the same literal in a condition.
TEST_F(AdoTest, NineteenDigitIntegersAreStoredExactly) {
  db_.Execute("CREATE TABLE Big (ID long, V long, R double, T text(30))");
  QSqlQuery raw(db_.Database());
  ASSERT_TRUE(raw.exec("CREATE TABLE Plain (ID INTEGER, V INTEGER, R REAL, T TEXT)"));
  const char* literals[] = {"9223372036854775807",  "-9223372036854775808", "- 9223372036854775808",
                            "1234567890123456789",  "-1234567890123456789", "0000000000000000012",
                            "9223372036854775808",  "-9223372036854775809", "12345678901234567890",
                            "99999999999999999999", "123456789012345678"};
  int id = 0;
  for (const char* literal : literals) {
    ++id;
    const QString l = QString::fromLatin1(literal);
    db_.Execute(QStringLiteral("INSERT INTO Big (ID, V, R, T) VALUES (%1, %2, %2, %2)").arg(id).arg(l));
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO Plain (ID, V, R, T) VALUES (%1, %2, %2, %2)").arg(id).arg(l)));
  }
  ASSERT_TRUE(raw.exec("SELECT B.ID, typeof(B.V), quote(B.V), typeof(B.R), quote(B.R), B.T, typeof(P.V), quote(P.V), "
                       "typeof(P.R), quote(P.R), P.T FROM Big B INNER JOIN Plain P ON B.ID = P.ID ORDER BY B.ID"));
  int rows = 0;
  while (raw.next()) {
    ++rows;
    const QString literal = QString::fromLatin1(literals[raw.value(0).toInt() - 1]);
    for (int column = 1; column <= 5; ++column) {
      EXPECT_EQ(raw.value(column).toString(), raw.value(column + 5).toString()) << literal.toStdString() << " column "
                                                                                  << column;
    }
  }
  EXPECT_EQ(rows, id);
  // Written by hand: the values the file keeps.
  ASSERT_TRUE(raw.exec("SELECT quote(V), typeof(V) FROM Big ORDER BY ID"));
  QStringList kept;
  while (raw.next()) kept << raw.value(0).toString() + u' ' + raw.value(1).toString();
  EXPECT_EQ(kept.mid(0, 6), (QStringList{"9223372036854775807 integer", "-9223372036854775808 integer",
                                         "-9223372036854775808 integer", "1234567890123456789 integer",
                                         "-1234567890123456789 integer", "12 integer"}));
  ASSERT_TRUE(raw.exec("SELECT typeof(V), V FROM Big WHERE ID = 7") && raw.next());
  EXPECT_EQ(raw.value(0).toString(), "real");
  EXPECT_EQ(raw.value(1).toDouble(), 9223372036854775808.0);  // 2^63, a double exactly
  raw.finish();
  // A condition with the literal finds the rows that SQLite finds with it in its own text.
  for (const char* literal : literals) {
    const QString l = QString::fromLatin1(literal);
    ASSERT_TRUE(raw.exec(QStringLiteral("SELECT ID FROM Plain WHERE V = %1 ORDER BY ID").arg(l)));
    QStringList expected;
    while (raw.next()) expected << raw.value(0).toString();
    TADOQuery q(&db_);
    q.SetSQL(QStringLiteral("SELECT ID FROM Big WHERE V = %1 ORDER BY ID").arg(l));
    q.Open();
    QStringList got;
    for (q.First(); !q.Eof(); q.Next()) got << q.Fields(0).AsString();
    EXPECT_EQ(got, expected) << literal;
    EXPECT_FALSE(got.isEmpty()) << literal;
  }
  raw.finish();
  TADOQuery q(&db_);
  q.SetSQL("SELECT V FROM Big WHERE ID = 1");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsLargeInt(), std::numeric_limits<qint64>::max());
  q.SetSQL("SELECT V FROM Big WHERE ID = 2");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsLargeInt(), std::numeric_limits<qint64>::min());
}

}  // namespace
