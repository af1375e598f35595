/*
 * Imports an XML file whose root element names a warehouse table, whose child elements are rows
 * and whose grandchildren are column values. The table is checked against a fixed list and its
 * column kinds are read from the database before any value is converted. All insert statements are
 * then built in memory, and only afterwards are they run in one transaction. The parent document
 * records how many rows were found and how many were processed.
 */
#include "warehouse/imports/generic_data_import.h"

#include "foundation/date_utils.h"
#include "foundation/number_utils.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/collection_documents.h"

namespace {

// "Line n: " before a message, when the element's line is known.
QString AtLine(const TDomNode& Node, const QString& Message) {
  const int line = Node.LineNumber();
  return line > 0 ? QStringLiteral("Line %1: ").arg(line) + Message : Message;
}

}  // namespace

// The table name comes from the file itself, so this list limits what an import can write to. The
// comparison respects case: "gllines" is refused.
bool TGenericDataImport::IsGenericDataTable(const QString& TableName) {
  return TableName == QLatin1String("GLLines") || TableName == QLatin1String("GLBalances");
}

// Keys are stored in upper case and StoreGenericXML looks names up as the file spells them, so
// column elements have to be in upper case to be found.
void TGenericDataImport::GetFieldTypes(const QString& TableName, std::map<QString, TADOColumnKind>& aList) {
  aList.clear();
  for (const TADOColumn& column : Module.EngineWarehouseConnection().TableColumns(TableName))
    aList[column.Name.toUpper()] = column.Kind;
}

void TGenericDataImport::StoreGenericXML(const TDomDocument& XMLFile, int ParentDocID) {
  // The last child is taken because a declaration or comments may stand before the root element.
  const TDomNode root = XMLFile.LastChild();
  if (root.IsNull() || root.NodeType() != TDomNodeType::Element)
    throw Exception(QStringLiteral("The generic data file has no root element"));
  const QString table = root.NodeName();
  if (!IsGenericDataTable(table))
    throw Exception(AtLine(root, QStringLiteral("Generic data cannot be written into table \"%1\"").arg(table)));
  // Text between the elements, such as line breaks, is left out here and does not count as a row.
  std::vector<TDomNode> rows;
  for (const TDomNode& row : root.ChildNodes())
    if (row.NodeType() == TDomNodeType::Element) rows.push_back(row);

  std::map<QString, TADOColumnKind> types;
  GetFieldTypes(table, types);
  // No columns at all is taken to mean that the table does not exist.
  if (types.empty()) throw Exception(QStringLiteral("The warehouse has no table \"%1\"").arg(table));

  // Every row is converted before anything is written, so that a bad value leaves no trace.
  const TDatabaseType db = Module.GetDatabaseType();
  std::vector<QString> inserts;
  for (const TDomNode& row : rows) {
    TInsertQuery insert(table, db);
    bool hasColumns = false;
    for (const TDomNode& column : row.ChildNodes()) {
      if (column.NodeType() != TDomNodeType::Element) continue;
      const QString name = column.NodeName();
      const auto type = types.find(name);
      if (type == types.end())
        throw Exception(AtLine(column, QStringLiteral("The table \"%1\" has no column \"%2\"").arg(table, name)));
      const QString text = column.Text();
      try {
        switch (type->second) {
          case TADOColumnKind::Text: insert.AddUnicodeStringField(name, text); break;
          case TADOColumnKind::Integer: insert.AddIntegerField(name, StrToInt(text)); break;
          case TADOColumnKind::Float: insert.AddDoubleField(name, StrToFloatLenient(text), 6); break;
          case TADOColumnKind::Date: insert.AddDateField(name, ParseISOOrDottedDate(text)); break;
          // This continue belongs to the column loop, so it also skips hasColumns: a row with
          // nothing but such columns produces no insert.
          case TADOColumnKind::Other: continue;  // a type generic data does not write
        }
      } catch (const Exception& e) {
        // Thrown again with the line and column name in front, as the conversion error alone does
        // not say where the value stands.
        throw Exception(AtLine(column, QStringLiteral("Column \"%1\": ").arg(name) + e.Message()));
      }
      hasColumns = true;
    }
    // A row without any usable column is dropped without an error. Of three rows with one empty, 3
    // are recorded as found and 2 as processed.
    if (hasColumns) inserts.push_back(insert.GetQueryText());
  }

  TCollectionDocuments collections(Module);
  // Written before the transaction starts, so the number of rows found does not depend on whether
  // the inserts succeed.
  collections.SetParentFilesXFound(ParentDocID, static_cast<int>(rows.size()));
  TWarehouseTransaction transaction(Module);
  for (const QString& insert : inserts) Module.ExecuteQuery(insert);
  // Written inside the transaction, so the processed count is committed together with the rows it
  // counts.
  collections.SetParentFilesXProcessed(ParentDocID, static_cast<int>(inserts.size()));
  transaction.Commit();
}
