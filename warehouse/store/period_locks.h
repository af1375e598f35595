#pragma once
// The locks (warehouse_locks.h) of a document written into a period or taken out of it, which
// must not come between a return that closes the period and the documents that return counted:
// the period of the document's company on its day, and of each company above it, whose returns
// close the period for it too. Nothing on the embedded warehouse, which needs no locks.

#include "foundation/date_time.h"

#include <QString>

class TEngineWarehouseDataModule;
class TWarehouseLocks;

// A document (named by a text of its own, such as its UUID) of the company on that day.
void AddDocumentPeriod(TWarehouseLocks& Locks, TEngineWarehouseDataModule& Module, int CompanyID, TDateTime Day,
                       const QString& Document);
// A stored document by its ID; nothing when no such document is stored.
void AddStoredDocumentPeriod(TWarehouseLocks& Locks, TEngineWarehouseDataModule& Module, int DocumentID);
