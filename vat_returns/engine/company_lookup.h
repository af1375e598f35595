#pragma once
// What the combination engine asks of the warehouse about a reporting company: whether it operates
// in a VAT group. The warehouse data module implements it.

class ICompanyLookup {
 public:
  virtual ~ICompanyLookup() = default;
  // True when the company with this warehouse ID has OperatesInVATGroup = 1. Database failures
  // pass to the caller as exceptions.
  virtual bool OperatesInVATGroup(int UserID) = 0;
};
