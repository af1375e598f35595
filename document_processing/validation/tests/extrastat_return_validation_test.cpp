// The checks of Extrastat returns and their details, with goods codes and units of the
// combined nomenclature in the test's reference database.

#include "document_processing/validation/extrastat_return_validation.h"

#include "document_processing/validation/tests/topic_validation_fixture.h"

#include <map>

namespace validation_test {
namespace {

// A return whose every field is valid unless the test changes it; fields map element names
// to texts, an empty map value meaning the element is left out.
struct ExtrastatCase {
  // Every text here passes the checks as it stands, so a case that replaces one field shows the
  // effect of that field alone. The map is sorted by key, so the elements are written
  // alphabetically, CustomsProcedureCode first, and not in the order listed here.
  std::map<QString, QString> header{{"Direction", "3"},          {"TransactionType", "11"},
                                    {"CustomsProcedureCode", "4000"}, {"PreferentialTreatment", "100"},
                                    {"StatisticalProcedure", "0"}};
  // Dispatch from BR to BE puts one country outside the EU and one inside, which the country rules
  // accept. Neither Unit2 nor Quantity2 is given, because 09012100 needs no supplementary unit.
  std::map<QString, QString> detail{{"ExtrastatCode", "09012100"},
                                    {"LineCountryDispatch", "BR"},
                                    {"LineCountryArrival", "BE"},
                                    {"Container", "false"},
                                    {"Quantity1", "1200"},
                                    {"Unit1", "KG"},
                                    {"ModeOfTransport", "1"},
                                    {"CountryOrigin", "BR"},
                                    {"CountryCustomsDeclaration", "BE"},
                                    {"InternalModeOfTransport", "3"}};
  QString commercialValue = QStringLiteral("5400");

  // All three texts go into one arg call, which fills the placeholders in a single pass. The place
  // %3 occurs three times, so the invoice total, the commercial value and the statistical value
  // always agree, including in sign.
  QString Xml() const {
    auto elements = [](const std::map<QString, QString>& fields) {
      QString xml;
      // Only a null QString leaves the element out. A text of "" is empty but not null and is
      // written as an empty element, so {"CountryOrigin", QString()} tests a missing element and
      // {"StatisticalProcedure", ""} an empty one.
      for (const auto& [name, text] : fields)
        if (!text.isNull()) xml += QStringLiteral("<%1>%2</%1>").arg(name, text);
      return xml;
    };
    return QStringLiteral(
               "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-02-14</TransactionDate>"
               "<InvoiceProperties><InvoiceNumber>X-9</InvoiceNumber><DocumentType>1</DocumentType>"
               "<InvoiceValues><Currency>EUR</Currency><TotalValueExclVAT>%3</TotalValueExclVAT></InvoiceValues>"
               "</InvoiceProperties><ExtrastatReturn><ExtrastatCountry>BE</ExtrastatCountry>%1"
               "<ExtrastatDetails>%2<ExtrastatDetailValues><CommercialValue>%3</CommercialValue>"
               "<StatisticalValue>%3</StatisticalValue></ExtrastatDetailValues></ExtrastatDetails>"
               "</ExtrastatReturn></ReportingDocument>")
        .arg(elements(header), elements(detail), commercialValue);
  }
};

class Extrastat : public TopicValidation {
 protected:
  // The two codes differ in their unit: "-" lets a return pass without Unit2, while "p/st" makes
  // that unit and Quantity2 required. A code that is not added here, such as 12345678, is reported
  // as an invalid commodity code.
  void SetUp() override {
    TopicValidation::SetUp();
    AddCode("09012100", "-", "Roasted coffee, not decaffeinated");
    AddCode("84713000", "p/st", "Portable automatic data-processing machines, weighing not more than 10 kg");
  }
  // Checks only the first return of the document. An exception from the checks passes through to
  // the test, and findings stay in the log afterwards, so a test that validates several times has
  // to empty [Error Log] in between.
  void Validate(const ExtrastatCase& c) {
    Load(c.Xml());
    ValidateExtrastatReturn(doc, &run.log, doc.GetInterface()->ExtrastatReturn()->Items(0), 1, m.get());
  }
  // The findings as "code: message".
  QStringList Errors() {
    // Warnings are not filtered out, so an empty list means that there was no warning either. The
    // order of the findings is kept, and comparisons with an expected list depend on it.
    QStringList errors;
    for (const Finding& f : Findings()) errors << f.Code + QStringLiteral(": ") + f.Message;
    return errors;
  }
};

// An eight-digit code for direction 3 is completed to ten digits: 09012100 becomes 0901210000 in
// the document, and the old text is kept in the change log.
TEST_F(Extrastat, AValidReturnHasNoFindingAndItsCodeGetsTheTwoTaricDigits) {
  Validate(ExtrastatCase{});
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Bound("//ExtrastatDetails/ExtrastatCode"), QStringLiteral("0901210000"));
  const auto changes = Changes();
  // The size is asserted and not merely expected, because the next lines index the list. Exactly
  // one entry also shows that no other field of the valid return is corrected.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Tag, QStringLiteral("ExtrastatCode"));
  EXPECT_EQ(changes[0].Old, QStringLiteral("09012100"));
}

// A case ends in one of three ways: a finding, a completed value, or no check at all. For example
// 100 is read as 0100, whose parts 01 and 00 are both allowed, so it is written back. 400 would be
// 0400, whose first part 04 is not allowed, so the document keeps 400.
TEST_F(Extrastat, ReturnCodesAreCheckedOrCompletedByDirection) {
  struct Case {
    const char* name;
    // Fields that are not named keep their valid text, so direction 3 applies unless the case sets
    // another one.
    std::map<QString, QString> header;  // replaces fields of the valid return
    QStringList errors;
    // A nullptr means that the case looks at the findings only.
    const char* element;  // an element with its expected text afterwards
    const char* expected;
  };
  const Case cases[] = {
      {"direction 4", {{"Direction", "4"}},
       {"EXTRASTAT: ReportingType/Direction should be 1, 2, 3, 5, 6 or 7 for extrastat"}, nullptr, nullptr},
      {"transaction type 5 becomes 51", {{"TransactionType", "5"}}, {}, "//ExtrastatReturn/TransactionType", "51"},
      {"transaction type 9", {{"TransactionType", "9"}},
       {"EXTRASTAT: TransactionType should be 11, 21, 31, 41, 51, 61, 71, 81 for extrastat"}, nullptr, nullptr},
      {"customs procedure 400: first part 04 invalid, not written", {{"CustomsProcedureCode", "400"}},
       {"EXTRASTAT: First part of CustomsProcedureCode should be 01, 02, 07, 10, 11, 21, 22, 23, 31, 40, 41, 42, 43, "
        "45, 48, 49, 51, 53, 54, 61, 63, 68, 71, 76, 77, 78 or 92 for extrastat"},
       "//ExtrastatReturn/CustomsProcedureCode", "400"},
      {"customs procedure 100 becomes 0100", {{"CustomsProcedureCode", "100"}}, {},
       "//ExtrastatReturn/CustomsProcedureCode", "0100"},
      {"customs procedure 4099: second part invalid", {{"CustomsProcedureCode", "4099"}},
       {"EXTRASTAT: Second part of CustomsProcedureCode should be 00, 01, 02, 07, 10, 11, 21, 22, 23, 31, 40, 41, 42, "
        "43, 45, 48, 49, 51, 53, 54, 61, 63, 68, 71, 76, 77, 78 or 92 for extrastat"},
       nullptr, nullptr},
      {"preferential treatment 53", {{"Direction", "6"}, {"PreferentialTreatment", "53"}},
       {"EXTRASTAT: PreferentialTreatment has an invalid value for extrastat"}, nullptr, nullptr},
      {"preferential treatment 5 becomes 005", {{"Direction", "6"}, {"PreferentialTreatment", "5"}}, {},
       "//ExtrastatReturn/PreferentialTreatment", "005"},
      {"statistical procedure empty", {{"StatisticalProcedure", ""}},
       {"EXTRASTAT: StatisticalProcedure is required and has an invalid value for extrastat"}, nullptr, nullptr},
      {"direction 1 checks no customs data",
       {{"Direction", "1"}, {"TransactionType", "9"}, {"CustomsProcedureCode", "99"}, {"StatisticalProcedure", "77"}},
       {}, "//ExtrastatReturn/TransactionType", "9"},
  };
  for (const Case& c : cases) {
    // The findings of the case before would otherwise be counted with this one. The change log is
    // not emptied, which does no harm here since this test never reads it.
    Exec("DELETE FROM [Error Log]");
    // A new case per turn keeps one replacement from carrying over into the next.
    ExtrastatCase e;
    for (const auto& [name, text] : c.header) e.header[name] = text;
    Validate(e);
    EXPECT_EQ(Errors(), c.errors) << c.name;
    if (c.element) {
      EXPECT_EQ(Bound(c.element), QString::fromUtf8(c.expected)) << c.name;
    }
  }
}

// The two corrected header fields come first in the log, in the order in which they are checked.
// The third entry belongs to the goods code, which is completed to ten digits as in the valid
// return.
TEST_F(Extrastat, CorrectionsOfTheReturnAreInTheChangeLog) {
  ExtrastatCase e;
  e.header[QStringLiteral("TransactionType")] = QStringLiteral("5");
  e.header[QStringLiteral("CustomsProcedureCode")] = QStringLiteral("100");
  Validate(e);
  const auto changes = Changes();
  ASSERT_EQ(changes.size(), 3u);
  // Tag, old and new text are joined so that one comparison covers all three: "TransactionType",
  // "5", ">" and "51".
  EXPECT_EQ(changes[0].Tag + changes[0].Old + QLatin1Char('>') + changes[0].New, QStringLiteral("TransactionType5>51"));
  EXPECT_EQ(changes[1].Tag + changes[1].Old + QLatin1Char('>') + changes[1].New,
            QStringLiteral("CustomsProcedureCode100>0100"));
}

// Each case starts from the valid detail and changes as little as the rule needs. With dispatch QS
// the default arrival BE passes, and only the change to CH brings the finding. A weight of -5
// against the value 5400 breaks two rules and gives two findings, in the order listed.
TEST_F(Extrastat, DetailRules) {
  struct Case {
    const char* name;
    std::map<QString, QString> detail;
    QStringList errors;
    // Cases that give only three values get direction 3. The last two set their own, because a
    // ten-digit code is refused for direction 1 and the container is asked for with direction 7.
    const char* direction = "3";
  };
  const Case cases[] = {
      {"dispatch QS, arrival in a member state", {{"LineCountryDispatch", "QS"}}, {}},
      {"dispatch QS, arrival outside the EU", {{"LineCountryDispatch", "QS"}, {"LineCountryArrival", "CH"}},
       {"EXTRASTAT: If CountryDispatch is QS, CountryArrival has to be a EU member state for extrastat."}},
      {"both member states", {{"LineCountryDispatch", "DE"}, {"LineCountryArrival", "FR"}},
       {"EXTRASTAT: Both CountryDispatch and CountryArrival cannot be EU member states for extrastat."}},
      {"unknown dispatch country", {{"LineCountryDispatch", "XY"}}, {"EXTRASTAT: Ship from should be a valid country"}},
      {"origin missing", {{"CountryOrigin", QString()}}, {"EXTRASTAT: Country Origin should be a valid country"}},
      {"mode of transport 9", {{"ModeOfTransport", "9"}},
       {"EXTRASTAT: ModeOfTransport should be 0, 1, 2, 3, 4, 5, 6, 7 or 8 for extrastat"}},
      {"internal mode missing", {{"InternalModeOfTransport", QString()}},
       {"EXTRASTAT: InternalModeOfTransport should be 1 to 8"}},
      {"unknown goods code", {{"ExtrastatCode", "12345678"}}, {"EXTRASTAT: Invalid commodity code"}},
      {"negative weight, positive value", {{"Quantity1", "-5"}},
       {"EXTRASIG: Quantities (Quantity1, Quantity2) and values (CommercialValues, StatisticalValues) have unequal "
        "signs",
        "QUANTITY1: Sign of weight (quantity1) must be equal to the sign of commercial value"}},
      {"weight unit PCS", {{"Unit1", "PCS"}}, {"UNIT1: Unit 1 should be \"kg\" or \"ton\"."}},
      {"no weight", {{"Quantity1", QString()}}, {"QUANTITY1: A weight is needed when there is no supplementary unit"}},
      {"TARIC code for direction 1", {{"ExtrastatCode", "1234567890"}},
       {"EXTRASTAT: Invalid commodity code", "INTRACODE: Only for direction 3 or 6 taric codes are allowed"},
       "1"},
      {"no container for direction 7", {{"Container", QString()}}, {"EXTRASTAT: Container value should be filled"},
       "7"},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM [Error Log]");
    ExtrastatCase e;
    e.header[QStringLiteral("Direction")] = QString::fromUtf8(c.direction);
    // A null text stays in the map and makes Xml() leave the element out, which is how the cases
    // with a missing field are built.
    for (const auto& [name, text] : c.detail) e.detail[name] = text;
    Validate(e);
    EXPECT_EQ(Errors(), c.errors) << c.name;
  }
}

// A weight in TO is multiplied by 1000, so 2 becomes 2000. The second half gives a Quantity2
// without a Unit2, and there the required unit is filled in with a warning instead of an error.
TEST_F(Extrastat, WeightsAreInKilogramsAndARequiredUnitIsFilledIn) {
  ExtrastatCase e;
  e.detail[QStringLiteral("Unit1")] = QStringLiteral("TO");
  e.detail[QStringLiteral("Quantity1")] = QStringLiteral("2");
  Validate(e);
  EXPECT_EQ(Bound("//ExtrastatDetails/Quantity1"), QStringLiteral("2000"));

  // Emptied so that the single finding asserted below can only come from the second return.
  Exec("DELETE FROM [Error Log]");
  ExtrastatCase laptops;
  // The dots are dropped before the code is looked up: 8471.30.00 is found as 84713000, the form
  // the message shows, and then completed to 8471300000.
  laptops.detail[QStringLiteral("ExtrastatCode")] = QStringLiteral("8471.30.00");
  laptops.detail[QStringLiteral("Quantity2")] = QStringLiteral("40");
  Validate(laptops);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(f[0].Warning);
  EXPECT_EQ(f[0].Code, QStringLiteral("UNIT2"));
  EXPECT_EQ(f[0].Message, QStringLiteral("Unit2 was blank, and has been changed to the required supplementary unit for "
                                         "IntrastatCode 84713000"));
  // The unit comes from the goods code added in SetUp, and it is written into the document, where
  // the return had no Unit2 element.
  EXPECT_EQ(Bound("//ExtrastatDetails/Unit2"), QStringLiteral("p/st"));
  EXPECT_EQ(Bound("//ExtrastatDetails/ExtrastatCode"), QStringLiteral("8471300000"));
}

// Unlike a blank unit, a wrong one is not replaced: "l" where p/st is required is an error. The
// missing Quantity2 is reported separately, so one mistake does not hide the other.
TEST_F(Extrastat, ARequiredUnitWithoutItsQuantityAndAWrongUnitAreErrors) {
  ExtrastatCase e;
  e.detail[QStringLiteral("ExtrastatCode")] = QStringLiteral("84713000");
  e.detail[QStringLiteral("Unit2")] = QStringLiteral("l");
  Validate(e);
  EXPECT_EQ(Errors(), (QStringList{"UNIT2: Unit 2 should be p/st for IntrastatCode 84713000",
                                   "QUANTITY2: Quantity2 is needed when there is supplementary unit required"}));
}

// The finding is recorded before the exception leaves the checks, so it can still be read from the
// log after the throw.
TEST_F(Extrastat, ADirectionThatIsNoNumberRaises) {
  ExtrastatCase e;
  e.header[QStringLiteral("Direction")] = QStringLiteral("X");
  EXPECT_THROW(Validate(e), Exception);
  EXPECT_EQ(Errors(), QStringList{"EXTRASTAT: ReportingType/Direction should be 1, 2, 3, 5, 6 or 7 for extrastat"});
}

// The return is for BE while the invoice is in USD, so the values need a rate to EUR. The same
// document is run first without a rate and then with one.
TEST_F(Extrastat, ValuesAreBroughtIntoTheCurrencyOfTheReturnsCountry) {
  ExtrastatCase e;
  QString xml = e.Xml();
  // The currency is no field of ExtrastatCase, so it is replaced in the finished text. For the
  // same reason the test calls Load and the checks itself, since Validate would build the text
  // again with EUR.
  xml.replace(QStringLiteral("<Currency>EUR</Currency>"), QStringLiteral("<Currency>USD</Currency>"));
  Load(xml);
  // No rate: the finding and the exception.
  EXPECT_THROW(
      {
        try {
          ValidateExtrastatReturn(doc, &run.log, doc.GetInterface()->ExtrastatReturn()->Items(0), 1, m.get());
        } catch (const Exception& ex) {
          // EXPECT_THROW looks only at the type, so the message is compared here and the exception
          // thrown on for the outer macro to see.
          EXPECT_EQ(ex.Message(), QStringLiteral("Currency not found EUR"));
          throw;
        }
      },
      Exception);
  EXPECT_EQ(Errors(), QStringList{"INTRACURR: Intrastat report needed in BE, but no EUR available."});
  // With a rate the first set is converted, and the checks go on on the converted document.
  Exec("DELETE FROM [Error Log]");
  // The key is written as from>to. At 0.5 the value 5400 becomes 2700, and converted values are
  // written with six decimals.
  autoFill.rates[QStringLiteral("USD>EUR")] = 0.5;
  // Loaded again so that the second run starts from the USD text and not from what the failed run
  // left behind.
  Load(xml);
  ValidateExtrastatReturn(doc, &run.log, doc.GetInterface()->ExtrastatReturn()->Items(0), 1, m.get());
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  // XPath counts from 1, so [1] is the first set of values.
  EXPECT_EQ(Bound("//InvoiceValues[1]/Currency"), QStringLiteral("EUR"));
  EXPECT_EQ(Bound("//ExtrastatDetailValues[1]/CommercialValue"), QStringLiteral("2700.000000"));
  // The completed code shows that the detail checks still ran after the conversion and worked on
  // the document that is now in EUR.
  EXPECT_EQ(Bound("//ExtrastatDetails/ExtrastatCode"), QStringLiteral("0901210000"));
}

}  // namespace
}  // namespace validation_test
