#pragma once
// The two stages of the general validation that deal with an invoice number the warehouse
// already knows. The delete task carries out a document that asks to delete the earlier copy of
// its invoice (stored, or in the error log); the task document itself is never stored. The
// double-invoice stage finds a document whose number is already stored or in error in the same
// book year and, by the settings, has the older copies replaced when the new one is stored,
// records an error or a warning, or ignores the new document. The error rows of the document's
// own attempts that the warehouse could not store for a cause outside the document (under its
// UUID, or the UUID of its delivered text where it came without one) are not copies of it.

#include "foundation/company_records.h"
#include "sql/lock_identity.h"

#include <QString>

class TLog;
class TEngineWarehouseDataModule;
class TReportingDocument;

// What the general validation hands to both stages.
struct TInvoiceNumberRun {
  TReportingDocument& Document;
  TLog* Log;
  TEngineWarehouseDataModule& Module;
  int CompanyID;
  const TCompanies& Company;  // its book-year start decides the periods
  QString ReporterCode;
  QString InvoiceNumber;  // trimmed
  QString UUID;           // as read at the start of the general validation
  QString* Refusal = nullptr;  // when given, why the stage refused the document (result 0, or an error)
};

// The stage goes on with the general validation.
constexpr int kStageGoOn = -1;

// Deletes the earlier copy of the invoice: 2 when done or when there is none, 0 when several
// copies make the task ambiguous (nothing is deleted then). The copies are counted and deleted in
// one transaction that first takes the lock of the invoice number (warehouse_locks.h), which the
// stores of its documents take too.
int RunDeleteTaskStage(const TInvoiceNumberRun& Run);
// kStageGoOn, or the result that ends the general validation (0 refused, 2 ignored). Older copies
// to remove are listed in the document's ReplacedCopies; the store removes them in the
// transaction that writes the new document, so that nothing is lost when it is not stored.
// Where the document may be stored because the warehouse holds no copy, holds the copies it
// replaces, or holds copies for which the document carries the warning of a double, the
// document's DoubleInvoiceFinding says so, and the store asks it again in that transaction: a
// copy of the program that stored the same invoice in the meantime makes it a double after all,
// and one that removed the copies makes it none; the stage then runs again (without the run's
// log, whose lines go to the program's log) for the outcome the settings give, a warning that no
// longer holds taken out of the error log first. Where the settings refuse the document as a
// double, the finding says so too, and the rows that record the refusal are written one step with
// it asked again: where another copy removed the copies meanwhile, the document is validated
// again and may be stored after all.
int RunDoubleInvoiceStage(const TInvoiceNumberRun& Run);
