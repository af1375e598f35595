#pragma once
// The checks of one Intrastat return of a reporting document before the document is stored:
// the nature of transaction against the reporting country, the French regime, periods already
// closed, the countries of dispatch and arrival, the value sets in the country's currency, the
// checks of every detail, and the partners' VAT numbers where the country asks for them.
// Corrections are written into the document and logged as changes validation made.

#include "foundation/currency.h"
#include "document_processing/validation/statistical_value_sets.h"

#include <memory>
#include <vector>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;
class IXMLReportingDocument;

// What the returns of one document, checked one after the other, read of the document as a whole:
// its Intrastat data, the currencies of its first three value sets and its invoice lines, read
// once from the binding they stand in. A check that binds the document anew (to bring the value
// sets into a return's currency) makes the next return read them from the new binding.
struct TIntrastatReturnReads {
  std::shared_ptr<IXMLReportingDocument> Root;  // kept, so that no later binding takes its place
  std::shared_ptr<IXMLNode> DocumentData;
  std::vector<std::shared_ptr<IXMLNode>> Lines;
  TValueSetCurrencies ValueSets;
};

// Index counts the document's Intrastat returns from 1. Raises for a closed period, a partner
// country that is the reporting country or no member state, a currency that no set has and no
// rate reaches, and the fatal findings of the detail checks; the validation driver records
// what is raised and checks no further Intrastat return of the document.
// Reads, when given, are those of the returns of the document checked before this one.
void ValidateIntrastatReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& IntrastatReturn,
                             int Index, TEngineWarehouseDataModule* DataModuleToUse,
                             TIntrastatReturnReads* Reads = nullptr);
