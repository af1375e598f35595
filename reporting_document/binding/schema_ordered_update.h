#pragma once
// Writing one field of a record element of a reporting document so that the document keeps the
// element order of the reporting-document schema: a missing field element is inserted before
// the first existing child that the schema places after it. The schema is the loaded
// "ReportingDocument.xsd" as a DOM document.

#include "foundation/constants.h"
#include "platform/xml_dom.h"
#include "reporting_document/binding/xml_node.h"

#include <QString>
#include <QVariant>

#include <memory>

// Writes Value when it differs from the field's current text (compared upper-cased) and tells
// whether it wrote: a missing element that could not be created is no change. An additional
// description that is not empty is never replaced.
bool UpdateXMLFieldValue(TXMLField Field, const std::shared_ptr<IXMLNode>& RecordNode, const QVariant& Value,
                         const TDomDocument& Schema);

// Writes Value into the field's element, creating the element at its schema position when the
// record lacks it, and tells whether it wrote. A field the schema does not know below the
// record's type is not written.
bool SetXMLFieldValue(TXMLField Field, const std::shared_ptr<IXMLNode>& RecordNode, const QVariant& Value,
                      const TDomDocument& Schema);

// The first node below Node (depth first, text nodes skipped) whose "name" attribute is Name;
// null when none is.
TDomNode FindSchemaElementByName(const QString& Name, const TDomNode& Node);

// The position of Element among its parent's child nodes (every node counts), found as the first
// sibling with the same XML text; -1 when not found.
int GetSchemaElementIndex(const TDomNode& Element);
