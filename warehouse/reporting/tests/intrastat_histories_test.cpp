/*
 * Checks how filed Intrastat and Extrastat returns are kept as history and how that history closes
 * periods. Each test saves returns through TIntrastatHistories, looks at the stored rows with
 * plain SQL, and asks TClosedPeriods whether a date is closed. Both work on the data module of the
 * same warehouse, where an answer about a period can be kept, so saving and withdrawing must also
 * renew such answers. A parent company and its division are set up for every test, because some
 * calls look at both and others at the given company alone.
 */
#include "warehouse/reporting/intrastat_histories.h"

#include "intrastat/returns/extrastat_return.h"
#include "intrastat/returns/intrastat_return.h"
#include "warehouse/reporting/closed_periods.h"
#include "warehouse/reporting/tests/query_test_support.h"

#include <gtest/gtest.h>

using query_test::Day;

namespace {

class IntrastatHistoriesTest : public ::testing::Test {
 protected:
  // The histories object is built on the warehouse's module, so w has to stay declared before it:
  // members are built in the order of their declaration and destroyed in reverse.
  IntrastatHistoriesTest() : histories(*w.m) {
    parent = w.AddCompany(QStringLiteral("P"), QStringLiteral("Parent NV"));
    division = w.AddCompany(QStringLiteral("D"), QStringLiteral("Division NV"));
    w.AddDivision(parent, division);
  }

  // Builds the header of a quarterly return of 2024 for either history type. Quarter 2 runs from
  // month 2 * 3 - 2 = 4 to month 6, thus 1 April to 30 June, and is saved on 5 July at 06:00, as
  // 0.25 is a quarter of a day. Use quarters 1 to 3 only, since quarter 4 would ask for month 13.
  // ReturnType is left at its default, which the tests find again as it_Sales.
  template <class THistory>
  static THistory Quarter(int user, TCountry country, int quarter) {
    THistory h;
    h.UserID = user;
    h.Country = country;
    h.ReturnYear = 2024;
    h.ReturnPeriod = quarter;
    h.ReturnPeriodType = vrpttQuarterly;
    h.DateSaved = Day(2024, quarter * 3 + 1, 5) + 0.25;
    h.SavedBy = QStringLiteral("anna");
    h.CRC = QStringLiteral("abc");
    h.ReturnStartDate = Day(2024, quarter * 3 - 2, 1);
    h.ReturnEndDate = Day(2024, quarter * 3, quarter == 1 ? 31 : 30);
    return h;
  }

  // The statistical value is one above the commercial value, so that two swapped columns would
  // show in the stored row.
  static std::unique_ptr<TIntrastatLine> Line(const QString& code, double value) {
    auto l = std::make_unique<TIntrastatLine>();
    l->SetIntrastatCode(code);
    l->Quantity1 = 12.5;
    l->Unit1 = QStringLiteral("KG");
    l->ActionCountry = laFR;
    l->InvoiceReference = QStringLiteral("ABC");
    l->TransactionType = tt21;
    l->CommercialValue = value;
    l->StatisticalValue = value + 1;
    l->Currency = cuEUR;
    l->ModeOfTransport = 3;
    l->CountryOrigin = laDE;
    l->SetAdditionDescription(QStringLiteral("bolts"));
    l->Period = Day(2024, 1, 1);
    l->ListOfInvoicesString = QStringLiteral("F1;F2");
    return l;
  }

  // Makes a new TClosedPeriods for each question, so an answer kept between two calls lies outside
  // that object. The start and end dates it gives back are not used.
  bool Closed(THistoryKind kind, int user, TCountry country, TDateTime date) {
    TDateTime s = 0, e = 0;
    return TClosedPeriods(*w.m).HistoryExistsOnDate(kind, user, country, date, s, e, nullptr, true);
  }

  query_test::Warehouse w;
  TIntrastatHistories histories;
  int parent = 0;
  int division = 0;
};

TEST_F(IntrastatHistoriesTest, AFiledReturnIsStoredWithItsLinesAndClosesItsPeriodUntilWithdrawn) {
  TIntrastatReturn intrastat;
  intrastat.Lines(laBE, it_Sales).push_back(Line(QStringLiteral("84829000"), 100));
  intrastat.Lines(laBE, it_Sales).push_back(Line(QStringLiteral("73181500"), 50));
  // The header is for sales, so this purchase line must not be stored with it, and two lines are
  // expected rather than three.
  intrastat.Lines(laBE, it_Purchase).push_back(Line(QStringLiteral("11111111"), 7));  // another kind
  TIntrastatHistory h = Quarter<TIntrastatHistory>(parent, laBE, 1);
  // Longer than the column takes; it must be cut to 250 characters rather than make the save fail.
  h.SavedBy = QString(300, u's');

  // Asked (and the answer kept) before the return is filed: open.
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, division, laBE, Day(2024, 2, 15)));
  const int id = histories.SaveIntrastatHistoryWithLines(h, intrastat);
  ASSERT_GT(id, 0);
  EXPECT_EQ(id, w.Scalar(QStringLiteral("SELECT ID FROM IntrastatHistory")).toInt());
  EXPECT_EQ(QStringLiteral("BE"), w.Scalar(QStringLiteral("SELECT Country FROM IntrastatHistory")).toString());
  EXPECT_EQ(250, w.Scalar(QStringLiteral("SELECT LENGTH(SavedBy) FROM IntrastatHistory")).toInt());
  EXPECT_EQ(2, w.Count(QStringLiteral("IntrastatHistoryLines"), QStringLiteral("IntrastatHistoryID = %1").arg(id)));
  // Reads the first stored line as one text. The reference ABC comes back as AB, cut to two
  // characters, and the values are 100 and 101. The replace drops a trailing .0, so whole numbers
  // compare the same whether or not the database writes a decimal.
  EXPECT_EQ(QStringLiteral("84829000|12.5|KG|FR|AB|DE|bolts|100|101|EUR|3|F1;F2"),
            w.Scalar(QStringLiteral("SELECT IntrastatCode || '|' || Quantity1 || '|' || Unit1 || '|' || "
                                    "CountryOfTransaction || '|' || UserReference || '|' || CountryOfOrigin || '|' || "
                                    "Description || '|' || InvoiceValue || '|' || StatisticalValue || '|' || Currency || "
                                    "'|' || TransportMethod || '|' || Invoices FROM IntrastatHistoryLines ORDER BY ID"))
                .toString()
                .replace(QStringLiteral(".0|"), QStringLiteral("|")));
  EXPECT_EQ(static_cast<int>(tt21), w.Scalar(QStringLiteral("SELECT MIN(TransactionType) FROM IntrastatHistoryLines")).toInt());

  // The parent's return closes the quarter for its division, though the open answer was kept.
  EXPECT_TRUE(Closed(THistoryKind::Intrastat, division, laBE, Day(2024, 2, 15)));
  // 1 April is the first day after the quarter, so the end date of the return is a sharp limit.
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, division, laBE, Day(2024, 4, 1)));
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, division, laNL, Day(2024, 2, 15)));

  // Withdrawing removes the header and its lines, and the division's answer of a moment ago,
  // closed, must not be given again.
  ASSERT_TRUE(histories.DeleteIntrastatHistory(parent, laBE, it_Sales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 3, 31)));
  EXPECT_EQ(0, w.Count(QStringLiteral("IntrastatHistory")));
  EXPECT_EQ(0, w.Count(QStringLiteral("IntrastatHistoryLines")));
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, division, laBE, Day(2024, 2, 15)));
}

// A return model whose second line cannot be read.
struct TBrokenReturn {
  int GetNumberOfLines(TCountry, TIntrastatReportType) const { return 2; }
  // Lines are counted from 1, so the first one is delivered and the second throws. The failure
  // thus comes when one line has already been handled. The class shares no base with
  // TIntrastatReturn; having these two methods is enough for saving.
  const TIntrastatLine* GetLine(TCountry, int Index, TIntrastatReportType) const {
    if (Index == 2) throw Exception(QStringLiteral("line lost"));
    return first.get();
  }
  std::unique_ptr<TIntrastatLine> first = std::make_unique<TIntrastatLine>();
};

TEST_F(IntrastatHistoriesTest, AFailingLineLeavesNeitherHeaderNorLinesAndThePeriodOpen) {
  TBrokenReturn broken;
  // Saving header and lines together reports the failure as -1 and lets no exception out, and the
  // header is undone along with the first line.
  EXPECT_EQ(-1, histories.SaveIntrastatHistoryWithLines(Quarter<TIntrastatHistory>(parent, laBE, 1), broken));
  EXPECT_EQ(0, w.Count(QStringLiteral("IntrastatHistory")));
  EXPECT_EQ(0, w.Count(QStringLiteral("IntrastatHistoryLines")));
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, parent, laBE, Day(2024, 2, 15)));

  // The lines alone under a stored header: none of them kept either.
  const int id = histories.SaveIntrastatHistory(Quarter<TIntrastatHistory>(parent, laBE, 1));
  ASSERT_GT(id, 0);
  // Saving only the lines passes the exception on to the caller instead, but is just as much all
  // or nothing.
  EXPECT_THROW(histories.SaveIntrastatHistoryLines(id, broken, laBE, it_Sales), Exception);
  EXPECT_EQ(0, w.Count(QStringLiteral("IntrastatHistoryLines")));
}

TEST_F(IntrastatHistoriesTest, SavingTwiceGivesTwoRowsAndAKnownIDUpdatesItsRow) {
  TIntrastatHistory h = Quarter<TIntrastatHistory>(parent, laBE, 1);
  const int first = histories.SaveIntrastatHistory(h);
  // The same header saved again gives a new row, so the first save did not write its ID back into
  // h. A caller who wants to update has to set the ID himself, as is done next.
  const int second = histories.SaveIntrastatHistory(h);
  ASSERT_GT(first, 0);
  EXPECT_GT(second, first);
  h.ID = first;
  h.SavedBy = QStringLiteral("bert");
  EXPECT_EQ(first, histories.SaveIntrastatHistory(h));
  EXPECT_EQ(QStringLiteral("bert"),
            w.Scalar(QStringLiteral("SELECT SavedBy FROM IntrastatHistory WHERE ID = %1").arg(first)).toString());
  EXPECT_EQ(2, w.Count(QStringLiteral("IntrastatHistory")));
  h.ID = second + 100;  // no such row
  // An ID without a row is reported as -1 and no row is added for it.
  EXPECT_EQ(-1, histories.SaveIntrastatHistory(h));
}

TEST_F(IntrastatHistoriesTest, ExistsTestsListingAndCountriesFollowTheCompanyScopeOfEach) {
  // A return without lines can be filed too; its header alone counts as history.
  TIntrastatReturn none;
  ASSERT_GT(histories.SaveIntrastatHistoryWithLines(Quarter<TIntrastatHistory>(division, laDE, 1), none), 0);
  ASSERT_GT(histories.SaveIntrastatHistoryWithLines(Quarter<TIntrastatHistory>(division, laDE, 2), none), 0);
  TIntrastatHistory fr = Quarter<TIntrastatHistory>(parent, laFR, 1);
  fr.ReturnType = it_Purchase;
  ASSERT_GT(histories.SaveIntrastatHistoryWithLines(fr, none), 0);

  TDateTime saved = 0;
  QString by;
  // Asked for the parent, yet the return is the division's: the test by year and period number
  // also looks at divisions.
  EXPECT_TRUE(histories.IntrastatHistoryExists(parent, laDE, it_Sales, 2024, 2, vrpttQuarterly, saved, by));
  EXPECT_EQ(QStringLiteral("anna"), by);
  EXPECT_DOUBLE_EQ(Day(2024, 7, 5) + 0.25, saved);
  // When nothing is found, the date and the name left from the call before are cleared.
  EXPECT_FALSE(histories.IntrastatHistoryExists(parent, laDE, it_Purchase, 2024, 2, vrpttQuarterly, saved, by));
  EXPECT_EQ(0, saved);
  EXPECT_TRUE(by.isEmpty());
  // The dated test and the withdrawal take the company alone.
  EXPECT_FALSE(histories.IntrastatHistoryExist2(parent, laDE, it_Sales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 12, 31)));
  EXPECT_TRUE(histories.IntrastatHistoryExist2(division, laDE, it_Sales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 12, 31)));
  // The range overlaps both quarters but contains neither in full, and overlap is not enough.
  EXPECT_FALSE(histories.IntrastatHistoryExist2(division, laDE, it_Sales, vrpttQuarterly, Day(2024, 2, 1), Day(2024, 5, 31)));
  // The parent cannot withdraw its division's returns, and all three rows stay.
  EXPECT_FALSE(histories.DeleteIntrastatHistory(parent, laDE, it_Sales, vrpttQuarterly, Day(2024, 1, 1), Day(2024, 12, 31)));
  EXPECT_EQ(3, w.Count(QStringLiteral("IntrastatHistory")));

  TIntrastatHistoryListLines lines;
  // The list covers the division as well and is ordered by period, the first quarter before the
  // second.
  ASSERT_TRUE(histories.GetIntrastatHistory(parent, laDE, Day(2024, 1, 1), Day(2024, 12, 31), &lines));
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(Day(2024, 1, 1), lines[0]->ReturnStartDate);
  EXPECT_EQ(Day(2024, 6, 30), lines[1]->ReturnEndDate);
  EXPECT_EQ(QStringLiteral("D"), lines[1]->CompanyCode);
  EXPECT_FALSE(histories.GetIntrastatHistory(parent, laDE, 0, 0, nullptr));

  TCountryCollection countries;
  histories.GetCountriesFromIntrastatHistory(parent, Day(2024, 1, 1), Day(2024, 12, 31), countries);
  // DE has two returns but appears once, FR counts though it is a purchase return, and items are
  // numbered from 1.
  ASSERT_EQ(2, countries.Count());
  EXPECT_EQ(laDE, countries.GetItem(1));
  EXPECT_EQ(laFR, countries.GetItem(2));
}

TEST_F(IntrastatHistoriesTest, AFiledExtrastatReturnIsReadBackAndClosesItsPeriod) {
  TExtrastatReturn extrastat;
  auto line = std::make_unique<TExtrastatLineRecord>();
  line->SetField(efsCommodityCode, QStringLiteral("84829000"));
  line->SetField(efsShipTo, QStringLiteral("US"));
  // The ampersand and the angle brackets have a meaning in XML, so they must be escaped when the
  // line is stored.
  line->SetField(efsAdditionalDescription, QStringLiteral("nuts & <bolts>"));
  line->SetField(efdSumOfCommercialValue, 250.5);
  extrastat.Lines(laBE, et_Sales).push_back(std::move(line));
  TExtrastatHistory h = Quarter<TExtrastatHistory>(division, laBE, 2);
  h.ReturnType = et_Sales;

  const int id = histories.StoreExtrastatWithDetailsInHistory(h, extrastat);
  ASSERT_GT(id, 0);
  EXPECT_EQ(QStringLiteral("BE"),
            w.Scalar(QStringLiteral("SELECT Country FROM ExtrastatHistory WHERE ID = %1").arg(id)).toString());
  // An Extrastat line is kept as one XML text and not in separate columns, so the checks look for
  // its elements.
  const QString xml =
      w.Scalar(QStringLiteral("SELECT ExtrastatLineData FROM ExtrastatHistoryLines WHERE ExtrastatHistoryID = %1").arg(id))
          .toString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<CommodityCode>84829000</CommodityCode>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<AdditionalDescription>nuts &amp; &lt;bolts&gt;</AdditionalDescription>")))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<SumOfCommercialValue>250.5</SumOfCommercialValue>"))) << xml.toStdString();

  EXPECT_TRUE(Closed(THistoryKind::Extrastat, division, laBE, Day(2024, 5, 1)));
  EXPECT_FALSE(Closed(THistoryKind::Extrastat, parent, laBE, Day(2024, 5, 1)));  // a division closes nothing above it
  // Each kind of history closes periods for its own kind only.
  EXPECT_FALSE(Closed(THistoryKind::Intrastat, division, laBE, Day(2024, 5, 1)));
}

}  // namespace
