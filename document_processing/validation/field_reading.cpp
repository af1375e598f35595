/*
 * Reads one typed field below a node by converting its text, and repairs it where it can.
 * ReadField fills an empty element from the configured default, converts the text and, when
 * conversion fails, lets AskAlternativeValue put a user's answer into the document before it reads
 * again. The document itself carries the value from one attempt to the next, so defaults and
 * answers stay in it afterwards.
 */
#include "document_processing/validation/field_reading.h"

#include "foundation/reporting_settings.h"
#include "foundation/reporting_settings_catalogue.h"
#include "foundation/transaction_types.h"
#include "foundation/xml_reporting_field.h"
#include "platform/user_interface.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/error_recording.h"

namespace {

// The Intrastat check setting of a tag ("1" unless it is switched off).
QString CheckSetting(const QString& Tag) {
  TReportingSettings* settings = GlobalReportingSettings();
  return settings ? settings->GetIntrastatSetting(Tag, QStringLiteral("1")) : QStringLiteral("1");
}

// The default of an empty field: the setting rsUseDefault<field>, else the one stored under
// "Use Default <field>".
QString FieldDefault(TXMLField Field) {
  const QString name = XMLFieldToName(Field);
  const QString key = QStringLiteral("rsUseDefault") + name;
  // The catalogue is searched by key name without regard to case, and the first match decides,
  // even when its value is empty; the free-form key is read only when no catalogued setting has
  // the name.
  for (int i = 0; i < ReportingSettingCount; ++i) {
    const auto setting = static_cast<TReportingSetting>(i);
    if (GetReportingSettingKeyName(setting).compare(key, Qt::CaseInsensitive) == 0) return ReadGlobalReportingSetting(setting);
  }
  TReportingSettings* settings = GlobalReportingSettings();
  return settings ? settings->GetReportingSetting(QStringLiteral("Use Default ") + name, QString()) : QString();
}

}  // namespace

void ReadField(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& ParentNode, TLog* Log,
               const QString& Context, int Parameter1, int Parameter2, QVariant& Value) {
  const TXMLReportingField field(Field);
  const QString tag = field.GetXMLTagName();
  // Only text fields can be switched off: their raw text is taken without default, conversion or
  // error, and a missing element gives a valid empty text rather than leaving Value untouched.
  if (field.GetFieldType() == xtString && CheckSetting(tag) != QLatin1String("1")) {
    const auto element = ParentNode ? ParentNode->FindChildNode(tag) : nullptr;
    Value = element ? element->Text() : QString();
    return;
  }
  for (;;) {
    if (!ParentNode) {
      if (Log)
        AddError(Document, Log, field.GetErrorType(), QString(), QString(),
                 QStringLiteral("%1 - Missing required parent, for tag: %2").arg(Context, tag), etError, QString());
      return;
    }
    const auto element = ParentNode->FindChildNode(tag);
    if (!element) {
      if (Log)
        AddError(Document, Log, field.GetErrorType(), QString(), QString(),
                 QStringLiteral("%1 - Missing required tag: %2").arg(Context, tag), etError, QString());
      return;
    }
    // The default is written into the element, not only used for this read, and then goes through
    // the same conversion as a text that was there before.
    if (element->Text().isEmpty()) {
      const QString fallback = FieldDefault(Field);
      if (!fallback.isEmpty()) element->SetText(fallback);
    }
    const QString text = element->Text();
    try {
      Value = field.ConvertField(text, Parameter1, Parameter2);
      return;
    } catch (const EConversionException& e) {
      // True means the element now holds the answer, so the loop looks it up and converts it anew;
      // an answer that is invalid again leads to another question, until a value converts or none
      // is given.
      if (AskAlternativeValue(Document, Field, ParentNode, text)) continue;
      if (Log)
        AddError(Document, Log, field.GetErrorType(), QString(), text,
                 QStringLiteral("%1 - Invalid value (%2) for tag: %3 - Exception: %4").arg(Context, text, tag, e.Message()),
                 etError, QString());
      return;
    }
  }
}

bool AskAlternativeValue(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& ParentNode,
                         const QString& Value) {
  const TXMLReportingField field(Field);
  if (!Document.SearchForAlternatives() || field.GetFieldType() == xtComplex || !ParentNode) return false;
  const QString tag = field.GetXMLTagName();
  TInputQueryRequest request;
  request.Caption = QStringLiteral("Invalid value for: ") + tag;
  request.Prompt = QStringLiteral("Invalid or missing value for: ") + tag;
  request.Value = Value;
  QString answer = Value;
  if (!AskInputQuery(request, answer)) return false;
  QString reporter;
  Document.GetXMLReporterID(reporter);
  LogFieldChange(Document, Field, Value, answer, true, reporter, Document.GetTransactionDate());
  const auto element = ParentNode->FindChildNode(tag);
  if (!element) return false;
  element->SetText(answer);
  return true;
}
