// The smaller document checks: Italian EC-listing service codes, fiscal-unit tax codes, the
// payment method of clearing information, taxable amounts counted as VAT, low-value limits and
// Intrastat data taken over from a referenced stored line.

#include "document_processing/validation/further_document_checks.h"

#include "platform/exception.h"
#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/tests/validation_test_support.h"
#include "tests/support/qt_printers.h"
#include "vat_returns/engine/reporting_combination.h"
#include "warehouse/store/tests/stored_rows_fixture.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

namespace {

class FurtherChecks : public store_test::StoredRows {
 protected:
  // PARENT holds DIVA and DIVB as its divisions, so those two belong to one group. OTHER is a
  // stored company outside that group, and REP1 is the reporter of the stored document in the
  // Intrastat test.
  void SetUp() override {
    StoredRows::SetUp();
    AddCompany(10, QStringLiteral("REP1"));
    AddCompany(20, QStringLiteral("PARENT"));
    AddCompany(21, QStringLiteral("DIVA"));
    AddCompany(22, QStringLiteral("DIVB"));
    AddCompany(30, QStringLiteral("OTHER"));
    Sql(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (20, 21)"));
    Sql(QStringLiteral("INSERT INTO CompanyCombinations (CompID, DivID) VALUES (20, 22)"));
  }
  // Each call makes a new document, so flags such as ErrorsInValidation start afresh. The log
  // tables are not touched, and messages of earlier loads remain until a test deletes them.
  void Load(const QString& xml) {
    doc = std::make_unique<TReportingDocument>();
    doc->SetXMLFileName(QStringLiteral("doc.xml"));
    doc->LoadFromXMLString(xml);
    doc->SetRunDataModule(m.get());
  }
  QStringList Messages() { return validation_test::ErrorMessages(*m); }
  store_test::EngineParts parts;
  validation_test::RunLog run;
  std::unique_ptr<TReportingDocument> doc;
};

// The four lines differ in one respect each. Item 0 is Italian with line type 2 and needs no code,
// item 1 has type 3 without a code and raises, item 2 has type 4 with a code, and item 3 is like
// item 1 but for FR.
TEST_F(FurtherChecks, ItalianServiceLinesNeedAServiceCode) {
  settings.Set(rsCheckintrastatservicecode, QStringLiteral("1"));
  Load(QStringLiteral("<ReportingDocument><QuarterlySalesListing><QuarterlySalesListingCountry>IT</QuarterlySalesListingCountry>"
                      "<ListingLineType>2</ListingLineType></QuarterlySalesListing><QuarterlySalesListing>"
                      "<QuarterlySalesListingCountry>IT</QuarterlySalesListingCountry><ListingLineType>3</ListingLineType>"
                      "</QuarterlySalesListing><QuarterlySalesListing><QuarterlySalesListingCountry>IT</QuarterlySalesListingCountry>"
                      "<ListingLineType>4</ListingLineType><ServiceCode>1</ServiceCode></QuarterlySalesListing>"
                      "<QuarterlySalesListing><QuarterlySalesListingCountry>FR</QuarterlySalesListingCountry>"
                      "<ListingLineType>3</ListingLineType></QuarterlySalesListing></ReportingDocument>"));
  const auto lines = doc->GetInterface()->QuarterlySalesListing();
  EXPECT_NO_THROW(ValidateQuarterlySalesListing(*doc, &run.log, lines->Items(0), m.get()));
  EXPECT_THROW(ValidateQuarterlySalesListing(*doc, &run.log, lines->Items(1), m.get()), Exception);
  EXPECT_NO_THROW(ValidateQuarterlySalesListing(*doc, &run.log, lines->Items(2), m.get()));
  EXPECT_NO_THROW(ValidateQuarterlySalesListing(*doc, &run.log, lines->Items(3), m.get()));
  // The same item 1 that raised before now passes, so the setting alone decides whether the check
  // runs.
  settings.Set(rsCheckintrastatservicecode, QStringLiteral("0"));
  EXPECT_NO_THROW(ValidateQuarterlySalesListing(*doc, &run.log, lines->Items(1), m.get()));
}

// The check works in both directions: a fiscal-unit code outside a group is always reported here,
// while a normal code inside a group is reported only once the setting is on.
TEST_F(FurtherChecks, FiscalUnitTaxCodes) {
  TReportingCombination unit;
  unit.SetVATCode(QStringLiteral("FU"));
  unit.SetVATCodeForVATUnit(1);
  unit.SetCountry(laBE);
  TReportingCombination normal;
  normal.SetVATCode(QStringLiteral("N"));
  normal.SetCountry(laES);
  // Empties the log first, so each result holds the messages of one call only. It also replaces
  // doc, which matters for whatever is read from doc after the last call.
  auto check = [&](const char* supplier, const char* customer, const TReportingCombination& c, const char* invoice) {
    Sql(QStringLiteral("DELETE FROM [Error Log]"));
    Load(QStringLiteral("<ReportingDocument><InvoiceProperties><InvoiceNumber>%1</InvoiceNumber><SupplierID>%2</SupplierID>"
                        "<CustomerID>%3</CustomerID></InvoiceProperties></ReportingDocument>")
             .arg(QLatin1String(invoice), QLatin1String(supplier), QLatin1String(customer)));
    // The check takes the document and a DOM of the same content. The DOM is parsed from the XML
    // of the loaded document, so both show the same supplier and customer.
    TDomDocument dom;
    dom.LoadXml(doc->GetInterface()->XML());
    CheckFiscalUnitTaxCode(*doc, c, dom, *m, EncodeDate(2021, 1, 1), &run.log);
    return Messages();
  };
  const QString foreign = QStringLiteral(
      "A tax code for a fiscal unit is used, while supplier and customer don't belong to the samen company combination.");
  // DIVA and DIVB are both divisions of company 20. The next two calls fail in different ways:
  // OTHER exists but is in no combination, and UNKNOWN has no company row at all.
  EXPECT_EQ(check("DIVA", "DIVB", unit, "I1"), QStringList());
  EXPECT_EQ(check("DIVA", "OTHER", unit, "I1"), QStringList{foreign});
  EXPECT_EQ(check("DIVA", "UNKNOWN", unit, "I1"), QStringList{foreign});
  EXPECT_EQ(check("DIVA", "DIVB", normal, "I1"), QStringList());
  // Only now is the pair DIVA and DIVB reported for the normal code, which gave nothing one line
  // earlier. The pipe in I|1 adds a second message, for a combination whose country is Spain.
  settings.Set(rsWarnForNonFiscalUnitCodeInGroup, QStringLiteral("1"));
  EXPECT_EQ(check("DIVA", "DIVB", normal, "I|1"),
            (QStringList{"Supplier and customer are in the same group, but the tax code isn't setup for a fiscal unit.",
                         "Using a vertical pipe in the invoice numbers may lead to errors (Modelo 340)."}));
  // This doc is the one loaded by the last check call, the one with two messages, and neither of
  // them marks the document as having errors.
  EXPECT_FALSE(doc->ErrorsInValidation);  // warnings only
}

// A method of 0 counts as none, so the Spanish document with that attribute is refused. Germany
// needs no method. Once a default is configured, a Spanish document without any reference passes
// and is given one.
TEST_F(FurtherChecks, ClearingInformationNeedsAPaymentMethodInSpain) {
  auto load = [&](const char* country, const char* reference) {
    Load(QStringLiteral("<ReportingDocument><InvoiceProperties>%2<InvoiceLines><CountryMainTransaction>%1"
                        "</CountryMainTransaction></InvoiceLines></InvoiceProperties></ReportingDocument>")
             .arg(QLatin1String(country), QLatin1String(reference)));
    // The original text is set from the loaded XML so that the test can check afterwards that a
    // refused document still has its 0 there.
    doc->SetOriginalXMLString(doc->GetInterface()->XML());
  };
  TDomDocument dom;
  load("ES", "<AdditionalDocumentReference ClearingDocumentPayementMethod=\"0\"/>");
  // The DOM has to be parsed again after every load, because it does not follow the document.
  dom.LoadXml(doc->GetInterface()->XML());
  EXPECT_FALSE(ClearingInfoValidation(*doc, &run.log, &dom, 0));
  EXPECT_EQ(Messages(), QStringList{"A payment method is needed in ES when clearing info is used."});
  EXPECT_TRUE(doc->OriginalXMLString().contains(QStringLiteral("ClearingDocumentPayementMethod=\"0\"")));
  load("DE", "");
  dom.LoadXml(doc->GetInterface()->XML());
  EXPECT_TRUE(ClearingInfoValidation(*doc, &run.log, &dom, 0));
  settings.Set(rsClearingDocumentDefaultPaymentMethod, QStringLiteral("2"));
  load("ES", "");
  dom.LoadXml(doc->GetInterface()->XML());
  EXPECT_TRUE(ClearingInfoValidation(*doc, &run.log, &dom, 0));
  // The loaded document had no AdditionalDocumentReference, so both the element and its attribute
  // of 2 were added to the DOM by the call.
  EXPECT_EQ(dom.AsNode()
                .SelectSingleNode(QStringLiteral("/ReportingDocument/InvoiceProperties/AdditionalDocumentReference"))
                .GetAttribute(QStringLiteral("ClearingDocumentPayementMethod")),
            QStringLiteral("2"));
  // The document has a single InvoiceProperties. With 0 as the last argument the call just passed,
  // while 1 raises, as does a null DOM.
  EXPECT_THROW(ClearingInfoValidation(*doc, &run.log, &dom, 1), Exception);
  EXPECT_THROW(ClearingInfoValidation(*doc, &run.log, nullptr, 0), Exception);
}

// Amounts move by position: the ValueExclVAT of 50 and 60 become 0, and the two ValueVAT become 50
// and 60. The single ValueDeductibleVAT takes the first amount, 50, and the taxable basis is set
// to 0.
TEST_F(FurtherChecks, TaxableAmountsCountedAsVAT) {
  TReportingCombination revision;
  revision.SetRevisionVATCodeTaxBConvertedToVAT(1);
  TDomDocument dom;
  dom.LoadXml(QStringLiteral("<InvoiceLines><ValueExclVAT>50</ValueExclVAT><ValueExclVAT>60</ValueExclVAT>"
                             "<ValueTaxableBasis>50</ValueTaxableBasis><ValueVAT>0</ValueVAT><ValueVAT>0</ValueVAT>"
                             "<ValueDeductibleVAT>0</ValueDeductibleVAT></InvoiceLines>"));
  // The amounts are in a separate DOM, so an empty document is enough here.
  Load(QStringLiteral("<ReportingDocument/>"));
  ApplyTaxBaseConvertedToVAT(*doc, &run.log, dom.DocumentElement(), &revision);
  EXPECT_EQ(dom.DocumentElement().Xml(),
            QStringLiteral("<InvoiceLines><ValueExclVAT>0</ValueExclVAT><ValueExclVAT>0</ValueExclVAT><ValueTaxableBasis>0"
                           "</ValueTaxableBasis><ValueVAT>50.000000</ValueVAT><ValueVAT>60.000000</ValueVAT>"
                           "<ValueDeductibleVAT>50.000000</ValueDeductibleVAT></InvoiceLines>"));
  // With VAT and no deductible share yet, the VAT becomes deductible.
  dom.LoadXml(QStringLiteral("<InvoiceLines><ValueExclVAT>100</ValueExclVAT><ValueVAT>21</ValueVAT>"
                             "<ValueDeductibleVAT>0</ValueDeductibleVAT></InvoiceLines>"));
  // Here ValueVAT is already 21, so the deductible part is taken from it and not from the 100 of
  // ValueExclVAT.
  ApplyTaxBaseConvertedToVAT(*doc, &run.log, dom.DocumentElement(), &revision);
  EXPECT_TRUE(dom.DocumentElement().Xml().contains(QStringLiteral("<ValueDeductibleVAT>21.000000</ValueDeductibleVAT>")));
  TReportingCombination plain;
  dom.LoadXml(QStringLiteral("<InvoiceLines><ValueExclVAT>50</ValueExclVAT><ValueVAT>0</ValueVAT></InvoiceLines>"));
  // A combination without the revision flag leaves the amounts as they are, so 50 keeps its plain
  // form without decimals.
  ApplyTaxBaseConvertedToVAT(*doc, &run.log, dom.DocumentElement(), &plain);
  EXPECT_TRUE(dom.DocumentElement().Xml().contains(QStringLiteral("<ValueExclVAT>50</ValueExclVAT>")));
}

TEST_F(FurtherChecks, LowValueThresholds) {
  EXPECT_EQ(GetLowValueThreshold(laGB, EncodeDate(2014, 1, 1)), 180.0);
  EXPECT_EQ(GetLowValueThreshold(laDE, EncodeDate(2014, 1, 1)), 200.0);
  EXPECT_EQ(GetLowValueThreshold(laSE, EncodeDate(2014, 1, 1)), 0.0);
  // Latvia paid in lats until 2014.
  EXPECT_EQ(GetLowValueThreshold(laLV, EncodeDate(2013, 6, 1)), 0.0);
  // The same country on the other side of the change: June 2013 gives 0 and June 2014 gives 200,
  // so the limit depends on the date as well as on the country.
  EXPECT_EQ(GetLowValueThreshold(laLV, EncodeDate(2014, 6, 1)), 200.0);
}

// The stored document belongs to company 10, which is REP1, the reporter of the new document. Its
// number REF-1 is what DataReferenceDocument names, and together these lead to the stored line.
TEST_F(FurtherChecks, IntrastatDataFromTheReferencedDocumentIsLoggedAsChanges) {
  const int stored = AddDocument(10, QStringLiteral("REF-1"), EncodeDate(2014, 1, 10));
  Sql(QStringLiteral("INSERT INTO Intrastat ([Document ID], [Country Dispatch], [Country Arrival]) VALUES (%1, 'FR', 'BE')")
          .arg(stored));
  // Last() has to be read straight after the Intrastat row is inserted, since its number links the
  // line to that row.
  Sql(QStringLiteral("INSERT INTO [Intrastat Lines] ([Intrastat ID], [Intrastat Code], [Country Origin]) VALUES (%1, "
                     "'84713000', 'CN')")
          .arg(Last()));
  // The code 1 is there to be replaced, and no country of origin is given, so both values can only
  // come from the stored line.
  Load(QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2014-02-01</TransactionDate>"
                      "<InvoiceProperties><InvoiceNumber>NEW-1</InvoiceNumber></InvoiceProperties><IntrastatReturn>"
                      "<IntrastatDetails><IntrastatCode>1</IntrastatCode><DataReferenceDocument>REF-1"
                      "</DataReferenceDocument></IntrastatDetails></IntrastatReturn></ReportingDocument>"));
  UseIntrastatDataFromReferenceDocument(*doc, m.get());
  EXPECT_EQ(doc->GetInterface()->IntrastatReturn()->Items(0)->IntrastatDetails()->Items(0)->IntrastatCode(),
            QStringLiteral("84713000"));
  // The entry is kept under the new invoice, NEW-1, and not under REF-1. The addition to the tag
  // name tells such a replacement from an ordinary correction of IntrastatCode.
  EXPECT_EQ(Count(QStringLiteral("Changes Log"), QStringLiteral("[Tag Name] = 'IntrastatCode (replaced by "
                                                                "DataReferenceDocument)' AND [Old Value] = '1' AND [New "
                                                                "Value] = '84713000' AND [Invoice Number] = 'NEW-1'")),
            1);
  EXPECT_EQ(Count(QStringLiteral("Changes Log")), 2);  // and the country of origin
}

}  // namespace
