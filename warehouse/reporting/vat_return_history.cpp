/*
 * Keeps filed VAT returns in the table VATReturnHistory, one row per box, and answers questions
 * about them. Both save overloads pass a box through RowIsWritten and InsertHistoryRow inside one
 * transaction that holds the locks for closing the period, then tell TClosedPeriods that the
 * histories changed. Saving, deleting, VATReturnExists and GetVATReturnHistory turn a database
 * exception into false, while the other reads let it reach the caller. The lookups take a date
 * range and match returns that lie wholly within it. Some search the given company alone, others
 * include the further IDs from TCompanyCombinationStore.
 */
#include "warehouse/reporting/vat_return_history.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/schema/warehouse_locks.h"

using namespace master_data;

namespace {

// The width of VATReturnHistory.BoxName in the specified schema of the server warehouses.
constexpr int kServerBoxNameWidth = 15;
// The longest text kept for the person who saved a return. Unlike the box name width, it is
// applied for every database type.
constexpr int kSavedByWidth = 50;

// Whether the flags let the row of this value through.
// The locks of a return that closes the company's period for its documents and its divisions'.
TWarehouseLocks CloseOfPeriod(int UserID, TDateTime StartDate, TDateTime EndDate) {
  TWarehouseLocks locks;
  locks.AddClose(UserID, StartDate, EndDate);
  return locks;
}

// With exactly one flag set the value decides, and zero is treated differently: a box marked only
// as payable is written at 0, one marked only as receivable is not. A value of -5 is dropped in
// both cases. With both flags or neither, the row is written whatever its value.
bool RowIsWritten(double BoxValue, bool ToPay, bool ToReceive) {
  if (ToPay && ToReceive) return true;
  if (ToPay) return BoxValue >= 0;
  if (ToReceive) return BoxValue > 0;
  return true;
}

}  // namespace

// On a server warehouse a name of 20 characters keeps its first 15, so two boxes whose names agree
// in those 15 characters can't be told apart in the history. Access keeps the full name.
QString TVATReturnHistory::StoredBoxName(const QString& BoxName) const {
  if (Module.GetDatabaseType() == dt_Access) return BoxName;
  return BoxName.left(kServerBoxNameWidth);
}

void TVATReturnHistory::LogSaveFailure(int UserID, TCountry Country, const QString& BoxName, double BoxValue,
                                       const QString& Message) {
  // Fifteen significant digits keep an amount such as 1234567.89 readable in the log, where the
  // default six would give 1.23457e+06. The three texts go into one arg call so that a percent
  // sign followed by a digit in a box name isn't taken for a placeholder.
  LogMessage(QStringLiteral("UserID: %1, Country: %2, BoxName: %3, BoxValue: %4")
                 .arg(UserID)
                 .arg(CountryToCode(Country), BoxName, QString::number(BoxValue, 'g', 15)) +
             QStringLiteral("\r\n") + Message);
}

// Opens no transaction and catches nothing: both belong to the save overloads, which need the
// exception to skip their Commit. It doesn't test RowIsWritten either, so a caller must do that
// first.
void TVATReturnHistory::InsertHistoryRow(int UserID, TCountry Country, const TVATReturnHistoryBox& Box,
                                         TVATReturnPeriodTimeType DeclarationType, TVATReturnType VATReturnType,
                                         TDateTime StartDate, TDateTime EndDate, int VATReturnPeriod,
                                         int VATReturnYear, TDateTime SavedOn, const QString& SavedBy) {
  const TDatabaseType db = Module.GetDatabaseType();
  TInsertQuery insert(QStringLiteral("VATReturnHistory"), db);
  insert.AddIntegerField(QStringLiteral("UserID"), UserID);
  // The time comes from the caller, so all boxes of one return carry the same stamp.
  // GetVATReturnCreatorInfo benefits from this, since its DISTINCT then folds the boxes of one
  // saving into a single row.
  insert.AddDateTimeField(QStringLiteral("DateSaved"), SavedOn);
  // The lookups in this class compare with the same CountryToReportingCode text, so a change of
  // the stored form has to be made in all of them together.
  insert.AddUnicodeStringField(QStringLiteral("Country"), CountryToReportingCode(Country));
  insert.AddUnicodeStringField(QStringLiteral("BoxName"), StoredBoxName(Box.BoxName));
  insert.AddDoubleField(QStringLiteral("BoxValue"), Box.BoxValue, 6);
  insert.AddIntegerField(QStringLiteral("BoxType"), static_cast<int>(Box.BoxType));
  insert.AddIntegerField(QStringLiteral("DeclarationType"), static_cast<int>(DeclarationType));
  insert.AddIntegerField(QStringLiteral("Correction"), static_cast<int>(VATReturnType));
  insert.AddIntegerField(QStringLiteral("VATReturnPeriod"), VATReturnPeriod);
  insert.AddIntegerField(QStringLiteral("VATReturnYear"), VATReturnYear);
  insert.AddDateField(QStringLiteral("VATReturnStartDate"), StartDate);
  insert.AddDateField(QStringLiteral("VATReturnEndDate"), EndDate);
  insert.AddUnicodeStringField(QStringLiteral("VATReturnSavedBy"), SavedBy.left(kSavedByWidth));
  bool toPay = Box.ContainsVATToPay, toReceive = Box.ContainsVATToReceive;
  // A box that may go either way is stored with just one mark, chosen by its sign: -12.5 is stored
  // as receivable, 0 and 12.5 as payable. When only one flag or none is set, the flags are stored
  // as given.
  if (toPay && toReceive) {
    toPay = Box.BoxValue >= 0;
    toReceive = !toPay;
  }
  insert.AddIntegerField(QStringLiteral("ContainsVATToPay"), toPay ? 1 : 0);
  insert.AddIntegerField(QStringLiteral("ContainsVATToReceive"), toReceive ? 1 : 0);
  ExecuteOnUpdateQuery(Module, insert.GetQueryText());
}

bool TVATReturnHistory::SaveVATReturnHistory(int UserID, TCountry Country, const QString& BoxName, double BoxValue,
                                             TVATReturnBoxType BoxType, TVATReturnPeriodTimeType DeclarationType,
                                             TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate,
                                             int VATReturnPeriod, int VATReturnYear, TDateTime SavedOn,
                                             const QString& SavedBy, bool ContainsVATToPay,
                                             bool ContainsVATToReceive) {
  // False therefore has two meanings for the caller: the value was filtered out, which leaves no
  // log entry, or the insert failed, which is logged below.
  if (!RowIsWritten(BoxValue, ContainsVATToPay, ContainsVATToReceive)) return false;
  try {
    TWarehouseTransaction transaction(Module, CloseOfPeriod(UserID, StartDate, EndDate));
    InsertHistoryRow(UserID, Country, {BoxName, BoxValue, BoxType, ContainsVATToPay, ContainsVATToReceive},
                     DeclarationType, VATReturnType, StartDate, EndDate, VATReturnPeriod, VATReturnYear, SavedOn,
                     SavedBy);
    transaction.Commit();
  } catch (const Exception& e) {
    LogSaveFailure(UserID, Country, BoxName, BoxValue, e.Message());
    return false;
  }
  // The notice follows the commit, when the new row is already in the store.
  TClosedPeriods::NoteHistoriesChanged();
  return true;
}

// Saves a return as a whole: Commit is reached only after the last insert, so one failing box
// keeps all of them from being committed. Boxes that RowIsWritten rejects are skipped without
// affecting the result, which means that true can also be returned when no row was written, unlike
// in the overload for a single box.
bool TVATReturnHistory::SaveVATReturnHistory(int UserID, TCountry Country, const std::vector<TVATReturnHistoryBox>& Boxes,
                                             TVATReturnPeriodTimeType DeclarationType, TVATReturnType VATReturnType,
                                             TDateTime StartDate, TDateTime EndDate, int VATReturnPeriod,
                                             int VATReturnYear, TDateTime SavedOn, const QString& SavedBy) {
  // Points at the box being written so that the handler can log which one failed. It stays null
  // when the failure comes before the first insert, and the log then shows an empty name and 0. If
  // the commit itself fails, it names the last box inserted.
  const TVATReturnHistoryBox* current = nullptr;
  try {
    TWarehouseTransaction transaction(Module, CloseOfPeriod(UserID, StartDate, EndDate));
    for (const TVATReturnHistoryBox& box : Boxes) {
      if (!RowIsWritten(box.BoxValue, box.ContainsVATToPay, box.ContainsVATToReceive)) continue;
      current = &box;
      InsertHistoryRow(UserID, Country, box, DeclarationType, VATReturnType, StartDate, EndDate, VATReturnPeriod,
                       VATReturnYear, SavedOn, SavedBy);
    }
    transaction.Commit();
  } catch (const Exception& e) {
    LogSaveFailure(UserID, Country, current ? current->BoxName : QString(), current ? current->BoxValue : 0, e.Message());
    TClosedPeriods::NoteHistoriesChanged();
    return false;
  }
  TClosedPeriods::NoteHistoriesChanged();
  return true;
}

// Removes every return of this type that lies within the dates, not just one with exactly these
// dates: from 1 January to 31 March, the three monthly returns of January, February and March all
// go if they share the declaration type and VATReturnType. The company ID is matched exactly, so
// rows saved under other IDs of the combination stay. True means that at least one row was
// deleted; false covers both no match and a logged failure.
bool TVATReturnHistory::DeleteVATReturnHistory(int UserID, TCountry Country, TVATReturnPeriodTimeType DeclarationType,
                                               TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral("DELETE FROM VATReturnHistory WHERE (((VATReturnHistory.UserID) = ") + Int(UserID) +
      QStringLiteral(") AND ((VATReturnHistory.Country) = ") + Unicode(CountryToReportingCode(Country), db) +
      QStringLiteral(") AND ((VATReturnHistory.DeclarationType) = ") + Int(DeclarationType) +
      QStringLiteral(") AND ((VATReturnHistory.Correction) = ") + Int(VATReturnType) +
      QStringLiteral(") AND ((VATReturnHistory.VATReturnStartDate) >= ") + DateLiteral(StartDate, db) +
      QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate) <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(")) ");
  try {
    const int rows = TPooledQuery(Module).Execute(statement);
    TClosedPeriods::NoteHistoriesChanged();
    return rows > 0;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("DeleteVATReturnHistory - ") + e.Message());
    return false;
  }
}

// Uses the same conditions as DeleteVATReturnHistory, so it tells whether that call would find a
// row. One shorter return inside the range is enough for true.
bool TVATReturnHistory::VATReturnExists(int UserID, TCountry Country, TVATReturnPeriodTimeType DeclarationType,
                                        TVATReturnType VATReturnType, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement = QStringLiteral("SELECT TOP 1 ID   FROM VATReturnHistory  WHERE (UserID = ") + Int(UserID) +
                            QStringLiteral(") AND        (Country = ") + Unicode(CountryToReportingCode(Country), db) +
                            QStringLiteral(") AND        (DeclarationType = ") + Int(DeclarationType) +
                            QStringLiteral(") AND        (Correction = ") + Int(VATReturnType) +
                            QStringLiteral(") AND        (VATReturnStartDate >= ") + DateLiteral(StartDate, db) +
                            QStringLiteral(") AND        (VATReturnEndDate <= ") + DateLiteral(EndDate, db) +
                            QStringLiteral(") ");
  try {
    TPooledQuery read(Module);
    return !read.Open(statement).IsEmpty();
  } catch (const Exception&) {
    // A failed read looks like a missing return to the caller, and nothing is logged.
    return false;
  }
}

// Lists the saved boxes of the company and its further IDs, sorted by period first and by company
// code last, so that the same box of several companies stands together. False is returned for a
// null list, for no rows and for a failed read; in the last case the list may still hold the lines
// read before the failure.
bool TVATReturnHistory::GetVATReturnHistory(int UserID, TCountry Country, TDateTime StartDate, TDateTime EndDate,
                                            TVATReturnHistoryLines* VATReturnHistoryLines) {
  if (!VATReturnHistoryLines) return false;
  VATReturnHistoryLines->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  // The LEFT JOIN keeps history rows whose UserID has no entry in Companies; such rows come
  // without a company code instead of disappearing from the list.
  const QString statement =
      QStringLiteral(
          "SELECT VATReturnHistory.BoxName, VATReturnHistory.BoxValue, VATReturnHistory.BoxType, "
          "VATReturnHistory.DeclarationType, VATReturnHistory.Correction, Companies.Code AS CompCode, "
          "VATReturnHistory.VATReturnStartDate, VATReturnHistory.VATReturnEndDate FROM VATReturnHistory LEFT JOIN "
          "Companies ON VATReturnHistory.UserID = Companies.ID WHERE (((VATReturnHistory.VATReturnStartDate)>=") +
      DateLiteral(StartDate, db) + QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate)<=") +
      DateLiteral(EndDate, db) + QStringLiteral(") AND ((VATReturnHistory.UserID) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) + QStringLiteral(")) AND ((VATReturnHistory.Country)=") +
      Unicode(CountryToReportingCode(Country), db) +
      QStringLiteral(
          ")) ORDER BY VATReturnHistory.VATReturnStartDate, VATReturnHistory.VATReturnEndDate, "
          "VATReturnHistory.DeclarationType, VATReturnHistory.Correction, VATReturnHistory.BoxType, "
          "VATReturnHistory.BoxName, Companies.Code");
  try {
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(statement);
    auto field = [&](const char* name) { return q.FieldByName(TQueryField::FormatDataSetFieldName(QString::fromLatin1(name), db)); };
    for (q.First(); !q.Eof(); q.Next()) {
      VATReturnHistoryLines->push_back(std::make_unique<TVATReturnHistoryLine>(
          field("BoxName").AsString(), field("BoxValue").AsFloat(),
          static_cast<TVATReturnBoxType>(field("BoxType").AsInteger()),
          static_cast<TVATReturnPeriodTimeType>(field("DeclarationType").AsInteger()),
          field("VATReturnStartDate").AsDateTime(), field("VATReturnEndDate").AsDateTime(),
          field("CompCode").AsString(), static_cast<TVATReturnType>(field("Correction").AsInteger())));
    }
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("GetVATReturnHistory - ") + e.Message());
    return false;
  }
  return !VATReturnHistoryLines->empty();
}

void TVATReturnHistory::GetCountriesFromVATReturnHistory(int UserID, TDateTime StartDate, TDateTime EndDate,
                                                         TCountryCollection& CountryList) {
  CountryList.Clear();
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral("SELECT DISTINCT VATReturnHistory.Country   FROM VATReturnHistory  WHERE (((VATReturnHistory.UserID) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND    ((VATReturnHistory.VATReturnStartDate) >= ") + DateLiteral(StartDate, db) +
      QStringLiteral(") AND    ((VATReturnHistory.VATReturnEndDate) <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(")) ORDER BY VATReturnHistory.Country ");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  // DISTINCT works on the stored code text while the list holds countries, so the check for
  // duplicates is still needed where two codes convert to the same country. The order of the list
  // follows the codes.
  for (q.First(); !q.Eof(); q.Next()) CountryList.AddIfNotContains(CodeToCountry(q.Fields(0).AsString(), laNoCountry));
}

bool TVATReturnHistory::GetAdditionalBoxValueFromVATReturnHistory(
    int UserID, TCountry Country, const QString& BoxName, int DeclarationType, int Correction, TDateTime StartDate,
    TDateTime EndDate, std::vector<std::unique_ptr<TExtraVATBoxes>>& AdditionalVATReturnBoxesList) {
  AdditionalVATReturnBoxesList.clear();
  if (BoxName.isEmpty()) return false;
  QString name = BoxName;
  // Reduces the name to its short form by removing the first "box", the first "vat" and then all
  // spaces, in any letter case: "VAT Box 208" becomes "VAT  208", then "  208", then "208". The
  // stored names aren't reduced in the query, so only rows saved under the short form match.
  for (const QString& word : {QStringLiteral("box"), QStringLiteral("vat")}) {
    const int at = name.indexOf(word, 0, Qt::CaseInsensitive);
    if (at >= 0) name.remove(at, word.size());
  }
  name.remove(u' ');
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral(
          "SELECT VATReturnHistory.BoxValue, VATReturnHistory.VATReturnPeriod, VATReturnHistory.VATReturnYear FROM "
          "VATReturnHistory WHERE (((VATReturnHistory.Country)=") +
      Unicode(CountryToReportingCode(Country), db) + QStringLiteral(") AND ((VATReturnHistory.BoxName)=") +
      Unicode(name, db) + QStringLiteral(") AND ((VATReturnHistory.DeclarationType)=") + Int(DeclarationType) +
      QStringLiteral(") AND ((VATReturnHistory.Correction)=") + Int(Correction) +
      QStringLiteral(") AND ((VATReturnHistory.VATReturnStartDate)>=") + DateLiteral(StartDate, db) +
      QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate)<=") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((VATReturnHistory.UserID)=") + Int(UserID) +
      QStringLiteral(
          ")) ORDER BY VATReturnHistory.VATReturnPeriod DESC , VATReturnHistory.VATReturnYear DESC");
  // Period and Year of the results are the month and year of the requested StartDate, so a range
  // starting on 1 April gives Period 4. The period and year stored in the row only determine the
  // order of the results.
  int year = 0, month = 0, day = 0;
  DecodeDate(StartDate, year, month, day);
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  for (q.First(); !q.Eof(); q.Next()) {
    const double value = q.Fields(0).AsFloat();
    // For Finland's box 208 only negative amounts are passed on. If all rows found are zero or
    // positive, the list stays empty and the result is false.
    if (Country == laFI && name == QLatin1String("208") && value >= 0) continue;
    auto box = std::make_unique<TExtraVATBoxes>();
    // The result carries the shortened name, and its dates and company are those of the request,
    // not values read from the row.
    box->BoxName = name;
    box->BoxValue = value;
    box->StartDate = StartDate;
    box->EndDate = EndDate;
    box->Period = month;
    box->Year = year;
    box->UserID = UserID;
    AdditionalVATReturnBoxesList.push_back(std::move(box));
  }
  return !AdditionalVATReturnBoxesList.empty();
}

void TVATReturnHistory::GetVATReturnCreatorInfo(int UserID, TCountry Country, int, TDateTime StartDate,
                                                TDateTime EndDate, TDateTime& CreationDate, QString& CreatorName) {
  // Both results are reset before the read, so a CreationDate of 0 with an empty name tells the
  // caller that no saved return was found. The search includes the further company IDs, so the
  // creator may have saved the return under one of those.
  CreationDate = 0;
  CreatorName.clear();
  const TDatabaseType db = Module.GetDatabaseType();
  const QString statement =
      QStringLiteral(
          "SELECT DISTINCT VATReturnHistory.DateSaved, VATReturnHistory.VATReturnSavedBy FROM VATReturnHistory WHERE "
          "(((VATReturnHistory.UserID) IN (") +
      TCompanyCombinationStore(Module).GetExtraUserIDsSQL(UserID) +
      QStringLiteral(")) AND ((VATReturnHistory.VATReturnStartDate) >= ") + DateLiteral(StartDate, db) +
      QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate) <= ") + DateLiteral(EndDate, db) +
      QStringLiteral(") AND ((VATReturnHistory.Country) = ") + Unicode(CountryToReportingCode(Country), db) +
      QStringLiteral("))");
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(statement);
  if (q.IsEmpty()) return;
  q.First();
  CreationDate = q.Fields(0).AsDateTime();
  CreatorName = q.Fields(1).AsString();
}
