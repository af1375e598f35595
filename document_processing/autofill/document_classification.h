#pragma once
// What kind of reporting document a document is, before it is validated and filled: a plain
// invoice that still needs its reporting lines, a document whose reporting lines were made
// elsewhere, a statistical-only document, an SAP clearing document or one that cannot be
// processed. Also whether a country the filled document reports to is on hold, and the purchase
// and sales countries that the flows of its VAT codes give.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "platform/xml_dom.h"

#include <QStringList>

#include <vector>

class TEngineWarehouseDataModule;
class TReportingDocument;

// Sets the document's ReportingDocumentType from the bound document. An unreadable DocumentType
// of an SAP document becomes 70 (and an empty CustomerID takes the SupplierID).
void DetermineDocumentType(TReportingDocument& Document);
// True when a reporting country of the filled document is on hold at its transaction date;
// then the latest hold date and its country. aCountry is laNoCountry otherwise. A document that
// has not been filled, or names no reporting country, is never on hold.
bool CheckIfAReportingCountryIsOnHold(TReportingDocument& Document, TEngineWarehouseDataModule& DataModule,
                                      TDateTime& MaxHoldDate, TCountry& aCountry);
// Adds the text of each node that is not blank and not yet in the list (ignoring case).
void CollectNodeTexts(QStringList& List, const std::vector<TDomNode>& Nodes);
// The sales and purchase countries of the company's combinations for the document's VAT codes;
// a line's OtherTaxCountry gives the other side at once. False unless both sides were found.
bool GetPurchaseAndSaleCountries(int UserID, const TDomDocument& XMLDoc, TCountry& SaleCountry,
                                 TCountry& PurchaseCountry, TEngineWarehouseDataModule& DataModule);
