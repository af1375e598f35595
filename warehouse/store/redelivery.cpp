#include "warehouse/store/redelivery.h"

#include "foundation/clearing_document_data.h"
#include "foundation/date_time.h"
#include "foundation/log.h"
#include "foundation/user_rights.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "platform/xml_dom.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/database_inbox.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/stored_document_reader.h"
#include "warehouse/store/stored_document_xml.h"

#include <vector>

namespace {

// The first schema version whose stored documents can be processed again.
constexpr int kFirstRedeliverableVersion = 117;

// The busy screen of a collection's redelivery, closed when this ends.
class TBusyScreen {
 public:
  ~TBusyScreen() { Hide(); }
  void Show(const QString& Text) {
    ShowBusyScreen(Text);
    shown = true;
  }
  void Hide() {
    if (shown) HideBusyScreen();
    shown = false;
  }

 private:
  bool shown = false;
};

}  // namespace

QString TRedelivery::RedeliverOptionText(TRedeliverOptions Option) {
  switch (Option) {
    case rdInvoiceFlowAnalyzer: return QStringLiteral("from within the Invoice Flow Analyzer");
    case rdVATCode: return QStringLiteral("for VAT Code redelivery");
    case rdManualDocument: return QStringLiteral("(Manual Document)");
    case rdCollectionDocument: return QStringLiteral("(Collection Document)");
    case rdCustomReport: return QStringLiteral("from Custom Report");
    case rdErrorEditForm: return QStringLiteral("(ErrorDocuments)");
  }
  return QString();
}

bool TRedelivery::RedeliverDocument(int DocumentID, TRedeliverOptions aRedeliverOption, QString& outMessage,
                                    bool flagSkipValidationTests, int Volgnummer) {
  const TCurrentUser* user = CurrentUser();
  const QString initials = user ? user->AuthorizationName : QStringLiteral("Zarn Reporting");
  const QString reason = SerialToDateTime(Now()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                         QStringLiteral(" Document redelivered to the database inbox ") + RedeliverOptionText(aRedeliverOption);
  return RedeliverDocument(DocumentID, reason, initials, outMessage, QString(), flagSkipValidationTests, Volgnummer);
}

bool TRedelivery::RedeliverDocument(int DocumentID, const QString& TxtReason, const QString& TxtInitials, QString& outMessage,
                                    const QString& InvoiceNumber, bool flagSkipValidationTests, int Volgnummer) {
  if (DocumentID <= 0) {
    outMessage = QStringLiteral("Unable to redeliver document. DocumentID is '%1'").arg(DocumentID);
    return false;
  }
  TCollectionDocuments collections(Module);
  if (!flagSkipValidationTests) {
    QString country;
    if (collections.IsPeriodAlreadyClosed(dtProcessedNonCollectionDocuments, DocumentID, country)) {
      outMessage = QStringLiteral("Unable to redeliver document. Period already closed for ") + country + u'.';
      return false;
    }
    if (TStoredDocumentXML(Module).GetDocumentsDatabaseVersion(DocumentID) < kFirstRedeliverableVersion) {
      outMessage = QStringLiteral("Unable to redeliver document. Document's database version is lower than 117.");
      return false;
    }
  }
  QString xml = TStoredDocumentXML(Module).GetSituationData(DocumentID);
  if (xml.isEmpty()) {
    outMessage = QStringLiteral("Unable to redeliver document. DocumentXML is empty.");
    return false;
  }
  const int parent = collections.GetParentFileID(DocumentID);
  QString name = collections.GetParentFileNameFromDocumentID(DocumentID);
  if (Volgnummer != 0) name += QStringLiteral("_[Item%1]").arg(Volgnummer);
  TStoredDocumentReader reader(Module);
  QString invoiceNumber = InvoiceNumber;
  if (invoiceNumber.isEmpty()) {
    TInvoiceProperties properties;
    if (reader.GetInvoiceProperties(DocumentID, properties)) invoiceNumber = properties.InvoiceNumber;
  }
  // A document that a payment already cleared keeps its clearing data.
  TClearingDocumentData clearing;
  if (reader.GetClearingInfo(DocumentID, clearing) && !clearing.ClearingDocumentNumber.isEmpty())
    xml = WriteClearingDocumentData(xml, &clearing);

  // The document leaves the store only together with the writing of its inbox row.
  TADOConnection& connection = Module.EngineWarehouseConnection();
  if (!connection.Connected()) connection.Open();
  TWarehouseTransaction transaction(Module);
  if (!TDocumentDeletion(Module).DeleteDocument(DocumentID, TxtReason, TxtInitials, outMessage, invoiceNumber)) return false;
  if (!TDatabaseInbox(Module).InsertDocumentInInbox(name, xml, parent, TxtInitials)) {
    outMessage = QStringLiteral("An exception occured when inserting the document in the inbox (See logfile)");
    return false;
  }
  transaction.Commit();
  outMessage.clear();
  return true;
}

bool TRedelivery::RedeliverDocumentWithChanges(int DocumentID, const QString& TxtReason, const QString& TxtInitials,
                                               QString& outMessage, const std::vector<TXpathValueRec>& Changes,
                                               const QString& InvoiceNumber, bool flagSkipValidationTests, int Volgnummer) {
  TStoredDocumentXML stored(Module);
  const QString xml = stored.GetSituationData(DocumentID);
  if (!xml.isEmpty()) {
    TDomDocument dom;
    // Changes cannot be made to a text that is no XML; it is not replaced by what a parser
    // would leave of it.
    if (!dom.LoadXml(xml)) {
      outMessage = QStringLiteral("Unable to redeliver document. DocumentXML is not well-formed.");
      return false;
    }
    for (const TXpathValueRec& change : Changes)
      for (TDomNode node : dom.SelectNodes(change.XPath)) node.SetText(change.Value);
    stored.SetSituationData(DocumentID, dom.Xml());
  }
  return RedeliverDocument(DocumentID, TxtReason, TxtInitials, outMessage, InvoiceNumber, flagSkipValidationTests, Volgnummer);
}

bool TRedelivery::RedeliverCollectionDocument(int CollectionDocumentID, TRedeliverOptions, QString& outMessage) {
  TCollectionDocuments collections(Module);
  QString country;
  if (collections.IsPeriodAlreadyClosed(dtProcessedCollectionDocuments, CollectionDocumentID, country)) {
    outMessage = QStringLiteral("Unable to Redeliver. Period already closed for country ") + country + u'.';
    return false;
  }
  QString file, table;
  TDocType docType = tUnknownDocumentType;
  collections.GetParentFileData(CollectionDocumentID, file, table, docType);
  if (!collections.IsParentFileDone(CollectionDocumentID)) {
    const QString busy = QStringLiteral("Skipped - The processing of collection document \"%1\" was still busy").arg(file);
    // Without a user to ask (a console run) a busy collection is skipped.
    if (!UserInterface()) {
      outMessage = busy;
      return false;
    }
    TMessageDialogRequest question;
    question.Text = QStringLiteral("The processing of collection document \"%1\"\r\n is still busy. Do you really want to delete it now? "
                                   "(Not recommended)")
                        .arg(file);
    question.DlgType = mtWarning;
    question.Buttons = ButtonSet({mbYes, mbNo});
    question.DefaultButton = mbNo;
    if (ShowMessageDialog(question) != mrYes) {
      outMessage = busy;
      return false;
    }
    LogMessage(QStringLiteral("Collection document \"%1\" deleted, while processing was still busy").arg(file));
  }

  const TDatabaseType db = Module.GetDatabaseType();
  const QString id = TQueryField::FormatQueryIntegerValue(CollectionDocumentID, db);
  std::vector<int> documents;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID FROM Documents WHERE ParentDocumentID = ") + id);
    for (q.First(); !q.Eof(); q.Next()) documents.push_back(q.Fields(0).AsInteger());
  }
  TBusyScreen screen;
  const int m = static_cast<int>(documents.size());
  for (int n = 1; n <= m; ++n) {
    screen.Show(QStringLiteral("Redeliver document %1 / %2").arg(n).arg(m));
    if (!RedeliverDocument(documents[n - 1], rdManualDocument, outMessage, true, n)) {
      LogMessage(QStringLiteral("Redeliver document %1 / %2 - Error Message: %3").arg(n).arg(m).arg(outMessage));
      return false;
    }
  }

  TErrorLog errors(Module);
  std::vector<TErrorLogObject> rows;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT * FROM [Error Log] WHERE (ParentFileID = ") + id +
                                   QStringLiteral(") AND (MessageType = 0)"));
    for (q.First(); !q.Eof(); q.Next()) {
      rows.emplace_back();
      errors.AddDataSetFieldsToTErrorLogObject(q, rows.back());
    }
  }
  TDatabaseInbox inbox(Module);
  const int e = static_cast<int>(rows.size());
  for (int n = 1; n <= e; ++n) {
    const TErrorLogObject& row = rows[n - 1];
    screen.Show(QStringLiteral("Redeliver error document %1 / %2").arg(n).arg(e));
    // A document with several errors has several rows; moving it removes them all, so a row
    // already gone belongs to a document that is in the inbox once.
    if (TPooledQuery(Module).ReadInteger(QStringLiteral("SELECT COUNT(ID) FROM [Error Log] WHERE ID = ") +
                                         TQueryField::FormatQueryIntegerValue(row.ID, db)) == 0)
      continue;
    if (!inbox.MoveDocumentToInbox(row, QStringLiteral("Processed Collection Documents - Redeliver"))) {
      outMessage = QStringLiteral("Unable to move invoice %1 to inbox").arg(row.InvoiceNumber);
      LogMessage(QStringLiteral("Redeliver document %1 / %2 - Error Message: %3").arg(n).arg(e).arg(outMessage));
      return false;
    }
  }
  screen.Hide();
  TMessageDialogRequest done;
  done.Text = QStringLiteral("Collection has been redelivered.");
  ShowMessageDialog(done);
  return true;
}
