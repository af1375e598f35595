#pragma once
// The XML text a stored document arrived in (its situation data), kept in its Documents row in
// the form the warehouse schema version selects: plain text from version 413 on, compressed
// UTF-16LE bytes before; older rows may hold compressed 8-bit text. With the list of a
// company's stored texts for a period, the schema version recorded with a document, and the
// invoice totals of stored documents.

#include "foundation/date_time.h"
#include "platform/ado.h"

#include <QString>
#include <QStringList>

#include <vector>

class TEngineWarehouseDataModule;

struct TTotalAmountRecord {
  int DocumentID = 0;
  double TotalAmountExclVAT = 0;
  double TotalAmountVAT = 0;
  double TotalAmountExclVAT2 = 0;
  double TotalAmountVAT2 = 0;
};
using TArrayTotalAmounts = std::vector<TTotalAmountRecord>;

class TStoredDocumentXML {
 public:
  explicit TStoredDocumentXML(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Writes the document's XML into its row; the text is handed to the database as a statement
  // parameter. Failures reach the caller.
  void SetSituationData(int DocID, const QString& DocXML);
  // The stored XML of the row; empty when the row is missing or nothing can be decoded.
  QString GetSituationData(int DocID);
  // The same for the current row of a dataset that has both situation-data columns.
  static QString GetSituationData(TADOQuery& aDataset);
  // The schema version the row was written under; -1 when there is no row.
  int GetDocumentsDatabaseVersion(int DocID);
  // One XML text per stored document of the company in the period (an undecodable one as an
  // empty line); the list is cleared first.
  void GetProcessedFilesXML(int UserID, TDateTime StartDate, TDateTime EndDate, QStringList& aList);
  // The summed invoice-line values per stored document of the company in the period.
  TArrayTotalAmounts GetTotalAmountsPerDocument(int UserID, TDateTime StartDate, TDateTime EndDate);
  // Replaces the totals of every invoice header of the document.
  void StoreNewTotalAmounts(int DocumentID, double TotExcl, double TotVat, double TotExcl2, double TotVAT2);

 private:
  TEngineWarehouseDataModule& Module;
};
