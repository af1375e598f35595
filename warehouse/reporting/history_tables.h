#pragma once
// The statements that every history table of filed returns and listings shares (a header row
// per filed return of one company, country, kind and period, and its line rows): a header
// inserted (its ID the identity of that insert on this connection) or updated, the header and
// its lines in one transaction, whether a return was filed, the filed returns of a period and
// their countries, and a filed return withdrawn with its lines. Every write and delete makes the
// closed-period checks ask the database again.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/country.h"
#include "foundation/country_collection.h"
#include "foundation/date_time.h"
#include "foundation/log.h"
#include "foundation/reporting_types.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_locks.h"

class TEngineWarehouseDataModule;

namespace history_tables {

constexpr int kSavedByWidth = 250;
constexpr int kCRCWidth = 40;

// The columns of a history header of one company, country, kind and period, on either builder;
// the texts as Unicode literals when asked. SavedBy is cut to 250 characters, CRC to 40.
template <class TFields>
void PeriodHeaderFields(TFields& q, const auto& Data, bool UnicodeTexts) {
  const auto text = [&](const char* Name, const QString& Value) {
    if (UnicodeTexts)
      q.AddUnicodeStringField(QString::fromLatin1(Name), Value);
    else
      q.AddStringField(QString::fromLatin1(Name), Value);
  };
  q.AddIntegerField(QStringLiteral("UserID"), Data.UserID);
  text("Country", CountryToReportingCode(Data.Country));
  q.AddIntegerField(QStringLiteral("ReturnType"), static_cast<int>(Data.ReturnType));
  q.AddIntegerField(QStringLiteral("ReturnYear"), Data.ReturnYear);
  q.AddIntegerField(QStringLiteral("ReturnPeriod"), Data.ReturnPeriod);
  q.AddIntegerField(QStringLiteral("ReturnPeriodType"), static_cast<int>(Data.ReturnPeriodType));
  q.AddDateTimeField(QStringLiteral("DateSaved"), Data.DateSaved);
  text("SavedBy", Data.SavedBy.left(kSavedByWidth));
  text("CRC", Data.CRC.left(kCRCWidth));
  q.AddDateField(QStringLiteral("ReturnStartDate"), Data.ReturnStartDate);
  q.AddDateField(QStringLiteral("ReturnEndDate"), Data.ReturnEndDate);
}

// An insert for a record not stored yet (ID not above 0), else an update of the row of that ID.
std::unique_ptr<TQuery> InsertOrUpdate(const QString& Table, int ID, TDatabaseType DB);

// The insert or update filled by Fill, which is called with the builder's own type (the field
// adders are the same on both).
template <class TFill>
std::unique_ptr<TQuery> Built(const QString& Table, int ID, TDatabaseType DB, const TFill& Fill) {
  auto q = InsertOrUpdate(Table, ID, DB);
  if (auto* insert = dynamic_cast<TInsertQuery*>(q.get()))
    Fill(*insert);
  else
    Fill(static_cast<TUpdateQuery&>(*q));
  return q;
}

// The insert or update of a header of one company, country, kind and period (see
// PeriodHeaderFields).
template <class TData>
std::unique_ptr<TQuery> PeriodHeaderStatement(const QString& Table, const TData& Data, TDatabaseType DB,
                                              bool UnicodeTexts) {
  return Built(Table, Data.ID, DB, [&](auto& q) { PeriodHeaderFields(q, Data, UnicodeTexts); });
}

// Runs a header's statement; the row's ID: the identity of the insert, or the updated ID.
// An update that finds no row raises, as does every failure.
int WriteHeader(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TQuery& Statement);

// Runs a line record's statement; an update that finds no row raises, as does every failure.
void WriteLine(TEngineWarehouseDataModule& Module, int ID, const TQuery& Statement);

// A line record written: its insert (ID not above 0) or the update of its row, filled by Fill as
// in Built, run as WriteLine runs it.
template <class TFill>
void StoreLine(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TFill& Fill) {
  WriteLine(Module, ID, *Built(Table, ID, Module.GetDatabaseType(), Fill));
}

// The locks of a header that closes its period for the documents of its company (those whose
// periods the store asks: VAT returns, EC listings, Intrastat and Extrastat returns).
template <class TData>
TWarehouseLocks CloseOf(const TData& Data) {
  TWarehouseLocks locks;
  locks.AddClose(Data.UserID, Data.ReturnStartDate, Data.ReturnEndDate);
  return locks;
}

// The header alone, with the read of its identity, in one transaction, which takes the locks first
// where it is the transaction's owner; its ID, or -1 when anything failed (logged, nothing kept).
int StoreHeader(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TQuery& Statement,
                const TWarehouseLocks& Locks = TWarehouseLocks());

// Every writer and deleter of a history row calls this after its write.
void NoteHistoriesChanged();

// The header and the lines that WriteLines(HeaderID) writes, in one transaction, which takes the
// locks first where it is the transaction's owner; the header's ID, or -1 when anything failed,
// and then nothing of it is kept.
template <class TWriteLines>
int StoreWithDetails(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TQuery& Header,
                     const TWriteLines& WriteLines, const TWarehouseLocks& Locks = TWarehouseLocks()) {
  int id = -1;
  try {
    TWarehouseTransaction transaction(Module, Locks);
    id = WriteHeader(Module, Table, ID, Header);
    WriteLines(id);
    transaction.Commit();
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to store the history in ") + Table + QStringLiteral(": ") + e.Message());
    id = -1;
  }
  NoteHistoriesChanged();
  return id;
}

// A history table and its line table (the line table's column that holds the header's ID).
struct THistoryTable {
  QString Header;
  QString Lines;
  QString LinesHeaderID;
};

// Whether the company or one of its divisions filed that return; CreationDate and Creator of the
// first row found (0 and empty when none). False also when the statement fails.
bool HistoryExists(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TCountry Country,
                   int ReturnType, int Year, int Period, TVATReturnPeriodTimeType PeriodType, TDateTime& CreationDate,
                   QString& Creator);
// Whether the company itself (not its divisions) filed a return of that kind lying within the
// dates. False also when the statement fails.
bool HistoryWithinDatesExists(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TCountry Country,
                              int ReturnType, int ReturnPeriodType, TDateTime StartDate, TDateTime EndDate);
// Withdraws those returns of the company itself with their lines in one transaction; true when
// headers were deleted, false when none matched or anything failed (then nothing is deleted).
// The connection is opened for the call when it is closed.
bool DeleteHistoryWithinDates(TEngineWarehouseDataModule& Module, const THistoryTable& Table, int UserID,
                              TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate);
// One filed return as a history listing shows it: its kind, period type, first and last day and
// company code.
template <class TReturnType>
class THistoryListLine {
 public:
  THistoryListLine() = default;
  THistoryListLine(TReturnType fReturnType, TVATReturnPeriodTimeType fReturnPeriodType, TDateTime fReturnStartDate,
                   TDateTime fReturnEndDate, const QString& fCompanyCode)
      : ReturnType(fReturnType),
        ReturnPeriodType(fReturnPeriodType),
        ReturnStartDate(fReturnStartDate),
        ReturnEndDate(fReturnEndDate),
        CompanyCode(fCompanyCode) {}
  virtual ~THistoryListLine() = default;

  TReturnType ReturnType{};
  TVATReturnPeriodTimeType ReturnPeriodType = vrpttMonthly;
  TDateTime ReturnStartDate = 0;
  TDateTime ReturnEndDate = 0;
  QString CompanyCode;
};

// The rows of the filed returns of the company and its divisions for the country lying within the
// dates, ordered by their dates, kind, period type and company code.
std::vector<THistoryListLine<int>> ReadHistoryList(TEngineWarehouseDataModule& Module, const QString& Table, int UserID,
                                                   TCountry Country, TDateTime StartDate, TDateTime EndDate);

// Clears the list and adds those returns; false without a list.
template <class TReturnType>
bool ReadHistoryListLines(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TCountry Country,
                          TDateTime StartDate, TDateTime EndDate,
                          std::vector<std::unique_ptr<THistoryListLine<TReturnType>>>* Lines) {
  if (!Lines) return false;
  const auto rows = ReadHistoryList(Module, Table, UserID, Country, StartDate, EndDate);
  Lines->clear();
  for (const auto& r : rows)
    Lines->push_back(std::make_unique<THistoryListLine<TReturnType>>(
        static_cast<TReturnType>(r.ReturnType), r.ReturnPeriodType, r.ReturnStartDate, r.ReturnEndDate, r.CompanyCode));
  return true;
}

// Clears the collection and adds the countries of those returns (all countries), each once, in
// the order of their stored codes.
void ReadHistoryCountries(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TDateTime StartDate,
                          TDateTime EndDate, TCountryCollection& CountryList);

}  // namespace history_tables
