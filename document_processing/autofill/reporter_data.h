#pragma once
// The reporter of a reporting document: a document that names no reporter takes one of its
// parties (the supplier of a sale, the customer of a purchase), the reporter's master data in a
// document becomes a warehouse company, and an unknown reporter code made of a known company's
// code, the division separator and a suffix creates that division.

#include "foundation/date_time.h"
#include "platform/xml_dom.h"

#include <QString>

#include <memory>

class IXMLNode;
class TEngineWarehouseDataModule;
class TLog;
class TReportingDocument;

// When the document has no ReporterID text: the party of its DocumentType (SupplierData for 0
// and 2, CustomerData for 1 and 3) with a country becomes ReporterData, a party with an empty
// country is removed, and the party's code becomes ReporterID, both as the first children of the
// root. True when it added either. A DocumentType that is no number raises.
bool AddMissingReporterData(TDomDocument& XMLDoc);
// Stores the reporter's data as a reporter company of the warehouse; always true, failures raise.
bool StoreReporterCompany(const std::shared_ptr<IXMLNode>& ReporterData, TEngineWarehouseDataModule& DataModule,
                          TDateTime Date);
// With division auto-creation on: the division of an unknown code "<company><separator><suffix>"
// of a known company is created as a copy of that company, linked to it and given its VAT
// numbers. True when it was created; an unknown company or company data that cannot be saved is
// a finding of the document.
bool AutoCreateDivision(TReportingDocument& Document, const QString& ReporterCode,
                        TEngineWarehouseDataModule& DataModule, TLog* Log, TDateTime Date);
