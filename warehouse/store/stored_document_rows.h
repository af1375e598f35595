#pragma once
// What the row writers of one stored document share while the store writes it: the document
// and its bound XML, the keys of the rows written so far (document, invoice header, invoice
// lines and their Intrastat lines), the parties' company IDs and VAT numbers, the correction
// data, the text of the last statement and the tag at fault, the scanned files to remove once
// the document is committed, and the one way every row is inserted and its new ID read.

#include "foundation/date_time.h"
#include "platform/exception.h"
#include "reporting_document/binding/reporting_document_binding.h"

#include <QString>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TEngineWarehouseDataModule;
class TInsertQuery;
class TQuery;
class TReportingDocument;
class TWarehouseQuery;

// An Intrastat Lines row written for an invoice line, with the IntrastatReturn element (its
// 0-based position among them) that the row was written for.
struct TInvoiceLineIntrastatRow {
  int ID = -1;
  int ReturnIndex = -1;
};

class TStoredDocumentRows {
 public:
  TStoredDocumentRows(TEngineWarehouseDataModule& Module, TReportingDocument& Document);

  // Runs the builder's statement on the query (formatted for the dialect when asked); the text
  // becomes the last statement first; the query is closed afterwards in every case.
  void Insert(const TQuery& Builder, TWarehouseQuery& Query, bool FormatForDialect = false);
  // The ID the database gave the row of the last insert on this connection (the table's name
  // serves the dialects whose identity is a sequence of the table).
  int ReadIdentity(const QString& TableName);
  // The ID of the invoice line at a 1-based position; -1 outside the lines.
  int InvoiceLineIDAt(int Position) const;
  // The ID of the invoice line that a reporting line names by the position that Position
  // reads (its ProducedByInvoiceItem); -1 when that cannot be read or names no line.
  int ProducingLineID(const std::function<int()>& Position) const;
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
  std::vector<TInvoiceLineIntrastatRow> InvoiceLineIntrastatRows;
  QString SupplierVATNumber;
  QString CustomerVATNumber;
  bool CorrectionFlag = false;
  TDateTime OriginalTransactionDate = 0;
  QString LastStatement;
  QString Tag;
  QString TagValue;
  // Files whose content is stored with the document: removed only after the commit.
  QStringList FilesToRemoveAfterCommit;

  // What the rows of every invoice line and reporting line take of the document as a whole, looked
  // up once, so that the work of a line does not grow with the number of lines the document holds:
  // the invoice properties and the first child element of each name there (null where there is
  // none; the header's elements stand before, between or after the lines), and its text ("" where
  // there is none). The store changes none of them.
  std::shared_ptr<IXMLNode> Properties();
  std::shared_ptr<IXMLNode> HeaderElement(const QString& Name);
  QString HeaderText(const QString& Name);
  // The IntrastatReturn elements (their 0-based positions) by the 1-based position of the invoice
  // line they name, with those that name none (they go with every line); read for the first line.
  struct TIntrastatReturnsByLine {
    std::map<int, std::vector<int>> Named;
    std::vector<int> NamingNone;
  };
  std::optional<TIntrastatReturnsByLine> IntrastatReturnsByLine;

 private:
  std::optional<std::shared_ptr<IXMLNode>> properties_;
  std::map<QString, std::shared_ptr<IXMLNode>> header_;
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
// Whether the node has a child element of that name.
bool HasChildElement(const std::shared_ptr<IXMLNode>& Node, const char* Name);
// The value a typed getter of the binding reads from a child element, or Fallback when the
// element is missing or its text cannot be read as the getter's type.
template <class F>
auto ChildValueOr(const std::shared_ptr<IXMLNode>& Node, const char* Name, F Read, decltype(Read()) Fallback)
    -> decltype(Read()) {
  if (!HasChildElement(Node, Name)) return Fallback;
  try {
    return Read();
  } catch (const Exception&) {
    return Fallback;
  }
}
// A number child read as the binding reads numbers: 0 when the element is missing; a text
// that is no number raises the binding's conversion error.
template <class F>
double ChildNumber(const std::shared_ptr<IXMLNode>& Node, const char* Name, F Read) {
  return HasChildElement(Node, Name) ? Read() : 0.0;
}
// Adds the element's text as a column (national text unless National is false) when the text
// is not empty.
void AddTextWhenGiven(TInsertQuery& Insert, const std::shared_ptr<IXMLNode>& Node, const char* Element, const char* Column,
                      bool National = true);
// A date written as year, month and day separated by "-" (one or two digits for month and
// day); any other text raises the platform's date conversion error.
TDateTime YearMonthDayDate(const QString& Text);
