#pragma once
// What the row writers of one stored document share while the store writes it: the document
// and its bound XML, the keys of the rows written so far (document, invoice header, invoice
// lines), the parties' company IDs and VAT numbers, the correction data, the text of the last
// statement and the tag at fault, and the one way every row is inserted and its new ID read.

#include "foundation/date_time.h"
#include "reporting_document/binding/reporting_document_binding.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TInsertQuery;
class TReportingDocument;
class TWarehouseQuery;

class TStoredDocumentRows {
 public:
  TStoredDocumentRows(TEngineWarehouseDataModule& Module, TReportingDocument& Document);

  // Runs the builder's statement on the query (formatted for the dialect when asked); the text
  // becomes the last statement first; the query is closed afterwards in every case.
  void Insert(const TInsertQuery& Builder, TWarehouseQuery& Query, bool FormatForDialect = false);
  // The ID the database gave the row of the last insert on this connection (the table's name
  // serves the dialects whose identity is a sequence of the table).
  int ReadIdentity(const QString& TableName);
  // The ID of the invoice line at a 1-based position; -1 outside the lines.
  int InvoiceLineIDAt(int Position) const;
  // Refuses the document with the message, naming the element and value at fault.
  [[noreturn]] void Refuse(const QString& Message, const QString& FaultTag = QString(),
                           const QString& FaultTagValue = QString());

  TEngineWarehouseDataModule& Module;
  TReportingDocument& Document;
  std::shared_ptr<IXMLReportingDocument> Root;

  QString UUID;
  TDateTime TransactionDate = 0;
  QString ReporterCode;
  int UserID = -1;
  int SupplierCompanyID = -1;
  int CustomerCompanyID = -1;
  int ParentFileID = -1;
  int DocumentID = -1;
  int InvoicePropertiesID = -1;
  std::vector<int> InvoiceLineIDs;
  QString SupplierVATNumber;
  QString CustomerVATNumber;
  bool CorrectionFlag = false;
  TDateTime OriginalTransactionDate = 0;
  QString LastStatement;
  QString Tag;
  QString TagValue;
};

// Reading the bound document without adding what it lacks.
// The text of the first child element of that name; empty when there is none.
QString ChildElementText(const std::shared_ptr<IXMLNode>& Node, const QString& Name);
// The first child element of that name as its typed node; null when there is none.
template <class I>
std::shared_ptr<I> ChildElementAs(const std::shared_ptr<IXMLNode>& Node, const QString& Name) {
  if (!Node) return nullptr;
  return std::dynamic_pointer_cast<I>(Node->FindChildNode(Name));
}
