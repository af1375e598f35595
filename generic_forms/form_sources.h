#pragma once
// What a generic form declaration reads from the engine's other models: the box values of a VAT
// return, the warehouse's generic queries behind SQL data sources, and the listing and statistical
// returns that line boxes show. Each is a narrow interface of exactly what the declaration needs;
// the models implement it.

#include "foundation/country.h"
#include "foundation/date_time.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The named box values of a return (basis boxes or VAT boxes).
class IVATReturnBoxValues {
 public:
  virtual ~IVATReturnBoxValues() = default;
  virtual bool HasValue(const QString& BoxName) const = 0;
  // Adds a box (its value rounded to the list's decimals) unless one of that name exists, whose
  // value is then replaced.
  virtual void SetBoxValue(const QString& BoxName, double BoxValue, bool IsSum, bool ContainsVATToPay,
                           bool ContainsVATToReceive) = 0;
  // The amount as the list writes it; empty for a box without a value.
  virtual QString GetBoxValueAsString(const QString& BoxName) const = 0;
  virtual int BoxCount() const = 0;
  // Name (lower-cased) and amount of the box at Index, from 0.
  virtual QString BoxName(int Index) const = 0;
  virtual double BoxValue(int Index) const = 0;
};

// The column types a generic query reports.
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftMemo, ftFixedChar, ftWideString, ftLargeint, ftFMTBcd, ftLongWord, ftShortint, ftByte
};

// An open generic query: its columns and all its rows.
class IGenericQueryDataset {
 public:
  virtual ~IGenericQueryDataset() = default;
  virtual int FieldCount() const = 0;
  virtual QString FieldName(int Field) const = 0;
  virtual TFieldType FieldType(int Field) const = 0;
  virtual int RecordCount() const = 0;
  // The value of a cell: a number, a date serial for date columns, or a text.
  virtual QVariant Value(int Record, int Field) const = 0;
};

// The warehouse's generic queries: user-defined statements that the data module adapts to the
// company and period and keeps open.
class IGenericFormQueries {
 public:
  virtual ~IGenericFormQueries() = default;
  // Asked while a query is prepared for the value of a user field it names; empty to clear.
  using TOnAskForValue = std::function<void(const QString& FieldName, QString& Value)>;
  virtual void SetOnAskForValue(TOnAskForValue Handler) = 0;
  virtual void BufferGenericQueries(const QStringList& SQLs, int UserID, TDateTime StartDate, TDateTime EndDate) = 0;
  virtual std::shared_ptr<IGenericQueryDataset> GetGenericQuery(const QString& SQL, int UserID, TDateTime StartDate,
                                                                TDateTime EndDate) = 0;
  virtual void CloseAllGenericSQLQueries() = 0;
};

// The EC sales listing, the local and reverse-charge listings and the statistical returns that
// line boxes show. Line numbers count from 1.
class IECListingSource {
 public:
  virtual ~IECListingSource() = default;
  virtual int GetNumberOfLines(TCountry Country) const = 0;
};
class ILocalListingSource {
 public:
  virtual ~ILocalListingSource() = default;
  virtual int GetNumberOfLines(TCountry Country) const = 0;
};
class IReverseChargeListingSource {
 public:
  virtual ~IReverseChargeListingSource() = default;
  virtual int GetNumberOfLines(TCountry Country) const = 0;
};
class IIntrastatReturnSource {
 public:
  virtual ~IIntrastatReturnSource() = default;
  virtual int GetNumberOfLines(TCountry Country, TIntrastatReportType ReturnType) const = 0;
};
class IExtrastatReturnSource {
 public:
  virtual ~IExtrastatReturnSource() = default;
  virtual int GetNumberOfLines(TCountry Country, TExtrastatReportType ReturnType) const = 0;
};

// Refuses a data-source statement that is not one read-only statement: it must begin with
// SELECT or WITH and hold no ";" outside its literals and comments. Raises an Exception naming
// the reason.
void CheckGenericFormSQL(const QString& SQL);
