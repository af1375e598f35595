#pragma once
// The checks of one Intrastat return of a reporting document before the document is stored:
// the nature of transaction against the reporting country, the French regime, periods already
// closed, the countries of dispatch and arrival, the value sets in the country's currency, the
// checks of every detail, and the partners' VAT numbers where the country asks for them.
// Corrections are written into the document and logged as changes validation made.

#include <memory>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;

// Index counts the document's Intrastat returns from 1. Raises for a closed period, a partner
// country that is the reporting country or no member state, a currency that no set has and no
// rate reaches, and the fatal findings of the detail checks; the validation driver records
// what is raised and checks no further Intrastat return of the document.
void ValidateIntrastatReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& IntrastatReturn,
                             int Index, TEngineWarehouseDataModule* DataModuleToUse);
