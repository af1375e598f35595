#pragma once
// The checks of a document's VAT-return box lines and of its VAT-ledger lines: a box line needs
// a valid box type; a ledger needs a counterparty the warehouse knows (unless the document
// carries the party's data) and, by the ledger's country, the invoice data that country's
// ledger reports.

#include <memory>
#include <set>
#include <tuple>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;

// Reads the box type of one VATReturn element; a missing or invalid one is recorded.
void ValidateVATReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& VATReturn);

// What the ledgers of one document, checked one after the other, have read of its invoice lines:
// the countries and sides whose reads of every line found a valid value. Such a read leaves the
// line as it is and finds the same again, so a later ledger of that country and side need not
// make them anew; a read that recorded a finding is made again by every ledger, as it records
// again.
struct TLedgerLineReads {
  std::set<std::tuple<int, bool, bool>> Clean;
};

// Checks one Ledger element. Raises "Unknown customer for sales ledger." (or "… purchase
// ledger.") when the counterparty is neither given nor known to the warehouse. Reads, when given,
// are those of the ledgers checked before this one in the same list.
void ValidateLedger(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Ledger,
                    TEngineWarehouseDataModule* DataModuleToUse, TLedgerLineReads* Reads = nullptr);
