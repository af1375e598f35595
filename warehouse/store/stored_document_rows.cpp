#include "warehouse/store/stored_document_rows.h"

#include "foundation/date_utils.h"
#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "sql/query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/store_support.h"

TStoredDocumentRows::TStoredDocumentRows(TEngineWarehouseDataModule& Module, TReportingDocument& Document)
    : Module(Module), Document(Document), Root(Document.GetInterface()) {}

void TStoredDocumentRows::Insert(const TQuery& Builder, TWarehouseQuery& Query, bool FormatForDialect) {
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

int TStoredDocumentRows::ProducingLineID(const std::function<int()>& Position) const {
  try {
    return InvoiceLineIDAt(Position());
  } catch (const Exception&) {
    return -1;
  }
}

std::shared_ptr<IXMLNode> TStoredDocumentRows::Properties() {
  if (!properties_) properties_ = Root ? Root->FindChildNode(QStringLiteral("InvoiceProperties")) : nullptr;
  return *properties_;
}

std::shared_ptr<IXMLNode> TStoredDocumentRows::HeaderElement(const QString& Name) {
  const auto it = header_.find(Name);
  if (it != header_.end()) return it->second;
  const std::shared_ptr<IXMLNode> properties = Properties();
  return header_.emplace(Name, properties ? properties->FindChildNode(Name) : nullptr).first->second;
}

QString TStoredDocumentRows::HeaderText(const QString& Name) {
  const std::shared_ptr<IXMLNode> element = HeaderElement(Name);
  return element ? element->Text() : QString();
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

bool HasChildElement(const std::shared_ptr<IXMLNode>& Node, const char* Name) {
  return Node && Node->FindChildNode(QString::fromLatin1(Name)) != nullptr;
}

TDateTime YearMonthDayDate(const QString& Text) {
  const QStringList parts = Text.trimmed().split(u'-');
  bool ok[3] = {false, false, false};
  if (parts.size() == 3) {
    const int y = parts[0].toInt(&ok[0]), m = parts[1].toInt(&ok[1]), d = parts[2].toInt(&ok[2]);
    TDateTime value = 0;
    if (ok[0] && ok[1] && ok[2] && TryEncodeDate(y, m, d, value)) return value;
  }
  throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
}

void AddTextWhenGiven(TInsertQuery& Insert, const std::shared_ptr<IXMLNode>& Node, const char* Element, const char* Column,
                      bool National) {
  const QString text = ChildElementText(Node, QString::fromLatin1(Element));
  if (text.isEmpty()) return;
  if (National) {
    Insert.AddUnicodeStringField(QString::fromLatin1(Column), text);
  } else {
    Insert.AddStringField(QString::fromLatin1(Column), text);
  }
}
