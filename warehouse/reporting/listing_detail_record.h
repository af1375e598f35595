#pragma once
// One invoice behind a line of a local, reverse-charge or EC listing, as the listing queries
// read it back: its number, dates and amounts, and the stored row it comes from.

#include "foundation/date_time.h"
#include "foundation/history_records.h"

#include <QString>

#include <memory>
#include <vector>

class TLocalListingDetailRecord : public TReportingRecord {
 public:
  double TotalValueExclVAT = 0;
  double TotalValueVAT = 0;
  QString VATNumber;
  QString SupplierInvoiceNumber;
  QString InvoiceNumber;
  TDateTime InvoiceDate = 0;
  int ID = 0;
};

using TListingDetailRecordList = std::vector<std::unique_ptr<TLocalListingDetailRecord>>;
