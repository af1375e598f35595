#pragma once
// What a company still has to file: per VAT registration and period the status of its VAT
// return, Intrastat, EC sales listing, local and reverse-charge listing (not needed, made, too
// early, before the closing day, ready, overdue) from the filing frequencies, the saved
// histories, the stored documents, the company's closing day and the registration's due dates,
// and the result of the made VAT returns. A period is given by its first and last day.

#include "foundation/company_records.h"
#include "foundation/date_time.h"
#include "foundation/history_records.h"
#include "foundation/reporting_types.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class TEngineWarehouseDataModule;

struct TVATNumberHistories {
  bool VATReturn = false;
  bool Intrastat = false;
  bool ECListing = false;
  bool LocalListing = false;
  bool ReverseChargeListing = false;
};

class TReportingStatusQueries {
 public:
  explicit TReportingStatusQueries(TEngineWarehouseDataModule& Module) : Module(Module) {}

  // The five statuses of the company (CompanyStatus.CompanyID) for each registration, and the
  // totals of its made monthly or quarterly VAT returns.
  void GetReportingStatus(TDateTime PeriodStart, TDateTime PeriodEnd, const std::vector<TVATNumbers>& VATNrList,
                          TCompanyStatus& CompanyStatus);
  // The statuses of several companies (one new status each, in the order of the IDs) for their
  // registration countries valid at the period start, and their monthly VAT-return results.
  void GetReportingStatus2(const std::vector<int>& Users, TDateTime PeriodStart, TDateTime PeriodEnd,
                           TCompanyStatusCollection& CompanyStatusCollection);
  // The result boxes of the company's saved normal VAT return of the period in the country.
  void GetTotals(TDateTime PeriodStart, TDateTime PeriodEnd, const QString& Country, TCompanyStatus& CompanyStatus);
  TVATNumberHistories CheckVATNumberHistories(int UserID, const TVATNumbers& HVATNr, TDateTime PeriodStart,
                                              TDateTime PeriodEnd);
  // Whether the return is due in the month of StartDate.
  static bool UserMustSubmit(TReturnType ReturnType, const TVATNumbers& VATNumberObject, TDateTime StartDate);
  bool DatabaseContainsDataForPeriod(int UserID, TDateTime StartDate, TDateTime EndDate);
  // The closing day of the company in the month after the period's first month; 0 for none.
  TDateTime GetClosingDate(int ID, TDateTime PeriodStart);
  TDateTime GetReturnDate(TReturnType ReturnType, int VATNumberID, TDateTime PeriodStart);

  // The time the statuses are decided at; the clock when 0 (tests fix it).
  TDateTime CurrentTime = 0;

 private:
  struct TCompanyFacts {
    int Known = false;
    bool HasDocuments = false;
    TDateTime ClosingDate = 0;
  };
  void SetStatuses(int CompanyID, const TVATNumbers& Registration, TCountry Country, TDateTime PeriodStart,
                   TDateTime PeriodEnd, TCompanyFacts& Facts, TCompanyStatus& Status);
  TReportingStatus StatusOf(TReturnType Kind, bool Made, const TVATNumbers& Registration, int CompanyID,
                            TDateTime PeriodStart, TDateTime PeriodEnd, TCompanyFacts& Facts);
  void RecordResults(const QString& Statement, const std::map<int, TCompanyStatus*>& Statuses);

  TEngineWarehouseDataModule& Module;
};
