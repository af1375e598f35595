#pragma once
// The checks of a document's VAT-return box lines and of its VAT-ledger lines: a box line needs
// a valid box type; a ledger needs a counterparty the warehouse knows (unless the document
// carries the party's data) and, by the ledger's country, the invoice data that country's
// ledger reports.

#include <memory>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;

// Reads the box type of one VATReturn element; a missing or invalid one is recorded.
void ValidateVATReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& VATReturn);

// Checks one Ledger element. Raises "Unknown customer for sales ledger." (or "… purchase
// ledger.") when the counterparty is neither given nor known to the warehouse.
void ValidateLedger(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Ledger,
                    TEngineWarehouseDataModule* DataModuleToUse);
