#pragma once
// Checks that the Intrastat and the Extrastat detail checks share: the record of a sign
// conflict between a detail's quantities and values, and the weight with its unit, converted
// into kilograms.

#include "foundation/error_codes.h"

#include <QString>

#include <memory>

class TLog;
class TReportingDocument;
class IXMLNode;

// Records the answer of the detail-sign check (-1 and -2 as errors, -3 as a warning; 0 records
// nothing) with the error type and tag given.
void RecordDetailSigns(TReportingDocument& Document, TLog* Log, int Signs, TErrorType ErrorType, const QString& Tag);

// Records a Unit1 that is none of KG, TON, TO, G, LB (blanks and letter case aside); a
// missing Unit1 counts as an empty one.
void CheckWeightUnit(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Detail);

// Expresses Quantity1 in kilograms by its Unit1 (TON and TO times 1000, G divided by 1000, LB
// times 0.45359237); nothing happens without a Unit1 value or a Quantity1 element. Unit1 is
// not changed. Raises EConvertError for a quantity that is no number.
void ConvertWeightToKilograms(const std::shared_ptr<IXMLNode>& Detail);
