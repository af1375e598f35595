#include "intrastat/reference/intrastat_item_buffer.h"

TIntrastatItem* TIntrastatItemBuffer::Find(const QString& Code) const {
  const auto found = items_.find(Code);
  return found == items_.end() ? nullptr : found->second.get();
}

void TIntrastatItemBuffer::Add(const QString& Code, std::unique_ptr<TIntrastatItem> Item) {
  items_.try_emplace(Code, std::move(Item));
}
