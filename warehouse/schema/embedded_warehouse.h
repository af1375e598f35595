#pragma once
// Where the warehouse is when nothing else is configured: an embedded SQLite warehouse file in
// the program's data folder, and the resolution of the configured warehouse connection from
// the registry (database type, stored connection string, that default).

#include "platform/database_type.h"
#include "sql/connection_resolver.h"  // the embedded warehouse file

#include <QString>

// The dialect and connection string of the warehouse. An installation that names no database
// type uses the embedded warehouse; otherwise the warehouse connection resolver decides (its
// Access default is the embedded warehouse too).
void ResolveEngineWarehouseConnection(TDatabaseType& DatabaseType, QString& ConnectionString,
                                      const QString& AccessDatabasePath, const QString& MaxLocksPerFile);

// The file a Jet connection string names, empty for another provider.
QString JetDatabaseFile(const QString& ConnectionString);
