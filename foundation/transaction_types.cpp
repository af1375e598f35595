/*
 * Translates between the type, delivery-term and transport enumerators and the short codes used in
 * document text and national report formats. Reading goes through StrToTransactionType, which
 * recognises the layout of a text and may then replace correction types according to the reporting
 * settings. Writing goes through the GetNatureOfTransaction and ToCode functions, which first swap
 * a type for its nearest one allowed in the country or pick a fixed national code. Name and code
 * tables are indexed directly by enumerator value, so the enum order in the header and the table
 * order here must change together. No state is kept between calls: the settings are read again
 * each time they are needed.
 */
#include "foundation/transaction_types.h"

#include "foundation/engine_registry.h"
#include "foundation/program_folders.h"
#include "foundation/language.h"
#include "foundation/number_utils.h"
#include "foundation/reporting_settings.h"
#include "foundation/text_utils.h"
#include "foundation/translator.h"

#include <QDir>

#include <initializer_list>
#include <iterator>
#include <set>

namespace {

// A setting of the global store; without one, the catalogue's default.
QString SettingValue(TReportingSetting setting) {
  // The global store can be null, so code using this helper still works, on defaults, when no
  // store is present.
  if (TReportingSettings* settings = GlobalReportingSettings()) return settings->GetReportingSetting(setting);
  return GetReportingSettingDefault(setting);
}

// Indexed by TTransactionType, so each name must stand at its enumerator's position. The text
// after "tt" is also data: Digits and FindType derive the reported and parsed codes from it.
const char* const kTransactionTypeNames[] = {
    "tt11",
    "tt21",
    "tt41",
    "tt51",
    "tt61",
    "tt90",
    "ttBonus",
    "ttCorrectionAnnulation",
    "ttCorrection",
    "ttCorrectionWithDummyPeriod",
    "ttOtherTransferWithoutOwnerChange",
    "tt31",
    "tt99",
    "tt12",
    "tt19",
    "tt10",
    "tt13",
    "tt14",
    "tt16",
    "tt17",
    "tt18",
    "tt20",
    "tt22",
    "tt23",
    "tt29",
    "tt30",
    "tt32",
    "tt33",
    "tt34",
    "tt37",
    "tt38",
    "tt40",
    "tt42",
    "tt49",
    "tt50",
    "tt52",
    "tt59",
    "tt60",
    "tt62",
    "tt63",
    "tt64",
    "tt65",
    "tt70",
    "tt71",
    "tt72",
    "tt77",
    "tt78",
    "tt80",
    "tt81",
    "tt82",
    "tt83",
    "tt87",
    "tt88",
    "tt91",
    "tt92",
    "tt94",
    "tt96",
    "tt97",
    "tt98"};
// Checks the number of names only; two swapped names would still compile and give wrong codes.
static_assert(std::size(kTransactionTypeNames) == kTransactionTypeCount);

// The initializer_list does not own its countries. The entries of kAllowed are initialised in
// place with static lifetime, which keeps the lists valid; an entry copied from a temporary would
// be left dangling.
struct AllowedEntry {
  TTransactionType type;
  std::initializer_list<TCountry> countries;
};

// The countries in which each nature-of-transaction type may be reported. The correction
// kinds and the transfer without change of owner are allowed nowhere.
const AllowedEntry kAllowed[] = {
    {tt11, {laDK, laFR, laLU, laFI, laPT, laES, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laPL, laRO, laSK, laSI}},
    {tt21, {laDK, laFR, laLU, laFI, laPT, laES, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laPL, laRO, laSK, laSI}},
    {tt41, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laPL, laRO, laSK, laSI}},
    {tt51, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laPL, laRO, laSK, laSI}},
    {tt12, {laFR, laLU, laFI, laPT, laES, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt19, {laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laPL, laRO, laSK, laSI}},
    {tt13, {laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt91, {laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt14, {laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSI}},
    {tt22, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt23, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt42, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt52, {laDK, laFR, laLU, laFI, laGR, laDE, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt29, {laFR, laLU, laFI, laGR, laBG, laHR, laCY, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt99, {laDK, laFR, laLU, laFI, laPT, laES, laDE, laBG, laHR, laCZ, laEE, laHU, laLV, laLT, laRO, laSK, laSI}},
    {tt10, {laBE, laNL, laIT, laIE, laAT, laGB, laSE, laMT}},
    {tt20, {laBE, laNL, laIT, laIE, laAT, laGB, laSE, laMT}},
    {tt90, {laBE, laIT, laIE, laAT, laGB, laSE, laMT}},
    {tt40, {laBE, laNL, laIE, laAT, laGB, laSE, laMT}},
    {tt50, {laBE, laNL, laIE, laGB, laSE, laMT}},
    {tt30, {laBE, laNL, laFR, laIE, laFI, laAT, laGB, laGR, laSE, laBG, laHR, laCY, laCZ, laEE, laHU, laLT, laMT, laRO, laSK, laSI}},
    {tt70, {laBE, laDK, laNL, laFR, laLU, laIE, laFI, laAT, laGB, laGR, laSE, laBG, laHR, laCY, laCZ, laEE, laHU, laLT, laMT, laRO, laSK, laSI}},
    {tt80, {laBE, laDK, laNL, laFR, laLU, laIE, laFI, laAT, laGB, laGR, laSE, laBG, laHR, laCY, laCZ, laEE, laLT, laMT, laRO, laSK, laSI}},
    {tt60, {laBE, laDK, laNL, laIT, laIE, laFI, laSE, laBG, laEE, laRO}},
    {tt61, {laLU, laGR, laCY, laLV, laSK}},
    {tt62, {laLU, laGR, laCY, laLV, laSK}},
    {tt63, {laLU, laGR, laCY, laLV}},
    {tt64, {laLU, laGR, laCY, laLV, laSI}},
    {tt65, {laGR, laCY, laSI}},
    {tt31, {laDK, laLU, laDE}},
    {tt32, {laLU, laDE}},
    {tt33, {laLU, laDE}},
    {tt34, {laDE}},
    {tt71, {laDE}},
    {tt72, {laDE}},
    {tt81, {laDE, laHU}},
    {tt16, {laGB, laHU}},
    {tt17, {laGB, laHU}},
    {tt18, {laGB}},
    {tt37, {laGB}},
    {tt38, {laGB}},
    {tt77, {laGB}},
    {tt78, {laGB}},
    {tt87, {laGB}},
    {tt88, {laGB}},
    {tt98, {laGB}},
    {tt97, {laGB, laCZ}},
    {tt49, {laCZ}},
    {tt83, {laCZ}},
    {tt96, {laCZ}},
    {tt82, {laCZ, laHU}},
    {tt59, {laHU}},
    {tt92, {laLU, laGR, laCY, laCZ, laHU, laSK}},
    {tt94, {laCZ, laSK}},
};

// Relies on ttBonus to ttOtherTransferWithoutOwnerChange being adjacent in the enum. These types
// have no digits in their names, so they must be sorted out before Digits is used: Digits(ttBonus)
// would give "Bonus".
bool IsNamedType(TTransactionType t) { return t >= ttBonus && t <= ttOtherTransferWithoutOwnerChange; }

// The same range without its last member, the transfer without owner change. This is a fixed
// classification, unlike IsCorrectionTransactionType, which follows a setting.
bool IsCorrectionKind(TTransactionType t) { return t >= ttBonus && t <= ttCorrectionWithDummyPeriod; }

// The two digits of a numbered type's name ("11" for tt11).
QString Digits(TTransactionType t) { return QString::fromLatin1(kTransactionTypeNames[t]).mid(2); }

// Linear search that ignores case; result is written only when true is returned. Callers put "tt"
// before a code, so "21" is found as "tt21".
bool FindType(const QString& name, TTransactionType& result) {
  for (int i = 0; i < kTransactionTypeCount; ++i)
    if (name.compare(QLatin1String(kTransactionTypeNames[i]), Qt::CaseInsensitive) == 0) {
      result = static_cast<TTransactionType>(i);
      return true;
    }
  return false;
}

bool CountryIn(TCountry country, std::initializer_list<TCountry> list) {
  for (TCountry c : list)
    if (c == country) return true;
  return false;
}

// The set of types named by a ";"-separated setting; unreadable codes are skipped.
std::set<TTransactionType> TypesOfSetting(TReportingSetting setting, bool trimEntries) {
  // A set, so a code listed twice in the setting counts once.
  std::set<TTransactionType> result;
  QString value;
  try {
    value = SettingValue(setting);
  } catch (...) {
    // A setting that cannot be read counts as an empty list, so the membership tests built on it
    // answer false instead of raising.
    return result;
  }
  for (QString code : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // Without trimming, the second entry of "11; 21" is three characters long with its blank,
    // matches no type name and is skipped below.
    if (trimEntries) code = code.trimmed();
    if (code.isEmpty()) continue;
    try {
      // The true is essential: with the remap on, StrToTransactionType would call
      // IsCorrectionTransactionType, which comes back here, and the recursion would not end.
      result.insert(StrToTransactionType(code, 1, true));
    } catch (...) {
    }
  }
  return result;
}

}  // namespace

// The first entry for the type decides, and a type without an entry is allowed nowhere. A new
// enumerator therefore stays forbidden until it gets a row in kAllowed.
bool IsTransactionTypeAllowed(TCountry country, TTransactionType transactionType) {
  for (const AllowedEntry& entry : kAllowed)
    if (entry.type == transactionType) return CountryIn(country, entry.countries);
  return false;
}

// Swaps a type the country does not accept for its partner in the same group of ten, where 0 and 1
// at the end are exchanged. For laBE, tt11 is not listed but tt10 is, so tt10 comes back; for
// laDE, tt90 becomes tt91. When the partner is not allowed either, as for tt51 in laAT, the type
// returns unchanged, so the result is not proof that the country accepts it.
TTransactionType GetAllowedTransactionType(TCountry country, TTransactionType transactionType) {
  if (IsTransactionTypeAllowed(country, transactionType) || IsNamedType(transactionType))
    return transactionType;
  const QString digits = Digits(transactionType);
  QString sibling;
  if (digits.endsWith(QLatin1Char('0')))
    sibling = digits.left(1) + QLatin1Char('1');
  else if (digits.endsWith(QLatin1Char('1')))
    sibling = digits.left(1) + QLatin1Char('0');
  TTransactionType siblingType;
  // The order of the tests matters: siblingType has a value only after FindType has succeeded.
  // Digits ending in 2 to 9 leave sibling empty and skip the search.
  if (!sibling.isEmpty() && FindType(QStringLiteral("tt") + sibling, siblingType) &&
      IsTransactionTypeAllowed(country, siblingType))
    return siblingType;
  return transactionType;
}

QString TransactionTypeName(TTransactionType transactionType) {
  const int i = static_cast<int>(transactionType);
  return i >= 0 && i < kTransactionTypeCount ? QString::fromLatin1(kTransactionTypeNames[i]) : QString();
}

// The range check comes before the cast, so the result can be used as an index into
// kTransactionTypeNames.
TTransactionType IntToTransactionType(int value) {
  if (value < 0 || value >= kTransactionTypeCount) throw EInvalidTransactionType(QString::number(value));
  return static_cast<TTransactionType>(value);
}

// Reads a type code in three steps: guess the layout from the text, decode it, then apply the
// correction settings unless noCorrectionRemap is set. An unreadable code raises
// EInvalidTransactionType.
TTransactionType StrToTransactionType(const QString& text, int inputFormat, bool noCorrectionRemap) {
  QString working = text.toUpper();
  TTransactionType result = tt11;
  int format = inputFormat;
  // The shape of the text wins over inputFormat, which counts only when none of these tests
  // applies. "ZARN1" is cut to "1" and read as format 0, while "11" is read as format 1 even if
  // format 0 was asked for.
  if (working.size() >= 5 && working.startsWith(QLatin1String("ZARN"))) {
    working.remove(0, 4);
    format = 0;
  } else if (working.size() == 2) {
    format = 1;
  } else if (working.size() == 4 && (working[0] == QLatin1Char('P') || working[0] == QLatin1Char('T')) &&
             (working[1] == QLatin1Char('C') || working[1] == QLatin1Char('S'))) {
    format = 2;
  }
  switch (format) {
    case 0: {
      // Single numbers map to the types ending in 1, with 9 as the transfer without owner change;
      // 6, 7 and 8 have no meaning here and raise.
      switch (StrToInt(working)) {
        case 1: result = tt11; break;
        case 2: result = tt21; break;
        case 3: result = tt31; break;
        case 4: result = tt41; break;
        case 5: result = tt51; break;
        case 9: result = ttOtherTransferWithoutOwnerChange; break;
        default: throw EInvalidTransactionType(working);
      }
      break;
    }
    case 1: {
      if (working == QLatin1String("BO")) {
        result = ttBonus;
      } else if (working == QLatin1String("CA")) {
        result = ttCorrectionAnnulation;
      } else if (working == QLatin1String("CO")) {
        result = ttCorrection;
      } else if (working == QLatin1String("CD")) {
        result = ttCorrectionWithDummyPeriod;
      } else {
        // Brings one-digit codes to the two digits of the type names. "01" loses its zero, becomes
        // "1", is padded to "10" and gives tt10; "3" gives tt30. "00" ends as "00" again, for
        // which there is no type, and raises. The changed text stays in working and is what the
        // correction settings are compared with below.
        if (working.size() >= 2 && working.startsWith(QLatin1Char('0'))) working.remove(0, 1);
        if (working.size() == 1) working += QLatin1Char('0');
        TTransactionType found;
        if (!FindType(QStringLiteral("tt") + working, found))
          throw EInvalidTransactionType(working);
        result = found;
      }
      break;
    }
    case 2: {
      // Only the last two characters choose the type: "PCUG" gives tt11 and "TSRD" gives tt21.
      const QString tail = working.mid(2, 2);
      if (tail == QLatin1String("UG") || tail == QLatin1String("IG"))
        result = tt11;
      else if (tail == QLatin1String("RS") || tail == QLatin1String("RD"))
        result = tt21;
      else
        throw EInvalidTransactionType(tail);
      break;
    }
    default:
      throw EInvalidTransactionType(text);
  }

  // Corrections are replaced in two stages, and the second overrides the first. The nested calls
  // pass true, so a replacement is final even if it is itself listed as a correction. An
  // unreadable replacement code raises here, whereas TypesOfSetting skips such codes.
  if (!noCorrectionRemap && IsCorrectionTransactionType(result)) {
    const QString standard = SettingValue(rsHandleCorrectionsAsStandardTransactionOfType);
    // The comparison leaves the type as it is when the setting names the very code that was read.
    if (!standard.isEmpty() && standard != working) result = StrToTransactionType(standard, inputFormat, true);
    const QStringList entries = SettingValue(rsCorrectionTransactionTransformation).split(QLatin1Char(';'));
    // Entries have the form code=replacement, and the first whose code equals working ends the
    // search. If "CO" counts as a correction, "CO=21" turns it into tt21; "CO=" with nothing
    // behind it keeps the result reached so far.
    for (const QString& entry : entries) {
      const qsizetype eq = entry.indexOf(QLatin1Char('='));
      if (eq < 0) continue;
      if (entry.left(eq).compare(working, Qt::CaseInsensitive) != 0) continue;
      const QString value = entry.mid(eq + 1);
      if (!value.isEmpty()) result = StrToTransactionType(value, inputFormat, true);
      break;
    }
  }
  return result;
}

// Here kind selects an output layout, and its numbers are not those of inputFormat beyond 1. An
// unknown kind gives an empty text.
QString TransactionTypeToCode(TTransactionType t, int kind, TIntrastatReportType reportType) {
  switch (kind) {
    case 0:
      // This layout has codes for two types only; callers get an empty text for the others.
      if (t == tt11) return QStringLiteral("ZARN1");
      if (t == tt21) return QStringLiteral("ZARN2");
      return QString();
    case 1:
      // Nearly the reverse of format 1 in StrToTransactionType. The transfer without owner change
      // is written "90", which reads back as tt90, so that type does not survive a round trip.
      switch (t) {
        case ttBonus: return QStringLiteral("BO");
        case ttCorrectionAnnulation: return QStringLiteral("CA");
        case ttCorrection: return QStringLiteral("CO");
        case ttCorrectionWithDummyPeriod: return QStringLiteral("CD");
        case ttOtherTransferWithoutOwnerChange: return QStringLiteral("90");
        default: return Digits(t);
      }
    case 2:
      // The two special types have one code for both directions; only the remaining types depend
      // on reportType, where anything but it_Purchase gives "10000".
      if (t == tt41) return QStringLiteral("10431");
      if (t == tt51) return QStringLiteral("22002");
      return reportType == it_Purchase ? QStringLiteral("43000") : QStringLiteral("10000");
    case 3:
    // Kinds 3 and 4 share their codes except for the transfer types and tt31. They also differ on
    // types outside the list: kind 3 writes "00", kind 4 raises.
    case 4: {
      switch (t) {
        case tt11: return QStringLiteral("11");
        case tt21: return QStringLiteral("21");
        case tt41: return QStringLiteral("41");
        case tt51: return QStringLiteral("51");
        case tt61: return QStringLiteral("61");
        case tt90:
        case ttOtherTransferWithoutOwnerChange: return kind == 3 ? QStringLiteral("90") : QStringLiteral("91");
        case tt31: return kind == 3 ? QStringLiteral("30") : QStringLiteral("34");
        default:
          if (kind == 4) throw Exception(QStringLiteral("Unknown HU transaction type"));
          return QStringLiteral("00");
      }
    }
    case 5:
      // Compares positions in the enum, not the digits: tt12 is declared after tt31 and therefore
      // gives an empty text. Inserting an enumerator before tt31 would let it through to the "90"
      // of the default branch.
      if (t > tt31) return QString();
      switch (t) {
        case tt11: return QStringLiteral("11");
        case tt21: return QStringLiteral("21");
        case tt41: return QStringLiteral("41");
        case tt51: return QStringLiteral("51");
        case tt61: return QStringLiteral("61");
        case ttBonus: return QStringLiteral("BO");
        case ttCorrectionAnnulation: return QStringLiteral("CA");
        case ttCorrection: return QStringLiteral("CO");
        case ttCorrectionWithDummyPeriod: return QStringLiteral("CD");
        case tt31: return QStringLiteral("34");
        default: return QStringLiteral("90");  // tt90 and the transfer without owner change
      }
    default:
      return QString();
  }
}

QString TransactionTypeCaption(TTransactionType t) {
  switch (t) {
    case ttBonus: return QStringLiteral("Bonus");
    case ttCorrectionAnnulation: return QStringLiteral("Correction/Annulation");
    case ttCorrection: return QStringLiteral("Correction");
    case ttCorrectionWithDummyPeriod: return QStringLiteral("Correction for dummy period");
    case ttOtherTransferWithoutOwnerChange: return QStringLiteral("Tranfer without owner change");
    default: return Digits(t);
  }
}

bool IsTransactionType10Or11(TTransactionType t) { return t == tt11 || t == tt10; }

// The setting alone decides, so a numbered type can be a correction here. The setting is parsed
// again on each call, so a changed value takes effect at once.
bool IsCorrectionTransactionType(TTransactionType t) {
  return TypesOfSetting(rsCorrectionTransactions, true).count(t) > 0;
}

bool IsTransactionTypeWithReferenceDocument(TTransactionType t) {
  return TypesOfSetting(rsTransactionsWithReferenceDocuments, false).count(t) > 0;
}

// Named types get a fixed code per country group and return early, because they have no digits to
// report. Numbered types are first moved to an allowed type and then written with one or two
// digits: tt21 becomes tt20 in laGB and gives "20", while in laBE it becomes tt20 and is cut to
// "2".
QString GetNatureOfTransactionA(TTransactionType t, TCountry country) {
  const bool correction = IsCorrectionKind(t);
  if (CountryIn(country, {laFI, laEE, laPL})) {
    if (correction) return QStringLiteral("11");
    if (t == ttOtherTransferWithoutOwnerChange) return QStringLiteral("91");
  } else if (CountryIn(country, {laGB, laMT})) {
    if (correction) return QStringLiteral("10");
    // tt99 has to be caught before the table lookup, which would find no replacement for it and
    // report "99".
    if (t == ttOtherTransferWithoutOwnerChange || t == tt99) return QStringLiteral("90");
  } else {
    if (correction) return QStringLiteral("1");
    if (t == ttOtherTransferWithoutOwnerChange) return QStringLiteral("9");
  }
  const QString digits = Digits(GetAllowedTransactionType(country, t));
  if (CountryIn(country, {laBE, laNL, laIT, laIE, laAT, laSE})) return digits.left(1);
  return digits;
}

// The date has no influence on the code.
QString GetNatureOfTransactionA(TTransactionType t, TCountry country, TDateTime) {
  return GetNatureOfTransactionA(t, country);
}

QString GetNatureOfTransactionAForPaperReturn(TTransactionType t, TCountry country) {
  return GetNatureOfTransactionA(t, country);
}

QString GetNatureOfTransactionB(TTransactionType, TDeliveryConditions conditions, TCountry country) {
  if (CountryIn(country, {laDK, laFR, laLU, laFI, laPT})) return QStringLiteral("1");
  // The first letter of the delivery term, such as "F" for itFOB. A value outside the enum also
  // gives an empty text, since IncotermToCode returns one.
  if (country == laIT) return conditions == itXXX ? QString() : IncotermToCode(conditions).left(1);
  return QString();
}

QString GetIntrastatProcedureCode(TTransactionType t, TIntrastatReportType reportType, TCountry country) {
  // Needed because the code below treats whatever is not a sale as a purchase.
  if (reportType != it_Sales && reportType != it_Purchase) return QString();
  const bool sales = reportType == it_Sales;
  switch (country) {
    case laFR: return sales ? QStringLiteral("21") : QStringLiteral("11");
    case laIT: return QStringLiteral("C");
    case laAT:
      // Both partners of a group of ten are accepted, so the result is the same before and after
      // GetAllowedTransactionType has swapped them.
      if (t == tt41 || t == tt40) return sales ? QStringLiteral("22002") : QStringLiteral("51004");
      if (t == tt51 || t == tt50) return sales ? QStringLiteral("31514") : QStringLiteral("61215");
      return sales ? QStringLiteral("10000") : QStringLiteral("40000");
    default: return QString();
  }
}

QString GetIntrastatLocationID(TTransactionType, TCountry country) {
  return country == laFR ? QStringLiteral("1") : QString();
}

// Only the first character is looked at, and case counts: "D" is accepted, "d" raises. Empty text
// raises too.
TIntrastatReportType StrToIntrastatReportType(const QString& text) {
  if (!text.isEmpty()) {
    const QChar c = text.at(0);
    if (c == QLatin1Char('1') || c == QLatin1Char('D')) return it_Sales;
    if (c == QLatin1Char('2') || c == QLatin1Char('I')) return it_Purchase;
  }
  throw EConversionException(QStringLiteral("Invalid reporting type"));
}

// Same rule as StrToIntrastatReportType, but with other letters.
TLedgerReportType StrToLedgerReportType(const QString& text) {
  if (!text.isEmpty()) {
    const QChar c = text.at(0);
    if (c == QLatin1Char('1') || c == QLatin1Char('S')) return lt_Sales;
    if (c == QLatin1Char('2') || c == QLatin1Char('P')) return lt_Purchase;
    if (c == QLatin1Char('3') || c == QLatin1Char('E')) return lt_ECommerce;
  }
  throw EConversionException(QStringLiteral("Invalid reporting type"));
}

TDeliveryConditions StrToIncoterm(const QString& text) {
  // The loop runs over the whole enum, so "XXX" is accepted and gives itXXX. If a term is added
  // after itDAP, this bound must move with it.
  for (int i = itDAF; i <= itDAP; ++i) {
    const auto conditions = static_cast<TDeliveryConditions>(i);
    if (IncotermToCode(conditions).compare(text, Qt::CaseInsensitive) == 0) return conditions;
  }
  throw EConversionException(QStringLiteral("Invalid incoterm"));
}

TDeliveryConditions StrToDeliveryConditions(const QString& text) { return StrToIncoterm(text); }

// Text that is not an integer raises EConversionException, but an integer without a mode raises
// plain Exception from DigitToModeOfTransport; a caller that catches only the first type misses
// the second. A number too large for int becomes 0 in toInt and is rejected that way.
TModeOfTransport StrToModeOfTransport(const QString& text) {
  if (!IsIntegerText(text)) throw EConversionException(QStringLiteral("Invalid mode of transport."));
  return DigitToModeOfTransport(text.trimmed().toInt());
}

// Digits and enumerator values drift apart because 6 is not used: 7 is mtNetworks, whose value is
// 5. A cast cannot replace this switch.
TModeOfTransport DigitToModeOfTransport(int digit) {
  switch (digit) {
    case 1: return mtSea;
    case 2: return mtRail;
    case 3: return mtRoad;
    case 4: return mtAir;
    case 5: return mtPostal;
    case 7: return mtNetworks;
    case 8: return mtInnerwaters;
    case 9: return mtOwnMeans;
    default: throw Exception(QStringLiteral("Invalid mode of transport."));
  }
}

QString IncotermToCode(TDeliveryConditions conditions) {
  // Indexed by TDeliveryConditions, so the order must follow the enum.
  static const char* const kCodes[] = {"DAF", "FAS", "FOB", "CFR", "CIF", "DES", "DEQ", "EXW",
                                       "FCA", "CPT", "CIP", "DDU", "DDP", "XXX", "DAT", "DAP"};
  const int i = static_cast<int>(conditions);
  if (i < 0 || i >= static_cast<int>(std::size(kCodes))) return QString();
  return QString::fromLatin1(kCodes[i]);
}

QString IncotermToCode(TDeliveryConditions conditions, TCountry) { return IncotermToCode(conditions); }

QString GetTermsOfDeliveryCode(TDeliveryConditions conditions, TCountry country, TDateTime date) {
  // From 2009 on, laCZ reports groups of terms instead of the terms themselves. Terms outside the
  // three groups, itDAF and itXXX among them, and values outside the enum give "N"; for other
  // countries or earlier dates such a value gives an empty text.
  if (country == laCZ && date >= EncodeDate(2009, 1, 1)) {
    switch (conditions) {
      case itEXW: case itFCA: case itFAS: case itFOB: return QStringLiteral("K");
      case itCFR: case itCIF: case itDES: case itDEQ: case itDAT: return QStringLiteral("L");
      case itCPT: case itCIP: case itDDU: case itDDP: case itDAP: return QStringLiteral("M");
      default: return QStringLiteral("N");
    }
  }
  return IncotermToCode(conditions);
}

namespace {
// Indexed by TModeOfTransport. The codes skip "6", so mtNetworks at index 5 gives "7".
const char* const kTransportCodes[] = {"1", "2", "3", "4", "5", "7", "8", "9"};
// Takes an int because the callers pass unchecked numbers; it must be asked before kTransportCodes
// is indexed.
bool ValidMode(int mode) { return mode >= mtSea && mode <= mtOwnMeans; }
}  // namespace

QString ModeOfTransportToCode(int mode, TCountry country) {
  if (!ValidMode(mode)) return QString();
  if (country == laNL && mode == mtOwnMeans) return QStringLiteral("3");
  return QString::fromLatin1(kTransportCodes[mode]);
}

// Own propulsion has no digit here and gives an empty text, unlike in ModeOfTransportToCode.
QString ModeOfTransportToDigit(int mode, TCountry) {
  if (!ValidMode(mode) || mode == mtOwnMeans) return QString();
  return QString::fromLatin1(kTransportCodes[mode]);
}

QString ModeOfTransportToCodeNLFR(int mode, TCountry country) {
  if ((country != laNL && country != laFR) || !ValidMode(mode)) return QString();
  return QString::fromLatin1(kTransportCodes[mode]);
}

QString RegionCodeNL(const QString& region, TCountry country) { return country == laNL ? region : QString(); }

// Must be given a real enumerator, since mode indexes the table directly. The translated names
// have consecutive numbers in enum order, from 1085 for mtSea to 1092 for mtOwnMeans. Without a
// translator the caption ends after the dash.
QString ModeOfTransportCaption(TModeOfTransport mode) {
  TTaalBox* translator = GetTranslator();
  const QString name =
      translator ? translator->GetString(1085 + static_cast<int>(mode), translator->GetLanguageNumber()) : QString();
  return QString::fromLatin1(kTransportCodes[mode]) + QStringLiteral(" - ") + name;
}

QString YearOfDateToStr(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return QString::number(y);
}

QString RemovePeriodicitySuffix(const QString& text) {
  QString result = text;
  // Blanks go first, so that a suffix written with blanks inside its brackets is still recognised.
  // This also removes the blanks elsewhere: "Q1 2020 (Q)" becomes "Q12020".
  RemoveChar(result, QLatin1Char(' '));
  // Matches are removed wherever they stand, not only at the end. "(Y)" does not occur inside
  // "(Y2)", so the order of the list does not matter.
  for (const char* suffix : {"(M)", "(Q)", "(Y)", "(Y2)"}) result.remove(QLatin1String(suffix), Qt::CaseInsensitive);
  return result;
}

QString GetLastSelectedFolder(const QString& key) {
  QString folder = ReadAppSettingString(GetSentrixRegistryRoot(), QStringLiteral("Talvik"),
                                        QStringLiteral("LastSelectedFolderFor") + key, QStringLiteral("c:\\"), false);
  // Callers can append a file name directly; a forward slash counts as a separator too and is not
  // doubled.
  if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('\\');
  return folder;
}

QString GetTempFolder() {
  const QString folder = ProgramFolder() + QStringLiteral("temp") + QDir::separator();
  // mkpath also succeeds when the folder exists, so it can run on each call. The path is joined
  // without a separator in front of "temp", so ProgramFolder has to supply it.
  QDir().mkpath(folder);
  return folder;
}
