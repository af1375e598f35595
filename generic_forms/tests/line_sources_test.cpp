// Boxes that show lines of the listing and statistics models: the EC sales listing, the local and
// reverse-charge listings, the Intrastat and Extrastat returns, each filled in memory as its
// calculation leaves it.

#include "foundation/date_time.h"
#include "generic_forms/generic_form_declaration.h"
#include "generic_forms/tests/form_test_support.h"
#include "intrastat/lines/intrastat_line.h"
#include "tests/support/watchpoint.h"

#include <gtest/gtest.h>

namespace {

using formtest::WriteTemplate;

struct TBox {
  QString Value;
  bool Numeric = false;
};

class LineSources : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = formtest::NewProfile();
    profile->StartDate = EncodeDate(2024, 4, 1);
    profile->EndDate = EncodeDate(2024, 6, 30);
    profile->IntrastatType = it_Sales;
    profile->ExtrastatType = et_Sales;
    declaration = std::make_unique<TGenericFormDeclaration>(profile.get());
  }
  void Load(const QString& attributes, const QString& boxes) {
    declaration->SetGenericXMLFormFileName(WriteTemplate(
        QStringLiteral("lines.xml"), QStringLiteral("<Declaration %1><FormPage>%2</FormPage></Declaration>").arg(attributes, boxes)));
    ASSERT_TRUE(declaration->FillFindings().isEmpty()) << declaration->FillFindings().join(u'\n').toStdString();
  }
  TBox Box(const char* id) {
    TBox b;
    bool hidden = false;
    declaration->GetBoxValue(declaration->FindBox(QLatin1String(id)), b.Numeric, false, hidden, b.Value);
    return b;
  }
  static QString Ic(const char* id, const char* attributes) {
    return QStringLiteral("<FormBox ID=\"%1\"><ICListingBoxContent %2/></FormBox>").arg(QLatin1String(id), QLatin1String(attributes));
  }
  static std::unique_ptr<TICListingLine> Line(const char* vat, double amount, TICListingLineType type = iclltNormal,
                                              TICListingType listing = icltSales) {
    auto l = std::make_unique<TICListingLine>(listing, type, false);
    l->VATNumber = QLatin1String(vat);
    l->Amount = amount;
    return l;
  }

  std::unique_ptr<TActualUserProfile> profile;
  std::unique_ptr<TGenericFormDeclaration> declaration;
};

// A single-line box names its line by StartLine; the walk ends after EndLine, so a box past the
// first line gives its EndLine too (-1: no end).

TEST_F(LineSources, ECListingLinesAreCountedAmongThoseThatPassTheFilter) {
  Load(QStringLiteral("Type=\"ICListing\" Country=\"BE\""),
       Ic("Second", "BoxType=\"VATNumber\" StartLine=\"2\" EndLine=\"-1\" IncludeIC=\"TRUE\" TriggersNewPage=\"TRUE\"") +
           Ic("Fourth", "BoxType=\"VATNumber\" StartLine=\"4\" EndLine=\"-1\" IncludeIC=\"TRUE\"") +
           Ic("Sum", "BoxType=\"Amount\" StartLine=\"1\" EndLine=\"-1\" OnlyShowSum=\"TRUE\" IncludeIC=\"TRUE\" IncludeServices=\"TRUE\"") +
           Ic("FirstTwo", "BoxType=\"Amount\" StartLine=\"1\" EndLine=\"2\" OnlyShowSum=\"TRUE\" IncludeIC=\"TRUE\" IncludeServices=\"TRUE\"") +
           Ic("Customers", "BoxType=\"VATNumber\" StartLine=\"1\" EndLine=\"-1\" OnlyShowCount=\"TRUE\" IncludeIC=\"TRUE\" "
                           "IncludeServices=\"TRUE\" GroupingType=\"GroupBy\" GroupingBy=\"VATNumber\" NumberOfDecimals=\"0\"") +
           Ic("Unique", "BoxType=\"NrOfUniqueVATNumbers\" StartLine=\"1\" EndLine=\"-1\" OnlyShowCount=\"TRUE\" IncludeIC=\"TRUE\" "
                        "IncludeServices=\"TRUE\" NumberOfDecimals=\"0\"") +
           Ic("Country", "BoxType=\"FullCountryName\" StartLine=\"2\" EndLine=\"2\" IncludeIC=\"TRUE\"") +
           Ic("NoCountry", "BoxType=\"VATNumberNoCountry\" StartLine=\"1\" IncludeIC=\"TRUE\""));
  TECListing listing;
  listing.AddLine(laBE, Line("be.0123", 100.25));
  listing.AddLine(laBE, Line("BE0123", 50, iclltService));  // no IncludeServices on the single-line boxes
  listing.AddLine(laBE, Line("NL999", -20.5));
  declaration->SetICListing(&listing);
  // Lines 1 and 3 pass: the second of them is line 3, and lines remain after it in the model.
  EXPECT_EQ(Box("Second").Value, QStringLiteral("NL999"));
  EXPECT_EQ(declaration->DuplicatePage, 1);
  EXPECT_FALSE(declaration->OutOfLoop);
  EXPECT_TRUE(declaration->LineValuesDrawn);
  EXPECT_EQ(Box("Fourth").Value, QString());
  EXPECT_TRUE(declaration->OutOfLoop);
  const TBox sum = Box("Sum");
  EXPECT_TRUE(sum.Numeric);
  EXPECT_EQ(sum.Value, QStringLiteral("129.75"));
  EXPECT_EQ(Box("FirstTwo").Value, QStringLiteral("150.25"));
  // be.0123 and BE0123 are one customer; the VAT numbers are counted as written.
  EXPECT_EQ(Box("Customers").Value, QStringLiteral("2"));
  EXPECT_EQ(Box("Unique").Value, QStringLiteral("3"));
  EXPECT_EQ(declaration->VATNrCount, (QStringList{QStringLiteral("BE.0123"), QStringLiteral("BE0123"), QStringLiteral("NL999")}));
  EXPECT_EQ(Box("Country").Value, GetCountryName(laNL));
  EXPECT_EQ(Box("NoCountry").Value, QStringLiteral("0123"));

  TECListing empty;
  declaration->SetICListing(&empty);
  EXPECT_EQ(Box("Sum").Value, QStringLiteral("0"));
  EXPECT_EQ(Box("Second").Value, QString());
  EXPECT_TRUE(declaration->OutOfLoop);
}

TEST_F(LineSources, ECListingFieldsOfTheLine) {
  Load(QStringLiteral("Type=\"ICListing\" Country=\"BE\""),
       Ic("Type7", "BoxType=\"LineType\" StartLine=\"1\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" IncludeServices=\"TRUE\" "
                   "Parameter=\"A|B|C|D|E|F|G|H\"") +
           Ic("Type7b", "BoxType=\"LineType\" StartLine=\"2\" EndLine=\"2\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" IncludeServices=\"TRUE\" "
                        "Parameter=\"A|B|C|D|E|F|G|H\"") +
           Ic("Keyed", "BoxType=\"LineType\" StartLine=\"1\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" IncludeServices=\"TRUE\" "
                       "Parameter=\"_S=L|S/P=X|Y\" ListingLineTypeGroupingKey=\"1|3\"") +
           Ic("Quarter", "BoxType=\"CorrectionTrimester\" StartLine=\"1\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" "
                         "IncludeServices=\"TRUE\"") +
           Ic("EL", "BoxType=\"CountryEL\" StartLine=\"2\" EndLine=\"2\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" IncludeServices=\"TRUE\"") +
           Ic("Abs", "BoxType=\"Amount\" StartLine=\"2\" EndLine=\"2\" IncludeSales=\"TRUE\" IncludePurchases=\"TRUE\" IncludeServices=\"TRUE\" "
                     "AbsoluteValue=\"TRUE\" DecimalSeparator=\",\""));
  TECListing listing;
  auto sale = Line("DE1", 10, iclltService, icltSales);
  sale->CorrectionDate = EncodeDate(2023, 5, 17);
  listing.AddLine(laBE, std::move(sale));
  listing.AddLine(laBE, Line("GR094", -1234.5, iclltService, icltAcquisition));
  declaration->SetICListing(&listing);
  // Seven separators: a service line is item 2, plus 4 on an acquisition line.
  EXPECT_EQ(Box("Type7").Value, QStringLiteral("C"));
  EXPECT_EQ(Box("Type7b").Value, QStringLiteral("G"));
  EXPECT_EQ(Box("Keyed").Value, QStringLiteral("S"));
  EXPECT_EQ(Box("Quarter").Value, QStringLiteral("2"));
  EXPECT_EQ(Box("EL").Value, QStringLiteral("EL"));
  EXPECT_EQ(Box("Abs").Value, QStringLiteral("1234.5"));
}

TEST_F(LineSources, GeneralRoundingRoundsTheListingWhenItIsSet) {
  Load(QStringLiteral("Type=\"ICListing\" Country=\"BE\" GeneralRounding=\"0.5\""),
       Ic("A", "BoxType=\"Amount\" StartLine=\"1\" IncludeIC=\"TRUE\"") + Ic("B", "BoxType=\"Amount\" StartLine=\"2\" EndLine=\"2\" IncludeIC=\"TRUE\""));
  profile->SetCountry(laBE);
  TECListing listing;
  listing.AddLine(laBE, Line("BE1", 10.25));
  listing.AddLine(laBE, Line("BE2", 10.75));
  declaration->SetICListing(&listing);
  EXPECT_DOUBLE_EQ(listing.GetLine(laBE, 1)->Amount, 10.0);
  EXPECT_DOUBLE_EQ(listing.GetLine(laBE, 2)->Amount, 11.0);
  EXPECT_EQ(Box("A").Value, QStringLiteral("10.00"));
  // A listing set before the template is loaded stays as it is.
  TGenericFormDeclaration early(profile.get());
  TECListing other;
  other.AddLine(laBE, Line("BE1", 10.25));
  early.SetICListing(&other);
  early.SetGenericXMLFormFileName(declaration->GenericXMLFormFileName());
  EXPECT_DOUBLE_EQ(other.GetLine(laBE, 1)->Amount, 10.25);
}

TEST_F(LineSources, LocalAndReverseChargeListings) {
  const QString boxes =
      QStringLiteral("<FormBox ID=\"Count\"><LocalListingBoxContent BoxType=\"Amount\" StartLine=\"1\" EndLine=\"-1\" OnlyShowCount=\"TRUE\" "
                     "NumberOfDecimals=\"0\"/></FormBox>"
                     "<FormBox ID=\"Sum\"><LocalListingBoxContent BoxType=\"AmountVAT\" StartLine=\"1\" EndLine=\"-1\" OnlyShowSum=\"TRUE\"/></FormBox>"
                     "<FormBox ID=\"Country\"><LocalListingBoxContent BoxType=\"Country\" StartLine=\"1\"/></FormBox>"
                     "<FormBox ID=\"Type\"><LocalListingBoxContent BoxType=\"LineType\" StartLine=\"1\" IncludeSales=\"TRUE\" "
                     "IncludePurchases=\"TRUE\" Parameter=\"V|A\"/></FormBox>");
  Load(QStringLiteral("Type=\"LocalListing\" Country=\"ES\""), boxes);
  TLocalListing local;
  for (double amount : {3005.06, 3005.07, 9000.0}) {
    auto l = std::make_unique<TLocalListingLine>();
    l->VATNumberCustomer = QStringLiteral("ESB%1").arg(static_cast<int>(amount));
    l->AmountExclVAT = amount;
    l->AmountVAT = amount / 10;
    l->ListingLineType = amount > 5000 ? locPurchases : locSales;
    local.AddLine(laES, std::move(l));
  }
  declaration->SetLocalListing(&local);
  // On a Spanish listing a line of exactly 3005.06 is left out; purchases need IncludePurchases.
  EXPECT_EQ(Box("Count").Value, QStringLiteral("1"));
  EXPECT_EQ(Box("Sum").Value, QStringLiteral("300.51"));
  EXPECT_EQ(Box("Country").Value, QStringLiteral("ES"));
  EXPECT_EQ(Box("Type").Value, QStringLiteral("V"));

  Load(QStringLiteral("Type=\"LocalListingReverseCharge\" Country=\"NL\""), boxes);
  TReverseChargeListing reverse;
  auto r = std::make_unique<TReverseChargeListingLine>();
  r->VATNumber = QStringLiteral("NL123");
  r->Country = laDE;
  r->VATReversed = 21;
  reverse.AddLine(laNL, std::move(r));
  declaration->SetLocalListingReverseCharge(&reverse);
  EXPECT_EQ(Box("Country").Value, QStringLiteral("DE"));
  EXPECT_EQ(Box("Sum").Value, QStringLiteral("21.00"));
}

TEST_F(LineSources, IntrastatAndExtrastatReturns) {
  Load(QStringLiteral("Type=\"IntrastatFull\" Country=\"BE\""),
       QStringLiteral("<FormBox ID=\"Mass\"><IntrastatBoxContent BoxType=\"Quantity 1\" OnlyShowSum=\"TRUE\" NumberOfDecimals=\"2\"/></FormBox>"
                      "<FormBox ID=\"Lines\"><IntrastatBoxContent BoxType=\"Intrastat Code\" OnlyShowCount=\"TRUE\"/></FormBox>"
                      "<FormBox ID=\"Code\"><IntrastatBoxContent BoxType=\"Intrastat Code\" StartLine=\"2\"/></FormBox>"
                      "<FormBox ID=\"Value\"><IntrastatBoxContent BoxType=\"Statistical value 1\" StartLine=\"1\"/></FormBox>"
                      "<FormBox ID=\"Beyond\"><IntrastatBoxContent BoxType=\"Intrastat Code\" StartLine=\"3\"/></FormBox>"));
  TIntrastatReturn intrastat;
  for (const auto& [code, mass, value] : std::vector<std::tuple<const char*, double, double>>{{"73269098", 12.4, 0}, {"94036090", 7.7, 80.6}}) {
    auto l = std::make_unique<TIntrastatLine>();
    l->SetIntrastatCode(QLatin1String(code));
    l->Quantity1 = mass;
    l->StatisticalValue = value;
    intrastat.UnitTestingIntrastatSalesAppend(laBE, std::move(l));
  }
  declaration->SetIntrastatReturn(&intrastat);
  // The sum is written without decimals whatever the template says.
  const TBox mass = Box("Mass");
  EXPECT_TRUE(mass.Numeric);
  EXPECT_EQ(mass.Value, QStringLiteral("20"));
  EXPECT_EQ(Box("Lines").Value, QStringLiteral("2"));
  EXPECT_EQ(Box("Code").Value, QStringLiteral("94036090"));
  EXPECT_EQ(Box("Value").Value, QString());  // a zero stays empty without DrawWhenZero
  EXPECT_EQ(Box("Beyond").Value, QString());
  QString cached;
  declaration->GetRuleVariableValue(QStringLiteral("Mass"), cached, false);
  EXPECT_EQ(cached, QStringLiteral("20.000000"));

  Load(QStringLiteral("Type=\"ExtrastatFull\" Country=\"BE\""),
       QStringLiteral("<FormBox ID=\"Mass\"><ExtrastatBoxContent BoxType=\"sumofquantity1\" OnlyShowSum=\"TRUE\" NumberOfDecimals=\"1\"/></FormBox>"
                      "<FormBox ID=\"Code\"><ExtrastatBoxContent BoxType=\"CommodityCode\" StartLine=\"1\" TriggersNewPage=\"TRUE\"/></FormBox>"));
  TExtrastatReturn extrastat;
  for (double mass : {1.25, 2.5}) {
    auto l = std::make_unique<TExtrastatLineRecord>();
    l->SetField(efsCommodityCode, QStringLiteral("84713000"));
    l->SetField(efdSumOfQuantity1, mass);
    extrastat.Lines(laBE, et_Sales).push_back(std::move(l));
  }
  declaration->SetExtrastatReturn(&extrastat);
  declaration->DuplicatePage = 0;
  EXPECT_EQ(Box("Mass").Value, QStringLiteral("3.8"));
  EXPECT_EQ(Box("Code").Value, QStringLiteral("84713000"));
  EXPECT_EQ(declaration->DuplicatePage, 0);  // a single-line box walks no lines

  // A template of another type leaves the boxes empty.
  Load(QStringLiteral("Type=\"VATReturn\" Country=\"BE\""),
       QStringLiteral("<FormBox ID=\"Mass\"><ExtrastatBoxContent BoxType=\"sumofquantity1\" OnlyShowSum=\"TRUE\"/></FormBox>"));
  declaration->SetExtrastatReturn(&extrastat);
  EXPECT_EQ(Box("Mass").Value, QString());
}

// The rows of the official ledger: row i is the row list's i-th child node, and its cell is read
// by the column's place or its ID. A box over every row reads each row once: a comment in the
// middle of 1,000 or of 4,000 rows is passed as often (counted by a watchpoint of the processor).
TEST_F(LineSources, LedgerRowsAreReadInOneWalk) {
  Load(QStringLiteral("Type=\"OfficialLedger\" Country=\"BE\""),
       QStringLiteral("<FormBox ID=\"Third\"><OfficialLedgerBoxContent ColumnFieldsType=\"Text\" ColumnNumber=\"2\" "
                      "StartLine=\"3\" EndLine=\"-1\"/></FormBox>"
                      "<FormBox ID=\"ThirdByID\"><OfficialLedgerBoxContent ColumnFieldsType=\"Text\" ColumnID=\"B\" "
                      "StartLine=\"3\" EndLine=\"-1\"/></FormBox>"
                      "<FormBox ID=\"Sum\"><OfficialLedgerBoxContent ColumnFieldsType=\"Text\" ColumnNumber=\"2\" "
                      "OnlyShowSum=\"TRUE\" StartLine=\"1\" EndLine=\"-1\"/></FormBox>"));
  const auto ledger = [](int rows, int commentAt) {
    QString text = QStringLiteral("<Report><Data><LineData>");
    for (int i = 1; i <= rows; ++i) {
      if (i == commentAt) text += QStringLiteral("<!--mark-->");
      text += QStringLiteral("<Lines><Value>r%1</Value><Value ColumnID=\"B\">%1.5</Value></Lines>").arg(i);
    }
    return text + QStringLiteral("</LineData></Data></Report>");
  };
  declaration->SetOfficialLedgerXML(ledger(4, 0));
  EXPECT_EQ(Box("Third").Value, QStringLiteral("3.5"));
  EXPECT_EQ(Box("ThirdByID").Value, QStringLiteral("3.5"));
  EXPECT_EQ(Box("Sum").Value, QStringLiteral("12.00"));
  // A comment before the third row takes its place.
  declaration->SetOfficialLedgerXML(ledger(4, 3));
  EXPECT_EQ(Box("Third").Value, QString());
  EXPECT_EQ(Box("ThirdByID").Value, QString());
  EXPECT_EQ(declaration->FillFindings().size(), 2) << declaration->FillFindings().join(u'\n').toStdString();

  std::vector<long long> reads;
  for (const int rows : {1000, 4000}) {
    dovrin::test::TMarkedCommentReads counter("mark");
    declaration->SetOfficialLedgerXML(ledger(rows, rows / 2));
    const long long count = counter.Count([&] { Box("Sum"); });
    if (!counter.Reason().empty()) GTEST_SKIP() << counter.Reason();
    reads.push_back(count);
  }
  EXPECT_GT(reads[0], 0);
  EXPECT_EQ(reads[1], reads[0]) << "with 1,000 rows passed " << reads[0] << " times, with 4,000 " << reads[1];
}

}  // namespace
