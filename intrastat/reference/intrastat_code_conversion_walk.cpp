#include "intrastat/reference/intrastat_code_conversion_walk.h"

#include "foundation/language.h"
#include "intrastat/reference/intrastat_data_module.h"

TIntrastatCodeConversionWalk::TIntrastatCodeConversionWalk(TIntrastatDataModule& DataModule,
                                                           const QString& StartCode, int aYear)
    : dataModule_(DataModule), current_(StartCode), year_(aYear) {
  seen_.insert(NormalizeGoodsCode(StartCode));
}

bool TIntrastatCodeConversionWalk::Next(QString& NewCode) {
  QString next;
  if (!dataModule_.FindAlternativeIntrastatCode(current_, next, year_)) {
    NewCode.clear();
    return false;
  }
  const QString normal = NormalizeGoodsCode(next);
  if (seen_.count(normal) != 0) {
    NewCode.clear();
    return false;
  }
  seen_.insert(normal);
  current_ = next;
  NewCode = next;
  return true;
}
