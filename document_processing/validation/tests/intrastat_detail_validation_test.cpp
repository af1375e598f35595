// The checks and corrections of one Intrastat detail, with real goods codes, supplementary units
// and postcodes in the test's reference database.

#include "document_processing/validation/intrastat_detail_validation.h"

#include "document_processing/validation/tests/topic_validation_fixture.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

namespace validation_test {
namespace {

// A French dispatch of laptops that passes every check unless the test changes it; a null
// text leaves the element out.
struct DetailCase {
  // The same code goes into the IntrastatCountry element and, through CodeToCountry, into the
  // check's country argument, so the document and the argument cannot disagree.
  QString country = QStringLiteral("FR");
  QString date = QStringLiteral("2023-03-15");
  QString documentType = QStringLiteral("0");
  // The map is ordered by name, so Xml() writes these elements alphabetically, whatever the order
  // in which a test sets them.
  std::map<QString, QString> detail{{"IntrastatCode", "84713000"}, {"Quantity1", "12"},
                                    {"Unit1", "KG"},               {"Quantity2", "6"},
                                    {"Unit2", "p/st"},             {"ModeOfTransport", "3"},
                                    {"DeliveryConditions", "DAP"}, {"RegionDispatch", "75"}};
  // The two values stand outside the map because Xml() writes them one level deeper, inside
  // DetailValues. They are plain texts, so a test can give any sign or amount.
  QString commercialValue = QStringLiteral("5400");
  QString statisticalValue = QStringLiteral("5600");

  // A name that is not in the map yet is inserted with a null text, so a test can add an element
  // such as RegionArrival by assigning to it, and an entry that is never assigned stays out of the
  // XML.
  QString& operator[](const char* name) { return detail[QString::fromLatin1(name)]; }
  // The null text matters here: Xml() skips only null texts. An empty but non-null one, such as
  // QString::fromLatin1(""), still writes an empty element, which the check can treat differently
  // from a missing one.
  void Drop(const char* name) { detail[QString::fromLatin1(name)] = QString(); }

  // Builds the whole document around one detail. Texts are inserted without XML escaping, so a
  // test value must not contain characters such as < or &.
  QString Xml() const {
    QString fields;
    // Name and text are given to one arg() call, which replaces both markers in a single pass; a
    // percent sign and digit inside a text would not be taken for a marker.
    for (const auto& [name, text] : detail)
      if (!text.isNull()) fields += QStringLiteral("<%1>%2</%1>").arg(name, text);
    return QStringLiteral(
               "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>%1</TransactionDate>"
               "<InvoiceProperties><InvoiceNumber>I-5</InvoiceNumber><DocumentType>%2</DocumentType>"
               "<InvoiceValues><Currency>EUR</Currency></InvoiceValues></InvoiceProperties>"
               "<IntrastatReturn><IntrastatCountry>%3</IntrastatCountry><IntrastatDetails>%4"
               "<DetailValues><CommercialValue>%5</CommercialValue><StatisticalValue>%6</StatisticalValue>"
               "</DetailValues></IntrastatDetails></IntrastatReturn></ReportingDocument>")
        .arg(date, documentType, country, fields, commercialValue, statisticalValue);
  }
};

// Each test describes a document with DetailCase, runs it through Validate(), and then reads two
// kinds of result: the corrected document through Detail(), and the recorded findings and changes
// through Errors(), Findings() and Changes().
class IntrastatDetail : public TopicValidation {
 protected:
  void SetUp() override {
    TopicValidation::SetUp();
    // Codes and supplementary units of the combined nomenclature.
    AddCode("84713000", "p/st", "Portable automatic data-processing machines, weighing not more than 10 kg");
    AddCode("64041100", "pa", "Sports footwear with outer soles of rubber or plastics and uppers of textile materials");
    // A unit of "-" stands for a code that needs no supplementary unit. Tests on weights use this
    // code so that no Unit2 finding mixes with theirs.
    AddCode("09012100", "-", "Roasted coffee, not decaffeinated");
    AddCode("99500000", "-", "Goods below the low-value threshold");
    // This code ends on 2021-12-31 and the next begins on 2022-01-01. With the default transaction
    // date of 2023-03-15 only 85171300 is valid, which the conversion tests rely on.
    AddCode("85171200", "p/st", "Telephones for cellular networks", EncodeDate(2007, 1, 1), EncodeDate(2021, 12, 31));
    AddCode("85171300", "p/st", "Smartphones", EncodeDate(2022, 1, 1));
    // Belgian postcodes with the table's region numbers (Flanders 1, Brussels 2, Wallonia 3).
    RunOnReference(QStringLiteral("CREATE TABLE [ZIP Codes BE] ([ID] integer, [Name] varchar(250), [ZIP Code] "
                                  "varchar(10), [Region] varchar(10), [Region2] varchar(10))"));
    // Only these postcodes can be resolved to a Belgian region; 9999 is left out on purpose of the
    // test that expects an unresolved one.
    RunOnReference(QStringLiteral("INSERT INTO [ZIP Codes BE] ([ID], [ZIP Code], [Name], [Region]) VALUES "
                                  "(1, '1000', 'Brussel', '2'), (2, '9000', 'Gent', '1'), (3, '4000', 'Liège', '3')"));
  }

  // Loads the document and runs the detail check directly on it. Corrections are made in the
  // loaded document itself, so Detail() sees them afterwards. Exceptions from the check pass
  // through to the test, and findings recorded before the throw can still be read.
  void Validate(const DetailCase& c, TIntrastatReportType flow = it_Sales, TTransactionType type = tt11) {
    Load(c.Xml());
    // Only the first IntrastatReturn is looked at, which suffices because DetailCase writes
    // exactly one return with one IntrastatDetails.
    const auto detail = doc.GetInterface()->IntrastatReturn()->Items(0)->FindChildNode(QStringLiteral("IntrastatDetails"));
    ValidateIntrastatDetails(doc, CodeToCountry(c.country), &run.log, detail, flow, type, m.get(), cuEUR,
                             cuNoCurrency, cuNoCurrency, 1);
  }
  QString Detail(const char* element) {
    return Bound((QStringLiteral("//IntrastatDetails/") + QLatin1String(element)).toUtf8().constData());
  }
  // Needed between two runs in one test, since the logs would otherwise add up. Settings and
  // reference rows are not touched: a setting made for one case still holds for the following ones
  // until the test sets it again.
  void Reset() {
    Exec("DELETE FROM [Error Log]");
    Exec("DELETE FROM [Changes Log]");
    run.lines.clear();
    buffer.Clear();
  }
};

TEST_F(IntrastatDetail, AValidDetailHasNoFindingAndNoChange) {
  Validate(DetailCase{});
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Detail("IntrastatCode"), QStringLiteral("84713000"));
}

// Without the program's schema a missing unit of weight cannot be placed in the detail: the
// check stops with the error naming the file and logs no change.
TEST_F(IntrastatDetail, WithoutTheSchemaNoChangeIsLogged) {
  // The schema has to be gone before Validate() runs; the returned name is the one the error
  // message must quote.
  const QString schema = WithoutSchema();
  DetailCase c;
  c.Drop("Unit1");
  QString raised;
  // The message is kept for a comparison after the block. If nothing is thrown, it stays empty and
  // the comparison fails.
  try {
    Validate(c);
  } catch (const Exception& e) {
    raised = e.Message();
  }
  EXPECT_EQ(raised, QStringLiteral("The reporting-document schema \"%1\" does not exist").arg(schema));
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Detail("Unit1"), QStringLiteral("<none>"));
}

TEST_F(IntrastatDetail, AnUnknownGoodsCodeIsRecordedAndItsUnitsAreNotChecked) {
  DetailCase c;
  c["IntrastatCode"] = QStringLiteral("84719999");
  // For a known code such as 84713000 a missing Unit2 would be filled in with a warning. Here the
  // single finding about the code, and Unit2 still missing, show that the unit step was not
  // reached.
  c.Drop("Unit2");
  Validate(c);
  EXPECT_EQ(Errors(), QStringList{"INTRACODE: Intrastat Details Validation - Invalid value (84719999) for tag: "
                                  "IntrastatCode - Exception: Invalid intrastat code."});
  EXPECT_EQ(Detail("Unit2"), QStringLiteral("<none>"));
}

TEST_F(IntrastatDetail, AReplacedCodeFollowsTheConversionTable) {
  // Smartphones got a code of their own in 2022; the step between is made up for the chain.
  AddConversion("85171200", "85171290", EncodeDate(2023, 1, 1));
  AddConversion("85171290", "85171300", EncodeDate(2023, 1, 1));
  DetailCase c;
  // The conversion table holds 85171200 without dots, so the separators must be dropped before the
  // lookup for the chain to start at all.
  c["IntrastatCode"] = QStringLiteral("8517.12.00");
  Validate(c);
  EXPECT_EQ(Detail("IntrastatCode"), QStringLiteral("85171300"));
  // Every step of the chain gives its own warning, but each names the text as it first stood in
  // the document, not the code of the step before. The same holds for the old value in the changes
  // log.
  EXPECT_EQ(Errors(), (QStringList{"INTRACODE warning: IntrastatCode changed from 8517.12.00 to 85171290",
                                   "INTRACODE warning: IntrastatCode changed from 8517.12.00 to 85171300"}));
  ASSERT_EQ(Changes().size(), 2u);
  EXPECT_EQ(Changes()[1].Old + QLatin1Char('>') + Changes()[1].New, QStringLiteral("8517.12.00>85171300"));
}

TEST_F(IntrastatDetail, ACycleInTheConversionTableEnds) {
  AddConversion("85171200", "85171290", EncodeDate(2023, 1, 1));
  // This row closes the loop: from 85171200 the walk goes to 85171290, whose successor is the
  // starting code. It therefore ends on 85171290, which has no row among the goods codes and is
  // reported as invalid.
  AddConversion("85171290", "85171200", EncodeDate(2023, 1, 1));
  DetailCase c;
  c["IntrastatCode"] = QStringLiteral("85171200");
  Validate(c);
  // The walk stops before it would meet the first code again.
  EXPECT_EQ(Errors(), (QStringList{"INTRACODE warning: IntrastatCode changed from 85171200 to 85171290",
                                   "INTRACODE: Intrastat Details Validation - Invalid value (85171290) for tag: "
                                   "IntrastatCode - Exception: Invalid intrastat code."}));
}

TEST_F(IntrastatDetail, ACodeWrittenWithSeparatorsIsRewritten) {
  DetailCase c;
  // Stripped of its dots this is a valid code and needs no conversion, yet the rewriting alone is
  // recorded as a warning because the text in the document changes.
  c["IntrastatCode"] = QStringLiteral("8471.30.00");
  Validate(c);
  EXPECT_EQ(Detail("IntrastatCode"), QStringLiteral("84713000"));
  EXPECT_EQ(Errors(), QStringList{"INTRACODE warning: IntrastatCode changed from 8471.30.00 to 84713000"});
}

TEST_F(IntrastatDetail, SupplementaryUnits) {
  struct Case {
    const char* name;
    const char* code;
    const char* unit2;  // null: no Unit2 element
    // Null leaves the Quantity2 element out, as for unit2.
    const char* quantity2;
    QStringList errors;
    const char* unitAfter;
  };
  // The cases differ in how far a wrong unit is corrected. ST is another spelling of p/st and is
  // replaced without a finding, p/st is turned into pa with a warning, and litres cannot stand for
  // pieces, so the unit stays as given and an error is recorded. The coffee case must remain last,
  // because the check after the loop reads the document it leaves behind.
  const Case cases[] = {
      {"required unit missing", "84713000", nullptr, "6",
       {"UNIT2 warning: Unit2 was blank, and has been changed to the required supplementary unit (p/st) for "
        "IntrastatCode 84713000"},
       "p/st"},
      {"required unit and its quantity missing", "84713000", nullptr, nullptr,
       {"UNIT2 warning: Unit2 was blank, and has been changed to the required supplementary unit (p/st) for "
        "IntrastatCode 84713000",
        "QUANT2MIS: Quantity2 is missing, and it is needed because of the required supplementary unit: p/st"},
       "p/st"},
      {"pieces written ST", "84713000", "ST", "6", {}, "p/st"},
      {"pieces for pairs", "64041100", "p/st", "6",
       {"UNIT2 warning: Converted delivered unit p/st to pa (pairs) for IntrastatCode 64041100"}, "pa"},
      {"litres for pieces", "84713000", "l", "6", {"UNIT2: Unit 2 should be p/st for IntrastatCode 84713000"}, "l"},
      {"no unit required", "09012100", "p/st", "6", {}, ""},
  };
  for (const Case& k : cases) {
    Reset();
    DetailCase c;
    c["IntrastatCode"] = QString::fromLatin1(k.code);
    // A null assigned here has the same effect as Drop().
    c["Unit2"] = k.unit2 ? QString::fromLatin1(k.unit2) : QString();
    c["Quantity2"] = k.quantity2 ? QString::fromLatin1(k.quantity2) : QString();
    Validate(c);
    EXPECT_EQ(Errors(), k.errors) << k.name;
    EXPECT_EQ(Detail("Unit2"), QString::fromLatin1(k.unitAfter)) << k.name;
  }
  EXPECT_EQ(Detail("Quantity2"), QString());  // no unit required: its quantity is emptied too
}

TEST_F(IntrastatDetail, WeightsAndTheirUnits) {
  struct Case {
    const char* name;
    const char* quantity1;
    const char* unit1;
    QStringList errors;
    const char* quantityAfter;
    // The default serves the cases that convert or keep the detail without naming a unit; the
    // negative case overrides it with the "KG" it was given.
    const char* unitAfter = "kg";  // a unit that differs from "kg" only in case is left alone
  };
  // Converted weights are in kilograms: 2.5 tons x 1000 = 2500, 100 pounds x 0.45359237 =
  // 45.359237, and 1500 grams / 1000 = 1.5. The conversions give no finding. The last case keeps
  // -5 because a negative weight beside the positive value of 5400 is only warned about, not
  // corrected.
  const Case cases[] = {
      {"tons", "2.5", "TON", {}, "2500"},
      {"pounds", "100", "LB", {}, "45.359237"},
      {"grams", "1500", "g", {}, "1.5"},
      {"pieces are no weight", "7", "PCS", {"UNIT1: Unit 1 should be \"kg\" or \"ton\"."}, "7"},
      {"negative weight",
       "-5",
       "KG",
       {"INTRASIG warning: Quantities (Quantity1, Quantity2) and values (CommercialValues, StatisticalValues) have "
        "unequal signs"},
       "-5",
       "KG"},
  };
  for (const Case& k : cases) {
    Reset();
    DetailCase c;
    // With a code that needs no supplementary unit, and Unit2 and Quantity2 left out, the expected
    // lists contain findings about the weight alone.
    c["IntrastatCode"] = QStringLiteral("09012100");
    c.Drop("Unit2");
    c.Drop("Quantity2");
    c["Quantity1"] = QString::fromLatin1(k.quantity1);
    c["Unit1"] = QString::fromLatin1(k.unit1);
    Validate(c);
    EXPECT_EQ(Errors(), k.errors) << k.name;
    EXPECT_EQ(Detail("Quantity1"), QString::fromLatin1(k.quantityAfter)) << k.name;
    EXPECT_EQ(Detail("Unit1"), QString::fromLatin1(k.unitAfter)) << k.name;
  }
  // The unit's change is logged with the old unit upper-cased.
  Reset();
  DetailCase tons;
  tons["IntrastatCode"] = QStringLiteral("09012100");
  tons["Unit1"] = QStringLiteral("ton");
  Validate(tons);
  // Exactly one row is expected although the weight of 12 is in tons and is converted as well: the
  // new quantity is not logged on its own. Nor does the default Unit2, which this code does not
  // need, add a row.
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].Tag + QLatin1Char(' ') + Changes()[0].Old + QLatin1Char('>') + Changes()[0].New,
            QStringLiteral("Unit1 TON>kg"));
}

TEST_F(IntrastatDetail, ZeroWeight) {
  const QString noWeight = QStringLiteral("QUANTITY1: A weight is needed when there is no supplementary unit");
  const QString zero = QStringLiteral("QUANTITY1: Quantity 1 cannot be zero. A weight is needed.");
  DetailCase c;
  c["IntrastatCode"] = QStringLiteral("09012100");
  c.Drop("Unit2");
  c.Drop("Quantity2");
  c["Quantity1"] = QStringLiteral("0");
  Validate(c);
  // A zero weight without a supplementary unit breaks two rules in France, and the list also fixes
  // their order: the zero itself first, then the lack of any measure.
  EXPECT_EQ(Errors(), (QStringList{zero, noWeight}));

  Reset();
  // The Netherlands accept the zero as such, so only the finding about the missing supplementary
  // unit is left. The same DetailCase is used again, so the region and delivery terms dropped here
  // have to be put back for the French run below.
  c.country = QStringLiteral("NL");
  c.Drop("RegionDispatch");
  c.Drop("DeliveryConditions");
  Validate(c);
  EXPECT_EQ(Errors(), QStringList{noWeight});

  Reset();
  // With this setting the zero is replaced by 1 before either rule can object, so both findings
  // from the first run disappear and the replacement shows up in the changes log instead.
  settings.Set(rsAcceptZeroWeightAndConvertItTo1Kg, QStringLiteral("1"));
  c.country = QStringLiteral("FR");
  c["RegionDispatch"] = QStringLiteral("75");
  c["DeliveryConditions"] = QStringLiteral("DAP");
  Validate(c);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Detail("Quantity1"), QStringLiteral("1"));
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].Old + QLatin1Char('>') + Changes()[0].New, QStringLiteral("0>1"));
}

TEST_F(IntrastatDetail, LowValuesGoUnderTheLowValueCode) {
  settings.Set(rsConvertTo99500000ForValuesBelowTreshold, QStringLiteral("1"));
  struct Case {
    const char* country;
    const char* value;
    bool converted;
  };
  // The pairs enclose each country's limit: for FR it lies between 150 and 250, for GB between 170
  // and 190. SE keeps its code even at 10, so the setting alone does not bring about the
  // conversion.
  const Case cases[] = {{"FR", "150", true}, {"FR", "250", false}, {"GB", "170", true},
                        {"GB", "190", false}, {"SE", "10", false}};
  for (const Case& k : cases) {
    Reset();
    DetailCase c;
    c.country = QString::fromLatin1(k.country);
    // The date lies before the United Kingdom left the European Union.
    c.date = QStringLiteral("2019-06-03");
    // Both values are lowered together, so the result does not depend on which of them is compared
    // with the limit.
    c.commercialValue = c.statisticalValue = QString::fromLatin1(k.value);
    Validate(c);
    const QString name = QStringLiteral("%1 %2").arg(c.country, c.commercialValue);
    EXPECT_EQ(Detail("IntrastatCode"), k.converted ? QStringLiteral("99500000") : QStringLiteral("84713000"))
        << name.toStdString();
    // Looks for this one warning instead of comparing the whole list, so other findings of a
    // converted detail do not decide the outcome.
    EXPECT_EQ(Errors().contains(QStringLiteral("INTRACODE warning: IntrastatCode changed from 84713000 to 99500000")),
              k.converted)
        << name.toStdString();
  }
  // A code that already is the low-value code is not changed again.
  Reset();
  DetailCase c;
  // The conversion setting is still on, since Reset() leaves settings alone. The value of 150 is
  // low enough for FR, so a needless second change would appear as a warning.
  c["IntrastatCode"] = QStringLiteral("99500000");
  c.Drop("Unit2");
  c.Drop("Quantity2");
  c.commercialValue = QStringLiteral("150");
  Validate(c);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(IntrastatDetail, BelgianCreditNoteGivesItsLowValueLinesTheNegativeSign) {
  DetailCase c;
  c.country = QStringLiteral("BE");
  // Only the document type marks this as a credit note; both values are given as positive amounts,
  // and the check has to turn them.
  c.documentType = QStringLiteral("2");
  c["IntrastatCode"] = QStringLiteral("99500000");
  c["RegionDispatch"] = QStringLiteral("1");
  c.Drop("Unit2");
  c.Drop("Quantity2");
  c.commercialValue = QStringLiteral("120");
  c.statisticalValue = QStringLiteral("118");
  Validate(c);
  // The changed value is written back as a number with six decimals, so "120" returns as
  // "-120.000000" rather than with just a sign in front.
  EXPECT_EQ(Detail("DetailValues/CommercialValue"), QStringLiteral("-120.000000"));
  EXPECT_EQ(Detail("DetailValues/StatisticalValue"), QStringLiteral("-118.000000"));
  // The change of sign is reported in the run's log lines, one for each value.
  EXPECT_TRUE(run.lines.contains(QStringLiteral("Changed sign of commercial value for intrastatcode 9950/9960")));
  EXPECT_TRUE(run.lines.contains(QStringLiteral("Changed sign of statistical value for intrastatcode 9950/9960")));
}

TEST_F(IntrastatDetail, RegionsFromPostcodes) {
  // The representative's postcode belongs to a VAT number of the reporter in Belgium. The company
  // is found by the REP1 code that the document carries as ReporterID, and 1000 is a postcode the
  // reference table knows.
  Exec("INSERT INTO [VAT Numbers] ([Company ID], [VAT Number], Country, [ZIP Representative]) "
       "SELECT ID, 'BE0403170701', 'BE', '1000' FROM Companies WHERE Code = 'REP1'");
  struct Case {
    const char* region;
    const char* regionAfter;
    QStringList errors;
  };
  // Postcode 9000 has region 1 in the table and yields 1, but 1000 has region 2 there and yields
  // 3, so the table's number is not simply copied into the detail. A postcode without a row stays
  // in the element unchanged and is recorded as invalid.
  const Case cases[] = {
      {"ZIP_9000", "1", {}},
      {"ZIP_XXXX", "3", {}},  // the postcode of the reporter's representative in Belgium
      {"ZIP_9999", "ZIP_9999",
       {"REGIONDISP: Intrastat Details Validation - Invalid value (ZIP_9999) for tag: RegionDispatch - Exception: "
        "Value for RegionDispatch is invalid (function TIntrastatRegion.CheckRegion)"}},
  };
  for (const Case& k : cases) {
    Reset();
    DetailCase c;
    c.country = QStringLiteral("BE");
    c["RegionDispatch"] = QString::fromLatin1(k.region);
    Validate(c);
    EXPECT_EQ(Detail("RegionDispatch"), QString::fromLatin1(k.regionAfter)) << k.region;
    EXPECT_EQ(Errors(), k.errors) << k.region;
  }
}

TEST_F(IntrastatDetail, ACorrectionEmptiesTheRegionOfTheOtherSide) {
  DetailCase c;
  c.country = QStringLiteral("BE");
  c["RegionArrival"] = QStringLiteral("2");
  c["RegionDispatch"] = QStringLiteral("ZIP_9000");
  settings.Set(rsCorrectionTransactions, QStringLiteral("CO;CD;CA"));
  // On the purchase side the arrival region is the one that counts. The dispatch region is emptied
  // instead of being resolved, although ZIP_9000 would give region 1.
  Validate(c, it_Purchase, ttCorrection);
  EXPECT_EQ(Detail("RegionDispatch"), QString());
  EXPECT_EQ(Detail("RegionArrival"), QStringLiteral("2"));
}

TEST_F(IntrastatDetail, ModeOfTransport) {
  DetailCase sea;
  sea.country = QStringLiteral("AT");
  sea["ModeOfTransport"] = QStringLiteral("1");
  // A try block is used in place of EXPECT_THROW because the message has to be compared as well;
  // ADD_FAILURE covers the case that nothing is thrown.
  try {
    Validate(sea);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Sea transport is not possible for AT"));
  }

  // A number that is no mode code takes the flow's default.
  Reset();
  // The default for outgoing goods applies because Validate() uses the sales flow unless told
  // otherwise.
  settings.Set(rsUseDefaultMOTForOUT, QStringLiteral("3"));
  DetailCase six;
  six["ModeOfTransport"] = QStringLiteral("6");
  Validate(six);
  EXPECT_EQ(Detail("ModeOfTransport"), QStringLiteral("3"));
  ASSERT_EQ(Findings().size(), 1u);
  EXPECT_TRUE(Findings()[0].Warning);
  EXPECT_TRUE(Findings()[0].Message.startsWith(QStringLiteral("Changed Mode Of Transport to default value: 3")));
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].Old + QLatin1Char('>') + Changes()[0].New, QStringLiteral("6>3"));

  // Defaults past the gap at 6 keep their own codes.
  for (const auto& [setting, code] : {std::pair{"8", "8"}, std::pair{"9", "9"}}) {
    Reset();
    settings.Set(rsUseDefaultMOTForOUT, QString::fromLatin1(setting));
    Validate(six);
    EXPECT_EQ(Detail("ModeOfTransport"), QString::fromLatin1(code));
  }

  // Without a default the reading's failure ends the check.
  Reset();
  // The loop above leaves 9 as the default, so it must be cleared explicitly; otherwise mode 6
  // would be replaced again and nothing would be thrown.
  settings.Set(rsUseDefaultMOTForOUT, QString());
  EXPECT_THROW(Validate(six), Exception);

  // A missing mode is recorded and counts as sea, which Luxembourg has not.
  Reset();
  DetailCase missing;
  missing.country = QStringLiteral("LU");
  // No default is set at this point. The missing tag is recorded first and the sea transport error
  // thrown afterwards, which is why the finding can still be read after the catch.
  missing.Drop("ModeOfTransport");
  missing.Drop("RegionDispatch");
  missing.Drop("DeliveryConditions");
  try {
    Validate(missing);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Sea transport is not possible for LU"));
  }
  EXPECT_EQ(Errors(), QStringList{"MODETRANSP: Intrastat Details Validation - Missing required tag: ModeOfTransport"});
}

TEST_F(IntrastatDetail, DeliveryTermsAgainstTransportAndTheirNewerCodes) {
  struct Case {
    const char* date;
    const char* terms;
    const char* mode;
    bool raises;
    const char* termsAfter;
  };
  // The FOB cases show that both date and mode matter: mode 3 is refused in 2012 but accepted in
  // 2010, while modes 1 and 8 pass in 2012. The last two follow Incoterms 2010, in force from 1
  // January 2011, which no longer has DEQ and DDU; the first of them tests that very day.
  const Case cases[] = {
      {"2012-05-02", "FOB", "3", true, "FOB"},  {"2012-05-02", "FOB", "1", false, "FOB"},
      {"2012-05-02", "FOB", "8", false, "FOB"}, {"2010-05-02", "FOB", "3", false, "FOB"},
      {"2011-01-01", "DEQ", "1", false, "DAT"}, {"2013-07-08", "DDU", "3", false, "DAP"},
  };
  for (const Case& k : cases) {
    Reset();
    DetailCase c;
    c.date = QString::fromLatin1(k.date);
    c["DeliveryConditions"] = QString::fromLatin1(k.terms);
    c["ModeOfTransport"] = QString::fromLatin1(k.mode);
    const QString name = QStringLiteral("%1 %2 %3").arg(c.date, c["DeliveryConditions"], c["ModeOfTransport"]);
    if (k.raises) {
      EXPECT_THROW(Validate(c), Exception) << name.toStdString();
      // After an exception there is no finished result to compare, so the checks below are skipped
      // for this case.
      continue;
    }
    Validate(c);
    EXPECT_EQ(Detail("DeliveryConditions"), QString::fromLatin1(k.termsAfter)) << name.toStdString();
    // Findings()[0] is evaluated only when the expectation fails, that is, when there is at least
    // one finding; an empty list is never indexed.
    EXPECT_TRUE(Findings().empty()) << name.toStdString() << ": " << Findings()[0];
    // Replaced terms leave one row in the changes log and no finding, and unchanged terms leave no
    // row. The texts are compared with strcmp because comparing the pointers would not compare
    // their contents.
    EXPECT_EQ(Changes().size(), std::strcmp(k.terms, k.termsAfter) == 0 ? 0u : 1u) << name.toStdString();
  }
  // Terms that cannot be read are recorded and not replaced.
  Reset();
  DetailCase missing;
  missing.Drop("DeliveryConditions");
  Validate(missing);
  EXPECT_EQ(Errors(), QStringList{"DELIVCOND: Intrastat Details Validation - Missing required tag: DeliveryConditions"});
  EXPECT_EQ(Detail("DeliveryConditions"), QStringLiteral("<none>"));
}

TEST_F(IntrastatDetail, SpanishSeaTransportGetsHarbourRegionAndDescription) {
  DetailCase c;
  c.country = QStringLiteral("ES");
  c["ModeOfTransport"] = QStringLiteral("1");
  c["RegionDispatch"] = QStringLiteral("ZIP_28001");
  c["HarbourDispatch"] = QStringLiteral("ZIP_28001");
  c["CountryOrigin"] = QStringLiteral("CN");
  // An empty, non-null text writes an empty element, which the check then fills with the
  // description of the goods code.
  c["AdditionalDescription"] = QString::fromLatin1("");
  Validate(c);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  // The expected region is the first two digits of the postcode 28001, while the harbour gets a
  // longer code although it was given the same postcode.
  EXPECT_EQ(Detail("RegionDispatch"), QStringLiteral("28"));
  EXPECT_EQ(Detail("HarbourDispatch"), QStringLiteral("2811"));
  EXPECT_EQ(Detail("AdditionalDescription"),
            QStringLiteral("Portable automatic data-processing machines, weighing not more than 10 kg"));
  QStringList tags;
  for (const Change& change : Changes()) tags << change.Tag;
  // The list fixes the order of the corrections as well as their number: region, harbour, then
  // description.
  EXPECT_EQ(tags, (QStringList{"RegionDispatch", "HarbourDispatch", "AdditionalDescription"}));
}

TEST_F(IntrastatDetail, AGivenDescriptionIsKeptAndAMissingOneRecorded) {
  DetailCase c;
  c.country = QStringLiteral("DK");
  c.Drop("RegionDispatch");
  c.Drop("DeliveryConditions");
  c["AdditionalDescription"] = QStringLiteral("Bærbare computere");
  Validate(c);
  EXPECT_EQ(Detail("AdditionalDescription"), QStringLiteral("Bærbare computere"));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();

  // A code without description in the reference data leaves the description empty: recorded.
  Reset();
  // With its English text emptied, the goods code has nothing to offer as a description. The given
  // text must also be replaced by an empty one below, or it would simply be kept and no finding
  // would arise.
  RunOnReference(QStringLiteral("UPDATE [Intrastat Codes] SET [Description EN] = '' WHERE [Intrastat Code] = '84713000'"));
  c["AdditionalDescription"] = QString::fromLatin1("");
  Validate(c);
  EXPECT_EQ(Errors(), QStringList{"ADDDESC: Intrastat Details Validation - Invalid value () for tag: "
                                  "AdditionalDescription - Exception: Additional description needed."});
}

TEST_F(IntrastatDetail, CountryOfOriginAndBulgarianVehicle) {
  DetailCase ro;
  ro.country = QStringLiteral("RO");
  ro.Drop("RegionDispatch");
  ro.Drop("DeliveryConditions");
  Validate(ro, it_Sales);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  Reset();
  // The same detail without a country of origin passes as a sale and fails as a purchase, so only
  // the flow makes the element required for Romania.
  Validate(ro, it_Purchase);
  EXPECT_EQ(Errors(), QStringList{"CTRYORIGIN: Intrastat Details Validation - Missing required tag: CountryOrigin"});

  // The element type is spelled out because string literals and nullptr have no common type to
  // deduce. Null stands for a detail without the element.
  for (const char* nationality : std::initializer_list<const char*>{"BGR", "B", nullptr}) {
    Reset();
    DetailCase bg;
    bg.country = QStringLiteral("BG");
    bg["RegionDispatch"] = QStringLiteral("22");
    bg.Drop("DeliveryConditions");
    if (nationality) bg["NationalityTransportVehicle"] = QString::fromLatin1(nationality);
    // The three-letter BGR is accepted, while the one-letter B and the missing element both end
    // the check with an exception rather than a recorded finding.
    if (nationality && std::strlen(nationality) == 3) {
      Validate(bg);
      EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    } else {
      EXPECT_THROW(Validate(bg), Exception) << (nationality ? nationality : "missing");
    }
  }
}

}  // namespace
}  // namespace validation_test
