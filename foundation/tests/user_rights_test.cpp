/*
 * Checks that user functions convert to their stored names and back, and that a user has exactly
 * the functions in its rights set.
 */
#include "foundation/user_rights.h"

#include <gtest/gtest.h>

TEST(UserRightsTest, StoredNamesRoundTrip) {
  EXPECT_EQ(FunctionToStr(fnExecDeleteQuery), QStringLiteral("ExecDeleteQuery"));
  EXPECT_EQ(FunctionToStr(fnCompVATNr), QStringLiteral("CompVATNr"));
  // The fixed 13 pins the position in the enumeration; the loop below would not notice a
  // reordering, as it compares each value with itself.
  EXPECT_EQ(StrToFunction(QStringLiteral("fn") + FunctionToStr(fnExecDeleteQuery)), 13);
  for (int i = 0; i < kFunctionCount; ++i)
    EXPECT_EQ(StrToFunction(QStringLiteral("fn") + FunctionToStr(static_cast<TFunction>(i))), i) << i;
  EXPECT_EQ(StrToFunction(QStringLiteral("fnNoSuchFunction")), -1);
  EXPECT_EQ(StrToFunction(QStringLiteral("ExecDeleteQuery")), -1);  // the stored form needs its prefix
  EXPECT_EQ(StrToFunction(QString()), -1);
}

TEST(UserRightsTest, UserHoldsOnlyItsRights) {
  TCurrentUser user;
  user.Rights = {fnDBConnection_Controls};
  EXPECT_TRUE(UserHasFunction(&user, fnDBConnection_Controls));
  EXPECT_FALSE(UserHasFunction(&user, fnExecUpdateQuery));
  // A missing user simply has no rights; the call must accept null.
  EXPECT_FALSE(UserHasFunction(nullptr, fnDBConnection_Controls));
  user.Rights.Include(fnIntrastat_SaveAs_MenuItems);  // the last function fits the set
  EXPECT_TRUE(UserHasFunction(&user, fnIntrastat_SaveAs_MenuItems));
}
