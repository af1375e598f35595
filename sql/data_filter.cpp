#include "sql/data_filter.h"

#include "foundation/date_time.h"
#include "platform/exception.h"
#include "sql/query_field.h"

#include <QDate>
#include <QDateTime>

QString TDatabaseFieldConverter::ToString2(TDatabaseField DatabaseField) {
  switch (DatabaseField) {
    case dfDocuments_UserID: return QStringLiteral("Documents.[User ID]");
    case dfDocuments_TransactionDate: return QStringLiteral("Documents.[Transaction Date]");
    case dfDocuments_OriginalTransactionDate: return QStringLiteral("Documents.OriginalTransactionDate");
    case dfDocuments_CorrectionDocumentType: return QStringLiteral("Documents.CorrectionDocumentType");
    case dfDocuments_ClearingDate: return QStringLiteral("Documents.ClearingDate");
    case dfDocuments_DocumentMustBeCleared: return QStringLiteral("Documents.DocumentMustBeCleared");
    case dfInvoiceProperties_InvoiceDate: return QStringLiteral("[Invoice Properties].[Invoice Date]");
    case dfVATReturns_Country: return QStringLiteral("[VAT Returns].Country");
    case dfVATReturns_DeclarationType: return QStringLiteral("[VAT Returns].DeclarationType");
  }
  return QString();
}

QString TDataFilterOperationConverter::ToString2(TDataFilterOperation DataFilterOperation) {
  switch (DataFilterOperation) {
    case foEquals: return QStringLiteral("=");
    case foGreaterThen: return QStringLiteral(">");
    case foGreaterThenOrEquals: return QStringLiteral(">=");
    case foSmallerThen: return QStringLiteral("<");
    case foSmallerThenOrEquals: return QStringLiteral("<=");
    case foNotEquals: return QStringLiteral("<>");
  }
  return QString();
}

IDataFilterPtr TDataFilter::AndFilter(const IDataFilterPtr& DataFilter) {
  return std::make_shared<TAndCompositeDataFilter>(shared_from_this(), DataFilter);
}

IDataFilterPtr TDataFilter::OrFilter(const IDataFilterPtr& DataFilter) {
  return std::make_shared<TOrCompositeDataFilter>(shared_from_this(), DataFilter);
}

QString TDataFilter::FormatFilterValue(const QVariant& Value, TDatabaseType DatabaseType) {
  switch (Value.typeId()) {
    case QMetaType::Int: return TQueryField::FormatQueryIntegerValue(Value.toInt(), DatabaseType);
    case QMetaType::QDate: return TQueryField::FormatQueryDateValue(DateToSerial(Value.toDate()), DatabaseType);
    case QMetaType::QDateTime:
      return TQueryField::FormatQueryDateValue(DateToSerial(Value.toDateTime().date()), DatabaseType);
    case QMetaType::QString: return TQueryField::FormatQueryStringValue(Value.toString(), DatabaseType);
    case QMetaType::QByteArray:
      return TQueryField::FormatQueryStringValue(QString::fromLocal8Bit(Value.toByteArray()), DatabaseType);
    default: throw Exception(QStringLiteral("Formatting not implemented"));
  }
}

TStringCollectionDataFilter::TStringCollectionDataFilter(TDatabaseField DatabaseField,
                                                         const QStringList& FieldsInCollection)
    : TDataFilter(DatabaseField), FFieldsInCollection(FieldsInCollection) {}

TStringCollectionDataFilter::TStringCollectionDataFilter(TDatabaseField DatabaseField,
                                                         const QString& FieldsInCollection)
    : TDataFilter(DatabaseField), FFieldsInCollection{FieldsInCollection} {}

QString TStringCollectionDataFilter::FormatAsSql(TDatabaseType DatabaseType) const {
  if (FFieldsInCollection.isEmpty()) throw Exception(QStringLiteral("List index out of bounds (0)"));
  QStringList values;
  for (const QString& v : FFieldsInCollection) values << TQueryField::FormatQueryStringValue(v, DatabaseType);
  return TDatabaseFieldConverter::ToString2(FDatabaseField) + QLatin1String(" in (") + values.join(QLatin1String(", ")) +
         u')';
}

TIntegerCollectionDataFilter::TIntegerCollectionDataFilter(TDatabaseField DatabaseField,
                                                           std::vector<int> FieldsInCollection)
    : TDataFilter(DatabaseField), FFieldsInCollection(std::move(FieldsInCollection)) {}

QString TIntegerCollectionDataFilter::FormatAsSql(TDatabaseType) const {
  if (FFieldsInCollection.empty()) throw Exception(QStringLiteral("List index out of bounds (0)"));
  QStringList values;
  for (int v : FFieldsInCollection) values << QString::number(v);
  return TDatabaseFieldConverter::ToString2(FDatabaseField) + QLatin1String(" in (") + values.join(QLatin1String(", ")) +
         u')';
}

TSingleFieldDataFilter::TSingleFieldDataFilter(TDatabaseField DatabaseField, TDataFilterOperation DataFilterOperation,
                                               const QVariant& FilterValue)
    : TDataFilter(DatabaseField), FFilterValue(FilterValue), FDataFilterOperation(DataFilterOperation) {}

QString TSingleFieldDataFilter::FormatAsSql(TDatabaseType DatabaseType) const {
  return TDatabaseFieldConverter::ToString2(FDatabaseField) + u' ' +
         TDataFilterOperationConverter::ToString2(FDataFilterOperation) + u' ' +
         FormatFilterValue(FFilterValue, DatabaseType);
}

TSingleFieldIsNullDataFilter::TSingleFieldIsNullDataFilter(TDatabaseField DatabaseField, bool IsNull)
    : TDataFilter(DatabaseField), FFieldMustBeNull(IsNull) {}

QString TSingleFieldIsNullDataFilter::FormatAsSql(TDatabaseType) const {
  return TDatabaseFieldConverter::ToString2(FDatabaseField) +
         (FFieldMustBeNull ? QLatin1String(" is null") : QLatin1String(" is not null"));
}

TCompositeDataFilter::TCompositeDataFilter(IDataFilterPtr LHSDataFilter, IDataFilterPtr RHSDataFilter)
    : FLHSDatafilter(std::move(LHSDataFilter)), FRHSDatafilter(std::move(RHSDataFilter)) {}

QString TAndCompositeDataFilter::FormatAsSql(TDatabaseType DatabaseType) const {
  return u'(' + FLHSDatafilter->FormatAsSql(DatabaseType) + QLatin1String(") AND (") +
         FRHSDatafilter->FormatAsSql(DatabaseType) + u')';
}

QString TOrCompositeDataFilter::FormatAsSql(TDatabaseType DatabaseType) const {
  return u'(' + FLHSDatafilter->FormatAsSql(DatabaseType) + QLatin1String(") OR (") +
         FRHSDatafilter->FormatAsSql(DatabaseType) + u')';
}
