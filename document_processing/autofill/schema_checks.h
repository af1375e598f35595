#pragma once
// The checks of a reporting document against the schema of its format, "ReportingDocument.xsd"
// in the program folder: the full check that validation runs under its setting, and a lighter
// one against a relaxed copy of the schema (no length limits of anonymous simple types, any text
// as exchange-rate date). Both first complete the document's reporter, and that change stays in
// the document whatever the outcome.

#include <QString>

class TLog;
class TReportingDocument;

// With rsDoXMLSchemaValidation "1": records a missing schema as a warning, and a document that
// is not valid, or that cannot be validated at all, as an error that fails it.
void SchemaValidation(TReportingDocument& Document, TLog* Log);
// True when the document is valid against the relaxed schema; otherwise outMessage says why and
// IsError is true only for a document that is not valid. The relaxed schema is made in memory
// for each call: no file is shared between runs.
bool SchemaValidationLight(TReportingDocument& Document, QString& outMessage, bool& IsError);
