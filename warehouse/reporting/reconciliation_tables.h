#pragma once
// The data of the VAT reconciliation, which checks the VAT-return boxes against the invoices
// behind them: the paged temporary tables of VAT-box details and of reconciliation documents
// for the connection's database system, the filling of the permanent Reconciliation table with
// one row per document, VAT-return country and invoice line for the documents stored before it
// was kept, and the tab-separated export of the purchases with fixed-asset VAT codes for a
// revision.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "sql/paging/data_paging.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;
class TLog;

class TReconciliationTables {
 public:
  explicit TReconciliationTables(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The VAT-box details of the company and its divisions, built and filled; MySQL raises
  // "No paging implemented for the current database type".
  IDataPagingPtr CreateVATBoxDetailsTempTable(int UserID, TCountry Country, const QString& BoxName, TDateTime StartDate,
                                              TDateTime EndDate, TDateTime CorrectionStartDate,
                                              TDateTime CorrectionEndDate, int BoxTypeSelected,
                                              int BoxTimeTypeSelected, int IsCorrection,
                                              bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes,
                                              bool CheckForClearanceDocuments, bool IncludeFutureCorrections);
  // The same as the global SQL Server table "##VATBoxDetails_" and the company, which other
  // connections can read; nothing on the other databases.
  void CreateVATBoxDetailsSQLTempDBTable(int UserID, TCountry Country, const QString& BoxName, TDateTime StartDate,
                                         TDateTime EndDate, TDateTime CorrectionStartDate, TDateTime CorrectionEndDate,
                                         int BoxTypeSelected, int BoxTimeTypeSelected, int IsCorrection,
                                         bool ExcludeCorrectionDocuments, bool ExcludeRegularVATBoxes,
                                         bool CheckForClearanceDocuments, bool IncludeFutureCorrections);
  // The reconciliation documents of the company and its divisions, built and filled; MySQL
  // raises as above.
  IDataPagingPtr CreateReconciliationTempTable(int UserID, TReconciliationType ReconciliationType, TDateTime StartDate,
                                               TDateTime EndDate, TCountry LedgerCountry, TCurrency Currency,
                                               TVATReturnDisplayType DisplayType, TVATReturnPeriodTimeType BoxTimeType);

  // Fills Reconciliation for documents that have no rows there yet, in batches of at most 1000
  // (MaxDocuments 0: all of them; 1 to 999: one batch of that size), with the progress in the
  // data log. Documents that yield no row are taken up again by later runs; a run without a
  // limit ends after a batch that wrote no row.
  void FillReconciliationTable(TLog* Log, int MaxDocuments);
  // One batch: each document in its own transaction; a document that fails is rolled back,
  // logged and left for later. The number of documents taken up.
  int FillReconciliationTableBatch(TLog* Log, int MaxDocuments);

  // Appends the header and one tab-separated line per purchase line with a fixed-asset VAT
  // code of the country, or with a generic code whose eighth character is "I". Currency is not
  // used. Database errors raise.
  void ExportReconciliationToRevision(QStringList& ExportData, int UserID, TDateTime StartDate, TDateTime EndDate,
                                      TCountry LedgerCountry, TCurrency Currency);

 private:
  // The batch; RowsWritten receives the rows it wrote.
  int FillBatch(TLog* Log, int MaxDocuments, int& RowsWritten);

  TEngineWarehouseDataModule& Module;
};
