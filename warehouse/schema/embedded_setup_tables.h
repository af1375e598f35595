#pragma once
// The tables that the program's own code reads or writes but that no upgrade step creates: the
// general-ledger tables that generic-data files feed and their reconciliation status, the ERP
// ledger tables that the ledger conversion reads, and the history lines of a filed
// reverse-charge listing (whose header is a LocalListingHistory row of return type 1). A server
// warehouse gets them from its own set-up; the embedded warehouse, whose set-up is this program,
// gets them when it is created and at every start where they are missing, with the columns that
// the code names.

#include "warehouse/schema/warehouse_tables.h"

#include <QStringList>

#include <vector>

class TADOConnection;

// The tables, each with the columns its readers and writers name, in the types of the column
// tables.
const std::vector<TWarehouseTable>& EmbeddedSetUpTables();

// The statements that create every one of them on the embedded warehouse.
QStringList EmbeddedSetUpTableStatements();

// Creates, in one transaction, each table of the list that the embedded warehouse on the
// connection lacks (a table that is there stays as it is) and returns the names it created.
// Raises Exception naming the table when one cannot be created; nothing is created then.
QStringList EnsureEmbeddedSetUpTables(TADOConnection& Connection);
