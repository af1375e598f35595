#pragma once
// The Slovak VAT book's demands on a reporting document: quantity, unit and item identifier on
// outgoing domestic reverse-charge lines, a document indicator on both sides, and a reference
// to the original invoice on corrective documents. Missing elements are added to the
// document's original text, so that they show when the document is corrected.

#include <QString>

#include <bitset>
#include <memory>

class TLog;
class TReportingDocument;
class IXMLNode;

// Checks every invoice line whose main transaction lies in Slovakia. An element that cannot
// be read raises and ends the check; what was found missing before is still recorded.
void ValidateSKVATBook(TReportingDocument& Document, TLog* Log);

// Makes sure InvoiceProperties has a document indicator (the setting's default when missing)
// and records Message when it is not one of Allowed.
void CheckVATBookDocumentIndicator(TReportingDocument& Document, const std::shared_ptr<IXMLNode>& InvoiceProperties,
                                   const QString& Message, TLog* Log, const std::bitset<256>& Allowed);
