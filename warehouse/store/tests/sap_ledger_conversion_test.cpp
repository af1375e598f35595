// The SAP ledger extraction turned into reporting documents, over the SAP tables of a new
// warehouse file, which carry the extraction's column names.

#include "warehouse/store/sap_ledger_conversion.h"

#include "tests/support/qt_printers.h"
#include "warehouse/schema/pooled_query.h"
#include "warehouse/store/tests/store_test_support.h"

#include <gtest/gtest.h>

using namespace warehouse_test;

namespace {

class SAPConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    m = NewWarehouseModule();
    m->EngineWarehouseConnection().Open();
    // The ERP tables are those a new warehouse is made with, under the extraction's headings.
    for (const char* table : {"SAPBKPF", "SAPBSEG", "SAPBSET"}) ASSERT_TRUE(TableExists(*m, QLatin1String(table)));
  }
  void Header(const QString& docNo, const QString& type, const QString& coCd = "BE01") {
    ASSERT_TRUE(Exec(*m, QStringLiteral("INSERT INTO SAPBKPF VALUES ('%1', '31.01.2014', '05.02.2014', '%2', "
                                        "'28.01.2014', '2014', 'EUR', 'USD', 'EUR', '%3')")
                             .arg(coCd, QString(docNo).replace("'", "''"), type)));
  }
  void Tax(const QString& docNo, const QString& code, const QString& base, const QString& tax, const QString& dc,
           const QString& coCd = "BE01") {
    ASSERT_TRUE(
        Exec(*m, QStringLiteral("INSERT INTO SAPBSET VALUES ('%1', '%2', '%2', '%3', '%3', '%4', '%5', '2014', '%6')")
                     .arg(code, base, tax, coCd, QString(docNo).replace("'", "''"), dc)));
  }
  void Item(const QString& docNo, const QString& code, const QString& vatNo) {
    ASSERT_TRUE(Exec(*m, QStringLiteral("INSERT INTO SAPBSEG VALUES ('BE01', '%1', '2014', '%2', '%3')")
                             .arg(QString(docNo).replace("'", "''"), vatNo, code)));
  }
  static QString Text(const TDomNode& at, const char* xpath) {
    return at.SelectSingleNode(QLatin1String(xpath)).Text();
  }
  static QStringList Texts(const TDomNode& at, const char* xpath) {
    QStringList list;
    for (const TDomNode& n : at.SelectNodes(QLatin1String(xpath))) list << n.Text();
    return list;
  }
  std::unique_ptr<TEngineWarehouseDataModule> m;
};

TEST_F(SAPConversion, AnEmptyExtractionGivesAnEmptyCollection) {
  const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
  EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("ReportingDocumentCollection"));
  EXPECT_EQ(doc.DocumentElement().ChildCount(), 0);
}

TEST_F(SAPConversion, AHeaderBecomesADocumentInTheElementOrder) {
  Header("4711", "03");
  Tax("4711", "A1", "100", "21", "S");
  Item("4711", "A1", "BE0123456789");
  const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
  const TDomNode d = doc.SelectSingleNode("/ReportingDocumentCollection/ReportingDocument");
  ASSERT_FALSE(d.IsNull());
  QStringList order;
  for (const TDomNode& n : d.SelectNodes("*|InvoiceProperties/*|InvoiceProperties/InvoiceLines/*"))
    order << n.NodeName();
  EXPECT_EQ(order, QStringList({"ReporterID",
                                "TransactionDate",
                                "InvoiceProperties",
                                "InvoiceNumber",
                                "InvoiceDate",
                                "DocumentType",
                                "SupplierID",
                                "CountryVATNumberUsedBySupplier",
                                "CustomerID",
                                "CountryVATNumberUsedByCustomer",
                                "InvoiceValues",
                                "InvoiceValues",
                                "AdditionalDocumentReference",
                                "InvoiceLines",
                                "Description",
                                "ValueTaxableBasis",
                                "ValueTaxableBasis",
                                "ValueExclVAT",
                                "ValueExclVAT",
                                "ValueVAT",
                                "ValueVAT",
                                "VATReversed",
                                "VATReversed",
                                "ValueDeductibleVAT",
                                "ValueDeductibleVAT",
                                "ValueNonDeductibleVAT",
                                "ValueNonDeductibleVAT",
                                "LineVATCode",
                                "AdditionalLineInfo"}));
  EXPECT_EQ(Text(d, "ReporterID"), QStringLiteral("BE01"));
  EXPECT_EQ(Text(d, "TransactionDate"), QStringLiteral("2014-01-31"));
  EXPECT_EQ(d.SelectSingleNode("TransactionDate").GetAttribute("AdditionalTransactionDate"),
            QStringLiteral("2014-02-05"));
  EXPECT_EQ(Text(d, "InvoiceProperties/InvoiceNumber"), QStringLiteral("4711"));
  EXPECT_EQ(Text(d, "InvoiceProperties/InvoiceDate"), QStringLiteral("2014-01-28"));
  EXPECT_EQ(Text(d, "InvoiceProperties/DocumentType"), QStringLiteral("1"));
  EXPECT_EQ(Text(d, "InvoiceProperties/CountryVATNumberUsedBySupplier"), QStringLiteral("BE"));
  EXPECT_EQ(Texts(d, "InvoiceProperties/InvoiceValues/Currency"), QStringList({"EUR", "USD"}));
  EXPECT_EQ(Texts(d, "InvoiceProperties/InvoiceValues/TotalValue"), QStringList({"0", "0"}));
  EXPECT_EQ(Text(d, "InvoiceProperties/AdditionalDocumentReference"), QStringLiteral("SAPBSETExtraction"));
  EXPECT_EQ(d.SelectSingleNode("InvoiceProperties/AdditionalDocumentReference").GetAttribute("ReferenceType"),
            QStringLiteral("Source"));
  const TDomNode line = d.SelectSingleNode("InvoiceProperties/InvoiceLines");
  EXPECT_EQ(Texts(line, "ValueExclVAT"), QStringList({"100.000000", "100.000000"}));
  EXPECT_EQ(Texts(line, "ValueVAT"), QStringList({"21.000000", "21.000000"}));
  EXPECT_EQ(Texts(line, "VATReversed"), QStringList({"", ""}));
  EXPECT_EQ(Text(line, "LineVATCode"), QStringLiteral("A1"));
  EXPECT_EQ(Text(line, "AdditionalLineInfo"), QStringLiteral("BE0123456789"));
  EXPECT_EQ(line.SelectSingleNode("AdditionalLineInfo").GetAttribute("InfoType"), QStringLiteral("TaxCodeVATNumber"));
}

TEST_F(SAPConversion, SignsFollowTheDocumentTypeAndDebitOrCredit) {
  struct Case {
    const char* type;
    const char* dc;
    const char* amount;
    const char* supplierCountry;
  } cases[] = {
      {"03", "S", "100.000000", "BE"}, {"03", "H", "-100.000000", "BE"},   {"VC", "S", "-100.000000", "BE"},
      {"VC", "H", "100.000000", "BE"}, {"DZ", "S", "-100.000000", "BE01"}, {"N3", "H", "100.000000", "BE01"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Exec(*m, "DELETE FROM SAPBKPF"));
    ASSERT_TRUE(Exec(*m, "DELETE FROM SAPBSET"));
    Header("1", c.type);
    Tax("1", "V1", "100", "0", c.dc);
    const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
    EXPECT_EQ(Text(doc.AsNode(), "//ValueExclVAT"), QLatin1String(c.amount)) << c.type << c.dc;
    EXPECT_EQ(Text(doc.AsNode(), "//ValueVAT"), QStringLiteral("0.000000")) << c.type << c.dc;
    EXPECT_EQ(Text(doc.AsNode(), "//CountryVATNumberUsedBySupplier"), QLatin1String(c.supplierCountry)) << c.type;
  }
}

TEST_F(SAPConversion, LaterTaxItemsOfACodeAreAddedToItsLine) {
  Header("7", "03");
  Tax("7", "A1", "100", "21", "S");
  Tax("7", "B2", "50", "3", "S");
  Tax("7", "a1", "40,5", "8.5", "H");  // same code in lower case, credit side
  Tax("7", "A1", "1.000,25", "0", "S");
  const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
  EXPECT_EQ(Texts(doc.AsNode(), "//InvoiceLines/LineVATCode"), QStringList({"A1", "B2"}));
  const TDomNode a1 = doc.SelectSingleNode("//InvoiceLines[LineVATCode='A1']");
  EXPECT_EQ(Texts(a1, "ValueTaxableBasis"), QStringList({"1059.750000", "1059.750000"}));
  EXPECT_EQ(Texts(a1, "ValueVAT"), QStringList({"12.500000", "12.500000"}));
  EXPECT_TRUE(a1.SelectSingleNode("AdditionalLineInfo").IsNull());
}

TEST_F(SAPConversion, AnItemsVATNumberGoesToItsTaxCodeOnly) {
  Header("8", "03");
  Tax("8", "A1", "10", "1", "S");
  Tax("8", "B2", "10", "1", "S");
  Item("8", "A1", "");
  Item("8", "a1", "BE0999999999");
  Item("8", "A1", "BE0888888888");  // a second number for the code: the first one stays
  const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
  EXPECT_EQ(Text(doc.AsNode(), "//InvoiceLines[LineVATCode='A1']/AdditionalLineInfo"), QStringLiteral("BE0999999999"));
  EXPECT_TRUE(doc.SelectSingleNode("//InvoiceLines[LineVATCode='B2']/AdditionalLineInfo").IsNull());
}

TEST_F(SAPConversion, TheItemsOfEachHeaderAreFoundByItsKeyQuotesIncluded) {
  for (int i = 1; i <= 20; ++i) {
    Header(QStringLiteral("D%1").arg(i), "03");
    Tax(QStringLiteral("D%1").arg(i), QStringLiteral("T%1").arg(i), QString::number(i), "0", "S");
  }
  Header("O'Neil", "03");
  Tax("O'Neil", "Q", "5", "1", "S");
  Tax("O'Neil", "Q", "5", "1", "S", "NL01");  // another company's document of that number
  const TDomDocument doc = TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
  ASSERT_EQ(doc.DocumentElement().ChildCount(), 21);
  for (int i = 1; i <= 20; ++i) {
    const TDomNode d = doc.DocumentElement().ChildAt(i - 1);
    EXPECT_EQ(Texts(d, "InvoiceProperties/InvoiceLines/LineVATCode"), QStringList({QStringLiteral("T%1").arg(i)}));
  }
  EXPECT_EQ(Text(doc.DocumentElement().ChildAt(20), "InvoiceProperties/InvoiceLines/ValueExclVAT"),
            QStringLiteral("5.000000"));
  // Every pooled query was given back.
  for (int i = 0; i < TEngineWarehouseDataModule::PoolSize; ++i)
    EXPECT_FALSE(m->GetGenericQueryByIndex(i + 1)->Active());
}

TEST_F(SAPConversion, AnUnreadableAmountNamesItsTaxItem) {
  Header("9", "03");
  Tax("9", "A1", "100", "21", "S");
  Tax("9", "A1", "1.5.6", "1", "S");
  try {
    TSAPLedgerConversion(*m).ConvertBKPF_BSEG_BSET();
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("SAP document 9 of company BE01, tax item 2: LC tax base amount \"1.5.6\": ")))
        << e.Message().toStdString();
  }
  for (int i = 0; i < TEngineWarehouseDataModule::PoolSize; ++i)
    EXPECT_FALSE(m->GetGenericQueryByIndex(i + 1)->Active());
}

TEST(SAPConversionStatements, BracketsOnlyWhereTheDialectHasThem) {
  ResetWarehouseUnitState();
  const QString access =
      "Select SAPBKPF.[CoCd], SAPBKPF.[Pstng Date], SAPBKPF.[Rep  Date ], SAPBKPF.[DocumentNo], SAPBKPF.[Doc  Date ], "
      "SAPBKPF.[Year], SAPBKPF.[LCurr], SAPBKPF.[LCur2], SAPBKPF.[Crcy], SAPBKPF.[Doc  Type] From SAPBKPF";
  struct Case {
    TDatabaseType dialect;
    QString expected;
  } cases[] = {
      {dt_SqlServer, access},
      {dt_MySQL,
       "Select SAPBKPF.CoCd, SAPBKPF.Pstng_Date, SAPBKPF.Rep__Date_, SAPBKPF.DocumentNo, SAPBKPF.Doc__Date_, "
       "SAPBKPF.Year, SAPBKPF.LCurr, SAPBKPF.LCur2, SAPBKPF.Crcy, SAPBKPF.Doc__Type From SAPBKPF"},
  };
  for (const Case& c : cases) {
    TEngineWarehouseDataModule module(c.dialect, QStringLiteral("Provider=SQLOLEDB.1;Data Source=nowhere"));
    TWarehouseStatementRecorder recorder;
    TSAPLedgerConversion(module).ConvertBKPF_BSEG_BSET();
    EXPECT_EQ(recorder.Statements, QStringList({c.expected})) << c.dialect;
  }
}

}  // namespace
