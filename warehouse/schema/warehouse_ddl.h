#pragma once
// The statements that create the version-435 warehouse tables on one database system, made
// from the table description through the table-definition builders: CREATE TABLE, the columns
// a table gets by ALTER TABLE where a name is too long for the create builder, primary keys,
// indexes, and on Oracle the sequences and triggers that number ID columns.

#include "platform/database_type.h"
#include "warehouse/schema/warehouse_tables.h"

#include <QStringList>

// The statements for one table, in the order they must run. Empty when the table does not exist
// on that system. Raises Exception for MySQL and DB2, whose warehouses never pass version 40.
QStringList WarehouseCreateTableStatements(const TWarehouseTable& Table, TDatabaseType DatabaseType);

// The statements for every table of the description (base tables included), in table order.
QStringList WarehouseCreateStatements(TDatabaseType DatabaseType);

// The tables and columns that the warehouse of Layout holds at version 435, written for
// DatabaseType: a warehouse of that layout on a system whose own warehouses never reach the
// version (MySQL and DB2), such as a scratch warehouse on which the statements of the master
// data, the store and the reports are run against a real server. Raises Exception when Layout
// has no layout of its own.
QStringList WarehouseCreateStatementsInLayout(TDatabaseType DatabaseType, TDatabaseType Layout);

// The statements for the base tables only: the layout a warehouse has before its first upgrade
// step (only the base columns of those tables, the same on every system).
QStringList WarehouseBaseTableStatements(TDatabaseType DatabaseType);
