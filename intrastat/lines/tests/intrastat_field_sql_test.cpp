// The SQL of the Intrastat fields and the rules of the warehouse's grouped statement.

#include "foundation/reporting_settings.h"
#include "foundation/tests/fake_settings_warehouse.h"
#include "intrastat/lines/intrastat_line_record.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using R = TIntrastatLineRecord_New;

class IntrastatFieldSQL : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new warehouse starts with other values; these are the catalogue's.
    settings_.Set(rsCorrectionTransactions, QStringLiteral("CO;CD;CA"));
    settings_.Set(rsBalanceCorrections, QStringLiteral("1"));
  }
  dovrin::test::SettingsScope settings_;
};

}  // namespace

TEST_F(IntrastatFieldSQL, TransactionTypeLists) {
  EXPECT_EQ(R::GetTransactionsAsSQLString(1), QStringLiteral("7,8,9"));
  QStringList all;
  for (int i = 0; i <= 58; ++i) all << QString::number(i);
  EXPECT_EQ(R::GetTransactionsAsSQLString(2), all.join(u','));
  EXPECT_EQ(R::GetTransactionsAsSQLString(5), QStringLiteral("-1"));
  EXPECT_FALSE(R::GetTransactionsAsSQLString(0).split(u',').contains(QStringLiteral("8")));
  settings_.Set(rsCorrectionTransactions, QStringLiteral("??"));
  EXPECT_EQ(R::GetTransactionsAsSQLString(1), QStringLiteral("-1"));
}

TEST_F(IntrastatFieldSQL, TransactionTypeFollowsTheBalanceSetting) {
  const QString plain = QStringLiteral("[Intrastat].[Transaction Type]");
  const QString balanced =
      QStringLiteral("(Case When [Intrastat].[Transaction Type] in (7,8,9) Then 0 else [Intrastat].[Transaction Type] End)");
  EXPECT_EQ(R::IntrastatFieldToSQL(ifiTransactionType, QStringLiteral("1")), balanced);
  settings_.Set(rsBalanceCorrections, QStringLiteral("0"));
  EXPECT_EQ(R::IntrastatFieldToSQL(ifiTransactionType, QStringLiteral("1")), plain);
  settings_.Set(rsBalanceCorrections, QString());
  EXPECT_EQ(R::IntrastatFieldToSQL(ifiTransactionType, QStringLiteral("1")), balanced);
}

TEST_F(IntrastatFieldSQL, SidesChosenByTheReportingTypeList) {
  EXPECT_EQ(R::IntrastatFieldToSQL(ifcPartnerCountry, QStringLiteral("1")),
            QStringLiteral("(CASE WHEN [Reporting Type] in (1) THEN [Intrastat].[Country Arrival] ELSE "
                           "[Intrastat].[Country Dispatch] END)"));
  for (TIntrastatField f : {ifcPartnerCountry, ifsRegion, ifsHarbour, ifsPartnerVATNumber, ifsOwnVATNumber})
    EXPECT_EQ(R::IntrastatFieldToSQL(f, QStringLiteral("@L@")).count(QLatin1String("@L@")), 1) << f;
  EXPECT_EQ(R::IntrastatFieldToSQL(ifiModeOfTransport, {}), QStringLiteral("[Intrastat Lines].[Mode OF Transport]"));
  EXPECT_EQ(R::IntrastatFieldToSQL(-1, {}), QString());
}

TEST_F(IntrastatFieldSQL, SelectionByCountryAndFlow) {
  struct Case {
    TIntrastatField field;
    TIntrastatReportType type;
    TCountry country;
    bool select, group, order;
  };
  const Case cases[] = {
      {ifcCountryOrigin, it_Sales, laPL, false, false, false},
      {ifcCountryOrigin, it_Purchase, laPL, true, true, true},
      {ifsPartnerVATNumber, it_Sales, laDE, false, false, false},
      {ifsVATNumberSupplier, it_Sales, laDE, true, true, false},
      {ifsVATNumberCustomer, it_Sales, laDE, false, false, false},
      {ifsVATNumberCustomer, it_Purchase, laDE, true, true, true},
      {ifsVATNumberSupplier, it_Purchase, laDE, false, false, false},
      {ifsPartnerVATNumber, it_Correction, laIT, true, true, false},
      {ifsVATNumberSupplier, it_Correction, laFR, true, true, false},
      {ifsVATNumberCustomer, it_Purchase, laFR, true, true, true},
      {ifiLineNumber, it_Sales, laDE, true, false, true},
      {ifdSumOfQuantity1, it_Sales, laDE, true, false, false},
      {ifsAdditionalTransactionType, it_Sales, laDE, true, true, false},
      {ifsInvoices, it_Sales, laIT, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(R::IsSelectField(c.field, c.type, c.country), c.select) << c.field;
    EXPECT_EQ(R::IsGroupByField(c.field, c.type, c.country), c.group) << c.field;
    EXPECT_EQ(R::IsOrderByField(c.field, c.type, c.country), c.order) << c.field;
  }
}

// What the warehouse relies on to build its statement: grouped and ordered fields are selected,
// every field has an expression and a name of its own.
TEST_F(IntrastatFieldSQL, EveryGroupedOrOrderedFieldIsSelected) {
  QStringList names;
  for (TCountry country : {laDE, laIT, laFR, laPL, laBE}) {
    for (TIntrastatReportType type : {it_Sales, it_Purchase, it_Correction}) {
      for (int f = 0; f < kIntrastatFieldCount; ++f) {
        const auto field = static_cast<TIntrastatField>(f);
        if (R::IsGroupByField(field, type, country) || R::IsOrderByField(field, type, country)) {
          EXPECT_TRUE(R::IsSelectField(field, type, country)) << f;
        }
        EXPECT_FALSE(R::IntrastatFieldToSQL(f, QStringLiteral("1")).isEmpty()) << f;
      }
    }
  }
  for (int f = 0; f < kIntrastatFieldCount; ++f) names << R::GetIntrastatFieldName(f).toLower();
  names.removeDuplicates();
  EXPECT_EQ(names.size(), kIntrastatFieldCount);
}
