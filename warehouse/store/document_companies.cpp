#include "warehouse/store/document_companies.h"

#include "warehouse/master_data/company_store.h"

int TDocumentCompanies::GetCompanyID(const QString& UserCode, TDateTime aDate, int Namespace) {
  return TCompanyStore(Module).GetCompanyID(UserCode, aDate, Namespace);
}
