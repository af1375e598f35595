/*
 * Answers whether a date lies in a filed return period by querying one of four history tables for
 * the company and its parents. The four public questions go through one shared method, which keeps
 * its answers as text lines in buffers on the data module; a run-wide change counter tells when
 * those lines are out of date. The document store comes in by a second path, an installed object
 * that bypasses the buffers, may keep answers for the document being judged, and turns a failed
 * check into an exception. Both paths keep a period in the same text form, in which empty text
 * means open.
 */
#include "warehouse/reporting/closed_periods.h"

#include "foundation/log.h"
#include "platform/exception.h"
#include "warehouse/master_data/company_combinations.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"
#include "warehouse/store/return_histories.h"

#include <cmath>

using namespace master_data;

namespace {

// One counter for the whole run, shared by every data module. Modules and kept document answers
// only compare or embed its value, so raising it is enough to make older answers unusable without
// reaching any module.
quint64& HistoryChanges() {
  static quint64 changes = 0;
  return changes;
}

// What differs between the history kinds: the table, whether the country code is written as a
// Unicode literal, and which buffer of the module keeps the answers. Buffer is a member pointer,
// so one static table serves every module.
struct THistoryTable {
  const char* Name;
  bool UnicodeCountry;
  QStringList TEngineWarehouseDataModule::*Buffer;
};

// The rows are picked by enum ordinal and must stay in the order of THistoryKind: VATReturn is row
// 0 and Extrastat row 3. A new kind needs its row at the matching place.
const THistoryTable& TableOf(THistoryKind Kind) {
  static const THistoryTable tables[] = {
      {"VATReturnHistory", true, &TEngineWarehouseDataModule::VATReturnExistsBuffer},
      {"ICListingHistory", false, &TEngineWarehouseDataModule::ECListingExistsBuffer},
      {"IntrastatHistory", false, &TEngineWarehouseDataModule::IntrastatExistsBuffer},
      {"ExtrastatHistory", true, &TEngineWarehouseDataModule::ExtrastatExistsBuffer},
  };
  return tables[static_cast<int>(Kind)];
}

// VATReturnHistory names its date columns differently from the other three tables, hence the
// separate statement. Both forms select the ID, the start and the end in that order, because the
// caller reads the dates by position. Companies goes in as a ready comma-separated list.
QString Statement(THistoryKind Kind, const QString& Companies, const QString& Country, TDateTime Date,
                  TDatabaseType DB) {
  const THistoryTable& table = TableOf(Kind);
  const QString code = table.UnicodeCountry ? Unicode(Country, DB) : Plain(Country, DB);
  const QString date = DateLiteral(Date, DB);
  if (Kind == THistoryKind::VATReturn) {
    return QStringLiteral(
               "SELECT VATReturnHistory.ID, VATReturnStartDate, VATReturnEndDate FROM VATReturnHistory WHERE "
               "(((VATReturnHistory.UserID) in (") +
           Companies + QStringLiteral(")) AND ((VATReturnHistory.Country) = ") + code +
           QStringLiteral(") AND ((VATReturnHistory.VATReturnStartDate) <= ") + date +
           QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate) >= ") + date + QStringLiteral(")) ");
  }
  return QStringLiteral(" SELECT ID, ReturnStartDate, ReturnEndDate    FROM ") + QString::fromLatin1(table.Name) +
         QStringLiteral("   WHERE (UserID in (") + Companies + QStringLiteral(")) AND         (Country = ") + code +
         QStringLiteral(") AND         (ReturnStartDate <= ") + date + QStringLiteral(") AND         (ReturnEndDate >= ") +
         date + QStringLiteral(") ");
}

// The kept value of a period: its first and last day as whole day numbers.
QString PeriodValue(TDateTime Start, TDateTime End) {
  // Rounding down drops any time of day: a start of 45292.0 and an end of 45382.75 give
  // "45292_45382". The result is never empty, which leaves empty text free to mean that no period
  // was found.
  return QString::number(static_cast<qint64>(std::floor(Start))) + u'_' + QString::number(static_cast<qint64>(std::floor(End)));
}

// Reverses PeriodValue: in "45292_45382" the separator is at 5, so the left part gives 45292 and
// the rest from 6 gives 45382. Empty text sets both dates to 0.
void DecodeCachedPeriod(const QString& Value, TDateTime& Start, TDateTime& End) {
  Start = 0;
  End = 0;
  if (Value.isEmpty()) return;
  const int at = Value.indexOf(u'_');
  Start = Value.left(at).toDouble();
  End = Value.mid(at + 1).toDouble();
}

}  // namespace

void TClosedPeriods::NoteHistoriesChanged() { ++HistoryChanges(); }

bool TClosedPeriods::HistoryExistsOnDate(THistoryKind Kind, int UserID, TCountry Country, TDateTime DocumentDate,
                                         TDateTime& PeriodStartDate, TDateTime& PeriodEndDate, QString* Failure,
                                         bool UseBuffer) {
  PeriodStartDate = 0;
  PeriodEndDate = 0;
  if (Failure) Failure->clear();
  const TDatabaseType db = Module.GetDatabaseType();
  QStringList& buffer = Module.*TableOf(Kind).Buffer;
  // All four buffers are emptied together because the one counter doesn't say which history
  // changed. The module then notes the current count, so the next call keeps what is added from
  // here on. This also runs when UseBuffer is false.
  if (Module.ClosedPeriodBuffersChanges != HistoryChanges()) {
    Module.VATReturnExistsBuffer.clear();
    Module.ECListingExistsBuffer.clear();
    Module.IntrastatExistsBuffer.clear();
    Module.ExtrastatExistsBuffer.clear();
    Module.ClosedPeriodBuffersChanges = HistoryChanges();
  }

  QString companies;
  QString key;
  try {
    // A return made by a parent company closes the period for its divisions too.
    for (int parent : TCompanyCombinationStore(Module).GetAllParentUserIDsFromDatabase(UserID))
      companies += QString::number(parent) + QStringLiteral(", ");
    // The company itself comes last and without a comma, so the list is valid and never empty.
    // Parents 3 and 7 of company 12 give "3, 7, 12", and a company without parents gives "12".
    companies += QString::number(UserID);
    key = companies + u'_' + CountryToCode(Country) + u'_' + QString::number(std::round(DocumentDate), 'f', 0);
    if (UseBuffer) {
      // The equals sign belongs to the prefix so that a key can't match the start of a longer one:
      // day 4530 must not find the line of day 45300.
      const QString prefix = key + u'=';
      for (const QString& line : buffer) {
        if (!line.startsWith(prefix)) continue;
        // A kept answer is true exactly when it names the period that closed the date.
        const QString value = line.mid(prefix.size());
        DecodeCachedPeriod(value, PeriodStartDate, PeriodEndDate);
        return !value.isEmpty();
      }
    }
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(Statement(Kind, companies, CountryToReportingCode(Country), DocumentDate, db));
    QString value;
    if (!q.IsEmpty()) {
      q.First();
      value = PeriodValue(q.Fields(1).AsDateTime(), q.Fields(2).AsDateTime());
    }
    DecodeCachedPeriod(value, PeriodStartDate, PeriodEndDate);
    // An open answer is kept too, as a line that ends in the equals sign, so the next question
    // about that day needs no history query. A failure jumps to the handler before this line and
    // leaves nothing in the buffer.
    if (UseBuffer) buffer << key + u'=' + value;
    return !value.isEmpty();
  } catch (const Exception& e) {
    // An unanswered check closes the period: the caller refuses and says why.
    LogMessage(QStringLiteral("The closed periods of ") + QString::fromLatin1(TableOf(Kind).Name) +
               QStringLiteral(" could not be read: ") + e.Message());
    PeriodStartDate = 0;
    PeriodEndDate = 0;
    if (Failure) *Failure = e.Message();
    return true;
  }
}

// This and the three methods after it fix only the kind and always allow the buffer.
bool TClosedPeriods::VATReturnHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate,
                                                  TDateTime& PeriodStartDate, TDateTime& PeriodEndDate,
                                                  QString* Failure) {
  return HistoryExistsOnDate(THistoryKind::VATReturn, UserID, Country, DocumentDate, PeriodStartDate, PeriodEndDate,
                             Failure, true);
}

bool TClosedPeriods::ECListingHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate,
                                                  TDateTime& PeriodStartDate, TDateTime& PeriodEndDate,
                                                  QString* Failure) {
  return HistoryExistsOnDate(THistoryKind::ECListing, UserID, Country, DocumentDate, PeriodStartDate, PeriodEndDate,
                             Failure, true);
}

bool TClosedPeriods::IntrastatHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate,
                                                  TDateTime& PeriodStartDate, TDateTime& PeriodEndDate,
                                                  QString* Failure) {
  return HistoryExistsOnDate(THistoryKind::Intrastat, UserID, Country, DocumentDate, PeriodStartDate, PeriodEndDate,
                             Failure, true);
}

bool TClosedPeriods::ExtrastatHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate,
                                                  TDateTime& PeriodStartDate, TDateTime& PeriodEndDate,
                                                  QString* Failure) {
  return HistoryExistsOnDate(THistoryKind::Extrastat, UserID, Country, DocumentDate, PeriodStartDate, PeriodEndDate,
                             Failure, true);
}

namespace {

// The store's last look before it writes a document: straight from the database, and a check
// that could not be made refuses the document with its reason.
class TWarehouseReturnHistories : public IReturnHistories {
 public:
  bool VATReturnHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Ask(THistoryKind::VATReturn, Module, UserID, Country, Date, Start, End);
  }
  bool ECListingHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Ask(THistoryKind::ECListing, Module, UserID, Country, Date, Start, End);
  }
  bool IntrastatHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Ask(THistoryKind::Intrastat, Module, UserID, Country, Date, Start, End);
  }
  bool ExtrastatHistoryExistsOnDate(TEngineWarehouseDataModule& Module, int UserID, TCountry Country, TDateTime Date,
                                    TDateTime& Start, TDateTime& End) override {
    return Ask(THistoryKind::Extrastat, Module, UserID, Country, Date, Start, End);
  }

 private:
  // Inside a transaction (the store's last look) the database is asked every time; while one
  // document is judged, its questions are answered once each.
  static bool Ask(THistoryKind Kind, TEngineWarehouseDataModule& Module, int UserID, TCountry Country, TDateTime Date,
                  TDateTime& Start, TDateTime& End) {
    // Answers are kept only when the module asks for it and no transaction is open; otherwise the
    // key stays empty and is neither looked up nor stored.
    const bool keep = Module.DocumentAnswersKept && !Module.EngineWarehouseConnection().InTransaction();
    QString key;
    if (keep) {
      // A history written meanwhile makes every earlier answer a question again.
      key = QStringLiteral("closed/%1/%2/%3/%4/%5")
                .arg(HistoryChanges())
                .arg(static_cast<int>(Kind))
                .arg(UserID)
                .arg(CountryToCode(Country))
                .arg(QString::number(std::round(Date), 'f', 0));
      const auto kept = Module.DocumentAnswers.find(key);
      if (kept != Module.DocumentAnswers.end()) {
        DecodeCachedPeriod(kept->second, Start, End);
        return !kept->second.isEmpty();
      }
    }
    QString failure;
    // The last argument turns the module's buffers off. A failed check comes back as closed with a
    // reason, so the reason is tested before the result is used; the exception also keeps the
    // failed answer out of DocumentAnswers.
    const bool closed = TClosedPeriods(Module).HistoryExistsOnDate(Kind, UserID, Country, Date, Start, End, &failure, false);
    if (!failure.isEmpty())
      throw Exception(QStringLiteral("The closed periods of %1 could not be checked: %2")
                          .arg(QString::fromLatin1(TableOf(Kind).Name), failure));
    if (keep) {
      Module.DocumentAnswers[key] = closed ? PeriodValue(Start, End) : QString();
    }
    return closed;
  }
};

}  // namespace

void InstallReturnHistories() {
  // Static, because the store is handed a pointer that must stay valid after this function
  // returns. Calling it again hands over the same object.
  static TWarehouseReturnHistories histories;
  SetReturnHistories(&histories);
}
