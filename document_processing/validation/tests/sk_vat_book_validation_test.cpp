// The Slovak VAT book's checks of invoice lines, on a real warehouse that receives the findings.

#include "document_processing/validation/sk_vat_book_validation.h"

#include "document_processing/validation/tests/topic_validation_fixture.h"

namespace validation_test {
namespace {

// The country is the first argument but is written last in the line, after the extra elements.
// extra is raw XML and goes in unescaped.
QString Line(const QString& country, const QString& flowType, const QString& flow, const QString& extra = QString()) {
  return QStringLiteral("<InvoiceLines><LineFlowType>%2</LineFlowType><Flow>%3</Flow>%4"
                        "<CountryMainTransaction>%1</CountryMainTransaction></InvoiceLines>")
      .arg(country, flowType, flow, extra);
}

// Both arguments are XML text placed inside InvoiceProperties, the lines after the properties.
// Empty properties leave out the document type and the indicator, so the check has to deal with
// their absence.
QString Document(const QString& properties, const QString& lines) {
  return QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2023-04-03</TransactionDate>"
                        "<InvoiceProperties><InvoiceNumber>F-1</InvoiceNumber>%1%2</InvoiceProperties>"
                        "</ReportingDocument>")
      .arg(properties, lines);
}

// Compared as a whole by the test without a default indicator, so a change to the wording of the
// check must be made here too.
const QString kOutgoingMessage = QStringLiteral(
    "A document indicator with value 1 (Invoice), 2 (Simplified Invoice) or 3 (Ticket) is needed for the VAT Book "
    "completion in SK (outgoing side)");

using SKVATBook = TopicValidation;

// Uses the flow type and flow that give three findings for a Slovak line, so the country alone
// accounts for the silence. Neither the original text nor the bound document gains an element.
TEST_F(SKVATBook, LinesOutsideSlovakiaAreLeftAlone) {
  const QString xml = Document(QStringLiteral("<DocumentType>3</DocumentType>"),
                               Line(QStringLiteral("CZ"), QStringLiteral("DRC12"), QStringLiteral("OUT")));
  Load(xml);
  ValidateSKVATBook(doc, &run.log);
  EXPECT_TRUE(Findings().empty());
  EXPECT_EQ(doc.OriginalXMLString(), xml);
  EXPECT_EQ(Bound("//DocumentIndicator"), QStringLiteral("<none>"));
}

// The missing quantity, unit and item identifier are each reported, in that order, and each also
// gets an element in the original text. The finding shows the quantity as 0.000000, while the
// element holds a plain 0.
TEST_F(SKVATBook, ReverseChargeLineWithoutItsDataIsReportedAndCompletedInTheOriginalText) {
  settings.Set(rsVATBookDefaultDocumentIndicator, QStringLiteral("1"));
  Load(Document(QString(), Line(QStringLiteral("SK"), QStringLiteral("DRC12"), QStringLiteral("OUT"))));
  ValidateSKVATBook(doc, &run.log);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Code, QStringLiteral("VBQUANTITY"));
  EXPECT_EQ(f[0].Value, QStringLiteral("0.000000"));
  EXPECT_EQ(f[1].Code, QStringLiteral("VBUNIT"));
  EXPECT_EQ(f[2].Code, QStringLiteral("VBITEMID"));
  EXPECT_FALSE(f[0].Warning);
  TDomDocument original;
  ASSERT_TRUE(original.LoadXml(doc.OriginalXMLString()));
  EXPECT_EQ(original.SelectSingleNode(QStringLiteral("//InvoiceLines[1]/Quantity")).Text(), QStringLiteral("0"));
  // Only the presence of the element is checked here, as there is no value to fill in for a unit
  // or an item identifier.
  EXPECT_FALSE(original.SelectSingleNode(QStringLiteral("//InvoiceLines[1]/Unit")).IsNull());
  EXPECT_FALSE(original.SelectSingleNode(QStringLiteral("//InvoiceLines[1]/ItemIdentifier")).IsNull());
  // The indicator came from the setting and is allowed: no finding, and it is in the bound document.
  EXPECT_EQ(Bound("//InvoiceProperties/DocumentIndicator"), QStringLiteral("1"));
}

// Only the unit is empty, so it alone is reported. The quantity 2.5 and the identifier A-7 pass,
// and the default indicator 2 keeps the document's own finding away.
TEST_F(SKVATBook, PresentButEmptyValuesAreJudgedAtOnce) {
  settings.Set(rsVATBookDefaultDocumentIndicator, QStringLiteral("2"));
  Load(Document(QString(), Line(QStringLiteral("SK"), QStringLiteral("DRC19"), QStringLiteral("OUT"),
                                QStringLiteral("<Quantity>2.5</Quantity><Unit></Unit><ItemIdentifier>A-7</ItemIdentifier>"))));
  ValidateSKVATBook(doc, &run.log);
  ASSERT_EQ(Messages(), QStringList{"A unit value is needed for the VAT Book completion in SK"});
}

// The indicator belongs to the document, yet each of the two equal lines reports its absence.
// Without a default, 0 is written to the bound document and to the original text, and since 0 is
// not an allowed value the second line finds it lacking as well.
TEST_F(SKVATBook, MissingIndicatorWithoutDefaultIsRecordedOncePerLine) {
  const QString line = Line(QStringLiteral("SK"), QStringLiteral("DRC13"), QStringLiteral("OUT"),
                            QStringLiteral("<Quantity>1</Quantity><Unit>ks</Unit><ItemIdentifier>X</ItemIdentifier>"));
  Load(Document(QString(), line + line));
  ValidateSKVATBook(doc, &run.log);
  EXPECT_EQ(Messages(), (QStringList{kOutgoingMessage, kOutgoingMessage}));
  EXPECT_EQ(Bound("//InvoiceProperties/DocumentIndicator"), QStringLiteral("0"));
  TDomDocument original;
  ASSERT_TRUE(original.LoadXml(doc.OriginalXMLString()));
  EXPECT_EQ(original.SelectSingleNode(QStringLiteral("//InvoiceProperties/DocumentIndicator")).Text(), QStringLiteral("0"));
}

// ICA is not one of the reverse charge types used above, and the line has no quantity, unit or
// identifier. The single finding shows that an incoming line is judged by its indicator alone; 4
// is not allowed.
TEST_F(SKVATBook, IncomingLineOfAnyFlowTypeNeedsAnAllowedIndicator) {
  Load(Document(QStringLiteral("<DocumentIndicator>4</DocumentIndicator>"),
                Line(QStringLiteral("SK"), QStringLiteral("ICA"), QStringLiteral("IN"))));
  ValidateSKVATBook(doc, &run.log);
  const auto f = Findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Code, QStringLiteral("VBDOCIND"));
  EXPECT_EQ(f[0].Value, QStringLiteral("0"));  // the tag value is "0" whatever the indicator
  EXPECT_TRUE(f[0].Message.endsWith(QStringLiteral("(incoming side)")));
}

// The flow is NONE in these lines, neither IN nor OUT, so the indicator is not asked for and the
// only finding can be the one about the reference.
TEST_F(SKVATBook, ReferenceToTheOriginalInvoice) {
  struct Case {
    const char* name;
    const char* properties;
    const char* flowType;
    const char* vatCode;
    const char* expected;  // the finding's message; "" for none
    bool warning;
  };
  // A credit note without a reference gives a warning, unless the VAT code is Z. A debit note
  // gives an error with indicator 1 and flow type TRA, but nothing with indicator 2 or flow type
  // ICA.
  const Case cases[] = {
      {"credit note, local line", "<DocumentType>2</DocumentType>", "LOC", "S",
       "No reference number was provided for the Slovakian VAT book", true},
      {"credit note, exempt code", "<DocumentType>2</DocumentType>", "LOC", "Z", "", false},
      {"credit note with reference", "<DocumentType>2</DocumentType><ReferenceInvoiceNumber>F-0</ReferenceInvoiceNumber>",
       "LOC", "S", "", false},
      {"debit note, simplified invoice",
       "<DocumentType>3</DocumentType><DocumentIndicator>2</DocumentIndicator>", "TRA", "S", "", false},
      {"debit note, invoice", "<DocumentType>3</DocumentType><DocumentIndicator>1</DocumentIndicator>", "TRA", "S",
       "A reference to the original invoice is needed fot the VAT Book completion in SK", false},
      {"debit note, flow type without reference", "<DocumentType>3</DocumentType><DocumentIndicator>1</DocumentIndicator>",
       "ICA", "S", "", false},
  };
  for (const Case& c : cases) {
    // Removes the rows of the previous case, as one left behind would break the count of the next.
    Exec("DELETE FROM [Error Log]");
    Load(Document(QString::fromUtf8(c.properties),
                  Line(QStringLiteral("SK"), QString::fromUtf8(c.flowType), QStringLiteral("NONE"),
                       QStringLiteral("<AppliedVATCode>%1</AppliedVATCode>").arg(QLatin1String(c.vatCode)))));
    ValidateSKVATBook(doc, &run.log);
    const auto f = Findings();
    if (*c.expected == '\0') {
      // The first finding is printed only if there is one; indexing an empty list for the message
      // would be undefined.
      EXPECT_TRUE(f.empty()) << c.name << ": " << (f.empty() ? Finding{} : f[0]);
      continue;
    }
    // Stops the whole test, including the remaining cases, because the checks after it index the
    // first finding.
    ASSERT_EQ(f.size(), 1u) << c.name;
    EXPECT_EQ(f[0].Message, QString::fromUtf8(c.expected)) << c.name;
    EXPECT_EQ(f[0].Warning, c.warning) << c.name;
  }
  // The debit note without reference got the element in its original text.
  Load(Document(QStringLiteral("<DocumentType>3</DocumentType><DocumentIndicator>1</DocumentIndicator>"),
                Line(QStringLiteral("SK"), QStringLiteral("PRC"), QStringLiteral("NONE"))));
  ValidateSKVATBook(doc, &run.log);
  TDomDocument original;
  ASSERT_TRUE(original.LoadXml(doc.OriginalXMLString()));
  // The check adds the element to the original text so that the reference has a place there,
  // though the value itself is still needed.
  EXPECT_FALSE(original.SelectSingleNode(QStringLiteral("//InvoiceProperties/ReferenceInvoiceNumber")).IsNull());
}

// The text "credit" cannot be read as a document type, so the check raises, but only after the
// line's data have been judged. The default indicator 1 prevents a fourth finding, leaving those
// for quantity, unit and item identifier, which stay in the log despite the exception.
TEST_F(SKVATBook, UnreadableDocumentTypeEndsTheCheckAfterTheMissingElementsAreReported) {
  settings.Set(rsVATBookDefaultDocumentIndicator, QStringLiteral("1"));
  Load(Document(QStringLiteral("<DocumentType>credit</DocumentType>"),
                Line(QStringLiteral("SK"), QStringLiteral("DRC12"), QStringLiteral("OUT"))));
  EXPECT_THROW(ValidateSKVATBook(doc, &run.log), Exception);
  EXPECT_EQ(Findings().size(), 3u);
}

}  // namespace
}  // namespace validation_test
