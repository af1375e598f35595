#pragma once
// The refund rows of the stored documents read back for the refund claims: the RefundListing
// rows of a claim period (or of one document) as refund documents with their lines, grouped by
// consecutive equal document IDs, with the document's scanned attachment; and the countries to
// which a company can address claims.

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "platform/ado.h"

#include <QString>

#include <memory>
#include <vector>

class TEngineWarehouseDataModule;
class TRefundDocument;
class TRefundLine;

using TRefundDocumentList = std::vector<std::unique_ptr<TRefundDocument>>;

class TRefundQueries {
 public:
  explicit TRefundQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // Clears the collection and adds each country that the company and its divisions claimed
  // from (refund lines of documents dated within the dates for RefundCountry), except
  // RefundCountry itself.
  void GetRefundCountries(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry RefundCountry,
                          TCountryCollection& CountryList);
  // Clears the list and adds the refund documents of the company and its divisions dated within
  // the dates, of RefundCountry claiming from RefundReturnCountry, ordered by supplier name,
  // invoice date and document. A document with two matching attachments gives its lines twice.
  void GetRefundData(int UserID, TDateTime StartDate, TDateTime EndDate, TCountry RefundCountry,
                     TCountry RefundReturnCountry, TRefundDocumentList& resultObjectList);
  // The same for one stored document; nothing without a list.
  void GetRefundForDocument(int DocID, TRefundDocumentList* ReportingDocuments);

  static QString GetRefundSelectQuery();
  QString GetRefundFromQuery() const;
  // The current row into a document or a line, by column name; a missing column raises.
  static void AddDataSetFieldsToTRefundDocument(const TADOQuery& dataSetToUse, TRefundDocument& aRefundDocument);
  static void AddDataSetFieldsToRefundListingLine(const TADOQuery& dataSetToUse, TRefundLine& RefundListingLine);

 private:
  void ReadDocuments(const QString& Statement, TRefundDocumentList& List);

  TEngineWarehouseDataModule& Module;
};
