#pragma once
// The import of a generic-data file: an XML document whose root element names the warehouse
// table that receives it, each child of the root one row, each child of a row one column (the
// element name is the column name in upper case, its text the value). Only the general-ledger
// tables that generic-data files feed may be written.

#include "platform/ado.h"

#include <QString>

#include <map>

class TDomDocument;
class TEngineWarehouseDataModule;

class TGenericDataImport {
 public:
  explicit TGenericDataImport(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The tables a generic-data file may write.
  static bool IsGenericDataTable(const QString& TableName);
  // Records the number of rows found on the collection document, then inserts every row that
  // has columns and records how many it wrote, in one transaction. A table outside the list, a
  // column the table lacks and a value that does not convert raise with the line of the file;
  // nothing of the file is written then.
  void StoreGenericXML(const TDomDocument& XMLFile, int ParentDocID);
  // The table's columns by their upper-case names with the kind of value each holds; empty
  // when the table does not exist.
  void GetFieldTypes(const QString& TableName, std::map<QString, TADOColumnKind>& aList);

 private:
  TEngineWarehouseDataModule& Module;
};
