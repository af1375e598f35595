#include "foundation/reporting_settings.h"

#include "foundation/ansi_code_page.h"
#include "foundation/constants.h"
#include "foundation/engine_registry.h"
#include "foundation/log.h"
#include "foundation/number_utils.h"
#include "foundation/program_data.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings_secrets.h"
#include "foundation/xml_text.h"
#include "platform/map_value.h"
#include "platform/exception.h"
#include "platform/registry.h"
#include "platform/xml_dom.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSentrixKey = QStringLiteral("\\SOFTWARE\\Quenlo\\Sentrix");
const QString kSettingsSubKey = QStringLiteral("\\Settings");
const QString kChecksSubKey = QStringLiteral("\\Checks");
const QString kChecksPrefix = QStringLiteral("Checks_");

TReportingSettings*& GlobalStore() {
  static TReportingSettings* store = nullptr;
  return store;
}

QString Fold(const QString& name) { return name.toLower(); }

// --- Settings-state steps ----------------------------------------------------------------------

enum class TCopyKind { Integer, String, Fixed, TakeCheck };

struct TCopy {
  TCopyKind Kind;
  const char16_t* Name;
  const char16_t* Text;  // default of a string, value of a fixed row
  int Number;            // default of an integer
};

constexpr TCopy Int(const char16_t* name, int def) { return {TCopyKind::Integer, name, u"", def}; }
constexpr TCopy Str(const char16_t* name, const char16_t* def) { return {TCopyKind::String, name, def, 0}; }
constexpr TCopy Row(const char16_t* name, const char16_t* value) { return {TCopyKind::Fixed, name, value, 0}; }
constexpr TCopy Take(const char16_t* name) { return {TCopyKind::TakeCheck, name, u"", 1}; }

constexpr TCopy kStep0[] = {
    Int(u"AllowDoubleInvoiceNumbers", 0),
    Int(u"Check Total Amount And Sum Invoice Lines", 0),
    Int(u"Round IDEP Values To 1", 0),
    Int(u"Do XML Schema Validation", 0),
    Int(u"Do Intrastat Check for Correction Documents", 0),
    Int(u"Clear All Data Enabled", 0),
    Row(u"Used Decimal Separator", u"."),
    Row(u"Used Thosuands Separator", u""),
    Str(u"Correction Transactions", u""),
    Str(u"Correction Transaction Transformation", u""),
    Str(u"Transactions with Reference Documents", u""),
    Int(u"Auto Fill Reporting", 1),
    Int(u"Auto Fill Reporting Intrastat", 0),
    Int(u"SaveCheckResultToFolder", 0),
    Int(u"AutomaticExchangeRateConversion", 0),
};
constexpr TCopy kStep3[] = {Int(u"InvoiceLinesAsSeparatedXMLDocuments", 1)};
constexpr TCopy kStep6[] = {Int(u"Minimal company code length", -1)};
constexpr TCopy kStep7[] = {
    Take(u"AdditionalDescription"), Take(u"AppliedVATCode"), Take(u"BoxType"),
    Take(u"CommercialValue"),       Take(u"CountryArrival"), Take(u"CountryDispatch"),
    Take(u"CountryOrigin"),         Take(u"Currency"),       Take(u"DeliveryConditions"),
    Take(u"Description"),           Take(u"DocumentType"),   Take(u"GoodType"),
    Take(u"IntrastatCode"),         Take(u"IntrastatCountry"), Take(u"InvoiceDate"),
    Take(u"InvoiceNumber"),         Take(u"LedgerType"),     Take(u"LineFlowType"),
    Take(u"ModeOfTransport"),       Take(u"RegionArrival"),  Take(u"RegionDispatch"),
    Take(u"ReportingType"),         Take(u"StatisticalValue"), Take(u"TransactionType"),
    Take(u"VATNumberCustomer"),     Take(u"VATNumberSupplier"),
};
constexpr TCopy kStep8[] = {Take(u"VATReversed"), Take(u"ItemType")};
constexpr TCopy kStep9[] = {Row(u"Update_IntrastatCodes_2012", u"1")};
constexpr TCopy kStep11[] = {
    Int(u"UseCountryDBTable", 0),
    Int(u"UseCurrencyDBTable", 0),
    Int(u"Store non user changes in log", 0),
    Int(u"Store Auto Fill Files for testing", 0),
    Int(u"Max Company ID Buffer", 100),
    Int(u"Balance Corrections", 0),
    Int(u"Buffer intrastat codes", 1),
    Int(u"Negative values are credit transactions", 0),
    Int(u"Show page numbers", 0),
    Int(u"VATNrLengthCheckForQuarterlySalesListing", 0),
    Int(u"ShowEmptyDBButton", 0),
    Str(u"SeqNrToUseSalesPrefix", u"SL-"),
    Str(u"SeqNrToUsePurchasePrefix", u"PL-"),
    Str(u"SeqNrToUseSalesFormatString", u"%.8d"),
    Str(u"SeqNrToUsePurchaseFormatString", u"%.8d"),
    Int(u"DisableRenumbering", 0),
};
constexpr TCopy kStep13[] = {Row(u"Update_IntrastatCodes_2013", u"1")};
constexpr TCopy kStep14[] = {Row(u"Update_IntrastatCodes_2014", u"1")};

// The value one copy writes into the settings table.
QString CopiedValue(const TCopy& copy) {
  const QString name = QString::fromUtf16(copy.Name);
  switch (copy.Kind) {
    case TCopyKind::Integer:
      return QString::number(ReadSentrixRegistryInteger(name, copy.Number));
    case TCopyKind::String:
      return ReadSentrixRegistryString(name, QString::fromUtf16(copy.Text), kSettingsSubKey);
    case TCopyKind::Fixed:
      return QString::fromUtf16(copy.Text);
    case TCopyKind::TakeCheck:
      return TakeSentrixRegistryInteger(name, copy.Number, kChecksSubKey) != 0 ? QStringLiteral("1")
                                                                                : QStringLiteral("0");
  }
  return {};
}

QString CopiedName(const TCopy& copy) {
  const QString name = QString::fromUtf16(copy.Name);
  return copy.Kind == TCopyKind::TakeCheck ? kChecksPrefix + name : name;
}

// A whole number in decimal text (with an optional sign), as the engine's integer conversion
// accepts it.
bool ToInteger(const QString& text, int& value) { return TryStrToInt(text, value); }

}  // namespace

// --- Construction and the load -----------------------------------------------------------------

TReportingSettings::TReportingSettings() {
  ForgetKeyIndexes();
  for (int i = 0; i < ReportingSettingCount; ++i)
    foldedStorageNames_[i] = Fold(GetReportingSettingStorageName(static_cast<TReportingSetting>(i)));
  LoadReportingSettings();
}

TReportingSettings::~TReportingSettings() = default;

void TReportingSettings::LoadReportingSettings() {
  // The defaults read the registry and the file system; they are computed once per load.
  for (int i = 0; i < ReportingSettingCount; ++i)
    defaults_[i] = GetReportingSettingDefault(static_cast<TReportingSetting>(i));

  IReportingSettingsPersistence& dm = RecreateGlobalWarehouseDataModule();
  // The check of the warehouse says in the log why it failed.
  dm.CheckDatabaseConfiguration();
  // Where the settings find no room the load ends, its reason in the log too, and the next load
  // goes on from the state the warehouse holds.
  try {
    if (const auto refusal = RefusedForMemory("loading the reporting settings", [&] { LoadSettingsFromWarehouse(dm); }))
      throw EOutOfMemory(QString::fromStdString(*refusal));
  } catch (const Exception& e) {
    if (IsWantOfMemory(e)) LogMessage(QStringLiteral("Error: ") + e.Message());
    throw;
  }
}

void TReportingSettings::LoadSettingsFromWarehouse(IReportingSettingsPersistence& dm) {
  try {
    VersionAtStart = dm.GetReportingSettingsDatabaseState();
  } catch (const std::exception& e) {
    // A state that could not be read for want of room is no state 0, from which the steps would
    // copy the registry's values over the warehouse's settings.
    PassOnResourceFailure(e);
    VersionAtStart = 0;
  }

  RunSettingsStateSteps();

  // After a failed settings step the book-year move waits for a start whose steps succeed:
  // raising the state to 6 now would skip the failed steps for good, and moving without raising
  // it would move the defaults over the companies' dates at the next start.
  if (VersionAtStart <= 5 && !settingsStepFailed_) {
    int day = 0;
    int month = 0;
    const QString dayText = GetReportingSetting(QStringLiteral("BookYearStartDateDay"), QStringLiteral("1"));
    const QString monthText = GetReportingSetting(QStringLiteral("BookYearStartDateMonth"), QStringLiteral("1"));
    if (!ToInteger(dayText, day))
      throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(dayText));
    if (!ToInteger(monthText, month))
      throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(monthText));
    int reached = 0;
    if (EnsureGlobalWarehouseDataModule().MoveBookYearDatesFromSettingsToCompanies(day, month)) {
      const bool dayDeleted = DeleteSetting(QStringLiteral("BookYearStartDateDay"), true, true);
      const bool monthDeleted = DeleteSetting(QStringLiteral("BookYearStartDateMonth"), true, true);
      reached = dayDeleted && monthDeleted ? 6 : 0;
    }
    VersionAtStop = std::max(VersionAtStop, reached);
  }

  ClearSettingsList();
  EnsureGlobalWarehouseDataModule().GetAllReportingSettingsFromDataBase(&ReportingSettingsList);
  RebuildIndex();

  if (VersionAtStart < VersionAtStop) EnsureGlobalWarehouseDataModule().SetReportingSettingsDatabaseState(VersionAtStop);

  SetUsedDecimalSeparator(GetReportingSetting(rsUsedDecimalSeparator));
  SetUsedThousandsSeparator(GetReportingSetting(rsUsedThosuandsSeparator));
}

void TReportingSettings::RunSettingsStateSteps() {
  int reached = VersionAtStart;
  settingsStepFailed_ = false;
  for (int state = VersionAtStart; state <= 14; ++state) {
    int next = state;
    if (!RunSettingsStateStep(state, next)) {
      settingsStepFailed_ = true;
      break;
    }
    reached = next;
  }
  VersionAtStop = std::max(VersionAtStop, reached);
}

bool TReportingSettings::RunSettingsStateStep(int State, int& NextState) {
  NextState = State;
  auto copyAll = [this](const auto& copies) {
    for (const TCopy& copy : copies) SaveSettingToDatabase(CopiedName(copy), CopiedValue(copy));
  };
  switch (State) {
    case 0:
      try {
        copyAll(kStep0);
      } catch (const std::exception& e) {
        PassOnWantOfMemory(e);
        return false;
      }
      NextState = 1;
      break;
    case 1:
      NextState = 3;
      break;
    case 2:
      NextState = 2;
      break;
    case 3:
      copyAll(kStep3);
      NextState = 4;
      break;
    case 4:
      // The folders older versions kept in the registry; without one, the folder beside the
      // program that the catalogue gives.
      SaveSettingToDatabase(QStringLiteral("Inbox Folder"),
                            ReadSentrixRegistryString(QStringLiteral("Inbox Folder"), defaults_[rsInboxFolder],
                                                      kSettingsSubKey));
      SaveSettingToDatabase(QStringLiteral("Inbox Test Folder"),
                            ReadSentrixRegistryString(QStringLiteral("Inbox Test Folder"),
                                                      defaults_[rsInboxTestFolder], kSettingsSubKey));
      NextState = 6;
      break;
    case 5:
      NextState = 5;
      break;
    case 6:
      copyAll(kStep6);
      NextState = 7;
      break;
    case 7:
      copyAll(kStep7);
      NextState = 8;
      break;
    case 8:
      copyAll(kStep8);
      NextState = 9;
      break;
    case 9:
      copyAll(kStep9);
      NextState = 10;
      break;
    case 10:
      NextState = 11;
      break;
    case 11:
      copyAll(kStep11);
      NextState = 12;
      break;
    case 12:
      if (ProgramData().ProgramType() == ptTalvik) {
        const QString check = QString::number(ReadSentrixRegistryInteger(QStringLiteral("CheckUserRights"), 0));
        SaveSettingToDatabase(QStringLiteral("CheckUserRights"), check);
        if (check == QStringLiteral("1"))
          SaveSettingToDatabase(
              QStringLiteral("CheckUserRightsUsingWindowsDomain"),
              QString::number(ReadSentrixRegistryInteger(QStringLiteral("CheckUserRightsUsingWindowsDomain"), 0)));
        NextState = 13;
      } else {
        NextState = 12;
      }
      break;
    case 13:
      copyAll(kStep13);
      NextState = 14;
      break;
    case 14:
      copyAll(kStep14);
      NextState = 15;
      break;
    default:
      break;
  }
  return true;
}

// --- Reads -------------------------------------------------------------------------------------

QString TReportingSettings::GetReportingSetting(TReportingSetting aSetting) {
  if (!IsReportingSetting(aSetting)) return QStringLiteral("0");
  QString result;
  const int index = IndexOfKey(aSetting);
  if (index >= 0) {
    result = ReportingSettingsList[index]->ReportingSettingValue();
  } else {
    result = ReadRegistrySetting(kSettingsSubKey, GetReportingSettingStorageName(aSetting), defaults_[aSetting]);
    SetReportingSetting(GetReportingSettingStorageName(aSetting), result, false);
  }
  switch (aSetting) {
    case rsProxyPassword:
    case rsVorlundPassword:
      if (!result.isEmpty()) result = RevealSettingSecret(result);
      break;
    case rsExternalDBQueryConnectionString:
      if (!result.isEmpty()) result = RevealConnectionStringPassword(result);
      break;
    case rsLocationBaseReturns:
      if (result.isEmpty())
        result = defaults_[rsLocationBaseReturns];
      else if (!result.endsWith(u'/'))
        result += u'/';
      break;
    default:
      break;
  }
  return result;
}

QString TReportingSettings::GetReportingSetting(const QString& SettingsName, const QString& defaultValue) {
  const int index = IndexOfSetting(SettingsName);
  if (index >= 0) return ReportingSettingsList[index]->ReportingSettingValue();
  const QString result = ReadRegistrySetting(kSettingsSubKey, SettingsName, defaultValue);
  SetReportingSetting(SettingsName, result, false);
  return result;
}

QString TReportingSettings::GetIntrastatSetting(TReportingSetting aSetting) {
  if (!IsReportingSetting(aSetting)) return QStringLiteral("0");
  return GetIntrastatSetting(GetReportingSettingStorageName(aSetting), defaults_[aSetting]);
}

QString TReportingSettings::GetIntrastatSetting(const QString& SettingsName, const QString& defaultValue) {
  const QString name = SettingsName.contains(kChecksPrefix) ? SettingsName : kChecksPrefix + SettingsName;
  const int index = IndexOfSetting(name);
  if (index >= 0) return ReportingSettingsList[index]->ReportingSettingValue();
  const QString result = ReadRegistrySetting(kChecksSubKey, name, defaultValue);
  SetIntrastatSetting(name, result);
  return result;
}

QString TReportingSettings::ReadRegistrySetting(const QString& SubKey, const QString& Name,
                                                const QString& Default) const {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(GetSentrixRegistryRoot());
  if (!reg.OpenKeyReadOnly(kSentrixKey + SubKey)) return Default;
  QString result = Default;
  try {
    switch (reg.GetDataType(Name)) {
      case rdString:
      case rdExpandString:
        result = reg.ReadString(Name);
        break;
      case rdInteger:
        result = QString::number(reg.ReadInteger(Name));
        break;
      case rdBinary:
        result = AnsiCodePageToText(reg.ReadBinaryData(Name));
        break;
      default:
        break;
    }
  } catch (...) {
    reg.CloseKey();
    throw;
  }
  reg.CloseKey();
  return result;
}

// --- Writes ------------------------------------------------------------------------------------

bool TReportingSettings::SetReportingSetting(TReportingSetting aSetting, const QString& value) {
  if (!IsReportingSetting(aSetting)) return false;
  QString stored = value;
  try {
    switch (aSetting) {
      case rsProxyPassword:
      case rsVorlundPassword:
        if (!value.isEmpty()) stored = ProtectSettingSecret(value);
        break;
      case rsExternalDBQueryConnectionString:
        stored = ProtectConnectionStringPassword(value);
        break;
      default:
        break;
    }
  } catch (...) {
    return false;
  }
  return SetReportingSetting(GetReportingSettingStorageName(aSetting), stored, true);
}

bool TReportingSettings::SetReportingSetting(const QString& SettingsName, const QString& value, bool saveToDB) {
  try {
    StoreInList(SettingsName, value);
    if (saveToDB) SaveSettingToDatabase(SettingsName, value);
    return true;
  } catch (...) {
    return false;
  }
}

bool TReportingSettings::SetIntrastatSetting(TReportingSetting aSetting, const QString& value) {
  if (!IsReportingSetting(aSetting)) return false;
  return SetIntrastatSetting(GetReportingSettingStorageName(aSetting), value);
}

bool TReportingSettings::SetIntrastatSetting(const QString& SettingsName, const QString& value) {
  const QString name = SettingsName.contains(kChecksPrefix) ? SettingsName : kChecksPrefix + SettingsName;
  return SetReportingSetting(name, value, true);
}

bool TReportingSettings::DeleteSetting(const QString& settingName, bool fromRegistry, bool fromDatabase) {
  try {
    const int index = IndexOfSetting(settingName);
    if (index >= 0) {
      ReportingSettingsList.erase(ReportingSettingsList.begin() + index);
      RebuildIndex();
    }
    if (fromRegistry) DeleteRegistrySetting(settingName);
    if (fromDatabase) DeleteDatabaseSetting(settingName);
    return true;
  } catch (const std::exception& e) {
    // Without room the load that deletes ends, as every want of memory ends it.
    PassOnWantOfMemory(e);
    return false;
  }
}

TReportingSettingsLine* TReportingSettings::GetSetting(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return ReportingSettingsList[Index].get();
}

void TReportingSettings::SetSetting(const TReportingSettingsLine& aSettingLine) {
  // A line carries its value as the table keeps it (secrets in their protected form); reads by
  // key open it.
  const QString& name = aSettingLine.ReportingSettingName();
  if (name == QStringLiteral("Used Decimal Separator"))
    SetUsedDecimalSeparator(aSettingLine.ReportingSettingValue());
  else if (name == QStringLiteral("Used Thosuands Separator"))
    SetUsedThousandsSeparator(aSettingLine.ReportingSettingValue());
  StoreInList(name, aSettingLine.ReportingSettingValue());
}

// --- Helpers -----------------------------------------------------------------------------------

int TReportingSettings::IndexOfSetting(const QString& Name) const { return MapValue(index_, Fold(Name), -1); }

int TReportingSettings::IndexOfKey(TReportingSetting aSetting) const {
  int& index = keyIndex_[aSetting];
  if (index == -2) index = MapValue(index_, foldedStorageNames_[aSetting], -1);
  return index;
}

void TReportingSettings::StoreInList(const QString& Name, const QString& Value) {
  const QString folded = Fold(Name);
  const int index = MapValue(index_, folded, -1);
  if (index >= 0) {
    ReportingSettingsList[index]->SetReportingSettingValue(Value);
    return;
  }
  ReportingSettingsList.push_back(std::make_unique<TReportingSettingsLine>(Name, Value));
  index_.insert_or_assign(folded, static_cast<int>(ReportingSettingsList.size()) - 1);
  ForgetKeyIndexes();
}

void TReportingSettings::SaveSettingToDatabase(const QString& Name, const QString& Value) {
  SaveSettingLineToDatabase(Name, Value, QString(), stGlobal);
}

void TReportingSettings::SaveSettingLineToDatabase(const QString& Name, const QString& Value, const QString& Owner,
                                                   TSettingType Type) {
  TReportingSettingsLine line(Name, Value);
  line.SetReportingSettingOwner(Owner);
  line.SetReportingSettingType(Type);
  EnsureGlobalWarehouseDataModule().AddReportingSettingToDatabase(&line);
}

void TReportingSettings::DeleteRegistrySetting(const QString& Name) {
  TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(GetSentrixRegistryRoot());
  if (reg.OpenKey(kSentrixKey + kSettingsSubKey, false)) {
    reg.DeleteValue(Name);
    reg.CloseKey();
  }
}

void TReportingSettings::DeleteDatabaseSetting(const QString& Name) {
  TReportingSettingsLine line(Name, QString());
  if (!EnsureGlobalWarehouseDataModule().DeleteReportingSettingFromDatabase(&line))
    throw Exception(QStringLiteral("The setting %1 could not be deleted from the database.").arg(Name));
}

void TReportingSettings::ClearSettingsList() {
  ReportingSettingsList.clear();
  index_.clear();
  ForgetKeyIndexes();
}

void TReportingSettings::RebuildIndex() {
  index_.clear();
  ForgetKeyIndexes();
  for (int i = 0; i < Count(); ++i) {
    const QString folded = Fold(ReportingSettingsList[i]->ReportingSettingName());
    index_.emplace(folded, i);
  }
}

// --- Export and import -------------------------------------------------------------------------

void TReportingSettings::ExportAllSettingsFromDatabase(const QString& aFileName) {
  TReportingSettingsList rows;
  EnsureGlobalWarehouseDataModule().GetAllReportingSettingsFromDataBase(&rows);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return QString::localeAwareCompare(a->ReportingSettingName(), b->ReportingSettingName()) < 0;
  });

  TDomDocument doc;
  TDomNode root = doc.CreateElement(QStringLiteral("ReportingSettings"));
  doc.SetDocumentElement(root);
  for (const auto& row : rows) {
    TDomNode setting = doc.CreateElement(QStringLiteral("ReportingSetting"));
    root.AppendChild(setting);
    // Element texts are escaped once before the DOM escapes them again on writing: the form the
    // family's programs write and read. The import undoes the first escape.
    TDomNode node;
    AppendDOMElement(doc, QStringLiteral("ReportingSettingsName"), row->ReportingSettingName(), setting, node);
    AppendDOMElement(doc, QStringLiteral("ReportingSettingsValue"),
                     SecretInStoredForm(row->ReportingSettingName(), row->ReportingSettingValue()), setting, node);
    AppendDOMElement(doc, QStringLiteral("ReportingSettingsType"),
                     QString::number(static_cast<int>(row->ReportingSettingType())), setting, node);
    AppendDOMElement(doc, QStringLiteral("ReportingSettingsOwner"), row->ReportingSettingOwner(), setting, node);
  }
  doc.Save(aFileName, true);
}

int TReportingSettings::ImportAllSettingsInDatabase(const QString& aFileName) {
  if (!QFileInfo::exists(aFileName)) {
    LogMessage(QStringLiteral("Error in ImportAllSettingsInDatabase: file ") + aFileName +
               QStringLiteral(" does not exist"));
    return 1;
  }
  int errors = 0;
  TDomDocument doc;
  std::vector<TDomNode> nodes;
  if (doc.Load(aFileName)) nodes = doc.SelectNodes(QStringLiteral("descendant::ReportingSetting"));
  if (nodes.empty()) {
    LogMessage(QStringLiteral("Error in ImportAllSettingsInDatabase: no ReportingSetting nodes found"));
    return errors + 1;
  }
  auto text = [](const TDomNode& node) { return UnescapeXMLText(node.Text()); };
  int i = 0;
  for (const TDomNode& node : nodes) {
    ++i;
    const TDomNode nameNode = node.FirstChildElement(QStringLiteral("ReportingSettingsName"));
    if (nameNode.IsNull()) {
      LogMessage(QStringLiteral("Reporting Settings import error: node ReportingSettingsName not found in setting ") +
                 QString::number(i));
      ++errors;
      continue;
    }
    const QString name = text(nameNode);
    const TDomNode valueNode = node.FirstChildElement(QStringLiteral("ReportingSettingsValue"));
    if (valueNode.IsNull()) {
      LogMessage(QStringLiteral("Reporting Settings import error: node ReportingSettingsValue not found in setting ") +
                 QString::number(i) + QStringLiteral(" (") + name + QStringLiteral(")"));
      ++errors;
      continue;
    }
    int type = 0;
    const TDomNode typeNode = node.FirstChildElement(QStringLiteral("ReportingSettingsType"));
    if (!typeNode.IsNull()) {
      const QString typeText = text(typeNode);
      if (!ToInteger(typeText, type)) {
        LogMessage(QStringLiteral("Reporting Settings import error: error determining ReportingSettingsType of setting ") +
                   QString::number(i) + QStringLiteral(" (") + name + QStringLiteral("): ") + QStringLiteral("\n\r") +
                   QStringLiteral("'%1' is not a valid integer value").arg(typeText));
        ++errors;
        continue;
      }
    }
    if (type < stGlobal || type > stRegistry) {
      LogMessage(QStringLiteral("Reporting Settings import error: node ReportingSettingsType has invalid value (") +
                 QString::number(type) + QStringLiteral(") in setting ") + QString::number(i) + QStringLiteral(" (") +
                 name + QStringLiteral(")"));
      ++errors;
      continue;
    }
    // The export writes the owner as "ReportingSettingsOwner"; files named after the table's
    // column carry "Owner".
    TDomNode ownerNode = node.FirstChildElement(QStringLiteral("ReportingSettingsOwner"));
    if (ownerNode.IsNull()) ownerNode = node.FirstChildElement(QStringLiteral("Owner"));
    const QString owner = ownerNode.IsNull() ? QString() : text(ownerNode);
    SaveSettingLineToDatabase(name, SecretInStoredForm(name, text(valueNode)), owner,
                              static_cast<TSettingType>(type));
  }
  return errors;
}

// --- Globals -----------------------------------------------------------------------------------

TReportingSettings* GlobalReportingSettings() { return GlobalStore(); }

void SetGlobalReportingSettings(TReportingSettings* settings) { GlobalStore() = settings; }

QString ReadGlobalReportingSetting(TReportingSetting aSetting) {
  if (TReportingSettings* settings = GlobalReportingSettings()) return settings->GetReportingSetting(aSetting);
  return GetReportingSettingDefault(aSetting);
}

QString GetBaseReturnsFolder() {
  if (TReportingSettings* settings = GlobalReportingSettings()) return settings->GetReportingSetting(rsLocationBaseReturns);
  return GetDefaultBaseReturnsFolder();
}
