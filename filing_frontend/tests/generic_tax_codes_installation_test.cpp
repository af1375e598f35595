// The program's generic tax codes as auto-fill finds them once installed.

#include "filing_frontend/generic_tax_codes_installation.h"

#include "document_processing/autofill/generic_tax_codes.h"

#include <gtest/gtest.h>

namespace {

// Installing gives GenericTaxCodes() a store to return and uninstalling makes it null again, so
// the test leaves nothing installed for others in the same process.
TEST(GenericTaxCodesInstallation, AutoFillFindsTheStoresCodes) {
  InstallGenericTaxCodes();
  ASSERT_NE(GenericTaxCodes(), nullptr);
  TReportingCombinationList list;
  GenericTaxCodes()->CompleteRefundTransaction(QStringLiteral("DEQK190I0010015000"), list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Country(), laDE);
  EXPECT_EQ(list[0]->RefundVATCode(), 1);  // Q: an invoice
  EXPECT_EQ(list[0]->GoodType(), 3);       // I
  EXPECT_DOUBLE_EQ(list[0]->ProRata(), 50);
  // A combination without a generic code yields an empty string, which callers must expect in
  // place of an error.
  EXPECT_EQ(GenericTaxCodes()->ConvertToGenericTaxCode(QStringLiteral("SAP"), QStringLiteral("X"), 0), QString());
  UninstallGenericTaxCodes();
  EXPECT_EQ(GenericTaxCodes(), nullptr);
}

}  // namespace
