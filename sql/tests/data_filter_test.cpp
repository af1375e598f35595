#include "sql/data_filter.h"

#include "platform/exception.h"

#include <QDate>
#include <gtest/gtest.h>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(DataFilterTest, DateRangeWithDeclarationType) {
  IDataFilterPtr from = std::make_shared<TSingleFieldDataFilter>(dfDocuments_TransactionDate, foGreaterThenOrEquals,
                                                                 QDate(2010, 1, 1));
  IDataFilterPtr to = std::make_shared<TSingleFieldDataFilter>(dfDocuments_TransactionDate, foSmallerThenOrEquals,
                                                               QDate(2010, 1, 31));
  IDataFilterPtr two = std::make_shared<TSingleFieldDataFilter>(dfVATReturns_DeclarationType, foEquals, 2);
  IDataFilterPtr none = std::make_shared<TSingleFieldIsNullDataFilter>(dfVATReturns_DeclarationType, true);
  IDataFilterPtr a = from->AndFilter(to);
  IDataFilterPtr filter = a->AndFilter(two->OrFilter(none));
  EXPECT_EQ(filter->FormatAsSql(dt_SqlServer),
            "((Documents.[Transaction Date] >= '20100101') AND (Documents.[Transaction Date] <= '20100131')) AND "
            "(([VAT Returns].DeclarationType = 2) OR ([VAT Returns].DeclarationType is null))");
  EXPECT_EQ(a->FormatAsSql(dt_Access),
            "(Documents.[Transaction Date] >= #2010-01-01#) AND (Documents.[Transaction Date] <= #2010-01-31#)");
  // The same node as operand of two composites renders the same text in both.
  EXPECT_EQ(a->AndFilter(none)->FormatAsSql(dt_Access).left(a->FormatAsSql(dt_Access).size() + 1),
            "(" + a->FormatAsSql(dt_Access));
  // The column texts stay bracketed in the filter; only the statement rewrite adapts them.
  EXPECT_TRUE(from->FormatAsSql(dt_Oracle).startsWith("Documents.[Transaction Date] >= to_date("));
}

TEST(DataFilterTest, Collections) {
  EXPECT_EQ(TStringCollectionDataFilter(dfDocuments_UserID, QString("abc")).FormatAsSql(dt_Access),
            "Documents.[User ID] in ('abc')");
  EXPECT_EQ(TStringCollectionDataFilter(dfVATReturns_Country, QStringList{"O'N", "NL"}).FormatAsSql(dt_Access),
            "[VAT Returns].Country in ('O''N', 'NL')");
  EXPECT_EQ(TIntegerCollectionDataFilter(dfDocuments_UserID, {3, 7, 12}).FormatAsSql(dt_Access),
            "Documents.[User ID] in (3, 7, 12)");
  EXPECT_THROW(TIntegerCollectionDataFilter(dfDocuments_UserID, {}).FormatAsSql(dt_Access), Exception);
  EXPECT_EQ(TSingleFieldIsNullDataFilter(dfDocuments_ClearingDate, false).FormatAsSql(dt_Access),
            "Documents.ClearingDate is not null");
}

TEST(DataFilterTest, UnsupportedValueFailsWhenRendered) {
  TSingleFieldDataFilter f(dfDocuments_UserID, foNotEquals, 1.5);  // building is fine
  try {
    f.FormatAsSql(dt_Access);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Formatting not implemented");
  }
  EXPECT_EQ(TSingleFieldDataFilter(dfDocuments_UserID, foNotEquals, QString("x")).FormatAsSql(dt_Access),
            "Documents.[User ID] <> 'x'");
}

}  // namespace
