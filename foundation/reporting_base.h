#pragma once
// The common base of the engine's listing and return models: the period, the reporting company
// and the invoices the model was built from.

#include "foundation/date_time.h"

#include <vector>

class TReporting {
 public:
  virtual ~TReporting() = default;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  int UserID = 0;
  std::vector<int> InvoiceIDs;
};
