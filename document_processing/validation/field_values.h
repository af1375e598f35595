#pragma once
// The typed values that the topic validators read through the field reading, which records a
// missing or invalid field: a field that could not be converted gives the first enumerator, 0
// or an empty text, as the checks take it.

#include "foundation/constants.h"

#include <QString>
#include <QVariant>

#include <memory>

class TLog;
class TReportingDocument;
class IXMLNode;

// The converted value; invalid when nothing could be converted.
QVariant ReadFieldValue(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                        TLog* Log, const QString& Context, int Parameter1 = 0, int Parameter2 = 0);
// The ordinal of an enumerated field (a country, a transaction type, a mode of transport…).
int ReadFieldOrdinal(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                     TLog* Log, const QString& Context, int Parameter1 = 0, int Parameter2 = 0);
double ReadFieldNumber(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                       TLog* Log, const QString& Context, int Parameter1 = 0, int Parameter2 = 0);
QString ReadFieldText(TReportingDocument& Document, TXMLField Field, const std::shared_ptr<IXMLNode>& Parent,
                      TLog* Log, const QString& Context, int Parameter1 = 0, int Parameter2 = 0);
