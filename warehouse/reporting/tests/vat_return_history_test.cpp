/*
 * Checks how saving and deleting VAT returns closes and reopens periods, and which values the
 * history rows keep. TVATReturnHistory writes and reads the rows, TClosedPeriods tells whether a
 * date falls in a saved period, and ReturnHistories offers the same check to the store, with an
 * exception where TClosedPeriods reports a failure text. Answers may be kept between questions, so
 * several tests save, delete or break the table between two identical questions. ReturnHistories
 * and the statement hook are set up by the tests that need them and must be removed before those
 * tests end.
 */
#include "warehouse/reporting/vat_return_history.h"

#include "platform/exception.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/reporting/tests/reporting_test_support.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/return_histories.h"

#include <gtest/gtest.h>

namespace {

using reporting_test::Day;

class VATReturnHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = w.AddCompany(QStringLiteral("PARENT"));
    division = w.AddCompany(QStringLiteral("DIV"));
    w.AddDivision(parent, division);
  }
  // The January return of the parent in Belgium, with a result box to pay.
  bool SaveJanuary(int company) {
    // Writes two rows: box 54 without flags, and box 71 flagged both to pay and to receive, where
    // the positive 210 makes it a payment.
    return TVATReturnHistory(*w.m).SaveVATReturnHistory(
        company, laBE, {{QStringLiteral("54"), 210, btVAT, false, false}, {QStringLiteral("71"), 210, btVAT, true, true}},
        vrpttMonthly, vrtNormal, Day(2021, 1, 1), Day(2021, 1, 31), 1, 2021, Day(2021, 2, 10), QStringLiteral("Ann"));
  }
  bool Closed(int company, TCountry country, TDateTime date, TDateTime* start = nullptr, TDateTime* end = nullptr) {
    // Starting at -1 shows that the check sets both dates itself: an open period must give 0, not
    // leave them untouched.
    TDateTime s = -1, e = -1;
    const bool closed = TClosedPeriods(*w.m).VATReturnHistoryExistsOnDate(company, country, date, s, e);
    if (start) *start = s;
    if (end) *end = e;
    return closed;
  }
  int Rows() { return w.Scalar(QStringLiteral("SELECT COUNT(*) FROM VATReturnHistory")).toInt(); }

  reporting_test::Warehouse w;
  int parent = 0, division = 0;
};

TEST_F(VATReturnHistory, AReturnOfTheParentClosesItsPeriodForTheDivisions) {
  ASSERT_TRUE(SaveJanuary(parent));
  EXPECT_EQ(Rows(), 2);
  TDateTime start = 0, end = 0;
  EXPECT_TRUE(Closed(division, laBE, Day(2021, 1, 15), &start, &end));
  EXPECT_EQ(start, Day(2021, 1, 1));
  EXPECT_EQ(end, Day(2021, 1, 31));
  // The last day of the return still belongs to the closed period; the next day is open and resets
  // both dates to 0.
  EXPECT_TRUE(Closed(parent, laBE, Day(2021, 1, 31)));
  EXPECT_FALSE(Closed(division, laBE, Day(2021, 2, 1), &start, &end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_FALSE(Closed(division, laNL, Day(2021, 1, 15)));
  // A return of the division does not close the parent's period.
  TVATReturnHistory(*w.m).DeleteVATReturnHistory(parent, laBE, vrpttMonthly, vrtNormal, Day(2021, 1, 1), Day(2021, 1, 31));
  ASSERT_TRUE(SaveJanuary(division));
  EXPECT_FALSE(Closed(parent, laBE, Day(2021, 1, 15)));
}

TEST_F(VATReturnHistory, ClosingAndReopeningAreSeenAtOnceAlsoByAnotherModule) {
  // Both answers are asked first, so that they are kept as "open".
  TEngineWarehouseDataModule other(dt_Access, w.m->GetConnectionString());
  TDateTime s = 0, e = 0;
  EXPECT_FALSE(Closed(parent, laBE, Day(2021, 1, 15)));
  EXPECT_FALSE(TClosedPeriods(other).VATReturnHistoryExistsOnDate(parent, laBE, Day(2021, 1, 15), s, e));
  ASSERT_TRUE(SaveJanuary(parent));
  EXPECT_TRUE(Closed(parent, laBE, Day(2021, 1, 15)));
  EXPECT_TRUE(TClosedPeriods(other).VATReturnHistoryExistsOnDate(parent, laBE, Day(2021, 1, 15), s, e));

  EXPECT_TRUE(TVATReturnHistory(*w.m).DeleteVATReturnHistory(parent, laBE, vrpttMonthly, vrtNormal, Day(2021, 1, 1),
                                                              Day(2021, 1, 31)));
  EXPECT_FALSE(Closed(parent, laBE, Day(2021, 1, 15)));
  EXPECT_FALSE(TClosedPeriods(other).VATReturnHistoryExistsOnDate(parent, laBE, Day(2021, 1, 15), s, e));
  // The rows are already gone, so a second delete reports false.
  EXPECT_FALSE(TVATReturnHistory(*w.m).DeleteVATReturnHistory(parent, laBE, vrpttMonthly, vrtNormal, Day(2021, 1, 1),
                                                               Day(2021, 1, 31)));
}

TEST_F(VATReturnHistory, ACheckThatCannotBeAnsweredClosesThePeriodAndIsNotKept) {
  // Renaming the table makes the query fail, which stands for a database that cannot answer.
  w.Run(QStringLiteral("ALTER TABLE VATReturnHistory RENAME TO VATReturnHistoryAway"));
  TDateTime start = -1, end = -1;
  QString failure;
  // A failed check counts as closed, so that nothing is booked into a period that may have been
  // declared. The failure text tells this apart from a period that is really closed, as do the
  // zero dates.
  EXPECT_TRUE(TClosedPeriods(*w.m).VATReturnHistoryExistsOnDate(parent, laBE, Day(2021, 1, 15), start, end, &failure));
  EXPECT_FALSE(failure.isEmpty());
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);

  // The store is refused with the reason.
  InstallReturnHistories();
  try {
    // The store's route turns the same failure into an exception, so the line after the call must
    // not be reached.
    ReturnHistories().VATReturnHistoryExistsOnDate(*w.m, parent, laBE, Day(2021, 1, 15), start, end);
    ADD_FAILURE() << "the store's check went on";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The closed periods of VATReturnHistory could not be checked: ")))
        << e.Message().toStdString();
  }
  SetReturnHistories(nullptr);

  w.Run(QStringLiteral("ALTER TABLE VATReturnHistoryAway RENAME TO VATReturnHistory"));
  // The same question is now answered from the table again and the old failure text is cleared;
  // had the failed answer been kept, the period would still look closed.
  EXPECT_FALSE(TClosedPeriods(*w.m).VATReturnHistoryExistsOnDate(parent, laBE, Day(2021, 1, 15), start, end, &failure));
  EXPECT_TRUE(failure.isEmpty());
}

TEST_F(VATReturnHistory, TheStoresHistoriesAnswerEachQuestionOnceWhileADocumentIsJudged) {
  InstallReturnHistories();
  int reads = 0;
  // Counts the reads of the history table. The hook refers to a local counter while the connection
  // belongs to the fixture, so it must be removed before the test returns.
  w.m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    if (sql.contains(QLatin1String("FROM VATReturnHistory"))) ++reads;
  });
  TDateTime start = 0, end = 0;
  auto ask = [&](TCountry country, TDateTime date) {
    return ReturnHistories().VATReturnHistoryExistsOnDate(*w.m, parent, country, date, start, end);
  };
  // Outside a document every question goes to the database.
  EXPECT_FALSE(ask(laBE, Day(2021, 1, 15)));
  EXPECT_FALSE(ask(laBE, Day(2021, 1, 15)));
  EXPECT_EQ(reads, 2);

  // From here the answers are kept per question: ten questions about two countries need two reads.
  w.m->DocumentAnswersKept = true;
  reads = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(ask(laBE, Day(2021, 1, 15)));
    EXPECT_FALSE(ask(laNL, Day(2021, 1, 15)));
  }
  EXPECT_EQ(reads, 2);
  // A history saved meanwhile by this program is seen at once.
  ASSERT_TRUE(SaveJanuary(parent));
  // Reset after the save, so that reads made by the save itself do not count.
  reads = 0;
  EXPECT_TRUE(ask(laBE, Day(2021, 1, 15)));
  EXPECT_TRUE(ask(laBE, Day(2021, 1, 15)));
  EXPECT_EQ(start, Day(2021, 1, 1));
  EXPECT_EQ(end, Day(2021, 1, 31));
  // The save made the kept answer invalid, so the first question reads again and the second uses
  // the new answer.
  EXPECT_EQ(reads, 1);
  // Inside a transaction (the store's last look) the database is asked every time.
  {
    TWarehouseTransaction transaction(*w.m);
    EXPECT_TRUE(ask(laBE, Day(2021, 1, 15)));
    EXPECT_TRUE(ask(laBE, Day(2021, 1, 15)));
  }
  // One read from before the block and two inside it, although the answer had been kept.
  EXPECT_EQ(reads, 3);
  w.m->EngineWarehouseConnection().SetStatementHook({});
  w.m->DocumentAnswersKept = false;
  SetReturnHistories(nullptr);
}

TEST_F(VATReturnHistory, TheOtherHistoriesCloseTheirOwnPeriods) {
  // The third marker is used twice: the end date also serves as the date saved. The row belongs to
  // the parent and covers April to June for the Netherlands.
  w.Run(QStringLiteral("INSERT INTO IntrastatHistory (UserID, Country, ReturnType, ReturnYear, ReturnPeriod, ReturnPeriodType, "
                       "DateSaved, SavedBy, ReturnStartDate, ReturnEndDate) VALUES (%1, 'NL', 0, 2021, 2, 2, %3, 'Ann', %2, %3)")
            .arg(parent)
            .arg(Day(2021, 4, 1))
            .arg(Day(2021, 6, 30)));
  TClosedPeriods periods(*w.m);
  TDateTime s = 0, e = 0;
  // Asked for the division, so the parent's row closes this kind of period for divisions as well.
  EXPECT_TRUE(periods.IntrastatHistoryExistsOnDate(division, laNL, Day(2021, 5, 5), s, e));
  EXPECT_EQ(e, Day(2021, 6, 30));
  // Each kind of return looks at its own history, so the Intrastat row leaves the other three
  // open.
  EXPECT_FALSE(periods.ECListingHistoryExistsOnDate(division, laNL, Day(2021, 5, 5), s, e));
  EXPECT_FALSE(periods.ExtrastatHistoryExistsOnDate(division, laNL, Day(2021, 5, 5), s, e));
  EXPECT_FALSE(periods.VATReturnHistoryExistsOnDate(division, laNL, Day(2021, 5, 5), s, e));
}

TEST_F(VATReturnHistory, AReturnIsSavedWholeOrNotAtAll) {
  int inserts = 0;
  w.m->EngineWarehouseConnection().SetStatementHook([&](const QString& sql) {
    // The counter goes up for insert statements alone, since the left side is tested first. The
    // first insert goes through and the second fails, which leaves a half-written return to undo.
    if (sql.startsWith(QLatin1String("INSERT INTO"), Qt::CaseInsensitive) && ++inserts == 2) throw Exception(QStringLiteral("disk full"));
  });
  EXPECT_FALSE(SaveJanuary(parent));
  w.m->EngineWarehouseConnection().SetStatementHook({});
  // The first row must have been rolled back too, or the period would be closed by an incomplete
  // return.
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(Closed(parent, laBE, Day(2021, 1, 15)));
}

TEST_F(VATReturnHistory, ResultFlagsDecideWhetherAndHowTheRowIsKept) {
  // With both flags the sign decides: -100.5 is stored as to receive, 100.5 as to pay. With one
  // flag a value on the wrong side is not written, and zero belongs to the paying side: it is kept
  // for to pay and dropped for to receive. Without flags the value is written whatever its sign.
  struct Case {
    const char* name;
    double value;
    bool toPay, toReceive;
    bool written;
    int storedToPay, storedToReceive;
  } cases[] = {
      {"both flags, refund", -100.5, true, true, true, 0, 1},
      {"both flags, payment", 100.5, true, true, true, 1, 0},
      {"to pay, negative", -1, true, false, false, 0, 0},
      {"to pay, zero", 0, true, false, true, 1, 0},
      {"to receive, zero", 0, false, true, false, 0, 0},
      {"to receive, positive", 3, false, true, true, 0, 1},
      {"no flag, negative", -3, false, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the row count and the flags read below belong to this case
    // alone.
    w.Run(QStringLiteral("DELETE FROM VATReturnHistory"));
    EXPECT_EQ(TVATReturnHistory(*w.m).SaveVATReturnHistory(parent, laBE, QStringLiteral("71"), c.value, btVAT, vrpttQuarterly,
                                                           vrtNormal, Day(2021, 1, 1), Day(2021, 3, 31), 1, 2021,
                                                           Day(2021, 4, 2), QStringLiteral("Ann"), c.toPay, c.toReceive),
              c.written)
        << c.name;
    EXPECT_EQ(Rows(), c.written ? 1 : 0) << c.name;
    // A value that was not written has no row whose flags could be read.
    if (!c.written) continue;
    EXPECT_EQ(w.Scalar(QStringLiteral("SELECT ContainsVATToPay FROM VATReturnHistory")).toInt(), c.storedToPay) << c.name;
    EXPECT_EQ(w.Scalar(QStringLiteral("SELECT ContainsVATToReceive FROM VATReturnHistory")).toInt(), c.storedToReceive) << c.name;
  }
}

TEST_F(VATReturnHistory, LongNamesAreKeptWhereTheColumnHoldsThem) {
  const QString name = QStringLiteral("Box 12345678901234567");  // 21 characters
  const QString savedBy = QString(60, u'x');
  ASSERT_TRUE(TVATReturnHistory(*w.m).SaveVATReturnHistory(parent, laBE, name, 1, btVAT, vrpttMonthly, vrtNormal,
                                                           Day(2021, 1, 1), Day(2021, 1, 31), 1, 2021, Day(2021, 2, 1),
                                                           savedBy, false, false));
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT BoxName FROM VATReturnHistory")).toString(), name);
  // The name of 60 characters is cut to 50, while the box name of 21 characters is kept whole.
  EXPECT_EQ(w.Scalar(QStringLiteral("SELECT VATReturnSavedBy FROM VATReturnHistory")).toString(), QString(50, u'x'));

  // A server warehouse keeps the specified 15 characters.
  TEngineWarehouseDataModule server(dt_SqlServer, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
  TWarehouseStatementRecorder recorder;
  TVATReturnHistory(server).SaveVATReturnHistory(7, laBE, name, 1, btVAT, vrpttMonthly, vrtNormal, Day(2021, 1, 1),
                                                 Day(2021, 1, 31), 1, 2021, Day(2021, 2, 1), savedBy, false, false);
  // The return's insert comes after the locks of its period's close.
  ASSERT_EQ(recorder.Statements.size(), 2);
  EXPECT_TRUE(recorder.Statements[0].startsWith(QLatin1String("UPDATE [Warehouse Locks]"))) << recorder.Statements[0].toStdString();
  // Four characters of "Box " and eleven digits make the 15 that are kept.
  EXPECT_TRUE(recorder.Statements[1].contains(QLatin1String("N'Box 12345678901'"))) << recorder.Statements[1].toStdString();
}

TEST_F(VATReturnHistory, SavedReturnsReadBack) {
  ASSERT_TRUE(SaveJanuary(division));
  TVATReturnHistoryLines lines;
  TVATReturnHistory history(*w.m);
  // Saved for the division and read through the parent: the query covers divisions, and each line
  // carries the code of the company it was saved for.
  ASSERT_TRUE(history.GetVATReturnHistory(parent, laBE, Day(2021, 1, 1), Day(2021, 12, 31), &lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->BoxName, QStringLiteral("54"));
  EXPECT_EQ(lines[0]->CompanyCode, QStringLiteral("DIV"));
  EXPECT_EQ(lines[1]->DeclarationType, vrpttMonthly);
  EXPECT_EQ(lines[1]->PeriodEndDate, Day(2021, 1, 31));
  EXPECT_TRUE(history.VATReturnExists(division, laBE, vrpttMonthly, vrtNormal, Day(2021, 1, 1), Day(2021, 1, 31)));
  // The period type is part of what identifies a return, so the same dates as a quarterly return
  // are not found.
  EXPECT_FALSE(history.VATReturnExists(division, laBE, vrpttQuarterly, vrtNormal, Day(2021, 1, 1), Day(2021, 1, 31)));

  TCountryCollection countries;
  history.GetCountriesFromVATReturnHistory(parent, Day(2021, 1, 1), Day(2021, 12, 31), countries);
  ASSERT_EQ(countries.Count(), 1);
  // This collection counts its items from 1.
  EXPECT_EQ(countries.GetItem(1), laBE);
  TDateTime created = 0;
  QString creator;
  history.GetVATReturnCreatorInfo(parent, laBE, 0, Day(2021, 1, 1), Day(2021, 1, 31), created, creator);
  EXPECT_EQ(created, Day(2021, 2, 10));
  EXPECT_EQ(creator, QStringLiteral("Ann"));
}

TEST_F(VATReturnHistory, FinnishBox208ListsOnlyItsRefunds) {
  TVATReturnHistory history(*w.m);
  // Two rows for the same box and period, one to pay and one refund, so the read has to choose
  // between them.
  for (double value : {40.0, -25.0})
    history.SaveVATReturnHistory(parent, laFI, QStringLiteral("208"), value, btVAT, vrpttMonthly, vrtNormal,
                                 Day(2021, 3, 1), Day(2021, 3, 31), 3, 2021, Day(2021, 4, 1), QStringLiteral("Ann"), false,
                                 false);
  std::vector<std::unique_ptr<TExtraVATBoxes>> boxes;
  // The box is asked for by a longer label, but it is found and returned under the plain number it
  // was saved with.
  ASSERT_TRUE(history.GetAdditionalBoxValueFromVATReturnHistory(parent, laFI, QStringLiteral("VAT box 208"), 1, 0,
                                                                Day(2021, 3, 1), Day(2021, 3, 31), boxes));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->BoxValue, -25.0);
  EXPECT_EQ(boxes[0]->BoxName, QStringLiteral("208"));
  EXPECT_EQ(boxes[0]->Period, 3);
  EXPECT_EQ(boxes[0]->Year, 2021);
}

}  // namespace
