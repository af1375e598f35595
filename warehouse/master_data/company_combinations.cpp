/*
 * Reads and changes the parent-division rows of companies, and turns them into the ID and code
 * lists that other SQL statements put in their IN conditions. Downward walks start from a company
 * and collect its divisions, upward walks start from a division and collect its parents. Two
 * caches save repeated queries: one process-wide answer for the last extra-user list, and a buffer
 * of direct parents in each data module. Both are checked against one process-wide change counter,
 * which saving and deleting raise, so any new method that writes CompanyCombinations must raise it
 * too. The last methods select the companies to offer to users.
 */
#include "warehouse/master_data/company_combinations.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "sql/query.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"

#include <algorithm>
#include <set>

using namespace master_data;

namespace {

// The last extra-user list asked in this process, with the database it came from and the count
// of combination changes at which it was computed.
struct TExtraUserCache {
  // False until a first answer is stored, so the default values of the other fields are never
  // compared as if they were one.
  bool Valid = false;
  QString Connection;
  int UserID = 0;
  quint64 Changes = 0;
  QString Text;
};

// Holds a single entry: asking for company 5, then 6, then 5 again computes the list three times.
// Being static in a function, it is created on first use and shared by all stores of the process.
TExtraUserCache& ExtraUserCache() {
  static TExtraUserCache cache;
  return cache;
}

// The counter only goes up, and only equality with a remembered value is tested. It knows nothing
// of rows changed by another program.
quint64& ChangeCount() {
  static quint64 changes = 0;
  return changes;
}

// The aliases are the names that AddDataSetFieldsToTCompComb looks up, so change both together.
// Companies is joined twice, once for each side of the combination. With inner joins, a
// combination lacking either company yields no row, for a single lookup by ID as well. Callers
// append WHERE or ORDER BY, so the text ends without either.
const QString kCombinationColumns = QStringLiteral(
    "SELECT CompanyCombinations.ID, CompanyCombinations.CompID, CompanyCombinations.DivID, CompaniesComp.Name AS "
    "CompName, CompaniesComp.Code AS CompCode, CompaniesDiv.Name AS DivName, CompaniesDiv.Code AS DivCode FROM "
    "(CompanyCombinations INNER JOIN Companies AS CompaniesDiv ON CompanyCombinations.DivID = CompaniesDiv.ID) INNER "
    "JOIN Companies AS CompaniesComp ON CompanyCombinations.CompID = CompaniesComp.ID");

}  // namespace

quint64 TCompanyCombinationStore::CombinationChanges() { return ChangeCount(); }

void TCompanyCombinationStore::NoteCombinationsChanged() { ++ChangeCount(); }

std::vector<int> TCompanyCombinationStore::GetExtraUserIDsFromDatabase(int UserID) {
  std::vector<int> result;
  // A negative ID stands for no single company, so no query is run. This is what makes
  // GetExtraUserIDs(-1) return just -1, which the code list then reads as "all companies".
  if (UserID < 0) return result;
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(QStringLiteral("SELECT DivID FROM [CompanyCombinations] WHERE CompID = ") + Int(UserID) +
                                 QStringLiteral(" ORDER BY DivID"));
  for (q.First(); !q.Eof(); q.Next()) result.push_back(q.Fields(0).AsInteger());
  return result;
}

std::vector<int> TCompanyCombinationStore::GetExtraUserIDs(int UserID) {
  std::vector<int> result{UserID};
  std::vector<int> level = GetExtraUserIDsFromDatabase(UserID);
  // Without divisions the company alone is the answer, and the check for nesting is spared.
  if (level.empty()) return result;
  bool nested = false;
  try {
    // Counts divisions that are themselves a parent somewhere in the table. When there are none,
    // one level is the whole tree and the loop below needs no query per division.
    nested = TPooledQuery(fModule).ReadInteger(QStringLiteral(
                 "SELECT Count(DivID) AS aCount FROM CompanyCombinations WHERE CompID IN (SELECT DivID FROM "
                 "CompanyCombinations) ")) > 0;
  } catch (const Exception& e) {
    // A resource failure may leave from here as an exception. After any other failure the list
    // falls back to the direct divisions.
    PassOnResourceFailure(e);
    nested = false;
  }
  // Divisions of divisions are followed to every depth; a company met again (a second parent or
  // a cycle of combinations) is not listed twice.
  std::set<int> seen{UserID};
  // Takes one level per round. With combinations 1-2, 1-3, 2-4 and 3-4, company 1 starts with
  // level {2, 3}; the next level is {4, 4}, of which the second 4 is skipped, and the result is 1,
  // 2, 3, 4. When nested is false, next stays empty and the loop ends after one round.
  while (!level.empty()) {
    std::vector<int> next;
    for (int id : level) {
      // The insert both tests and marks the ID. Skipping before the query below is what ends a
      // cycle: with 1-2 and 2-1, the 1 found under 2 is already in seen and is not followed again.
      if (!seen.insert(id).second) continue;
      result.push_back(id);
      if (nested) {
        const std::vector<int> divisions = GetExtraUserIDsFromDatabase(id);
        next.insert(next.end(), divisions.begin(), divisions.end());
      }
    }
    level = std::move(next);
  }
  return result;
}

QString TCompanyCombinationStore::ArrIntToStr(const std::vector<int>& UserIDs) {
  QStringList parts;
  for (int id : UserIDs) parts << QString::number(id);
  return parts.join(QStringLiteral(", "));
}

QString TCompanyCombinationStore::GetExtraUserIDsSQL(int UserID) {
  TExtraUserCache& cache = ExtraUserCache();
  const QString connection = fModule.GetConnectionString();
  // All three must match besides Valid: the same company, the same database and no change of
  // combinations since. The connection string is part of the key because modules on different
  // databases share this one cache.
  if (cache.Valid && cache.UserID == UserID && cache.Connection == connection && cache.Changes == ChangeCount())
    return cache.Text;
  const QString text = ArrIntToStr(GetExtraUserIDs(UserID));
  cache = {true, connection, UserID, ChangeCount(), text};
  return text;
}

// An empty list gives an empty text, so a caller that puts the result in an IN condition must
// allow for that.
QString TCompanyCombinationStore::ConvertStringArrayToSQLStatement(const QStringList& StringArray,
                                                                   TDatabaseType DatabaseType) {
  QStringList parts;
  for (const QString& item : StringArray) parts << Plain(item, DatabaseType);
  return parts.join(QStringLiteral(", "));
}

// Goes through the cached ID list. For UserID -1 that list is "-1", which selects the codes of all
// companies.
QString TCompanyCombinationStore::GetExtraUserCodesSQL(int UserID) { return GetExtraUserCodesSQL(GetExtraUserIDsSQL(UserID)); }

QString TCompanyCombinationStore::GetExtraUserCodesSQL(const QString& UserIDsSQL) {
  // The ID list is ours (numbers joined by ", "); anything else would change the statement.
  for (const QString& part : UserIDsSQL.split(u',')) {
    bool ok = false;
    // Blanks around a number are accepted, so "1, 2" passes. An empty text splits into one empty
    // part, which is no number, and is therefore refused too.
    part.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("Invalid company ID list: ") + UserIDsSQL);
  }
  // Only a list that is exactly -1 means all companies. In "-1, 5" the -1 is an ordinary ID in the
  // IN condition.
  const QString text = UserIDsSQL.trimmed() == QLatin1String("-1")
                           ? QStringLiteral("SELECT Code FROM Companies")
                           : QStringLiteral("SELECT Code FROM Companies WHERE ID IN (") + UserIDsSQL + QStringLiteral(")");
  QStringList codes;
  bool quamest = false;
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q = read.Open(text);
    for (q.First(); !q.Eof(); q.Next()) {
      const QString code = q.Fields(0).AsString();
      if (code.toUpper() == QLatin1String("000QUAMEST")) quamest = true;
      codes << code;
    }
  }
  QString result = ConvertStringArrayToSQLStatement(codes, fModule.GetDatabaseType());
  // The list cannot be empty here, because 000QUAMEST itself is in it, so the leading comma is
  // always correct.
  if (quamest) result += QStringLiteral(", ") + Plain(QStringLiteral("QUAMEST"), fModule.GetDatabaseType());
  return result;
}

std::vector<int> TCompanyCombinationStore::GetParentUserIDsFormDatabase(int UserID) {
  auto& buffer = fModule.CompanyCombinationsBuffer;
  // The buffer belongs to the module but the counter to the process, so a change made through
  // another module empties this buffer as well on its next use.
  if (fModule.CompanyCombinationsBufferChanges != ChangeCount()) {
    buffer.clear();
    fModule.CompanyCombinationsBufferChanges = ChangeCount();
  }
  const auto found = buffer.find(UserID);
  // A division without parents is kept as an empty vector, so it is found here and not queried
  // again.
  if (found != buffer.end()) return found->second;
  std::vector<int> parents;
  {
    TPooledQuery read(fModule);
    TWarehouseQuery& q = read.Open(QStringLiteral("SELECT CompID FROM CompanyCombinations WHERE DivID = ") + Int(UserID));
    for (q.First(); !q.Eof(); q.Next()) parents.push_back(q.Fields(0).AsInteger());
  }
  buffer[UserID] = parents;
  return parents;
}

int TCompanyCombinationStore::GetParentUserIDFromDatabase(int UserID) {
  const std::vector<int> parents = GetParentUserIDsFormDatabase(UserID);
  // The query sets no order, so with several parents this is whichever row the database gave
  // first.
  return parents.empty() ? -1 : parents.front();
}

std::vector<int> TCompanyCombinationStore::GetAllParentUserIDsFromDatabase(int DivisionID) {
  std::vector<int> found;
  // Appends only IDs not yet in the list, which keeps the nearest occurrence and lets the walk end
  // when combinations form a cycle.
  auto addNew = [&found](const std::vector<int>& ids) {
    const size_t before = found.size();
    for (int id : ids)
      if (std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
    return before;
  };
  size_t from = 0;
  addNew(GetParentUserIDsFormDatabase(DivisionID));
  // Entries from "from" up to "end" are one generation, and what they add forms the next. If
  // division 4 has parents 2 and 3, which both have parent 1, found grows from {2, 3} to {2, 3,
  // 1}; then 1 adds nothing and the loop stops. The starting division is not in found beforehand,
  // so in a cycle it is listed as its own ancestor.
  while (from < found.size()) {
    const size_t end = found.size();
    // Indexes are used because found grows during the loop, which can move its storage and would
    // invalidate iterators. Fixing end first keeps new entries for the next round.
    for (size_t i = from; i < end; ++i) addNew(GetParentUserIDsFormDatabase(found[i]));
    from = end;
  }
  return found;
}

// Needs a query built from kCombinationColumns that stands on a row; the fields are found by
// alias, not by position.
void TCompanyCombinationStore::AddDataSetFieldsToTCompComb(TADOQuery& q, TCompanyCombinations& c) {
  c.ID = q.FieldByName(QStringLiteral("ID")).AsInteger();
  c.CompanyID = q.FieldByName(QStringLiteral("CompID")).AsInteger();
  c.DivisionID = q.FieldByName(QStringLiteral("DivID")).AsInteger();
  c.CompanyName = q.FieldByName(QStringLiteral("CompName")).AsString();
  c.CompanyCode = q.FieldByName(QStringLiteral("CompCode")).AsString();
  c.DivisionName = q.FieldByName(QStringLiteral("DivName")).AsString();
  c.DivisionCode = q.FieldByName(QStringLiteral("DivCode")).AsString();
}

void TCompanyCombinationStore::GetAllCompanyCombinations(TCompanyCombinationsList& CompCombObjectList, int ForCompanyID) {
  QString text = kCombinationColumns;
  if (ForCompanyID != -1) text += QStringLiteral(" WHERE CompanyCombinations.CompID = ") + Int(ForCompanyID);
  text += QStringLiteral(" ORDER BY CompanyCombinations.CompID, CompanyCombinations.DivID");
  TPooledQuery read(fModule);
  TWarehouseQuery& q = read.Open(text);
  // Cleared only once the query is open, so a statement that throws leaves the caller's list as it
  // was.
  CompCombObjectList.clear();
  for (q.First(); !q.Eof(); q.Next()) {
    auto combination = std::make_unique<TCompanyCombinations>();
    AddDataSetFieldsToTCompComb(q, *combination);
    CompCombObjectList.push_back(std::move(combination));
  }
}

std::unique_ptr<TCompanyCombinations> TCompanyCombinationStore::GetCompanyCombination(int CombinationID) {
  TPooledQuery read(fModule);
  TWarehouseQuery& q =
      read.Open(kCombinationColumns + QStringLiteral(" WHERE CompanyCombinations.ID = ") + Int(CombinationID));
  auto combination = std::make_unique<TCompanyCombinations>();  // IDs 0 and empty texts when there is none
  if (!q.IsEmpty()) AddDataSetFieldsToTCompComb(q, *combination);
  return combination;
}

int TCompanyCombinationStore::SaveCompanyCombination(TCompanyCombinations& CompCombinatie) {
  // Only negative IDs are turned away, before any statement is run; 0 passes.
  if (CompCombinatie.CompanyID < 0 || CompCombinatie.DivisionID < 0) return -1;
  const TDatabaseType db = fModule.GetDatabaseType();
  try {
    // The ID in the passed record is not updated after an insert. The caller has to take it from
    // the return value, or saving the same record again inserts a second row.
    int id = CompCombinatie.ID;
    if (id > 0) {
      TUpdateQuery update(QStringLiteral("CompanyCombinations"), db);
      update.AddIntegerField(QStringLiteral("CompID"), CompCombinatie.CompanyID);
      update.AddIntegerField(QStringLiteral("DivID"), CompCombinatie.DivisionID);
      update.AddIntegerCondition(QStringLiteral("ID"), id);
      ExecuteOnUpdateQuery(fModule, update.GetQueryText());
    } else {
      // The new row's ID is the identity the database gave this connection's insert.
      TInsertQuery insert(QStringLiteral("CompanyCombinations"), db);
      insert.AddIntegerField(QStringLiteral("CompID"), CompCombinatie.CompanyID);
      insert.AddIntegerField(QStringLiteral("DivID"), CompCombinatie.DivisionID);
      // Insert and identity read share one transaction, and Commit is reached only when both
      // worked.
      TWarehouseTransaction transaction(fModule);
      ExecuteOnUpdateQuery(fModule, insert.GetQueryText());
      id = fModule.GetLastInsertedID(QStringLiteral("CompanyCombinations"));
      transaction.Commit();
    }
    // Raised only after the statement has succeeded, so a failed save leaves the cached lists in
    // use.
    NoteCombinationsChanged();
    return id;
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("Unable to Save CompanyCombination, with message:") + QStringLiteral("\n") + e.Message());
    // Comes after the log line, so a failure that is passed on as an exception has been logged as
    // well.
    PassOnResourceFailure(e);
    return -1;
  }
}

bool TCompanyCombinationStore::DeleteCompanyCombination(int CombinationID) {
  // Counted before the delete, so the cached lists are dropped even when the statement fails.
  // There is no catch here: the caller gets the exception, and the result is true whether or not a
  // row had this ID.
  NoteCombinationsChanged();
  TPooledQuery(fModule).Execute(QStringLiteral("DELETE FROM [CompanyCombinations] WHERE [ID]=") + Int(CombinationID));
  return true;
}

bool TCompanyCombinationStore::DeleteCompanyCombinations() {
  NoteCombinationsChanged();
  TPooledQuery(fModule).Execute(QStringLiteral("DELETE FROM [CompanyCombinations]"));
  return true;
}

void TCompanyCombinationStore::GetCompaniesWithReportingData(TCompaniesList* CompaniesObjectList,
                                                             bool ShowAllCompaniesSetUp,
                                                             const QString& AuthorizeWithUserID, bool SortOnCode) {
  if (!CompaniesObjectList) return;
  CompaniesObjectList->clear();
  const TDatabaseType db = fModule.GetDatabaseType();
  // A user ID of blanks only is treated as none, which means no restriction.
  const QString user = AuthorizeWithUserID.trimmed();
  try {
    QString restriction;
    if (!user.isEmpty()) {
      // A user without rows in UserAuthorizedCompanies is not restricted at all. An IN condition
      // without this check would leave such a user with no companies.
      if (TPooledQuery(fModule).ReadInteger(QStringLiteral("SELECT COUNT(*) FROM UserAuthorizedCompanies WHERE UserID = ") +
                                            Unicode(user, db)) > 0)
        restriction = QStringLiteral(" AND (Companies.ID IN (SELECT CompanyID FROM UserAuthorizedCompanies WHERE UserID = ") +
                      Unicode(user, db) + QStringLiteral("))");
    }
    // The union of the three parts, written as one selection of Companies with the parts joined
    // by OR: the same rows, and an order the embedded database can give too.
    const bool old = StartDatabaseVersion < 73;
    const QString reporters = old ? QStringLiteral("(Companies.ID <= 100)") : QStringLiteral("(Companies.ReporterType > 0)");
    // The first parenthesis after WHERE encloses all parts and is closed only by the text that
    // adds ORDER BY, so a further part must go in before that. The restriction is repeated inside
    // each part because the parts are joined by OR.
    QString text = QStringLiteral("SELECT * FROM Companies WHERE ((") +
                   (ShowAllCompaniesSetUp ? reporters
                                          : QStringLiteral("(Companies.ID IN (SELECT [User ID] FROM Documents))")) +
                   restriction + QStringLiteral(") OR ((Companies.ID IN (SELECT CompID FROM CompanyCombinations))") +
                   restriction + QStringLiteral(")");
    // This part carries no restriction, so it may be added only when there is none; otherwise it
    // would let in companies the user is not authorised for.
    if (ShowAllCompaniesSetUp && restriction.isEmpty())
      text += QStringLiteral(" OR ") +
              (old ? QStringLiteral("(Companies.ID < 100)") : QStringLiteral("(Companies.ReporterType > 0)"));
    text += SortOnCode ? QStringLiteral(") ORDER BY Code") : QStringLiteral(") ORDER BY Name");
    TCompanyRecordStore(fModule).ReadCompanies(text, *CompaniesObjectList);
  } catch (const Exception& e) {
    LogMessage(QStringLiteral("GetCompaniesWithReportingData - In except !! (") + e.Message() + QStringLiteral(")"));
  }
}

// DISTINCT makes a company with several reporting combinations appear once. No order is requested.
void TCompanyCombinationStore::GetCompaniesWithReportingCombinations(TCompaniesList* CompaniesObjectList) {
  if (!CompaniesObjectList) return;
  TCompanyRecordStore(fModule).ReadCompanies(
      QStringLiteral("SELECT DISTINCT Companies.* FROM ReportingCombinations INNER JOIN Companies ON "
                     "ReportingCombinations.UserID = Companies.ID"),
      *CompaniesObjectList);
}

void TCompanyCombinationStore::GetCompaniesWithData(TDateTime sDate, TDateTime eDate, TUserCompanyList& CompanyList) {
  CompanyList.clear();
  TCompanyRecordStore records(fModule);
  // Runs one check per buffered line and keeps the order of the buffer. When the buffer has not
  // been filled, the result is empty without any query.
  for (const TUserCompanyLine& line : fModule.UsersBuffer)
    if (records.CompanyHasDataForPeriod(line.CompanyID, sDate, eDate)) CompanyList.push_back(line);
}
