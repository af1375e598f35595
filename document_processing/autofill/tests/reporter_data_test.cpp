// The reporter of a document taken from its parties, and the division made for an unknown
// reporter code of a known company.

#include "document_processing/autofill/reporter_data.h"

#include "platform/exception.h"
#include "document_processing/autofill/tests/autofill_test_support.h"

#include <QRegularExpression>

using namespace autofill_test;

namespace {

// Covers two steps that settle who the reporter is. AddMissingReporterData works on a bare DOM and
// changes it in place; this helper flattens the root's children to name=text in document order, so
// one comparison shows which elements were added and where. AutoCreateDivision needs a database,
// settings and a log, which the fixture further down supplies. Its tests judge it by the return
// value, the rows it writes and the findings it logs.
QString RootChildren(const TDomDocument& Dom) {
  QStringList names;
  for (const TDomNode& child : Dom.DocumentElement().ChildNodes()) names << child.NodeName() + QLatin1Char('=') + child.Text();
  return names.join(QLatin1Char(','));
}

// Types 0 and 2 take the supplier as reporter, type 3 the customer, and type 5 neither.
TEST(ReporterData, TheReporterComesFromThePartyOfTheDocumentType) {
  struct Case {
    const char* name;
    const char* head;        // root children before TransactionDate
    const char* properties;  // the invoice properties
    bool added;
    const char* rootAfter;   // root children afterwards, name=text
    bool partyKept;
  };
  // In the first case the supplier's data is copied to the root and also stays in the properties;
  // SBE is its name S and country BE run together by Text. A party whose country is blank is
  // removed instead and gives no ReporterData, though its ID still becomes the ReporterID. A
  // reporter that is already filled in wins over the parties.
  const Case cases[] = {
      {"sale with a supplier country", "", "<DocumentType>0</DocumentType><SupplierID>SUP</SupplierID>"
       "<SupplierData><Name>S</Name><Country>BE</Country></SupplierData><CustomerID>CUS</CustomerID>",
       true, "ReporterID=SUP,ReporterData=SBE,TransactionDate=2024-02-15,InvoiceProperties=", true},
      {"purchase takes the customer", "", "<DocumentType>3</DocumentType><SupplierID>SUP</SupplierID>"
       "<CustomerID>CUS</CustomerID><CustomerData><Country>NL</Country></CustomerData>",
       true, "ReporterID=CUS,ReporterData=NL,TransactionDate=2024-02-15,InvoiceProperties=", true},
      {"empty supplier country", "", "<DocumentType>2</DocumentType><SupplierID>SUP</SupplierID>"
       "<SupplierData><Name>S</Name><Country> </Country></SupplierData>",
       true, "ReporterID=SUP,TransactionDate=2024-02-15,InvoiceProperties=", false},
      {"empty reporter stays behind the new one", "<ReporterID></ReporterID>",
       "<DocumentType>0</DocumentType><SupplierID>SUP</SupplierID>",
       true, "ReporterID=SUP,ReporterID=,TransactionDate=2024-02-15,InvoiceProperties=", false},
      {"reporter given", "<ReporterID>REP</ReporterID>", "<DocumentType>0</DocumentType><SupplierID>SUP</SupplierID>",
       false, "ReporterID=REP,TransactionDate=2024-02-15,InvoiceProperties=", false},
      {"type without reporter party", "", "<DocumentType>5</DocumentType><SupplierID>SUP</SupplierID>", false,
       "TransactionDate=2024-02-15,InvoiceProperties=", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new DOM for each case, because the call under test alters it.
    TDomDocument dom;
    ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument>%1<TransactionDate>2024-02-15</TransactionDate>"
                                           "<InvoiceProperties>%2</InvoiceProperties></ReportingDocument>")
                                .arg(QLatin1String(c.head), QLatin1String(c.properties))));
    EXPECT_EQ(AddMissingReporterData(dom), c.added);
    QString root = RootChildren(dom);
    // The text of the properties differs per case and is not the point here. Cutting to the end of
    // the string loses nothing else, as InvoiceProperties is the last child of the root.
    root.replace(QRegularExpression(QStringLiteral("InvoiceProperties=.*")), QStringLiteral("InvoiceProperties="));
    EXPECT_EQ(root, QLatin1String(c.rootAfter));
    // Cases without any party data have nothing to keep or remove, so their partyKept is not
    // looked at.
    if (QLatin1String(c.properties).contains(QLatin1String("Data>"))) {
      EXPECT_EQ(dom.SelectNodes(QStringLiteral("//InvoiceProperties/*[contains(name(), 'Data')]")).size(),
                c.partyKept ? 1u : 0u);
    }
  }
  TDomDocument bad;
  ASSERT_TRUE(bad.LoadXml(QStringLiteral("<ReportingDocument><InvoiceProperties><DocumentType>x</DocumentType>"
                                         "</InvoiceProperties></ReportingDocument>")));
  // A type that is not a number raises an exception; it is not taken as 0, which would make the
  // supplier the reporter.
  EXPECT_THROW(AddMissingReporterData(bad), Exception);
}

// Starts from one company, REP with ID 10 and a Belgian VAT number, with the creation of divisions
// switched on and "/" between company and division.
class AutoCreatedDivision : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    VATNumber(10, "BE0123456749", "BE", 1);
    settings.Set(rsAutocreatedivisions, QStringLiteral("1"));
    settings.Set(rsAutocreatedivisionsseperator, QStringLiteral("/"));
  }
  // Passes the code on untrimmed, both in the document and as an argument, and returns whether a
  // division was made. The document is loaded anew each time, while the database keeps what
  // earlier calls wrote.
  bool Create(const QString& Code) {
    auto document = Load(DocumentXml("0", {{"S21"}}, QString(), Code));
    return AutoCreateDivision(*document, Code, *m, &log.log, EncodeDate(2024, 2, 15));
  }
};

// The blanks around the code are dropped before it is split and stored: " REP/East " is found as
// 'REP/East'.
TEST_F(AutoCreatedDivision, AnUnknownCodeOfAKnownCompanyBecomesItsDivision) {
  EXPECT_TRUE(Create(QStringLiteral(" REP/East ")));
  const QVariantList company =
      store_test::Row(*m, QStringLiteral("SELECT ID, Name, ReporterType FROM Companies WHERE Code = 'REP/East'"));
  // An assertion that ends the test, because the values are read by index below.
  ASSERT_EQ(company.size(), 3);
  EXPECT_EQ(company[1].toString(), "REP - East");
  EXPECT_EQ(company[2].toInt(), static_cast<int>(ctAutomaticCreatedDivision));
  const int division = company[0].toInt();
  // The division is a company of its own; this row is what links it to company 10.
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM CompanyCombinations WHERE CompID = 10 AND DivID = %1")
                                           .arg(division))
                .toInt(),
            1);
  // The new company has its own VAT number row, with the number that SetUp gave to company 10.
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [VAT Number] FROM [VAT Numbers] WHERE [Company ID] = %1")
                                           .arg(division))
                .toString(),
            "BE0123456749");
  // Known now: nothing more is made.
  EXPECT_FALSE(Create(QStringLiteral("REP/East")));
  // Neither making the division nor meeting it again leaves a message in the log.
  EXPECT_TRUE(Findings().empty());
}

// Three refusals in a row on the same database. The unknown company is logged; the missing
// separator and the switched-off setting just return false.
TEST_F(AutoCreatedDivision, NothingIsMadeForAnUnknownCompanyOrWithoutTheSeparatorOrTheSetting) {
  EXPECT_FALSE(Create(QStringLiteral("XYZ/East")));
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  // The message names the part before the separator, XYZ, and not the whole code.
  EXPECT_EQ(findings[0].Message, "Unknown user: XYZ");
  EXPECT_EQ(findings[0].ShortMessage, "Unknown user");
  EXPECT_FALSE(Create(QStringLiteral("REP-East")));
  settings.Set(rsAutocreatedivisions, QStringLiteral("0"));
  // REP is known and the separator is there, so the setting is the one thing that holds this
  // division back.
  EXPECT_FALSE(Create(QStringLiteral("REP/West")));
  // REP is still the single company, so none of the three calls wrote one.
  EXPECT_EQ(store_test::Count(*m, QStringLiteral("Companies")), 1);
  EXPECT_EQ(Findings().size(), 1u);
}

}  // namespace
