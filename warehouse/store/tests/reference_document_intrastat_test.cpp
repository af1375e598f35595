// Intrastat values of an incoming detail taken over from the stored line it refers to.

#include "warehouse/store/reference_document_intrastat.h"

#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "tests/support/qt_printers.h"
#include "warehouse/store/tests/stored_rows_fixture.h"

#include <gtest/gtest.h>

namespace {

class ReferenceDocument : public store_test::StoredRows {
 protected:
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(11, QStringLiteral("REP2"));
  }
  // A stored document with Intrastat lines: code, description, mode, region and origin each.
  void Store(int company, const QString& invoice, std::vector<std::vector<const char*>> lines) {
    const int doc = AddDocument(company, invoice, EncodeDate(2014, 1, 10));
    Sql(QStringLiteral("INSERT INTO Intrastat ([Document ID], [Country Dispatch], [Country Arrival]) VALUES (%1, 'FR', "
                       "'BE')")
            .arg(doc));
    const int header = Last();
    for (const auto& l : lines)
      Sql(QStringLiteral("INSERT INTO [Intrastat Lines] ([Intrastat ID], [Intrastat Code], [Additional Description], [Mode "
                         "Of Transport], [Region Dispatch], [Country Origin]) VALUES (%1, '%2', '%3', %4, '%5', '%6')")
              .arg(header)
              .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[3]),
                   QLatin1String(l[4])));
  }
  void Load(const QString& detail) {
    document.LoadFromXMLString(QStringLiteral("<ReportingDocument><IntrastatReturn><IntrastatCountry>BE</IntrastatCountry>"
                                              "<IntrastatDetails>%1</IntrastatDetails></IntrastatReturn></ReportingDocument>")
                                   .arg(detail));
  }
  std::shared_ptr<IXMLIntrastatDetail> Detail() {
    return document.GetInterface()->IntrastatReturn()->Items(0)->IntrastatDetails()->Items(0);
  }
  bool Replace(int reporter = 10) {
    return TReferenceDocumentIntrastat(*m).ReplaceIntrastatDataFromReferenceDocument(Detail(), reporter, arrival, dispatch,
                                                                                     tags, before, after);
  }
  TReportingDocument document;
  QString arrival, dispatch;
  QStringList tags, before, after;
};

TEST_F(ReferenceDocument, TheReferencedLineReplacesTheDetailsValues) {
  Store(10, QStringLiteral("REF-1"), {{"84713000", "laptops", "3", "", "CN"}, {"85171200", "phones", "4", "7", "KR"}});
  Load(QStringLiteral("<IntrastatCode>85171200</IntrastatCode><ModeOfTransport>3</ModeOfTransport>"
                      "<CountryOrigin>kr</CountryOrigin><DataReferenceDocument>REF-1</DataReferenceDocument>"
                      "<DataReferenceDocumentLine>2</DataReferenceDocumentLine>"));
  ASSERT_TRUE(Replace());
  EXPECT_EQ(tags, (QStringList{"Additional Description", "Mode Of Transport", "Region Dispatch"}));
  EXPECT_EQ(before, (QStringList{"", "3", ""}));
  EXPECT_EQ(after, (QStringList{"phones", "4", "7"}));
  EXPECT_EQ(arrival, QStringLiteral("BE"));
  EXPECT_EQ(dispatch, QStringLiteral("FR"));
  const QString xml = Detail()->XML();
  // The created elements stand where the schema puts them; the origin differing only in case is
  // written, not listed.
  EXPECT_LT(xml.indexOf(QStringLiteral("<AdditionalDescription>phones")), xml.indexOf(QStringLiteral("<ModeOfTransport>")));
  EXPECT_LT(xml.indexOf(QStringLiteral("<ModeOfTransport>4")), xml.indexOf(QStringLiteral("<RegionDispatch>7")));
  EXPECT_LT(xml.indexOf(QStringLiteral("<RegionDispatch>7")), xml.indexOf(QStringLiteral("<CountryOrigin>KR")));
}

TEST_F(ReferenceDocument, IdenticalValuesGiveOneLine) {
  Store(10, QStringLiteral("REF-2"), {{"84713000", "laptops", "3", "", "CN"}});
  Load(QStringLiteral("<IntrastatCode>84713000</IntrastatCode><AdditionalDescription>laptops</AdditionalDescription>"
                      "<ModeOfTransport>3</ModeOfTransport><CountryOrigin>CN</CountryOrigin>"
                      "<DataReferenceDocument>REF-2</DataReferenceDocument>"));
  ASSERT_TRUE(Replace());
  const QString same = QStringLiteral("reference document found, but no values replaced - identical values");
  EXPECT_EQ(tags, QStringList{"IntrastatData"});
  EXPECT_EQ(before, QStringList{same});
  EXPECT_EQ(after, QStringList{same});
}

TEST_F(ReferenceDocument, NoStoredModeLeavesTheModeAndAnEmptyCodeEmptiesIt) {
  Store(10, QStringLiteral("REF-3"), {{"", "", "0", "", ""}});
  Load(QStringLiteral("<IntrastatCode>84713000</IntrastatCode><ModeOfTransport>3</ModeOfTransport>"
                      "<DataReferenceDocument>REF-3</DataReferenceDocument>"));
  ASSERT_TRUE(Replace());
  EXPECT_EQ(tags, QStringList{"IntrastatCode"});
  EXPECT_EQ(Detail()->IntrastatCode(), QString());
  EXPECT_EQ(Detail()->ModeOfTransport(), 3);
}

TEST_F(ReferenceDocument, OnlyTheReportersOwnStoredLinesCount) {
  Store(11, QStringLiteral("REF-4"), {{"11111111", "other company", "1", "", "US"}});
  Store(10, QStringLiteral("REF-4"), {{"22222222", "first", "1", "", "US"}});
  Store(10, QStringLiteral("REF-4"), {{"33333333", "second", "1", "", "US"}});
  const QString untouched = QStringLiteral("<IntrastatCode>9</IntrastatCode><DataReferenceDocument>REF-4</DataReferenceDocument>"
                                           "<DataReferenceDocumentLine>%1</DataReferenceDocumentLine>");
  // Two stored documents of the reporter count their lines together, in the order of the lines.
  Load(untouched.arg(2));
  ASSERT_TRUE(Replace());
  EXPECT_EQ(Detail()->IntrastatCode(), QStringLiteral("33333333"));
  Load(untouched.arg(3));
  EXPECT_FALSE(Replace());
  EXPECT_EQ(Detail()->IntrastatCode(), QStringLiteral("9"));
  EXPECT_TRUE(tags.isEmpty());
  // The other company's document serves that company only.
  Load(untouched.arg(1));
  ASSERT_TRUE(Replace(11));
  EXPECT_EQ(Detail()->IntrastatCode(), QStringLiteral("11111111"));
  Load(untouched.arg(1));
  EXPECT_FALSE(Replace(13));
  Load(untouched.arg(QStringLiteral("two")));
  EXPECT_THROW(Replace(), EConvertError);
  Load(QStringLiteral("<IntrastatCode>9</IntrastatCode><DataReferenceDocument>NONE</DataReferenceDocument>"));
  EXPECT_FALSE(Replace());
}

}  // namespace
