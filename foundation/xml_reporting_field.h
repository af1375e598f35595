#pragma once
// One kind of field of a reporting document's transaction, statistics or invoice data: its
// value type, its element name, the validation error a bad value produces, and the check
// and conversion of the field's text into the value the engine works with.

#include "foundation/constants.h"
#include "foundation/error_codes.h"

#include <QString>
#include <QVariant>

class TXMLReportingField {
 public:
  explicit TXMLReportingField(TXMLField xmlField) : fieldValue_(xmlField) {}

  TXMLField FieldValue() const { return fieldValue_; }
  void SetFieldValue(TXMLField value) { fieldValue_ = value; }

  // The element name: the field's name without "xf".
  QString GetXMLTagName() const;
  TXMLFieldType GetFieldType() const;
  TErrorType GetErrorType() const;
  // Checks and converts the text. Parameter1 is the year for an Intrastat code and the
  // country ordinal for regions, harbours and airports; Parameter2 = 1 selects a harbour.
  // Raises EConversionException for a bad value.
  QVariant ConvertField(const QString& value, int parameter1, int parameter2) const;

 private:
  TXMLField fieldValue_;
};
