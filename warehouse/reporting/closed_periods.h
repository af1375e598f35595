#pragma once
// Whether a period is closed: a filed VAT return, EC listing, Intrastat or Extrastat return of
// a company or of any of its parent companies, for a country, whose period holds a date. The
// answers are kept per data module until a history of the run changes. A check that cannot be
// answered counts as closed, so that nothing is filed into a period that may be closed; its
// reason is handed to the caller. The store asks through the histories installed here.

#include "foundation/country.h"
#include "foundation/date_time.h"

#include <QString>

class TEngineWarehouseDataModule;

enum class THistoryKind { VATReturn, ECListing, Intrastat, Extrastat };

class TClosedPeriods {
 public:
  explicit TClosedPeriods(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // True when the period holding DocumentDate is closed; the period's first and last day then
  // (both 0 when no period could be read). When the check failed the answer is true, the
  // dates 0 and Failure (when given) receives the reason; such an answer is not kept.
  bool VATReturnHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                    TDateTime& PeriodEndDate, QString* Failure = nullptr);
  bool ECListingHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                    TDateTime& PeriodEndDate, QString* Failure = nullptr);
  bool IntrastatHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                    TDateTime& PeriodEndDate, QString* Failure = nullptr);
  bool ExtrastatHistoryExistsOnDate(int UserID, TCountry Country, TDateTime DocumentDate, TDateTime& PeriodStartDate,
                                    TDateTime& PeriodEndDate, QString* Failure = nullptr);

  // The same question of any kind; with UseBuffer false the database is asked whatever the
  // module keeps (and nothing is kept).
  bool HistoryExistsOnDate(THistoryKind Kind, int UserID, TCountry Country, TDateTime DocumentDate,
                           TDateTime& PeriodStartDate, TDateTime& PeriodEndDate, QString* Failure, bool UseBuffer);

  // Every writer and deleter of a history row calls this: the kept answers of every data module
  // of the run are forgotten before their next use.
  static void NoteHistoriesChanged();

 private:
  TEngineWarehouseDataModule& Module;
};

// Installs the closed-period checks as the histories that the document store asks (the
// program at start-up; tests that store documents). Each question goes to the database.
void InstallReturnHistories();
