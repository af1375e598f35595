// The statements that the master data send to the server systems, recorded without a server:
// company data stored as a new company (under the lock that other copies of the program wait
// for), and a user's role removed.

#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/users_and_roles.h"

#include "tests/support/qt_printers.h"
#include "warehouse/master_data/tests/master_data_test_support.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_locks.h"

#include <gtest/gtest.h>

using namespace master_data_test;

namespace {

class ServerStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWarehouseUnitState();
    StartDatabaseVersion = 435;
  }
  void TearDown() override { ResetWarehouseUnitState(); }
  ScopedSettings settings;
};

TEST_F(ServerStatements, ANewCompanyWithItsRegistration) {
  auto company = std::make_unique<TReportingCompany>();
  company->GetInterface()->SetUserID("S1");
  company->GetInterface()->SetName("Acme");
  auto item = company->GetInterface()->VATNumber()->Add();
  item->SetVATNumber("BE0123456789");
  const TDateTime day = DateToSerial(QDate(2014, 1, 1));
  const QString lookup = " AND ((NamespaceID = -1) OR (NamespaceID = 3)) ORDER BY ActivationDate DESC, ReporterType ASC, "
                         "NamespaceID DESC, ID DESC";
  struct Case {
    TDatabaseType dialect;
    int id;
    QStringList expected;
  } cases[] = {
      {dt_SqlServer,
       5,
       {// The lookup and the insert are one step against other copies that store the same code:
        // the lock row first. The module knows no collation of the codes here, so it is the row
        // of the kind "company" (FNV-1a 0xaa62e8bc, row 2236 of 8192).
        "UPDATE [Warehouse Locks] SET Turn = Turn WHERE ID IN (2236)",
        "SELECT ID, ActivationDate, ReporterType FROM Companies WHERE (Code = N'S1') AND (ReporterType >= 0)" + lookup,
        "SELECT TOP 1 ReporterType FROM Companies WHERE ID = -1",
        "Insert into [dbo].Companies (Code,Name,ZIP,Country,ActivationDate,NamespaceID) "
        "values(N'S1',N' ',N' ',N' ','20140101',3)",
        "Select @@Identity",
        "Update [dbo].Companies SET Code = N'S1', Name = N'Acme' WHERE (ID = 5)",
        "SELECT Country FROM [VAT Numbers] WHERE [Company ID] = 5",
        "Insert into [dbo].[VAT Numbers] ([Company ID],[VAT Number],Country,[VAT Number Type]) "
        "values(5,N'BE0123456789','BE',0)"}},
      // No identity column here: the first company made this way is 10001, a number taken from the
      // rows stored; the attempt that finds it needed starts again with the lock of the numbers too
      // ("company numbers": FNV-1a 0x7c0cf1c2, row 4546).
      {dt_Oracle,
       10001,
       {"UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (2236)",
        QString("SELECT ID, ActivationDate, ReporterType FROM Companies WHERE (Code = N'S1') AND (ReporterType >= 0)" +
                lookup)
            .toUpper(),
        "SELECT REPORTERTYPE FROM COMPANIES WHERE ID = -1",
        "SELECT MAX(ID) FROM COMPANIES",
        "UPDATE WAREHOUSE_LOCKS SET TURN = TURN WHERE ID IN (2236, 4546)",
        QString("SELECT ID, ActivationDate, ReporterType FROM Companies WHERE (Code = N'S1') AND (ReporterType >= 0)" +
                lookup)
            .toUpper(),
        "SELECT MAX(ID) FROM COMPANIES",
        "Insert into Companies (ID,Code,Name,ZIP,Country,ActivationDate,NamespaceID) "
        "values(10001,N'S1',N' ',N' ',N' ',to_date('2014/01/01', 'yyyy/mm/dd'),3)",
        "Update Companies SET Code = N'S1', Name = N'Acme' WHERE (ID = 10001)",
        "SELECT COUNTRY FROM VAT_NUMBERS WHERE COMPANY_ID = 10001",
        "Insert into VAT_Numbers (Company_ID,VAT_Number,Country,VAT_Number_Type) values(10001,N'BE0123456789','BE',0)"}},
  };
  for (const Case& c : cases) {
    TEngineWarehouseDataModule module(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    module.LockTexts = std::make_shared<TWarehouseLockTexts>();
    TWarehouseStatementRecorder recorder;
    recorder.NextIdentity = 5;
    // The recorder answers no rows, so the lookup finds nothing and the data are new.
    EXPECT_EQ(TCompanyStore(module).StoreCompany(company.get(), day, 3, false, false), c.id);
    EXPECT_EQ(recorder.Statements, c.expected) << c.dialect;
  }
}

TEST_F(ServerStatements, AUsersLastRoleRemoved) {
  TEngineWarehouseDataModule module(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TUsersAndRoles(module).Delete_User({"O'Hara", 2});
  EXPECT_EQ(recorder.Statements,
            (QStringList{"DELETE FROM UserAuthorization WHERE UserName = N'O''Hara' AND RoleID = 2",
                         "SELECT RoleID FROM UserAuthorization WHERE UserName = N'O''Hara'",
                         "DELETE FROM UserAuthorizedCompanies WHERE UserID = N'O''Hara'"}));
}

}  // namespace
