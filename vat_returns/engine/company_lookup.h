#pragma once
// What the combination engine asks of the warehouse about a reporting company: whether it operates
// in a VAT group. The warehouse data module implements it.

#include <map>

class ICompanyLookup {
 public:
  virtual ~ICompanyLookup() = default;
  // True when the company with this warehouse ID has OperatesInVATGroup = 1. Database failures
  // pass to the caller as exceptions.
  virtual bool OperatesInVATGroup(int UserID) = 0;
};

// Asks its source once per company and then answers from memory: the box-name walks ask the same
// company for every VAT-group combination. A failed question is not remembered.
class TCachedCompanyLookup : public ICompanyLookup {
 public:
  explicit TCachedCompanyLookup(ICompanyLookup& source) : source_(source) {}
  bool OperatesInVATGroup(int UserID) override {
    const auto it = answers_.find(UserID);
    if (it != answers_.end()) return it->second;
    const bool answer = source_.OperatesInVATGroup(UserID);
    answers_.emplace(UserID, answer);
    return answer;
  }

 private:
  ICompanyLookup& source_;
  std::map<int, bool> answers_;
};
