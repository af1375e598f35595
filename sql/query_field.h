#pragma once
// How one column name, table name, parameter name or value is written into SQL for each
// database system, and the column/value pair of an INSERT or UPDATE statement.

#include "foundation/date_time.h"
#include "platform/database_type.h"

#include <QString>

class TQueryField {
 public:
  QString Name;            // the column name, already formatted for the dialect
  QString FormattedValue;  // the value as SQL text

  static QString FormatQueryFieldName(const QString& FieldName, TDatabaseType DatabaseType);
  static QString FormatQueryTableName(const QString& TableName, TDatabaseType DatabaseType);
  static QString FormatDataSetFieldName(const QString& FieldName, TDatabaseType DatabaseType);
  static QString FormatMonthFunctionFieldName(const QString& FieldName, TDatabaseType DatabaseType);
  static QString FormatYearFunctionFieldName(const QString& FieldName, TDatabaseType DatabaseType);
  // A text's literal; one that holds half of a surrogate pair raises Exception on every system,
  // as none stores it as it is.
  static QString FormatQueryStringValue(const QString& FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryUnicodeStringValue(const QString& FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryDateValue(TDateTime FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryDateTimeValue(TDateTime FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryDoubleValue(double FieldValue, int Precision, TDatabaseType DatabaseType);
  static QString FormatQueryIntegerValue(int FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryDecimalValue(const QString& FieldValue, TDatabaseType DatabaseType);
  static QString FormatQueryBooleanFieldValue(bool FieldValue, TDatabaseType DatabaseType);
  static QString FormatQuerySearchFieldWildcards(const QString& FieldValue, TDatabaseType DatabaseType);
  static QString FormatQuaryParameterName(const QString& ParameterName, TDatabaseType DatabaseType);

  void SetStringFieldData(const QString& FieldName, const QString& FieldStringValue, TDatabaseType DatabaseType,
                          bool IsNullValue);
  void SetUnicodeStringFieldData(const QString& FieldName, const QString& FieldStringValue,
                                 TDatabaseType DatabaseType, bool IsNullValue);
  void SetDateFieldData(const QString& FieldName, TDateTime FieldDateValue, TDatabaseType DatabaseType);
  void SetDateTimeFieldData(const QString& FieldName, TDateTime FieldDateValue, TDatabaseType DatabaseType);
  void SetDoubleFieldData(const QString& FieldName, double FieldDoubleValue, int Precision,
                          TDatabaseType DatabaseType);
  void SetIntegerFieldData(const QString& FieldName, int FieldIntegerValue, TDatabaseType DatabaseType);
  void SetBoolFieldData(const QString& FieldName, bool FieldBoolValue, TDatabaseType DatabaseType);
  void SetParameterFieldData(const QString& FieldName, const QString& ParameterName, TDatabaseType DatabaseType);
  void SetDecimalFieldData(const QString& FieldName, const QString& FieldStringValue, TDatabaseType DatabaseType);
};
