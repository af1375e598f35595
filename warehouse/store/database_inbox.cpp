#include "warehouse/store/database_inbox.h"

#include "foundation/date_time.h"
#include "foundation/engine_registry.h"
#include "foundation/log.h"
#include "foundation/system_utils.h"
#include "foundation/text_utils.h"
#include "platform/exception.h"
#include "platform/instance_lock.h"
#include "sql/query.h"
#include "sql/query_field.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/document_logs.h"
#include "warehouse/store/error_log.h"
#include "warehouse/store/store_support.h"

namespace {

QString Int(int Value) { return QString::number(Value); }

// The condition of a row that no copy has taken yet.
const QString kWaiting = QStringLiteral("(Status IS NULL OR Status = 0)");

// Runs a statement of the inbox's own with its values as parameters, so that its text stays the
// same from row to row; the number of rows it touched.
int ExecuteWithParameters(TEngineWarehouseDataModule& Module, const QString& HouseStyleStatement,
                          const TADOParameters& Parameters) {
  TWarehouseQuery& update = Module.GenericEngineWarehouseUpdate();
  const bool check = update.ParamCheck();
  update.SetParamCheck(true);
  try {
    const int rows =
        ExecuteOnUpdateQuery(Module, TQuery::FormatQuery(HouseStyleStatement, Module.GetDatabaseType()), &Parameters);
    update.SetParamCheck(check);
    return rows;
  } catch (...) {
    update.SetParamCheck(check);
    throw;
  }
}

TADOParameters RowAndOwner(int ID, const QString& Owner) {
  TADOParameters parameters;
  parameters.SetValue(QStringLiteral("pID"), ID);
  parameters.SetValue(QStringLiteral("pOwner"), RightText(Owner, 255));
  return parameters;
}

// Whether an owner is an instance name of this computer: its host name, or the host name with
// the number that a further copy on it takes ("WS01", "WS01(2)").
bool OwnerOfThisComputer(const QString& Owner, const QString& Host) {
  if (Host.isEmpty()) return false;
  if (Owner == Host) return true;
  if (!Owner.startsWith(Host + u'(') || !Owner.endsWith(u')')) return false;
  const QString number = Owner.mid(Host.size() + 1, Owner.size() - Host.size() - 2);
  if (number.isEmpty()) return false;
  for (const QChar c : number)
    if (!c.isDigit()) return false;
  return true;
}

}  // namespace

bool TDatabaseInbox::InsertRow(const QString& DocumentName, const QString& DocumentXML, int ParentFile,
                               const QString& reporterName) {
  LogMessage(QStringLiteral("Begin insertion of document in inbox ") + DocumentName);
  try {
    QString xml = DocumentXML;
    if (ReadDatabaseTypeSetting() == dt_SqlServer) {
      xml.remove(QStringLiteral("\r\n"));
      RemoveChar(xml, u'\t');
    }
    const TDatabaseType db = Module.GetDatabaseType();
    TInsertQuery insert(QStringLiteral("Inbox"), db);
    insert.AddUnicodeStringField(QStringLiteral("Document Name"), RightText(DocumentName, Module.GetMaxDocumentNameLength()));
    insert.AddQueryParameterField(QStringLiteral("XML"), QStringLiteral("pXML"));
    insert.AddIntegerField(QStringLiteral("ParentDocumentID"), ParentFile);
    insert.AddStringField(QStringLiteral("ReporterName"), LeftText(reporterName, 50));
    insert.AddIntegerField(QStringLiteral("ProcessedP"), RowProgramType());
    insert.AddUnicodeStringField(QStringLiteral("ProcessedV"), RowProgramVersion());
    insert.AddUnicodeStringField(QStringLiteral("Owner"), RowOwner());
    TADOParameters parameters;
    parameters.SetValue(QStringLiteral("pXML"), xml);
    TWarehouseQuery& update = Module.GenericEngineWarehouseUpdate();
    const bool check = update.ParamCheck();
    update.SetParamCheck(true);
    try {
      ExecuteOnUpdateQuery(Module, insert.GetQueryText(), &parameters);
    } catch (...) {
      update.SetParamCheck(check);
      throw;
    }
    update.SetParamCheck(check);
    LogMessage(QStringLiteral("Insertion of document in the inbox succeeded"));
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("An exception occured when inserting the document in the inbox: ") + e.Message());
    return false;
  }
}

bool TDatabaseInbox::InsertDocumentInInbox(const QString& DocumentName, const QString& DocumentXML, int ParentFile,
                                           const QString& reporterName) {
  return InsertRow(DocumentName, DocumentXML, ParentFile, reporterName);
}

bool TDatabaseInbox::InsertDocumentInInbox(const TErrorLogObject& aError, const QString& reporterName) {
  try {
    TWarehouseTransaction transaction(Module);
    if (!InsertRow(aError.DocumentName, aError.XML, aError.ParentFileID, reporterName)) return false;
    if (!TDocumentLogs(Module).InsertErrorChangeLog(aError, reporterName)) return false;
    transaction.Commit();
    return true;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("An exception occured when inserting the document in the inbox: ") + e.Message());
    return false;
  }
}

void TDatabaseInbox::CollectFilesFromDBInbox(TNumberedLines* Filenames, TNumberedLines* XMLData,
                                             TNumberedLines* ParentFileIDs, TNumberedLines* ReporterNames) {
  if (!Filenames || !XMLData || !ParentFileIDs || !ReporterNames) return;
  Filenames->clear();
  XMLData->clear();
  ParentFileIDs->clear();
  ReporterNames->clear();
  TADOConnection& connection = Module.EngineWarehouseConnection();
  if (!connection.Connected()) {
    connection.Close();
    connection.SetConnectionString(Module.GetConnectionString());
    connection.Open();
  }
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral("SELECT Top 3000 ID, [Document Name], XML, ParentDocumentID, ReporterName FROM Inbox ORDER BY ID"));
  const int n = q.RecordCount();
  Filenames->reserve(n);
  XMLData->reserve(n);
  ParentFileIDs->reserve(n);
  ReporterNames->reserve(n);
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.Fields(0).AsInteger();
    const QString name = q.Fields(1).AsString();
    Filenames->push_back({name, id});
    XMLData->push_back({q.Fields(2).AsString(), id});
    ParentFileIDs->push_back({name, q.Fields(3).AsInteger()});
    ReporterNames->push_back({q.Fields(4).AsString(), id});
  }
}

int TDatabaseInbox::FindDBInboxFile(const QString& FileName, QString& Owner, TParentFilesStatus& Status) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The name as the insert stored it, and in the collection documents' short form.
  const QString stored = RightText(FileName, Module.GetMaxDocumentNameLength());
  const QString limited = LimitFileNameLength(FileName);
  QString condition = QStringLiteral("[Document Name] = ") + TQueryField::FormatQueryUnicodeStringValue(stored, db);
  if (limited != stored)
    condition = u'(' + condition + QStringLiteral(") OR ([Document Name] = ") +
                TQueryField::FormatQueryUnicodeStringValue(limited, db) + u')';
  TPooledQuery read(Module);
  TWarehouseQuery& q =
      read.Open(QStringLiteral("SELECT TOP 1 ID, Owner, Status FROM Inbox") +
                (db == dt_SqlServer ? QStringLiteral(" WITH (HOLDLOCK, ROWLOCK)") : QString()) +
                QStringLiteral(" WHERE ") + condition);
  if (q.IsEmpty()) return -1;
  int id = -1;
  QString owner;
  try {
    id = q.FieldByName(QStringLiteral("ID")).AsInteger();
    owner = q.FieldByName(QStringLiteral("Owner")).AsString();
  } catch (const Exception&) {
    return -1;
  }
  Owner = owner;
  try {
    const int status = q.FieldByName(QStringLiteral("Status")).AsInteger();
    Status = status >= pfsFound && status <= pfsDone ? static_cast<TParentFilesStatus>(status) : pfsFound;
  } catch (const Exception&) {
    Status = pfsFound;
  }
  return id;
}

void TDatabaseInbox::SetDBInboxFileStatus(int ID, TParentFilesStatus Status) {
  TPooledQuery(Module).Execute(QStringLiteral("UPDATE Inbox SET Status=%1 WHERE ID=%2").arg(Int(Status), Int(ID)));
}

void TDatabaseInbox::SetDBInboxFileStatusAndOwner(int ID, const QString& Owner, TParentFilesStatus Status) {
  TPooledQuery(Module).Execute(
      QStringLiteral("UPDATE Inbox SET Owner=%1, Status=%2 WHERE ID=%3")
          .arg(TQueryField::FormatQueryUnicodeStringValue(RightText(Owner, 255), Module.GetDatabaseType()), Int(Status),
               Int(ID)));
}

bool TDatabaseInbox::ClaimDBInboxFile(int ID, const QString& Owner) {
  // The database decides: of several copies updating the same waiting row, one finds it waiting.
  return ExecuteWithParameters(Module,
                               QStringLiteral("UPDATE Inbox SET Owner=:pOwner, Status=%1 WHERE (ID=:pID) AND ")
                                       .arg(Int(pfsProcessing)) +
                                   kWaiting,
                               RowAndOwner(ID, Owner)) == 1;
}

bool TDatabaseInbox::ReleaseDBInboxFile(int ID, const QString& Owner, TParentFilesStatus Status) {
  return ExecuteWithParameters(
             Module,
             QStringLiteral("UPDATE Inbox SET Status=%1 WHERE (ID=:pID) AND (Owner=:pOwner) AND (Status=%2)")
                 .arg(Int(Status), Int(pfsProcessing)),
             RowAndOwner(ID, Owner)) == 1;
}

bool TDatabaseInbox::RemoveClaimedDBInboxFile(int ID, const QString& Owner) {
  return ExecuteWithParameters(Module,
                               QStringLiteral("DELETE FROM Inbox WHERE (ID=:pID) AND (Owner=:pOwner) AND (Status=%1)")
                                   .arg(Int(pfsProcessing)),
                               RowAndOwner(ID, Owner)) == 1;
}

void TDatabaseInbox::RemoveClaimedRow(const TDBInboxClaim& Claim) {
  if (!RemoveClaimedDBInboxFile(Claim.ID, Claim.Owner))
    throw Exception(QStringLiteral("The inbox row %1 is no longer claimed by %2").arg(Claim.ID).arg(Claim.Owner));
}

int TDatabaseInbox::GiveBackAbandonedDBInboxFiles(const QString& Owner) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString own = RightText(Owner, 255);
  QStringList owners;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q =
        read.Open(QStringLiteral("SELECT DISTINCT Owner FROM Inbox WHERE Status = %1").arg(Int(pfsProcessing)));
    for (q.First(); !q.Eof(); q.Next()) owners << q.Fields(0).AsString();
  }
  if (owners.isEmpty()) return 0;
  const QString host = GetComputerHostName();
  auto giveBack = [&](const QString& owner) {
    const int rows = TPooledQuery(Module).Execute(
        QStringLiteral("UPDATE Inbox SET Status=%1 WHERE (Owner=%2) AND (Status=%3)")
            .arg(Int(pfsFound), TQueryField::FormatQueryUnicodeStringValue(owner, db), Int(pfsProcessing)));
    if (rows > 0)
      LogMessage(QStringLiteral("%1 inbox document(s) claimed by %2, which no longer runs, given back to the inbox")
                     .arg(rows)
                     .arg(owner));
    return rows;
  };
  int given = 0;
  for (const QString& owner : owners) {
    if (owner == own) {
      given += giveBack(owner);
      continue;
    }
    if (!OwnerOfThisComputer(owner, host)) continue;
    // Holding the name's lock: its copy has ended, and no new copy can take the name meanwhile.
    bool running = false;
    const int lock = AcquireNamedLock(owner, running);
    if (lock < 0) continue;
    try {
      given += giveBack(owner);
    } catch (...) {
      ReleaseNamedLock(lock);
      throw;
    }
    ReleaseNamedLock(lock);
  }
  return given;
}

namespace {

// The beginning of the transaction-log line of a pass that found no room for the row's document.
QString WithoutRoomNote(int ID) { return QStringLiteral("Inbox row %1 (").arg(ID); }

}  // namespace

int TDatabaseInbox::PassesWithoutRoom(int ID) {
  return TPooledQuery(Module).ReadInteger(
      QStringLiteral("SELECT COUNT(*) FROM TransactionLog WHERE Message LIKE ") +
      TQueryField::FormatQueryUnicodeStringValue(WithoutRoomNote(ID) + u'%', Module.GetDatabaseType()));
}

void TDatabaseInbox::NotePassWithoutRoom(int ID, const QString& DocumentName, const QString& Reason) {
  TDocumentLogs(Module).SaveTransactionLogItem(
      Now(), WithoutRoomNote(ID) + DocumentName + QStringLiteral(") found no room in memory: ") + Reason);
}

void TDatabaseInbox::RefuseForWantOfRoom(const TDBInboxClaim& Claim, const TErrorLogObject& Row) {
  TWarehouseTransaction transaction(Module);
  TErrorLog(Module).StoreError(Row);
  RemoveClaimedRow(Claim);
  transaction.Commit();
}

bool TDatabaseInbox::DeleteInboxEntry(int ID) {
  try {
    ExecuteOnUpdateQuery(Module, QStringLiteral("DELETE FROM Inbox WHERE (ID = ") + Int(ID) + u')');
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TDatabaseInbox::MoveDocumentToInbox(const TErrorLogObject& aError, const QString& reporterName) {
  if (aError.XML.trimmed().isEmpty()) return false;
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool wasOpen = connection.Connected();
  bool result = false;
  try {
    if (!wasOpen) connection.Open();
    if (!aError.DocumentName.isEmpty()) {
      TDocumentLogs logs(Module);
      logs.SaveTransactionLogItem(Now(), QStringLiteral("Beginning MoveDocumentToInbox"), aError.InvoiceNumber);
      try {
        TWarehouseTransaction transaction(Module);
        if (TErrorLog(Module).DeleteErrorLogEntry(aError, false) && InsertDocumentInInbox(aError, reporterName)) {
          logs.SaveTransactionLogItem(Now(), QStringLiteral("Busy MoveDocumentToInbox"), aError.InvoiceNumber);
          transaction.Commit();
          result = true;
        }
      } catch (const Exception& e) {
        result = false;
        logs.SaveTransactionLogItem(Now(), QStringLiteral("MoveDocumentToInbox failed: ") + e.Message(),
                                    aError.InvoiceNumber);
      }
    }
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("MoveDocumentToInbox failed: ") + e.Message());
    result = false;
  }
  if (!wasOpen) connection.Close();
  return result;
}

bool TDatabaseInbox::CheckForDataInInbox() {
  TPooledQuery read(Module);
  return !read.Open(QStringLiteral("Select TOP 1 ID From [Inbox]")).IsEmpty();
}

int TDatabaseInbox::GetNumberOfFilesInDBInbox() {
  return TPooledQuery(Module).ReadInteger(QStringLiteral("SELECT Count(ID) FROM Inbox"));
}
