/*
 * Chooses between a buffered goods-code item and a newly made one, and settles at destruction what
 * becomes of the new one.
 */
#include "document_processing/validation/intrastat_item_lookup.h"

#include "intrastat/reference/intrastat_data_module.h"
#include "intrastat/reference/intrastat_data_module_installation.h"
#include "intrastat/reference/intrastat_item_buffer.h"
#include "warehouse/store/store_support.h"

TBufferedIntrastatItem::TBufferedIntrastatItem(TIntrastatItemBuffer* Buffer, const QString& Code, bool UseBuffer)
    : buffer_(UseBuffer ? Buffer : nullptr), code_(Code) {
  TIntrastatDataModule* module = GlobalIntrastatDataModule();
  if (buffer_) item_ = buffer_->Find(code_);
  if (!item_) {
    // own_ is filled only on a miss, so the destructor's test of own_ leaves an item that came
    // from the buffer alone.
    own_ = std::make_unique<TIntrastatItem>(code_);
    item_ = own_.get();
  }
  // A kept item may have been made on a module that has been replaced since.
  item_->SetIntrastatDataModule(module);
}

TBufferedIntrastatItem::~TBufferedIntrastatItem() {
  if (own_ && keep_ && buffer_ && StoreSetting(rsBufferIntrastatCodes) == QLatin1String("1") &&
      !buffer_->Find(code_)) {
    // An exception leaving a destructor would end the program, so a failed Add is swallowed.
    try {
      buffer_->Add(code_, std::move(own_));
    } catch (...) {
    }
  }
}

QString RequiredSupplementaryUnit(const TIntrastatItem& Item, int Year) {
  const QString unit = Item.GetAdditionalUnit(Year);
  return unit == QLatin1String("-") || unit == QLatin1String("???") ? QString() : unit;
}
