#pragma once
// Reading one typed field of a reporting document the way every check does: the child element
// named after the field below a node, a configured default for an empty element, the conversion
// of its text, and a missing or invalid value recorded in the same words, prefixed with the
// caller's context. When the document asks for alternatives, the user is offered a corrected
// value, the change is logged and the field is read again.

#include "foundation/constants.h"
#include "reporting_document/binding/xml_node.h"

#include <QString>
#include <QVariant>

#include <memory>

class TLog;
class TReportingDocument;

// Value receives the converted value; it stays as it was when nothing could be converted.
// Without a Log nothing is recorded. Exceptions other than conversion errors reach the caller.
void ReadField(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& ParentNode, TLog* Log,
               const QString& Context, int Parameter1, int Parameter2, QVariant& Value);
// Asks the user for a replacement of the invalid Value of the field's child element of
// ParentNode; true when a new value was written into the document.
bool AskAlternativeValue(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& ParentNode,
                         const QString& Value);
