#pragma once
// Look-ups of stored documents that returns and validation ask for: the counts behind the
// double-invoice-number check, the clearing data of a document, the invoice number of a
// document with the countries of its box rows, the invoices of a period and country, the VAT
// number a reconciliation ledger shows, and the box sums of a period.

#include "foundation/clearing_document_data.h"
#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"
#include "foundation/user_profile.h"
#include "warehouse/store/numbered_lines.h"

#include <QString>
#include <QStringList>

class TEngineWarehouseDataModule;

class TDocumentLookups {
 public:
  explicit TDocumentLookups(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The company's stored documents with that invoice number and a transaction date in the book
  // year; for a plain, Intrastat or Extrastat document only those of its type or of none.
  int GetNumberOfInvoicesInPeriod(int UserID, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                  TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType);
  // The reporter's open error rows (not warnings) with that invoice number in the book year.
  int GetNumberOfErrorsInPeriod(const QString& UserCode, const QString& InvoiceNumber, TDateTime BookYearStartDate,
                                TDateTime BookYearEndDate, TReportingDocumentType ReportingDocumentType,
                                bool IncludeHiddenErrors);
  // Fills the clearing data of the stored document (its reporter and number stay); false, the
  // object untouched, when there is no such document.
  bool GetClearingInfo(int DocumentID, TClearingDocumentData& aClearingDocumentData);
  // The document's invoice number and the countries of its box rows.
  void GetInvoiceNumberAndCountries(int DocID, QString& InvNr, QStringList& Countries);
  // The invoices (with their document IDs) of the company's documents in the period whose lines
  // carry a VAT code set up for the country; the list is cleared first.
  void GetInvoiceNrListSelectedData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry Country,
                                    int ReturnType, TNumberedLines& InvNrList);
  // The company's only VAT number, else its number in the country, else a single blank.
  QString GetVATNumberUsedForReconcillationLedger(int CompId, TCountry Country);
  // The same, kept in and answered from the cache when one is given.
  QString GetVATNumberUsedForReconciliationLedger(int CompId, TCountry Country, TVATNumberList* VatNumbersCache);
  // One line per box of the company's documents in the period: the box name, a tab, the box
  // type ordinal, a tab and the sum with six decimals. HCountry takes no part.
  void GetReportPerVATCode(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry HCountry, QStringList* HSL);

 private:
  TEngineWarehouseDataModule& Module;
};
