/*
 * Checks a document against the XML schema in two strengths that share one preparation step.
 * PrepareDocument hands both a DOM with the reporter completed, rebinding the document first if
 * anything was added, so the text that is checked and the document agree. The full check then uses
 * the schema file as it stands and records its findings on the document; the light one validates
 * against text rewritten by LightSchemaText and hands its message to the caller. In both,
 * exceptions from preparing or validating end in the catch block and become a result saying the
 * check could not run.
 */
#include "document_processing/autofill/schema_checks.h"

#include "foundation/error_codes.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "document_processing/autofill/reporter_data.h"
#include "reporting_document/binding/light_schema.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"
#include "warehouse/store/store_support.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// Opens the message for a document the schema rejected; kUnableToValidate opens the one for a
// check that broke off with an exception, so the two outcomes stay distinguishable.
const QString kNotValidated = QStringLiteral("XML reporting document was not validated.");
const QString kUnableToValidate = QStringLiteral("Unable to validate XML document.");
const QString kNoSchema = QStringLiteral("No schema to check.");
const QString kLatin1Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

QString SchemaFileName() { return ProgramFolder() + QStringLiteral("ReportingDocument.xsd"); }

// The document's XML in a DOM of its own, its reporter completed. When the reporter was
// completed the document is bound again from that DOM (with the Latin-1 declaration unless
// KeepDeclaration finds one in the text), and the DOM is reloaded from the new binding.
// Engine code writes numbers with "." already, so the text needs no change of separators.
TDomDocument PrepareDocument(TReportingDocument& Document, bool KeepDeclaration) {
  const auto root = Document.GetInterface();
  // Both callers call this inside their try block, so an unloaded document is reported as one that
  // could not be validated.
  if (!root) throw Exception(QStringLiteral("The document is not loaded"));
  TDomDocument dom;
  if (!dom.LoadXml(root->OwnerDocument()->XML())) throw EDomError(dom.ParseError());
  // With nothing to add, the document keeps its present binding and the costlier second round of
  // binding and loading is skipped.
  if (!AddMissingReporterData(dom)) return dom;
  QString text = dom.DocumentElement().Xml();
  if (!KeepDeclaration || !text.contains(QLatin1String("encoding="))) text = kLatin1Declaration + text;
  const auto bound = ReportingDocumentFromXMLText(text);
  bound->OwnerDocument()->DOMDocument().SetEncoding(QStringLiteral("ISO-8859-1"));
  Document.SetInterface(bound);
  TDomDocument again;
  if (!again.LoadXml(bound->OwnerDocument()->XML())) throw EDomError(again.ParseError());
  return again;
}

}  // namespace

void SchemaValidation(TReportingDocument& Document, TLog* Log) {
  if (StoreSetting(rsDoXMLSchemaValidation) != QLatin1String("1") || !Log) return;
  const QString schemaFile = SchemaFileName();
  if (!QFileInfo::exists(schemaFile)) {
    AddError(Document, Log, etNoType, QString(), QString(),
             QStringLiteral("%1 (File not found \"%2\")").arg(kNoSchema, schemaFile), etWarning, kNoSchema);
    return;
  }
  QString failure;
  try {
    TDomDocument dom = PrepareDocument(Document, false);
    TDomSchemaCache schemas;
    schemas.Add(QString(), schemaFile);
    dom.SetSchemas(schemas);
    const TDomParseError result = dom.Validate();
    // Out of memory comes back as a result, not as an exception. Raising it here, ahead of the
    // ErrorCode test, brings it to PassOnResourceFailure in the catch block instead of recording
    // the document as invalid.
    if (result.OutOfMemory()) throw EDomError(result);
    if (result.ErrorCode != 0) {
      AddError(Document, Log, etNoType, QString(), QString(), QStringLiteral("%1 %2").arg(kNotValidated, result.Reason),
               etError, kNotValidated);
    }
    // Ends a completed check, valid or not; the AddError after the catch block is for a check that
    // broke off.
    return;
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    failure = ExceptionMessage(e);
  }
  // A document whose check could not run is not known to be valid: it fails.
  AddError(Document, Log, etNoType, QString(), QString(), QStringLiteral("%1 %2").arg(kUnableToValidate, failure),
           etError, kUnableToValidate);
}

bool SchemaValidationLight(TReportingDocument& Document, QString& outMessage, bool& IsError) {
  outMessage.clear();
  IsError = false;
  const QString schemaFile = SchemaFileName();
  if (!QFileInfo::exists(schemaFile)) {
    outMessage = QStringLiteral("No schema to check");
    return false;
  }
  try {
    TDomDocument dom = PrepareDocument(Document, true);
    QFile file(schemaFile);
    // A failed open is reported by return value. Raising it keeps an empty text from being taken
    // for the schema.
    if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot read the file \"%1\"").arg(schemaFile));
    TDomSchemaCache schemas;
    schemas.AddFromText(QString(), LightSchemaText(QString::fromUtf8(file.readAll())).toUtf8());
    dom.SetSchemas(schemas);
    const TDomParseError result = dom.Validate();
    if (result.OutOfMemory()) throw EDomError(result);
    if (result.ErrorCode != 0) {
      outMessage = kNotValidated + QLatin1Char(' ') + result.Reason;
      IsError = true;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    PassOnResourceFailure(e);
    outMessage = kUnableToValidate + QLatin1Char(' ') + ExceptionMessage(e);
    IsError = false;
    return false;
  }
}
