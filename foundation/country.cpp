#include "foundation/country.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<const char*, kCountryCount> kCountryNames = {
    "laBE", "laDK", "laNL", "laFR", "laLU", "laIT", "laIE", "laFI",
    "laAT", "laGB", "laPT", "laES", "laGR", "laDE", "laSE", "laAF",
    "laAL", "laDZ", "laAS", "laAD", "laAO", "laAI", "laAQ", "laAG",
    "laAR", "laAM", "laAW", "laAU", "laAZ", "laBS", "laBH", "laBD",
    "laBB", "laBY", "laBZ", "laBJ", "laBM", "laBT", "laBO", "laBA",
    "laBW", "laBV", "laBR", "laIO", "laBN", "laBG", "laBF", "laBI",
    "laKH", "laCM", "laCA", "laCV", "laKY", "laCF", "laTD", "laCL",
    "laCN", "laCX", "laCC", "laCO", "laKM", "laCG", "laCK", "laCR",
    "laCI", "laHR", "laCU", "laCY", "laCZ", "laDJ", "laDM", "laDO",
    "laTP", "laEC", "laEG", "laSV", "laGQ", "laER", "laEE", "laET",
    "laFO", "laFK", "laFJ", "laGF", "laPF", "laTF", "laGA", "laGM",
    "laGE", "laGH", "laGI", "laGL", "laGD", "laGP", "laGU", "laGT",
    "laGN", "laGW", "laGY", "laHT", "laHM", "laHN", "laHK", "laHU",
    "laIS", "laIN", "laID", "laIR", "laIQ", "laIL", "laJM", "laJP",
    "laJO", "laKZ", "laKE", "laKI", "laKP", "laKR", "laKW", "laKG",
    "laLA", "laLV", "laLB", "laLS", "laLR", "laLY", "laLI", "laLT",
    "laMO", "laMK", "laMG", "laMW", "laMY", "laMV", "laML", "laMT",
    "laMH", "laMQ", "laMR", "laMU", "laMX", "laFM", "laMD", "laMC",
    "laMN", "laMS", "laMA", "laMZ", "laMM", "laNA", "laNR", "laNP",
    "laNO", "laAN", "laNC", "laNZ", "laNI", "laNE", "laNG", "laNU",
    "laNF", "laMP", "laOM", "laPK", "laPW", "laPA", "laPG", "laPY",
    "laPE", "laPH", "laPN", "laPL", "laPR", "laQA", "laRE", "laRO",
    "laRU", "laRW", "laSH", "laKN", "laLC", "laPM", "laVC", "laWS",
    "laSM", "laST", "laSA", "laSN", "laSC", "laSL", "laSG", "laSK",
    "laSI", "laSB", "laSO", "laZA", "laLK", "laSD", "laSR", "laSJ",
    "laSZ", "laCH", "laSY", "laTW", "laTJ", "laTZ", "laTH", "laTG",
    "laTK", "laTO", "laTT", "laTN", "laTR", "laTM", "laTC", "laTV",
    "laUG", "laUA", "laAE", "laUS", "laUM", "laUY", "laUZ", "laVU",
    "laVA", "laVE", "laVN", "laVG", "laVI", "laWF", "laEH", "laYE",
    "laYU", "laZR", "laZM", "laZW", "laNoCountry", "lrESGC", "lrESAN", "lrESCM",
    "lrFRMO", "lrFRCO", "lrFRDO", "lrGRAT", "lrPTMA", "lrPTAZ", "lrGREZ", "laCS",
    "lrATJU", "laYT", "laGS", "laPS", "lrESNV", "laRS", "laME", "laCW",
    "laAX", "laCD", "laTL", "lrESVZ", "lrESGP", "lrESLV", "laJE", "laGG",
};

// Italian state codes by ordinal; empty where the forms have none.
constexpr std::array<const char*, kCountryCount> kItalianStateCodes = {
    "009", "021", "050", "029", "092", "139", "040", "028", "008", "031", "055", "067",
    "032", "094", "068", "002", "087", "003", "148", "004", "133", "209", "180", "197",
    "006", "266", "212", "007", "268", "160", "169", "130", "118", "264", "198", "158",
    "207", "097", "010", "274", "098", "280", "011", "245", "125", "012", "142", "025",
    "135", "119", "013", "188", "211", "143", "144", "015", "016", "282", "281", "017",
    "176", "145", "237", "019", "146", "261", "020", "101", "275", "113", "192", "063",
    "", "024", "023", "064", "167", "277", "257", "026", "204", "190", "161", "123",
    "225", "183", "157", "164", "267", "112", "102", "200", "156", "214", "154", "033",
    "137", "185", "159", "034", "284", "035", "103", "077", "041", "114", "129", "039",
    "038", "182", "082", "088", "122", "269", "116", "194", "074", "084", "126", "270",
    "136", "258", "095", "089", "044", "045", "090", "259", "059", "278", "104", "056",
    "106", "127", "149", "105", "217", "213", "141", "128", "046", "215", "265", "091",
    "110", "208", "107", "134", "083", "206", "109", "115", "048", "251", "253", "049",
    "047", "150", "117", "205", "285", "219", "163", "036", "216", "051", "186", "052",
    "053", "027", "175", "054", "220", "168", "247", "061", "262", "151", "", "195",
    "199", "248", "196", "131", "037", "187", "005", "152", "189", "153", "147", "276",
    "260", "191", "066", "078", "085", "070", "124", "", "138", "071", "065", "022",
    "272", "057", "072", "155", "236", "162", "120", "075", "076", "273", "210", "193",
    "132", "263", "", "069", "", "080", "271", "121", "093", "081", "062", "249",
    "221", "218", "166", "042", "", "", "058", "073", "", "100", "246", "231",
    "", "", "", "", "235", "234", "", "", "", "226", "283", "279",
    "", "289", "", "", "", "", "", "", "", "", "202", "",
};

// ISO 3166-1 alpha-3 codes accepted on input, sorted for binary search.
struct TAlpha3Entry {
  char code[4];
  TCountry country;
};
constexpr std::array<TAlpha3Entry, 249> kAlpha3Codes = {{
    {"ABW", laAW}, {"AFG", laAF}, {"AGO", laAO}, {"AIA", laAI},
    {"ALA", laNoCountry}, {"ALB", laAL}, {"AND", laAD}, {"ARE", laAE},
    {"ARG", laAR}, {"ARM", laAM}, {"ASM", laAS}, {"ATA", laAQ},
    {"ATF", laTF}, {"ATG", laAG}, {"AUS", laAU}, {"AUT", laAT},
    {"AZE", laAZ}, {"BDI", laBI}, {"BEL", laBE}, {"BEN", laBJ},
    {"BES", laNoCountry}, {"BFA", laBF}, {"BGD", laBD}, {"BGR", laBG},
    {"BHR", laBH}, {"BHS", laBS}, {"BIH", laBA}, {"BLM", laNoCountry},
    {"BLR", laBY}, {"BLZ", laBZ}, {"BMU", laBM}, {"BOL", laBO},
    {"BRA", laBR}, {"BRB", laBB}, {"BRN", laBN}, {"BTN", laBT},
    {"BVT", laBV}, {"BWA", laBW}, {"CAF", laCF}, {"CAN", laCA},
    {"CCK", laCC}, {"CHE", laCH}, {"CHL", laCL}, {"CHN", laCN},
    {"CIV", laCI}, {"CMR", laCM}, {"COD", laNoCountry}, {"COG", laCG},
    {"COK", laCK}, {"COL", laCO}, {"COM", laKM}, {"CPV", laCV},
    {"CRI", laCR}, {"CUB", laCU}, {"CUW", laNoCountry}, {"CXR", laCX},
    {"CYM", laKY}, {"CYP", laCY}, {"CZE", laCZ}, {"DEU", laDE},
    {"DJI", laDJ}, {"DMA", laDM}, {"DNK", laDK}, {"DOM", laDO},
    {"DZA", laDZ}, {"ECU", laEC}, {"EGY", laEG}, {"ERI", laER},
    {"ESH", laEH}, {"ESP", laES}, {"EST", laEE}, {"ETH", laET},
    {"FIN", laFI}, {"FJI", laFJ}, {"FLK", laFK}, {"FRA", laFR},
    {"FRO", laFO}, {"FSM", laFM}, {"GAB", laGA}, {"GBR", laGB},
    {"GEO", laGE}, {"GGY", laNoCountry}, {"GHA", laGH}, {"GIB", laGI},
    {"GIN", laGN}, {"GLP", laGP}, {"GMB", laGM}, {"GNB", laGW},
    {"GNQ", laGQ}, {"GRC", laGR}, {"GRD", laGD}, {"GRL", laGL},
    {"GTM", laGT}, {"GUF", laGF}, {"GUM", laGU}, {"GUY", laGY},
    {"HKG", laHK}, {"HMD", laHM}, {"HND", laHN}, {"HRV", laHR},
    {"HTI", laHT}, {"HUN", laHU}, {"IDN", laID}, {"IMN", laNoCountry},
    {"IND", laIN}, {"IOT", laIO}, {"IRL", laIE}, {"IRN", laIR},
    {"IRQ", laIQ}, {"ISL", laIS}, {"ISR", laIL}, {"ITA", laIT},
    {"JAM", laJM}, {"JEY", laJE}, {"JOR", laJO}, {"JPN", laJP},
    {"KAZ", laKZ}, {"KEN", laKE}, {"KGZ", laKG}, {"KHM", laKH},
    {"KIR", laKI}, {"KNA", laKN}, {"KOR", laKR}, {"KWT", laKW},
    {"LAO", laLA}, {"LBN", laLB}, {"LBR", laLR}, {"LBY", laLY},
    {"LCA", laLC}, {"LIE", laLI}, {"LKA", laLK}, {"LSO", laLS},
    {"LTU", laLT}, {"LUX", laLU}, {"LVA", laLV}, {"MAC", laMO},
    {"MAF", laNoCountry}, {"MAR", laMA}, {"MCO", laMC}, {"MDA", laMD},
    {"MDG", laMG}, {"MDV", laMV}, {"MEX", laMX}, {"MHL", laMH},
    {"MKD", laMK}, {"MLI", laML}, {"MLT", laMT}, {"MMR", laMM},
    {"MNE", laNoCountry}, {"MNG", laMN}, {"MNP", laMP}, {"MOZ", laMZ},
    {"MRT", laMR}, {"MSR", laMS}, {"MTQ", laMQ}, {"MUS", laMU},
    {"MWI", laMW}, {"MYS", laMY}, {"MYT", laYT}, {"NAM", laNA},
    {"NCL", laNC}, {"NER", laNE}, {"NFK", laNF}, {"NGA", laNG},
    {"NIC", laNI}, {"NIU", laNU}, {"NLD", laNL}, {"NOR", laNO},
    {"NPL", laNP}, {"NRU", laNR}, {"NZL", laNZ}, {"OMN", laOM},
    {"PAK", laPK}, {"PAN", laPA}, {"PCN", laPN}, {"PER", laPE},
    {"PHL", laPH}, {"PLW", laPW}, {"PNG", laPG}, {"POL", laPL},
    {"PRI", laPR}, {"PRK", laKP}, {"PRT", laPT}, {"PRY", laPY},
    {"PSE", laPS}, {"PYF", laPF}, {"QAT", laQA}, {"REU", laRE},
    {"ROU", laRO}, {"RUS", laRU}, {"RWA", laRW}, {"SAU", laSA},
    {"SDN", laSD}, {"SEN", laSN}, {"SGP", laSG}, {"SGS", laGS},
    {"SHN", laSH}, {"SJM", laSJ}, {"SLB", laSB}, {"SLE", laSL},
    {"SLV", laSV}, {"SMR", laSM}, {"SOM", laSO}, {"SPM", laPM},
    {"SRB", laRS}, {"SSD", laNoCountry}, {"STP", laST}, {"SUR", laSR},
    {"SVK", laSK}, {"SVN", laSI}, {"SWE", laSE}, {"SWZ", laSZ},
    {"SXM", laNoCountry}, {"SYC", laSC}, {"SYR", laSY}, {"TCA", laTC},
    {"TCD", laTD}, {"TGO", laTG}, {"THA", laTH}, {"TJK", laTJ},
    {"TKL", laTK}, {"TKM", laTM}, {"TLS", laNoCountry}, {"TON", laTO},
    {"TTO", laTT}, {"TUN", laTN}, {"TUR", laTR}, {"TUV", laTV},
    {"TWN", laTW}, {"TZA", laTZ}, {"UGA", laUG}, {"UKR", laUA},
    {"UMI", laUM}, {"URY", laUY}, {"USA", laUS}, {"UZB", laUZ},
    {"VAT", laVA}, {"VCT", laVC}, {"VEN", laVE}, {"VGB", laVG},
    {"VIR", laVI}, {"VNM", laVN}, {"VUT", laVU}, {"WLF", laWF},
    {"WSM", laWS}, {"YEM", laYE}, {"ZAF", laZA}, {"ZMB", laZM},
    {"ZWE", laZW},
}};

struct TRegionCode {
  TCountry country;
  const char* reportingCode;
};

// Reporting codes of the VAT regions. lrATJU has none of its own and is written as "E?".
constexpr std::array<TRegionCode, 14> kRegionReportingCodes = {{
    {lrESGC, "E1"}, {lrESAN, "E2"}, {lrESCM, "E3"}, {lrESNV, "E4"}, {lrESVZ, "E5"},
    {lrESGP, "E6"}, {lrESLV, "E7"}, {lrFRDO, "F1"}, {lrFRMO, "F2"}, {lrFRCO, "F3"},
    {lrGRAT, "G1"}, {lrGREZ, "G2"}, {lrPTMA, "P1"}, {lrPTAZ, "P2"},
}};

bool IsValidCountry(TCountry country) {
  return static_cast<int>(country) < kCountryCount;
}

// The value whose declared name is prefix followed by code, or laNoCountry.
TCountry FindByName(const char* prefix, const QString& code) {
  const QByteArray name = QByteArray(prefix) + code.toLatin1();
  for (int i = 0; i < kCountryCount; ++i) {
    if (name == kCountryNames[static_cast<std::size_t>(i)]) return static_cast<TCountry>(i);
  }
  return laNoCountry;
}

// Strips leading and trailing blanks and control characters.
QString TrimCode(const QString& code) {
  qsizetype begin = 0;
  qsizetype end = code.size();
  while (begin < end && code.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && code.at(end - 1).unicode() <= 0x20) --end;
  return code.mid(begin, end - begin);
}

}  // namespace

TCountry CodeToCountry(const QString& code, TCountry exCountry) {
  const QString c = TrimCode(code).toUpper();
  switch (c.size()) {
    case 2: {
      const QChar first = c.at(0);
      const QChar second = c.at(1);
      if ((first == u'E' || first == u'F' || first == u'G' || first == u'P') && second >= u'1' &&
          second <= u'9') {
        for (const TRegionCode& region : kRegionReportingCodes) {
          if (c == QLatin1String(region.reportingCode)) return region.country;
        }
        return laNoCountry;
      }
      if (c == u"EL") return laGR;
      if (c == u"UK" || c == u"MI" || c == u"IM") return laGB;
      if (c == u"EX") return exCountry;
      return FindByName("la", c);
    }
    case 3:
      return Alpha3CodeToCountry(c);
    case 4:
      return RegionCodeToCountry(c);
    default:
      return laNoCountry;
  }
}

TCountry RegionCodeToCountry(const QString& code) {
  if (code.size() != 4) return laNoCountry;
  return FindByName("lr", code);
}

QString CountryToCode(TCountry country) {
  if (!IsValidCountry(country)) return QString();
  const char* name = kCountryNames[country];
  const std::size_t length = std::strlen(name);
  if (length < 4 || length > 6) return QString();
  return QString::fromLatin1(name + 2, static_cast<qsizetype>(std::min<std::size_t>(length - 2, 4)));
}

QString CountryToReportingCode(TCountry country) {
  const QString code = CountryToCode(country);
  if (code.size() != 4) return code;
  for (const TRegionCode& region : kRegionReportingCodes) {
    if (region.country == country) return QString::fromLatin1(region.reportingCode);
  }
  return QStringLiteral("E?");
}

TCountry Alpha3CodeToCountry(const QString& code) {
  const QByteArray key = code.toUpper().toLatin1();
  if (key.size() != 3) return laNoCountry;
  const auto found = std::lower_bound(
      kAlpha3Codes.begin(), kAlpha3Codes.end(), key,
      [](const TAlpha3Entry& entry, const QByteArray& k) { return std::strcmp(entry.code, k.constData()) < 0; });
  if (found == kAlpha3Codes.end() || key != found->code) return laNoCountry;
  return found->country;
}

QString CountryToItalianStateCode(TCountry country) {
  if (!IsValidCountry(country)) return QString();
  return QString::fromLatin1(kItalianStateCodes[country]);
}

QString CodeToItalianStateCode(const QString& code) {
  return CountryToItalianStateCode(CodeToCountry(code, laNoCountry));
}
