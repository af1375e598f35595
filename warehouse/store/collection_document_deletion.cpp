/*
 * Removes a collection document and what was stored from it. DeleteCollectionDocument first checks
 * that the collection exists and may be deleted, and lets
 * UseDeleteAndUpdateQueryForGenericDataTables decide what happens to the general-ledger
 * reconciliation rows. Only then does it open one transaction, in which it logs the rows to be
 * lost, runs the statements built by GetDeleteAndUpdateQueryForGenericData and deletes dependent
 * rows before the rows they are found through. With Silent set, the period check, the questions
 * and the deletion log are left out.
 */
#include "warehouse/store/collection_document_deletion.h"

#include "foundation/log.h"
#include "foundation/program_data.h"
#include "foundation/system_utils.h"
#include "platform/exception.h"
#include "platform/user_interface.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/store_support.h"

namespace {

QString Int(int Value) { return QString::number(Value); }
QString Quoted(const QString& Text) { return u'"' + Text + u'"'; }
QString Bool(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// Without a user to ask the program runs as a console application.
bool IsConsole() { return UserInterface() == nullptr; }

// No is the default button, so Enter alone does not confirm, and a result other than mrYes counts
// as a refusal. Callers test Silent and IsConsole first, because the question needs a user to
// answer it.
bool AskToContinue(const QString& Text, const QString& Caption) {
  TMessageDialogRequest question;
  question.Text = Text;
  question.Caption = Caption;
  question.DlgType = mtWarning;
  question.Buttons = ButtonSet({mbYes, mbNo});
  question.DefaultButton = mbNo;
  question.ButtonCaptions = {QStringLiteral("&Yes"), QStringLiteral("&No")};
  return ShowMessageDialog(question) == mrYes;
}

QString ConsoleAndSilent(bool Silent) {
  return QStringLiteral(" (IsConsole = ") + Bool(IsConsole()) + QStringLiteral(", Silent = ") + Bool(Silent) + u')';
}

// Treats NULL and empty text alike as no status. The negation covers one bracketed group, so the
// text can be appended after AND as it stands: a row with NULL or '' is left out, one with 'X' is
// found.
const QString kHasStatus = QStringLiteral("NOT (Recon_Status IS NULL OR Recon_Status = '')");

// Yields a condition, not a statement. It goes into the IF of a SQL Server batch, where the server
// itself decides whether the rest of the batch touches the table.
QString TableTest(const char* Table) {
  return QStringLiteral("EXISTS(SELECT * FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = '") + QLatin1String(Table) +
         QStringLiteral("')");
}

// The statements that fill (and drop) the temporary tables of the reconciliation rows of a
// collection's documents and error rows.
QString SelectIntoTemporaryTables(int ID) {
  // Serves the check only: Recon_Status is copied along so that it can be tested in the copies.
  // The second table is filled by way of the first and the fourth by way of the third, which fixes
  // the order of the statements.
  return QStringLiteral("SELECT ID, DocumentID, GLLinesID, Recon_Status INTO #DRSRecordsToDelete FROM DocumentsReconStatus "
                        "WHERE DocumentID IN (SELECT ID FROM Documents WHERE ParentDocumentID = ") +
         Int(ID) +
         QStringLiteral("); SELECT ID, Recon_Status INTO #GLRecordsToUpdateViaDocuments FROM GLLines WHERE ID IN (SELECT "
                        "GLLinesID FROM #DRSRecordsToDelete); SELECT ID, ErrorID INTO #ErrorRecordsToDelete FROM "
                        "ErrorLogInvoiceDates WHERE ErrorID IN (SELECT ID FROM [Error Log] WHERE ParentFileID = ") +
         Int(ID) +
         QStringLiteral("); SELECT ID, Recon_Status INTO #GLRecordsToUpdateViaErrorLog FROM GLLines WHERE ZarnErrorID IN "
                        "(SELECT ErrorID FROM #ErrorRecordsToDelete); ");
}
// A # table lives as long as its session, and SELECT INTO fails when the name already exists. The
// check and the later delete batch create the same four names, so each has to drop them before it
// ends, or the next one could fail on a reused connection.
const QString kDropTemporaryTables = QStringLiteral(
    "DROP TABLE #DRSRecordsToDelete; DROP TABLE #GLRecordsToUpdateViaDocuments; DROP TABLE #ErrorRecordsToDelete; "
    "DROP TABLE #GLRecordsToUpdateViaErrorLog;");

}  // namespace

// Gives the name for the deletion log: the Windows user, else the program name, else an empty
// text. The two calls are guarded separately, so failing to find a name does not stop a deletion.
QString TCollectionDocumentDeletion::DeletionInitials() {
  try {
    const QString user = GetWindowsUserName();
    if (!user.isEmpty()) return user;
  } catch (...) {
  }
  try {
    return ProgramData().Get_App_Name();
  } catch (...) {
    return QString();
  }
}

// A statement for a table that this database lacks is skipped silently, which lets callers list
// optional tables. An empty Table switches the test off; the reconciliation statements are run
// that way, as one text can touch several tables.
void TCollectionDocumentDeletion::Run(const QString& Table, const QString& HouseStyleStatement) {
  if (!Table.isEmpty() && !TableExists(Module, Table)) return;
  TPooledQuery(Module).Execute(HouseStyleStatement);
}

// Condition is pasted into subqueries on Documents and has to be valid there on its own, as in
// (Documents.ParentDocumentID = 12). The method opens no transaction, so a caller that wants all
// or nothing has to hold one.
void TCollectionDocumentDeletion::DeleteDocumentsFromDB(const QString& Condition) {
  const QString S = QStringLiteral("SELECT Documents.ID FROM Documents WHERE ") + Condition;
  const QString inDocuments = QStringLiteral("(SELECT ID FROM Documents WHERE (") + Condition + QStringLiteral("))");
  const QString inInvoiceProperties = QStringLiteral("(SELECT ID FROM [Invoice Properties] WHERE [Document ID] IN ") + inDocuments + u')';
  // The order matters because the subqueries look up the parent rows when each statement runs.
  // Extrastat Lines are found through Extrastat and Invoice Lines through Invoice Properties; were
  // Invoice Properties deleted first, the Invoice Lines statement would find no IDs and leave its
  // rows behind. Documents goes last, since the other steps depend on it. Intrastat Lines come
  // twice: by their Intrastat header, and by the invoice line they refer to while Invoice Lines
  // still exist.
  const struct {
    const char* Table;
    QString Statement;
  } steps[] = {
      {"VAT Returns", QStringLiteral("DELETE FROM [VAT Returns] WHERE [VAT Returns].[Document ID] In (") + S + QStringLiteral(");")},
      {"Ledgers", QStringLiteral("DELETE FROM [Ledgers] WHERE [Ledgers].[Document ID] In (") + S + QStringLiteral(");")},
      {"Extrastat Lines", QStringLiteral("DELETE FROM [Extrastat Lines] WHERE [Extrastat ID] IN (SELECT ID FROM Extrastat WHERE "
                                         "[Document ID] IN ") + inDocuments + QStringLiteral(") ")},
      {"Extrastat", QStringLiteral("DELETE FROM [Extrastat] WHERE [Extrastat].[Document ID] In (") + S + QStringLiteral(");")},
      {"Intrastat Lines", QStringLiteral("DELETE FROM [Intrastat Lines] WHERE [Intrastat ID] IN (SELECT ID FROM Intrastat WHERE "
                                         "[Document ID] IN ") + inDocuments + QStringLiteral(") ")},
      {"Intrastat Lines", QStringLiteral("DELETE  FROM [Intrastat Lines] WHERE [Invoice Line ID] IN (SELECT ID FROM [Invoice Lines] "
                                         "WHERE [Invoice Properties ID] IN ") + inInvoiceProperties + u')'},
      {"Intrastat", QStringLiteral("DELETE FROM [Intrastat] WHERE [Intrastat].[Document ID] In ") + inDocuments + u';'},
      {"Invoice Lines", QStringLiteral("DELETE FROM [Invoice Lines] WHERE [Invoice Lines].[Invoice properties ID] IN ") +
                            inInvoiceProperties + u' '},
      {"Quarterly Sales Listing", QStringLiteral("DELETE FROM [Quarterly Sales Listing] WHERE [Quarterly Sales Listing].[Document ID] "
                                                 "In (") + S + QStringLiteral(");")},
      {"Invoice Properties", QStringLiteral("DELETE FROM [Invoice Properties] WHERE [Invoice Properties].[Document ID] In (") + S +
                                 QStringLiteral(");")},
      {"Customer Listing", QStringLiteral("DELETE FROM [Customer Listing] WHERE [Customer Listing].[Document ID] In (") + S +
                               QStringLiteral(");")},
      {"ExtraReport", QStringLiteral("DELETE FROM ExtraReport WHERE ExtraReport.DocumentID In (") + S + QStringLiteral(");")},
      {"Reconciliation", QStringLiteral("DELETE FROM Reconciliation WHERE Reconciliation.DocumentID In (") + S + QStringLiteral(");")},
      {"RefundListing", QStringLiteral("DELETE FROM RefundListing WHERE RefundListing.DocumentID In (") + S + QStringLiteral(");")},
      {"Attachments", QStringLiteral("DELETE FROM Attachments WHERE ((Attachments.OldRefID IN (") + S +
                          QStringLiteral(")) OR (Attachments.UUID IN (SELECT Documents.UUID FROM Documents WHERE ") + Condition +
                          QStringLiteral(")))")},
      {"Documents", QStringLiteral("DELETE FROM [Documents] WHERE (") + Condition + u')'},
  };
  for (const auto& step : steps) Run(QString::fromLatin1(step.Table), step.Statement);
}

// Has to be called while the documents still exist, as the entries are read from them. The inner
// joins leave out a document without an Invoice Properties row or a matching company. DocumentName
// is asked for the ID of each logged row, so a caller can give one name for all, as
// DeleteCollectionDocument does, or a different one per document.
void TCollectionDocumentDeletion::LogDeletedDocuments(const QString& Condition, const QString& Reason,
                                                      const QString& Initials,
                                                      const std::function<QString(int DocumentID)>& DocumentName) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Documents.ID, Documents.[User ID], [Invoice Properties].[Invoice Number], [Invoice Properties].[Supplier ID], "
                     "[Invoice Properties].[Customer ID], [Invoice Properties].[Invoice Date], Companies.Code, "
                     "Documents.[Transaction Date], Documents.UUID FROM Companies INNER JOIN ([Invoice Properties] INNER JOIN "
                     "Documents ON [Invoice Properties].[Document ID] = Documents.ID) ON Companies.ID = Documents.[User ID] "
                     "WHERE ") +
      Condition);
  // By position: the columns of the joined tables come back under names the dialects spell apart.
  TDocumentLogs logs(Module);
  // The positions follow the SELECT list above: 2 is the invoice number, 3 the supplier, 4 the
  // customer, 5 the invoice date, 6 the company code, 7 the transaction date, 8 the UUID. A column
  // added in the middle of that list shifts them.
  for (q.First(); !q.Eof(); q.Next())
    logs.AddDeleteLogItem(q.Fields(2).AsString(), q.Fields(5).AsDateTime(), q.Fields(3).AsInteger(), q.Fields(4).AsInteger(),
                          Reason, Initials, q.Fields(6).AsString(), DocumentName(q.Fields(0).AsInteger()),
                          q.Fields(7).AsDateTime(), q.Fields(8).AsString());
}

// Returns an empty text when the collection is deleted, otherwise the reason why it is not. An
// Exception raised in one of the three guarded stages is logged and turned into the general
// failure text, so a caller learns of it only through the result. Refusals are returned before
// anything is deleted.
QString TCollectionDocumentDeletion::DeleteCollectionDocument(int CollectionDocumentID, bool Silent) {
  const QString failed =
      QStringLiteral("Function TEngineWarehouseDataModule.DeleteCollectionDocument(%1) failed.").arg(CollectionDocumentID);
  const int id = CollectionDocumentID;
  TCollectionDocuments collections(Module);
  QString file, table;
  TDocType docType = tUnknownDocumentType;
  try {
    if (!collections.GetParentFileData(id, file, table, docType))
      return QStringLiteral("Unable to delete: collection document ID not found in table \"ParentFiles\".");
    if (!Silent) {
      QString country;
      if (collections.IsPeriodAlreadyClosed(dtProcessedCollectionDocuments, id, country))
        return QStringLiteral("Unable to delete. Period already closed for country ") + country + u'.';
    }
    if (!collections.IsParentFileDone(id)) {
      const QString busy = QStringLiteral("Skipped - The processing of collection document ") + Quoted(file) +
                           QStringLiteral(" was still busy");
      // With nobody to ask, a collection that is still being processed is left alone. Otherwise
      // the user may insist, and that decision is logged.
      if (Silent || IsConsole()) return busy;
      TMessageDialogRequest question;
      question.Text = QStringLiteral("The processing of collection document ") + Quoted(file) +
                      QStringLiteral("\r\n is still busy. Do you really want to delete it now? (Not recommended)");
      question.DlgType = mtWarning;
      question.Buttons = ButtonSet({mbYes, mbNo});
      question.DefaultButton = mbNo;
      if (ShowMessageDialog(question) != mrYes) return busy;
      LogMessage(QStringLiteral("Collection document ") + Quoted(file) + QStringLiteral(" deleted, while processing was still busy"));
    }
  } catch (const Exception& e) {
    LogMessage(failed + u' ' + e.Message());
    return failed;
  }

  TGenericDataUse use = gduNone;
  QString refusal;
  bool run = false;
  try {
    // Decided before the transaction begins, so that none stays open while a dialog waits for its
    // answer. A text in refusal stops the deletion; run = false with an empty refusal only means
    // that there are no reconciliation statements to run.
    run = UseDeleteAndUpdateQueryForGenericDataTables(id, file, docType, table, use, refusal, Silent);
  } catch (const Exception& e) {
    LogMessage(failed + u' ' + e.Message());
    return failed;
  }
  if (!refusal.isEmpty()) return refusal;

  // Everything that came from the collection goes in one transaction, on every dialect.
  try {
    TWarehouseTransaction transaction(Module);
    // The entries are written first, because they are read from Documents and Error Log rows that
    // the statements further down remove.
    if (!Silent) {
      const QString initials = DeletionInitials();
      LogDeletedDocuments(QStringLiteral("(((Documents.ParentDocumentID)=") + Int(id) + QStringLiteral("))"),
                          QStringLiteral("This document was automatically removed when deleting collection document ") + file,
                          initials, [&](int) { return file; });
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral("SELECT [Invoice Number], [Reporter ID], [Transaction Date], [MessageType], "
                                                    "[UUID] FROM [Error Log] WHERE (((ParentFileID)=") +
                                     Int(id) + QStringLiteral("))"));
      TDocumentLogs logs(Module);
      for (q.First(); !q.Eof(); q.Next()) {
        const bool warning = q.FieldByName(QStringLiteral("MessageType")).AsInteger() != 0;
        const TDateTime date = q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime();
        // No supplier or customer is read for an error row, so -1 stands in both places, and its
        // transaction date also serves as the invoice date.
        logs.AddDeleteLogItem(q.FieldByName(QStringLiteral("Invoice Number")).AsString(), date, -1, -1,
                              (warning ? QStringLiteral("This warning was automatically removed when deleting collection document ")
                                       : QStringLiteral("This error was automatically removed when deleting collection document ")) +
                                  file,
                              initials, q.FieldByName(QStringLiteral("Reporter ID")).AsString(), file, date,
                              q.FieldByName(QStringLiteral("UUID")).AsString());
      }
    }
    if (run) {
      // Has to run before the deletions below: for an ordinary collection the batch finds its rows
      // through Documents and Error Log, and would find none once those rows are gone.
      const QString reconciliation = GetDeleteAndUpdateQueryForGenericData(id, docType, use);
      // A server takes the batch whole; the embedded warehouse one statement at a time (they hold
      // no literal that a semicolon could be part of).
      if (Module.GetDatabaseType() == dt_Access) {
        // For GLLines the text has the form UPDATE ...; DELETE ...; and splits into two
        // statements, the second with a leading blank that is trimmed off. The batch with # tables
        // does not get here, since CheckForGLLinesRecordsWithReconStatus returns 0 on the embedded
        // warehouse unless the document is generic data.
        for (const QString& statement : reconciliation.split(u';', Qt::SkipEmptyParts))
          if (!statement.trimmed().isEmpty()) Run(QString(), statement.trimmed());
      } else if (!reconciliation.isEmpty()) {
        Run(QString(), reconciliation);
      }
    }
    DeleteDocumentsFromDB(QStringLiteral("(Documents.ParentDocumentID = ") + Int(id) + u')');
    Run(QStringLiteral("Error Log"), QStringLiteral("DELETE FROM [Error Log] WHERE ([Error Log].ParentFileID = ") + Int(id) + QStringLiteral(");"));
    Run(QStringLiteral("ParentFiles"), QStringLiteral("DELETE FROM ParentFiles WHERE (ParentFiles.ID = ") + Int(id) + QStringLiteral(");"));
    // Rows of this collection left in Inbox or in the tables that follow would refer to a
    // ParentFiles row that no longer exists.
    Run(QStringLiteral("Inbox"), QStringLiteral("DELETE FROM Inbox WHERE (Inbox.ParentDocumentID = ") + Int(id) + QStringLiteral(");"));
    Run(QStringLiteral("DocumentsOnHold"),
        QStringLiteral("DELETE FROM DocumentsOnHold WHERE (DocumentsOnHold.ParentDocumentID = ") + Int(id) + QStringLiteral(");"));
    Run(QStringLiteral("IntrastatToVATReference"),
        QStringLiteral("DELETE FROM IntrastatToVATReference WHERE (IntrastatToVATReference.ParentFileID = ") + Int(id) +
            QStringLiteral(");"));
    Run(QStringLiteral("SAPFeedback"),
        QStringLiteral("DELETE FROM SAPFeedback WHERE (SAPFeedback.ParentDocumentID = ") + Int(id) + QStringLiteral(");"));
    // Reached only when every statement above went through; an exception goes to the handler
    // without a commit.
    transaction.Commit();
    return QString();
  } catch (const Exception& e) {
    LogMessage(failed + u' ' + e.Message());
    return failed;
  }
}

// Takes the collection with the highest ParentFiles ID and deletes it silently. Unlike
// DeleteCollectionDocument it returns a text on success too, so an empty result cannot serve as
// the test here.
QString TCollectionDocumentDeletion::DeleteLastProcessedCollectionDocument() {
  int id = 0;
  QString name;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT ID, FileName FROM ParentFiles WHERE ID = (SELECT MAX(ID) FROM ParentFiles)"));
    if (q.IsEmpty()) return QStringLiteral("No more collection documents found (ParentFiles = empty)");
    // Both values are copied out before the deletion, which removes the row they come from.
    id = q.FieldByName(QStringLiteral("ID")).AsInteger();
    name = q.FieldByName(QStringLiteral("FileName")).AsString();
  }
  const QString result = DeleteCollectionDocument(id, true);
  return result.isEmpty() ? Quoted(name) + QStringLiteral(" successfully deleted") : result;
}

// Finds out which ledger rows are affected and asks for consent where a reconciliation status
// would be lost. True means that the statements for GenericDataUse are to be run. On false,
// ResultString tells two cases apart: with a text the whole deletion is refused, without one it
// goes on and leaves those statements out.
bool TCollectionDocumentDeletion::UseDeleteAndUpdateQueryForGenericDataTables(int CollectionDocumentID,
                                                                             const QString& Name, TDocType DocType,
                                                                             const QString& TableName,
                                                                             TGenericDataUse& GenericDataUse,
                                                                             QString& ResultString, bool Silent) {
  GenericDataUse = gduNone;
  ResultString.clear();
  const int id = CollectionDocumentID;
  const bool unattended = Silent || IsConsole();
  if (DocType != tGenericDataDocument) {
    // For an ordinary document a 0 from the check is no obstacle: the method returns false without
    // a refusal, and the documents are deleted without touching the ledger.
    const int r = CheckForGLLinesRecordsWithReconStatus(id, DocType);
    // With no status to lose there is nothing to ask, but links between the ledger and the
    // documents may still have to be undone, hence true.
    if (r == 2) {
      GenericDataUse = gduGLLinesRecon;
      return true;
    }
    if (r != 1) return false;
    GenericDataUse = gduGLLinesRecon;
    if (unattended) {
      LogMessage(QStringLiteral("Deletion of collection document ") + Quoted(Name) + ConsoleAndSilent(Silent) +
                 QStringLiteral(": records in table DocumentsReconStatus will be deleted, records in table GLLines will be updated"));
      return true;
    }
    if (AskToContinue(QStringLiteral("This action will reset/delete GL records with a reconciliation status in the database. Do "
                                     "you wish to continue?"),
                      QStringLiteral("Deleting collection document")))
      return true;
    ResultString = QStringLiteral("Skipped - the deletion of collection document ") + Quoted(Name) +
                   QStringLiteral(" was canceled by the user");
    return false;
  }
  const QString canceledByUser = QStringLiteral("Skipped - the deletion of generic collection document ") + Quoted(Name) +
                                 QStringLiteral(" was canceled by the user");
  // Here the collection's own rows are the ledger rows, so missing tables refuse the deletion,
  // unlike in the branch above. The name is compared without regard to case: gllines is accepted.
  if (TableName.compare(QLatin1String("GLLines"), Qt::CaseInsensitive) == 0) {
    GenericDataUse = gduGLLinesRecon;
    const int r = CheckForGLLinesRecordsWithReconStatus(id, DocType);
    if (r == 0) {
      ResultString = QStringLiteral("Skipped - the deletion of collection document ") + Quoted(Name) +
                     QStringLiteral(" was canceled because table GLLines or DocumentsReconStatus does not exist.");
      return false;
    }
    if (r == 2) return true;
    if (unattended) {
      LogMessage(QStringLiteral("Deletion of generic collection document for GLLines reconciliations") + Quoted(Name) +
                 ConsoleAndSilent(Silent) +
                 QStringLiteral(": records in table GLLines will be deleted, records in table DocumentsReconStatus will be updated"));
      return true;
    }
    if (AskToContinue(QStringLiteral("This action will reset/delete GL records with a reconciliation status in the database. Do "
                                     "you wish to continue?"),
                      QStringLiteral("Deleting GLLines collection document")))
      return true;
    ResultString = canceledByUser;
    return false;
  }
  // Follows the same pattern as GLLines, except that there are no links to reset: the statement
  // built for this case only deletes the GLBalances rows.
  if (TableName.compare(QLatin1String("GLBalances"), Qt::CaseInsensitive) == 0) {
    GenericDataUse = gduGLBalancesRecon;
    const int r = CheckForGLBalancesRecordsWithReconStatus(id, DocType);
    if (r == 0) {
      ResultString = QStringLiteral("Skipped - the deletion of collection document ") + Quoted(Name) +
                     QStringLiteral(" was canceled because table GLBalances does not exist.");
      return false;
    }
    if (r == -1) {
      ResultString = QStringLiteral("Skipped - the deletion of collection document ") + Quoted(Name) +
                     QStringLiteral(" was canceled because \"CheckForGLBalancesRecordsWithReconStatus\" returned -1");
      return false;
    }
    if (r == 2) return true;
    if (unattended) {
      LogMessage(QStringLiteral("Deletion of generic collection document for GLBalances reconciliations ") + Quoted(Name) +
                 ConsoleAndSilent(Silent) + QStringLiteral(": records in table GLBalances will be deleted"));
      return true;
    }
    if (AskToContinue(QStringLiteral("This action will delete GLBalances records with a reconciliation status in the database. Do "
                                     "you wish to continue?"),
                      QStringLiteral("Deleting GLBalances collection document")))
      return true;
    ResultString = canceledByUser;
    return false;
  }
  // A generic collection for some other table gets neither reconciliation statements nor a
  // refusal, so its deletion goes on.
  return false;
}

QString TCollectionDocumentDeletion::GetDeleteAndUpdateQueryForGenericData(int CollectionDocumentID, TDocType DocType,
                                                                        TGenericDataUse GenericDataUse) {
  const QString id = Int(CollectionDocumentID);
  switch (GenericDataUse) {
    case gduGLLinesRecon:
      // The GLLines rows themselves are deleted here. Their links in DocumentsReconStatus are
      // cleared first, because they are found through the very rows that the second statement
      // removes.
      if (DocType == tGenericDataDocument)
        return QStringLiteral("UPDATE DocumentsReconStatus SET Recon_Status = NULL, GLLinesID = NULL WHERE GLLinesID IN (SELECT ID "
                              "FROM GLLines WHERE ParentDocumentID = ") +
               id + QStringLiteral("); DELETE FROM GLLines WHERE ParentDocumentID = ") + id + u';';
      // The opposite direction: the documents and error rows go, while the GLLines rows stay and
      // lose their status and their link. The IDs are gathered in # tables beforehand, so that the
      // later statements work from fixed lists even after links have been set to NULL or rows
      // deleted.
      return QStringLiteral("SELECT ID, DocumentID INTO #DRSRecordsToDelete FROM DocumentsReconStatus WHERE DocumentID IN (SELECT ID "
                            "FROM Documents WHERE ParentDocumentID = ") +
             id +
             QStringLiteral(");SELECT ID INTO #GLRecordsToUpdateViaDocuments FROM GLLines WHERE ZarnDocumentID IN (SELECT "
                            "DocumentID FROM #DRSRecordsToDelete); SELECT ID, ErrorID INTO #ErrorRecordsToDelete FROM "
                            "ErrorLogInvoiceDates WHERE ErrorID IN (SELECT ID FROM [Error Log] WHERE ParentFileID = ") +
             id +
             QStringLiteral(");SELECT ID INTO #GLRecordsToUpdateViaErrorLog FROM GLLines WHERE ZarnErrorID IN (SELECT ErrorID "
                            "FROM #ErrorRecordsToDelete); UPDATE GLLines SET Recon_Status = NULL, zarnDocumentID = NULL WHERE "
                            "ID IN (SELECT ID FROM #GLRecordsToUpdateViaDocuments); UPDATE GLLines SET Recon_Status = NULL, "
                            "zarnErrorID = NULL WHERE ID IN (SELECT ID FROM #GLRecordsToUpdateViaErrorLog); DELETE FROM "
                            "DocumentsReconStatus WHERE ID IN (SELECT ID FROM #DRSRecordsToDelete); DELETE FROM "
                            "ErrorLogInvoiceDates WHERE ID IN (SELECT ID FROM #ErrorRecordsToDelete); ") +
             kDropTemporaryTables;
    case gduGLBalancesRecon: return QStringLiteral("DELETE FROM GLBalances WHERE ParentDocumentID = ") + id + u';';
    case gduNone: break;
  }
  return QString();
}

// Answers 1 when a row with a reconciliation status exists, 2 when there is none and 0 when the
// tables are missing or the case is not covered for the dialect. Generic data is judged by its own
// GLLines rows and the status rows pointing to them; another document by the status rows of its
// documents and the GLLines rows tied to those or to its errors.
int TCollectionDocumentDeletion::CheckForGLLinesRecordsWithReconStatus(int ParentDocumentID, TDocType DeletedDocumentType) {
  const QString id = Int(ParentDocumentID);
  // The embedded warehouse makes the general-ledger tables itself; a generic-data file's rows are
  // looked at there with plain statements.
  if (Module.GetDatabaseType() == dt_Access && DeletedDocumentType == tGenericDataDocument) {
    if (!TableExists(Module, QStringLiteral("GLLines")) || !TableExists(Module, QStringLiteral("DocumentsReconStatus"))) return 0;
    TPooledQuery read(Module);
    // The status can stand on either side of the link, so both tables are counted; the second
    // count is skipped when the first already finds a row.
    const bool status =
        read.ReadInteger(QStringLiteral("SELECT COUNT(*) FROM GLLines WHERE ParentDocumentID = ") + id + QStringLiteral(" AND ") +
                         kHasStatus) > 0 ||
        read.ReadInteger(QStringLiteral("SELECT COUNT(*) FROM DocumentsReconStatus WHERE GLLinesID IN (SELECT ID FROM GLLines "
                                        "WHERE ParentDocumentID = ") +
                         id + QStringLiteral(") AND ") + kHasStatus) > 0;
    return status ? 1 : 2;
  }
  // Only SQL Server gets the batch with IF and # tables. Other dialects answer 0, as does the
  // embedded warehouse for a document that is not generic data.
  if (Module.GetDatabaseType() != dt_SqlServer) return 0;
  const QString tables = QStringLiteral("IF (") + TableTest("GLLines") + QStringLiteral(" AND ") + TableTest("DocumentsReconStatus") +
                         QStringLiteral(") BEGIN ");
  QString batch;
  if (DeletedDocumentType == tGenericDataDocument) {
    batch = tables +
            QStringLiteral("IF (EXISTS(SELECT * FROM DocumentsReconStatus WHERE GLLinesID IN (SELECT ID FROM GLLines WHERE "
                           "ParentDocumentID = ") +
            id + QStringLiteral(") AND ") + kHasStatus +
            QStringLiteral(") OR EXISTS(SELECT * FROM GLLines WHERE ParentDocumentID = ") + id + QStringLiteral(" AND ") +
            kHasStatus + QStringLiteral(")) BEGIN SELECT 1 END ELSE BEGIN SELECT 2 END END ELSE BEGIN SELECT 0 END");
  } else {
    // The drop statements stand in both branches, because either can be taken and the # tables
    // must not outlast the check.
    batch = tables + SelectIntoTemporaryTables(ParentDocumentID) +
            QStringLiteral("IF (EXISTS(SELECT * FROM #DRSRecordsToDelete WHERE ") + kHasStatus +
            QStringLiteral(") OR EXISTS(SELECT * FROM #GLRecordsToUpdateViaDocuments WHERE ") + kHasStatus +
            QStringLiteral(") OR EXISTS(SELECT * FROM #GLRecordsToUpdateViaErrorLog WHERE ") + kHasStatus +
            QStringLiteral(")) BEGIN ") + kDropTemporaryTables + QStringLiteral(" SELECT 1 END ELSE BEGIN ") +
            kDropTemporaryTables + QStringLiteral(" SELECT 2 END END ELSE BEGIN SELECT 0 END");
  }
  return TPooledQuery(Module).ReadInteger(batch);
}

// Uses the same codes as the GLLines check and adds -1, given on SQL Server when the document is
// not generic data. GLBalances rows are found by ParentDocumentID alone, so one query is enough.
int TCollectionDocumentDeletion::CheckForGLBalancesRecordsWithReconStatus(int ParentDocumentID, TDocType DeletedDocumentType) {
  if (Module.GetDatabaseType() == dt_Access && DeletedDocumentType == tGenericDataDocument) {
    if (!TableExists(Module, QStringLiteral("GLBalances"))) return 0;
    // The count is reduced to the common codes: 3 rows with a status give 1, no such row gives 2.
    return TPooledQuery(Module).ReadInteger(QStringLiteral("SELECT COUNT(*) FROM GLBalances WHERE ParentDocumentID = ") +
                                            Int(ParentDocumentID) + QStringLiteral(" AND ") + kHasStatus) > 0
               ? 1
               : 2;
  }
  if (Module.GetDatabaseType() != dt_SqlServer) return 0;
  if (DeletedDocumentType != tGenericDataDocument) return -1;
  return TPooledQuery(Module).ReadInteger(
      QStringLiteral("IF (") + TableTest("GLBalances") +
      QStringLiteral(") BEGIN IF (EXISTS(SELECT * FROM GLBalances WHERE ParentDocumentID = ") + Int(ParentDocumentID) +
      QStringLiteral(" AND ") + kHasStatus + QStringLiteral(")) BEGIN SELECT 1 END ELSE BEGIN SELECT 2 END END ELSE BEGIN SELECT 0 END"));
}
