/*
 * Judges the quantities and the weight unit of one return detail for the detail checks that call
 * it. The sign record and the unit check only write to the error recording, while the conversion
 * changes Quantity1 in the XML. The conversion leaves Unit1 as it is, so it must run once per
 * detail and before a caller overwrites the unit.
 */
#include "document_processing/validation/intrastat_detail_quantities.h"

#include "foundation/number_utils.h"
#include "reporting_document/binding/xml_number_text.h"
#include "document_processing/validation/document_nodes.h"
#include "document_processing/validation/error_recording.h"

void RecordDetailSigns(TReportingDocument& Document, TLog* Log, int Signs, TErrorType ErrorType, const QString& Tag) {
  switch (Signs) {
    case -1:
      AddError(Document, Log, ErrorType, Tag, QString(),
               QStringLiteral("\"Quantity1\" and \"Quantity2\" have unequal signs"), etError,
               QStringLiteral("Signs of quantities are unequal"));
      break;
    case -2:
      AddError(Document, Log, ErrorType, Tag, QString(),
               QStringLiteral("Values (CommercialValues and StatisticalValues) have unequal signs"), etError,
               QStringLiteral("Signs of value fields are unequal"));
      break;
    case -3:
      AddError(Document, Log, ErrorType, Tag, QString(),
               QStringLiteral("Quantities (Quantity1, Quantity2) and values (CommercialValues, StatisticalValues) "
                              "have unequal signs"),
               etWarning, QStringLiteral("Signs of quantities and values are unequal"));
      break;
    default:
      break;
  }
}

void CheckWeightUnit(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Detail) {
  const QString unit = ChildText(Detail, QStringLiteral("Unit1"));
  // Blanks and letter case are dropped for the comparison only, so " Ton " passes, while a wrong
  // unit is recorded as it was delivered.
  const QString normal = unit.trimmed().toUpper();
  if (normal != QLatin1String("KG") && normal != QLatin1String("TON") && normal != QLatin1String("G") &&
      normal != QLatin1String("LB") && normal != QLatin1String("TO"))
    AddError(Document, Log, etUNIT1, QString(), unit, QStringLiteral("Unit 1 should be \"kg\" or \"ton\"."), etError,
             QString());
}

void ConvertWeightToKilograms(const std::shared_ptr<IXMLNode>& Detail) {
  // The unit is compared as the check above reads it, so that a unit that passes the check
  // never leaves its quantity unconverted.
  const QString unit = ChildText(Detail, QStringLiteral("Unit1")).trimmed().toUpper();
  const auto quantity = Detail->FindChildNode(QStringLiteral("Quantity1"));
  if (unit.isEmpty() || !quantity) return;
  const bool tons = unit == QLatin1String("TON") || unit == QLatin1String("TO");
  const bool grams = unit == QLatin1String("G");
  const bool pounds = unit == QLatin1String("LB");
  // Kilograms and unknown units leave here before the quantity is read, so a text that is no
  // number raises nothing for them.
  if (!tons && !grams && !pounds) return;
  const double value = StrToFloatLenient(quantity->Text());
  // 2.5 TON becomes 2500, 500 G becomes 0.5 and 10 LB becomes 4.5359237. A second call with the
  // same unit would apply the factor again.
  quantity->SetText(FloatToXMLText(tons ? value * 1000 : grams ? value / 1000 : value * 0.45359237));
}
