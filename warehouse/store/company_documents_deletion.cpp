#include "warehouse/store/company_documents_deletion.h"

#include "platform/exception.h"
#include "sql/query_field.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_document_deletion.h"
#include "warehouse/store/collection_documents.h"
#include "warehouse/store/document_deletion.h"
#include "warehouse/store/document_logs.h"

#include <QDate>

namespace {

QString Day(TDateTime Date) { return SerialToDate(Date).toString(QStringLiteral("yyyy-MM-dd")); }
bool BothDates(TDateTime Start, TDateTime End) { return Start > -1 && End > -1; }

const QString kZarnReporting = QStringLiteral("Zarn Reporting");

}  // namespace

QString TCompanyDocumentsDeletion::DeleteDocuments(TDateTime StartDate, TDateTime EndDate, const std::vector<int>& UserIDs) {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool wasOpen = connection.Connected();
  if (!wasOpen) connection.Open();
  {
    TWarehouseTransaction transaction(Module);
    const QString ids = TCompanyCombinationStore::ArrIntToStr(UserIDs);
    if (!ids.isEmpty()) {
      const TDatabaseType db = Module.GetDatabaseType();
      QString condition = QStringLiteral("(((Documents.[User ID]) IN (") + ids + QStringLiteral("))");
      if (StartDate != -1 && EndDate != -1)
        condition += QStringLiteral("AND ((Documents.[Transaction Date])>=") + TQueryField::FormatQueryDateValue(StartDate, db) +
                     QStringLiteral(") AND ((Documents.[Transaction Date])<= ") +
                     TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(") ");
      condition += u')';
      TCollectionDocumentDeletion deletion(Module);
      TCollectionDocuments collections(Module);
      deletion.LogDeletedDocuments(
          condition,
          QStringLiteral("This document was automatically removed when deleting all documents from period ") + Day(StartDate) +
              QStringLiteral(" until ") + Day(EndDate),
          TCollectionDocumentDeletion::DeletionInitials(),
          [&](int document) { return collections.GetParentFileNameFromDocumentID(document); });
      deletion.DeleteDocumentsFromDB(condition);
    }
    transaction.Commit();
  }
  if (!wasOpen) connection.Close();
  return QString();
}

void TCompanyDocumentsDeletion::DeleteOneByOne(const QString& Reason, const QString& Condition) {
  std::vector<int> documents;
  {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(Condition);
    for (q.First(); !q.Eof(); q.Next()) documents.push_back(q.Fields(0).AsInteger());
  }
  TDocumentDeletion deletion(Module);
  for (const int document : documents) {
    QString status;
    // A document that may not be deleted (a filed return covers it) is passed over; a failure
    // part-way rolls the whole deletion back, and reaches the caller as it came.
    deletion.RemoveDocument(document, Reason, kZarnReporting, status, QString());
  }
}

QString TCompanyDocumentsDeletion::DeleteDocumentsInDateRange(TEmptyDatabaseTypes EmptyDBType, TDateTime DeletionStartDate,
                                                              TDateTime DeletionEndDate, const std::vector<int>& UserIDs) {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  const bool wasOpen = connection.Connected();
  if (!wasOpen) connection.Open();
  const TDatabaseType db = Module.GetDatabaseType();
  const QString start = TQueryField::FormatQueryDateValue(DeletionStartDate, db);
  const QString end = TQueryField::FormatQueryDateValue(DeletionEndDate, db);
  const bool range = BothDates(DeletionStartDate, DeletionEndDate);
  const QString ids = TCompanyCombinationStore::ArrIntToStr(UserIDs);
  {
    TWarehouseTransaction transaction(Module);
    if (EmptyDBType == edbtAll) {
      DeleteDocuments(DeletionStartDate, DeletionEndDate, UserIDs);
      if (!ids.isEmpty()) {
        QStringList codes;
        {
          TPooledQuery read(Module);
          TWarehouseQuery& q = read.Open(QStringLiteral("SELECT Code FROM Companies WHERE ID IN (") + ids + u')');
          for (q.First(); !q.Eof(); q.Next()) codes << q.Fields(0).AsString();
        }
        if (!codes.isEmpty()) {
          // Without a range every error row of the companies goes, as every document did.
          QString where = QStringLiteral("WHERE ");
          if (range)
            where += QStringLiteral("[Error Log].[Transaction Date] >= ") + start +
                     QStringLiteral(" AND [Error Log].[Transaction Date] <= ") + end + QStringLiteral(" AND ");
          where += QStringLiteral("[Error Log].[Reporter ID] in (") +
                   TCompanyCombinationStore::ConvertStringArrayToSQLStatement(codes, db) + u')';
          const QString reason = QStringLiteral("This error was automatically removed when deleting all documents from period ") +
                                 Day(DeletionStartDate) + QStringLiteral(" until ") + Day(DeletionEndDate);
          {
            TPooledQuery read(Module);
            TWarehouseQuery& q = read.Open(QStringLiteral("SELECT [Error Log].[Invoice Number], [Error Log].[Reporter ID], "
                                                          "[Error Log].[Transaction Date], [Error Log].[Document Name], "
                                                          "[Error Log].[UUID] FROM [Error Log] ") +
                                           where);
            TDocumentLogs logs(Module);
            for (q.First(); !q.Eof(); q.Next()) {
              const TDateTime date = q.FieldByName(QStringLiteral("Transaction Date")).AsDateTime();
              logs.AddDeleteLogItem(q.FieldByName(QStringLiteral("Invoice Number")).AsString(), date, -1, -1, reason,
                                    kZarnReporting, q.FieldByName(QStringLiteral("Reporter ID")).AsString(),
                                    q.FieldByName(QStringLiteral("Document Name")).AsString(), date,
                                    q.FieldByName(QStringLiteral("UUID")).AsString());
            }
          }
          TPooledQuery(Module).Execute(QStringLiteral("Delete from [Error Log] ") + where);
        }
      }
    } else if (!ids.isEmpty()) {
      const bool vat = EmptyDBType == edbtVAT;
      QString reason = vat ? QStringLiteral("This document was automatically removed when deleting all VAT documents")
                           : QStringLiteral("This document was automatically removed when deleting all Intrastat documents");
      if (range)
        reason += QStringLiteral(" from period ") + Day(DeletionStartDate) + QStringLiteral(" until ") + Day(DeletionEndDate);
      QString select = QStringLiteral("SELECT DISTINCT ID FROM Documents WHERE ([User ID] IN (") + ids + QStringLiteral(")) AND ");
      if (range)
        select += QStringLiteral("([Transaction Date] >= ") + start + QStringLiteral(") AND ([Transaction Date] <= ") + end +
                  QStringLiteral(") AND ");
      select += vat ? QStringLiteral("(ID NOT IN (SELECT [Document ID] FROM Intrastat) AND ID IN (SELECT [Document ID] FROM "
                                     "[VAT Returns])) ")
                    : QStringLiteral("(ID IN (SELECT [Document ID] FROM Intrastat) AND ID NOT IN (SELECT [Document ID] FROM "
                                     "[VAT Returns])) ");
      DeleteOneByOne(reason, select + QStringLiteral("ORDER BY ID"));
    }
    transaction.Commit();
  }
  if (!wasOpen) connection.Close();
  return QString();
}
