#include "warehouse/store/stored_document_xml.h"

#include "foundation/compression.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

namespace {

// The first schema version whose Documents rows keep the XML as plain text.
constexpr int PlainSituationDataVersion = 413;

}  // namespace

void TStoredDocumentXML::SetSituationData(int DocID, const QString& DocXML) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.FindAvailableGenericQuery();
  if (StartDatabaseVersion < PlainSituationDataVersion) {
    const QString statement = TQuery::FormatQuery(
        QStringLiteral("UPDATE Documents SET [situation data] = :Data WHERE [id] = ") + QString::number(DocID), db);
    ExecuteWithParameter(Module, *q, statement, QStringLiteral("Data"), CompressText(DocXML));
    return;
  }
  TUpdateQuery update(QStringLiteral("Documents"), db);
  update.AddQueryParameterField(QStringLiteral("SituationData"), QStringLiteral("SituationData"));
  update.AddIntegerCondition(QStringLiteral("ID"), DocID);
  // An empty text is stored as an empty text, never as NULL.
  ExecuteWithParameter(Module, *q, update.GetQueryText(), QStringLiteral("SituationData"),
                        DocXML.isNull() ? QStringLiteral("") : DocXML);
}

QString TStoredDocumentXML::GetSituationData(int DocID) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT [Situation Data], [SituationData] FROM Documents WHERE ID = ") +
      TQueryField::FormatQueryIntegerValue(DocID, db));
  QString result;
  try {
    result = GetSituationData(*q);
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
  return result;
}

QString TStoredDocumentXML::GetSituationData(TADOQuery& aDataset) {
  if (aDataset.IsEmpty()) return QString();
  const TADOField plain = aDataset.FieldByName(QStringLiteral("SituationData"));
  if (!plain.IsNull() && !plain.AsString().isEmpty()) return plain.AsString();
  const QByteArray bytes = aDataset.FieldByName(QStringLiteral("Situation Data")).AsBytes();
  QString result = DecompressText(bytes);
  qsizetype first = 0;
  while (first < result.size() && result[first].isSpace()) ++first;
  if (first >= result.size() || result[first] != u'<') {
    // The oldest rows hold 8-bit text; when that does not inflate either, the first reading stays.
    const QString ansi = DecompressAnsiText(bytes);
    if (!ansi.isEmpty()) result = ansi;
  }
  return result;
}

int TStoredDocumentXML::GetDocumentsDatabaseVersion(int DocID) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(QStringLiteral("SELECT TOP 1 DatabaseVersion FROM Documents WHERE ID = ") +
                                                         TQueryField::FormatQueryIntegerValue(DocID, db));
  const int version = q->IsEmpty() ? -1 : q->Fields(0).AsInteger();
  q->Close();
  return version;
}

void TStoredDocumentXML::GetProcessedFilesXML(int UserID, TDateTime StartDate, TDateTime EndDate, QStringList& aList) {
  aList.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT [Situation Data], [SituationData] FROM Documents WHERE (([User ID] = ") +
      TQueryField::FormatQueryIntegerValue(UserID, db) + QStringLiteral(") AND ") + QStringLiteral("(([Transaction Date] >= ") +
      TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") AND ") + QStringLiteral("([Transaction Date] <= ") +
      TQueryField::FormatQueryDateValue(EndDate, db) + QStringLiteral(")))"));
  try {
    for (q->First(); !q->Eof(); q->Next()) aList << GetSituationData(*q);
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
}

TArrayTotalAmounts TStoredDocumentXML::GetTotalAmountsPerDocument(int UserID, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  TWarehouseQuery* q = Module.ExecuteQueryAndOpenDataSet(
      QStringLiteral("SELECT [Invoice Properties].[Document ID], Sum([Invoice Lines].[Value Excl VAT]), Sum([Invoice "
                     "Lines].[Value VAT]), Sum([Invoice Lines].[Value Excl VAT 2]), Sum([Invoice Lines].[Value VAT 2]), "
                     "Documents.[Transaction Date] FROM (Documents INNER JOIN [Invoice Properties] ON Documents.ID = "
                     "[Invoice Properties].[Document ID]) INNER JOIN [Invoice Lines] ON [Invoice Properties].ID = "
                     "[Invoice Lines].[Invoice properties ID] GROUP BY Documents.[User ID], [Invoice Properties].[Document "
                     "ID], Documents.[Transaction Date] HAVING (Documents.[User ID]=") +
      QString::number(UserID) + QStringLiteral(") AND ") + QStringLiteral("(Documents.[Transaction Date]>=") +
      TQueryField::FormatQueryDateValue(StartDate, db) + QStringLiteral(") AND ") +
      QStringLiteral("(Documents.[Transaction Date]<=") + TQueryField::FormatQueryDateValue(EndDate, db) +
      QStringLiteral(")"));
  TArrayTotalAmounts result;
  try {
    for (q->First(); !q->Eof(); q->Next()) {
      TTotalAmountRecord r;
      r.DocumentID = q->Fields(0).AsInteger();
      r.TotalAmountExclVAT = q->Fields(1).AsFloat();
      r.TotalAmountVAT = q->Fields(2).AsFloat();
      r.TotalAmountExclVAT2 = q->Fields(3).AsFloat();
      r.TotalAmountVAT2 = q->Fields(4).AsFloat();
      result.push_back(r);
    }
  } catch (...) {
    q->Close();
    throw;
  }
  q->Close();
  return result;
}

void TStoredDocumentXML::StoreNewTotalAmounts(int DocumentID, double TotExcl, double TotVat, double TotExcl2,
                                              double TotVAT2) {
  TUpdateQuery update(QStringLiteral("Invoice Properties"), Module.GetDatabaseType());
  update.AddDoubleField(QStringLiteral("Total Value excl VAT"), TotExcl, 6);
  update.AddDoubleField(QStringLiteral("Total Value excl VAT 2"), TotExcl2, 6);
  update.AddDoubleField(QStringLiteral("Total Value"), TotExcl + TotVat, 6);
  update.AddDoubleField(QStringLiteral("Total Value 2"), TotExcl2 + TotVAT2, 6);
  update.AddIntegerCondition(QStringLiteral("Document ID"), DocumentID);
  ExecuteOnQuery(Module, Module.GenericEngineWarehouseUpdate(), update.GetQueryText());
}
