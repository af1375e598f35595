#pragma once
// The reporting-document XML binding: the entry points that load or create a reporting
// document and hand out its root node. The node interfaces (IXMLReportingDocument and every
// element type below it, IXMLCompanyData for company-data documents) are generated from the
// property tables; the number conversion shared by every number property is XMLTextToFloat.

#include "reporting_document/binding/reporting_document_nodes.h"
#include "reporting_document/binding/xml_number_text.h"

#include <QString>

#include <memory>

// Reads and parses the file and returns its root element bound as the reporting-document root;
// Text, when given, gets the file's characters as the parser decoded them (the file is read once).
// A missing, unreadable or malformed file raises the parser's error (EDOMParseError); a root
// element of another name raises "Interface not supported".
std::shared_ptr<IXMLReportingDocument> LoadReportingDocument(const QString& FileName, QString* Text = nullptr);

// The root of a new, empty reporting document (declaration version "1.0", no encoding).
std::shared_ptr<IXMLReportingDocument> NewReportingDocument();
