/*
 * Connects the reporting document to the autofill functions of this program. The document code
 * calls through the IReportingDocumentAutoFill interface, and one shared object passes those calls
 * on to free functions or throws an exception naming the operation that is not available. The
 * object holds no data of its own; what a call works on comes in as arguments.
 * InstallReportingDocumentAutoFill registers both the step list and this object, so it has to run
 * before a document uses the autofill.
 */
#include "reporting_document/autofill/reporting_document_autofill_installation.h"

#include "platform/exception.h"
#include "reporting_document/autofill/autofill_pass.h"
#include "reporting_document/autofill/autofill_step_list.h"
#include "reporting_document/autofill/credit_document_signs.h"
#include "reporting_document/autofill/document_accessors.h"
#include "reporting_document/autofill/value_set_conversion.h"
#include "reporting_document/autofill/xml_node_helpers.h"
#include "reporting_document/document/reporting_document.h"
#include "reporting_document/document/reporting_document_autofill.h"

namespace {

// Builds the exception and leaves the throw to the caller, so that methods with a result need no
// return statement after it. For the schema check the message reads "The schema check is not
// available".
Exception NotAvailable(const char* operation) {
  return Exception(QStringLiteral("%1 is not available").arg(QLatin1String(operation)));
}

// The methods have the names of the free functions they call, and inside the class those names
// find the method first. The leading :: is therefore needed: without it AutoFillReporting, for
// example, would call itself without end. An operation without a function behind it throws instead
// of returning quietly, so a caller cannot take a skipped check for a passed one.
class TReportingDocumentAutoFill : public IReportingDocumentAutoFill {
 public:
  void DetermineDocumentType(TReportingDocument&) override { throw NotAvailable("Document classification"); }
  void ProcessSAPClearingDocument(TReportingDocument&, TLog*, TEngineWarehouseDataModule*) override {
    throw NotAvailable("Processing of SAP clearing documents");
  }
  int AutoFillReporting(TReportingDocument& Document, int CompanyID, TLog* Log,
                        TEngineWarehouseDataModule* DataModuleToUse) override {
    return ::AutoFillReporting(Document, CompanyID, Log, DataModuleToUse);
  }
  void SchemaValidation(TReportingDocument&, TLog*) override { throw NotAvailable("The schema check"); }
  void RefundValidation(TReportingDocument&, TLog*, const std::shared_ptr<IXMLReportingDocument_RefundReturn>&,
                        TEngineWarehouseDataModule*) override {
    throw NotAvailable("The refund-line validation");
  }
  void ReverseSignsOfCreditDocument(TReportingDocument& Document) override { ::ReverseSignsOfCreditDocument(Document); }
  QString GetZarnUUID(TReportingDocument& Document) override { return ::GetZarnUUID(Document); }
  void CheckZarnUUID(TReportingDocument& Document) override { ::CheckZarnUUID(Document); }
  TDateTime GetTransactionDate(TReportingDocument& Document) override { return ::GetTransactionDate(Document); }
  void GetXMLReporterID(TReportingDocument& Document, QString& Text) override { ::GetXMLReporterID(Document, Text); }
  bool SetValueInOriginalXML(TReportingDocument& Document, const QString& Path, const QString& Value) override {
    return ::SetValueInOriginalXML(Document, Path, Value);
  }
  // The signs are judged from the two details alone; the document is part of the interface but is
  // not passed on.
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
  // Only the XML, the index and the direction reach the function. The document and the log are not
  // used, so nothing is logged from here.
  bool MoveValueSet(TReportingDocument&, TDomDocument& XMLDoc, int SetIndex, bool ToEnd, TLog*) override {
    return ::MoveValueSet(XMLDoc, SetIndex, ToEnd);
  }
  bool AddMissingReporterData(TReportingDocument&, TDomDocument&) override {
    throw NotAvailable("Completing the reporter data");
  }
  bool AutoCreateDivision(TReportingDocument&, const QString&, TEngineWarehouseDataModule*, TDateTime, TLog*) override {
    throw NotAvailable("The automatic creation of divisions");
  }
  void StoreReporterCompany(TReportingDocument&, const std::shared_ptr<IXMLNode>&, TEngineWarehouseDataModule*, TDateTime,
                            TLog*) override {
    throw NotAvailable("Storing the reporter company");
  }
  bool IsDoubleSupplierInvoiceNumber(TReportingDocument&, const QString&, const QString&, const QString&, TDateTime,
                                     TEngineWarehouseDataModule*) override {
    throw NotAvailable("The check of double supplier invoice numbers");
  }
};

}  // namespace

// The object is created at the first call and lives until the program ends, so the address handed
// out below stays valid. Each call returns the same object.
IReportingDocumentAutoFill& ProgramReportingDocumentAutoFill() {
  static TReportingDocumentAutoFill autoFill;
  return autoFill;
}

// Both registrations belong together: the object starts the autofill pass, and the steps decide
// what that pass does for a line, a combination and the reporting.
void InstallReportingDocumentAutoFill() {
  SetAutoFillSteps(ProgramAutoFillSteps());
  SetReportingDocumentAutoFill(&ProgramReportingDocumentAutoFill());
}
