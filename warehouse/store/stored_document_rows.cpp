#include "warehouse/store/stored_document_rows.h"

#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

TStoredDocumentRows::TStoredDocumentRows(TEngineWarehouseDataModule& Module, TReportingDocument& Document)
    : Module(Module), Document(Document), Root(Document.GetInterface()) {}

void TStoredDocumentRows::Insert(const TInsertQuery& Builder, TWarehouseQuery& Query, bool FormatForDialect) {
  const QString text = FormatForDialect ? TQuery::FormatQuery(Builder.GetQueryText(), Module.GetDatabaseType())
                                        : Builder.GetQueryText();
  LastStatement = text;
  ExecuteOnQuery(Module, Query, text);
}

int TStoredDocumentRows::ReadIdentity(const QString& TableName) {
  LastStatement = TSelectQuery::GetSelectIdentityQuery(Module.GetDatabaseType(), TableName);
  return Module.GetLastInsertedID(TableName);
}

int TStoredDocumentRows::InvoiceLineIDAt(int Position) const {
  if (Position < 1 || Position > static_cast<int>(InvoiceLineIDs.size())) return -1;
  return InvoiceLineIDs[Position - 1];
}

void TStoredDocumentRows::Refuse(const QString& Message, const QString& FaultTag, const QString& FaultTagValue) {
  Tag = FaultTag;
  TagValue = FaultTagValue;
  throw Exception(Message);
}

QString ChildElementText(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  if (!Node) return QString();
  const std::shared_ptr<IXMLNode> child = Node->FindChildNode(Name);
  return child ? child->Text() : QString();
}
