#pragma once
// Which SQL dialect the warehouse uses and the connection string of the warehouse database, as
// the active connection left them in the registry, with built-in defaults per database system.
// The dialect and the connection string are logged (the password masked) each time they change.

#include "platform/database_type.h"

#include <QString>

// Sets DatabaseType and ConnectionString. AccessDatabasePath names an Access file to use instead
// of the configured connection; MaxLocksPerFile, when not empty, is appended to Access strings.
void GetEngineWarehouseConnectionString(TDatabaseType& DatabaseType, QString& ConnectionString,
                                        const QString& AccessDatabasePath, const QString& MaxLocksPerFile);
// "Access", "SqlServer", "Oracle", "MySQL" or "DB2" for the remembered database type;
// "Unknown (n)" for a stored number outside the list, empty before the first resolution.
QString GetDatabaseTypeName();
// Forgets the remembered type and the last logged connection string (module shut-down, tests).
void ResetConnectionResolver();

// The built-in default connection strings.
QString DefaultAccessConnectionString(const QString& FileName);
QString DefaultSqlServerConnectionString();
// The MySQL default with the installation's host and password settings ("MySQL Default Host",
// default "localhost", and "MySQL Default Password", default "mysql", under the engine's
// "\Settings" key).
QString DefaultMySQLConnectionString();
// The Access file used without an explicit path: the file of the family's ODBC data source
// "PelmoEngineWarehouse" when that is registered, else the embedded warehouse file.
QString DefaultAccessDatabaseFile();

// The data folder of the embedded warehouse: the program's data folder (ProgramDataFolder).
QString EmbeddedWarehouseFolder();
// The embedded warehouse file: "EngineWarehouse.mdb" in that folder.
QString EmbeddedWarehouseFileName();

// The connection string of the Jet provider for a warehouse file.
QString JetConnectionString(const QString& FileName, const QString& MaxLocksPerFile = QString());

// The connection string stored for the database type ("EngineWarehouse Connection String" of
// the engine's settings key), with the per-type default: the embedded file for Access, a local
// server database for SQL Server and MySQL, nothing for Oracle and DB2. No password is built in.
QString ConfiguredWarehouseConnectionString(TDatabaseType DatabaseType);
