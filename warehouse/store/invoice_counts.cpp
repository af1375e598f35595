#include "warehouse/store/invoice_counts.h"

#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "foundation/error_codes.h"
#include "warehouse/store/document_store.h"
#include "warehouse/store/error_log.h"

namespace {

// The condition on the kind of document for the kinds that are counted apart.
QString KindCondition(const char* Column, TReportingDocumentType Type) {
  if (Type != rdtLevel2 && Type != rdtLevel1Intrastat && Type != rdtLevel1Extrastat) return QString();
  const QString column = QString::fromLatin1(Column);
  return QStringLiteral(" And ((") + column + QStringLiteral(" is null) or (") + column + QStringLiteral(" = ") +
         QString::number(static_cast<int>(Type)) + QStringLiteral("))");
}

}  // namespace

int TInvoiceCounts::GetNumberOfInvoicesInPeriod(int UserID, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                                TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType) {
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  return read
      .Open(QStringLiteral("SELECT [Invoice Properties].[Invoice Number], Documents.[User ID] FROM Documents INNER JOIN "
                           "[Invoice Properties] ON Documents.ID = [Invoice Properties].[Document ID] WHERE "
                           "((((([Documents].[Transaction Date]) >= ") +
            TQueryField::FormatQueryDateValue(BookYearStartDate, db) +
            QStringLiteral(") AND (([Documents].[Transaction Date]) <= ") +
            TQueryField::FormatQueryDateValue(BookYearEndDate, db) + QStringLiteral("))) AND ((Documents.[User ID]) = ") +
            QString::number(UserID) + QStringLiteral(") AND (([Invoice Properties].[Invoice Number]) = ") +
            TQueryField::FormatQueryUnicodeStringValue(InvoiceNumber, db) + QStringLiteral("))") +
            KindCondition("Documents.ReportingDocumentType", ReportingDocumentType))
      .RecordCount();
}

QString TInvoiceCounts::ErrorsStatement(const QString& UserCode, const QString& InvoiceNumber,
                                        TDateTime BookYearStartDate, TDateTime BookYearEndDate,
                                        TReportingDocumentType ReportingDocumentType, bool IncludeHiddenErrors) {
  const TDatabaseType db = Module.GetDatabaseType();
  return QStringLiteral("SELECT [Invoice Number] FROM [Error Log] WHERE ([Transaction Date] >= ") +
         TQueryField::FormatQueryDateValue(BookYearStartDate, db) + QStringLiteral(") AND ([Transaction Date] <= ") +
         TQueryField::FormatQueryDateValue(BookYearEndDate, db) + QStringLiteral(") AND ([Reporter ID] = ") +
         TQueryField::FormatQueryUnicodeStringValue(UserCode, db) + QStringLiteral(") AND ([Invoice Number] = ") +
         TQueryField::FormatQueryUnicodeStringValue(InvoiceNumber, db) + QStringLiteral(") AND ([ErrorStatus] IN (") +
         TErrorLog::GetErrorLogRecordStatusString(IncludeHiddenErrors) + QStringLiteral(")) AND ([MessageType] = 0)") +
         KindCondition("[Error Log].ReportingDocumentType", ReportingDocumentType);
}

int TInvoiceCounts::GetNumberOfErrorsInPeriod(const QString& UserCode, const QString& InvoiceNumber,
                                              TDateTime BookYearStartDate, TDateTime BookYearEndDate,
                                              TReportingDocumentType ReportingDocumentType, bool IncludeHiddenErrors) {
  TPooledQuery read(Module);
  return read
      .Open(ErrorsStatement(UserCode, InvoiceNumber, BookYearStartDate, BookYearEndDate, ReportingDocumentType,
                            IncludeHiddenErrors))
      .RecordCount();
}

int TInvoiceCounts::GetNumberOfOwnFailedStoresInPeriod(const QString& UserCode, const QString& InvoiceNumber,
                                                       TDateTime BookYearStartDate, TDateTime BookYearEndDate,
                                                       TReportingDocumentType ReportingDocumentType,
                                                       bool IncludeHiddenErrors, const QStringList& UUIDs) {
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList uuids;
  for (const QString& uuid : UUIDs)
    if (!uuid.trimmed().isEmpty()) uuids << TQueryField::FormatQueryUnicodeStringValue(uuid.trimmed(), db);
  if (uuids.isEmpty()) return 0;
  TPooledQuery read(Module);
  return read
      .Open(ErrorsStatement(UserCode, InvoiceNumber, BookYearStartDate, BookYearEndDate, ReportingDocumentType,
                            IncludeHiddenErrors) +
            QStringLiteral(" AND ([ErrorID] = ") + TQueryField::FormatQueryStringValue(ErrorTypeToName(etNoType), db) +
            QStringLiteral(") AND ([SubType] = ") +
            TQueryField::FormatQueryUnicodeStringValue(QString::fromLatin1(kNotStoredByTheWarehouse), db) +
            QStringLiteral(") AND ([UUID] IN (") + uuids.join(QStringLiteral(", ")) + QStringLiteral("))"))
      .RecordCount();
}
