#pragma once
// Small helpers that the store's topic classes share: the program identity and owner written
// with every log and document row, texts cut to their stored widths, the reading of a reporting
// setting with its built-in default when no settings store is loaded, and a statement run on a
// pooled query.

#include "foundation/reporting_settings_catalogue.h"

#include <QString>
#include <QVariant>

class TEngineWarehouseDataModule;
class TWarehouseQuery;

// The ordinal of the running program's type; 0 when it cannot be read.
int RowProgramType();
// The first 25 characters of the running program's version; "0.0.0.0" when it cannot be read.
QString RowProgramVersion();
// The rightmost 255 characters of the instance name; empty when it cannot be read.
QString RowOwner();

// The first, or the last, N characters of a text.
QString LeftText(const QString& Text, int N);
QString RightText(const QString& Text, int N);

// The setting's text in the global settings store, or its default when no store is loaded.
QString StoreSetting(TReportingSetting Setting);

// True when the warehouse has the table (a select of no rows runs).
bool TableExists(TEngineWarehouseDataModule& Module, const QString& Table);

// Runs a statement as it stands (no dialect rewrite) on the given query of the module, or on a
// free pooled one; the query is closed afterwards, also when the statement fails.
void ExecuteOnQuery(TEngineWarehouseDataModule& Module, TWarehouseQuery& Query, const QString& Statement);
void ExecutePooled(TEngineWarehouseDataModule& Module, const QString& Statement);
// The same with parameter checking on and one named parameter (a document's XML, binary data):
// the value goes to the database beside the statement, never into its text. The query's
// parameters are cleared and its parameter checking set back afterwards.
void ExecuteWithParameter(TEngineWarehouseDataModule& Module, TWarehouseQuery& Query, const QString& Statement,
                          const QString& Parameter, const QVariant& Value);
