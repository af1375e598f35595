#pragma once
// The statements that create and upgrade the tables of the Intrastat reference database, per
// SQL dialect: the code-conversion table, the additional descriptions, the goods codes, the
// schema-version table and the goods-code index. The statements marked so in each function's
// comment run as they stand; the others pass through the dialect rewrite first.

#include "platform/database_type.h"

#include <QString>
#include <QStringList>

// The current schema version of the reference database.
constexpr int IntrastatSchemaVersion = 9;

// The code-conversion table (with Oracle's sequence and trigger), run as they stand; none on
// MySQL and DB2.
QStringList IntrastatConversionTableStatements(TDatabaseType DatabaseType);
// The additional-description table and its key (none on MySQL and DB2), run as they stand.
QStringList IntrastatDescriptionTableStatements(TDatabaseType DatabaseType);
// Step 1: the schema-version table.
QString IntrastatStateTableStatement(TDatabaseType DatabaseType);
// Step 3: the goods-code table, or one added column of it.
QString IntrastatCodesTableStatement(TDatabaseType DatabaseType);
QString IntrastatCodesAddColumnStatement(TDatabaseType DatabaseType, const QString& Column);
// Step 4: the validity given to goods-code rows without dates (through the dialect rewrite).
QString IntrastatCodesDefaultValidityStatement(TDatabaseType DatabaseType);
// Step 5 (SQL Server only, empty elsewhere): the conversion IDs numbered anew.
QStringList IntrastatConversionRenumberStatements(TDatabaseType DatabaseType);
// Step 6: the index on goods code and validity, run as it stands.
QString IntrastatCodesIndexStatement(TDatabaseType DatabaseType);
