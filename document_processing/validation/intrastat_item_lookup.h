#pragma once
// The goods-code item that a statistical check works with: taken from the caller's item
// buffer when it holds the code, else made new on the global Intrastat reference data; at the
// end of the check a new item is either handed to the buffer or freed.

#include "intrastat/reference/intrastat_item.h"

#include <QString>

#include <memory>

class TIntrastatItemBuffer;

class TBufferedIntrastatItem {
 public:
  // Looks the code up in Buffer (null: none) unless UseBuffer is False. The item is attached to
  // the global reference data module, which is made on first use (its creation raises what it
  // raises).
  TBufferedIntrastatItem(TIntrastatItemBuffer* Buffer, const QString& Code, bool UseBuffer = true);
  // A new item goes into the buffer when KeepNew was asked, the setting "buffer Intrastat
  // codes" is on and the buffer lacks the code; otherwise it is freed.
  ~TBufferedIntrastatItem();
  TBufferedIntrastatItem(const TBufferedIntrastatItem&) = delete;
  TBufferedIntrastatItem& operator=(const TBufferedIntrastatItem&) = delete;

  TIntrastatItem* operator->() const { return item_; }
  TIntrastatItem& operator*() const { return *item_; }
  // Asks for a new item to be kept in the buffer at the end.
  void KeepNew() { keep_ = true; }

 private:
  TIntrastatItemBuffer* buffer_;
  QString code_;
  std::unique_ptr<TIntrastatItem> own_;
  TIntrastatItem* item_ = nullptr;
  bool keep_ = false;
};

// The supplementary unit that the code requires in the year: empty for none ("-") and for a
// code the reference data does not know.
QString RequiredSupplementaryUnit(const TIntrastatItem& Item, int Year);
