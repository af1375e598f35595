/*
 * Runs one reporting document through a fixed series of checks and completions and answers with 0,
 * 1 or 2. GeneralValidation builds a TGeneralValidationRun around the document, and its Run
 * settles the dates, the reporter company, the invoice number, the parties and the double-number
 * checks in that order, since later steps use what earlier ones found. The steps share
 * TransactionDate, ReporterCode and CompanyID and write their completions straight into the
 * document's XML. The answer of the double supplier invoice check stays with the document as a
 * TSupplierInvoiceFinding, which can put the same question to the warehouse again.
 */
#include "document_processing/validation/general_validation.h"

#include "foundation/company_records.h"
#include "foundation/date_utils.h"
#include "foundation/documents_inbox.h"
#include "foundation/error_codes.h"
#include "foundation/invoice_number.h"
#include "foundation/log.h"
#include "foundation/reporting_settings_catalogue.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/error_recording.h"
#include "document_processing/validation/field_reading.h"
#include "document_processing/validation/further_document_checks.h"
#include "document_processing/validation/invoice_number_stages.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/stored_document_rows.h"

#include <QFileInfo>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Only the exact text "1" switches a setting on; an empty text or "true" counts as off.
bool On(TReportingSetting Setting) { return StoreSetting(Setting) == QLatin1String("1"); }

QString Text(const std::shared_ptr<IXMLNode>& Node, const char* Name) {
  return ChildElementText(Node, QString::fromLatin1(Name));
}

// A null node gives null back, so lookups can be nested, as in Child(Child(properties,
// "CustomerData"), "VATNumber"), without testing each level.
std::shared_ptr<IXMLNode> Child(const std::shared_ptr<IXMLNode>& Node, const char* Name) {
  return Node ? Node->FindChildNode(QString::fromLatin1(Name)) : nullptr;
}

// The date read strictly by position: year from the characters 1-4, month 6-7, day 9-10.
bool ReadPositionalDate(const QString& Text, TDateTime& Date) {
  // mid returns a shorter text at the end of the string, so the size test refuses a cut-off date
  // such as "2024-03". The digit test refuses "2024-3-5", whose month part reads "3-".
  auto digits = [&](int from, int length, int& value) {
    const QString part = Text.mid(from, length);
    if (part.size() != length) return false;
    for (const QChar c : part)
      if (!c.isDigit()) return false;
    value = part.toInt();
    return true;
  };
  int year = 0, month = 0, day = 0;
  // "2024-03-15" gives 2024, 3 and 15. The characters between the parts and after the tenth are
  // not looked at, so "2024-03-15T08:00" gives the same day. TryEncodeDate then refuses a day that
  // does not exist, such as 2024-02-30.
  return digits(0, 4, year) && digits(5, 2, month) && digits(8, 2, day) && TryEncodeDate(year, month, day, Date);
}

// The document types in which the reporter can stand as the supplier. Types 4, 50 and 60 are in
// CustomerSide as well, so CompleteParty can fill both parties of one such document.
bool SupplierSide(int Type) {
  return Type == 0 || Type == 2 || Type == 4 || Type == 50 || Type == 51 || Type == 60 || Type == 70;
}
bool CustomerSide(int Type) { return Type == 1 || Type == 3 || Type == 4 || Type == 50 || Type == 52 || Type == 60; }

// A scanned file of the documents inbox folder: only a plain file name inside the folder counts.
bool ScannedFileExists(const QString& Name) {
  // Separators and the two dot names are refused because the name is appended to the folder as it
  // stands and could otherwise lead out of it.
  if (Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name == QLatin1String(".") ||
      Name == QLatin1String(".."))
    return false;
  // No separator is put between the two, so the folder text has to end with one. The link test is
  // needed on top of isFile, which is also true for a link to a file.
  const QFileInfo file(GetDocumentsInboxFolder() + Name);
  return file.exists() && file.isFile() && !file.isSymLink();
}

// Shared by the recorded error and by the finding's Refusal, so that both report the refusal in
// the same words.
const char kDoubleSupplierInvoice[] = "Supplier invoice number is already in database";

// The refusal of a supplier invoice number that a stored document of the supplier carries.
void RefuseDoubleSupplierInvoice(TReportingDocument& Document, TLog* Log, const QString& Number) {
  // The long message carries the number, while the bare text goes along as the short form, which
  // is the same for every such refusal.
  const QString m = QString::fromLatin1(kDoubleSupplierInvoice);
  AddError(Document, Log, etSUPINV, QString(), Number, m + QStringLiteral(": ") + Number, etError, m);
}

// What the check of double supplier invoice numbers found: where it let the document go on, that
// no stored document of the supplier carries the number on the invoice date; where it refused the
// document, that one does. The transaction that writes the document's outcome asks it again:
// where another copy of the program has stored such a document since, the store refuses the
// document as the check refuses it; where another copy has removed the one found, the refusal's
// rows are not written and the document is validated again.
class TSupplierInvoiceFinding : public IWarehouseFinding {
 public:
  // Refused is the answer that IsDoubleSupplierInvoiceNumber gave for exactly these values;
  // StillHolds compares a later answer with it.
  TSupplierInvoiceFinding(QString Reporter, QString Supplier, QString Number, TDateTime InvoiceDate, bool Refused)
      : reporter_(std::move(Reporter)),
        supplier_(std::move(Supplier)),
        number_(std::move(Number)),
        date_(InvoiceDate),
        refused_(Refused) {}

  // Two documents with the same supplier, number and invoice day get equal identities, whatever
  // their reporter. floor drops the time of day, so 45366.75 and 45366.0 both give "45366".
  TLockIdentity Identity() const override {
    return TLockIdentity(QStringLiteral("supplier invoice"))
        .AddText(ltCompanyCode, supplier_)
        .AddText(ltSupplierInvoiceNumber, number_)
        .AddExact(QString::number(static_cast<qint64>(std::floor(date_))));
  }

  QString ChangedSinceValidation(TReportingDocument&) const override {
    return QStringLiteral("The documents of supplier invoice %1 changed while the document was validated").arg(number_);
  }

  QString Refusal() const override {
    return refused_ ? QString::fromLatin1(kDoubleSupplierInvoice) + QStringLiteral(": ") + number_ : QString();
  }

  // Works in both directions: a finding that let the document go on fails once a double has
  // appeared, and a refusal fails once the double is gone.
  bool StillHolds(TReportingDocument& Document, TEngineWarehouseDataModule& Module) override {
    return Document.IsDoubleSupplierInvoiceNumber(reporter_, supplier_, number_, date_, &Module) == refused_;
  }

  // Repeats the check through the module given and replaces the document's finding by one with the
  // fresh answer. Returns 1 where the number is free now, or 0 with Reason filled where a stored
  // document carries it.
  int FindAnew(TReportingDocument& Document, TEngineWarehouseDataModule& Module, QString& Reason) override {
    Document.DoubleSupplierInvoiceFinding.reset();
    const bool refused = Document.IsDoubleSupplierInvoiceNumber(reporter_, supplier_, number_, date_, &Module);
    auto found = std::make_shared<TSupplierInvoiceFinding>(reporter_, supplier_, number_, date_, refused);
    Document.DoubleSupplierInvoiceFinding = found;
    if (!refused) return 1;
    // What the check records is written by the store, one step with the new finding.
    TFindingsKeptForTheStore store(Document, Module);
    RefuseDoubleSupplierInvoice(Document, nullptr, number_);
    store.KeepIn(found.get());
    Reason = found->Refusal();
    return 0;
  }

 private:
  QString reporter_, supplier_, number_;
  TDateTime date_;
  bool refused_;
};

// The general validation of one document with everything it learns on the way.
class TGeneralValidationRun {
 public:
  TGeneralValidationRun(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule& Module)
      : Document(Document), Log(Log), Module(Module) {}
  int Run();

 private:
  // Asked of the document at each call, because ResolveReporter can put a new tree in its place.
  std::shared_ptr<IXMLReportingDocument> Root() const { return Document.GetInterface(); }
  std::shared_ptr<IXMLNode> Properties() const { return Child(Root(), "InvoiceProperties"); }
  void Error(TErrorType Type, const QString& Tag, const QString& TagValue, const QString& Message,
             const QString& Short = QString()) {
    AddError(Document, Log, Type, Tag, TagValue, Message, etError, Short);
  }
  bool CheckDate(const char* Name, const std::shared_ptr<IXMLNode>& Parent, TErrorType Type, const char* Missing,
                 const char* Invalid, TDateTime& Date);
  int ResolveReporter();
  void CompleteParty(int DocumentType, bool Supplier);
  void CompleteCustomerOfSale();

  TReportingDocument& Document;
  TLog* Log;
  TEngineWarehouseDataModule& Module;
  // Set by the first CheckDate in Run; ResolveReporter looks the company up for this day.
  TDateTime TransactionDate = 0;
  // The code that CompleteParty writes into an empty or missing party ID.
  QString ReporterCode;
  // -1 stands for no company found, and is also the default answer passed to GetCompanyID.
  int CompanyID = -1;
};

// Tells a missing element from one with unreadable text and records a different message for each;
// an element that is present but empty is reported as invalid. A false answer has already recorded
// its error, so Run just returns 0.
bool TGeneralValidationRun::CheckDate(const char* Name, const std::shared_ptr<IXMLNode>& Parent, TErrorType Type,
                                      const char* Missing, const char* Invalid, TDateTime& Date) {
  const auto element = Child(Parent, Name);
  if (!element) {
    Error(Type, QString(), QString(), QString::fromLatin1(Missing));
    return false;
  }
  const QString text = element->Text();
  if (!ReadPositionalDate(text, Date)) {
    Error(Type, QString(), text, QString::fromLatin1(Invalid));
    return false;
  }
  return true;
}

// Steps 6 to 9: the reporter company, completed or created where the settings allow.
int TGeneralValidationRun::ResolveReporter() {
  TCompanyStore companies(Module);
  ReporterCode = Text(Root(), "ReporterID");
  // Each attempt below to make the reporter known is followed by a fresh lookup, since the company
  // number is taken from the lookups alone.
  CompanyID = companies.GetCompanyID(ReporterCode, TransactionDate, -1);
  if (CompanyID == -1) {
    // Judged on the document as it came in. Data that AddMissingReporterData adds later do not
    // count, so such a reporter still ends as "Unknown user" when no lookup finds it.
    const bool ownReporterData = Child(Root(), "ReporterData") != nullptr;
    if (!ownReporterData) {
      TDomDocument dom;
      // The completion works on a DOM copy; the document's tree is replaced only when both the
      // load and the completion succeed.
      const bool loaded = dom.LoadXml(Root()->XML());
      // Running out of memory is raised here, so that it is not taken for a text that cannot be
      // loaded and does not end as an unknown user.
      dom.RaiseWhereOutOfMemory();
      if (loaded && Document.AddMissingReporterData(dom)) {
        // The declaration names UTF-8, which holds every character of the document.
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + dom.DocumentElement().Xml();
        Document.SetInterface(ReportingDocumentFromXMLText(xml));
        // Read again because the new tree may carry another reporter code.
        ReporterCode = Text(Root(), "ReporterID");
        CompanyID = companies.GetCompanyID(ReporterCode, TransactionDate, -1);
      }
    }
    if (CompanyID == -1) {
      // Looked up again also where it made nothing: another copy of the program may have made the
      // division meanwhile.
      Document.AutoCreateDivision(ReporterCode, &Module, TransactionDate, Log);
      CompanyID = companies.GetCompanyID(ReporterCode, TransactionDate, -1);
      if (CompanyID == -1 && !ownReporterData) {
        Error(etREPDATA, QString(), QString(), QStringLiteral("Unknown user: ") + Text(Root(), "ReporterID"),
              QStringLiteral("Unknown user"));
        return 0;
      }
      // A document without a company and without reporter data of its own has already left with
      // the error above, so a reporter still unknown here has brought its own data.
      if (On(rsAutoCreateReporter)) {
        Document.StoreReporterCompany(Child(Root(), "ReporterData"), &Module, TransactionDate, Log);
        CompanyID = companies.GetCompanyID(ReporterCode, TransactionDate, -1);
      }
    }
  }
  // CompanyID can still be -1 here, when the document brought reporter data but the setting is off
  // or the storing made no company; a refusal then shows "User ID = -1".
  if (!companies.CompanyIsReporter(CompanyID)) {
    const QString m = QStringLiteral("This reporter hasn't been setup as Reporter in Zarn");
    Error(etREPDATA, QString(), QString(),
          m + QStringLiteral(": ") + Text(Root(), "ReporterID") + QStringLiteral(" User ID = ") + QString::number(CompanyID),
          m);
    return 0;
  }
  // The document learns its reporter only after the company has passed the reporter test.
  // kStageGoOn lets Run continue, while a different answer becomes the result of the validation.
  Document.SetReporterID(CompanyID);
  return kStageGoOn;
}

// Step 15.1 and 15.2: an empty or "NA" party ID becomes the reporter, its country of the VAT
// number follows the reporter's, and its own party data go.
void TGeneralValidationRun::CompleteParty(int DocumentType, bool Supplier) {
  if (Supplier ? !SupplierSide(DocumentType) : !CustomerSide(DocumentType)) return;
  const auto properties = Properties();
  const char* idName = Supplier ? "SupplierID" : "CustomerID";
  const char* countryName = Supplier ? "CountryVATNumberUsedBySupplier" : "CountryVATNumberUsedByCustomer";
  const char* dataName = Supplier ? "SupplierData" : "CustomerData";
  // An ID that holds anything but an empty text or "NA" is kept, and then neither the country nor
  // the party data are touched.
  if (const auto id = Child(properties, idName)) {
    const QString text = id->Text();
    if (!text.isEmpty() && text != QLatin1String("NA")) return;
    id->SetText(ReporterCode);
    const auto partyCountry = Child(properties, countryName);
    const auto reporterCountry = Child(Root(), "CountryVATNumberUsedByReporter");
    // A filled reporter value overwrites the party's, and only an empty one is filled from the
    // party. With "NL01" for the reporter and "BE01" for the party, both end as "NL01".
    if (partyCountry && reporterCountry) {
      if (!reporterCountry->Text().isEmpty())
        partyCountry->SetText(reporterCountry->Text());
      else if (!partyCountry->Text().isEmpty())
        reporterCountry->SetText(partyCountry->Text());
    }
    // The ID now names the reporter, so the party data delivered with the old ID no longer belong
    // to it.
    if (const auto data = Child(properties, dataName)) properties->RemoveChild(data);
    return;
  }
  // Without an ID element, ChildNodeByName supplies one for a known company; the country and the
  // party data stay as they are in this case.
  if (CompanyID != -1) {
    properties->ChildNodeByName(QString::fromLatin1(idName))->SetText(ReporterCode);
    return;
  }
  if (Log)
    Log->AddText(QStringLiteral("The node InvoiceProperties/") + QString::fromLatin1(idName) +
                     QStringLiteral(" was not found and could not be created automatically."),
                 DataLog);
}

int TGeneralValidationRun::Run() {
  if (!Root()) return 0;
  // Without a log nothing is checked, and the answer rests on the errors the document already has.
  // Past this point Log is known to be set, so it is used below without a test.
  if (!Log) return Document.ErrorsInValidation ? 0 : 1;
  Document.CheckZarnUUID();
  const QString uuid = Document.GetZarnUUID();

  // Dates.
  const auto root = Root();
  // All three elements present and empty is answered with 2, a stop without an error record. If
  // just one of them is missing or filled, the document goes on to the date checks and fails there
  // with a message.
  if (Child(root, "ReporterID") && Child(root, "TransactionDate") && Child(Properties(), "InvoiceDate") &&
      Text(root, "ReporterID").isEmpty() && Text(root, "TransactionDate").isEmpty() &&
      Text(Properties(), "InvoiceDate").isEmpty())
    return 2;
  // The transaction date has to be known before the reporter, whose company is looked up for that
  // day.
  if (!CheckDate("TransactionDate", root, etTRANSDATE, "There is no transaction date",
                 "Transaction date is not in a valid format YYYY-MM-DD", TransactionDate))
    return 0;
  TDateTime invoiceDate = 0;
  if (!CheckDate("InvoiceDate", Properties(), etINVDATE, "There is no invoice date",
                 "Invoice date is not in a valid format YYYY-MM-DD", invoiceDate))
    return 0;

  // Reporter.
  if (const int stop = ResolveReporter(); stop != kStageGoOn) return stop;

  // Invoice number.
  const QString invoiceNumber = StoredInvoiceNumber(Text(Properties(), "InvoiceNumber"));
  // Tested in the form that StoredInvoiceNumber gives, which is also the form the later stages
  // receive.
  if (invoiceNumber.isEmpty()) {
    Error(etINVNR, ErrorTypeToXMLTag(etINVNR), QString(), QStringLiteral("No InvoiceNumber supplied"));
    return 0;
  }
  // The code is taken from the document once more and, where ReporterID is empty, from the
  // reporter data, so that the company number below belongs to the code used from here on.
  ReporterCode = Text(Root(), "ReporterID");
  if (ReporterCode.isEmpty()) {
    try {
      ReporterCode = Text(Child(Root(), "ReporterData"), "UserID");
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
  }
  CompanyID = TCompanyStore(Module).GetCompanyID(ReporterCode, TransactionDate, -1);
  const std::unique_ptr<TCompanies> company = TCompanyRecordStore(Module).GetCompany(CompanyID);
  // The steps below cannot do without the record: they take the company's country from it and hand
  // it to the invoice number stages.
  if (!company) {
    Error(etREPDATA, QString(), QString(), QStringLiteral("ReporterCompany data not found: ") + Text(Root(), "ReporterID"));
    return 0;
  }
  // Bundles what the delete task and the double invoice stage work with, so the reporter, the
  // company and the invoice number must be final by now.
  const TInvoiceNumberRun stages{Document, Log, Module, CompanyID, *company, ReporterCode, invoiceNumber, uuid};

  // Scanned file and delete task.
  const auto properties = Properties();
  if (const auto reference = Child(properties, "AdditionalDocumentReference")) {
    // An attribute that is present but empty fails too, because ScannedFileExists refuses an empty
    // name; without the attribute no file is looked for.
    if (reference->HasAttribute(QStringLiteral("ScannedDocumentFileName"))) {
      const QString name = reference->GetAttribute(QStringLiteral("ScannedDocumentFileName"));
      if (!ScannedFileExists(name)) {
        Error(etADDREFSCAN, QString(), GetDocumentsInboxFolder() + name, QStringLiteral("Cannot find referenced scanned file."));
        return 0;
      }
    }
    // Compared in capitals, so the letter case of the task does not matter. A delete task ends the
    // run with its stage's answer, before parties are completed or double numbers looked for.
    if (reference->GetAttribute(QStringLiteral("Task")).toUpper() == QLatin1String("DELETEORIGINALDOCUMENT"))
      return RunDeleteTaskStage(stages);
  }

  // Document type and parties.
  const TReportingDocumentType kind = Document.ReportingDocumentType();
  // A missing type is derived from the kind of document, and the party completion in the other
  // branch is then left out. Type 50 stays for every kind but the two Level 1 returns.
  if (!Child(properties, "DocumentType")) {
    int type = 50;
    auto integer = [](const QString& text, int& value) {
      bool ok = false;
      value = text.trimmed().toInt(&ok);
      return ok;
    };
    int value = 0;
    if (kind == rdtLevel1Intrastat) {
      const auto first = Child(root, "IntrastatReturn");
      // A ReportingType of 1 gives document type 0, another number gives type 1, and a text that
      // is no number gives type 0.
      type = integer(Text(first, "ReportingType"), value) ? (value == 1 ? 0 : 1) : 0;
    } else if (kind == rdtLevel1Extrastat) {
      const auto first = Child(root, "ExtrastatReturn");
      // Directions 1, 5 and 7 give type 0, other numbers type 1 and an unreadable direction type
      // 0; so "5" gives 0 and "2" gives 1.
      type = integer(Text(first, "Direction"), value) ? (value == 1 || value == 5 || value == 7 ? 0 : 1) : 0;
    } else {
      Log->AddText(QStringLiteral("No documenttype available for transfer, converted to booking document"), DataLog);
    }
    properties->ChildNodeByName(QStringLiteral("DocumentType"))->SetText(QString::number(type));
  } else {
    bool ok = false;
    const int type = Text(properties, "DocumentType").trimmed().toInt(&ok);
    // A type that is no number becomes -1, which none of the tests in this branch matches, so
    // nothing is completed for it.
    const int dt = ok ? type : -1;
    // The supplier goes first, and its country can reach the customer. With type 4, both IDs and
    // the reporter's country number empty and "BE01" at the supplier, the first call copies "BE01"
    // to the reporter and the second copies it on to the customer, where those elements exist.
    CompleteParty(dt, true);
    CompleteParty(dt, false);
    const QString reporterCountry = company->Country;
    // An element that is present but empty gets the company's country; a missing one is not made.
    if (dt == 1 || dt == 3) {
      if (const auto used = Child(properties, "CountryVATNumberUsedByCustomer"); used && used->Text().isEmpty())
        used->SetText(reporterCountry);
    }
    if (dt == 0 || dt == 2) {
      const auto customerData = Child(properties, "CustomerData");
      // Only a customer without any of the three values is replaced by the reporter in its own
      // country; one filled value is enough to leave the customer as delivered.
      if (Text(properties, "CustomerID").isEmpty() && Text(properties, "CountryVATNumberUsedByCustomer").isEmpty() &&
          Text(customerData, "Country").isEmpty()) {
        properties->ChildNodeByName(QStringLiteral("CustomerID"))->SetText(Text(root, "ReporterID"));
        properties->ChildNodeByName(QStringLiteral("CustomerData"))->ChildNodeByName(QStringLiteral("Country"))->SetText(reporterCountry);
        properties->ChildNodeByName(QStringLiteral("CountryVATNumberUsedByCustomer"))->SetText(reporterCountry);
      }
    }
  }
  // Cleared first, so that a value from an earlier validation of the same document cannot remain
  // when neither side applies below.
  Document.CountryVATNumberUsed = laNoCountry;
  if (Child(properties, "DocumentType")) {
    bool ok = false;
    const int dt = Text(properties, "DocumentType").trimmed().toInt(&ok);
    // The first two characters name the country, so "NL01" is looked up as "NL". For types 4, 50
    // and 60 the customer's value is written second and wins where both elements exist.
    if (ok && SupplierSide(dt) && Child(properties, "CountryVATNumberUsedBySupplier"))
      Document.CountryVATNumberUsed = CodeToCountry(Text(properties, "CountryVATNumberUsedBySupplier").left(2), laNoCountry);
    if (ok && CustomerSide(dt) && Child(properties, "CountryVATNumberUsedByCustomer"))
      Document.CountryVATNumberUsed = CodeToCountry(Text(properties, "CountryVATNumberUsedByCustomer").left(2), laNoCountry);
  }
  // The ID in the invoice properties comes first; the user ID in the party data is only the
  // fallback.
  auto partyCode = [&](const char* id, const char* data) {
    QString code = Text(properties, id);
    if (code.isEmpty()) {
      try {
        code = Text(Child(properties, data), "UserID");
      } catch (const Exception& e) {
        PassOnResourceFailure(e);
      }
    }
    return code;
  };
  Document.SupplierCode = partyCode("SupplierID", "SupplierData");
  // The supplier is tested before the customer, so a document lacking both is refused with the
  // supplier's message alone.
  if (Document.SupplierCode.isEmpty()) {
    const QString m = QStringLiteral("This document has no SupplierID");
    Error(etSUPID, QString(), QString(), m, m);
    return 0;
  }
  Document.CustomerCode = partyCode("CustomerID", "CustomerData");
  if (Document.CustomerCode.isEmpty()) {
    const QString m = QStringLiteral("This document has no CustomerID");
    Error(etCUSTID, QString(), QString(), m, m);
    return 0;
  }

  // Double invoice numbers. What the warehouse holds is read from here on for the findings that
  // the store asks again; the state of its file is noted first.
  Document.DoubleSupplierInvoiceFinding.reset();
  // A mark taken after the reads would hide a change made between them.
  Document.FindingsFileState = Module.EngineWarehouseConnection().FileStateMark();
  if (const int stop = RunDoubleInvoiceStage(stages); stop != kStageGoOn) return stop;

  // Double supplier invoice numbers.
  const QString supplierInvoice = Text(properties, "SupplierInvoiceNumber");
  bool supplierCheckOff = false;
  // One reference of this type with the text "1" switches the check off for this document; the
  // switch may stand in any of the references, so all are gone through.
  for (const auto& child : properties->ChildElements(QStringLiteral("AdditionalDocumentReference"))) {
    if (child->GetAttribute(QStringLiteral("ReferenceType")) == QLatin1String("DISABLEDOUBLESUPPLIERINVOICENUMBERCHECK") &&
        child->Text() == QLatin1String("1"))
      supplierCheckOff = true;
  }
  if (On(rsCheckdoublesupplierinvoicenumbers) && kind != rdtLevel1Intrastat && kind != rdtLevel1Extrastat &&
      !supplierCheckOff) {
    TDateTime supplierInvoiceDate = 0;
    try {
      supplierInvoiceDate = ParseISOOrDottedDate(Text(properties, "InvoiceDate"));
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
    // The question is asked for an empty number too, but only a document with a number gets a
    // finding.
    const bool refused = Document.IsDoubleSupplierInvoiceNumber(ReporterCode, Document.SupplierCode, supplierInvoice,
                                                                supplierInvoiceDate, &Module);
    // A document with a number waits at the store, or at the writing of its refusal, for the
    // others of its supplier, number and date.
    if (!supplierInvoice.isEmpty())
      Document.DoubleSupplierInvoiceFinding = std::make_shared<TSupplierInvoiceFinding>(
          ReporterCode, Document.SupplierCode, supplierInvoice, supplierInvoiceDate, refused);
    if (refused) {
      RefuseDoubleSupplierInvoice(Document, Log, supplierInvoice);
      return 0;
    }
  }

  // Completion of the remaining data.
  for (const bool customer : {true, false}) {
    // A text longer than two characters is taken for a full VAT number and not a mere country
    // code. It fills a number element that is present but empty in the party data: "NL" is passed
    // over, "NL01" is copied.
    const QString used = Text(properties, customer ? "CountryVATNumberUsedByCustomer" : "CountryVATNumberUsedBySupplier");
    const auto vatNumber = Child(Child(properties, customer ? "CustomerData" : "SupplierData"), "VATNumber");
    if (used.size() > 2 && vatNumber) {
      if (const auto number = Child(vatNumber, "VATNumber"); number && number->Text().isEmpty()) number->SetText(used);
    }
  }
  if (On(rsAutoFillReporting)) {
    Document.AllowAutoFillInCountries.Clear();
    // For a stored company the warehouse gives the countries of its VAT numbers on the transaction
    // day; the document's own reporter data serve only when there is no company number.
    if (CompanyID != -1) {
      TDateTime day = 0;
      try {
        day = ParseISOOrDottedDate(Text(root, "TransactionDate"));
      } catch (const Exception& e) {
        PassOnResourceFailure(e);
      }
      Document.AllowAutoFillInCountries.Assign(TVATNumberStore(Module).GetVATNumberCountries(CompanyID, day));
    } else if (const auto reporterData = Child(root, "ReporterData")) {
      for (const auto& child : reporterData->ChildElements(QStringLiteral("VATNumber")))
        Document.AllowAutoFillInCountries.AddIfNotContains(CodeToCountry(Text(child, "VATNumberCountry"), laNoCountry));
      Document.AllowAutoFillInCountries.AddIfNotContains(CodeToCountry(Text(reporterData, "Country"), laNoCountry));
    }
  }
  std::vector<std::shared_ptr<IXMLReportingDocument_InvoiceProperties_InvoiceValues>> valueSets;
  // If the properties do not offer the typed interface, the list stays empty, and the currency and
  // exchange rate checks have nothing to do.
  if (const auto typed = std::dynamic_pointer_cast<IXMLReportingDocument_InvoiceProperties>(properties)) {
    if (properties->FindChildNode(QStringLiteral("InvoiceValues"))) {
      const auto list = typed->InvoiceValues();
      for (int i = 0; i < list->Count(); ++i) valueSets.push_back(list->Items(i));
    }
  }
  for (const auto& set : valueSets) {
    if (Text(set, "Currency").trimmed().isEmpty()) continue;
    QVariant value;
    // The value read is not used; the call is made for the errors recorded about a currency that
    // is not accepted.
    ReadField(Document, xfCurrency, set, Log, QStringLiteral("General Validation"), 0, 0, value);
  }
  // The first set is the reference: the second and, where present, the third are compared with it
  // and not with each other. A fourth set is not compared.
  if (On(rsDetectAbnormalExchangeRate) && valueSets.size() >= 2) {
    CheckAbnormalExchangeRate(Document, valueSets[0], valueSets[1], Log, Module);
    if (valueSets.size() >= 3) CheckAbnormalExchangeRate(Document, valueSets[0], valueSets[2], Log, Module);
  }
  // Compares the IDs as they stand after the completion, without regard to letter case, so "ab1"
  // and "AB1" mark a possible transfer.
  Document.PossibleTransferDocument =
      Text(properties, "CustomerID").compare(Text(properties, "SupplierID"), Qt::CaseInsensitive) == 0;
  // The currency and exchange rate checks can record errors without ending the run, so the error
  // state of the document decides here.
  return Document.ErrorsInValidation ? 0 : 1;
}

}  // namespace

int GeneralValidation(TReportingDocument& Document, TLog* Log, TEngineWarehouseDataModule* DataModuleToUse) {
  std::unique_ptr<TEngineWarehouseDataModule> own;
  // The module made here has to outlive Run, which works on a reference to it; a module given by
  // the caller stays the caller's.
  if (!DataModuleToUse) own = std::make_unique<TEngineWarehouseDataModule>();
  return TGeneralValidationRun(Document, Log, DataModuleToUse ? *DataModuleToUse : *own).Run();
}

void AddGeneralValidationSteps(TContentValidationSteps& Steps) {
  Steps.GeneralValidation = &GeneralValidation;
  Steps.UseIntrastatDataFromReferenceDocument = &UseIntrastatDataFromReferenceDocument;
  Steps.ValidateQuarterlySalesListing = &ValidateQuarterlySalesListing;
}

void InstallGeneralValidation() {
  // Starts from the steps installed now and puts the whole set back, so that the steps not named
  // here stay in force.
  TContentValidationSteps steps = ContentValidationSteps();
  AddGeneralValidationSteps(steps);
  SetContentValidationSteps(steps);
}
