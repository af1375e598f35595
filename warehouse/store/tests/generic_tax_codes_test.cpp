// Generic tax codes of the self-describing ledger sources, the completion of their template
// combinations, refund codes, and transaction descriptions. Combination IDs are those of the
// countries' transaction tables (vat_returns/tables/<country>/transactions.csv).

#include "warehouse/store/generic_tax_codes.h"

#include "foundation/code_page_encoding.h"
#include "foundation/program_folders.h"
#include "foundation/secret_protection.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using TCombinations = TGenericTaxCodes::TCombinations;

struct CodeCase {
  const char* name;
  const char* schema;
  const char* code;
  int year;
  const char* generic;
};

class GenericCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(GenericCode, IsBuiltFromTheSourceCode) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(TGenericTaxCodes::ConvertToGenericTaxCode(QLatin1String(c.schema), QLatin1String(c.code),
                                                      EncodeDate(c.year, 6, 1)),
            QLatin1String(c.generic));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GenericCode,
    ::testing::Values(
        CodeCase{"GEN_sale_of_8_characters", "GEN", "BESN210G", 2014, "<country>SNSG"},
        CodeCase{"GEN_sale_with_ship_from", "GEN", "BESN210GFR", 2014, "<country>SNSG<msshipfrom>"},
        CodeCase{"lower_case_is_read_upper", "GEN", "besn210g", 2014, "<country>SNSG"},
        CodeCase{"purchase_without_rate_keeps_Z", "GEN", "BEPNZZZG", 2014, "<country>PNZG<deductiblevatf2>"},
        CodeCase{"purchase_zero_rate", "JDE", "BEPN000G", 2014, "<country>PN0G<deductiblevatf2>"},
        CodeCase{"zero_rate_letter", "JDE", "BESN000I", 2014, "<country>SN0I"},
        CodeCase{"reduced_rate", "JDE", "BEAC060C", 2014, "<country>ACRC<deductiblevatf2>"},
        CodeCase{"refund_code_with_tolerance", "JDE", "BEPK058E", 2014, "<country>PKRE<refunditemtype><prorata>"},
        CodeCase{"rate_of_the_date", "GEN", "NLSN190G", 2012, "<country>SNSG"},
        CodeCase{"CODA_OCS", "CODA OCS", "BESAL1210FFFAVASVXYZ", 2014, "<country>SAL1S<deductiblevat>AVASVXYZ"},
        CodeCase{"CODA_OCS_zero_rate", "CODA OCS", "BESAL1000FFFAVASVXYZ", 2014,
                 "<country>SAL10<deductiblevat>AVASVXYZ"},
        CodeCase{"CODA_OCS_rate_that_is_none", "CODA OCS", "BESAL1190FFFAVASVXYZ", 2014, ""},
        CodeCase{"other_schema", "SAP", "BESN210G", 2014, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenericCode, AJDERateThatIsNoStatutoryRateIsRefused) {
  try {
    TGenericTaxCodes::ConvertToGenericTaxCode("GEN", "BESN190G", EncodeDate(2014, 1, 1));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Invalid VAT Rate used in generic tax code. Use a manual tax code setup if you "
                             "want to cover older rates."));
  }
}

// One template row of a generic set-up as classification gives it: no country, a transaction.
TCombinations Template(int rows, int transaction, const char* flow = "ICO") {
  TCombinations list;
  for (int i = 0; i < rows; ++i) {
    auto r = std::make_unique<TReportingCombination>();
    r->SetCountry(laNoCountry);
    r->SetZarnTransactionID(transaction);
    r->SetLineFlowType(QLatin1String(flow));
    list.push_back(std::move(r));
  }
  return list;
}

void Complete(const char* schema, TCountry reporter, const char* code, TCombinations& list, int year,
              TCountry fe = laNoCountry) {
  const QString generic =
      TGenericTaxCodes::ConvertToGenericTaxCode(QLatin1String(schema), QLatin1String(code), EncodeDate(year, 6, 1));
  TGenericTaxCodes::CompleteTransactions_CODAGeneric(QLatin1String(schema), reporter, nullptr, QLatin1String(code),
                                                     generic, list, EncodeDate(year, 6, 1),
                                                     fe == laNoCountry ? reporter : fe);
}

TEST(CompleteGeneric, ATemplateRowTakesTheSourceCodesValues) {
  TCombinations list = Template(1, 1300);
  Complete("GEN", laBE, "FRAI196I80", list, 2012);  // a purchase credit note from France, 80 % deductible
  ASSERT_EQ(list.size(), 2u);
  const TReportingCombination& r = *list[0];
  EXPECT_EQ(r.Country(), laFR);
  EXPECT_EQ(r.CombinationIDCredit(), 62);  // France, transaction 1300
  EXPECT_EQ(r.CombinationIDInvoice(), 0);
  EXPECT_DOUBLE_EQ(r.VATRate(), 19.6);
  EXPECT_DOUBLE_EQ(r.DeductibleVAT(), 80);
  EXPECT_EQ(r.VATRateType(), 1);
  EXPECT_EQ(r.VATCodeFlow(), 1);
  EXPECT_EQ(r.GoodType(), 3);
  // The Belgian company's own line.
  EXPECT_EQ(list[1]->Country(), laBE);
  EXPECT_EQ(list[1]->MainVATCode(), 2);
  EXPECT_EQ(list[1]->LineFlowType(), QStringLiteral("POC"));
}

TEST(CompleteGeneric, OwnCountryCodesTakeTheReportersCountry) {
  TCombinations list = Template(1, 2);
  Complete("JDE", laNL, "ZZPX000C", list, 2014);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0]->Country(), laNL);
  EXPECT_EQ(list[0]->CombinationIDInvoice(), -99999);
  EXPECT_EQ(list[0]->GoodType(), 1);
}

TEST(CompleteGeneric, AServiceThroughAForeignEstablishmentReplacesTheTemplatesFirstRow) {
  TCombinations list = Template(1, 2026, "SOC");
  Complete("JDE", laNL, "FRSN196I", list, 2012, laDE);
  ASSERT_EQ(list.size(), 1u);
  const TReportingCombination& fe = *list[0];
  EXPECT_EQ(fe.Country(), laDE);
  EXPECT_EQ(fe.LineFlowType(), QStringLiteral("ICO"));
  EXPECT_EQ(fe.ZarnTransactionID(), 1300);
  EXPECT_EQ(fe.ICListing(), iclltService);
  EXPECT_EQ(fe.CombinationIDInvoice(), 129);  // Germany, transaction 1300 from 2010
  EXPECT_DOUBLE_EQ(fe.DeductibleVAT(), 100);

  // Before 2010 there is no such line: the template row stays, completed for France.
  TCombinations before = Template(1, 2026, "SOC");
  Complete("JDE", laNL, "FRSN196I", before, 2009, laDE);
  ASSERT_GE(before.size(), 1u);
  EXPECT_EQ(before[0]->Country(), laFR);
  for (const auto& r : before) EXPECT_NE(r->LineFlowType(), QStringLiteral("ICO"));
}

TEST(CompleteGeneric, AnEstablishmentLineForACountryOutsideTheUnion) {
  for (const auto& [code, transaction] : {std::pair{"USSN000I", 2026}, std::pair{"USVN000I", 2027}}) {
    TCombinations list = Template(1, 2, "SOC");
    Complete("GEN", laNL, code, list, 2014, laDE);
    ASSERT_EQ(list.size(), 1u) << code;
    EXPECT_EQ(list[0]->LineFlowType(), QStringLiteral("SOC")) << code;
    EXPECT_EQ(list[0]->ZarnTransactionID(), transaction) << code;
    EXPECT_EQ(list[0]->ICListing(), iclltNone) << code;
  }
}

TEST(CompleteGeneric, AShipFromLineIsAppendedOnce) {
  TCombinations list = Template(2, 2, "0");
  Complete("GEN", laBE, "BESA210GFR", list, 2014);
  ASSERT_EQ(list.size(), 3u);
  const TReportingCombination& ship = *list[2];
  EXPECT_EQ(ship.Country(), laFR);
  EXPECT_EQ(ship.MainVATCode(), 2);
  EXPECT_EQ(ship.VATCodeFlow(), 2);
  EXPECT_TRUE(ship.IntrastatOut());
  EXPECT_FALSE(ship.IntrastatIn());
  EXPECT_EQ(ship.CombinationIDInvoice(), 63);  // France, transaction 710
  EXPECT_EQ(list[0]->Country(), laBE);
  EXPECT_EQ(list[1]->Country(), laBE);
}

TEST(CompleteGeneric, CodaOcsRows) {
  struct Case {
    const char* code;
    double deductible;
    int goodType;
  } cases[] = {{"BESAL1210FFFAVASVXYZ", 100, 2}, {"BEPAL1210NNNAXXXXXYZ", 0, 1}, {"BEPAL1210F50AXXXXXYZ", 50, 1}};
  for (const Case& c : cases) {
    TCombinations list = Template(1, 2);
    Complete("CODA OCS", laBE, c.code, list, 2014);
    ASSERT_EQ(list.size(), 1u) << c.code;
    EXPECT_EQ(list[0]->Country(), laBE);
    EXPECT_EQ(list[0]->CombinationIDInvoice(), 32);  // Belgium, transaction 2
    EXPECT_DOUBLE_EQ(list[0]->VATRate(), 21);
    EXPECT_DOUBLE_EQ(list[0]->DeductibleVAT(), c.deductible) << c.code;
    EXPECT_EQ(list[0]->GoodType(), c.goodType) << c.code;
  }
  // A German reporter also books its own line.
  TCombinations list = Template(1, 2);
  Complete("CODA OCS", laDE, "BESAL1210FFFAVASVXYZ", list, 2014);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Country(), laDE);
  EXPECT_EQ(list[0]->VATCodeFlow(), 2);
}

TEST(RefundCode, BecomesOneCombination) {
  TCombinations list;
  TGenericTaxCodes::CompleteRefundTransaction("BEQK060EABC1235000", list);
  TGenericTaxCodes::CompleteRefundTransaction("FRJK200CXY", list);
  TGenericTaxCodes::CompleteRefundTransaction("NLXK090IZZZZZZ", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Country(), laBE);
  EXPECT_DOUBLE_EQ(list[0]->VATRate(), 6);
  EXPECT_EQ(list[0]->RefundVATCode(), 1);
  EXPECT_EQ(list[0]->RefundType(), QStringLiteral("ABC123"));
  EXPECT_DOUBLE_EQ(list[0]->ProRata(), 50);
  EXPECT_EQ(list[0]->GoodType(), 2);
  EXPECT_EQ(list[0]->VATCodeFlow(), 1);
  EXPECT_DOUBLE_EQ(list[0]->DeductibleVAT(), 100);
  EXPECT_EQ(list[1]->RefundVATCode(), 3);
  EXPECT_EQ(list[1]->GoodType(), 1);
  EXPECT_DOUBLE_EQ(list[1]->ProRata(), 100);
  EXPECT_EQ(list[2]->RefundVATCode(), 0);
  EXPECT_EQ(list[2]->GoodType(), 3);
  EXPECT_THROW(TGenericTaxCodes::CompleteRefundTransaction("BEQK060EABC12350x0", list), Exception);
}

TEST(TransactionDescription, IsDecodedFromTheProgramFoldersFile) {
  const QString folder = dovrin::test::NewTempFolder();
  SetProgramFolder(folder);
  const QByteArray stored =
      EncodeSixBitText(EncodeInCodePage(QStringLiteral("Livraison intracommunautaire été"), kAnsiCodePage));
  QFile file(folder + QStringLiteral("/Transactions.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<?xml version=\"1.0\"?><Transactions><Transaction><ID>1300</ID><Description>" + stored +
             "</Description></Transaction><Transaction><ID>2</ID><Description></Description></Transaction>"
             "</Transactions>");
  file.close();
  EXPECT_EQ(TGenericTaxCodes::GetTransactionDescription(1300), QStringLiteral("Livraison intracommunautaire été"));
  EXPECT_EQ(TGenericTaxCodes::GetTransactionDescription(2), QString());
  EXPECT_EQ(TGenericTaxCodes::GetTransactionDescription(99), QString());
  EXPECT_EQ(TGenericTaxCodes::GetTransactionDescription(0), QString());
  QFile::remove(folder + QStringLiteral("/Transactions.xml"));
  EXPECT_EQ(TGenericTaxCodes::GetTransactionDescription(1300), QString());
  SetProgramFolder(QString());
}

}  // namespace
