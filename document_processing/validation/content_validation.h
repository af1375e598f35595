#pragma once
// The one entry point that judges a loaded reporting document before it is stored: it
// classifies the document, runs the general validation, lets auto-fill complete it, checks it
// against the schema, runs the topic validators for each generated element, and answers
// whether the document may go on to the store. Every finding on the way is recorded through
// the error recording.

#include "reporting_document/binding/reporting_document_binding.h"

#include <QStringList>

#include <functional>
#include <memory>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class TIntrastatItemBuffer;
struct TDBInboxClaim;
struct TLedgerLineReads;
struct TIntrastatReturnReads;
struct TValueSetCurrencies;

// Answers of the driver and of its general-validation and auto-fill steps.
constexpr int kValidationFailed = 0;  // findings recorded; the document is not to be stored
constexpr int kValidationValid = 1;   // the document may be stored
constexpr int kValidationStop = 2;    // handled otherwise: neither stored nor a failure

// Judges the document: 0 failed, 1 valid, 2 stop. DataModuleToUse is the warehouse data module
// of the run (a module of its own is made when it is null and one is needed); findings of the
// run are written through it. IntrastatBuffer belongs to the caller and is kept by the
// document for the Intrastat checks. A reporting-document schema that cannot be loaded fails
// the document with one finding naming the schema's file. Where the document fails after the
// validation looked into the warehouse (its double invoice number, its supplier invoice number),
// the rows of its findings are written in one transaction with what it found there asked again
// (TFindingBatch::FlushWhereFindingsHold); where another copy of the program changed that
// meanwhile, nothing of the run is written and the document is validated again from the text it
// came with. BeforeRefusalWritten, when given, is called each time the document is found to fail,
// before the rows that record its findings are written (the copies' tests hold a copy of the
// program there). Claim, when given, is the database-inbox row the document came from: where it
// is not valid (failed, stopped, or a validation that failed), the row leaves the inbox in the
// transaction that writes the rows of its findings. Where the warehouse or the program could not
// do the work (a failure of resources, Exception::ResourceFailure: a lock that another copy holds
// past the wait, too little memory, a full disk), nothing of the run is written and the failure
// reaches the caller. Any other failure that ends the run (a statement of a check that the database
// refuses) is recorded as a finding of the document, with the failure's message, and then reaches
// the caller.
int ValidateContent(TReportingDocument& Document, TLog* Log, TIntrastatItemBuffer* IntrastatBuffer,
                    TEngineWarehouseDataModule* DataModuleToUse,
                    const std::function<void()>& BeforeRefusalWritten = {}, const TDBInboxClaim* Claim = nullptr);

// The checks that the driver runs around auto-fill, each installed by the validator that
// implements it (an empty step is not run). Topic validators record their findings themselves
// and may raise; the driver records what they raise. The ledger, Intrastat and Extrastat steps
// get the run's data module: the caller's, else one of the run's own.
struct TContentValidationSteps {
  // 0 failed, 1 valid so far, 2 stop.
  std::function<int(TReportingDocument&, TLog*, TEngineWarehouseDataModule*)> GeneralValidation;
  std::function<void(TReportingDocument&, TEngineWarehouseDataModule*)> UseIntrastatDataFromReferenceDocument;
  std::function<void(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_VATReturn>&)>
      ValidateVATReturn;
  // The reads are those of the ledgers of the document checked before (one list at a time).
  std::function<void(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_Ledger>&,
                     TEngineWarehouseDataModule*, TLedgerLineReads&)>
      ValidateLedger;
  std::function<void(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_QuarterlySalesListing>&,
                     TEngineWarehouseDataModule*)>
      ValidateQuarterlySalesListing;
  std::function<void(TReportingDocument&, TLog*)> ValidateSKVATBook;
  // Position counts from 1; the reads are those of the returns of the document checked before.
  std::function<void(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_IntrastatReturn>&, int,
                     TEngineWarehouseDataModule*, TIntrastatReturnReads&)>
      ValidateIntrastatReturn;
  // The value sets' currencies are those the returns of the document checked before read.
  std::function<void(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn>&, int,
                     TEngineWarehouseDataModule*, TValueSetCurrencies&)>
      ValidateExtrastatReturn;
};

// Installs the steps (the program at start-up, tests their own); replaces those installed.
void SetContentValidationSteps(const TContentValidationSteps& Steps);
const TContentValidationSteps& ContentValidationSteps();
