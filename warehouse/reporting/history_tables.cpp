/*
 * Builds and runs the SQL that the history tables share, with the table name passed in by the
 * caller. Writes go from a TQuery made by InsertOrUpdate to WriteHeader, whose ID the line writers
 * need, and these run inside StoreWithDetails, which commits only after the last line is written.
 * The write helpers raise on failure and depend on that caller to catch. The two existence checks
 * and the delete catch failures themselves and answer false, while the two list readers let them
 * through. Storing and deleting both end by calling NoteHistoriesChanged, whether or not they
 * succeeded.
 */
#include "warehouse/reporting/history_tables.h"

#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/schema/warehouse_data_module.h"

using namespace master_data;

namespace history_tables {

// The result is handed back as the base type, so Built finds out by dynamic_cast which builder it
// got and fills it through that type. Any class returned here other than TInsertQuery would be
// treated there as a TUpdateQuery.
std::unique_ptr<TQuery> InsertOrUpdate(const QString& Table, int ID, TDatabaseType DB) {
  if (ID <= 0) return std::make_unique<TInsertQuery>(Table, DB);
  auto update = std::make_unique<TUpdateQuery>(Table, DB);
  // Without this condition the update would reach every row of the table; the insert above returns
  // before it and needs none.
  update->AddIntegerCondition(QStringLiteral("ID"), ID);
  return update;
}

// With ID 7 the statement is an update and 7 comes back; with ID 0 it is an insert and the new
// row's identity comes back. Must run on the connection that did the insert, with no other insert
// between the two steps.
int WriteHeader(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TQuery& Statement) {
  const int rows = ExecuteOnUpdateQuery(Module, Statement.GetQueryText());
  if (ID > 0) {
    // Zero updated rows means the row is gone, so raising here keeps StoreWithDetails from
    // attaching lines to a missing header. The count is not held against the update while a
    // statement recorder is current.
    if (rows == 0 && !TWarehouseStatementRecorder::Current())
      throw Exception(QStringLiteral("No history row with ID %1 in %2").arg(ID).arg(Table));
    return ID;
  }
  // The identity of this insert on this connection, never the table's highest ID, which
  // another running copy may have taken meanwhile.
  try {
    return Module.GetLastInsertedID(Table);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Unable to Get AutoIncrementValue, with message: ") + e.Message());
  }
}

// Meant to run within the WriteLines callback of StoreWithDetails: an exception raised here skips
// the commit, so the header written before it is not kept either.
void WriteLine(TEngineWarehouseDataModule& Module, int ID, const TQuery& Statement) {
  const int rows = ExecuteOnUpdateQuery(Module, Statement.GetQueryText());
  if (ID > 0 && rows == 0 && !TWarehouseStatementRecorder::Current())
    throw Exception(QStringLiteral("No history line with ID %1").arg(ID));
}

int StoreHeader(TEngineWarehouseDataModule& Module, const QString& Table, int ID, const TQuery& Statement,
                const TWarehouseLocks& Locks) {
  // The insert and the read of its identity together: a row whose ID cannot be read is not kept.
  return StoreWithDetails(Module, Table, ID, Statement, [](int) {}, Locks);
}

// Lets the StoreWithDetails template in the header report a change without the header having to
// include closed_periods.h.
void NoteHistoriesChanged() { TClosedPeriods::NoteHistoriesChanged(); }

bool HistoryExists(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TCountry Country,
                   int ReturnType, int Year, int Period, TVATReturnPeriodTimeType PeriodType, TDateTime& CreationDate,
                   QString& Creator) {
  // Both outputs are reset before anything can fail, so a caller that reuses its variables does
  // not see values of an earlier call when no row is found.
  CreationDate = 0;
  Creator.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  try {
    const QString statement =
        QStringLiteral("SELECT ID, DateSaved, SavedBy FROM [") + Table + QStringLiteral("] WHERE ((UserID IN (") +
        TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (Country = ") +
        Plain(CountryToReportingCode(Country), db) + QStringLiteral(") AND (ReturnType = ") + Int(ReturnType) +
        QStringLiteral(") AND (ReturnYear = ") + Int(Year) + QStringLiteral(") AND (ReturnPeriod = ") + Int(Period) +
        QStringLiteral(") AND (ReturnPeriodType = ") + Int(PeriodType) + QStringLiteral("))");
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(statement);
    if (q.IsEmpty()) return false;
    q.First();
    CreationDate = q.FieldByName(QStringLiteral("DateSaved")).AsDateTime();
    Creator = q.FieldByName(QStringLiteral("SavedBy")).AsString();
    return true;
  } catch (const Exception&) {
    // A failed read gives the same answer as a return that was not filed; nothing is logged, so
    // the caller cannot tell the two apart.
    return false;
  }
}

namespace {

// The company alone, any return of that kind lying within the dates.
QString WithinDatesConditions(int UserID, TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate, TDatabaseType db) {
  // Shared by the existence check and the delete, so both select the same rows. Both bounds are
  // inclusive and the whole return must fit: for 1 January to 31 March, a February return matches,
  // but one from 1 March to 30 April does not, as it ends too late.
  return QStringLiteral("WHERE (UserID = ") + Int(UserID) + QStringLiteral(") AND (Country = ") +
         Plain(CountryToReportingCode(Country), db) + QStringLiteral(") AND (ReturnType = ") + Int(ReturnType) +
         QStringLiteral(") AND (ReturnPeriodType = ") + Int(ReturnPeriodType) +
         QStringLiteral(") AND (ReturnStartDate >= ") + DateLiteral(StartDate, db) +
         QStringLiteral(") AND (ReturnEndDate <= ") + DateLiteral(EndDate, db) + QStringLiteral(") ");
}

}  // namespace

bool HistoryWithinDatesExists(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TCountry Country,
                              int ReturnType, int ReturnPeriodType, TDateTime StartDate, TDateTime EndDate) {
  try {
    TPooledQuery read(Module);
    return !read.Open(QStringLiteral(" SELECT TOP 1 ID FROM ") + Table + u' ' +
                      WithinDatesConditions(UserID, Country, ReturnType, ReturnPeriodType, StartDate, EndDate,
                                            Module.GetDatabaseType()))
                .IsEmpty();
  } catch (const Exception&) {
    return false;
  }
}

bool DeleteHistoryWithinDates(TEngineWarehouseDataModule& Module, const THistoryTable& Table, int UserID,
                              TCountry Country, int ReturnType, int ReturnPeriodType, TDateTime StartDate,
                              TDateTime EndDate) {
  TADOConnection& connection = Module.EngineWarehouseConnection();
  // Remembered before opening, so that a connection the caller had already opened is left open at
  // the end.
  const bool wasClosed = !connection.Connected();
  bool deleted = false;
  try {
    if (wasClosed) connection.Open();
    TWarehouseTransaction transaction(Module);
    // The IDs are collected before any delete because the line rows are found only through their
    // header's ID, which could no longer be looked up once the headers are gone.
    QStringList ids;
    {
      TPooledQuery read(Module);
      TWarehouseQuery& q = read.Open(QStringLiteral(" SELECT ID FROM ") + Table.Header + u' ' +
                                     WithinDatesConditions(UserID, Country, ReturnType, ReturnPeriodType, StartDate,
                                                           EndDate, Module.GetDatabaseType()));
      for (q.First(); !q.Eof(); q.Next()) ids << QString::number(q.Fields(0).AsInteger());
    }
    // An empty list would produce "IN ()", which is not valid SQL. IDs 4 and 9 give "IN (4, 9)"
    // for both deletes.
    if (!ids.isEmpty()) {
      const QString list = ids.join(QStringLiteral(", "));
      TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM ") + Table.Header + QStringLiteral(" WHERE ID IN (") +
                                   list + QStringLiteral(")"));
      TPooledQuery(Module).Execute(QStringLiteral("DELETE FROM ") + Table.Lines + QStringLiteral(" WHERE ") +
                                   Table.LinesHeaderID + QStringLiteral(" IN (") + list + QStringLiteral(")"));
      transaction.Commit();
      deleted = true;
    }
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to delete the history in ") + Table.Header + QStringLiteral(": ") + e.Message());
    deleted = false;
  }
  NoteHistoriesChanged();
  // By now the transaction object has gone out of scope with the try block. The connection is
  // closed only if this call found it closed and no transaction is still running on it.
  if (wasClosed && connection.Connected() && !connection.InTransaction()) connection.Close();
  return deleted;
}

// The fields are read by position, so the order of the SELECT columns must stay in step with the
// constructor call below. The LEFT JOIN keeps returns whose company has no row in Companies. The
// kind stays a plain int here; ReadHistoryListLines casts it to the caller's own type.
std::vector<THistoryListLine<int>> ReadHistoryList(TEngineWarehouseDataModule& Module, const QString& Table, int UserID,
                                                   TCountry Country, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString t = Table;
  const QString statement =
      QStringLiteral(" SELECT ") + t + QStringLiteral(".ReturnType, ") + t + QStringLiteral(".ReturnPeriodType, ") + t +
      QStringLiteral(".ReturnStartDate, ") + t + QStringLiteral(".ReturnEndDate, Companies.Code FROM ") + t +
      QStringLiteral(" LEFT JOIN Companies ON ") + t + QStringLiteral(".UserID = Companies.ID WHERE (") + t +
      QStringLiteral(".ReturnStartDate >= ") + DateLiteral(StartDate, db) + QStringLiteral(") AND (") + t +
      QStringLiteral(".ReturnEndDate <= ") + DateLiteral(EndDate, db) + QStringLiteral(") AND (") + t +
      QStringLiteral(".UserID IN (") + TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND (") + t + QStringLiteral(".Country = ") + Plain(CountryToReportingCode(Country), db) +
      QStringLiteral(") ORDER BY ") + t + QStringLiteral(".ReturnStartDate, ") + t +
      QStringLiteral(".ReturnEndDate, ") + t + QStringLiteral(".ReturnType, ") + t +
      QStringLiteral(".ReturnPeriodType, Companies.Code");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  std::vector<THistoryListLine<int>> rows;
  for (q.First(); !q.Eof(); q.Next())
    rows.emplace_back(q.Fields(0).AsInteger(), static_cast<TVATReturnPeriodTimeType>(q.Fields(1).AsInteger()),
                      q.Fields(2).AsDateTime(), q.Fields(3).AsDateTime(), q.Fields(4).AsString());
  return rows;
}

void ReadHistoryCountries(TEngineWarehouseDataModule& Module, const QString& Table, int UserID, TDateTime StartDate,
                          TDateTime EndDate, TCountryCollection& CountryList) {
  // Cleared before the query runs, so a failing statement leaves the list empty rather than
  // holding old countries.
  CountryList.Clear();
  const TDatabaseType db = Module.GetDatabaseType();
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(
      QStringLiteral(" SELECT DISTINCT Country FROM ") + Table + QStringLiteral(" WHERE (UserID IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND (ReturnStartDate >= ") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND (ReturnEndDate <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") ORDER BY Country "));
  // DISTINCT only makes the stored codes unique; AddIfNotContains also covers codes that map to
  // the same country.
  for (q.First(); !q.Eof(); q.Next()) CountryList.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
}

}  // namespace history_tables
