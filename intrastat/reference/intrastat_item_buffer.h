#pragma once
// The goods codes that one run of validations has looked up, each with its item, kept by the
// caller of the validation from one document to the next so that the codes' units and
// descriptions are asked of the reference data once.

#include "intrastat/reference/intrastat_item.h"

#include <QString>

#include <memory>
#include <unordered_map>

class TIntrastatItemBuffer {
 public:
  // The item kept under the code; null when there is none.
  TIntrastatItem* Find(const QString& Code) const;
  // Keeps the item under the code; the buffer owns it from now on. A code already kept keeps
  // its item and the new one is freed.
  void Add(const QString& Code, std::unique_ptr<TIntrastatItem> Item);
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  std::unordered_map<QString, std::unique_ptr<TIntrastatItem>> items_;
};
