// Documents that arrive with their reporting elements: the SAP Intrastat extract accepted and
// completed, keeping everything it delivered; its Intrastat element kept or left out by
// the countries, the freight rule and the currency of the Intrastat country; refused extracts
// and their reconciliation entries; the debit or credit indication; and documents of other
// sources, which are only tidied.

#include "document_processing/autofill/pre_generated_reporting_elements.h"

#include "document_processing/autofill/tests/value_set_fixture.h"
#include "document_processing/validation/content_validation.h"
#include "document_processing/validation/general_validation.h"
#include "warehouse/store/document_store.h"

#include <QSqlQuery>

using namespace autofill_test;

namespace {

// The tests feed ready-made documents through the auto-fill pass and check what it keeps,
// completes, drops or refuses. An Intrastat value with its defaults describes goods going from BE
// to NL; a test changes the fields its case is about, IntrastatXml writes the element, and Sap
// puts it into a document marked as coming from ISTAT_SAP, with further facts given as references.
// After the pass the tests read the document, the log, the findings and the reconciliation table.
// Settings, log and table outlive a single document, so loops reset them or count on what is
// already there.
struct Intrastat {
  QString Dispatch = QStringLiteral("BE");
  QString Arrival = QStringLiteral("NL");
  QString Country = QStringLiteral("BE");
  QString Code = QStringLiteral("84713000");
  QString Weight = QStringLiteral("12");
  QString Units = QStringLiteral("3");
  QString Type = QStringLiteral("D");
};

QString IntrastatXml(const Intrastat& i) {
  // The element has no StatisticalValue and no TransactionType; the pass has to add both, and the
  // tests on their place rely on that. The numbered marks follow the arguments of arg, not the
  // order of the fields.
  return QStringLiteral("<IntrastatReturn><IntrastatCountry>%1</IntrastatCountry><ReportingType>%2</ReportingType>"
                        "<CountryDispatch>%3</CountryDispatch><CountryArrival>%4</CountryArrival><IntrastatDetails>"
                        "<IntrastatCode>%5</IntrastatCode><Quantity1>%6</Quantity1><Quantity2>%7</Quantity2>"
                        "<DetailValues><CommercialValue>100.00</CommercialValue></DetailValues></IntrastatDetails>"
                        "</IntrastatReturn>")
      .arg(i.Country, i.Type, i.Dispatch, i.Arrival, i.Code, i.Weight, i.Units);
}

// References as "Type=text" pairs.
QString References(const QStringList& refs) {
  QString xml;
  // Only the first = separates the type from the text, and blanks are kept, so "FIDocument= FI-9 "
  // delivers its text with a blank on either side.
  for (const QString& r : refs)
    xml += QStringLiteral("<AdditionalDocumentReference ReferenceType=\"%1\">%2</AdditionalDocumentReference>")
               .arg(r.section('=', 0, 0), r.section('=', 1));
  return xml;
}

class PreGenerated : public ValueSetTest {
 protected:
  using AutoFillFixture::Texts;
  // The source reference goes first among the references, and the given elements go in just before
  // the end tag of the root. The parent file 77 is set on the object and not in the XML, so a
  // document loaded again from its text needs it anew.
  std::unique_ptr<TReportingDocument> Sap(const QStringList& refs, const QString& elements,
                                          const QString& type = QStringLiteral("0")) {
    // The line as a delivering source completes it: auto-fill leaves such lines as they are.
    const LineFacts line("S21", "100.00", "21.00", "<ValueTaxableBasis>100.00</ValueTaxableBasis>");
    QString xml = DocumentXml(type, {line}, References(QStringList{"Source=ISTAT_SAP"} + refs));
    xml.replace("</ReportingDocument>", elements + "</ReportingDocument>");
    auto document = Load(xml);
    document->SetParentFileID(77);
    return document;
  }
  int Count(const TReportingDocument& document, const char* xpath) { return Texts(document, xpath).size(); }
  // Each stored entry becomes one text, in order of ID. The FI document comes back from the column
  // VATNumber, so "INV-1 FI-9 10 2024 2023 77" reads as Intrastat number, FI document, user, the
  // two fiscal years and the parent file.
  QStringList Dictionary() {
    QStringList rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    q.exec("SELECT IntrastatNumber, VATNumber, UserID, FiscalYear, FiscalYearLogistical, ParentFileID "
           "FROM IntrastatToVATReference ORDER BY ID");
    while (q.next())
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString()}
                  .join(' ');
    return rows;
  }
};

TEST_F(PreGenerated, AnAcceptedSAPExtractIsCompletedWithNothingLost) {
  // With this setting on, the InvoiceDate reference, 2024-02-10, is expected as the transaction
  // date below.
  settings.Set(rsIntrastatUseInvoiceDateOnSaleSide, "1");
  const QString listings =
      "<QuarterlySalesListing><QuarterlySalesListingCountry>BE</QuarterlySalesListingCountry><VATNumber>NL001"
      "</VATNumber><Amount>100</Amount><ListingLineType>1</ListingLineType></QuarterlySalesListing>"
      "<QuarterlySalesListing><QuarterlySalesListingCountry>BE</QuarterlySalesListingCountry><VATNumber>NL002"
      "</VATNumber><Amount>50</Amount><ListingLineType>4</ListingLineType></QuarterlySalesListing>";
  const QString box = "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>46</BoxName><BoxValue>100</BoxValue>"
                      "<BoxType>1</BoxType><DeclarationType>1</DeclarationType></VATReturn>";
  auto document = Sap({"MMIndication=1", "Triangulation=0", "GoodType=good", "InvoiceDate=2024-02-10",
                       "DebetCredit=C"},
                      box + IntrastatXml({}) + listings);
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_TRUE(document->SAPIntrastat);
  EXPECT_TRUE(Findings().empty());
  // Nothing is generated per line; the delivered elements stay, completed and tidied.
  EXPECT_TRUE(Texts(*document, "//Flow").isEmpty());
  EXPECT_EQ(Texts(*document, "//IntrastatReturn/CountryArrival"), QStringList{"NL"});
  EXPECT_EQ(Texts(*document, "//DetailValues/StatisticalValue"), QStringList{"100.00"});
  // Of the two delivered listings the one of line type 1 stays and the one of line type 4 is gone.
  EXPECT_EQ(Texts(*document, "//QuarterlySalesListing/VATNumber"), QStringList{"NL001"});
  EXPECT_EQ(Texts(*document, "//VATReturn/BoxName"), QStringList{"46"});
  EXPECT_EQ(Texts(*document, "//TransactionDate"), QStringList{"2024-02-10"});
  EXPECT_EQ(Texts(*document, "//InvoiceProperties/DocumentType"), QStringList{"2"});
  EXPECT_TRUE(log.lines.contains("IntrastatData - StatisticalValue node added based upon CommercialValue node."));
  EXPECT_EQ(log.lines.last(), "Reporting indication is included, no calculation based on VAT code.");
}

// Refused before with an empty reason: its Intrastat element has no transaction type.
TEST_F(PreGenerated, AnAcceptedSAPExtractIsValidatedAndStored) {
  // The program's validation before auto-fill.
  const TContentValidationSteps steps = ContentValidationSteps();
  InstallGeneralValidation();
  VATNumber(10, "BE0123456749", "BE", 0);
  // The test never calls Fill itself. With this setting on, ValidateContent runs the pass, and the
  // transaction type checked below is its work.
  settings.Set(rsAutoFillReporting, "1");
  const QString box = "<VATReturn><VATReturnCountry>BE</VATReturnCountry><BoxName>46</BoxName><BoxValue>100</BoxValue>"
                      "<BoxType>1</BoxType><DeclarationType>1</DeclarationType></VATReturn>";
  auto extract = Sap({"MMIndication=1"}, box + IntrastatXml({}));
  // The first document only serves as a source of XML. Its text is copied so that an invoice date
  // can be put in, and the copy is loaded as a new document.
  auto document = Load(QString(extract->OriginalXMLString()).replace(
      "</InvoiceNumber>", "</InvoiceNumber><InvoiceDate>2024-02-15</InvoiceDate>"));
  document->SetParentFileID(77);
  document->SetXMLFileName("sap-extract.xml");
  ASSERT_EQ(ValidateContent(*document, &log.log, nullptr, m.get()), kValidationValid) << Messages().join('|').toStdString();
  // The extract gives no transaction type: it is the standard one, as for a generated element.
  EXPECT_EQ(Texts(*document, "//IntrastatReturn/TransactionType"), QStringList{"11"});
  QString refusal;
  try {
    TDocumentStore(*m).StoreReportingDocument(document.get(), false, 0, EncodeDate(2024, 3, 1), false);
  } catch (const Exception& e) {
    refusal = e.Message();
  }
  EXPECT_EQ(refusal, QString());
  EXPECT_EQ(Messages(), QStringList());
  EXPECT_EQ(store_test::Count(*m, "Documents"), 1);
  // What the extract delivered is what the warehouse holds.
  EXPECT_EQ(store_test::Row(*m, "SELECT Country, [Box Name], [Box Value] FROM [VAT Returns]"),
            (QVariantList{"BE", "46", 100.0}));
  EXPECT_EQ(store_test::Row(*m, "SELECT Country, [Country Dispatch], [Country Arrival] FROM Intrastat"),
            (QVariantList{"BE", "BE", "NL"}));
  // Puts back the steps saved at the start; ValidateContent would otherwise go on using those
  // installed here.
  SetContentValidationSteps(steps);
}

TEST_F(PreGenerated, TheDeliveredIntrastatElementStaysOnlyForTradeBetweenTwoMemberStates) {
  struct Case {
    const char* name;
    Intrastat intrastat;
    bool ignoreSetting;
    bool kept;
    QString logLine;
  };
  Intrastat same, outside, freight, zero;
  same.Arrival = "BE";
  outside.Arrival = "CH";
  // Both variants have code 00000000 and no weight, and differ only in their units. One unit makes
  // it freight, which is left out although the setting is off; without a unit the element stays
  // unless the setting is on.
  freight.Code = zero.Code = "00000000";
  freight.Weight = zero.Weight = "0";
  freight.Units = "1";
  zero.Units = "0";
  const Case cases[] = {
      {"same country", same, false, false, "Country dispatch and country arrival are equal"},
      {"outside the union", outside, false, false, "Extrastat"},
      {"freight", freight, false, false, "Zero weight and intrastat code is 00000000. This is freight."},
      {"no weight, no unit", zero, false, true, QString()},
      {"no weight, no unit, ignored", zero, true, false,
       "Zero weight, zero unit and intrastat code is 00000000. This is ignored."},
      {"goods", {}, false, true, QString()},
  };
  for (const Case& c : cases) {
    // Set in every round, since the value of the last case would otherwise carry over. The log is
    // cleared for the same reason, so that contains finds only lines of this document.
    settings.Set(rsIgnoreIntrastatCode00000000WithZeroWeightAndUnit, c.ignoreSetting ? "1" : "0");
    log.lines.clear();
    auto document = Sap({}, IntrastatXml(c.intrastat));
    EXPECT_EQ(Fill(*document), kAutoFillGoOn) << c.name;
    EXPECT_EQ(Count(*document, "//IntrastatReturn"), c.kept ? 1 : 0) << c.name;
    if (!c.logLine.isEmpty()) {
      EXPECT_TRUE(log.lines.contains(c.logLine)) << c.name;
    }
  }
}

TEST_F(PreGenerated, TwoDeliveredIntrastatElementsAreOnlyTidied) {
  // Two elements between the same country would each be left out, were they judged.
  Intrastat same;
  same.Arrival = "BE";
  auto document = Sap({}, IntrastatXml(same) + IntrastatXml(same));
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Count(*document, "//IntrastatReturn"), 2);
  // Both elements still get their statistical value: with two of them the judging by countries
  // falls away, not the completing.
  EXPECT_EQ(Texts(*document, "//StatisticalValue"), (QStringList{"100.00", "100.00"}));
}

// The schema puts the statistical value between the commercial and the hire-work value.
TEST_F(PreGenerated, TheAddedStatisticalValueTakesItsPlaceInTheDetailValues) {
  // HireWorkValue gives the new value something to stand before. With CommercialValue alone, a
  // value simply added at the end would pass as well.
  const QString hireWork = "<CommercialValue>100.00</CommercialValue><HireWorkValue>5.00</HireWorkValue>";
  auto document = Sap({}, IntrastatXml({}).replace("<CommercialValue>100.00</CommercialValue>", hireWork));
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  const auto root = document->GetInterface();
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(root->OwnerDocument()->XML()));
  QStringList names;
  for (const TDomNode& child : dom.SelectSingleNode("//IntrastatDetails/DetailValues").ChildNodes())
    names << child.NodeName() + u'=' + child.Text();
  EXPECT_EQ(names, (QStringList{"CommercialValue=100.00", "StatisticalValue=100.00", "HireWorkValue=5.00"}));
}

TEST_F(PreGenerated, TheAddedTransactionTypeTakesItsPlaceInTheIntrastatLine) {
  auto document = Sap({}, IntrastatXml({}));
  ASSERT_EQ(Fill(*document), kAutoFillGoOn);
  TDomDocument dom;
  ASSERT_TRUE(dom.LoadXml(document->GetInterface()->OwnerDocument()->XML()));
  QStringList names;
  for (const TDomNode& child : dom.SelectSingleNode("//IntrastatReturn").ChildNodes()) names << child.NodeName();
  // IntrastatXml writes no TransactionType, and it is expected straight after ReportingType.
  // Comparing the whole list also shows that no other child was added or moved.
  EXPECT_EQ(names, (QStringList{"IntrastatCountry", "ReportingType", "TransactionType", "CountryDispatch",
                                "CountryArrival", "IntrastatDetails"}));
}

TEST_F(PreGenerated, RefusedExtractsStopAndMaterialMovementsGiveAReconciliationEntry) {
  // An empty logLine or dictionary means that the case does not check it, not that nothing was
  // logged or stored.
  struct Case {
    const char* name;
    QStringList refs;
    int result;
    QString logLine;
    QStringList dictionary;
  };
  const QString entry = "INV-1 FI-9 10 2024 2023 77";
  // The order of the cases matters, because the reconciliation table is not emptied between them.
  // MMIndication 2 and 3 both mark a movement. The first case stores its entry with the blanks
  // around FI-9 removed; the second brings the same one and the third has no FI document, so the
  // table still holds one row. FI-8 adds a second row, and as it comes without
  // FiscalYearLogistical, its fiscal year 2024 fills both columns. The last cases show that a
  // reporting country may be a code or a name.
  const Case cases[] = {
      {"movement with its FI document",
       {"MMIndication=2", "FIDocument= FI-9 ", "FiscalYear=2024", "FiscalYearLogistical=2023"},
       kAutoFillStop, "SAP reconciliation dictionnary element.", {entry}},
      {"the same entry is not stored twice",
       {"MMIndication=3", "FIDocument=FI-9", "FiscalYear=2024", "FiscalYearLogistical=2023"},
       kAutoFillStop, "SAP reconciliation dictionnary element.", {entry}},
      {"movement without FI document", {"MMIndication=2", "FiscalYear=2024"}, kAutoFillStop,
       "SAP reconciliation dictionnary element.", {entry}},
      {"triangulation", {"Triangulation=1"}, kAutoFillStop, "Triangulation Documents are not processed.", {entry}},
      {"movement wins over triangulation", {"MMIndication=3", "Triangulation=1", "FIDocument=FI-8", "FiscalYear=2024"},
       kAutoFillStop, "SAP reconciliation dictionnary element.", {entry, "INV-1 FI-8 10 2024 2024 77"}},
      {"services", {"GoodType=Service"}, kAutoFillStop, "Services are not processed.", {}},
      {"reporting country outside the union", {"ReportingCountry=CH"}, kAutoFillStop,
       "Line ignored - Haas rule: ReportingCountry is not a member state.", {}},
      {"reporting country named outside the union", {"ReportingCountry=Switzerland"}, kAutoFillStop,
       "Line ignored - Haas rule: ReportingCountry is not a member state.", {}},
      {"reporting country named in the union", {"ReportingCountry=Belgium"}, kAutoFillGoOn, QString(), {}},
  };
  for (const Case& c : cases) {
    log.lines.clear();
    auto document = Sap(c.refs, IntrastatXml({}));
    EXPECT_EQ(Fill(*document), c.result) << c.name;
    if (!c.logLine.isEmpty()) {
      EXPECT_TRUE(log.lines.contains(c.logLine)) << c.name;
    }
    if (!c.dictionary.isEmpty()) {
      EXPECT_EQ(Dictionary(), c.dictionary) << c.name;
    }
    // The tidying runs for refused documents too.
    EXPECT_EQ(log.lines.last(), "Reporting indication is included, no calculation based on VAT code.") << c.name;
  }
}

TEST_F(PreGenerated, TheMemberStateRuleAppliesOnlyUnderItsSetting) {
  // The refused cases above leave this setting alone and CH is refused there, so the rule is on by
  // default in the fixture. Here the same extract goes through and keeps its element.
  settings.Set(rsIntrastatReportingCountryMustBeMemberState, "0");
  auto document = Sap({"ReportingCountry=CH"}, IntrastatXml({}));
  EXPECT_EQ(Fill(*document), kAutoFillGoOn);
  EXPECT_EQ(Count(*document, "//IntrastatReturn"), 1);
}

TEST_F(PreGenerated, TheDebitOrCreditIndicationTurnsInvoicesIntoCreditNotes) {
  // C turns only a sale invoice, 0 to 2, and H only a purchase invoice, 1 to 3. The other pairs,
  // such as C with type 1, leave the type as it is, and so does a document that is already a
  // credit note.
  const struct {
    const char* indication;
    const char* type;
    const char* after;
  } cases[] = {{"C", "0", "2"}, {"C", "1", "1"}, {"H", "1", "3"}, {"H", "0", "0"}, {"C", "3", "3"}};
  for (const auto& c : cases) {
    auto document = Sap({QStringLiteral("DebetCredit=%1").arg(c.indication)}, IntrastatXml({}), c.type);
    EXPECT_EQ(Fill(*document), kAutoFillGoOn) << c.indication << c.type;
    EXPECT_EQ(Texts(*document, "//InvoiceProperties/DocumentType"), QStringList{c.after}) << c.indication << c.type;
  }
  EXPECT_TRUE(Findings().empty());
  // A type outside 0 to 3 gives a finding but does not stop the pass. The count of one relies on
  // the check just before, that the cases left no findings.
  auto wrong = Sap({"DebetCredit=H"}, IntrastatXml({}), "7");
  EXPECT_EQ(Fill(*wrong), kAutoFillGoOn);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].ErrorID, ErrorTypeToName(etDOCTYPE));
  EXPECT_EQ(Findings()[0].TagValue, "7");
  EXPECT_EQ(Findings()[0].Message, "For intrastat, DocumentType must be 0, 1, 2 or 3.");
}

TEST_F(PreGenerated, TheIntrastatCountrysCurrencyComesFirstOrTheDocumentFails) {
  Intrastat polish;
  polish.Country = polish.Dispatch = "PL";
  // This run has to come before the rate is added. The document starts with EUR, and without a
  // rate to PLN the pass can only report it: the finding names EUR as the value found and PLN as
  // the one needed.
  auto failed = Sap({}, IntrastatXml(polish));
  EXPECT_EQ(Fill(*failed), kAutoFillGoOn);
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_EQ(Findings()[0].ErrorID, ErrorTypeToName(etINTRACURR));
  EXPECT_EQ(Findings()[0].TagValue, "EUR");
  EXPECT_EQ(Findings()[0].Message, "Currency: First currency must be PLN, because intrastat is needed in PL.");
  EXPECT_EQ(Findings()[0].ShortMessage, "First currency must be PLN, because intrastat is needed in PL.");
  // The pass ended at once: the bound document is the one that was loaded.
  EXPECT_TRUE(Texts(*failed, "//StatisticalValue").isEmpty());

  Rate("EUR", "PLN", EncodeDate(2024, 1, 1), 4.5);
  auto converted = Sap({}, IntrastatXml(polish));
  EXPECT_EQ(Fill(*converted), kAutoFillGoOn);
  EXPECT_EQ(Texts(*converted, "//InvoiceValues/Currency"), (QStringList{"PLN", "EUR"}));
  EXPECT_EQ(Count(*converted, "//IntrastatReturn"), 1);
}

TEST_F(PreGenerated, OtherSourcesAreOnlyTidiedAndOtherElementsDoNotTakeThisRoad) {
  QString xml = DocumentXml("0", {{"S21"}});
  xml.replace("</ReportingDocument>", IntrastatXml({}) + "</ReportingDocument>");
  // Dispatch and arrival are now both BE, for which an SAP extract loses the element. This
  // document does not come from ISTAT_SAP, so the element stays and only gets its statistical
  // value.
  auto delivered = Load(xml.replace("<CountryArrival>NL", "<CountryArrival>BE"));
  EXPECT_EQ(Fill(*delivered), kAutoFillGoOn);
  EXPECT_FALSE(delivered->SAPIntrastat);
  EXPECT_EQ(Texts(*delivered, "//StatisticalValue"), QStringList{"100.00"});
  EXPECT_EQ(Count(*delivered, "//IntrastatReturn"), 1);

  // The combination gives the pass something to generate for code S21. A MossReturn alone does not
  // mark a document as arriving with its reporting elements, so the line is worked out from its
  // VAT code and gets its Flow.
  Combination(1, 10, "S21", "BE", 101, 2);
  QString moss = DocumentXml("0", {{"S21"}});
  moss.replace("</ReportingDocument>", "<MossReturn><MOSSReturnCountry>BE</MOSSReturnCountry></MossReturn>"
                                       "</ReportingDocument>");
  auto generated = Load(moss);
  EXPECT_EQ(Fill(*generated), kAutoFillGoOn);
  EXPECT_EQ(Texts(*generated, "//InvoiceLines/Flow"), QStringList{"OUT"});
}

}  // namespace
