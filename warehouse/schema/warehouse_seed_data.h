#pragma once
// The rows a new warehouse holds when it is created at schema version 435 directly: the one
// [Database State] row, the four user roles with the functions granted to them, and the
// setting that asks for the first import of Intrastat codes.

#include "platform/database_type.h"

#include <QStringList>

// The INSERT statements, ready for the dialect.
QStringList WarehouseSeedStatements(TDatabaseType DatabaseType);
