// The amount steps of an invoice line that depend on its VAT code's set-up, through the auto-fill
// pass and into the warehouse: a fiscal-unit code between parties of different groups is warned
// about, and a code whose taxable amount counts as VAT stores the base as VAT. Combination IDs
// and their boxes are those of the countries' return tables (Belgian 4: basis 03, VAT 54;
// French 202: VAT box 20 of the deductible VAT).

#include "document_processing/autofill/tests/autofill_test_support.h"

#include "tests/support/qt_printers.h"
#include "warehouse/store/document_store.h"

#include <gtest/gtest.h>

using namespace autofill_test;

namespace {

class LineAmounts : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    // The reporter and SIB are divisions of HOLD; CUST belongs to no group.
    Company(11, "CUST", "BE");
    Company(12, "HOLD", "BE");
    Company(13, "SIB", "BE");
    warehouse_test::Exec(*m, QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (12, 10), (12, 13)"));
    // A Belgian sale at 21 % for a fiscal unit, and the same sale with a normal code.
    SetUpRow(1, "FU21", "BE", 4, 12, 21, 2, QStringLiteral("VATCodeForVATUnit"), 1);
    SetUpRow(2, "S21", "BE", 4, 12, 21, 2, QStringLiteral("VATCodeForVATUnit"), 0);
    // A French purchase whose taxable amount is VAT, fully deductible.
    SetUpRow(3, "FRTB", "FR", 202, 202, 20, 1, QStringLiteral("RevisionCode"), 1);
  }
  void SetUpRow(int id, const char* code, const char* country, int invoice, int credit, double rate, int flow,
                const QString& column, int value) {
    m->ExecuteQuery(QStringLiteral("INSERT INTO ReportingCombinations (ID, UserID, VATCode, MainVATCode, Country, "
                                   "CombinationID, CombinationIDCredit, VATRate, DeductibleVAT, FlowType, VATCodeFlow, "
                                   "%8) VALUES (%1, 10, '%2', 1, '%3', %4, %5, %6, 100, 'DOM', %7, %9)")
                        .arg(id)
                        .arg(QLatin1String(code), QLatin1String(country))
                        .arg(invoice)
                        .arg(credit)
                        .arg(rate)
                        .arg(flow)
                        .arg(column)
                        .arg(value));
  }
  std::unique_ptr<TReportingDocument> Filled(const QString& type, const LineFacts& line,
                                             const QString& customer = QStringLiteral("CUST")) {
    LineFacts withBasis = line;
    withBasis.Extra = QStringLiteral("<ValueTaxableBasis>%1</ValueTaxableBasis>").arg(line.ValueExclVAT);
    auto document = Load(DocumentXml(type, {withBasis})
                             .replace(QStringLiteral("<CustomerID>CUST<"), QStringLiteral("<CustomerID>%1<").arg(customer)));
    EXPECT_EQ(Fill(*document), kAutoFillGoOn);
    return document;
  }
  void Store(TReportingDocument& document) {
    document.CheckZarnUUID();
    ASSERT_TRUE(TDocumentStore(*m).StoreReportingDocument(&document, false, 10, EncodeDate(2024, 2, 20), false));
  }
  QStringList StoredBoxes() {
    QStringList rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec(QStringLiteral("SELECT Country, [Box Name], [Box Type], [Box Value] FROM [VAT Returns] ORDER BY [Box Name]"));
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 = %4")
                  .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                  .arg(q.value(3).toDouble());
    return rows;
  }
};

TEST_F(LineAmounts, AFiscalUnitCodeOutsideOneGroupIsWarnedAboutAndStored) {
  const QString outside = QStringLiteral(
      "A tax code for a fiscal unit is used, while supplier and customer don't belong to the samen company "
      "combination.");
  const QString inside = QStringLiteral("Supplier and customer are in the same group, but the tax code isn't setup for "
                                        "a fiscal unit.");
  const struct {
    const char* name;
    const char* code;
    const char* customer;
    const char* warnIn;  // the setting that warns about normal codes inside a group
    QStringList messages;
  } cases[] = {
      {"fiscal unit, customer of no group", "FU21", "CUST", "0", {outside}},
      {"fiscal unit, customer unknown to the warehouse", "FU21", "NEW", "0", {outside}},
      {"fiscal unit inside the group", "FU21", "SIB", "1", {}},
      {"normal code inside the group, not asked", "S21", "SIB", "0", {}},
      {"normal code inside the group, asked", "S21", "SIB", "1", {inside}},
      {"normal code outside a group, asked", "S21", "CUST", "1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    warehouse_test::Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
    settings.Set(rsWarnForNonFiscalUnitCodeInGroup, QLatin1String(c.warnIn));
    auto document = Filled(QStringLiteral("0"), LineFacts(QLatin1String(c.code)), QLatin1String(c.customer));
    EXPECT_EQ(Messages(), c.messages);
    for (const Finding& f : Findings()) {
      EXPECT_EQ(f.TagValue, QLatin1String(c.code));
      EXPECT_EQ(f.MessageType, static_cast<int>(etWarning));
    }
    // A warning lets the document through.
    EXPECT_FALSE(document->ErrorsInValidation);
  }
  warehouse_test::Exec(*m, QStringLiteral("DELETE FROM [Error Log]"));
  settings.Set(rsWarnForNonFiscalUnitCodeInGroup, QStringLiteral("0"));
  auto document = Filled(QStringLiteral("0"), LineFacts(QStringLiteral("FU21")));
  EXPECT_EQ(Messages(), QStringList{outside});
  Store(*document);
  EXPECT_EQ(StoredBoxes(), (QStringList{"BE 03 0 = 100", "BE 54 1 = 21"}));
}

TEST_F(LineAmounts, ATaxableAmountThatCountsAsVATIsStoredAsDeductibleVAT) {
  auto document = Filled(QStringLiteral("1"), LineFacts(QStringLiteral("FRTB"), QStringLiteral("100"), QStringLiteral("0")));
  EXPECT_EQ(Messages(), QStringList());
  EXPECT_EQ(Texts(*document, QStringLiteral("//InvoiceLines/ValueExclVAT")), QStringList{"0"});
  EXPECT_EQ(Texts(*document, QStringLiteral("//InvoiceLines/ValueVAT")), QStringList{"100.000000"});
  EXPECT_EQ(Texts(*document, QStringLiteral("//InvoiceLines/ValueDeductibleVAT")), QStringList{"100.000000"});
  Store(*document);
  EXPECT_EQ(StoredBoxes(), QStringList{"FR 20 1 = 100"});
  EXPECT_DOUBLE_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Value Excl VAT] FROM [Invoice Lines]")).toDouble(), 0);
  EXPECT_DOUBLE_EQ(
      warehouse_test::Scalar(*m, QStringLiteral("SELECT [Value Taxable Basis] FROM [Invoice Lines]")).toDouble(), 0);
  EXPECT_DOUBLE_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Value VAT] FROM [Invoice Lines]")).toDouble(), 100);
}

}  // namespace
