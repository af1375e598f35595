#include "warehouse/store/document_store.h"

#include "foundation/company_records.h"
#include "foundation/country.h"
#include "foundation/date_utils.h"
#include "foundation/error_codes.h"
#include "foundation/log.h"
#include "foundation/user_rights.h"
#include "platform/ado.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_company.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "warehouse/master_data/company_record_store.h"
#include "warehouse/master_data/company_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "foundation/file_utils.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/extrastat_rows.h"
#include "warehouse/store/intrastat_rows.h"
#include "warehouse/store/invoice_rows.h"
#include "warehouse/store/period_locks.h"
#include "warehouse/store/listing_rows.h"
#include "warehouse/store/outcome_transaction.h"
#include "warehouse/store/reconciliation_rows.h"
#include "warehouse/store/refund_rows.h"
#include "warehouse/store/return_histories.h"
#include "warehouse/store/store_support.h"
#include "warehouse/store/stored_document_rows.h"
#include "warehouse/store/stored_document_xml.h"
#include "warehouse/store/vat_return_rows.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxInvoiceNumberLength = 255;

QString Ymd(TDateTime Value) { return SerialToDate(Value).toString(QStringLiteral("yyyy-MM-dd")); }

TDateTime IsoDate(const QString& Text) { return StrToDateTimeByFormat(Text, QStringLiteral("yyyy-mm-dd")); }

// A company-data element of the document as a company-data document of its own, under the
// code given: only the element's own tags are renamed, its contents stay as they are.
std::unique_ptr<TReportingCompany> PartyCompany(const std::shared_ptr<IXMLNode>& Node, const QString& Name,
                                                const QString& Code) {
  QString xml = Node->XML();
  const QString open = u'<' + Name;
  const QString close = QStringLiteral("</") + Name + u'>';
  if (xml.startsWith(open)) xml.replace(0, open.size(), QStringLiteral("<CompanyData"));
  if (xml.endsWith(close)) xml.replace(xml.size() - close.size(), close.size(), QStringLiteral("</CompanyData>"));
  auto company = std::make_unique<TReportingCompany>();
  company->LoadFromXMLString(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + xml);
  company->GetInterface()->SetUserID(Code);
  return company;
}

}  // namespace

QString TDocumentStore::NormalizeCountryCode(const QString& Code) {
  const QString code = Code.trimmed().toUpper();
  if (code == QLatin1String("GR") || code == QLatin1String("GREZ") || code == QLatin1String("GRAT")) return QStringLiteral("EL");
  return code;
}

QString TDocumentStore::GetChildNodeText(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  return ChildElementText(Node, Name);
}

bool TDocumentStore::StoreReportingDocument(TReportingDocument* Document, bool, int, TDateTime ProcessingDate,
                                            bool UpdateDBStructure) {
  return Store(Document, ProcessingDate, UpdateDBStructure, nullptr);
}

bool TDocumentStore::StoreInboxDocument(TReportingDocument* Document, const TDBInboxClaim& Claim,
                                        TDateTime ProcessingDate) {
  return Store(Document, ProcessingDate, false, &Claim);
}

bool TDocumentStore::Store(TReportingDocument* Document, TDateTime ProcessingDate, bool UpdateDBStructure,
                           const TDBInboxClaim* Claim) {
  LogMessage(QStringLiteral("Beginning StoreReportingDocument"));
  if (UpdateDBStructure) Module.CheckDatabaseVersion();
  if (!Document) return false;
  TStoredDocumentRows rows(Module, *Document);
  // Known from the start, so that the error row of an early refusal keeps its inbox file too.
  rows.ParentFileID = Document->ParentFileID();
  try {
    try {
      rows.UUID = Document->GetZarnUUID().trimmed();
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
      rows.UUID.clear();
    }
    if (rows.UUID.isEmpty()) rows.Refuse(QStringLiteral("This document has no Zarn UUID"));

    const QString transactionDate = ChildElementText(rows.Root, QStringLiteral("TransactionDate"));
    if (!transactionDate.isEmpty()) rows.TransactionDate = IsoDate(transactionDate);

    const auto properties = rows.Root ? rows.Root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
    const QString invoiceNumber = ChildElementText(properties, QStringLiteral("InvoiceNumber"));
    const int over = static_cast<int>(invoiceNumber.size()) - kMaxInvoiceNumberLength;
    if (over == 1) {
      rows.Refuse(QStringLiteral("The Invoice Number \"%1\" is 1 char too long (max %2 chars) and will be truncated.")
                      .arg(invoiceNumber)
                      .arg(kMaxInvoiceNumberLength));
    } else if (over > 1) {
      rows.Refuse(QStringLiteral("The Invoice Number \"%1\" is %2 chars too long (max %3 chars) and will be truncated.")
                      .arg(invoiceNumber)
                      .arg(over)
                      .arg(kMaxInvoiceNumberLength));
    }
    rows.ReporterCode = ChildElementText(rows.Root, QStringLiteral("ReporterID"));
    if (rows.ReporterCode.isEmpty()) {
      try {
        rows.ReporterCode = ChildElementText(rows.Root ? rows.Root->FindChildNode(QStringLiteral("ReporterData")) : nullptr,
                                             QStringLiteral("UserID"));
      } catch (const Exception& e) {
        PassOnResourceFailure(e);
      }
    }
    StoreParties(rows);
    return WriteDocumentRows(rows, ProcessingDate, Claim);
  } catch (const EDocumentNotStored&) {
    // Refused by the validation's finding made anew, which recorded it.
    throw;
  } catch (const Exception& e) {
    // Another program's lock, too little memory: the store's transaction is undone, nothing of the
    // document is recorded, and the failure reaches the caller as it came, so that the document
    // comes again.
    if (UndoesTheDecision(e)) {
      LogMessage(QStringLiteral("--- The document is not stored, and comes again: ") + e.Message());
      throw;
    }
    // A full disk, an I/O error, a file the warehouse may not write: the same document may be
    // stored once the cause is gone, and its error-log row keeps it till then.
    const bool outside = e.ResourceFailure();
    QString shortMessage;
    RecordFailure(rows, e.Message(), outside, shortMessage, Claim);
    throw EDocumentNotStored(QStringLiteral("Document Not Stored: ") + (outside ? e.Message() : shortMessage));
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory(u"Memory allocation failed : storing the document");
  }
}

void TDocumentStore::StoreParties(TStoredDocumentRows& Rows) {
  TCompanyStore companies(Module);
  // Party data is stored as companies before the document's transaction, each party in a
  // transaction of its own, so that it stays stored whatever happens to the document.
  auto storeParty = [&](const std::shared_ptr<IXMLNode>& node, const QString& name, const QString& code, int nameSpace,
                        const QString& missingCodeMessage) {
    if (!node) return;
    const std::unique_ptr<TReportingCompany> company = PartyCompany(node, name, code);
    if (!missingCodeMessage.isEmpty() && company->GetInterface()->UserID().trimmed().isEmpty())
      Rows.Refuse(missingCodeMessage);
    Rows.LastStatement = QStringLiteral("StoreCompany - ") + name;
    TCompanies record;
    AssignCompanyFromReportingCompany(*company, record);
    QString message;
    if (!TCompanyRecordStore::CheckCompanyFieldLengths(record, message))
      Rows.Refuse(QStringLiteral("Invalid ") + name + QStringLiteral(" - ") + message, name);
    companies.StoreCompany(company.get(), Rows.TransactionDate, nameSpace, false, false);
  };

  storeParty(Rows.Root ? Rows.Root->FindChildNode(QStringLiteral("ReporterData")) : nullptr, QStringLiteral("ReporterData"),
             Rows.ReporterCode, -1, QString());
  Rows.UserID = companies.FindCompanyID(Rows.ReporterCode, Rows.TransactionDate, -1);
  if (Rows.UserID == -1)
    Rows.Refuse(QStringLiteral("Unknown User"), QStringLiteral("UserID"), ChildElementText(Rows.Root, QStringLiteral("ReporterID")));

  const auto properties = Rows.Root->FindChildNode(QStringLiteral("InvoiceProperties"));
  auto partyCode = [&](const char* id, const char* data) {
    QString code = ChildElementText(properties, QString::fromLatin1(id));
    if (code.isEmpty()) {
      try {
        code = ChildElementText(properties ? properties->FindChildNode(QString::fromLatin1(data)) : nullptr, QStringLiteral("UserID"));
      } catch (const Exception& e) {
        PassOnResourceFailure(e);
      }
    }
    return code;
  };
  const QString supplier = partyCode("SupplierID", "SupplierData");
  storeParty(properties ? properties->FindChildNode(QStringLiteral("SupplierData")) : nullptr, QStringLiteral("SupplierData"),
             supplier, Rows.UserID, QStringLiteral("SupplierID cannot be a zero-length string."));
  Rows.SupplierCompanyID = companies.FindCompanyID(supplier, Rows.TransactionDate, Rows.UserID);
  const QString customer = partyCode("CustomerID", "CustomerData");
  storeParty(properties ? properties->FindChildNode(QStringLiteral("CustomerData")) : nullptr, QStringLiteral("CustomerData"),
             customer, Rows.UserID, QStringLiteral("CustomerID cannot be a zero-length string."));
  Rows.CustomerCompanyID = companies.FindCompanyID(customer, Rows.TransactionDate, Rows.UserID);
}

namespace {

// The lists of the closed-period checks: the element of a list, the element of its country, the
// question and the refusals.
using TAsk = bool (IReturnHistories::*)(TEngineWarehouseDataModule&, int, TCountry, TDateTime, TDateTime&, TDateTime&);
struct TClosedList {
  const char* element;
  const char* countryElement;
  TAsk ask;
  const char* longMessage;
  const char* shortMessage;
};
const TClosedList kClosedLists[] = {
    {"VATReturn", "VATReturnCountry", &IReturnHistories::VATReturnHistoryExistsOnDate,
     "This period is already closed (%1) since a VAT Return was already made in %2 between %3 and %4",
     "This period is already closed (%1) since a VAT Return was already made in %2"},
    {"QuarterlySalesListing", "QuarterlySalesListingCountry", &IReturnHistories::ECListingHistoryExistsOnDate,
     "ECListing period already closed (%1) for country %2 (Period %3 - %4)", "ECListing period already closed (%1) for country %2"},
    {"IntrastatReturn", "IntrastatCountry", &IReturnHistories::IntrastatHistoryExistsOnDate,
     "Intrastat period already closed (%1) for country %2 (Period %3 - %4)", "Intrastat period already closed (%1) for country %2"},
    {"ExtrastatReturn", "ExtrastatCountry", &IReturnHistories::ExtrastatHistoryExistsOnDate,
     "Extrastat period already closed (%1) for country %2 (Period %3 - %4)", "Extrastat period already closed (%1) for country %2"},
};

// The day on which the closed periods are asked: the transaction date, or today without one.
TDateTime ClosedPeriodDay(const TStoredDocumentRows& Rows) {
  return ChildElementText(Rows.Root, QStringLiteral("TransactionDate")).isEmpty() ? Now() : Rows.TransactionDate;
}

bool HasClosedPeriodList(const TStoredDocumentRows& Rows) {
  if (!Rows.Root) return false;
  for (const std::shared_ptr<IXMLNode>& element : Rows.Root->ChildElements()) {
    for (const TClosedList& list : kClosedLists)
      if (element->NodeName() == QLatin1String(list.element)) return true;
  }
  return false;
}

}  // namespace

QString TDocumentStore::ClosedPeriodRefusal(TStoredDocumentRows& Rows) {
  const TDateTime checkDate = ClosedPeriodDay(Rows);
  for (const TClosedList& list : kClosedLists) {
    // The elements of one list share company and date: each country is asked once.
    std::vector<TCountry> open;
    for (const std::shared_ptr<IXMLNode>& element : Rows.Root->ChildElements(QString::fromLatin1(list.element))) {
      const TCountry country = CodeToCountry(ChildElementText(element, QString::fromLatin1(list.countryElement)), laNoCountry);
      if (std::find(open.begin(), open.end(), country) != open.end()) continue;
      TDateTime start = 0, end = 0;
      if (!(ReturnHistories().*list.ask)(Module, Rows.UserID, country, checkDate, start, end)) {
        open.push_back(country);
        continue;
      }
      if (start != 0 && end != 0)
        return QString::fromLatin1(list.longMessage).arg(Ymd(checkDate), CountryToCode(country), Ymd(start), Ymd(end));
      return QString::fromLatin1(list.shortMessage).arg(Ymd(checkDate), CountryToCode(country));
    }
  }
  return QString();
}

TWarehouseLocks TDocumentStore::LocksOf(const TStoredDocumentRows& Rows) {
  TWarehouseLocks locks;
  // The embedded warehouse's transaction excludes every other one: nothing is read for it.
  if (Module.GetDatabaseType() == dt_Access) return locks;
  if (HasClosedPeriodList(Rows)) AddDocumentPeriod(locks, Module, Rows.UserID, ClosedPeriodDay(Rows), Rows.UUID);
  // The older copies that the document replaces leave their own periods.
  for (const TReplacedCopy& copy : Rows.Document.ReplacedCopies)
    if (copy.Kind == TReplacedCopy::StoredDocument) AddStoredDocumentPeriod(locks, Module, copy.ID);
  return locks;
}

bool TDocumentStore::WriteDocumentRows(TStoredDocumentRows& Rows, TDateTime ProcessingDate, const TDBInboxClaim* Claim) {
  // One document's own rows are one transaction: all of them or none. What the validation found
  // in the warehouse (the copies of the invoice, the documents of its supplier invoice number)
  // and the closed periods are checked inside it, so that a copy storing the same invoice or
  // closing the period at the same moment cannot come between the check and the rows: the
  // embedded warehouse's transaction holds its write lock from its first statement on, and a
  // server's transaction first takes the locks of what the document decides on. A refusal there
  // writes the rows that record it in that same transaction, and none of the document's.
  TReportingDocument& document = Rows.Document;
  for (;;) {
    TOutcomeTransaction outcome(Module, document, LocksOf(Rows));
    if (outcome.Holds()) {
      // What records a finding made anew here (a refusal's error-log row, a warning) goes one
      // step with it, whatever the outcome, and so does the removal of a refused document's
      // inbox row.
      outcome.WriteKeptRows();
      QString refusal = outcome.Refusal();
      if (!refusal.isEmpty()) {
        if (Claim) TDatabaseInbox(Module).RemoveClaimedRow(*Claim);
        outcome.Commit();
        throw EDocumentNotStored(QStringLiteral("Document Not Stored: ") + refusal);
      }
      refusal = ClosedPeriodRefusal(Rows);
      if (!refusal.isEmpty()) {
        QString shortMessage;
        RecordFailure(Rows, refusal, false, shortMessage, nullptr);
        if (Claim) TDatabaseInbox(Module).RemoveClaimedRow(*Claim);
        outcome.Commit();
        throw EDocumentNotStored(QStringLiteral("Document Not Stored: ") + shortMessage);
      }
      WriteCheckedDocumentRows(Rows, ProcessingDate, Claim, outcome);
      return true;
    }
    // Another copy stored or removed what a finding counted since the validation: the finding is
    // made anew, in the validation's order, and with it the outcome the validation gives, which
    // the next transaction writes where it still holds then.
    if (!outcome.Owner()) Rows.Refuse(outcome.Changed().front()->ChangedSinceValidation(document));
    for (const std::shared_ptr<IWarehouseFinding>& finding : outcome.Changed()) {
      QString reason;
      const int found = finding->FindAnew(document, Module, reason);
      if (found == 2) return false;
      // A refusal that writes nothing (the copies found many times) ends the store here.
      if (found == 0 && RefusalOfFindings(document).isEmpty())
        throw EDocumentNotStored(QStringLiteral("Document Not Stored: ") + reason);
    }
  }
}

void TDocumentStore::WriteCheckedDocumentRows(TStoredDocumentRows& Rows, TDateTime ProcessingDate,
                                              const TDBInboxClaim* Claim, TOutcomeTransaction& transaction) {
  try {
    WriteDocumentsRow(Rows, ProcessingDate);
    Rows.LastStatement = QStringLiteral("Set Situation Data");
    TStoredDocumentXML(Module).SetSituationData(Rows.DocumentID, Rows.Document.GetOriginalXML());
    WriteInvoicePropertiesRow(Rows);
    WriteBookingInformationRows(Rows);
    const auto properties = ChildElementAs<IXMLReportingDocument_InvoiceProperties>(Rows.Root, QStringLiteral("InvoiceProperties"));
    const int lines = properties && properties->FindChildNode(QStringLiteral("InvoiceLines")) ? properties->InvoiceLines()->Count() : 0;
    for (int i = 0; i < lines; ++i) {
      WriteInvoiceLineRow(Rows, i);
      WriteInvoiceLineIntrastatRows(Rows, i);
    }
    WriteVATReturnRows(Rows);
    WriteLedgerRows(Rows);
    WriteIntrastatRows(Rows);
    WriteExtrastatRows(Rows);
    WriteQuarterlySalesListingRows(Rows);
    WriteCustomerListingRows(Rows);
    WriteReverseChargeListingRows(Rows);
    WriteReconciliationRows(Rows);
    WriteRefundRows(Rows);
    WriteMossReturnRows(Rows);
    WriteScannedDocumentAttachment(Rows);
    // The copies this document replaces go only now that it is written, in the same transaction.
    Rows.LastStatement = QStringLiteral("Remove replaced copies");
    TDocumentDeletion(Module).RemoveReplacedCopies(Rows.Document);
    if (Claim) {
      Rows.LastStatement = QStringLiteral("Remove the inbox row");
      TDatabaseInbox(Module).RemoveClaimedRow(*Claim);
    }
    transaction.Commit();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("--- Exception while storing document: ") + e.Message());
    if (!Rows.LastStatement.isEmpty()) LogMessage(QStringLiteral("--- Last query executed: ") + Rows.LastStatement);
    LogMessage(QStringLiteral("--- Rolling back"));
    // The failure that ended the document is the one to report, also where the rollback fails.
    try {
      transaction.Rollback();
    } catch (const Exception& rollback) {
      LogMessage(QStringLiteral("--- ") + rollback.Message());
    }
    throw;
  }
  LogMessage(QStringLiteral("StoreReportingDocument commit"));
  // A scanned file leaves the documents inbox only now that its attachment is committed.
  for (const QString& file : Rows.FilesToRemoveAfterCommit) ForceDeleteFile(file);
}

void TDocumentStore::WriteDocumentsRow(TStoredDocumentRows& Rows, TDateTime ProcessingDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const auto root = Rows.Root;
  auto text = [&](const char* name) { return ChildElementText(root, QString::fromLatin1(name)); };
  TInsertQuery insert(QStringLiteral("Documents"), db);
  insert.AddIntegerField(QStringLiteral("User ID"), Rows.UserID);
  if (!text("VATCode").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("VATCode"), text("VATCode"));
  if (!text("VATCode2").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("Second VATCode"), text("VATCode2"));
  if (Rows.TransactionDate != 0) insert.AddDateField(QStringLiteral("Transaction Date"), Rows.TransactionDate);
  insert.AddIntegerField(QStringLiteral("ParentDocumentID"), Rows.ParentFileID);
  insert.AddDateTimeField(QStringLiteral("ProcessingDate"), ProcessingDate);
  if (!Rows.Document.ReporterName().trimmed().isEmpty()) {
    insert.AddStringField(QStringLiteral("ReporterName"), Rows.Document.ReporterName());
  } else if (const TCurrentUser* user = CurrentUser()) {
    insert.AddStringField(QStringLiteral("ReporterName"), user->AuthorizationName);
  }
  insert.AddIntegerField(QStringLiteral("DatabaseVersion"), StartDatabaseVersion);
  insert.AddIntegerField(QStringLiteral("ReportingDocumentType"), static_cast<int>(Rows.Document.ReportingDocumentType()));
  insert.AddIntegerField(QStringLiteral("DocumentMustBeCleared"), Rows.Document.DocumentMustBeCleared() ? 1 : 0);

  const auto properties = ChildElementAs<IXMLReportingDocument_InvoiceProperties>(root, QStringLiteral("InvoiceProperties"));
  if (properties && properties->FindChildNode(QStringLiteral("AdditionalDocumentReference"))) {
    const auto reference = properties->AdditionalDocumentReference()->Items(0);
    auto has = [&](const char* name) { return reference->HasAttribute(QString::fromLatin1(name)); };
    if (has("ClearingDocumentNumber"))
      insert.AddStringField(QStringLiteral("ClearingDocumentNumber"), reference->ClearingDocumentNumber());
    if (has("ClearingDocumentDate") && !reference->ClearingDocumentDate().isEmpty())
      insert.AddDateTimeField(QStringLiteral("ClearingDate"), IsoDate(reference->ClearingDocumentDate()));
    if (has("ClearingDocumentAmount"))
      insert.AddDoubleField(QStringLiteral("ClearingDocumentAmount"), reference->ClearingDocumentAmount(), 4);
    if (has("ClearingDocumentCurrency"))
      insert.AddUnicodeStringField(QStringLiteral("ClearingCurrency"), reference->ClearingDocumentCurrency());
    if (has("ClearingDocumentAccountInformation"))
      insert.AddUnicodeStringField(QStringLiteral("ClearingDocumentAccountInformation"),
                                   reference->ClearingDocumentAccountInformation());
    if (has("ClearingDocumentPayementMethod"))
      insert.AddIntegerField(QStringLiteral("ClearingDocumentPayementMethod"), reference->ClearingDocumentPayementMethod());
  }
  Rows.CorrectionFlag = false;
  Rows.OriginalTransactionDate = 0;
  if (const auto date = ChildElementAs<IXMLReportingDocument_TransactionDate>(root, QStringLiteral("TransactionDate"))) {
    if (date->HasAttribute(QStringLiteral("OriginalTransactionDate")) && date->HasAttribute(QStringLiteral("CorrectionDocumentType")) &&
        !date->GetAttribute(QStringLiteral("OriginalTransactionDate")).isEmpty() && date->CorrectionDocumentType() >= 0) {
      Rows.OriginalTransactionDate = IsoDate(date->GetAttribute(QStringLiteral("OriginalTransactionDate")));
      insert.AddDateField(QStringLiteral("OriginalTransactionDate"), Rows.OriginalTransactionDate);
      insert.AddIntegerField(QStringLiteral("CorrectionDocumentType"), date->CorrectionDocumentType());
      Rows.CorrectionFlag = true;
    }
  }
  insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
  insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
  const QString owner = RowOwner();
  if (!owner.isEmpty()) insert.AddUnicodeStringField(QStringLiteral("Owner"), owner);
  if (!text("OwnReference").isEmpty()) insert.AddUnicodeStringField(QStringLiteral("OwnReference"), text("OwnReference"));
  if (!text("IncomingPostingDate").isEmpty())
    insert.AddDateField(QStringLiteral("IncomingPostingDate"), IsoDate(text("IncomingPostingDate")));
  insert.AddUnicodeStringField(QStringLiteral("UUID"), Rows.UUID);

  // The database numbers the row, on every system: the ID is the identity of this insert on this
  // connection, so that copies storing at the same time never share one.
  Rows.Insert(insert, Module.GenericEngineWarehouseID());
  Rows.DocumentID = Rows.ReadIdentity(QStringLiteral("Documents"));
}

void TDocumentStore::RecordFailure(TStoredDocumentRows& Rows, const QString& Message, bool OutsideTheDocument,
                                   QString& ShortMessage, const TDBInboxClaim* Claim) {
  TReportingDocument& document = Rows.Document;
  QString message = Message;
  ShortMessage = OutsideTheDocument ? QString::fromLatin1(kNotStoredByTheWarehouse) : Message;
  // A document that came without a UUID gets a new one at every load: its row keeps the UUID
  // that its delivered text names, so that the same text finds the row when it comes again.
  if (OutsideTheDocument && document.TakeDeliveredTextUUID()) Rows.UUID = document.DeliveredTextUUID();
  if (Rows.UUID.trimmed().isEmpty()) {
    try {
      document.CheckZarnUUID();
    } catch (const Exception& e) {
      PassOnResourceFailure(e);
    }
    Rows.UUID = ChildElementText(document.GetInterface(), QStringLiteral("ZarnUUID"));
    if (Rows.UUID.trimmed().isEmpty()) Rows.UUID = QString::fromLatin1(kZeroGUID);
  }
  const QString upper = message.toUpper();
  if ((upper.contains(QLatin1String("STRING OR BINARY DATA WOULD BE TRUNCATED")) ||
       upper.contains(QLatin1String("THE FIELD IS TOO SMALL TO ACCEPT THE AMOUNT OF DATA YOU ATTEMPTED TO ADD"))) &&
      !Rows.LastStatement.isEmpty()) {
    message = Rows.LastStatement;
  }
  const auto root = document.GetInterface();
  const auto properties = root ? root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  const QString reference = ChildElementText(properties, QStringLiteral("AdditionalDocumentReference"));
  const QString reporter = ChildElementText(root, QStringLiteral("ReporterID"));
  TErrorLog errors(Module);
  // The row of a refusal and the removal of the document's inbox row are one step. The row of a
  // failure outside the document is written on its own, where the warehouse has room for it, and
  // the inbox row is left to the caller.
  std::optional<TWarehouseTransaction> transaction;
  if (Claim && !OutsideTheDocument) transaction.emplace(Module);
  try {
    errors.StoreError(document.XMLFileName(), ChildElementText(properties, QStringLiteral("InvoiceNumber")),
                      document.ReportingDocumentType(), YearMonthDayDate(ChildElementText(root, QStringLiteral("TransactionDate"))),
                      QString(), Rows.Tag, Rows.TagValue, message, document.XMLErrorFileName(), reporter, reference,
                      document.OriginalXMLString(), Rows.ParentFileID, etNoType, etError, ShortMessage, Rows.UUID,
                      document.GetCountryVATNumberUsed());
  } catch (const Exception& e) {
    // A row that the warehouse could not write for a cause outside it (a full disk, a lock, too
    // little memory) is not made smaller: the failure reaches the caller, and the document stays
    // where it was. What the full row could not hold of its own is left out: no invoice number,
    // dates or XML.
    PassOnResourceFailure(e);
    errors.StoreError(document.XMLFileName(), QString(), rdtUnknown, 0, QString(), QString(), QString(), message,
                      document.XMLErrorFileName(), reporter, reference, QString(), Rows.ParentFileID, etNoType, etError,
                      QString(), Rows.UUID, document.GetCountryVATNumberUsed());
  }
  if (!transaction) return;
  try {
    TDatabaseInbox(Module).RemoveClaimedRow(*Claim);
  } catch (const Exception& e) {
    // The row is no longer this copy's (or cannot be taken out): nothing of the refusal is kept.
    LogMessage(QStringLiteral("--- The refusal of ") + document.XMLFileName() + QStringLiteral(" is not kept: ") + e.Message());
    return;
  }
  transaction->Commit();
}
