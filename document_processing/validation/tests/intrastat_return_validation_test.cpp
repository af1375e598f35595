// The checks of whole Intrastat returns: the nature of transaction, the French regime, closed
// periods, partner countries, value sets, the details and the partners' VAT numbers.

#include "document_processing/validation/intrastat_return_validation.h"

#include "document_processing/validation/tests/topic_validation_fixture.h"

#include <map>

namespace validation_test {
namespace {

// A French dispatch to Germany of one laptop line that passes every check unless the test
// changes it; a null text leaves the element out.
struct ReturnCase {
  // The default lies outside any period the tests close. AClosedPeriodRefusesTheDocument moves it
  // to 2014, and the test with a GB return moves it to 2019.
  QString date = QStringLiteral("2023-03-15");
  // Currency sets pair by position with the DetailValues of the details: the first InvoiceValues
  // belongs to the first DetailValues. A test that adds a second currency must add a second
  // DetailValues too.
  QString currencies = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>");
  // Whole InvoiceLines elements as XML text. Left null, it adds nothing to the document and the
  // return's own details are what gets checked.
  QString lines;
  QString documentData;  // the document's IntrastatDocumentData element, as XML text
  // The map keeps its keys sorted, so Xml() writes the elements in alphabetical order whatever
  // order a test sets them in. Setting a value to a null QString drops the element, while an empty
  // but non-null one would still write an empty element.
  std::map<QString, QString> header{{"IntrastatCountry", "FR"},
                                    {"ReportingType", "1"},
                                    {"TransactionType", "11"},
                                    {"AdditionalTransactionType", "21"},
                                    {"CountryArrival", "DE"},
                                    {"CountryDispatch", "FR"},
                                    {"VATNumberCustomer", "DE136695976"}};
  // Unit2 repeats the p/st that SetUp stores with code 84713000. Tests edit this text with
  // QString::replace, which changes nothing and reports nothing when the searched text is absent,
  // so rewording an element here can silently turn such an edit into a no-op.
  QString details = QStringLiteral(
      "<IntrastatDetails><IntrastatCode>84713000</IntrastatCode><Quantity1>12</Quantity1><Unit1>KG</Unit1>"
      "<Quantity2>6</Quantity2><Unit2>p/st</Unit2><DetailValues><CommercialValue>5400</CommercialValue>"
      "<StatisticalValue>5600</StatisticalValue></DetailValues><ModeOfTransport>3</ModeOfTransport>"
      "<DeliveryConditions>DAP</DeliveryConditions><RegionDispatch>75</RegionDispatch></IntrastatDetails>");

  // Inserts a null entry when the name is new, which Xml() leaves out, so merely reading an
  // unknown name does not add an element.
  QString& operator[](const char* name) { return header[QString::fromLatin1(name)]; }

  // Builds the text anew from the current members on each call, so a test can change the case
  // between two validations and compare the result with what was loaded.
  QString Xml() const {
    QString fields;
    for (const auto& [name, text] : header)
      if (!text.isNull()) fields += QStringLiteral("<%1>%2</%1>").arg(name, text);
    // The six texts are put in by one arg call, which replaces all places in a single pass. With
    // chained calls a percent sign and digit inside an inserted text could be taken for a place of
    // its own.
    return QStringLiteral(
               "<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>%1</TransactionDate>"
               "<InvoiceProperties><InvoiceNumber>I-8</InvoiceNumber><DocumentType>0</DocumentType>%2%3%4"
               "</InvoiceProperties><IntrastatReturn>%5%6</IntrastatReturn></ReportingDocument>")
        .arg(date, currencies, documentData, lines, fields, details);
  }
};

// Fixture for one return at a time: Validate() runs the check, Raised() turns its exception into
// text, and Original() reads the document's original text, where Bound() reads the bound document.
// The two can differ, because the check may change one and not the other.
class IntrastatReturn : public TopicValidation {
 protected:
  // The base fixture is set up first because AddCode builds on it. Only 84713000 is added here;
  // the tests use 84719999 and 11111111 as codes that must be refused.
  void SetUp() override {
    TopicValidation::SetUp();
    AddCode("84713000", "p/st", "Portable automatic data-processing machines, weighing not more than 10 kg");
  }
  // Loads the document afresh, so changes made by an earlier validation do not carry over. The
  // error log is not emptied, which is why tests that validate twice often delete its rows in
  // between.
  void Validate(const ReturnCase& c) {
    Load(c.Xml());
    ValidateIntrastatReturn(doc, &run.log, doc.GetInterface()->IntrastatReturn()->Items(0), 1, m.get());
  }
  // The message of the exception the check raises; empty when it raises none.
  QString Raised(const ReturnCase& c) {
    // Only Exception is caught; another type would leave the helper and fail the test. Findings
    // written before the throw stay in the log and can still be examined.
    try {
      Validate(c);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  QString Original(const char* xpath) {
    TDomDocument dom;
    dom.LoadXml(doc.OriginalXMLString());
    const TDomNode node = dom.SelectSingleNode(QString::fromUtf8(xpath));
    return node.IsNull() ? QStringLiteral("<none>") : node.Text();
  }
};

// Guards the starting point of the other tests: if the unchanged case gave an error, a single
// expected finding elsewhere would prove nothing.
TEST_F(IntrastatReturn, AValidReturnHasNoFinding) {
  Validate(ReturnCase{});
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
}

// The type CO is in the list of correction types, so the return is passed over although its
// arrival country equals the reporting country. With the second setting on, the same case raises.
TEST_F(IntrastatReturn, CorrectionsAreNotCheckedUnlessTheSettingAsks) {
  settings.Set(rsCorrectionTransactions, QStringLiteral("CO;CD;CA"));
  ReturnCase c;
  c["TransactionType"] = QStringLiteral("CO");
  c["CountryArrival"] = QStringLiteral("FR");  // would raise if checked
  // Kept for the comparison below, where a fresh parse of this text must give the same XML as the
  // validated document. That shows the skipped check altered nothing, not merely that it reported
  // nothing.
  const QString xml = c.Xml();
  Validate(c);
  EXPECT_TRUE(Findings().empty());
  EXPECT_EQ(doc.GetInterface()->OwnerDocument()->XML(), ReportingDocumentFromXMLText(xml)->OwnerDocument()->XML());
  settings.Set(rsDoIntrastatCheckForCorrectionDocuments, QStringLiteral("1"));
  EXPECT_EQ(Raised(c), QStringLiteral("country of intrastat reporting and country of arrival of the goods must be different"));
}

// The replacement is recorded as a change and not as an error: 20 becomes 21 in the bound return,
// and one entry holds the tag with its old and new value.
TEST_F(IntrastatReturn, ATransactionTypeNotReportedInTheCountryBecomesItsSibling) {
  ReturnCase c;
  c["TransactionType"] = QStringLiteral("20");
  Validate(c);
  EXPECT_EQ(Bound("//IntrastatReturn/TransactionType"), QStringLiteral("21"));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  // ASSERT ends the test here, since the next statement indexes the first change and must not run
  // on an empty list.
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].Tag + QLatin1Char(' ') + Changes()[0].Old + QLatin1Char('>') + Changes()[0].New,
            QStringLiteral("TransactionType 20>21"));
}

// Without the program's schema the default regime cannot be placed in the return: the check
// stops with the error naming the file, and reports neither a default used nor a change.
TEST_F(IntrastatReturn, WithoutTheSchemaNoDefaultRegimeIsReported) {
  const QString schema = WithoutSchema();
  settings.Set(rsFrDefaultSalesRegime, QStringLiteral("1"));
  ReturnCase c;
  // A null text drops the element, so the check has to fall back on the default regime, and that
  // is the step that needs the schema.
  c["AdditionalTransactionType"] = QString();
  EXPECT_EQ(Raised(c), QStringLiteral("The reporting-document schema \"%1\" does not exist").arg(schema));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Bound("//IntrastatReturn/AdditionalTransactionType"), QStringLiteral("<none>"));
}

// Each row sets a flow, a regime and a default, and states the regime and the exact list of errors
// afterwards. A default is reported with a warning even when the regime it gives is then refused.
TEST_F(IntrastatReturn, FrenchRegime) {
  struct Case {
    const char* name;
    const char* flow;
    const char* regime;  // null: no element
    // The setting holds a choice and not the regime itself: 1 leads to regime 21, 6 leads to 0,
    // which is refused, and 0 means that no default is used.
    const char* salesDefault;
    const char* regimeAfter;
    QStringList errors;
  };
  const Case cases[] = {
      {"default sales regime", "1", nullptr, "1", "21", {"INTRASTAT warning: Default FR Sales Regime used: 21"}},
      {"no default", "1", nullptr, "0", "",
       {"INTRASTAT: Regime (additional transactiontype) is required in FR"}},
      {"default that is no regime", "1", nullptr, "6", "0",
       {"INTRASTAT warning: Default FR Sales Regime used: 0",
        "INTRASTAT: Regime (additional transactiontype) is required in FR (Sales)"}},
      {"purchase regime 25", "2", "25", "0", "25",
       {"INTRASTAT: Regime (additional transactiontype) is required in FR (Purchase)"}},
  };
  for (const Case& k : cases) {
    // Errors() reads the log, so rows of the previous case would otherwise count for this one.
    Exec("DELETE FROM [Error Log]");
    settings.Set(rsFrDefaultSalesRegime, QString::fromLatin1(k.salesDefault));
    ReturnCase c;
    c["ReportingType"] = QString::fromLatin1(k.flow);
    // A null regime must become a null QString and not an empty one, or Xml() would write an empty
    // element instead of leaving it out.
    c["AdditionalTransactionType"] = k.regime ? QString::fromLatin1(k.regime) : QString();
    // A purchase is judged by its country of dispatch, so the default FR gives way to a partner
    // country, and the French region is stated on the arrival side.
    if (*k.flow == '2') {
      c["CountryDispatch"] = QStringLiteral("DE");
      c.details.replace(QStringLiteral("RegionDispatch>75</RegionDispatch"), QStringLiteral("RegionArrival>75</RegionArrival"));
    }
    Validate(c);
    EXPECT_EQ(Errors(), k.errors) << k.name;
    EXPECT_EQ(Bound("//IntrastatReturn/AdditionalTransactionType"), QString::fromLatin1(k.regimeAfter)) << k.name;
    // Where the regime was absent, the original text must receive the element as well, with the
    // same value as the bound document.
    if (!k.regime) {
      EXPECT_EQ(Original("//IntrastatReturn/AdditionalTransactionType"), QString::fromLatin1(k.regimeAfter)) << k.name;
    }
  }
}

// The stored period runs from 1 to 31 March 2014. The date 2014-03-05 falls inside it and is
// refused; 2014-04-01 is the first day after its end and passes.
TEST_F(IntrastatReturn, AClosedPeriodRefusesTheDocument) {
  // The row must carry the fixture's own reporterID, as the history is kept per reporter. Dates
  // between # signs are Access date literals.
  m->ExecuteQuery(QStringLiteral("INSERT INTO IntrastatHistory (UserID, Country, ReturnType, ReturnYear, ReturnPeriod, "
                                 "ReturnPeriodType, DateSaved, SavedBy, ReturnStartDate, ReturnEndDate) VALUES "
                                 "(%1, 'FR', 0, 2014, 3, 1, #2014-04-02#, 'test', #2014-03-01#, #2014-03-31#)")
                      .arg(reporterID));
  ReturnCase c;
  c.date = QStringLiteral("2014-03-05");
  // The setting decides only whether a finding is written. The exception is raised with 1 and with
  // 0 alike, so the document is refused either way.
  settings.Set(rsPeriodalreadyblocked_Showerror, QStringLiteral("1"));
  EXPECT_EQ(Raised(c), QStringLiteral("Intrastat period already closed for FR"));
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Code, QStringLiteral("PERCLOSED"));
  EXPECT_EQ(f[0].Value, QStringLiteral("2014-03-05"));
  EXPECT_EQ(f[0].Message, QStringLiteral("Intrastat period already closed for FR (2014-03-05) since an Intrastat has "
                                         "already been made for period 2014-03-01 - 2014-03-31"));

  Exec("DELETE FROM [Error Log]");
  settings.Set(rsPeriodalreadyblocked_Showerror, QStringLiteral("0"));
  EXPECT_EQ(Raised(c), QStringLiteral("Intrastat period already closed for FR"));
  EXPECT_TRUE(Findings().empty());
  c.date = QStringLiteral("2014-04-01");
  EXPECT_EQ(Raised(c), QString());
}

// Covers a country filled in from the details, then three refusals: the reporting country itself,
// a country outside the Union on the arrival side, and one on the dispatch side.
TEST_F(IntrastatReturn, PartnerCountries) {
  ReturnCase fromDetail;
  // With no arrival country in the return, the check takes DE from LineCountryArrival of the
  // detail and writes it to the bound return.
  fromDetail["CountryArrival"] = QString();
  fromDetail.details.replace(QStringLiteral("<IntrastatCode>"),
                             QStringLiteral("<LineCountryArrival>DE</LineCountryArrival><IntrastatCode>"));
  Validate(fromDetail);
  EXPECT_EQ(Bound("//IntrastatReturn/CountryArrival"), QStringLiteral("DE"));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();

  ReturnCase same;
  same["CountryArrival"] = QStringLiteral("FR");
  EXPECT_EQ(Raised(same), QStringLiteral("country of intrastat reporting and country of arrival of the goods must be different"));
  ReturnCase outside;
  outside["CountryArrival"] = QStringLiteral("CH");
  EXPECT_EQ(Raised(outside), QStringLiteral("Country of arrival needs to be a member state"));
  // CountryArrival stays DE here, so the message about NO shows that flow 2 looks at the dispatch
  // side.
  ReturnCase purchase;
  purchase["ReportingType"] = QStringLiteral("2");
  purchase["CountryDispatch"] = QStringLiteral("NO");
  EXPECT_EQ(Raised(purchase), QStringLiteral("Country of dispatch needs to be a member state"));
}

TEST_F(IntrastatReturn, AReturnWithoutAFlowTakesTheFlowOfTheDocumentsIntrastatData) {
  // A French arrival from Germany whose sender states it in the document's Intrastat data; the
  // return made for it by auto-fill names only its country.
  ReturnCase c;
  // Replaces the whole map, so the flow, the transaction types and both countries can come only
  // from the document's data below.
  c.header = {{"IntrastatCountry", "FR"}};
  c.documentData = QStringLiteral(
      "<IntrastatDocumentData><TransactionType>11</TransactionType><AdditionalTransactionType>11</AdditionalTransactionType>"
      "<CountryDispatch>DE</CountryDispatch><CountryArrival>FR</CountryArrival><ReportingType>I</ReportingType>"
      "</IntrastatDocumentData>");
  c.details.replace(QStringLiteral("RegionDispatch>75</RegionDispatch"), QStringLiteral("RegionArrival>75</RegionArrival"));
  EXPECT_EQ(Raised(c), QString());
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();

  // A flow of the return's own stands: as a dispatch the goods would arrive where they are reported.
  c["ReportingType"] = QStringLiteral("1");
  // FR as country of arrival still comes from the document's data. With flow 1 that country is
  // compared with the reporting country FR, and the two are equal.
  EXPECT_EQ(Raised(c), QStringLiteral("country of intrastat reporting and country of arrival of the goods must be different"));
}

TEST_F(IntrastatReturn, TheSetInTheCountrysCurrencyComesFirst) {
  ReturnCase c;
  // In June 2019 the United Kingdom was still a member state.
  c.date = QStringLiteral("2019-06-03");
  c["IntrastatCountry"] = QStringLiteral("GB");
  c["AdditionalTransactionType"] = QString();
  // GBP is deliberately second, and the 4800 of the second DetailValues belongs to it. After the
  // check both must have moved to the first place together; moving only the currency would attach
  // the euro amounts to GBP.
  c.currencies = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>"
                                "<InvoiceValues><Currency>GBP</Currency></InvoiceValues>");
  c.details.replace(QStringLiteral("</DetailValues>"),
                    QStringLiteral("</DetailValues><DetailValues><CommercialValue>4800</CommercialValue>"
                                   "<StatisticalValue>4900</StatisticalValue></DetailValues>"));
  c.details.replace(QStringLiteral("<DeliveryConditions>DAP</DeliveryConditions><RegionDispatch>75</RegionDispatch>"),
                    QStringLiteral("<DeliveryConditions>DAP</DeliveryConditions>"));
  Validate(c);
  EXPECT_EQ(Bound("//InvoiceValues[1]/Currency"), QStringLiteral("GBP"));
  EXPECT_EQ(Bound("//IntrastatDetails/DetailValues[1]/CommercialValue"), QStringLiteral("4800"));
  EXPECT_EQ(doc.OriginalXMLString(), c.Xml());  // the original text keeps its order
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();

  Exec("DELETE FROM [Error Log]");
  // With no GBP set to bring forward, the check both writes a finding and raises, each with its
  // own wording.
  c.currencies = QStringLiteral("<InvoiceValues><Currency>USD</Currency></InvoiceValues>");
  EXPECT_EQ(Raised(c), QStringLiteral("Currency not found GBP"));
  EXPECT_EQ(Errors(), QStringList{"INTRACURR: Intrastat report needed in GB, but no GBP available."});
}

TEST_F(IntrastatReturn, InvoiceLineDataAreCheckedInsteadOfTheReturnsDetails) {
  ReturnCase c;
  c.details.replace(QStringLiteral("84713000"), QStringLiteral("11111111"));  // would be a finding
  c.lines = QStringLiteral(
      "<InvoiceLines><IntrastatData><IntrastatCode>84719999</IntrastatCode><Quantity1>2</Quantity1><Unit1>KG</Unit1>"
      "<DetailValues><CommercialValue>90</CommercialValue><StatisticalValue>90</StatisticalValue></DetailValues>"
      "<ModeOfTransport>3</ModeOfTransport><DeliveryConditions>DAP</DeliveryConditions>"
      "<RegionDispatch>75</RegionDispatch></IntrastatData></InvoiceLines>");
  Validate(c);
  QStringList errors = Errors();
  // One finding in all shows that the details' unknown code 11111111 was not looked at, because
  // the line has data of its own.
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("Invalid value (84719999) for tag: IntrastatCode"))) << errors[0].toStdString();

  // An empty IntrastatData on the first line: the return's details are checked.
  Exec("DELETE FROM [Error Log]");
  c.lines = QStringLiteral("<InvoiceLines><IntrastatData/></InvoiceLines>");
  Validate(c);
  errors = Errors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("Invalid value (11111111) for tag: IntrastatCode"))) << errors[0].toStdString();
}

// ProducedByInvoiceItem counts lines from 1. The two lines differ so that each outcome can be
// traced to one of them: the first passes every check, the second has an unknown code and no
// region.
TEST_F(IntrastatReturn, AReturnMadeFromOneLineChecksThatLinesDataAlone) {
  // Line 1 is declared in France, line 2 (an unknown code, no French region) elsewhere.
  ReturnCase c;
  const QString french = QStringLiteral(
      "<InvoiceLines><IntrastatData><IntrastatCode>84713000</IntrastatCode><Quantity1>2</Quantity1><Unit1>KG</Unit1>"
      "<Quantity2>1</Quantity2><Unit2>p/st</Unit2><DetailValues><CommercialValue>90</CommercialValue>"
      "<StatisticalValue>90</StatisticalValue></DetailValues><ModeOfTransport>3</ModeOfTransport>"
      "<DeliveryConditions>DAP</DeliveryConditions><RegionDispatch>75</RegionDispatch></IntrastatData></InvoiceLines>");
  const QString other = QStringLiteral(
      "<InvoiceLines><IntrastatData><IntrastatCode>84719999</IntrastatCode><Quantity1>2</Quantity1><Unit1>KG</Unit1>"
      "<DetailValues><CommercialValue>90</CommercialValue><StatisticalValue>90</StatisticalValue></DetailValues>"
      "<ModeOfTransport>3</ModeOfTransport><DeliveryConditions>DAP</DeliveryConditions></IntrastatData></InvoiceLines>");
  // The order matters: the French line must stay first, since the tests below address the lines by
  // their number.
  c.lines = french + other;
  c.header["ProducedByInvoiceItem"] = QStringLiteral("1");
  Validate(c);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();

  // Made from line 2, the return judges line 2 and not line 1.
  c.header["ProducedByInvoiceItem"] = QStringLiteral("2");
  Validate(c);
  const QStringList errors = Errors();
  EXPECT_TRUE(errors.filter(QStringLiteral("Invalid value (84719999) for tag: IntrastatCode")).size() == 1)
      << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors.filter(QStringLiteral("Missing required tag: RegionDispatch")).size() == 1)
      << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors.filter(QStringLiteral("84713000")).isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The last digit is the check digit. For 0074311015 the digits in odd places add up to 12, and
// those in even places, doubled and with 9 taken off above 9, to 11. That makes 23, and 7
// completes it to 30. The supplier's number ends in 7 and passes; the customer's ends in 8 and
// gives a warning.
TEST_F(IntrastatReturn, ItalianPartnerNumbersAreCheckedByTheirCheckDigit) {
  ReturnCase c;
  c["IntrastatCountry"] = QStringLiteral("IT");
  c["AdditionalTransactionType"] = QString();
  c["VATNumberSupplier"] = QStringLiteral("IT00743110157");
  c["VATNumberCustomer"] = QStringLiteral("IT00743110158");
  c.details.replace(QStringLiteral("RegionDispatch>75</RegionDispatch"), QStringLiteral("RegionDispatch>MI</RegionDispatch"));
  Validate(c);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u) << Errors().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(f[0].Code, QStringLiteral("VATNRCUST2"));
  EXPECT_TRUE(f[0].Warning);
  EXPECT_EQ(f[0].Message, QStringLiteral("The supplied vat-number IT00743110158 is not technical correct."));
}

}  // namespace
}  // namespace validation_test
