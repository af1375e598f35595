/*
 * Connects the reporting document's auto-fill interface to the free functions that do the work.
 * TReportingDocumentAutoFill has no state of its own and hands its calls on, while TCallModule
 * supplies a data module to functions that take one by reference. InstallReportingDocumentAutoFill
 * registers the steps of the pass and then the one object that ProgramReportingDocumentAutoFill
 * holds.
 */
#include "document_processing/autofill/reporting_document_autofill_installation.h"

#include "document_processing/autofill/autofill_pass.h"
#include "document_processing/autofill/autofill_step_list.h"
#include "document_processing/autofill/clearing_document_processing.h"
#include "document_processing/autofill/credit_document_signs.h"
#include "document_processing/autofill/document_accessors.h"
#include "document_processing/autofill/document_classification.h"
#include "document_processing/autofill/refund_line_validation.h"
#include "document_processing/autofill/reporter_data.h"
#include "document_processing/autofill/schema_checks.h"
#include "document_processing/autofill/value_set_conversion.h"
#include "document_processing/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <memory>

namespace {

// The data module of the call, else the document's run module, else one made for the call.
class TCallModule {
 public:
  TCallModule(TReportingDocument& Document, TEngineWarehouseDataModule* Given)
      : module_(Given ? Given : Document.RunDataModule()) {
    // Reached with null when the caller gave no module and the document has no run module either.
    if (!module_) {
      own_ = std::make_unique<TEngineWarehouseDataModule>();
      module_ = own_.get();
    }
  }
  // The reference to a module made here is good only as long as this object. As a temporary in an
  // argument list the object lives until the whole call has returned, so the function can use the
  // module throughout but must not keep it.
  TEngineWarehouseDataModule& operator*() const { return *module_; }

 private:
  // Stays empty when module_ points to a module owned elsewhere, which is then left alone on
  // destruction. The unique_ptr also rules out copying, so two objects cannot own the same module.
  std::unique_ptr<TEngineWarehouseDataModule> own_;
  TEngineWarehouseDataModule* module_;
};

// The members bear the names of the functions they call, so the leading :: is needed: without it
// the name would find the member itself.
class TReportingDocumentAutoFill : public IReportingDocumentAutoFill {
 public:
  void DetermineDocumentType(TReportingDocument& Document) override { ::DetermineDocumentType(Document); }
  void ProcessSAPClearingDocument(TReportingDocument& Document, TLog* Log,
                                  TEngineWarehouseDataModule* DataModuleToUse) override {
    ::ProcessSAPClearingDocument(Document, Log, *TCallModule(Document, DataModuleToUse));
  }
  // The module pointer goes on as given, null included, and does not pass through TCallModule.
  int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log,
                        TEngineWarehouseDataModule* DataModuleToUse) override {
    return ::AutoFillReporting(Document, CompanyID, Log, DataModuleToUse);
  }
  void SchemaValidation(TReportingDocument& Document, TLog* Log) override { ::SchemaValidation(Document, Log); }
  void RefundValidation(TReportingDocument& Document, TLog* Log,
                        const std::shared_ptr<IXMLReportingDocument_RefundReturn>& RefundReturn,
                        TEngineWarehouseDataModule* DataModuleToUse) override {
    ::RefundValidation(Document, Log, RefundReturn, *TCallModule(Document, DataModuleToUse));
  }
  void ReverseSignsOfCreditDocument(TReportingDocument& Document) override { ::ReverseSignsOfCreditDocument(Document); }
  QString GetZarnUUID(TReportingDocument& Document) override { return ::GetZarnUUID(Document); }
  void CheckZarnUUID(TReportingDocument& Document) override { ::CheckZarnUUID(Document); }
  TDateTime GetTransactionDate(TReportingDocument& Document) override { return ::GetTransactionDate(Document); }
  void GetXMLReporterID(TReportingDocument& Document, QString& Text) override { ::GetXMLReporterID(Document, Text); }
  bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value) override {
    return ::SetValueInOriginalXML(Document, Path, Value);
  }
  // The document plays no part here; the result comes from the two details alone.
  int CheckDetailSigns(TReportingDocument&, const std::shared_ptr<IXMLIntrastatDetail>& IntrastatDetail,
                       const std::shared_ptr<IXMLReportingDocument_ExtrastatReturn_ExtrastatDetails>& ExtrastatDetail)
      override {
    return ::CheckDetailSigns(IntrastatDetail, ExtrastatDetail);
  }
  bool ConvertValuesToCurrency(TReportingDocument& Document, TDomDocument& XMLDoc, int SetIndex, TCurrency ToCurrency,
                               TDateTime ExchangeDate, TEngineWarehouseDataModule* DataModule, TLog* Log,
                               bool KeepOriginal, const QString& NameSpace) override {
    return ::ConvertValuesToCurrency(Document, XMLDoc, SetIndex, ToCurrency, ExchangeDate, DataModule, Log, KeepOriginal,
                                     NameSpace);
  }
  // The document and the log belong to the interface's signature only; the move needs just the
  // XML, the index and the direction.
  bool MoveValueSet(TReportingDocument&, TDomDocument& XMLDoc, int SetIndex, bool ToEnd, TLog*) override {
    return ::MoveValueSet(XMLDoc, SetIndex, ToEnd);
  }
  bool AddMissingReporterData(TReportingDocument&, TDomDocument& XMLDoc) override {
    return ::AddMissingReporterData(XMLDoc);
  }
  // Log and Date stand in the opposite order in the free function, so they are swapped in the
  // call.
  bool AutoCreateDivision(TReportingDocument& Document, const QString& ReporterCode, TEngineWarehouseDataModule* DataModule,
                          TDateTime Date, TLog* Log) override {
    return ::AutoCreateDivision(Document, ReporterCode, *TCallModule(Document, DataModule), Log, Date);
  }
  // The function's result is dropped because it is true whenever it returns; failures reach the
  // caller as exceptions.
  void StoreReporterCompany(TReportingDocument& Document, const std::shared_ptr<IXMLNode>& ReporterData,
                            TEngineWarehouseDataModule* DataModule, TDateTime Date, TLog*) override {
    ::StoreReporterCompany(ReporterData, *TCallModule(Document, DataModule), Date);
  }
  // A null module is passed on, and the function then makes its own; the document's run module is
  // not consulted.
  bool IsDoubleSupplierInvoiceNumber(TReportingDocument&, const QString& ReporterCode, const QString& SupplierCode,
                                     const QString& SupplierInvoiceNumber, TDateTime InvoiceDate,
                                     TEngineWarehouseDataModule* DataModule) override {
    return ::IsDoubleSupplierInvoiceNumber(ReporterCode, SupplierCode, SupplierInvoiceNumber, InvoiceDate, DataModule);
  }
};

}  // namespace

IReportingDocumentAutoFill& ProgramReportingDocumentAutoFill() {
  // Built at the first call, once even when threads arrive together, and kept until the program
  // ends, so the pointer handed over at installation stays valid.
  static TReportingDocumentAutoFill autoFill;
  return autoFill;
}

void InstallReportingDocumentAutoFill() {
  // The steps are set first, so they are in place by the time the reporting document can reach the
  // auto-fill.
  SetAutoFillSteps(ProgramAutoFillSteps());
  SetReportingDocumentAutoFill(&ProgramReportingDocumentAutoFill());
}
