#pragma once
// The checks of one Extrastat return of a reporting document (trade with countries outside the
// EU) before the document is stored: direction, nature of transaction, customs procedure,
// preferential treatment and statistical procedure of the return; countries, container, modes
// of transport, goods code, units, quantities and the member-state rules of each detail. Codes
// that only lack their leading or trailing zeros are completed.

#include <QString>

#include <memory>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;
struct TValueSetCurrencies;

// Index counts the document's Extrastat returns from 1. Brings the value sets into the
// currency of the return's country first, which binds the document anew. Raises for a
// direction, transaction type, mode of transport or code that is no number where one is read,
// and when the country's currency is reached by no set and no rate.
// ValueSets, when given, holds what the returns checked before read of the value sets.
void ValidateExtrastatReturn(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& ExtrastatReturn,
                             int Index, TEngineWarehouseDataModule* DataModuleToUse,
                             TValueSetCurrencies* ValueSets = nullptr);

// The checks of one detail of the return; Direction is the return's direction text.
void ValidateExtrastatDetails(TReportingDocument& Document, TLog* Log, const std::shared_ptr<IXMLNode>& Detail,
                              const QString& Direction, TEngineWarehouseDataModule* DataModuleToUse, int Index);
