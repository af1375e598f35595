#include "foundation/language.h"

#include "foundation/eu_membership.h"
#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/registry.h"

#include <array>

namespace {

constexpr std::array<const char*, kLanguageCount> kLanguageCodes = {
    "NL", "FR", "EN", "ES", "DE", "PT", "IT", "GR", "DA", "FI", "SE", "BG",
    "EE", "HU", "LV", "LT", "PL", "RO", "SK", "SI", "CS", "MT", "TR",
};

// An integer value under HKEY_LOCAL_MACHINE; false when the key or the value is missing or
// cannot be read as an integer.
bool ReadMachineIntegerValue(const QString& key, const QString& name, int& value) {
  try {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(key)) return false;
    const bool found = registry.ValueExists(name);
    if (found) value = registry.ReadInteger(name);
    registry.CloseKey();
    return found;
  } catch (const std::exception&) {
    return false;
  }
}

const char kInvoiceLanguageKey[] = "\\SOFTWARE\\Quenlo\\Zarn Engine\\Settings Invoice";

// The invoice language kept in the machine-wide settings, when it is one of the accepted ones.
TTaal InvoiceLanguageSetting(const char* valueName, TTaal fallback, std::initializer_list<TTaal> accepted) {
  int value = 0;
  if (!ReadMachineIntegerValue(QString::fromLatin1(kInvoiceLanguageKey), QString::fromLatin1(valueName), value)) {
    return fallback;
  }
  const auto language = static_cast<TTaal>(value & 0xFF);
  for (TTaal ok : accepted) {
    if (ok == language) return language;
  }
  return fallback;
}

// The number of the country's name in the block "Strings"; 0 where the name is a fixed text.
int CountryNameNumber(TCountry country) {
  switch (country) {
    case laDE: return 199;
    case laSE: return 198;
    case laNO: return 346;
    case laNoCountry: return 1250;
    case lrESGC: return 1078;
    case lrESAN: return 204;
    case lrESCM: return 1079;
    case lrGRAT: return 1245;
    case lrPTMA: return 1246;
    case lrPTAZ: return 1247;
    case lrGREZ: return 1248;
    case laCS: return 1241;
    case lrESNV: return 1249;
    default: break;
  }
  const int ordinal = static_cast<int>(country);
  if (ordinal >= laAN && ordinal <= laMP) return 184 + ordinal;
  if (ordinal <= static_cast<int>(laZW)) return 185 + ordinal;
  return 0;
}

const char* FixedCountryName(TCountry country) {
  switch (country) {
    case lrFRMO: return "Monaco";
    case lrFRCO: return "Corsica";
    case lrFRDO: return "DOM/TOM";
    case laPS: return "Palestina";
    case laRS: return "Republic of Serbia";
    case laME: return "Montenegro";
    case laCW: return "Cura\xc3\xa7" "ao";
    case laAX: return "Aaland Islands";
    case laCD: return "the Democratic Republic of the Congo";
    case laTL: return "Timor-Leste";
    case lrESVZ: return "Vizcaya";
    case lrESGP: return "Guip\xc3\xbazcoa";
    case lrESLV: return "\xc3\x81lava";
    case laJE: return "Jersey";
    case laGG: return "Guernsey";
    default: return nullptr;
  }
}

}  // namespace

QString LanguageToCode(TTaal language) {
  if (static_cast<int>(language) >= kLanguageCount) return QString();
  return QString::fromLatin1(kLanguageCodes[language]);
}

TTaal CodeToLanguage(const QString& code) {
  const QString upper = code.toUpper();
  for (int i = 0; i < kLanguageCount; ++i) {
    if (upper == QLatin1String(kLanguageCodes[static_cast<std::size_t>(i)])) return static_cast<TTaal>(i);
  }
  if (upper == u"DK") return taDeens;
  if (upper == u"SU") return taFins;
  if (upper == u"CZ") return taTsjechisch;
  return taEngels;
}

TTaal GetInvoiceLanguage(TCountry country) {
  switch (country) {
    case laBE: return InvoiceLanguageSetting("Invoice language in BE", taNederlands, {taNederlands, taFrans, taDuits});
    case laLU: return InvoiceLanguageSetting("Invoice language in LU", taFrans, {taFrans, taDuits});
    case laDK: return taDeens;
    case laNL: return taNederlands;
    case laFR: return taFrans;
    case laIT: return taItaliaans;
    case laAT: case laDE: case laCH: return taDuits;
    case laPT: return taPortugees;
    case laES: return taSpaans;
    case laBG: return taBulgaars;
    case laCZ: return taTsjechisch;
    case laEE: return taEsts;
    case laHU: return taHongaars;
    case laLV: return taLets;
    case laLT: return taLitouws;
    case laMT: return taMaltees;
    case laPL: return taPools;
    case laRO: return taRoemeens;
    case laSK: return taSlovaaks;
    case laSI: return taSloveens;
    case laTR: return taTurks;
    default: return taEngels;
  }
}

void GetCountryName(TCountry country, int languageNumber, QString& name) {
  name.clear();
  if (static_cast<int>(country) >= kCountryCount) return;
  TTaalBox* translator = GetTranslator();
  const int column = languageNumber == -1 ? translator->GetLanguageNumber() : languageNumber;
  if (const char* fixed = FixedCountryName(country)) {
    name = QString::fromUtf8(fixed);
  } else if (country == laMC) {
    name = QStringLiteral("- obsolete -") + translator->GetString(328, column) +
           QStringLiteral(" - Use other Monaco in this list");
  } else if (const int number = CountryNameNumber(country); number > 0) {
    name = translator->GetString(number, column);
  }
}

QString GetCountryName(TCountry country, int languageNumber) {
  QString name;
  GetCountryName(country, languageNumber, name);
  return name;
}

QString CountryNameToCode(const QString& name, bool onlyEUMembers) {
  const QString wanted = name.toUpper();
  // A blank name matches no country, although countries without a text have blank names.
  if (wanted.isEmpty()) return QString();
  for (int column = 1; column <= 10; ++column) {
    for (int ordinal = 0; ordinal < kCountryCount; ++ordinal) {
      const auto country = static_cast<TCountry>(ordinal);
      if (GetCountryName(country, column).toUpper() != wanted) continue;
      if (onlyEUMembers && !IsEUMember(country, Now())) return QStringLiteral("EX");
      return CountryToCode(country);
    }
  }
  return QString();
}

TCountry CountryNameToCountry(const QString& name) {
  return CodeToCountry(CountryNameToCode(name, false), laNoCountry);
}

void FillCountryList(QList<TCountryListLine>& list, TDateTime atDate) {
  list.clear();
  for (int ordinal = 0; ordinal < kCountryCount; ++ordinal) {
    const auto country = static_cast<TCountry>(ordinal);
    if (country == laNoCountry || !IsEUMember(country, atDate)) continue;
    list.append({GetCountryName(country, -1), ordinal});
  }
}

TTaalBox* GetTranslator() {
  static const std::unique_ptr<TTaalBox> translator = [] {
    auto box = std::make_unique<TTaalBox>(nullptr);
    box->SetPathTaalBestand(ProgramFolder());
    box->SetTranslationFile(QStringLiteral("TaalStrShared.Txt"));
    box->SetContainStrings(true);
    return box;
  }();
  return translator.get();
}

QStringList SplitToStringList(const QString& text, const QString& delimiter, QStringList* list) {
  if (delimiter.isEmpty()) throw Exception(QStringLiteral("SplitToStringList: the delimiter is empty"));
  QStringList local;
  QStringList& target = list ? *list : local;
  target.append(text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive));
  return target;
}

QString NormalizeGoodsCode(const QString& code) {
  QString result;
  for (QChar c : code) {
    if (QStringLiteral(" ./,:-_;").contains(c)) continue;
    result.append(c);
  }
  while (result.size() <= 7) result.prepend(u'0');
  return result.left(8);
}

QString RemoveSemicolons(const QString& text) {
  QString result = text;
  return result.remove(u';');
}
