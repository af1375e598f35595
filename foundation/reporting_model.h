#pragma once
// The frame shared by the engine's periodic returns and listings: the company they are made for,
// the period they cover and the invoices a caller picked.

#include "foundation/date_time.h"

#include <vector>

class TReporting {
 public:
  virtual ~TReporting() = default;

  TDateTime StartDate() const { return FStartDate; }
  void SetStartDate(TDateTime Value) { FStartDate = Value; }
  TDateTime EndDate() const { return FEndDate; }
  void SetEndDate(TDateTime Value) { FEndDate = Value; }
  int UserID() const { return FUserID; }
  void SetUserID(int Value) { FUserID = Value; }
  std::vector<int>& InvoiceIDs() { return FInvoiceIDs; }

 private:
  TDateTime FStartDate = 0;
  TDateTime FEndDate = 0;
  int FUserID = 0;
  std::vector<int> FInvoiceIDs;
};
