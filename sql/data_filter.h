#pragma once
// Selection conditions over a fixed set of warehouse columns as a small tree of nodes joined
// with AND and OR. Each node renders an SQL condition in the bracketed house style with values
// written for the dialect; the enclosing statement goes through TQuery::FormatQuery.

#include "platform/database_type.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

enum TDatabaseField {
  dfDocuments_UserID,
  dfDocuments_TransactionDate,
  dfDocuments_OriginalTransactionDate,
  dfDocuments_CorrectionDocumentType,
  dfDocuments_ClearingDate,
  dfDocuments_DocumentMustBeCleared,
  dfInvoiceProperties_InvoiceDate,
  dfVATReturns_Country,
  dfVATReturns_DeclarationType
};

enum TDataFilterOperation {
  foEquals,
  foGreaterThen,
  foGreaterThenOrEquals,
  foSmallerThen,
  foSmallerThenOrEquals,
  foNotEquals
};

class TDatabaseFieldConverter {
 public:
  static QString ToString2(TDatabaseField DatabaseField);
};

class TDataFilterOperationConverter {
 public:
  static QString ToString2(TDataFilterOperation DataFilterOperation);
};

class IDataFilter;
// Filters are shared: a tree lives as long as a reference to its root. Nodes are made with
// std::make_shared (AndFilter and OrFilter share the receiver).
using IDataFilterPtr = std::shared_ptr<IDataFilter>;

class IDataFilter {
 public:
  virtual ~IDataFilter() = default;
  virtual QString FormatAsSql(TDatabaseType DatabaseType) const = 0;
  virtual IDataFilterPtr AndFilter(const IDataFilterPtr& DataFilter) = 0;
  virtual IDataFilterPtr OrFilter(const IDataFilterPtr& DataFilter) = 0;
};

class TDataFilter : public IDataFilter, public std::enable_shared_from_this<TDataFilter> {
 public:
  IDataFilterPtr AndFilter(const IDataFilterPtr& DataFilter) override;
  IDataFilterPtr OrFilter(const IDataFilterPtr& DataFilter) override;

  // Writes a value by its type: a 32-bit integer, a date (QDate or QDateTime; the date part
  // counts) or a string. Any other type raises Exception "Formatting not implemented".
  static QString FormatFilterValue(const QVariant& Value, TDatabaseType DatabaseType);

 protected:
  TDataFilter() = default;
  explicit TDataFilter(TDatabaseField DatabaseField) : FDatabaseField(DatabaseField) {}
  TDatabaseField FDatabaseField = dfDocuments_UserID;
};

class TStringCollectionDataFilter : public TDataFilter {
 public:
  TStringCollectionDataFilter(TDatabaseField DatabaseField, const QStringList& FieldsInCollection);
  TStringCollectionDataFilter(TDatabaseField DatabaseField, const QString& FieldsInCollection);
  // Raises Exception for an empty collection.
  QString FormatAsSql(TDatabaseType DatabaseType) const override;

 private:
  QStringList FFieldsInCollection;
};

class TIntegerCollectionDataFilter : public TDataFilter {
 public:
  TIntegerCollectionDataFilter(TDatabaseField DatabaseField, std::vector<int> FieldsInCollection);
  // Raises Exception for an empty collection.
  QString FormatAsSql(TDatabaseType DatabaseType) const override;

 private:
  std::vector<int> FFieldsInCollection;
};

class TSingleFieldDataFilter : public TDataFilter {
 public:
  TSingleFieldDataFilter(TDatabaseField DatabaseField, TDataFilterOperation DataFilterOperation,
                         const QVariant& FilterValue);
  QString FormatAsSql(TDatabaseType DatabaseType) const override;

 private:
  QVariant FFilterValue;
  TDataFilterOperation FDataFilterOperation;
};

class TSingleFieldIsNullDataFilter : public TDataFilter {
 public:
  TSingleFieldIsNullDataFilter(TDatabaseField DatabaseField, bool IsNull);
  QString FormatAsSql(TDatabaseType DatabaseType) const override;

 private:
  bool FFieldMustBeNull;
};

class TCompositeDataFilter : public TDataFilter {
 public:
  TCompositeDataFilter(IDataFilterPtr LHSDataFilter, IDataFilterPtr RHSDataFilter);

 protected:
  IDataFilterPtr FLHSDatafilter;
  IDataFilterPtr FRHSDatafilter;
};

class TAndCompositeDataFilter : public TCompositeDataFilter {
 public:
  using TCompositeDataFilter::TCompositeDataFilter;
  QString FormatAsSql(TDatabaseType DatabaseType) const override;
};

class TOrCompositeDataFilter : public TCompositeDataFilter {
 public:
  using TCompositeDataFilter::TCompositeDataFilter;
  QString FormatAsSql(TDatabaseType DatabaseType) const override;
};
