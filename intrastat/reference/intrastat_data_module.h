#pragma once
// The Intrastat reference database and every question the engine asks of it: whether a goods
// code is valid in a year, its supplementary unit and official descriptions, code conversions
// between years, and the Intrastat region of a postcode. Creating the data module connects to
// the database (by default an SQLite file of its own in the data folder, made on first use),
// creates missing tables and brings the schema to its current version.

#include "foundation/intrastat_reference.h"
#include "intrastat/reference/intrastat_code_records.h"
#include "intrastat/reference/intrastat_item.h"
#include "intrastat/reference/zip_code.h"
#include "platform/ado.h"
#include "platform/database_type.h"

#include <QString>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

using TIntrastatCodeConversionList = std::vector<std::unique_ptr<TIntrastatCodeConversion>>;

class TIntrastatDataModule : public IIntrastatDBConnectable, public IZipDBConnectable, public IIntrastatDataModule {
 public:
  // Connects, creates the conversion and description tables when missing and, unless the
  // setting "Check database configuration at start" is off, runs the schema upgrade in one
  // transaction. Any failure raises; nothing of a failed upgrade stays.
  TIntrastatDataModule();
  ~TIntrastatDataModule() override;
  TIntrastatDataModule(const TIntrastatDataModule&) = delete;
  TIntrastatDataModule& operator=(const TIntrastatDataModule&) = delete;

  TDatabaseType DatabaseType() const { return fDatabaseType; }
  TADOConnection& IntrastatConnection() { return *IntrastatConnection_; }
  // The schema version the database holds (-1 without the version table).
  int ReadSchemaVersion();

  // A row of [Intrastat Codes] for the code covers the whole year; answers are buffered.
  bool IsValidIntrastatCode(const QString& IntrastatCode, int aYear) override;
  // The code's unit in the year; "???" when the code is empty or not found.
  QString GetIntrastatUnit(const QString& IntrastatCode, int aYear) override;
  // The additional description, else the official one in the language, else the English one.
  QString GetOfficialDescription(const QString& IntrastatCode, TTaal Language, int aYear) override;
  // The replacement of the normalised old code activated in that calendar year.
  bool FindAlternativeIntrastatCode(const QString& OldTaricCode, QString& NewTaricCode, int aYear);
  // Inserts one goods-code row: 0 on success, -1 on failure.
  int StoreIntrastatCodeRecord(const TIntrastatCodeRecord& aRecord);

  QString GetIntrastatRegion(const QString& ZipCode, TCountry Country) override;
  bool DoesRegionExist(const QString& Region, TCountry Country) override;
  // The reference database holds no country or currency table: no code is known.
  TCountry GetCountry(const QString& CountryCode) override;
  TCurrency GetCurrency(const QString& CurrencyCode) override;

  bool GetAllIntrastatCodeConversion(TIntrastatCodeConversionList* IntraCodeConvObjectList);
  bool DeleteIntrastatCodeConversion(int IntraCodeConvID);
  // A new conversion (ID 0 and empty when there is no such row); the caller owns it.
  std::unique_ptr<TIntrastatCodeConversion> GetIntrastatCodeConversions(int ID);
  // Updates (ID above 0) or inserts the conversion; the row's ID.
  int StoreIntrastatCodeConversion(const TIntrastatCodeConversion& IntraCodeComb);

  // What the reporting-field conversion asks: regions, harbours and airports converted and
  // checked for the country (empty when not valid).
  QString GetRegion(TCountry Country, const QString& Region) override;
  QString GetHarbour(TCountry Country, const QString& Harbour) override;
  QString GetAirport(TCountry Country, const QString& Airport) override;

  // The number of validity answers the buffer keeps.
  static constexpr int ValidBufferCapacity = 199;

 private:
  struct BufferKey {
    QString code;
    int year;
  };
  struct BufferKeyHash {
    std::size_t operator()(const BufferKey& key) const;
  };
  struct BufferKeyEqual {
    bool operator()(const BufferKey& a, const BufferKey& b) const;
  };

  void ChooseDialect();
  void CheckConversionTable();
  void CheckDescriptionTable();
  void UpgradeSchema();
  void RunUpgradeSteps(int version);
  // Opens a goods-code statement: the columns, then the goods-code condition; when that fails,
  // once more with the codes compared as numbers (only for codes of digits alone).
  void OpenGoodsCodeQuery(TADOQuery& query, const QString& columns, const QString& code, int year);
  QString FormatQuery(const QString& text) const;
  // Whether the statement opens (the table it reads exists).
  bool Opens(const QString& text);
  void Execute(const QString& text);

  TDatabaseType fDatabaseType = dt_Access;
  std::unique_ptr<TADOConnection> IntrastatConnection_;
  std::unique_ptr<TADOQuery> GenericIntrastatData;
  std::unique_ptr<TADOQuery> GenericIntrastatUpdate;
  std::unordered_map<BufferKey, bool, BufferKeyHash, BufferKeyEqual> Intrastat_Codes_Valid_Buffer;
  std::deque<BufferKey> bufferOrder_;  // oldest first
};

// The goods-code condition of the lookups for a code and a year: " FROM [Intrastat Codes] 
// WHERE …". With Numeric the codes are compared as numbers; a code that is not made of digits
// alone has no numeric form and gives an empty text.
QString IntrastatGoodsCodeCondition(const QString& IntrastatCode, int aYear, TDatabaseType DatabaseType,
                                    bool Numeric);
