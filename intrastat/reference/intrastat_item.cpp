#include "intrastat/reference/intrastat_item.h"

#include "platform/exception.h"

namespace {

struct SupplementaryUnit {
  const char16_t* code;
  const char16_t* longText;
};

// The supplementary units of the combined nomenclature; "ZZZ" is no supplementary unit.
constexpr SupplementaryUnit kUnits[] = {
    {u"CCT", u"ct/l"},        {u"CEN", u"100 p/st"},   {u"CTM", u"c/k"},         {u"GFJ", u"gi F / S"},
    {u"GRM", u"g"},           {u"GTO", u"GT"},         {u"KCC", u"kgC5H14ClNO"}, {u"KHO", u"kg H2O2"},
    {u"KLT", u"1 000 l"},     {u"KMA", u"kg met.am."}, {u"KNE", u"kg/net eda"},  {u"KNI", u"kg N"},
    {u"KPH", u"kg KOH"},      {u"KPO", u"kg K2O"},     {u"KPP", u"kg P2O5"},     {u"KSD", u"kg 90 % sdt"},
    {u"KSH", u"kg NaOH"},     {u"KUR", u"kg U"},       {u"LPA", u"l alc. 100 %"}, {u"LTR", u"l"},
    {u"MIL", u"1 000 p/st"},  {u"MQM", u"1 000 m3"},   {u"MTK", u"m2"},          {u"MTQ", u"m3"},
    {u"MTR", u"m"},           {u"MWH", u"1 000 kWh"},  {u"NEL", u"ce/el"},       {u"NPR", u"pa"},
    {u"PCE", u"p/st"},        {u"TJO", u"TJ"},         {u"ZZZ", u"-"},
};

void RaiseUnassigned(const char* method) {
  throw Exception(QStringLiteral("Intrastat Data Module should be assigned - TIntrastatItem.") +
                  QLatin1String(method));
}

}  // namespace

TIntrastatItem::TIntrastatItem(const QString& IntrastatCode) { SetIntrastatCode(IntrastatCode); }

void TIntrastatItem::SetIntrastatCode(const QString& Value) { fIntrastatCode = NormalizeGoodsCode(Value); }

bool TIntrastatItem::IsValidIntrastatCode(int aYear) const {
  if (!fIntrastatDataModule) RaiseUnassigned("IsValidIntrastatCode");
  return fIntrastatDataModule->IsValidIntrastatCode(fIntrastatCode, aYear);
}

QString TIntrastatItem::GetAdditionalUnit(int aYear) const {
  if (!fIntrastatDataModule) RaiseUnassigned("GetAdditionalUnit");
  return fIntrastatDataModule->GetIntrastatUnit(fIntrastatCode, aYear);
}

QString TIntrastatItem::GetOfficialDescription(TTaal Language, int aYear) {
  auto cached = fCachedDescriptions.end();
  for (auto it = fCachedDescriptions.begin(); it != fCachedDescriptions.end(); ++it)
    if (it->second == Language) {
      cached = it;
      break;
    }
  if (cached != fCachedDescriptions.end() && !cached->first.isEmpty()) return cached->first;
  if (!fIntrastatDataModule) RaiseUnassigned("GetOfficialDescription");
  const QString description = fIntrastatDataModule->GetOfficialDescription(fIntrastatCode, Language, aYear);
  if (cached != fCachedDescriptions.end())
    cached->first = description;
  else
    fCachedDescriptions.emplace_back(description, Language);
  return description;
}

QString TIntrastatItem::ConvertSupplUnit2Short(const QString& SupplUnit) {
  for (const SupplementaryUnit& unit : kUnits)
    if (SupplUnit.compare(QStringView(unit.longText), Qt::CaseInsensitive) == 0)
      return QString::fromUtf16(unit.code).toUpper();
  return SupplUnit;
}

QString TIntrastatItem::ConvertSupplUnit2Long(const QString& SupplUnit) {
  if (SupplUnit.compare(QLatin1String("PCS"), Qt::CaseInsensitive) == 0) return QStringLiteral("p/st");
  for (const SupplementaryUnit& unit : kUnits)
    if (SupplUnit.compare(QStringView(unit.code), Qt::CaseInsensitive) == 0) return QString::fromUtf16(unit.longText);
  return SupplUnit;
}
