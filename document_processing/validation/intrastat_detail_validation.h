#pragma once
// The checks and corrections of one Intrastat detail: the signs and low values of its
// amounts, its goods code (replaced along the code-conversion table when the code has been
// replaced), its supplementary unit and its weight in kilograms; then its mode of transport,
// delivery terms, regions, harbours and airports, the goods code's official description, the
// country of origin and, for Bulgaria, the nationality of the transport vehicle.

#include "foundation/country.h"
#include "foundation/currency.h"
#include "foundation/reporting_types.h"
#include "foundation/transaction_types.h"

#include <memory>

class TLog;
class TReportingDocument;
class TEngineWarehouseDataModule;
class IXMLNode;

// Detail is an IntrastatDetails element of a return or the IntrastatData element of an
// invoice line; Index is the return's position (from 1), or -1 for invoice-line data. The
// currencies are those of the document's first three value sets as it came. Raises for a goods
// code that cannot be read at all, an unreadable mode of transport without a default, sea
// transport where there is no sea, sea-only delivery terms on another transport, and a
// Bulgarian detail without the vehicle's nationality.
void ValidateIntrastatDetails(TReportingDocument& Document, TCountry Country, TLog* Log,
                              const std::shared_ptr<IXMLNode>& Detail, TIntrastatReportType ReportingType,
                              TTransactionType TransactionType, TEngineWarehouseDataModule* DataModuleToUse,
                              TCurrency Currency1, TCurrency Currency2, TCurrency Currency3, int Index);
