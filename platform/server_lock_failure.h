#pragma once
// Whether a database server ended a statement for a lock that another program holds: the
// statement waited longer than the server lets it wait, or the server chose it to end a deadlock.
// The same statement may run once the other program's transaction has ended (see
// EADOError::ResourceFailure).
//
// Told by the server's own error numbers, as the server system of the connection numbers them:
// - MySQL and MariaDB: 1205 (lock wait timeout), 1213 (deadlock);
// - SQL Server: 1205 (deadlock victim), 1222 (lock request timeout);
// - Oracle: ORA-00060 (deadlock), ORA-00054 (resource busy, where NOWAIT or a timeout was asked
//   for), ORA-30006 (resource busy, the WAIT timeout expired);
// - DB2: SQLCODE -911 with reason code 2 (deadlock) or 68 (lock timeout), where the whole
//   transaction was rolled back, and -913, where the statement alone was;
// and, on every system but DB2, by SQLSTATE 40001 (serialization failure), where the driver
// names the SQLSTATE. DB2 gives 40001 to every -911, whose reason code decides.
//
// How QtSql's drivers pass them on: the MySQL driver gives the server's error number as the
// error's native code. The ODBC driver of Qt 6.4 gives the native error of the last diagnostic
// record it read, and its message texts as the database text, without the SQLSTATE; later
// versions give the native errors of every record joined by ";", and their SQLSTATEs, joined by
// ";" too, after a ", " at the end of the database text. An ODBC driver of Oracle gives the ORA
// number as the native error (60 for ORA-00060); DB2's CLI gives the SQLCODE (-911), with the
// reason code in its message ("... Reason code "2".  SQLSTATE=40001"). The connection to an Access
// file (dt_Access) is told by SQLite's result codes instead: never by this.

#include "platform/database_type.h"

#include <QSqlError>

bool ServerLockFailure(const QSqlError& Error, TDatabaseType Server);

// Whether the server ended the whole transaction with the statement: it chose the transaction to
// end a deadlock (MySQL and MariaDB 1213, SQL Server 1205, DB2 SQLCODE -911). A lock wait that
// timed out ends the statement alone on these systems (MySQL and MariaDB unless the server is set
// to roll back on a timeout), and so does Oracle's ORA-00060.
bool ServerEndedTransaction(const QSqlError& Error, TDatabaseType Server);

// Whether a failure says that the server session of the connection has ended: on a MySQL-family
// server, by the client library's errors 2006 (the server has gone away) and 5014 (a write error),
// where the call could not be sent, so that it never ran, and 2013 and 2055 (the connection was
// lost during the call) and 5013 (a read error), and by the server's 1927 (the connection was
// killed while the call ran). None on every other system.
enum class TServerSessionLoss { None, Unsent, DuringTheCall };
TServerSessionLoss ServerSessionLoss(const QSqlError& Error, TDatabaseType Server);
