// A statement that a server ended for another program's lock, told from the error as QtSql's
// drivers report it for each server system: the texts and numbers below are those the servers
// and their drivers give.
#include <gtest/gtest.h>

#include "platform/server_lock_failure.h"

namespace {

struct TCase {
  const char* Name;
  TDatabaseType Server;
  const char* Driver;  // QSqlError::driverText
  const char* Text;    // QSqlError::databaseText
  const char* Native;  // QSqlError::nativeErrorCode
  bool Lock;
  bool EndsTransaction = false;  // the server ended the whole transaction with the statement
};
void PrintTo(const TCase& Case, std::ostream* os) { *os << Case.Name; }

constexpr const char* kMySql = "QMYSQL: Unable to execute query";
constexpr const char* kOdbc = "QODBC: Unable to execute statement";

constexpr TCase kCases[] = {
    // QtSql's MySQL driver and the MariaDB ODBC driver (Qt 6.4: the last record's native error).
    {"MySqlLockWait", dt_MySQL, kMySql, "Lock wait timeout exceeded; try restarting transaction", "1205", true},
    {"MySqlDeadlock", dt_MySQL, kMySql, "Deadlock found when trying to get lock; try restarting transaction", "1213", true, true},
    {"MySqlDuplicate", dt_MySQL, kMySql, "Duplicate entry '1' for key 'PRIMARY'", "1062", false},
    {"MariaDbOdbcLockWait", dt_MySQL, kOdbc,
     "[ma-3.1.15][10.11.19-MariaDB-0+deb12u1]Lock wait timeout exceeded; try restarting transaction", "1205", true},
    {"MariaDbOdbcSyntax", dt_MySQL, kOdbc,
     "[ma-3.1.15][10.11.19-MariaDB-0+deb12u1]You have an error in your SQL syntax", "1064", false},
    // SQL Server.
    {"SqlServerDeadlockVictim", dt_SqlServer, kOdbc,
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Transaction (Process ID 53) was deadlocked on lock "
     "resources with another process and has been chosen as the deadlock victim. Rerun the transaction.",
     "1205", true, true},
    {"SqlServerLockTimeout", dt_SqlServer, kOdbc,
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Lock request time out period exceeded.", "1222", true},
    {"SqlServerKeyViolation", dt_SqlServer, kOdbc,
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert "
     "duplicate key in object 'dbo.X'.",
     "2627", false},
    // Later ODBC drivers of QtSql: every record's native error, and the SQLSTATEs at the end.
    {"SqlServerDeadlockAllRecords", dt_SqlServer, kOdbc,
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Transaction (Process ID 53) was deadlocked on lock "
     "resources with another process and has been chosen as the deadlock victim. Rerun the transaction. "
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]The statement has been terminated., 40001;01000",
     "1205;3621", true, true},
    {"SqlServerSerializationByItsState", dt_SqlServer, kOdbc,
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Snapshot isolation transaction aborted due to update "
     "conflict., 40001",
     "3960", true},
    // Oracle: the ORA number as the native error.
    {"OracleDeadlock", dt_Oracle, kOdbc, "[Oracle][ODBC][Ora]ORA-00060: deadlock detected while waiting for resource",
     "60", true},
    {"OracleNowait", dt_Oracle, kOdbc,
     "[Oracle][ODBC][Ora]ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired", "54", true},
    {"OracleWaitTimeout", dt_Oracle, kOdbc,
     "[Oracle][ODBC][Ora]ORA-30006: resource busy; acquire with WAIT timeout expired", "30006", true},
    {"OracleUniqueConstraint", dt_Oracle, kOdbc,
     "[Oracle][ODBC][Ora]ORA-00001: unique constraint (ZARN.PK_DOCUMENTS) violated", "1", false},
    // Oracle's 1205 is no lock: another system's numbers do not count.
    {"OracleNotADataFile", dt_Oracle, kOdbc,
     "[Oracle][ODBC][Ora]ORA-01205: not a data file - type number in header is 0", "1205", false},
    {"OracleSerializationByItsState", dt_Oracle, kOdbc,
     "[Oracle][ODBC][Ora]ORA-08177: can't serialize access for this transaction, 40001", "8177", true},
    // DB2's CLI: the SQLCODE as the native error, the reason code in the message.
    {"Db2Deadlock", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0911N  The current transaction has been rolled back because of a deadlock "
     "or timeout.  Reason code \"2\".  SQLSTATE=40001",
     "-911", true, true},
    {"Db2LockTimeout", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0911N  The current transaction has been rolled back because of a deadlock "
     "or timeout.  Reason code \"68\".  SQLSTATE=40001",
     "-911", true, true},
    {"Db2LockTimeoutInGerman", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0911N  Die aktuelle Transaktion wurde aufgrund eines Deadlocks oder einer "
     "Zeitlimit\u00fcberschreitung r\u00fcckg\u00e4ngig gemacht.  Ursachencode \"68\".  SQLSTATE=40001",
     "-911", true, true},
    {"Db2RolledBackForAnotherReason", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0911N  The current transaction has been rolled back because of a deadlock "
     "or timeout.  Reason code \"72\".  SQLSTATE=40001, 40001",
     "-911", false, true},
    {"Db2StatementRolledBack", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0913N  Unsuccessful execution caused by deadlock or timeout.  Reason code "
     "\"68\".  SQLSTATE=57033",
     "-913", true},
    {"Db2DuplicateKey", dt_DB2, kOdbc,
     "[IBM][CLI Driver][DB2/LINUXX8664] SQL0803N  One or more values in the INSERT statement, UPDATE statement, or "
     "foreign key update caused by a DELETE statement are not valid because the primary key, unique constraint or "
     "unique index identified by \"1\" constrains table \"ZARN.DOCUMENTS\" from having duplicate values for the index "
     "key.  SQLSTATE=23505",
     "-803", false},
    // A file's failures are SQLite's, told by its result codes.
    {"AccessFile", dt_Access, "", "database is locked", "5", false},
};

class ServerLockFailureTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ServerLockFailureTest, IsToldByTheServersOwnNumbers) {
  const TCase c = GetParam();
  const QSqlError error(QString::fromLatin1(c.Driver), QString::fromUtf8(c.Text), QSqlError::StatementError,
                        QString::fromLatin1(c.Native));
  EXPECT_EQ(ServerLockFailure(error, c.Server), c.Lock);
  EXPECT_EQ(ServerEndedTransaction(error, c.Server), c.EndsTransaction);
}

INSTANTIATE_TEST_SUITE_P(Errors, ServerLockFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
