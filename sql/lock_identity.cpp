#include "sql/lock_identity.h"

std::vector<TLockedColumn> LockedColumnsOf(TLockedText Text) {
  switch (Text) {
    case ltInvoiceNumber:
      return {{"Invoice Properties", "Invoice Number", "Lock Invoice Numbers", true},
              {"Error Log", "Invoice Number", "Lock Error Invoice Numbers", true}};
    case ltSupplierInvoiceNumber:
      return {{"Invoice Properties", "SupplierInvoiceNumber", "Lock Supplier Invoice Numbers", true}};
    case ltCompanyCode: return {{"Companies", "Code", "Lock Company Codes", true}};
    case ltIntrastatNumber: return {{"IntrastatToVATReference", "IntrastatNumber", "Lock Intrastat Numbers", false}};
    case ltIntrastatVATNumber: return {{"IntrastatToVATReference", "VATNumber", "Lock Intrastat VAT Numbers", false}};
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

TLockIdentity InvoiceIdentity(const QString& InvoiceNumber) {
  return TLockIdentity(QStringLiteral("invoice")).AddText(ltInvoiceNumber, InvoiceNumber);
}
