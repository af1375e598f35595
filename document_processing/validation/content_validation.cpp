#include "document_processing/validation/content_validation.h"

#include "foundation/log.h"
#include "foundation/transaction_types.h"
#include "foundation/xml_reporting_field.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/intrastat_return_validation.h"
#include "document_processing/validation/statistical_value_sets.h"
#include "document_processing/validation/vat_return_ledger_validation.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/store/store_support.h"

#include <memory>

namespace {

const QString kNoReportingDocumentSchema = QStringLiteral("The reporting-document schema cannot be loaded.");

TContentValidationSteps& Steps() {
  static TContentValidationSteps steps;
  return steps;
}

// Keeps the run's data module in the document for the length of the run, so that every finding
// of the run is written through it.
class TRunScope {
 public:
  TRunScope(TReportingDocument& Document, TEngineWarehouseDataModule* Module)
      : document_(Document), before_(Document.RunDataModule()) {
    document_.SetRunDataModule(Module);
  }
  ~TRunScope() { document_.SetRunDataModule(before_); }
  TRunScope(const TRunScope&) = delete;
  TRunScope& operator=(const TRunScope&) = delete;

 private:
  TReportingDocument& document_;
  TEngineWarehouseDataModule* before_;
};

// Keeps the answers that cannot change while the document is judged in the run's data module,
// from the start of the run to its end.
class TDocumentAnswersScope {
 public:
  explicit TDocumentAnswersScope(TEngineWarehouseDataModule* Module) : module_(Module) {
    if (!module_) return;
    kept_ = module_->DocumentAnswersKept;
    module_->DocumentAnswersKept = true;
    if (!kept_) module_->DocumentAnswers.clear();
  }
  ~TDocumentAnswersScope() {
    if (!module_ || kept_) return;
    module_->DocumentAnswersKept = false;
    module_->DocumentAnswers.clear();
  }
  TDocumentAnswersScope(const TDocumentAnswersScope&) = delete;
  TDocumentAnswersScope& operator=(const TDocumentAnswersScope&) = delete;

 private:
  TEngineWarehouseDataModule* module_;
  bool kept_ = false;
};

// The transaction type of the document's Intrastat data, as the reference-document step needs
// it: 0 when it is missing or cannot be read, 255 without any Intrastat data.
int DocumentTransactionType(IXMLReportingDocument& Root) {
  std::shared_ptr<IXMLNode> holder;
  if (const auto properties = Root.FindChildNode(QStringLiteral("InvoiceProperties")))
    holder = properties->FindChildNode(QStringLiteral("IntrastatDocumentData"));
  if (!holder) holder = Root.FindChildNode(QStringLiteral("IntrastatReturn"));
  if (!holder) return 255;
  try {
    const auto element = holder->FindChildNode(QStringLiteral("TransactionType"));
    if (!element) return 0;
    const QVariant value = TXMLReportingField(xfTransactionType).ConvertField(element->Text(), 0, 0);
    return value.isValid() ? value.toInt() : 0;
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    return 0;
  }
}

// Runs a validator over every element of one list; an exception ends the list and is recorded.
template <class List, class Validate>
void ValidateEach(TReportingDocument& Document, TLog* Log, const std::shared_ptr<List>& Items, TErrorType Code,
                  Validate&& Validator) {
  try {
    const int n = Items->Count();
    for (int i = 0; i < n; ++i) Validator(Items->Items(i), i + 1);
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    Document.ErrorsInValidation = true;
    AddError(Document, Log, Code, QString(), QString(), e.Message(), etError, QString());
  }
}

}  // namespace

void SetContentValidationSteps(const TContentValidationSteps& NewSteps) { Steps() = NewSteps; }

const TContentValidationSteps& ContentValidationSteps() { return Steps(); }

namespace {

int RunValidation(TReportingDocument& Document, TLog* Log, TIntrastatItemBuffer* IntrastatBuffer,
                  TEngineWarehouseDataModule* DataModuleToUse) {
  int result = kValidationValid;
  Document.SetIntrastatItemBuffer(IntrastatBuffer);
  if (!Log) return result;
  Log->AddText(QStringLiteral("*** Validating ") + Document.XMLFileName(), DataLog);

  // A run without a data module of its caller gets one of its own when it needs one.
  std::unique_ptr<TEngineWarehouseDataModule> own;
  TRunScope run(Document, DataModuleToUse);
  auto module = [&]() -> TEngineWarehouseDataModule* {
    if (DataModuleToUse) return DataModuleToUse;
    if (!own) {
      own = std::make_unique<TEngineWarehouseDataModule>();
      own->DocumentAnswersKept = true;
      Document.SetRunDataModule(own.get());
    }
    return own.get();
  };
  const TContentValidationSteps& steps = Steps();

  Document.ErrorsInValidation = false;
  Document.DetermineDocumentType();
  if (Document.ReportingDocumentType() == rdtLevel2SAPClearing) {
    Document.ProcessSAPClearingDocument(Log, DataModuleToUse);
    return kValidationStop;
  }
  if (Document.ReportingDocumentType() == rdtWrongDocument) {
    AddError(Document, Log, etDOCTYPE, QStringLiteral("DocumentType"), QString(), QStringLiteral("Wrong Document Type"),
             etError, QStringLiteral("Wrong Document Type"));
    return kValidationStop;
  }

  // The checks place the elements they add where the schema puts them: without the schema no
  // document is validated.
  try {
    Document.XMLSchema();
  } catch (const Exception& e) {
    PassOnResourceFailure(e);
    AddError(Document, Log, etNoType, QString(), QString(), e.Message(), etError, kNoReportingDocumentSchema);
    Log->AddText(QStringLiteral("--- Validation failed for ") + Document.XMLFileName(), DataLog);
    return kValidationFailed;
  }

  if (steps.GeneralValidation) {
    result = steps.GeneralValidation(Document, Log, DataModuleToUse);
    if (result != kValidationValid) return result;
  }

  if (StoreSetting(rsAutoFillReporting) == QLatin1String("1")) {
    TEngineWarehouseDataModule* m = module();
    int companyID = -1;
    if (Document.GetInterface() && Document.GetInterface()->FindChildNode(QStringLiteral("ReporterID"))) {
      QString reporter;
      Document.GetXMLReporterID(reporter);
      companyID = TCompanyStore(*m).GetCompanyID(reporter, Document.GetTransactionDate(), -1);
    }
    const int filled = Document.AutoFillReporting(companyID, Log, m);
    if (filled == kValidationFailed) {
      Document.ErrorsInValidation = true;
      return kValidationFailed;
    }
    if (filled == kValidationStop) {
      Document.ErrorsInValidation = false;
      return kValidationStop;
    }
  }

  if (!Document.ErrorsInValidation) Document.EmptyValidationStep(Log, DataModuleToUse);
  if (!Document.ErrorsInValidation) Document.SchemaValidation(Log);
  if (Document.ErrorsInValidation) return kValidationFailed;

  const auto root = Document.GetInterface();
  if (!StoreSetting(rsTransactionsWithReferenceDocuments).isEmpty() && root) {
    const int type = DocumentTransactionType(*root);
    if (type < kTransactionTypeCount && IsTransactionTypeWithReferenceDocument(static_cast<TTransactionType>(type)) &&
        steps.UseIntrastatDataFromReferenceDocument) {
      steps.UseIntrastatDataFromReferenceDocument(Document, module());
    }
  }

  if (root) {
    if (steps.ValidateVATReturn)
      ValidateEach(Document, Log, root->VATReturn(), etVATRETURN,
                   [&](const auto& item, int) { steps.ValidateVATReturn(Document, Log, item); });
    ValidateEach(Document, Log, root->RefundReturn(), etREFUND,
                 [&](const auto& item, int) { Document.RefundValidation(Log, item, DataModuleToUse); });
    if (steps.ValidateLedger) {
      TLedgerLineReads reads;
      ValidateEach(Document, Log, root->Ledger(), etLEDGERS,
                   [&](const auto& item, int) { steps.ValidateLedger(Document, Log, item, module(), reads); });
    }
    if (steps.ValidateQuarterlySalesListing)
      ValidateEach(Document, Log, root->QuarterlySalesListing(), etECSERVICE, [&](const auto& item, int) {
        steps.ValidateQuarterlySalesListing(Document, Log, item, DataModuleToUse);
      });
    if (steps.ValidateSKVATBook) {
      try {
        steps.ValidateSKVATBook(Document, Log);
      } catch (const Exception& e) {
        PassOnResourceFailure(e);
        Document.ErrorsInValidation = true;
        AddError(Document, Log, etVATBOOK, QString(), QString(), e.Message(), etError, QString());
      }
    }

    if (!Document.ErrorsInValidation) {
      Document.ReverseSignsOfCreditDocument();
      if (steps.ValidateIntrastatReturn) {
        // A check that brings the value sets into a return's currency binds the document anew:
        // each return is taken from the binding as it is when its turn comes.
        try {
          TIntrastatReturnReads reads;
          const int n = root->IntrastatReturn()->Count();
          for (int i = 0; i < n; ++i)
            steps.ValidateIntrastatReturn(Document, Log, Document.GetInterface()->IntrastatReturn()->Items(i), i + 1,
                                          module(), reads);
        } catch (const EInvalidTransactionType& e) {
          Document.ErrorsInValidation = true;
          AddError(Document, Log, etTRANSTYPE, ErrorTypeToXMLTag(etTRANSTYPE), e.Message(),
                   QStringLiteral("Invalid transaction type"), etError, QString());
        } catch (const Exception& e) {
          PassOnResourceFailure(e);
          Document.ErrorsInValidation = true;
          AddError(Document, Log, etINTRASTAT, QString(), QString(), e.Message(), etError, QString());
        }
      }
      if (steps.ValidateExtrastatReturn) {
        TValueSetCurrencies valueSets;
        ValidateEach(Document, Log, root->ExtrastatReturn(), etEXTRASTAT, [&](const auto&, int position) {
          steps.ValidateExtrastatReturn(Document, Log, Document.GetInterface()->ExtrastatReturn()->Items(position - 1),
                                        position, module(), valueSets);
        });
      }
    }
  }

  if (Document.ErrorsInValidation) {
    Log->AddText(QStringLiteral("--- Validation failed for ") + Document.XMLFileName(), DataLog);
    return kValidationFailed;
  }
  if (root && root->GetAttribute(QStringLiteral("Action")) == QLatin1String("ForceErr")) {
    AddError(Document, Log, etFORCEERR, QString(), QString(), QStringLiteral("Forced move to Error Documents"), etError,
             QString());
    result = kValidationFailed;
  }
  Log->AddText(QStringLiteral("--- Validation ok for ") + Document.XMLFileName(), DataLog);
  return result;
}

}  // namespace

int ValidateContent(TReportingDocument& Document, TLog* Log, TIntrastatItemBuffer* IntrastatBuffer,
                    TEngineWarehouseDataModule* DataModuleToUse, const std::function<void()>& BeforeRefusalWritten,
                    const TDBInboxClaim* Claim) {
  // The text the document came with, for a validation that runs again.
  const QString delivered = Document.OriginalXMLString();
  for (;;) {
    // What an earlier run found in the warehouse is not this run's.
    Document.DoubleInvoiceFinding.reset();
    Document.DoubleSupplierInvoiceFinding.reset();
    // The findings of one run are written together, in one transaction, when it ends; that of a
    // document that is not stored takes its inbox row out too.
    TFindingBatch findings(Document, DataModuleToUse);
    TDocumentAnswersScope answers(DataModuleToUse);
    int result = kValidationFailed;
    try {
      result = RunValidation(Document, Log, IntrastatBuffer, DataModuleToUse);
    } catch (const std::exception& e) {
      // A validation that the warehouse or the program could not finish (a full disk, another
      // program's lock, too little memory) records nothing: the document is judged again when it
      // comes again. Any other failure (a statement of a check that the database refuses) refuses
      // the document with the failure as its reason, written with the run's other findings; where
      // those rows cannot be written, that failure reaches the caller in its place.
      if (IsResourceFailure(e)) {
        findings.TakeRows();
        throw;
      }
      AddError(Document, Log, etNoType, QString(), QString(), ExceptionMessage(e), etError, QString());
      findings.Flush(Claim);
      throw;
    }
    if (result == kValidationFailed && BeforeRefusalWritten) BeforeRefusalWritten();
    if (result != kValidationFailed || Document.WarehouseFindings().empty()) {
      findings.Flush(result == kValidationValid ? nullptr : Claim);
      return result;
    }
    // A document that fails after the validation found what the warehouse holds (refused as a
    // double, or let go on by those checks and refused later) has its rows written one step with
    // those findings asked again. Where another copy of the program changed what one found, the
    // rows are dropped and the document is validated again as it came: it may be stored after all.
    if (findings.FlushWhereFindingsHold(Claim)) return result;
    findings.TakeRows();
    const QString again = QStringLiteral("--- The warehouse changed while ") + Document.XMLFileName() +
                          QStringLiteral(" was validated: it is validated again");
    if (Log)
      Log->AddText(again, DataLog);
    else
      LogMessage(again);
    Document.LoadAgainForValidation(delivered);
    if (DataModuleToUse) DataModuleToUse->DocumentAnswers.clear();
  }
}
