#include "intrastat/reference/intrastat_data_module.h"

#include "foundation/date_time.h"
#include "foundation/engine_registry.h"
#include "foundation/number_utils.h"
#include "foundation/program_folders.h"
#include "foundation/reporting_settings_secrets.h"
#include "intrastat/reference/intrastat_data_location.h"
#include "intrastat/reference/intrastat_harbour_airport.h"
#include "intrastat/reference/intrastat_reference_schema.h"
#include "intrastat/reference/intrastat_region.h"
#include "platform/registry.h"
#include "sql/connection_resolver.h"
#include "sql/query.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Closes a query when the operation that uses it ends, also on a failure.
struct ClosedAfterUse {
  explicit ClosedAfterUse(TADOQuery& q) : query(q) { query.Close(); }
  ~ClosedAfterUse() { query.Close(); }
  TADOQuery& query;
};

bool IsDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The literal of a goods code: quoted by the dialect layer, or as a number of digits alone.
QString CodeLiteral(const QString& code, TDatabaseType dt, bool numeric) {
  if (!numeric) return TQueryField::FormatQueryUnicodeStringValue(code, dt);
  QString digits = code;
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  return digits;
}

}  // namespace

QString IntrastatGoodsCodeCondition(const QString& IntrastatCode, int aYear, TDatabaseType DatabaseType,
                                    bool Numeric) {
  const bool leadingZero = IntrastatCode.startsWith(u'0');
  const QString shortCode = IntrastatCode.mid(1, 7);
  if (Numeric && (!IsDigits(IntrastatCode) || (leadingZero && !IsDigits(shortCode)))) return QString();
  QString condition = QStringLiteral(" FROM [Intrastat Codes]  WHERE ((([Intrastat Codes].[Intrastat Code])=") +
                      CodeLiteral(IntrastatCode, DatabaseType, Numeric);
  if (leadingZero)
    condition += QStringLiteral(" OR ([Intrastat Codes].[Intrastat Code])=") + CodeLiteral(shortCode, DatabaseType, Numeric);
  condition += QStringLiteral(") AND (([Intrastat Codes].StartDate)<=") +
               TQueryField::FormatQueryDateValue(EncodeDate(aYear, 1, 1), DatabaseType) + QStringLiteral(") ") +
               QStringLiteral(" AND (([Intrastat Codes].EndDate)>=") +
               TQueryField::FormatQueryDateValue(EncodeDate(aYear, 12, 31), DatabaseType) + QStringLiteral("))");
  return condition;
}

std::size_t TIntrastatDataModule::BufferKeyHash::operator()(const BufferKey& key) const {
  std::size_t h = std::size_t(key.year) * 1000003u;
  for (QChar c : key.code) h = h * 31 + c.toCaseFolded().unicode();
  return h;
}

bool TIntrastatDataModule::BufferKeyEqual::operator()(const BufferKey& a, const BufferKey& b) const {
  return a.year == b.year && a.code.compare(b.code, Qt::CaseInsensitive) == 0;
}

TIntrastatDataModule::TIntrastatDataModule() {
  ChooseDialect();
  const QString fallback = fDatabaseType == dt_Access
                               ? DefaultIntrastatConnectionString()
                               : RevealConnectionStringPassword(ConfiguredWarehouseConnectionString(fDatabaseType));
  const QString connectionString = ConfiguredIntrastatConnectionString(fallback);
  // The default file lies in a folder of its own, made on first use with the file; both are the
  // user's own, and the file's journals take its rights.
  const QString file = IntrastatJetFile(connectionString);
  if (!file.isEmpty()) {
    CreatePrivateFolder(QFileInfo(file).absolutePath());
    CreatePrivateFile(file);
  }
  IntrastatConnection_ = std::make_unique<TADOConnection>(connectionString);
  IntrastatConnection_->SetLoginPrompt(false);
  GenericIntrastatData = std::make_unique<TADOQuery>(IntrastatConnection_.get());
  GenericIntrastatUpdate = std::make_unique<TADOQuery>(IntrastatConnection_.get());
  CheckConversionTable();
  CheckDescriptionTable();
  UpgradeSchema();
}

TIntrastatDataModule::~TIntrastatDataModule() {
  Intrastat_Codes_Valid_Buffer.clear();
  bufferOrder_.clear();
  GenericIntrastatData.reset();
  GenericIntrastatUpdate.reset();
  IntrastatConnection_->Close();
}

void TIntrastatDataModule::ChooseDialect() {
  fDatabaseType = ReadDatabaseTypeSetting();
  try {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(GetSentrixRegistryRoot());
    if (reg.OpenKey(QStringLiteral("Software\\Quenlo\\Zarn Assistant"), true))
      reg.WriteInteger(QStringLiteral("Database type"), fDatabaseType);
  } catch (const Exception&) {
    // A failed write is of no consequence.
  }
}

QString TIntrastatDataModule::FormatQuery(const QString& text) const { return TQuery::FormatQuery(text, fDatabaseType); }

void TIntrastatDataModule::Execute(const QString& text) {
  TADOQuery& query = *GenericIntrastatUpdate;
  ClosedAfterUse closed(query);
  query.SetParamCheck(false);
  query.SetSQL(text);
  query.ExecSQL();
  query.SetParamCheck(true);
}

bool TIntrastatDataModule::Opens(const QString& text) {
  try {
    ClosedAfterUse closed(*GenericIntrastatData);
    GenericIntrastatData->SetSQL(FormatQuery(text));
    GenericIntrastatData->Open();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TIntrastatDataModule::CheckConversionTable() {
  if (Opens(QStringLiteral("SELECT min(ID) FROM [IntrastatCodeConversion]"))) return;
  TADOTransaction transaction(*IntrastatConnection_);
  for (const QString& statement : IntrastatConversionTableStatements(fDatabaseType)) Execute(statement);
  transaction.Commit();
}

void TIntrastatDataModule::CheckDescriptionTable() {
  if (Opens(QStringLiteral("SELECT * FROM AddIntrastatDescriptions WHERE LanguageID = 999"))) return;
  for (const QString& statement : IntrastatDescriptionTableStatements(fDatabaseType)) Execute(statement);
}

int TIntrastatDataModule::ReadSchemaVersion() {
  ClosedAfterUse closed(*GenericIntrastatData);
  try {
    GenericIntrastatData->SetSQL(
        FormatQuery(QStringLiteral("SELECT TOP 1 [DatabaseStateIntrastat].Version FROM [DatabaseStateIntrastat]")));
    GenericIntrastatData->Open();
  } catch (const Exception&) {
    return -1;
  }
  return GenericIntrastatData->IsEmpty() ? 0 : GenericIntrastatData->Fields(0).AsInteger();
}

void TIntrastatDataModule::UpgradeSchema() {
  if (!ReadSentrixRegistryBool(QStringLiteral("Check database configuration at start"), true)) return;
  const int start = ReadSchemaVersion();
  TADOTransaction transaction(*IntrastatConnection_);
  RunUpgradeSteps(start);
  transaction.Commit();
}

void TIntrastatDataModule::RunUpgradeSteps(int version) {
  const int start = version;
  TADOQuery& data = *GenericIntrastatData;
  const auto hasColumn = [&](const QString& column) {
    ClosedAfterUse closed(data);
    data.SetSQL(FormatQuery(QStringLiteral("SELECT TOP 1 * FROM [Intrastat Codes]")));
    data.Open();
    return data.FindField(column).IsValid();
  };
  if (version == -1) {
    Execute(IntrastatStateTableStatement(fDatabaseType));
    version = 1;
  }
  if (version <= 1) {
    // Stored conversions get their codes in normal form.
    std::vector<QString> updates;
    {
      ClosedAfterUse closed(data);
      data.SetSQL(FormatQuery(QStringLiteral("SELECT * FROM IntrastatCodeConversion")));
      data.Open();
      for (; !data.Eof(); data.Next()) {
        TUpdateQuery update(QStringLiteral("IntrastatCodeConversion"), fDatabaseType);
        update.AddStringField(QStringLiteral("OldIntrastatCode"), NormalizeGoodsCode(data.Fields(1).AsString()));
        update.AddStringField(QStringLiteral("NewIntrastatCode"), NormalizeGoodsCode(data.Fields(2).AsString()));
        update.AddIntegerCondition(QStringLiteral("ID"), data.Fields(0).AsInteger());
        update.AddDateCondition(QStringLiteral("ActivationDate"), data.Fields(3).AsDateTime());
        updates.push_back(update.GetQueryText());
      }
    }
    for (const QString& update : updates) Execute(update);
    version = 2;
  }
  if (version <= 2) {
    bool exists = true;
    try {
      hasColumn(QStringLiteral("StartDate"));
    } catch (const Exception&) {
      exists = false;
    }
    if (exists) {
      for (const char* column : {"StartDate", "EndDate", "Description SK"})
        if (!hasColumn(QLatin1String(column)))
          Execute(IntrastatCodesAddColumnStatement(fDatabaseType, QLatin1String(column)));
    } else {
      Execute(IntrastatCodesTableStatement(fDatabaseType));
    }
    version = 3;
  }
  if (version <= 3) {
    Execute(FormatQuery(IntrastatCodesDefaultValidityStatement(fDatabaseType)));
    version = 4;
  }
  if (version <= 4) {
    for (const QString& statement : IntrastatConversionRenumberStatements(fDatabaseType)) Execute(statement);
    version = 5;
  }
  if (version <= 5) {
    Execute(IntrastatCodesIndexStatement(fDatabaseType));
    version = 6;
  }
  const auto maxId = [&](const QString& table) {
    ClosedAfterUse closed(data);
    data.SetSQL(FormatQuery(QStringLiteral("SELECT MAX([%1].ID) as MaxID FROM [%1]").arg(table)));
    data.Open();
    int value = -1;
    return TryStrToInt(data.Fields(0).AsString(), value) ? value : -1;
  };
  if (version <= 6) {
    try {
      const int max = maxId(QStringLiteral("ZIP Codes BE"));
      if (max >= 0) {
        const auto insert = [&](int id, const char* zip, const char* name, const char* region) {
          TInsertQuery row(QStringLiteral("ZIP Codes BE"), fDatabaseType);
          row.AddIntegerField(QStringLiteral("ID"), id);
          row.AddStringField(QStringLiteral("ZIP Code"), QLatin1String(zip));
          row.AddStringField(QStringLiteral("Name"), QLatin1String(name));
          row.AddStringField(QStringLiteral("Region"), QLatin1String(region));
          Execute(row.GetQueryText());
        };
        insert(max + 1, "1212", "FOD Mobiliteit", "2");
        insert(max + 2, "1935", "Zaventem - Corporate Village", "1");
      }
    } catch (const Exception&) {
      // A database without Belgian postcodes keeps none.
    }
    version = 7;
  }
  if (version <= 7) {
    const auto slovakRow = [&](int id) {
      TInsertQuery row(QStringLiteral("ZIP Codes SK"), fDatabaseType);
      if (id >= 0) row.AddIntegerField(QStringLiteral("ID"), id);
      row.AddStringField(QStringLiteral("ZIP Code"), QStringLiteral("81108").left(6));
      row.AddStringField(QStringLiteral("Region"), QStringLiteral("1").left(10));
      row.AddStringField(QStringLiteral("Name"), QStringLiteral("Bratislava").left(250));
      row.AddStringField(QStringLiteral("Region2"), QStringLiteral("BL").left(10));
      return row.GetQueryText();
    };
    try {
      try {
        Execute(slovakRow(-1));
      } catch (const Exception&) {
        const int max = maxId(QStringLiteral("ZIP Codes SK"));
        if (max >= 0) Execute(slovakRow(max + 1));
      }
    } catch (const Exception&) {
      // A database without Slovak postcodes keeps none.
    }
    version = 8;
  }
  if (version <= 8) {
    if (!hasColumn(QStringLiteral("Description PL")))
      Execute(IntrastatCodesAddColumnStatement(fDatabaseType, QStringLiteral("Description PL")));
    version = 9;
  }
  if (version > start) {
    Execute(FormatQuery(QStringLiteral("Delete From [DatabaseStateIntrastat]")));
    TInsertQuery row(QStringLiteral("DatabaseStateIntrastat"), fDatabaseType);
    row.AddIntegerField(QStringLiteral("Version"), version);
    Execute(row.GetQueryText());
  }
}

void TIntrastatDataModule::OpenGoodsCodeQuery(TADOQuery& query, const QString& columns, const QString& code,
                                              int year) {
  try {
    query.Close();
    query.SetSQL(FormatQuery(columns + IntrastatGoodsCodeCondition(code, year, fDatabaseType, false)));
    query.Open();
  } catch (const Exception&) {
    const QString numeric = IntrastatGoodsCodeCondition(code, year, fDatabaseType, true);
    if (numeric.isEmpty()) throw;
    query.Close();
    query.SetSQL(FormatQuery(columns + numeric));
    query.Open();
  }
}

bool TIntrastatDataModule::IsValidIntrastatCode(const QString& IntrastatCode, int aYear) {
  if (IntrastatCode.isEmpty()) return false;
  BufferKey key{IntrastatCode, aYear};
  const auto found = Intrastat_Codes_Valid_Buffer.find(key);
  if (found != Intrastat_Codes_Valid_Buffer.end()) return found->second;
  bool valid = false;
  {
    ClosedAfterUse closed(*GenericIntrastatData);
    OpenGoodsCodeQuery(*GenericIntrastatData, QStringLiteral("SELECT [Description EN] "), IntrastatCode, aYear);
    valid = !GenericIntrastatData->IsEmpty();
  }
  Intrastat_Codes_Valid_Buffer.emplace(key, valid);
  bufferOrder_.push_back(std::move(key));
  if (int(bufferOrder_.size()) > ValidBufferCapacity) {
    Intrastat_Codes_Valid_Buffer.erase(bufferOrder_.front());
    bufferOrder_.pop_front();
  }
  return valid;
}

QString TIntrastatDataModule::GetIntrastatUnit(const QString& IntrastatCode, int aYear) {
  QString result = QStringLiteral("???");
  if (IntrastatCode.isEmpty()) return result;
  ClosedAfterUse closed(*GenericIntrastatData);
  OpenGoodsCodeQuery(*GenericIntrastatData, QStringLiteral("SELECT Unit "), IntrastatCode, aYear);
  if (!GenericIntrastatData->IsEmpty()) result = GenericIntrastatData->Fields(0).AsString();
  return result;
}

QString TIntrastatDataModule::GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int aYear) {
  QString additional;
  try {
    ClosedAfterUse closed(*GenericIntrastatUpdate);
    const QString head = QStringLiteral("SELECT TOP 1 Description FROM AddIntrastatDescriptions WHERE (LanguageID = ") +
                         QString::number(int(Language)) + QStringLiteral(") And (IntrastatCode = ");
    try {
      GenericIntrastatUpdate->SetSQL(
          FormatQuery(head + TQueryField::FormatQueryStringValue(IntrastatCode, fDatabaseType) + u')'));
      GenericIntrastatUpdate->Open();
    } catch (const Exception&) {
      if (!IsDigits(IntrastatCode)) throw;
      GenericIntrastatUpdate->Close();
      GenericIntrastatUpdate->SetSQL(FormatQuery(head + CodeLiteral(IntrastatCode, fDatabaseType, true) + u')'));
      GenericIntrastatUpdate->Open();
    }
    if (!GenericIntrastatUpdate->IsEmpty()) additional = GenericIntrastatUpdate->Fields(0).AsString();
  } catch (const Exception&) {
    additional.clear();
  }
  if (!additional.isEmpty()) return additional;
  QString column = QStringLiteral("Description EN");
  if (Language == taNederlands || Language == taEngels || Language == taPools || Language == taSlovaaks)
    column = QStringLiteral("Description ") + LanguageToCode(Language);
  if (IntrastatCode.isEmpty()) return QString();
  ClosedAfterUse closed(*GenericIntrastatData);
  OpenGoodsCodeQuery(*GenericIntrastatData, QStringLiteral("SELECT TOP 1 [") + column + QStringLiteral("], [Description EN] "),
                     IntrastatCode, aYear);
  if (GenericIntrastatData->IsEmpty()) return QString();
  const QString description = GenericIntrastatData->Fields(0).AsString();
  return description.isEmpty() ? GenericIntrastatData->Fields(1).AsString() : description;
}

bool TIntrastatDataModule::FindAlternativeIntrastatCode(const QString& OldTaricCode, QString& NewTaricCode, int aYear) {
  ClosedAfterUse closed(*GenericIntrastatData);
  GenericIntrastatData->SetSQL(FormatQuery(
      QStringLiteral("SELECT IntrastatCodeConversion.NewIntrastatCode   FROM IntrastatCodeConversion  WHERE "
                     "((IntrastatCodeConversion.OldIntrastatCode = ") +
      TQueryField::FormatQueryStringValue(NormalizeGoodsCode(OldTaricCode), fDatabaseType) + QStringLiteral(") ") +
      QStringLiteral("        AND (IntrastatCodeConversion.ActivationDate >= ") +
      TQueryField::FormatQueryDateValue(EncodeDate(aYear, 1, 1), fDatabaseType) + QStringLiteral(") ") +
      QStringLiteral("        AND (IntrastatCodeConversion.ActivationDate < ") +
      TQueryField::FormatQueryDateValue(EncodeDate(aYear + 1, 1, 1), fDatabaseType) + QStringLiteral(")) ")));
  GenericIntrastatData->Open();
  if (GenericIntrastatData->IsEmpty()) {
    NewTaricCode.clear();
    return false;
  }
  NewTaricCode = GenericIntrastatData->Fields(0).AsString();
  return true;
}

int TIntrastatDataModule::StoreIntrastatCodeRecord(const TIntrastatCodeRecord& aRecord) {
  try {
    TInsertQuery insert(QStringLiteral("Intrastat Codes"), fDatabaseType);
    insert.AddStringField(QStringLiteral("Intrastat Code"), aRecord.IntrastatCode());
    insert.AddStringField(QStringLiteral("Description NL"), aRecord.DescriptionNL());
    insert.AddStringField(QStringLiteral("Description EN"), aRecord.DescriptionEN());
    insert.AddStringField(QStringLiteral("Description SK"), aRecord.DescriptionSK());
    insert.AddStringField(QStringLiteral("Unit"), aRecord.IntrastatUnit());
    insert.AddDateField(QStringLiteral("StartDate"), aRecord.StartDate());
    insert.AddDateField(QStringLiteral("EndDate"), aRecord.EndDate());
    Execute(insert.GetQueryText());
    return 0;
  } catch (const Exception&) {
    return -1;
  }
}

QString TIntrastatDataModule::GetIntrastatRegion(const QString& ZipCode, TCountry Country) {
  const QString table = QStringLiteral("[ZIP Codes ") + CountryToCode(Country) + u']';
  const auto quoted = [this](const QString& value) { return TQueryField::FormatQueryStringValue(value, fDatabaseType); };
  QString first;
  QString second;
  PostcodeRowStatement(Country, ZipCode, fDatabaseType, first, second);
  TADOQuery& data = *GenericIntrastatData;
  ClosedAfterUse closed(data);
  data.SetSQL(FormatQuery(first + second));
  data.Open();
  if (!data.IsEmpty()) {
    const QString region = data.FieldByName(QStringLiteral("Region")).AsString();
    return Country == laBE ? BelgianIntrastatRegion(region) : region;
  }
  QString result;
  if ((Country == laIT || Country == laCZ || Country == laSK) && IsIntegerText(ZipCode)) {
    // A prefix that leads to one region only decides; the characters keep a leading zero.
    for (int length : {3, 2}) {
      const QString head = ZipCode.left(length);
      const QString prefix = IsDigits(head) ? head : QString::number(StrToInt(head));
      data.Close();
      data.SetSQL(FormatQuery(QStringLiteral("Select Distinct Region From ") + table +
                              QStringLiteral(" Where ([ZIP Code] Like ") + quoted(prefix + u'%') + u')'));
      data.Open();
      if (data.RecordCount() == 1) result = data.Fields(0).AsString();
    }
  } else if (Country == laPT && !second.isEmpty()) {
    data.Close();
    data.SetSQL(FormatQuery(first));
    data.Open();
    if (!data.IsEmpty()) result = data.FieldByName(QStringLiteral("Region")).AsString();
  }
  return result;
}

bool TIntrastatDataModule::DoesRegionExist(const QString& Region, TCountry Country) {
  try {
    ClosedAfterUse closed(*GenericIntrastatData);
    GenericIntrastatData->SetSQL(FormatQuery(QStringLiteral("Select * From [ZIP Codes ") + CountryToCode(Country) +
                                             QStringLiteral("] Where [Region] = ") +
                                             TQueryField::FormatQueryStringValue(Region, fDatabaseType)));
    GenericIntrastatData->Open();
    return !GenericIntrastatData->IsEmpty();
  } catch (const Exception&) {
    return false;
  }
}

TCountry TIntrastatDataModule::GetCountry(const QString&) { return laNoCountry; }

TCurrency TIntrastatDataModule::GetCurrency(const QString&) { return cuNoCurrency; }

bool TIntrastatDataModule::GetAllIntrastatCodeConversion(TIntrastatCodeConversionList* IntraCodeConvObjectList) {
  if (!IntraCodeConvObjectList) return true;
  IntraCodeConvObjectList->clear();
  ClosedAfterUse closed(*GenericIntrastatData);
  GenericIntrastatData->SetSQL(
      FormatQuery(QStringLiteral("SELECT * FROM [IntrastatCodeConversion] ORDER BY [OldIntrastatCode];")));
  GenericIntrastatData->Open();
  for (TADOQuery& q = *GenericIntrastatData; !q.Eof(); q.Next())
    IntraCodeConvObjectList->push_back(std::make_unique<TIntrastatCodeConversion>(
        q.FieldByName(QStringLiteral("ID")).AsInteger(), q.FieldByName(QStringLiteral("OldIntrastatCode")).AsString(),
        q.FieldByName(QStringLiteral("NewIntrastatCode")).AsString(),
        q.FieldByName(QStringLiteral("ActivationDate")).AsDateTime()));
  return true;
}

bool TIntrastatDataModule::DeleteIntrastatCodeConversion(int IntraCodeConvID) {
  Execute(FormatQuery(QStringLiteral("DELETE From [IntrastatCodeConversion] where [ID]=") +
                      QString::number(IntraCodeConvID)));
  return true;
}

std::unique_ptr<TIntrastatCodeConversion> TIntrastatDataModule::GetIntrastatCodeConversions(int ID) {
  ClosedAfterUse closed(*GenericIntrastatData);
  GenericIntrastatData->SetSQL(
      FormatQuery(QStringLiteral("SELECT TOP 1 * FROM [IntrastatCodeConversion] WHERE [ID] = ") + QString::number(ID)));
  GenericIntrastatData->Open();
  TADOQuery& q = *GenericIntrastatData;
  if (q.IsEmpty()) return std::make_unique<TIntrastatCodeConversion>(0, QString(), QString(), 0);
  return std::make_unique<TIntrastatCodeConversion>(
      q.FieldByName(QStringLiteral("ID")).AsInteger(), q.FieldByName(QStringLiteral("OldIntrastatCode")).AsString(),
      q.FieldByName(QStringLiteral("NewIntrastatCode")).AsString(),
      q.FieldByName(QStringLiteral("ActivationDate")).AsDateTime());
}

int TIntrastatDataModule::StoreIntrastatCodeConversion(const TIntrastatCodeConversion& IntraCodeComb) {
  if (IntraCodeComb.ID() > 0) {
    TUpdateQuery update(QStringLiteral("IntrastatCodeConversion"), fDatabaseType);
    update.AddStringField(QStringLiteral("OldIntrastatCode"), IntraCodeComb.OldIntrastatCode());
    update.AddStringField(QStringLiteral("NewIntrastatCode"), IntraCodeComb.NewIntrastatCode());
    update.AddDateField(QStringLiteral("ActivationDate"), IntraCodeComb.ActivationDate());
    update.AddIntegerCondition(QStringLiteral("ID"), IntraCodeComb.ID());
    Execute(update.GetQueryText());
    return IntraCodeComb.ID();
  }
  TInsertQuery insert(QStringLiteral("IntrastatCodeConversion"), fDatabaseType);
  insert.AddStringField(QStringLiteral("OldIntrastatCode"), IntraCodeComb.OldIntrastatCode());
  insert.AddStringField(QStringLiteral("NewIntrastatCode"), IntraCodeComb.NewIntrastatCode());
  insert.AddDateField(QStringLiteral("ActivationDate"), IntraCodeComb.ActivationDate());
  Execute(insert.GetQueryText());
  ClosedAfterUse closed(*GenericIntrastatData);
  GenericIntrastatData->SetSQL(
      TSelectQuery::GetSelectIdentityQuery(fDatabaseType, QStringLiteral("IntrastatCodeConversion")));
  GenericIntrastatData->Open();
  return GenericIntrastatData->Fields(0).AsInteger();
}

QString TIntrastatDataModule::GetRegion(TCountry Country, const QString& Region) {
  return TIntrastatRegion(Country, Region, this).Region();
}

QString TIntrastatDataModule::GetHarbour(TCountry Country, const QString& Harbour) {
  return TIntrastatHarbour(Country, Harbour).Harbour();
}

QString TIntrastatDataModule::GetAirport(TCountry Country, const QString& Airport) {
  return TIntrastatAirport(Country, Airport).Airport();
}
