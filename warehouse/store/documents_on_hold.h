#pragma once
// Documents on hold: while a country is on hold from a date (the master data's countries on
// hold), documents that report it with a transaction date from that day on wait with their XML
// in DocumentsOnHold, and go back into the database inbox once the hold of their country no
// longer covers them. The question whether a document's countries are on hold, parking a
// document, collecting and releasing held documents, and the look-ups and overview of them.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/warehouse_rows.h"
#include "platform/ado.h"
#include "warehouse/store/numbered_lines.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TReportingDocument;

using TDocumentOnHoldList = std::vector<std::unique_ptr<TDocumentOnHold>>;

class TDocumentsOnHold {
 public:
  explicit TDocumentsOnHold(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // True when a country of the list (codes in any form: ISO, reporting code "E1", ...) is on
  // hold on the date; then the latest hold date that applies and that hold's country (aCountry
  // is left as it was otherwise).
  bool IsOneOfCountriesOnHold(TDateTime Date, const QStringList& CountryList, TDateTime& MaximumHoldDate,
                              TCountry& aCountry);
  // Parks the document (its XML as loaded, a statement parameter) until MaxHoldDate and removes
  // its earlier error rows of the book year, in one transaction. A failure is recorded as an
  // error row of the document and answered by false.
  bool PutDocumentOnHold(TReportingDocument& RepDoc, TDateTime MaxHoldDate, TCountry aCountry);
  // The first 1000 held documents whose hold has passed (all with ForceAllDocuments): name,
  // XML, collection document and reporter ID, each line with the row's ID (the collection
  // document's ID in ParentFileIDs). The lists are cleared first; a null list does nothing.
  void CollectDocumentsOnHold(TNumberedLines* Filenames, TNumberedLines* XMLData, TNumberedLines* ParentFileIDs,
                              TNumberedLines* ReporterNames, bool ForceAllDocuments);
  // Moves every held document without a country, or whose country's hold no longer covers its
  // transaction date, into the inbox; all or nothing, in one transaction (joined when the caller
  // has one). A document whose queue insert fails stays held.
  void Move_DocumentsOnHold_To_Inbox();
  bool DeleteDocumentOnHold(int ID);
  // The country's hold date, 0 when it is not on hold.
  TDateTime GetOnHoldDateForCountry(TCountry Country);
  int GetNumberOfDocumentsOnHold();
  bool DocumentsOnHoldFound();
  // Appends per company with held documents: ID,"code","name",count.
  void GetDocumentsOnHoldOverview(QStringList& Result);
  // Appends the invoice numbers of the company's held documents, in order.
  void GetDocumentsOnHoldForCompany(int CompanyID, QStringList& InvoiceNrs);
  // Clears the list and adds the held document of that ID; false without a list.
  bool GetDocumentOnHoldFromID(int ID, TDocumentOnHoldList* ObjectsList, bool IncludeXML);
  void AddDataSetFieldsToTDocumentOnHoldObject(const TADOQuery& dataSetToUse, TDocumentOnHold& DocOnHold,
                                               bool IncludeXML);

 private:
  TEngineWarehouseDataModule& Module;
};
