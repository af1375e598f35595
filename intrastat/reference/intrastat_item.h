#pragma once
// One Intrastat goods code as the engine sees it: its normal 8-digit form, whether it is valid
// in a year, its supplementary unit and its official descriptions, answered by the Intrastat
// reference data through IIntrastatDBConnectable; and the table that translates supplementary
// units between their three-letter codes and their long texts.

#include "foundation/language.h"

#include <QString>

#include <utility>
#include <vector>

// What a goods code needs of the reference data (the Intrastat data module implements it).
class IIntrastatDBConnectable {
 public:
  virtual ~IIntrastatDBConnectable() = default;
  virtual bool IsValidIntrastatCode(const QString& IntrastatCode, int aYear) = 0;
  virtual QString GetIntrastatUnit(const QString& IntrastatCode, int aYear) = 0;
  virtual QString GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int aYear) = 0;
};

class TIntrastatItem {
 public:
  // Stores the code in its normal form; no data module is assigned yet.
  explicit TIntrastatItem(const QString& IntrastatCode);
  virtual ~TIntrastatItem() = default;

  QString IntrastatCode() const { return fIntrastatCode; }
  // Stores NormalizeGoodsCode of the value; the description cache is kept.
  void SetIntrastatCode(const QString& Value);
  IIntrastatDBConnectable* IntrastatDataModule() const { return fIntrastatDataModule; }
  void SetIntrastatDataModule(IIntrastatDBConnectable* Value) { fIntrastatDataModule = Value; }

  // Raise "Intrastat Data Module should be assigned - TIntrastatItem.<name>" without a module.
  bool IsValidIntrastatCode(int aYear) const;
  // The database's answer unchanged: "-" for no supplementary unit, "???" for an unknown code.
  QString GetAdditionalUnit(int aYear) const;
  // From the cache (kept per language, whatever the year), else asked and cached; an empty
  // answer is cached too and asked again next time.
  QString GetOfficialDescription(TTaal Language, int aYear);

  // Long text to code, case-insensitive; anything else comes back unchanged.
  static QString ConvertSupplUnit2Short(const QString& SupplUnit);
  // Code (also "PCS") to long text, case-insensitive; anything else comes back unchanged.
  static QString ConvertSupplUnit2Long(const QString& SupplUnit);

 private:
  QString fIntrastatCode;
  std::vector<std::pair<QString, TTaal>> fCachedDescriptions;
  IIntrastatDBConnectable* fIntrastatDataModule = nullptr;
};
