#include "intrastat/reference/intrastat_region.h"

#include "foundation/number_utils.h"
#include "foundation/text_utils.h"

namespace {

constexpr const char* kItalianProvinceCodes[] = {
    "AG", "AL", "AN", "AO", "AP", "AQ", "AR", "AT", "AV", "BA", "BG", "BI", "BL", "BN", "BO", "BR", "BS", "BT", "BZ",
    "CA", "CB", "CE", "CH", "CI", "CL", "CN", "CO", "CR", "CS", "CT", "CZ", "EN", "FC", "FE", "FG", "FI", "FM", "FR",
    "GE", "GO", "GR", "IM", "IS", "KR", "LC", "LE", "LI", "LO", "LT", "LU", "MB", "MC", "ME", "MI", "MN", "MO", "MS",
    "MT", "NA", "NO", "NU", "OG", "OR", "OT", "PA", "PC", "PD", "PE", "PG", "PI", "PN", "PO", "PR", "PT", "PU", "PV",
    "PZ", "RA", "RC", "RE", "RG", "RI", "RM", "RN", "RO", "SA", "SI", "SO", "SP", "SR", "SS", "SV", "TA", "TE", "TN",
    "TO", "TP", "TR", "TS", "TV", "UD", "VA", "VB", "VC", "VE", "VI", "VR", "VS", "VT", "VV"};

bool InRange(const QString& region, int from, int to) {
  int value = 0;
  return TryStrToInt(region, value) && value >= from && value <= to;
}

QString WithoutLeadingZeros(const QString& region) {
  int value = 0;
  if (IsIntegerText(region) && TryStrToInt(region, value)) return QString::number(value);
  return region;
}

}  // namespace

bool TIntrastatRegion::IsValidRegion(TCountry Country, const QString& Region) {
  if (Region.isEmpty()) return true;
  switch (Country) {
    case laBE: return Region == QLatin1String("09") || InRange(Region, 1, 3);
    case laFR: return InRange(Region, 1, 99);
    case laIT: {
      const QString code = Region.trimmed().toUpper();
      for (const char* province : kItalianProvinceCodes)
        if (code == QLatin1String(province)) return true;
      return false;
    }
    case laPT: return InRange(Region, 10, 70);
    // The German states 01 to 16, 25 and 99 as the declarations code them.
    case laDE: return InRange(Region, 1, 16) || InRange(Region, 25, 25) || InRange(Region, 99, 99);
    case laCZ: return InRange(Region, 11, 81);
    case laSK: return InRange(Region, 1, 8);
    default: return true;
  }
}

TIntrastatRegion::TIntrastatRegion(TCountry Country, const QString& Region, IZipDBConnectable* ZIPDataModule)
    : FCountry(Country), FZIPDataModule(ZIPDataModule) {
  switch (Country) {
    case laBE: case laFR: case laIT: case laPT: case laES: case laDE: case laCZ: case laSK: {
      QString region = Region;
      if (Region.contains(QLatin1String("ZIP_"))) {
        QString zip = Region;
        zip.remove(QStringLiteral("ZIP_"));
        RemoveChar(zip, u' ');
        if (Country == laPT) {
          QString digits;
          for (QChar c : zip)
            if (c >= u'0' && c <= u'9') digits += c;
          while (digits.size() < 7) digits.insert(qMin<qsizetype>(4, digits.size()), u'0');
          zip = digits.left(4) + u'-' + digits.mid(4, 3);
        }
        region.clear();
        for (int attempt = 0; attempt < 10; ++attempt) {
          TZIPCode code(Country, zip);
          if (FZIPDataModule) code.SetZIPDataModule(FZIPDataModule);
          region = code.GetIntrastatRegion();
          if ((IsValidRegion(Country, region) && !region.isEmpty()) || zip.isEmpty() || !zip.startsWith(u'0')) break;
          zip.remove(0, 1);
        }
      }
      SetRegion(IsValidRegion(Country, region) ? region : QString());
      break;
    }
    case laBG: case laLT: case laSI:
      FRegion = Region;
      break;
    default:
      break;
  }
}

QString TIntrastatRegion::Region() const { return FCountry == laBE ? WithoutLeadingZeros(FRegion) : FRegion; }

void TIntrastatRegion::SetRegion(const QString& Value) {
  FRegion = FCountry == laBE ? WithoutLeadingZeros(Value) : Value;
}
