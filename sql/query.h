#pragma once
// The statement builders: INSERT and UPDATE written column by column for one dialect, the
// statement that reads the identity of the last insert, and the rewrite of a statement written
// in the bracketed house style (Access/SQL Server) into the other dialects.

#include "platform/database_type.h"
#include "sql/query_field.h"

#include <QString>

#include <vector>

class TQuery {
 public:
  TQuery(const QString& TableName, TDatabaseType DatabaseType);
  virtual ~TQuery() = default;

  // Turns a statement in the house style into the dialect (unchanged on Access and SQL Server).
  static QString FormatQuery(const QString& Query, TDatabaseType DBType);

  virtual QString GetQueryText() const = 0;

  TDatabaseType DBType;
  QString DBTableName;                        // formatted for the dialect
  std::vector<TQueryField> SetFieldValues;    // columns and values, in the order added
  std::vector<TQueryField> ConditionFieldValues;  // equality conditions of an UPDATE

 protected:
  TQueryField& NewSetField();
  TQueryField& NewCondition();
};

class TInsertQuery : public TQuery {
 public:
  using TQuery::TQuery;
  void AddStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue = false);
  void AddUnicodeStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue = false);
  void AddDateField(const QString& FieldName, TDateTime FieldDateValue);
  void AddDateTimeField(const QString& FieldName, TDateTime FieldDateValue);
  void AddDoubleField(const QString& FieldName, double FieldDoubleValue, int Precision);
  void AddIntegerField(const QString& FieldName, int FieldIntegerValue);
  void AddBooleanField(const QString& FieldName, bool FieldBoolValue);
  void AddDecimalField(const QString& FieldName, const QString& FieldStringValue);
  void AddQueryParameterField(const QString& FieldName, const QString& ParamName);
  // Raises Exception when no column was added: there is no INSERT without columns.
  QString GetQueryText() const override;
};

class TUpdateQuery : public TQuery {
 public:
  using TQuery::TQuery;
  void AddStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue = false);
  void AddUnicodeStringField(const QString& FieldName, const QString& FieldStringValue, bool IsNullValue = false);
  void AddDateField(const QString& FieldName, TDateTime FieldDateValue);
  void AddDateTimeField(const QString& FieldName, TDateTime FieldDateValue);
  void AddDoubleField(const QString& FieldName, double FieldDoubleValue, int Precision);
  void AddIntegerField(const QString& FieldName, int FieldIntegerValue);
  void AddQueryParameterField(const QString& FieldName, const QString& ParamName);
  void AddStringCondition(const QString& FieldName, const QString& FieldStringValue);
  void AddUnicodeStringCondition(const QString& FieldName, const QString& FieldStringValue);
  void AddDateCondition(const QString& FieldName, TDateTime FieldDateValue);
  void AddDateTimeCondition(const QString& FieldName, TDateTime FieldDateValue);
  void AddDoubleCondition(const QString& FieldName, double FieldDoubleValue, int Precision);
  void AddIntegerCondition(const QString& FieldName, int FieldIntegerValue);
  QString GetQueryText() const override;
};

class TSelectQuery {
 public:
  TSelectQuery() = delete;
  // The statement that returns the identity made by the last INSERT of the same connection.
  static QString GetSelectIdentityQuery(TDatabaseType DatabaseType, const QString& TableNameIfOracle = QString());
};
