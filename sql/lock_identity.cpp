#include "sql/lock_identity.h"

std::vector<TLockedColumn> LockedColumnsOf(TLockedText Text) {
  switch (Text) {
    case ltInvoiceNumber: return {{"Invoice Properties", "Invoice Number"}, {"Error Log", "Invoice Number"}};
    case ltSupplierInvoiceNumber: return {{"Invoice Properties", "SupplierInvoiceNumber"}};
    case ltCompanyCode: return {{"Companies", "Code"}};
    case ltIntrastatNumber: return {{"IntrastatToVATReference", "IntrastatNumber"}};
    case ltIntrastatVATNumber: return {{"IntrastatToVATReference", "VATNumber"}};
  }
  return {};
}

std::vector<TLockedColumn> AllLockedColumns() {
  std::vector<TLockedColumn> all;
  for (const TLockedText text :
       {ltInvoiceNumber, ltSupplierInvoiceNumber, ltCompanyCode, ltIntrastatNumber, ltIntrastatVATNumber})
    for (const TLockedColumn& column : LockedColumnsOf(text)) {
      bool known = false;
      for (const TLockedColumn& seen : all)
        known = known || (QLatin1String(seen.Table) == QLatin1String(column.Table) &&
                          QLatin1String(seen.Column) == QLatin1String(column.Column));
      if (!known) all.push_back(column);
    }
  return all;
}

QString TLockIdentity::Text() const {
  QString text = kind_;
  for (const TPart& part : parts_) text += u' ' + part.Value;
  return text;
}
