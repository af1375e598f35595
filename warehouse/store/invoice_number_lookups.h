#pragma once
// Where an invoice stands in the warehouse: the rows of one invoice number among the stored
// documents, in the error log, in the delete log and among the documents on hold, exactly or by
// part, in a period or book year, for a company with or without its divisions; the feedback
// report on a list of invoices that an outside system expects; the per-country counter that
// numbers new invoices; and the reading of one row of the manually corrected documents.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/error_codes.h"
#include "foundation/reporting_types.h"
#include "foundation/warehouse_rows.h"
#include "platform/ado.h"

#include <QString>
#include <QStringList>

#include <vector>

class TEngineWarehouseDataModule;

class TInvoiceNumberLookups {
 public:
  explicit TInvoiceNumberLookups(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Each member fills IDArray with the row IDs and CompIDArray with the company IDs of the rows.
  // ExactMatch finds the number and its parts split per currency ("INV1|2"), otherwise any
  // number that holds it; a period whose dates are both 0 or below is no condition; UserID -1 is
  // every company, else the company alone or with its divisions.
  void GetDocumentIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr,
                                       std::vector<int>& IDArray, std::vector<int>& CompIDArray, int UserID,
                                       bool IncludeAllDivisions, bool ExactMatch, TInvoiceFlowAnalyzer_Search SearchType,
                                       TReportingDocumentType ReportingDocumentType);
  void GetErrorDocumentIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr,
                                            std::vector<int>& IDArray, std::vector<int>& CompIDArray, int UserID,
                                            bool IncludeAllDivisions, bool ExactMatch,
                                            TInvoiceFlowAnalyzer_Search SearchType,
                                            TReportingDocumentType ReportingDocumentType,
                                            TErrorMessageType messageType, bool IncludeHiddenErrors);
  void GetDeleteLogIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr,
                                        std::vector<int>& IDArray, std::vector<int>& CompIDArray, int UserID,
                                        bool IncludeAllDivisions, bool ExactMatch);
  void GetOnHoldIDsFromInvoiceNumber(TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr,
                                     std::vector<int>& IDArray, std::vector<int>& CompIDArray, int UserID,
                                     bool IncludeAllDivisions, bool ExactMatch);

  // The same in a book year (aYear 0 or below: no period), exact, by invoice number.
  void GetDocumentIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                       std::vector<int>& CompIDArray, int aYear, int aBookYearStartMonth,
                                       int aBookYearStartDay, int UserID, bool IncludeAllDivisions,
                                       TReportingDocumentType ReportingDocumentType);
  void GetErrorDocumentIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                            std::vector<int>& CompIDArray, int aYear, int aBookYearStartMonth,
                                            int aBookYearStartDay, int UserID, bool IncludeAllDivisions,
                                            TReportingDocumentType ReportingDocumentType,
                                            TErrorMessageType messageType, bool IncludeHiddenErrors);
  void GetDeleteLogIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                        std::vector<int>& CompIDArray, int aYear, int aBookYearStartMonth,
                                        int aBookYearStartDay, int UserID, bool IncludeAllDivisions);
  void GetOnHoldIDsFromInvoiceNumber(const QString& InvoiceNr, std::vector<int>& IDArray,
                                     std::vector<int>& CompIDArray, int aYear, int aBookYearStartMonth,
                                     int aBookYearStartDay, int UserID, bool IncludeAllDivisions);

  // The report on the lines "company code|invoice number|year|month" after a heading line: each
  // invoice found stored, in the error log, on hold or not at all, with the counts at the end.
  QString GetFeedBackReport(const QStringList& FeedBackFile);
  // The next invoice number of the country (1 for the first), kept in the machine's registry.
  // Copies of the program on one computer draw their numbers one at a time.
  int GetNewInvoiceNumber(TCountry Country);
  void AddDataSetFieldsToTProcessedManualDocuments(const TADOQuery& dataSetToUse, TProcessedManualDocuments& ProcManDoc);

 private:
  struct TMember;
  void Find(const TMember& Member, TDateTime StartDate, TDateTime EndDate, const QString& InvoiceNr,
            std::vector<int>& IDArray, std::vector<int>& CompIDArray, int UserID, bool IncludeAllDivisions,
            bool ExactMatch, const QString& Column, TReportingDocumentType ReportingDocumentType);

  TEngineWarehouseDataModule& Module;
};
