// The editable copy of a refund document reads the reporter and the supplier from the master
// data of a real warehouse file: the supplier by its code in the reporter's namespace at the
// transaction date, or by the VAT number it owns.

#include "foundation/date_time.h"
#include "warehouse/reporting/refund_master_data.h"
#include "warehouse/schema/tests/warehouse_test_support.h"

#include <gtest/gtest.h>

namespace {

// The suppliers live in the namespace of reporter 10, while the reporter itself is stored in
// namespace -1. Three rows share the code SUP1, so that both namespace and date are needed to pick
// one.
class ManualRefundDocument : public ::testing::Test {
 protected:
  // The connection has to be open before the first statement runs.
  void SetUp() override {
    m = warehouse_test::NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID) VALUES (10, 'REP', 'Reporter NV', 1, -1)");
    // Two versions of the supplier in the reporter's namespace, and one of the same code elsewhere.
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID, ActivationDate) "
        "VALUES (20, 'SUP1', 'Supplier 2020', 0, 10, #2020-01-01#)");
    // Becomes active on 1 June 2024, after the transaction date of 1 February 2024, so the version
    // of 2020 still applies.
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID, ActivationDate) "
        "VALUES (21, 'SUP1', 'Supplier 2024', 0, 10, #2024-06-01#)");
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID) VALUES (22, 'SUP1', 'Other namespace', 0, 11)");
    Sql("INSERT INTO Companies (ID, Code, Name, ReporterType, NamespaceID) VALUES (30, 'SUP2', 'Fournisseur SA', 0, 10)");
    // The number belongs to version 20 only, not to the later version 21.
    Sql("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (20, 'DE123456789', 'DE')");
    Sql("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country) VALUES (30, 'FR12345678901', 'FR')");
  }
  void Sql(const char* statement) { m->ExecuteQuery(QLatin1String(statement)); }
  // The master data and the source document are both gone when this returns, so the result must
  // not depend on either of them still existing.
  TManualRefundDocument Manual(const char* supplierCode, const char* vatNumber) {
    TWarehouseRefundMasterData masterData(*m);
    return TManualRefundDocument(*Document(supplierCode, vatNumber), 10, masterData);
  }

  // The reference d stays valid when owned is returned, because only the pointer moves. The line
  // passes into the document's ownership and must not be used after AddLine.
  static std::unique_ptr<TRefundDocument> Document(const char* supplierCode, const char* vatNumber) {
    auto owned = std::make_unique<TRefundDocument>();
    TRefundDocument& d = *owned;
    d.SupplierCode = QLatin1String(supplierCode);
    d.SupplierVATNumber = QLatin1String(vatNumber);
    d.TransactionDate = EncodeDate(2024, 2, 1);
    d.RefundCountry = laBE;
    d.RefundingCountry = laDE;
    d.InvoiceNumber = QStringLiteral("OWN-7");
    d.RefundDocumentType = rftInvoice;
    auto line = std::make_unique<TRefundLine>();
    line->NatureOfItem = QStringLiteral("010101");
    line->TaxableBasis = 100;
    line->VAT = 19;
    d.AddLine(std::move(line));
    return owned;
  }

  std::unique_ptr<TEngineWarehouseDataModule> m;
};

// The number is passed in lower case with blanks around it and must still find the stored
// DE123456789.
TEST_F(ManualRefundDocument, TheSupplierByItsCodeInTheReportersNamespaceAtTheTransactionDate) {
  const TManualRefundDocument manual = Manual("SUP1", " de123456789 ");
  EXPECT_EQ(manual.ReporterID, QStringLiteral("REP"));
  ASSERT_NE(manual.Supplier, nullptr);
  // ID 20 rules out the later version 21 and the row 22 of the other namespace in one check.
  EXPECT_EQ(manual.Supplier->ID, 20);
  EXPECT_EQ(manual.Supplier->Name, QStringLiteral("Supplier 2020"));
  ASSERT_NE(manual.SupplierVATNumber, nullptr);
  EXPECT_EQ(manual.SupplierVATNumber->VATNumber, QStringLiteral("DE123456789"));
  EXPECT_EQ(manual.OwnDocumentNumber, QStringLiteral("OWN-7"));
  EXPECT_EQ(manual.ReporterCountry, laBE);
  EXPECT_EQ(manual.RefundingCountry, laDE);
  ASSERT_EQ(manual.LineCount(), 1);
  // Lines are counted from 1, so the only line is number 1.
  EXPECT_DOUBLE_EQ(manual.GetLine(1)->TaxableBasis, 100);
}

// With an empty code the VAT number alone leads to the supplier.
TEST_F(ManualRefundDocument, WithoutACodeTheOwnerOfTheVATNumber) {
  const TManualRefundDocument byNumber = Manual("", "FR12345678901");
  ASSERT_NE(byNumber.Supplier, nullptr);
  EXPECT_EQ(byNumber.Supplier->Code, QStringLiteral("SUP2"));
  EXPECT_EQ(byNumber.SupplierVATNumber->VATNumber, QStringLiteral("FR12345678901"));

  const TManualRefundDocument unknown = Manual("", "NL000000000B01");
  // For an unknown number the supplier is null but the VAT number object is not. It has ID -1 and
  // an empty text, so the ID and not the pointer tells whether a number was found.
  EXPECT_EQ(unknown.Supplier, nullptr);
  ASSERT_NE(unknown.SupplierVATNumber, nullptr);
  EXPECT_EQ(unknown.SupplierVATNumber->ID, -1);
  EXPECT_TRUE(unknown.SupplierVATNumber->VATNumber.isEmpty());
}

}  // namespace
