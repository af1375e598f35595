/*
 * Wraps ReadField so that callers get a plain value back instead of an output argument. The
 * ordinal, number and text readers go through ReadFieldValue and turn its invalid result into 0 or
 * an empty text, so their results alone do not tell a failed read from a real zero or blank.
 */
#include "document_processing/validation/field_values.h"

#include "document_processing/validation/field_reading.h"

QVariant ReadFieldValue(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                        TLog* Log, const QString& Context, int Parameter1, int Parameter2) {
  // Starts invalid and is left so by a failed read, which is what the typed readers test with
  // isValid.
  QVariant value;
  ReadField(Document, Field, Parent, Log, Context, Parameter1, Parameter2, value);
  return value;
}

int ReadFieldOrdinal(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent, TLog* Log,
                     const QString& Context, int Parameter1, int Parameter2) {
  const QVariant value = ReadFieldValue(Document, Field, Parent, Log, Context, Parameter1, Parameter2);
  return value.isValid() ? value.toInt() : 0;
}

double ReadFieldNumber(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                       TLog* Log, const QString& Context, int Parameter1, int Parameter2) {
  const QVariant value = ReadFieldValue(Document, Field, Parent, Log, Context, Parameter1, Parameter2);
  return value.isValid() ? value.toDouble() : 0.0;
}

QString ReadFieldText(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                      TLog* Log, const QString& Context, int Parameter1, int Parameter2) {
  const QVariant value = ReadFieldValue(Document, Field, Parent, Log, Context, Parameter1, Parameter2);
  return value.isValid() ? value.toString() : QString();
}
