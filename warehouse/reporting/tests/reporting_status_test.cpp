// The statuses of a company's returns for a period, before and after the period is closed by a
// saved return, with its closing day, due dates, filing frequencies and the VAT-return result.

#include "warehouse/reporting/reporting_status.h"

#include "warehouse/reporting/tests/reporting_test_support.h"

#include <gtest/gtest.h>

using reporting_test::Day;
using reporting_test::StoredDocument;

namespace {

class ReportingStatus : public ::testing::Test {
 protected:
  // The single document of 10 January 2024 is what makes January a period with something to
  // report; February stays empty for the test that needs that.
  void SetUp() override {
    a = w.AddCompany(QStringLiteral("A"));
    w.AddVATNumber(a, QStringLiteral("BE"), QStringLiteral("BE0123456789"));
    // The highest ID is that of the VAT number inserted just above, so this must run before
    // another number is added.
    registration.ID = w.Scalar(QStringLiteral("SELECT MAX(ID) FROM [VAT Numbers]")).toInt();
    registration.CompanyID = a;
    registration.Country = QStringLiteral("BE");
    // The frequencies live only in this object and are handed to the query with it, so a test can
    // change them between calls without touching the database. Mixing monthly, quarterly and no
    // filing lets one call yield different statuses.
    registration.VATReturnFrequency = vnvatfMonthly;
    registration.IntrastatFrequencyIn = vnisfMonthly;
    registration.ECListingFrequency = vnecfQuarterly;
    registration.LocalListingFrequency = vnlofNoFiling;
    StoredDocument d;
    d.UserID = a;
    d.TransactionDate = Day(2024, 1, 10);
    w.Store(d);
  }
  // A new query object is built on each call and its clock is set before the query runs, so the
  // result depends on the given time, the stored rows and the current registration, not on the
  // real date.
  TCompanyStatus Status(TDateTime now, TDateTime start = Day(2024, 1, 1), TDateTime end = Day(2024, 1, 31)) {
    TReportingStatusQueries queries(*w.m);
    queries.CurrentTime = now;
    TCompanyStatus status(a);
    queries.GetReportingStatus(start, end, {registration}, status);
    return status;
  }
  reporting_test::Warehouse w;
  int a = 0;
  TVATNumbers registration;
};

// Dates count in days, so adding 0.5 means noon: on 1 February at noon the return is still in
// time, and at midnight starting 2 February it is overdue.
TEST_F(ReportingStatus, APeriodBeforeAndAfterItIsClosed) {
  // Before the return is saved: ready until the due day (no rule: the first of next month) ends.
  EXPECT_EQ(Status(Day(2024, 2, 1) + 0.5).GetVATReturnStatus(laBE), rsReadyToBeMade);
  TCompanyStatus open = Status(Day(2024, 2, 2));
  EXPECT_EQ(open.GetVATReturnStatus(laBE), rsOverdue);
  EXPECT_EQ(open.GetIntrastatStatus(laBE), rsOverdue);
  EXPECT_EQ(open.GetICListingStatus(laBE), rsNotNeeded);  // quarterly: due in March
  EXPECT_EQ(open.GetLocalListingStatus(laBE), rsNotNeeded);
  // The reverse-charge listing follows LocalListingFrequency, which is set to no filing.
  EXPECT_EQ(open.GetReverseChargeListingStatus(laBE), rsNotNeeded);
  EXPECT_FALSE(open.HasVATReturnResult(laBE));

  // Closing the period: the saved return with its result box to receive.
  w.Run(QStringLiteral("INSERT INTO VATReturnHistory (UserID, DateSaved, Country, BoxName, BoxValue, BoxType, "
                       "DeclarationType, Correction, VATReturnPeriod, VATReturnYear, VATReturnStartDate, "
                       "VATReturnEndDate, ContainsVATToPay, ContainsVATToReceive) VALUES (%1, %2, 'BE', '72', -250, 1, "
                       "1, 0, 1, 2024, %3, %4, 0, 1)")
            .arg(a)
            .arg(Day(2024, 2, 3))
            .arg(Day(2024, 1, 1))
            .arg(Day(2024, 1, 31)));
  // The saved row concerns the VAT return alone, so Intrastat stays overdue. The stored -250 comes
  // back as the positive 250, with the direction told by the result type.
  TCompanyStatus closed = Status(Day(2024, 2, 5));
  EXPECT_EQ(closed.GetVATReturnStatus(laBE), rsMade);
  EXPECT_EQ(closed.GetIntrastatStatus(laBE), rsOverdue);
  ASSERT_TRUE(closed.HasVATReturnResult(laBE));
  const TCompanyVATReturnStatus* result = closed.GetVATReturnResult(laBE);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->VATReturnResultBox(), QStringLiteral("72"));
  EXPECT_DOUBLE_EQ(result->VATReturnResultValue(), 250);
  EXPECT_EQ(result->VATReturnResultType(), vrrVATToReceive);

  // A quarterly filer is made in March by the quarter's return and needs none in January.
  w.Run(QStringLiteral("UPDATE VATReturnHistory SET VATReturnEndDate = %1").arg(Day(2024, 3, 31)));
  // The saved row now runs from 1 January to 31 March, so the same return answers for March while
  // January, not the last month of a quarter, asks for nothing.
  registration.VATReturnFrequency = vnvatfQuarterly;
  EXPECT_EQ(Status(Day(2024, 5, 1), Day(2024, 3, 1), Day(2024, 3, 31)).GetVATReturnStatus(laBE), rsMade);
  EXPECT_EQ(Status(Day(2024, 5, 1)).GetVATReturnStatus(laBE), rsNotNeeded);
}

TEST_F(ReportingStatus, NoDocumentsIsTooEarlyAndTheClosingDayWaits) {
  // On 1 April a February return would be past its due day, but without documents the status is
  // too early instead of overdue.
  EXPECT_EQ(Status(Day(2024, 4, 1), Day(2024, 2, 1), Day(2024, 2, 29)).GetVATReturnStatus(laBE), rsTooEarly);
  w.Run(QStringLiteral("UPDATE Companies SET ClosingDay = 10 WHERE ID = %1").arg(a));
  // With closing day 10, January closes on 10 February and the whole of that day still counts as
  // before closing. A day later the status goes straight to overdue, as the due day of 1 February
  // has passed.
  EXPECT_EQ(Status(Day(2024, 2, 10) + 0.9).GetVATReturnStatus(laBE), rsBeforeClosingDay);
  EXPECT_EQ(Status(Day(2024, 2, 11)).GetVATReturnStatus(laBE), rsOverdue);
}

TEST_F(ReportingStatus, ClosingAndDueDates) {
  TReportingStatusQueries queries(*w.m);
  // The closing day falls in the month after the start and is cut to that month's length: 31 gives
  // 28 February in 2015 and 29 in 2016. Day 0 means no closing date and gives 0.
  struct Closing {
    int day;
    TDateTime start, expected;
  } closings[] = {
      {31, Day(2015, 1, 1), Day(2015, 2, 28)},
      {31, Day(2016, 1, 1), Day(2016, 2, 29)},
      {10, Day(2015, 1, 1), Day(2015, 2, 10)},
      {0, Day(2015, 1, 1), 0},
  };
  for (const Closing& c : closings) {
    w.Run(QStringLiteral("UPDATE Companies SET ClosingDay = %1 WHERE ID = %2").arg(c.day).arg(a));
    EXPECT_EQ(queries.GetClosingDate(a, c.start), c.expected) << c.day;
  }
  // The period picks a month and the day a place in it: from February the next quarter starts in
  // April, so day 20 gives 20 April. Day 0 gives the first, and -1 the day before it, so January
  // with rpNextMonth gives 31 January.
  struct Due {
    TReturnPeriod period;
    int day;
    TDateTime start, expected;
  } dues[] = {
      {rpNextQuarter, 20, Day(2015, 2, 1), Day(2015, 4, 20)},
      {rpNextYear, 0, Day(2015, 7, 1), Day(2016, 1, 1)},
      {rpNextMonth, -1, Day(2015, 1, 1), Day(2015, 1, 31)},
      {rpSecondNextMonth, 15, Day(2015, 1, 1), Day(2015, 3, 15)},
  };
  for (const Due& d : dues) {
    // The previous rule is removed so that one rule applies per round.
    w.Run(QStringLiteral("DELETE FROM VATNumberDueDates"));
    w.Run(QStringLiteral("INSERT INTO VATNumberDueDates (VATNumberID, ReturnType, ReturnDay, ReturnPeriod) VALUES (%1, "
                         "0, %2, %3)")
              .arg(registration.ID)
              .arg(d.day)
              .arg(static_cast<int>(d.period)));
    EXPECT_EQ(queries.GetReturnDate(rtpVAT, registration.ID, d.start), d.expected) << d.period;
  }
}

// The month of the date decides: even months for bi-monthly, June for half-yearly, December for
// yearly. The check is static and needs no stored rows.
TEST_F(ReportingStatus, SubmissionMonthsFollowTheFrequency) {
  TVATNumbers v;
  v.ECListingFrequency = vnecfBiMonthly;
  EXPECT_TRUE(TReportingStatusQueries::UserMustSubmit(rtpICListing, v, Day(2024, 2, 1)));
  EXPECT_FALSE(TReportingStatusQueries::UserMustSubmit(rtpICListing, v, Day(2024, 1, 1)));
  v.IntrastatFrequencyIn = vnisfYear;
  EXPECT_FALSE(TReportingStatusQueries::UserMustSubmit(rtpIntrastat, v, Day(2024, 11, 1)));
  EXPECT_TRUE(TReportingStatusQueries::UserMustSubmit(rtpIntrastat, v, Day(2024, 12, 1)));
  v.LocalListingFrequency = vnlofHalfYearly;
  EXPECT_TRUE(TReportingStatusQueries::UserMustSubmit(rtpReverseChargeListing, v, Day(2024, 6, 1)));
  EXPECT_FALSE(TReportingStatusQueries::UserMustSubmit(rtpLocalListing, v, Day(2024, 5, 1)));
}

}  // namespace
