/*
 * Works out for each company and country how far its five kinds of return are, and adds the
 * amounts of VAT returns already made. GetReportingStatus serves one company with given
 * registrations, GetReportingStatus2 a list of companies; both go through SetStatuses, which reads
 * the return histories once per registration and lets StatusOf judge each kind. TCompanyFacts
 * carries the document check and closing date between those judgements, so it must not be shared
 * between companies or periods. RecordResults stores the amounts for both routes. The month
 * arithmetic expects PeriodStart to be the first day of a month.
 */
#include "warehouse/reporting/reporting_status.h"

#include "foundation/country_collection.h"
#include "foundation/user_profile.h"
#include "warehouse/master_data/master_data_text.h"
#include "warehouse/master_data/vat_number_store.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/schema/warehouse_data_module.h"

#include <algorithm>
#include <cmath>

using namespace master_data;

namespace {

int MonthOf(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  return m;
}

bool InMonths(int Month, std::initializer_list<int> Months) {
  return std::find(Months.begin(), Months.end(), Month) != Months.end();
}

// The first day of the calendar month or quarter that holds the date, and its last day.
void MonthOfDate(TDateTime Date, TDateTime& Start, TDateTime& End) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  // The last day is found by stepping to the next month's first day and back one, which handles
  // months of any length and leap years.
  Start = EncodeDate(y, m, 1);
  End = IncMonth(Start, 1) - 1;
}
void QuarterOfDate(TDateTime Date, TDateTime& Start, TDateTime& End) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  // Integer division finds the quarter's first month: May gives (5 - 1) / 3 = 1, then 1 * 3 + 1 =
  // 4, so the quarter runs from 1 April to 30 June.
  Start = EncodeDate(y, ((m - 1) / 3) * 3 + 1, 1);
  End = IncMonth(Start, 3) - 1;
}

// The end of a day: later than every time of that day.
TDateTime EndOfDay(TDateTime Day) { return std::floor(Day) + 1; }

}  // namespace

// Tells whether a return falls due for the month of StartDate, by testing whether that month
// closes a filing cycle. A quarterly filer gets false for May and true for June. The months
// accepted here go together with the look-back in CheckVATNumberHistories, so a change to one
// needs the other.
bool TReportingStatusQueries::UserMustSubmit(TReturnType ReturnType, const TVATNumbers& V, TDateTime StartDate) {
  const int m = MonthOf(StartDate);
  switch (ReturnType) {
    case rtpVAT:
      if (V.VATReturnFrequency == vnvatfQuarterly) return InMonths(m, {3, 6, 9, 12});
      // Every frequency other than quarterly and no filing counts as due each month.
      return V.VATReturnFrequency != vnvatfNoFiling;
    case rtpIntrastat:
      // Just IntrastatFrequencyIn is consulted, here as well as in the history look-back.
      if (V.IntrastatFrequencyIn == vnisfQuarterly) return InMonths(m, {3, 6, 9, 12});
      if (V.IntrastatFrequencyIn == vnisfYear) return m == 12;
      return V.IntrastatFrequencyIn != vnisfNoFiling;
    case rtpICListing:
      switch (V.ECListingFrequency) {
        case vnecfBiMonthly:
          return InMonths(m, {2, 4, 6, 8, 10, 12});
        case vnecfQuarterly:
          return InMonths(m, {3, 6, 9, 12});
        case vnecfYear:
          return m == 12;
        case vnecfHalfYear:
          return InMonths(m, {6, 12});
        case vnecfNoFiling:
          return false;
        // A frequency not listed above is treated as due every month.
        default:
          return true;
      }
    case rtpLocalListing:
    // Both listings follow the same LocalListingFrequency.
    case rtpReverseChargeListing:
      switch (V.LocalListingFrequency) {
        case vnlofQuarterly:
          return InMonths(m, {3, 6, 9, 12});
        case vnlofYearly:
          return m == 12;
        case vnlofHalfYearly:
          return InMonths(m, {6, 12});
        case vnlofNoFiling:
          return false;
        default:
          return true;
      }
    // Other kinds of return have no frequency to test and count as due.
    default:
      return true;
  }
}

// Finds out with one statement which kinds of return are already in the history tables for the
// company and country. A return counts when it starts no earlier than the widened start of the
// period and ends no later than PeriodEnd.
TVATNumberHistories TReportingStatusQueries::CheckVATNumberHistories(int UserID, const TVATNumbers& V,
                                                                     TDateTime PeriodStart, TDateTime PeriodEnd) {
  const TDatabaseType db = Module.GetDatabaseType();
  // The look-back is the number of months before PeriodStart at which the filing cycle began. For
  // a quarterly filer and a period starting 1 June, 2 months back gives 1 April; for a yearly one
  // and 1 December, 11 months back gives 1 January. Monthly filers need none.
  const int vatBack = V.VATReturnFrequency == vnvatfQuarterly ? 2 : 0;
  const int intrastatBack = V.IntrastatFrequencyIn == vnisfQuarterly ? 2 : V.IntrastatFrequencyIn == vnisfYear ? 11 : 0;
  // Two-monthly filing goes back 1 month and half-yearly 5, so June reaches back to January.
  int ecBack = 0;
  switch (V.ECListingFrequency) {
    case vnecfBiMonthly: ecBack = 1; break;
    case vnecfQuarterly: ecBack = 2; break;
    case vnecfYear: ecBack = 11; break;
    case vnecfHalfYear: ecBack = 5; break;
    default: break;
  }
  int localBack = 0;
  switch (V.LocalListingFrequency) {
    case vnlofQuarterly: localBack = 2; break;
    case vnlofYearly: localBack = 11; break;
    case vnlofHalfYearly: localBack = 5; break;
    default: break;
  }
  const QString id = Int(UserID);
  // Converting the code to a country and back gives the reporting spelling, the form in which the
  // history is searched.
  const QString country = Unicode(CountryToReportingCode(CodeToCountry(V.Country)), db);
  const QString end = DateLiteral(PeriodEnd, db);
  auto start = [&](int Back) { return DateLiteral(IncMonth(PeriodStart, -Back), db); };
  // Builds the union member for one history table. Code is the number that the switch below turns
  // into a flag. Where must be empty or end with a space, because GROUP BY follows it directly.
  auto block = [&](int Code, const QString& Table, const QString& Where, int Back) {
    return QStringLiteral("SELECT UserID, %1 AS Code FROM ").arg(Code) + Table + u' ' + Where +
           QStringLiteral("GROUP BY UserID, Country, ReturnStartDate, ReturnEndDate HAVING ((UserID = ") + id +
           QStringLiteral(") AND (Country = ") + country + QStringLiteral(") AND (") + start(Back) +
           QStringLiteral(" <= ReturnStartDate) AND (") + end + QStringLiteral(" >= ReturnEndDate)) ");
  };
  // One row per kind is enough to set its flag; the union keeps each code once, so the members
  // need no "Top 1" (which not every database allows in a union).
  const QString sql =
      QStringLiteral("SELECT UserID, 0 as Code FROM VATReturnHistory WHERE (Correction = 0) GROUP BY Country, UserID, "
                     "VATReturnStartDate, VATReturnEndDate HAVING ((UserID = ") +
      id + QStringLiteral(") AND (Country = ") + country + QStringLiteral(") AND (") + start(vatBack) +
      QStringLiteral(" <= VATReturnStartDate) AND (") + end + QStringLiteral(" >= VATReturnEndDate)) UNION ") +
      block(1, QStringLiteral("IntrastatHistory"), QString(), intrastatBack) + QStringLiteral("UNION ") +
      block(2, QStringLiteral("ICListingHistory"), QString(), ecBack) + QStringLiteral("UNION ") +
      block(3, QStringLiteral("LocalListingHistory"), QStringLiteral("WHERE ReturnType = 0 "), localBack) +
      QStringLiteral("UNION ") +
      block(5, QStringLiteral("LocalListingHistory"), QStringLiteral("WHERE ReturnType = 1 "), localBack) +
      QStringLiteral("ORDER BY Code");
  TVATNumberHistories result;
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(sql);
  for (q.First(); !q.Eof(); q.Next()) {
    // These codes must match the ones written into the statement above.
    switch (q.FieldByName(QStringLiteral("Code")).AsInteger()) {
      case 0: result.VATReturn = true; break;
      case 1: result.Intrastat = true; break;
      case 2: result.ECListing = true; break;
      case 3: result.LocalListing = true; break;
      case 5: result.ReverseChargeListing = true; break;
      default: break;
    }
  }
  return result;
}

bool TReportingStatusQueries::DatabaseContainsDataForPeriod(int UserID, TDateTime StartDate, TDateTime EndDate) {
  const TDatabaseType db = Module.GetDatabaseType();
  // Counts the documents stored under this company ID itself that have a transaction date from
  // StartDate up to and including EndDate.
  return TPooledQuery(Module).ReadInteger(QStringLiteral("Select count([Transaction Date]) from Documents where ([User "
                                                         "ID] = ") +
                                          Int(UserID) + QStringLiteral(") and (") + DateLiteral(StartDate, db) +
                                          QStringLiteral(" <= [Transaction Date]) and ([Transaction Date] <= ") +
                                          DateLiteral(EndDate, db) + QStringLiteral(")")) > 0;
}

// Gives the company's closing date in the month after PeriodStart, or 0 when no positive closing
// day is set; StatusOf reads 0 as no closing date.
TDateTime TReportingStatusQueries::GetClosingDate(int ID, TDateTime PeriodStart) {
  const int closingDay = TPooledQuery(Module).ReadInteger(QStringLiteral("Select ClosingDay from Companies where ID = ") + Int(ID));
  if (closingDay <= 0) return 0;
  int y = 0, m = 0, d = 0;
  DecodeDate(IncMonth(PeriodStart, 1), y, m, d);
  const TDateTime first = EncodeDate(y, m, 1);
  const int daysInMonth = static_cast<int>(IncMonth(first, 1) - first);
  // A closing day beyond the month's end is cut to its last day. With day 31 and a period starting
  // 1 January 2023, February has 28 days, so the result is 1 February + 28 - 1 = 28 February.
  return first + std::min(closingDay, daysInMonth) - 1;
}

// Derives the due date from the registration's entry for this kind of return: ReturnPeriod picks a
// base date and ReturnDay counts from it. Without an entry the defaults stand, giving the first
// day of the next month for a period that starts on a first.
TDateTime TReportingStatusQueries::GetReturnDate(TReturnType ReturnType, int VATNumberID, TDateTime PeriodStart) {
  int returnDay = 0;
  int returnPeriod = rpNextMonth;
  {
    // The inner block ends the query object's life once both values have been copied out.
    TPooledQuery read(Module);
    TWarehouseQuery& q = read.Open(QStringLiteral("Select ReturnDay, ReturnPeriod from VATNumberDueDates where ReturnType = ") +
                                   Int(ReturnType) + QStringLiteral(" and VATNumberID = ") + Int(VATNumberID));
    if (!q.IsEmpty()) {
      q.First();
      returnDay = q.FieldByName(QStringLiteral("ReturnDay")).AsInteger();
      returnPeriod = q.FieldByName(QStringLiteral("ReturnPeriod")).AsInteger();
    }
  }
  const int m = MonthOf(PeriodStart);
  TDateTime base = PeriodStart;
  switch (returnPeriod) {
    case rpNextMonth: base = IncMonth(PeriodStart, 1); break;
    // Moves to the first month of the next quarter: for May 4 + 3 * 1 - 5 = 2 months, to July; for
    // December 4 + 3 * 3 - 12 = 1 month, to January.
    case rpNextQuarter: base = IncMonth(PeriodStart, 4 + 3 * ((m - 1) / 3) - m); break;
    // Moves to January of the next year, for example 13 - 3 = 10 months from March.
    case rpNextYear: base = IncMonth(PeriodStart, 13 - m); break;
    case rpSecondNextMonth: base = IncMonth(PeriodStart, 2); break;
    default: break;
  }
  // Days count from 1, hence the subtraction: base 1 June with day 20 gives 20 June. Zero leaves
  // the base as it is, and a negative day counts back, so -1 gives 31 May.
  return returnDay > 0 ? base + returnDay - 1 : base + returnDay;
}

// The order of the tests decides the outcome: a return that is not due stays rsNotNeeded even if
// one was made, and a made return is reported as such without looking at documents or dates.
TReportingStatus TReportingStatusQueries::StatusOf(TReturnType Kind, bool Made, const TVATNumbers& Registration,
                                                   int CompanyID, TDateTime PeriodStart, TDateTime PeriodEnd,
                                                   TCompanyFacts& Facts) {
  if (!UserMustSubmit(Kind, Registration, PeriodStart)) return rsNotNeeded;
  if (Made) return rsMade;
  // Loaded at the first kind that needs them and then reused, so a company whose returns are all
  // made or not needed costs no extra queries.
  if (!Facts.Known) {
    Facts.HasDocuments = DatabaseContainsDataForPeriod(CompanyID, PeriodStart, PeriodEnd);
    Facts.ClosingDate = GetClosingDate(CompanyID, PeriodStart);
    Facts.Known = true;
  }
  if (!Facts.HasDocuments) return rsTooEarly;
  // A CurrentTime other than 0 replaces the clock.
  const TDateTime now = CurrentTime != 0 ? CurrentTime : Now();
  // The closing day itself still counts as before closing: with 28 February the status changes at
  // midnight at the start of 1 March.
  if (Facts.ClosingDate != 0 && now < EndOfDay(Facts.ClosingDate)) return rsBeforeClosingDay;
  const TDateTime due =
      GetReturnDate(Kind == rtpReverseChargeListing ? rtpLocalListing : Kind, Registration.ID, PeriodStart);
  // The due day still counts as in time; due on 20 June, the return is overdue from 21 June 00:00.
  return now >= EndOfDay(due) ? rsOverdue : rsReadyToBeMade;
}

void TReportingStatusQueries::SetStatuses(int CompanyID, const TVATNumbers& Registration, TCountry Country,
                                          TDateTime PeriodStart, TDateTime PeriodEnd, TCompanyFacts& Facts,
                                          TCompanyStatus& Status) {
  // One history query serves all five kinds.
  const TVATNumberHistories h = CheckVATNumberHistories(CompanyID, Registration, PeriodStart, PeriodEnd);
  auto status = [&](TReturnType Kind, bool Made) {
    return StatusOf(Kind, Made, Registration, CompanyID, PeriodStart, PeriodEnd, Facts);
  };
  Status.SetVATReturnStatus(Country, status(rtpVAT, h.VATReturn));
  Status.SetIntrastatStatus(Country, status(rtpIntrastat, h.Intrastat));
  Status.SetICListingStatus(Country, status(rtpICListing, h.ECListing));
  Status.SetLocalListingStatus(Country, status(rtpLocalListing, h.LocalListing));
  Status.SetReverseChargeListingStatus(Country, status(rtpReverseChargeListing, h.ReverseChargeListing));
}

void TReportingStatusQueries::GetReportingStatus(TDateTime PeriodStart, TDateTime PeriodEnd,
                                                 const std::vector<TVATNumbers>& VATNrList,
                                                 TCompanyStatus& CompanyStatus) {
  // Declared outside the loop because the registrations belong to one company and one period.
  TCompanyFacts facts;
  for (const TVATNumbers& registration : VATNrList) {
    const TCountry country = CodeToCountry(registration.Country);
    SetStatuses(CompanyStatus.CompanyID, registration, country, PeriodStart, PeriodEnd, facts, CompanyStatus);
    // Amounts are looked up only when the VAT return has been made.
    if (CompanyStatus.GetVATReturnStatus(country) != rsMade) continue;
    TDateTime start = PeriodStart;
    TDateTime end = PeriodEnd;
    // The history search for a quarterly filer must span the whole quarter: a PeriodStart of 1
    // June becomes 1 April to 30 June. Monthly filers keep the given period, and other frequencies
    // get no amounts.
    if (registration.VATReturnFrequency == vnvatfQuarterly)
      QuarterOfDate(PeriodStart, start, end);
    else if (registration.VATReturnFrequency != vnvatfMonthly)
      continue;
    GetTotals(start, end, CountryToReportingCode(country), CompanyStatus);
  }
}

// Runs a statement that must return UserId, Country, BoxName, BoxValue and ContainsVATToPay, and
// passes each row to the status of its company. Rows of companies outside the map are skipped.
void TReportingStatusQueries::RecordResults(const QString& Statement, const std::map<int, TCompanyStatus*>& Statuses) {
  TPooledQuery read(Module);
  TWarehouseQuery& q = read.Open(Statement);
  for (q.First(); !q.Eof(); q.Next()) {
    const auto found = Statuses.find(q.FieldByName(QStringLiteral("UserId")).AsInteger());
    if (found == Statuses.end()) continue;
    // Both statements ask for rows with at least one of the two flags set, so a row without the
    // pay flag is one to receive. With both set, paying wins.
    const bool pay = q.FieldByName(QStringLiteral("ContainsVATToPay")).AsInteger() == 1;
    found->second->SetVATReturnResult(CodeToCountry(q.FieldByName(QStringLiteral("Country")).AsString()),
                                      q.FieldByName(QStringLiteral("BoxName")).AsString(),
                                      std::fabs(q.FieldByName(QStringLiteral("BoxValue")).AsFloat()),
                                      pay ? vrrVATToPay : vrrVATToReceive);
  }
}

void TReportingStatusQueries::GetTotals(TDateTime PeriodStart, TDateTime PeriodEnd, const QString& Country,
                                        TCompanyStatus& CompanyStatus) {
  const TDatabaseType db = Module.GetDatabaseType();
  const QString sql =
      QStringLiteral("SELECT UserId, Country, BoxName, BoxValue, ContainsVATToPay, ContainsVATToReceive FROM "
                     "VATReturnHistory WHERE ((VATReturnHistory.Correction) = 0) AND "
                     "((VATReturnHistory.VATReturnStartDate) >= ") +
      DateLiteral(PeriodStart, db) + QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate) <= ") +
      DateLiteral(PeriodEnd, db) + QStringLiteral(") AND (VATReturnHistory.UserId = ") + Int(CompanyStatus.CompanyID) +
      QStringLiteral(") AND (Country = ") + Unicode(Country, db) +
      QStringLiteral(") AND ((ContainsVATToPay = 1) OR (ContainsVATToReceive = 1))");
  // A map with a single entry lets one company use the same reader as the list of companies.
  RecordResults(sql, {{CompanyStatus.CompanyID, &CompanyStatus}});
}

// Works in two passes: first the statuses of each company, then the amounts for all of them in one
// statement.
void TReportingStatusQueries::GetReportingStatus2(const std::vector<int>& Users, TDateTime PeriodStart,
                                                  TDateTime PeriodEnd,
                                                  TCompanyStatusCollection& CompanyStatusCollection) {
  const TDatabaseType db = Module.GetDatabaseType();
  std::map<int, TCompanyStatus*> statuses;
  std::vector<TCompanyStatus*> created;
  for (int id : Users) {
    // The pointers are kept until the last statement has been read, so the collection must leave
    // its status objects in place while more are created.
    TCompanyStatus* status = CompanyStatusCollection.CreateCompanyStatus(id);
    created.push_back(status);
    statuses.emplace(id, status);
  }
  TVATNumberStore numbers(Module);
  for (TCompanyStatus* status : created) {
    TCountryCollection countries;
    numbers.GetListOfAvailableCountries(status->CompanyID, countries, PeriodStart, false, ptVATReturn, nullptr);
    TVATNumberList registrations;
    numbers.GetVATNumbers(status->CompanyID, &registrations);
    // Fresh for each company, since the cached document check and closing date belong to one
    // company ID.
    TCompanyFacts facts;
    for (TCountry country : countries.Countries()) {
      for (const auto& registration : registrations) {
        // The first registration found for a country decides; the break leaves later ones for the
        // same country unused.
        if (CodeToCountry(registration->Country) != country) continue;
        SetStatuses(status->CompanyID, *registration, country, PeriodStart, PeriodEnd, facts, *status);
        break;
      }
    }
  }
  TDateTime monthStart = 0;
  TDateTime monthEnd = 0;
  // The amounts are searched within the calendar month of PeriodStart, whatever PeriodEnd is. For
  // 1 June, a return from 1 April to 30 June starts too early to be included.
  MonthOfDate(PeriodStart, monthStart, monthEnd);
  QStringList ids;
  for (int id : Users) ids << Int(id);
  // Unlike GetTotals, this statement also requires DeclarationType 1 and has no country condition;
  // RecordResults takes the country from each row.
  RecordResults(QStringLiteral("SELECT UserId, Country, BoxName, BoxValue, ContainsVATToPay, ContainsVATToReceive FROM "
                               "VATReturnHistory WHERE ((VATReturnHistory.DeclarationType) = 1) AND "
                               "((VATReturnHistory.Correction) = 0) AND ((VATReturnHistory.VATReturnStartDate) >= ") +
                    DateLiteral(monthStart, db) + QStringLiteral(") AND ((VATReturnHistory.VATReturnEndDate) <= ") +
                    DateLiteral(monthEnd, db) + QStringLiteral(") AND  [Userid] in (") + ids.join(QStringLiteral(", ")) +
                    QStringLiteral(") AND ((ContainsVATToPay = 1) or (ContainsVATToReceive = 1))"),
                statuses);
}
