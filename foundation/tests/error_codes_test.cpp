/*
 * Checks the lookup of an error type's short name and XML tag, and how an error log row merges its
 * changes. The lookups take a plain integer, so numbers outside the range of types are tried as
 * well. In a row, AddChangeLogItem feeds three lists that are read by the same position: tag,
 * original value and new value.
 */
#include "foundation/error_codes.h"

#include <gtest/gtest.h>

TEST(ErrorCodes, NamesAndTags) {
  EXPECT_EQ(ErrorTypeToName(etCTRYORIGIN), QStringLiteral("CTRYORIGIN"));
  EXPECT_EQ(ErrorTypeToName(etNoType), QStringLiteral("NoType"));
  EXPECT_EQ(ErrorTypeToName(etFORCEERR), QStringLiteral("FORCEERR"));
  // The count is one past the last type. It gives "NOTYPE" in capitals, which differs from the
  // "NoType" of the real type etNoType.
  EXPECT_EQ(ErrorTypeToName(kErrorTypeCount), QStringLiteral("NOTYPE"));
  EXPECT_EQ(ErrorTypeToXMLTag(etFISCALNR1), QStringLiteral("FiscalNumber"));
  EXPECT_EQ(ErrorTypeToXMLTag(etFISCALNR2), QStringLiteral("FiscalNumber"));
  EXPECT_EQ(ErrorTypeToXMLTag(etEXTRASTAT), QStringLiteral("Unknown Error Type"));
  EXPECT_EQ(ErrorTypeToXMLTag(etCLEARINGPM), QStringLiteral("@ClearingDocumentPayementMethod"));
  EXPECT_EQ(ErrorTypeToXMLTag(-1), QStringLiteral("Unknown Error Type"));
  // Every short name fits the ten characters of the stored column.
  for (int i = 0; i < kErrorTypeCount; ++i) EXPECT_LE(ErrorTypeToName(i).size(), 10) << i;
}

TEST(ErrorCodes, ChangeLogKeepsFirstOriginalAndLastNewValue) {
  TErrorLogObject row;
  row.AddChangeLogItem(QStringLiteral("Currency"), QStringLiteral("A"), QStringLiteral("B"));
  row.AddChangeLogItem(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y"));
  // Tags match without regard to case, so the three currency changes A to B, B to C and C to D
  // become one entry, A to D. That entry ends up behind "Other" and carries the latest spelling.
  row.AddChangeLogItem(QStringLiteral("CURRENCY"), QStringLiteral("B"), QStringLiteral("C"));
  row.AddChangeLogItem(QStringLiteral("currency"), QStringLiteral("C"), QStringLiteral("D"));
  ASSERT_EQ(row.ChangedTags().size(), 2);
  EXPECT_EQ(row.ChangedTags().last(), QStringLiteral("currency"));
  EXPECT_EQ(row.OriginalValues().last(), QStringLiteral("A"));
  EXPECT_EQ(row.NewValues().last(), QStringLiteral("D"));
}

TEST(ErrorCodes, AssignLeavesTheTargetsChangeLog) {
  TErrorLogObject source, target;
  source.ErrorMessage = QStringLiteral("bad");
  source.ErrorID = etCURRENCY;
  source.AddChangeLogItem(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"));
  target.AddChangeLogItem(QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("4"));
  target.Assign(source);
  EXPECT_EQ(target.ErrorMessage, QStringLiteral("bad"));
  EXPECT_EQ(target.ErrorID, etCURRENCY);
  // Message and ID came over, but the source's tag "A" neither replaced nor joined the target's
  // own "B".
  EXPECT_EQ(target.ChangedTags(), QStringList{QStringLiteral("B")});
  EXPECT_EQ(target.UUID, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}
