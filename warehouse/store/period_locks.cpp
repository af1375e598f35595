#include "warehouse/store/period_locks.h"

#include "warehouse/master_data/company_combinations.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"
#include "warehouse/store/document_lists.h"

void AddDocumentPeriod(TWarehouseLocks& Locks, TEngineWarehouseDataModule& Module, int CompanyID, TDateTime Day,
                       const QString& Document) {
  if (Module.GetDatabaseType() == dt_Access) return;
  Locks.AddStoreIntoPeriod(CompanyID, Day, Document);
  for (const int parent : TCompanyCombinationStore(Module).GetAllParentUserIDsFromDatabase(CompanyID))
    Locks.AddStoreIntoPeriod(parent, Day, Document);
}

void AddStoredDocumentPeriod(TWarehouseLocks& Locks, TEngineWarehouseDataModule& Module, int DocumentID) {
  if (Module.GetDatabaseType() == dt_Access) return;
  int company = -1;
  TDateTime day = 0;
  if (!TDocumentLists(Module).GetDocumentsTableValues(dtProcessedNonCollectionDocuments, DocumentID, company, day)) return;
  AddDocumentPeriod(Locks, Module, company, day, QStringLiteral("document %1").arg(DocumentID));
}
