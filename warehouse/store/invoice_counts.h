#pragma once
// How often an invoice number is already known in a period (a book year): among a company's
// stored documents and among the open errors of a reporter code, each counted only for the same
// kind of reporting document (or rows without a kind).

#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

class TInvoiceCounts {
 public:
  explicit TInvoiceCounts(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Stored documents of the company with that invoice number and a transaction date in the
  // period; for rdtLevel2 and the two Level-1 kinds only documents of that kind or of none.
  int GetNumberOfInvoicesInPeriod(int UserID, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                  TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType);
  // Error rows (errors, not warnings) of the reporter code with that invoice number and a
  // transaction date in the period, hidden ones when asked, of that kind or of none.
  int GetNumberOfErrorsInPeriod(const QString& UserCode, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType,
                                bool IncludeHiddenErrors);
  // Of those error rows, the ones that record a failed store for a cause outside the document
  // (kNotStoredByTheWarehouse) under one of the UUIDs the document is known by: its own earlier
  // attempts, not other copies. 0 without a UUID.
  int GetNumberOfOwnFailedStoresInPeriod(const QString& UserCode, const QString& InvoiceNumber,
                                         TDateTime BookYearStartDate, TDateTime BookYearEndDate,
                                         TReportingDocumentType ReportingDocumentType, bool IncludeHiddenErrors,
                                         const QStringList& UUIDs);

 private:
  QString ErrorsStatement(const QString& UserCode, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                          TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType,
                          bool IncludeHiddenErrors);

  TEngineWarehouseDataModule& Module;
};
