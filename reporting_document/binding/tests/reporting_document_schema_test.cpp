// The schema the binding is generated with against the binding itself: every document the
// binding writes, or leaves behind by reading, validates; what the schema accepts reads back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "foundation/program_folders.h"
#include "platform/numeric_locale.h"
#include "reporting_document/binding/reporting_document_binding.h"
#include "reporting_document/binding/xml_node.h"
#include "tests/support/costly_xml.h"
#include "tests/support/parse_work.h"
#include "tests/support/process_locale.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

namespace {

// Writes the bytes exactly as given, without any conversion, which the encoding tests below depend
// on. The file is closed when the function returns, and the folder is asked for anew on each call.
QString WriteFile(const QByteArray& text) {
  const QString path = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("doc.xml"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

// Saves the document, loads the saved file anew and validates it against the program's schema.
TDomParseError SaveAndValidate(const std::shared_ptr<IXMLNode>& node) {
  // What gets checked is the saved file, so the writer is covered too, along with the empty
  // elements that earlier reads have left in the document. Call it after the typed reads whose
  // traces should be validated.
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("saved.xml"));
  node->OwnerDocument()->SaveToFile(file);
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  TDomDocument saved;
  EXPECT_TRUE(saved.Load(file)) << saved.ParseError().Reason.toStdString();
  // The schemas are attached after the parse, and the separate Validate call gives the result. A
  // file that does not parse has already been reported by the check above.
  saved.SetSchemas(schemas);
  return saved.Validate();
}

// Folds success and failure into one string, so a table row needs a single expected text. The
// prefix keeps a message from being taken for a value. Exceptions of other types are not caught
// and fail the test.
template <class F>
QString Outcome(F&& read) {
  try {
    return read();
  } catch (const Exception& e) {
    return QStringLiteral("error: ") + e.Message();
  }
}

// QString::number ignores the user's locale, so the expected texts hold everywhere. Its notation
// is not that of the binding: 1E-6 in a document shows as 1e-06 here, and the greatest double
// shows as 1.79769313486232e+308.
QString Number(double value) { return QString::number(value, 'g', 15); }
QString Boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// One property of each kind: the document holding a text there (or, for a null text, the
// document without it) and the typed read of it.
struct Property {
  const char* name;
  // The text goes in unescaped, so the rows have to hold characters that may stand as they are in
  // an element or a quoted attribute.
  const char* withText;  // %1 stands for the text
  // Null for the list of numbers: with no element there is no item 0 to read. A row with a null
  // text must therefore not be added for that property.
  const char* without;
  // Takes the document as non-const because the read may create the missing element or attribute,
  // which the validation afterwards is meant to see.
  std::function<QString(IXMLReportingDocument&)> read;
};

// The names are the keys that the rows of kCases refer to. Both document texts of a property keep
// the records around the value, since the reads go through Items(0) and would fail with a list
// error, not a conversion, if a record were missing.
const Property kProperties[] = {
    {"number", "<ReportingDocument><VATReturn><BoxValue>%1</BoxValue></VATReturn></ReportingDocument>",
     "<ReportingDocument><VATReturn/></ReportingDocument>",
     [](IXMLReportingDocument& d) { return Number(d.VATReturn()->Items(0)->BoxValue()); }},
    {"number attribute",
     "<ReportingDocument><InvoiceProperties><AdditionalDocumentReference ClearingDocumentAmount=\"%1\">r"
     "</AdditionalDocumentReference></InvoiceProperties></ReportingDocument>",
     "<ReportingDocument><InvoiceProperties><AdditionalDocumentReference>r</AdditionalDocumentReference>"
     "</InvoiceProperties></ReportingDocument>",
     [](IXMLReportingDocument& d) {
       // The attribute stands on a list item that has its own text, so a read that took the
       // element's text for the attribute would meet "r" instead of the number.
       return Number(d.InvoiceProperties()->AdditionalDocumentReference()->Items(0)->ClearingDocumentAmount());
     }},
    {"list of numbers",
     "<ReportingDocument><InvoiceProperties><InvoiceLines><ValueExclVAT>%1</ValueExclVAT></InvoiceLines>"
     "</InvoiceProperties></ReportingDocument>",
     nullptr,
     [](IXMLReportingDocument& d) {
       return Number(d.InvoiceProperties()->InvoiceLines()->Items(0)->ValueExclVAT()->Items(0));
     }},
    {"integer",
     "<ReportingDocument><VATReturn><ProducedByInvoiceItem>%1</ProducedByInvoiceItem></VATReturn></ReportingDocument>",
     "<ReportingDocument><VATReturn/></ReportingDocument>",
     [](IXMLReportingDocument& d) { return QString::number(d.VATReturn()->Items(0)->ProducedByInvoiceItem()); }},
    {"integer attribute",
     "<ReportingDocument><TransactionDate CorrectionDocumentType=\"%1\">2024-03-31</TransactionDate></ReportingDocument>",
     "<ReportingDocument><TransactionDate>2024-03-31</TransactionDate></ReportingDocument>",
     [](IXMLReportingDocument& d) { return QString::number(d.TransactionDate()->CorrectionDocumentType()); }},
    {"boolean",
     "<ReportingDocument><ExtrastatReturn><ExtrastatDetails><Container>%1</Container></ExtrastatDetails>"
     "</ExtrastatReturn></ReportingDocument>",
     "<ReportingDocument><ExtrastatReturn><ExtrastatDetails/></ExtrastatReturn></ReportingDocument>",
     [](IXMLReportingDocument& d) { return Boolean(d.ExtrastatReturn()->Items(0)->ExtrastatDetails()->Items(0)->Container()); }},
    {"date", "<ReportingDocument><InvoiceProperties><InvoiceDate>%1</InvoiceDate></InvoiceProperties></ReportingDocument>",
     "<ReportingDocument><InvoiceProperties/></ReportingDocument>",
     [](IXMLReportingDocument& d) { return d.InvoiceProperties()->InvoiceDate(); }},
    {"date attribute",
     "<ReportingDocument><TransactionDate OriginalTransactionDate=\"%1\">2024-03-31</TransactionDate></ReportingDocument>",
     "<ReportingDocument><TransactionDate>2024-03-31</TransactionDate></ReportingDocument>",
     [](IXMLReportingDocument& d) { return d.TransactionDate()->OriginalTransactionDate(); }},
    {"date element text", "<ReportingDocument><TransactionDate>%1</TransactionDate></ReportingDocument>",
     "<ReportingDocument/>", [](IXMLReportingDocument& d) { return d.TransactionDate()->Text(); }},
};

// Compares contents, not pointers, since equal literals need not share an address. A misspelt name
// throws, and as the call is made outside Outcome, the exception fails the test instead of passing
// for the result of a read.
const Property& PropertyNamed(const char* name) {
  for (const Property& p : kProperties) {
    if (QLatin1String(p.name) == QLatin1String(name)) return p;
  }
  throw std::logic_error(name);
}

// An absent value and a present but empty one give these same texts, without the element name that
// other conversion errors carry.
const char* const kNullInteger = "error: Could not convert variant of type (Null) into type (Integer)";
const char* const kNullBoolean = "error: Could not convert variant of type (Null) into type (Boolean)";

// A null text and an empty one are different cases: with null the property's other document is
// loaded and the read has to create the value; with "" the empty element or attribute is already
// in the file.
struct Case {
  const char* property;
  const char* text;  // null: the element or attribute is absent
  const char* read;  // what the read gives, or "error: " and its message
  bool valid;        // whether the schema accepts the document after the read
};

// Empty elements are what a read of an absent one leaves behind, so the schema takes them. A
// number that is no finite double, an integer outside 32 bits and a date that is not a day of
// the calendar written yyyy-mm-dd are refused by both. Forms of other programs that the binding
// reads leniently ("1,5", "TRUE") are not the format's and the schema refuses them.
const Case kCases[] = {
    {"number", nullptr, "0", true},
    {"number", "", "0", true},
    {"number", "1234.5", "1234.5", true},
    {"number", "-.5", "-0.5", true},
    {"number", "+1E-6", "1e-06", true},
    {"number", "\n 7\n", "7", true},
    {"number", "1.7976931348623157E308", "1.79769313486232e+308", true},
    {"number", "1e-400", "0", true},
    {"number", "NaN", "error: 'NaN' is not a valid floating point value (element \"BoxValue\")", false},
    {"number", "INF", "error: 'INF' is not a valid floating point value (element \"BoxValue\")", false},
    {"number", "-INF", "error: '-INF' is not a valid floating point value (element \"BoxValue\")", false},
    {"number", "1E400", "error: '1E400' is not a valid floating point value (element \"BoxValue\")", false},
    {"number", "1,5", "1.5", false},
    {"number attribute", nullptr, "0", true},
    {"number attribute", "12.5", "12.5", true},
    {"number attribute", "-inf",
     "error: '-inf' is not a valid floating point value (attribute \"ClearingDocumentAmount\")", false},
    {"list of numbers", "", "0", true},
    {"list of numbers", "100", "100", true},
    {"list of numbers", "Infinity", "error: 'Infinity' is not a valid floating point value (element \"ValueExclVAT\")",
     false},
    {"integer", nullptr, kNullInteger, true},
    {"integer", "", kNullInteger, true},
    {"integer", "7", "7", true},
    {"integer", "+007", "7", true},
    {"integer", " -7 ", "-7", true},
    {"integer", "-2147483648", "-2147483648", true},
    {"integer", "2147483648",
     "error: Could not convert variant of type (OleStr) into type (Integer) (element \"ProducedByInvoiceItem\")", false},
    {"integer", "1.0",
     "error: Could not convert variant of type (OleStr) into type (Integer) (element \"ProducedByInvoiceItem\")", false},
    {"integer attribute", nullptr, kNullInteger, true},
    {"integer attribute", "3", "3", true},
    {"integer attribute", "99999999999",
     "error: Could not convert variant of type (OleStr) into type (Integer) (attribute \"CorrectionDocumentType\")",
     false},
    {"boolean", nullptr, kNullBoolean, true},
    {"boolean", "true", "true", true},
    {"boolean", "0", "false", true},
    {"boolean", " false ", "false", true},
    {"boolean", "TRUE", "true", false},
    {"boolean", "yes", "error: Could not convert variant of type (OleStr) into type (Boolean) (element \"Container\")",
     false},
    {"date", nullptr, "", true},
    {"date", "2024-03-31", "2024-03-31", true},
    {"date", "2024-02-29", "2024-02-29", true},
    {"date", "2000-02-29", "2000-02-29", true},
    {"date", "0001-01-01", "0001-01-01", true},
    {"date", "9999-12-31", "9999-12-31", true},
    {"date", "1900-02-29", "1900-02-29", false},
    {"date", "2023-02-29", "2023-02-29", false},
    {"date", "2024-04-31", "2024-04-31", false},
    {"date", "2024-13-01", "2024-13-01", false},
    {"date", "2014-01-15+14:00", "2014-01-15+14:00", false},
    {"date", "2014-01-15Z", "2014-01-15Z", false},
    {"date", "-0001-01-01", "-0001-01-01", false},
    {"date", "0000-01-01", "0000-01-01", false},
    {"date", "10000-01-01", "10000-01-01", false},
    {"date", " 2024-03-31", " 2024-03-31", false},
    {"date", "31.03.2024", "31.03.2024", false},
    {"date", "2024-03-31T10:00:00", "2024-03-31T10:00:00", false},
    {"date attribute", nullptr, "", true},
    {"date attribute", "2024-01-31", "2024-01-31", true},
    {"date attribute", "2024-1-31", "2024-1-31", false},
    {"date element text", nullptr, "", true},
    {"date element text", "2024-03-31", "2024-03-31", true},
    {"date element text", "2024-03-31-05:00", "2024-03-31-05:00", false},
};

// Reading and validating are judged separately, as they may differ. "1,5" reads as 1.5 yet is
// refused by the schema, while an absent integer fails to read and still leaves a valid document.
// Date rows give back their text unchanged even for a day that does not exist, so for dates the
// schema is the one that refuses.
TEST(ReportingDocumentSchema, BindingAndSchemaAgreeOnEveryKindAndForm) {
  for (const Case& c : kCases) {
    const Property& property = PropertyNamed(c.property);
    // Shows an absent value as a word, so that a failing row with a null text can be told from one
    // with an empty text.
    const QString label = QStringLiteral("%1 [%2]").arg(QLatin1String(c.property),
                                                        c.text ? QString::fromUtf8(c.text) : QStringLiteral("absent"));
    // Only the first branch fills in a text; the other takes the document as it is. The result is
    // UTF-8 without a declaration, which is the default encoding of XML.
    const QByteArray xml = c.text ? QString::fromLatin1(property.withText).arg(QString::fromUtf8(c.text)).toUtf8()
                                  : QByteArray(property.without);
    auto doc = LoadReportingDocument(WriteFile(xml));
    // Has to run before the save below. For a row with a null text it adds the empty element, and
    // the schema's verdict is about the document in that state.
    EXPECT_EQ(Outcome([&] { return property.read(*doc); }), QString::fromUtf8(c.read)) << label.toStdString();
    const TDomParseError result = SaveAndValidate(doc);
    // Compares the two verdicts as booleans, so a document that is wrongly accepted fails the row
    // just as one wrongly refused does. The reason is empty of use in the first case but tells the
    // cause in the second.
    EXPECT_EQ(result.ErrorCode == 0, c.valid) << label.toStdString() << ": " << result.Reason.toStdString();
  }
}

// Whatever the binding writes for a value of each kind validates and reads back as that value.
TEST(ReportingDocumentSchema, EveryValueTheBindingWritesValidatesAndReadsBack) {
  // The extremes are deliberate. Rounded to fifteen digits, DBL_MAX would become
  // 1.79769313486232E308, which is above the greatest double, so the written text must stay within
  // range to read back as finite. At the other end, 4.9e-324 is the smallest positive double.
  const double numbers[] = {0,      1234.5,   -1500.75, 0.1,     1.0 / 3, 1e-6,   1e20,
                            DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, 123456789012345.0};
  for (double value : numbers) {
    auto doc = NewReportingDocument();
    // Writes the value into a list item as well, because lists and single properties are set
    // through different calls; the validation covers both, the read back uses the single one.
    doc->InvoiceProperties()->InvoiceLines()->Add()->ValueExclVAT()->Add(value);
    auto box = doc->VATReturn()->Add();
    box->SetBoxValue(value);
    const TDomParseError result = SaveAndValidate(doc);
    EXPECT_EQ(result.ErrorCode, 0) << value << ": " << result.Reason.toStdString();
    // Fifteen significant digits are written.
    EXPECT_NEAR(box->BoxValue(), value, std::fabs(value) * 1e-14) << value;
  }
  // The two ends of the 32-bit range, and the values around the change of sign. These are written
  // in full, so they are compared for equality where the numbers above needed a tolerance.
  for (int value : {INT_MIN, -1, 0, INT_MAX}) {
    auto doc = NewReportingDocument();
    auto box = doc->VATReturn()->Add();
    box->SetProducedByInvoiceItem(value);
    EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0) << value;
    EXPECT_EQ(box->ProducedByInvoiceItem(), value);
  }
  // Writes both values, since false has to appear as a text of its own: an element left empty
  // would fail to read as a boolean.
  for (bool value : {true, false}) {
    auto doc = NewReportingDocument();
    auto detail = doc->ExtrastatReturn()->Add()->ExtrastatDetails()->Add();
    detail->SetContainer(value);
    EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0) << value;
    EXPECT_EQ(detail->Container(), value);
  }
}

// A German desktop gives the program the user's conventions in every category of the C locale
// (the application object takes them from the environment). Once the program has kept the numeric
// one at C's, the schema reads its numbers as the documents write them.
TEST(ReportingDocumentSchema, NumbersValidateOnAGermanDesktop) {
  // Named, so that it lives until the end of the test; a temporary would be gone before the first
  // number is written.
  const dovrin::test::ScopedProcessLocale german(LC_ALL, dovrin::test::kGermanProcessLocale);
  // Stops the test with a failure if the system lacks the locale. Going on would check the numbers
  // under whatever conventions are in force and prove nothing.
  ASSERT_TRUE(german.IsSet()) << german.Missing();
  // Must follow the switch of locale, because setting LC_ALL replaces the numeric category too and
  // would undo an earlier call.
  KeepCNumericLocale();
  // The other conventions stay the user's.
  EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), dovrin::test::kGermanProcessLocale);
  // A null locale argument makes setlocale a query that changes nothing. The two queries together
  // show that the numeric category alone was set back.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Values with a fraction are the telling ones: under German conventions the C library stops
  // reading "1234.5" at the point. The whole number 1500 serves as the plain case beside them.
  for (double value : {1500.0, 1234.5, -1500.75, DBL_MAX}) {
    auto doc = NewReportingDocument();
    doc->InvoiceProperties()->InvoiceLines()->Add()->ValueExclVAT()->Add(value);
    doc->VATReturn()->Add()->SetBoxValue(value);
    const TDomParseError result = SaveAndValidate(doc);
    EXPECT_EQ(result.ErrorCode, 0) << value << ": " << result.Reason.toStdString();
  }
  // A number in the user's notation is still no number of the schema.
  auto doc = LoadReportingDocument(
      WriteFile("<ReportingDocument><VATReturn><BoxValue>1234,5</BoxValue></VATReturn></ReportingDocument>"));
  // The binding would read this comma leniently, so the refusal has to come from the schema. It
  // also shows that the documents above did not pass merely because any text would.
  EXPECT_NE(SaveAndValidate(doc).ErrorCode, 0);
}

TEST(ReportingDocumentSchema, ANonFiniteNumberIsNeverWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto doc = NewReportingDocument();
  auto reference = doc->InvoiceProperties()->AdditionalDocumentReference()->Add();
  auto line = doc->InvoiceProperties()->InvoiceLines()->Add();
  auto box = doc->VATReturn()->Add();
  // Gives the box a finite value first, so that the refused writes can be seen to leave it alone.
  box->SetBoxValue(5);
  // The writes are stored as functions and run later, one at a time, inside Outcome. They capture
  // the records by reference, which holds as table and records live to the end of the test. The
  // failure names the value and the element or attribute, including the sign of -INF.
  const struct {
    std::function<void()> write;
    const char* failure;
  } cases[] = {
      {[&] { box->SetBoxValue(nan); }, "NaN is not a finite number (element \"BoxValue\")"},
      {[&] { box->SetBoxValue(-inf); }, "-INF is not a finite number (element \"BoxValue\")"},
      {[&] { line->ValueExclVAT()->Add(inf); }, "INF is not a finite number (element \"ValueExclVAT\")"},
      {[&] { line->ValueVAT()->Insert(0, nan); }, "NaN is not a finite number (element \"ValueVAT\")"},
      {[&] { reference->SetClearingDocumentAmount(inf); },
       "INF is not a finite number (attribute \"ClearingDocumentAmount\")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome([&] {
                c.write();
                // Reached only when the write did not throw. The text then differs from the
                // expected error and the row fails.
                return QStringLiteral("(written)");
              }),
              QStringLiteral("error: ") + QString::fromUtf8(c.failure));
  }
  // The former value stays; no element or attribute was added for the refused ones.
  EXPECT_EQ(box->BoxValue(), 5);
  // Neither Add nor Insert may leave an item behind. The value has to be checked before the
  // element is created, otherwise an empty ValueExclVAT or ValueVAT would be counted here.
  EXPECT_EQ(line->ChildNodeCount(), 0);
  EXPECT_FALSE(reference->HasAttribute(QStringLiteral("ClearingDocumentAmount")));
  // The additional reference, the invoice line and the box are still in the document, and they
  // must validate without the refused values.
  EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0);
}

// Records of every element family, each with a few of its elements in the format's order: the
// first, some between (values of each kind, child records, lists) and the last. Every touch
// reaches an absent element, by a read or a write; a read of an absent integer or boolean
// fails as it must, after it has created the element.
using Doc = IXMLReportingDocument;
// One step on a document, with a name used in failure messages. The step gets the whole document
// and finds its record by itself, so it keeps no pointer from one document to the next.
struct Touch {
  const char* name;
  std::function<void(Doc&)> run;
};
// One record type with the steps to try on it. The touches run in every possible order, so none
// may rely on another having run before it: what they share has to be set up by make.
struct Family {
  const char* name;
  // Runs once per document, before any touch. It matters for records in lists, because the touches
  // reach them through Items(0), which throws on an empty list.
  std::function<void(Doc&)> make;  // creates the record
  std::vector<Touch> touches;      // in the format's element order
};

// Expects the conversion error and consumes it, so that the touches after it still run. What
// counts for the test is the empty element that such a read leaves behind.
#define READ_FAILS(expression) EXPECT_THROW(expression, EConvertError)

// These helpers look the record up afresh on each call. Those that use Items(0) need the record to
// be there already, through the family's make function; Properties needs no such step, as
// InvoiceProperties is created on first use.
auto Box(Doc& d) { return d.VATReturn()->Items(0); }
auto Properties(Doc& d) { return d.InvoiceProperties(); }
auto Line(Doc& d) { return d.InvoiceProperties()->InvoiceLines()->Items(0); }
auto Extrastat(Doc& d) { return d.ExtrastatReturn()->Items(0); }
auto ExtrastatDetail(Doc& d) { return Extrastat(d)->ExtrastatDetails()->Items(0); }
// A filler for fields where any text will do. Country fields get a real code instead, since the
// schema restricts what may stand in them.
const QString kX = QStringLiteral("X");
const QString kCountry = QStringLiteral("DE");

// For families whose record is the root or is created by its own getter, which leaves nothing to
// prepare.
const std::function<void(Doc&)> kNothing = [](Doc&) {};
// Adds exactly one line, the one that Line finds at position 0. It stands before the table because
// kFamilies copies it during static initialisation, which runs from top to bottom within a file.
const std::function<void(Doc&)> kLine = [](Doc& d) { d.InvoiceProperties()->InvoiceLines()->Add(); };

// Reads of text and numbers stand bare, as they succeed on an absent element; those of integers
// and booleans are wrapped, as they throw. The "by name" touches use ChildNodeByName to create an
// element through the generic interface. The number of documents grows with the factorial of the
// touches: 4 make 24 and 5 make 120, so it pays to keep a family short and add another one.
const Family kFamilies[] = {
    {"root",
     kNothing,
     {{"ReporterID", [](Doc& d) { d.ReporterID(); }},
      {"ReporterData", [](Doc& d) { d.ReporterData()->SetName(kX); }},
      {"VATReturn", [](Doc& d) { d.VATReturn()->Add()->SetBoxName(kX); }},
      {"VATReturn again", [](Doc& d) { d.VATReturn()->Add(); }},
      {"ZarnUUID", [](Doc& d) { d.SetZarnUUID(kX); }}}},
    {"root, dates and lists",
     kNothing,
     {{"CountryVATNumberUsedByReporter", [](Doc& d) { d.SetCountryVATNumberUsedByReporter(kCountry); }},
      {"TransactionDate", [](Doc& d) { d.TransactionDate()->SetText(QStringLiteral("2024-03-31")); }},
      {"Ledger", [](Doc& d) { d.Ledger()->Add(); }},
      {"MossReturn by name", [](Doc& d) { d.ChildNodeByName(QStringLiteral("MossReturn")); }},
      {"OwnReference", [](Doc& d) { d.OwnReference(); }}}},
    {"company data",
     kNothing,
     {{"UserID", [](Doc& d) { d.ReporterData()->SetUserID(kX); }},
      {"Country", [](Doc& d) { d.ReporterData()->Country(); }},
      {"POBox", [](Doc& d) { d.ReporterData()->SetPOBox(kX); }},
      {"VATNumber", [](Doc& d) { d.ReporterData()->VATNumber()->Add(); }}}},
    {"VAT number",
     [](Doc& d) { d.ReporterData()->VATNumber()->Add(); },
     {{"VATNumber", [](Doc& d) { d.ReporterData()->VATNumber()->Items(0)->SetVATNumber(kX); }},
      {"VATNumberType", [](Doc& d) { d.ReporterData()->VATNumber()->Items(0)->VATNumberType(); }},
      {"EmailRepresentative", [](Doc& d) { d.ReporterData()->VATNumber()->Items(0)->SetEmailRepresentative(kX); }},
      {"TaxNumberCountry", [](Doc& d) { d.ReporterData()->VATNumber()->Items(0)->TaxNumberCountry(); }}}},
    {"invoice properties",
     kNothing,
     {{"InvoiceNumber", [](Doc& d) { Properties(d)->SetInvoiceNumber(kX); }},
      {"DocumentType", [](Doc& d) { READ_FAILS(Properties(d)->DocumentType()); }},
      {"InvoiceValues", [](Doc& d) { Properties(d)->InvoiceValues()->Add(); }},
      {"InvoiceLines", [](Doc& d) { Properties(d)->InvoiceLines()->Add(); }},
      {"ExtraDocumentData", [](Doc& d) { Properties(d)->ExtraDocumentData(); }}}},
    {"invoice properties, parties and references",
     kNothing,
     {{"InvoiceDate", [](Doc& d) { Properties(d)->InvoiceDate(); }},
      {"CustomerData", [](Doc& d) { Properties(d)->CustomerData()->SetName(kX); }},
      {"AdditionalDocumentReference", [](Doc& d) { Properties(d)->AdditionalDocumentReference()->Add()->SetText(kX); }},
      {"IntrastatDocumentData", [](Doc& d) { Properties(d)->IntrastatDocumentData(); }},
      {"BookingInformation", [](Doc& d) { Properties(d)->BookingInformation()->Add(); }}}},
    {"invoice values",
     [](Doc& d) { Properties(d)->InvoiceValues()->Add(); },
     {{"Currency", [](Doc& d) { Properties(d)->InvoiceValues()->Items(0)->SetCurrency(QStringLiteral("EUR")); }},
      {"TotalValue", [](Doc& d) { Properties(d)->InvoiceValues()->Items(0)->TotalValue(); }},
      {"TotalValueReversed", [](Doc& d) { Properties(d)->InvoiceValues()->Items(0)->SetTotalValueReversed(1.5); }},
      {"TotalValueVAT", [](Doc& d) { Properties(d)->InvoiceValues()->Items(0)->TotalValueVAT(); }}}},
    {"Intrastat document data",
     kNothing,
     {{"TransactionType", [](Doc& d) { Properties(d)->IntrastatDocumentData()->SetTransactionType(kX); }},
      {"CountryArrival", [](Doc& d) { Properties(d)->IntrastatDocumentData()->CountryArrival(); }},
      {"FiscalNumber", [](Doc& d) { Properties(d)->IntrastatDocumentData()->SetFiscalNumber(kX); }},
      {"ReportingType by name",
       [](Doc& d) { Properties(d)->IntrastatDocumentData()->ChildNodeByName(QStringLiteral("ReportingType")); }}}},
    {"booking information",
     [](Doc& d) { Properties(d)->BookingInformation()->Add(); },
     {{"AccountNumber", [](Doc& d) { Properties(d)->BookingInformation()->Items(0)->AccountNumber(); }},
      {"Amount", [](Doc& d) { Properties(d)->BookingInformation()->Items(0)->SetAmount(-2.5); }},
      {"VATCode", [](Doc& d) { Properties(d)->BookingInformation()->Items(0)->VATCode(); }},
      {"Description", [](Doc& d) { Properties(d)->BookingInformation()->Items(0)->SetDescription(kX); }}}},
    {"invoice line, values",
     kLine,
     {{"Description", [](Doc& d) { Line(d)->Description(); }},
      {"ValueExclVAT", [](Doc& d) { Line(d)->ValueExclVAT()->Add(100); }},
      {"ValueVAT", [](Doc& d) { Line(d)->ValueVAT()->Add(19); }},
      {"AppliedVATRate", [](Doc& d) { Line(d)->AppliedVATRate(); }},
      {"IntrastatData", [](Doc& d) { Line(d)->IntrastatData(); }}}},
    {"invoice line, records",
     kLine,
     {{"RefundData", [](Doc& d) { Line(d)->RefundData()->SetRefundDescription(kX); }},
      {"TransactionID", [](Doc& d) { READ_FAILS(Line(d)->TransactionID()); }},
      {"AdditionalLineInfo", [](Doc& d) { Line(d)->AdditionalLineInfo()->Add()->SetInfoType(kX); }},
      {"ExtraDocumentData", [](Doc& d) { Line(d)->ExtraDocumentData(); }}}},
    {"Intrastat detail",
     kLine,
     {{"IntrastatCode", [](Doc& d) { Line(d)->IntrastatData()->IntrastatCode(); }},
      {"Quantity1", [](Doc& d) { Line(d)->IntrastatData()->SetQuantity1(2.5); }},
      {"DetailValues", [](Doc& d) { Line(d)->IntrastatData()->DetailValues()->Add(); }},
      {"ModeOfTransport", [](Doc& d) { READ_FAILS(Line(d)->IntrastatData()->ModeOfTransport()); }},
      {"NationalityTransportVehicle", [](Doc& d) { Line(d)->IntrastatData()->SetNationalityTransportVehicle(kX); }}}},
    {"detail values",
     [](Doc& d) { d.InvoiceProperties()->InvoiceLines()->Add()->IntrastatData()->DetailValues()->Add(); },
     {{"CommercialValue", [](Doc& d) { Line(d)->IntrastatData()->DetailValues()->Items(0)->CommercialValue(); }},
      {"StatisticalValue", [](Doc& d) { Line(d)->IntrastatData()->DetailValues()->Items(0)->SetStatisticalValue(3); }},
      {"HireWorkValue", [](Doc& d) { Line(d)->IntrastatData()->DetailValues()->Items(0)->HireWorkValue(); }}}},
    {"refund data",
     kLine,
     {{"RefundNatureOfitem", [](Doc& d) { Line(d)->RefundData()->RefundNatureOfitem(); }},
      {"RefundDescription", [](Doc& d) { Line(d)->RefundData()->SetRefundDescription(kX); }},
      {"ImportDocumentNumber", [](Doc& d) { Line(d)->RefundData()->ImportDocumentNumber(); }},
      {"DeductionRate", [](Doc& d) { Line(d)->RefundData()->SetDeductionRate(50); }}}},
    {"VAT return",
     [](Doc& d) { d.VATReturn()->Add(); },
     {{"VATReturnCountry", [](Doc& d) { Box(d)->SetVATReturnCountry(kCountry); }},
      {"BoxValue", [](Doc& d) { Box(d)->BoxValue(); }},
      {"ProducedByInvoiceItem", [](Doc& d) { READ_FAILS(Box(d)->ProducedByInvoiceItem()); }},
      {"ProducedByVATCode", [](Doc& d) { Box(d)->SetProducedByVATCode(kX); }}}},
    {"ledger",
     [](Doc& d) { d.Ledger()->Add(); },
     {{"LedgerCountry", [](Doc& d) { d.Ledger()->Items(0)->LedgerCountry(); }},
      {"ECommerceData", [](Doc& d) { d.Ledger()->Items(0)->ECommerceData()->SetECommerceCountry(kCountry); }},
      {"ProducedByInvoiceItem", [](Doc& d) { d.Ledger()->Items(0)->SetProducedByInvoiceItem(1); }},
      {"VATCodeExtraDescription", [](Doc& d) { d.Ledger()->Items(0)->VATCodeExtraDescription(); }}}},
    {"Intrastat return",
     [](Doc& d) { d.IntrastatReturn()->Add(); },
     {{"IntrastatCountry", [](Doc& d) { d.IntrastatReturn()->Items(0)->SetIntrastatCountry(kCountry); }},
      {"CountryDispatch", [](Doc& d) { d.IntrastatReturn()->Items(0)->CountryDispatch(); }},
      {"IntrastatDetails", [](Doc& d) { d.IntrastatReturn()->Items(0)->IntrastatDetails()->Add()->SetUnit1(kX); }},
      {"ProducedByInvoiceItem", [](Doc& d) { READ_FAILS(d.IntrastatReturn()->Items(0)->ProducedByInvoiceItem()); }}}},
    {"Extrastat return",
     [](Doc& d) { d.ExtrastatReturn()->Add(); },
     {{"ExtrastatCountry", [](Doc& d) { Extrastat(d)->ExtrastatCountry(); }},
      {"ExtrastatDetails", [](Doc& d) { Extrastat(d)->ExtrastatDetails()->Add(); }},
      {"EORINRPSI", [](Doc& d) { Extrastat(d)->SetEORINRPSI(kX); }},
      {"StatisticalProcedure", [](Doc& d) { Extrastat(d)->StatisticalProcedure(); }}}},
    {"Extrastat details",
     [](Doc& d) { d.ExtrastatReturn()->Add()->ExtrastatDetails()->Add(); },
     {{"ExtrastatCode", [](Doc& d) { ExtrastatDetail(d)->SetExtrastatCode(kX); }},
      {"Container", [](Doc& d) { READ_FAILS(ExtrastatDetail(d)->Container()); }},
      {"ExtrastatDetailValues", [](Doc& d) { ExtrastatDetail(d)->ExtrastatDetailValues()->Add(); }},
      {"InternalModeOfTransport", [](Doc& d) { ExtrastatDetail(d)->SetInternalModeOfTransport(3); }},
      {"ItemType", [](Doc& d) { READ_FAILS(ExtrastatDetail(d)->ItemType()); }}}},
    {"Extrastat detail values",
     [](Doc& d) { d.ExtrastatReturn()->Add()->ExtrastatDetails()->Add()->ExtrastatDetailValues()->Add(); },
     {{"CommercialValue", [](Doc& d) { ExtrastatDetail(d)->ExtrastatDetailValues()->Items(0)->CommercialValue(); }},
      {"StatisticalValue",
       [](Doc& d) { ExtrastatDetail(d)->ExtrastatDetailValues()->Items(0)->SetStatisticalValue(1); }}}},
    {"EC sales listing",
     [](Doc& d) { d.QuarterlySalesListing()->Add(); },
     {{"QuarterlySalesListingCountry",
       [](Doc& d) { d.QuarterlySalesListing()->Items(0)->QuarterlySalesListingCountry(); }},
      {"Triangulation", [](Doc& d) { READ_FAILS(d.QuarterlySalesListing()->Items(0)->Triangulation()); }},
      {"ListingType", [](Doc& d) { d.QuarterlySalesListing()->Items(0)->SetListingType(2); }},
      {"ServiceCode", [](Doc& d) { d.QuarterlySalesListing()->Items(0)->ServiceCode(); }}}},
    {"customer listing",
     [](Doc& d) { d.CutomerListing()->Add(); },
     {{"CustomerListingCountry", [](Doc& d) { d.CutomerListing()->Items(0)->SetCustomerListingCountry(kCountry); }},
      {"VATNumberCustomer", [](Doc& d) { d.CutomerListing()->Items(0)->VATNumberCustomer(); }},
      {"ProducedByInvoiceItem", [](Doc& d) { d.CutomerListing()->Items(0)->SetProducedByInvoiceItem(4); }},
      {"ListingType", [](Doc& d) { READ_FAILS(d.CutomerListing()->Items(0)->ListingType()); }}}},
    {"reverse-charge listing",
     [](Doc& d) { d.ReverseChargeListing()->Add(); },
     {{"ReverseChargeListingCountry",
       [](Doc& d) { d.ReverseChargeListing()->Items(0)->ReverseChargeListingCountry(); }},
      {"ListingType", [](Doc& d) { d.ReverseChargeListing()->Items(0)->SetListingType(1); }},
      {"TaxableBasis", [](Doc& d) { d.ReverseChargeListing()->Items(0)->TaxableBasis(); }},
      {"VATReversed", [](Doc& d) { d.ReverseChargeListing()->Items(0)->SetVATReversed(7.5); }}}},
    {"refund",
     [](Doc& d) { d.RefundReturn()->Add(); },
     {{"RefundCountry", [](Doc& d) { d.RefundReturn()->Items(0)->SetRefundCountry(kCountry); }},
      {"VAT", [](Doc& d) { d.RefundReturn()->Items(0)->VAT(); }},
      {"RefundDocumentType", [](Doc& d) { READ_FAILS(d.RefundReturn()->Items(0)->RefundDocumentType()); }},
      {"ProRata", [](Doc& d) { d.RefundReturn()->Items(0)->SetProRata(0.5); }},
      {"ProducedByVATCode", [](Doc& d) { d.RefundReturn()->Items(0)->ProducedByVATCode(); }}}},
};

// Each family's touches in every order, on a new document, saved and validated.
TEST(ReportingDocumentSchema, ElementsCreatedInAnyOrderTakeTheirPlaceInTheSchemaOrder) {
  // Loaded once for all the documents below. Adding the schema anew for each order would repeat
  // the same work hundreds of times.
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  // One path serves the whole test: each document overwrites the one before it, after that one has
  // been saved, loaded and validated.
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("saved.xml"));
  for (const Family& family : kFamilies) {
    std::vector<size_t> order(family.touches.size());
    // The indexes have to start in ascending order, because next_permutation steps through the
    // orders from there and gives false once it returns to it. The do loop makes sure that the
    // ascending order itself is tried as well.
    std::iota(order.begin(), order.end(), size_t{0});
    do {
      // A new document for each order. On a used one the elements would already exist, and their
      // place would have been settled by the order before.
      auto doc = NewReportingDocument();
      family.make(*doc);
      QStringList names;
      for (size_t i : order) {
        family.touches[i].run(*doc);
        // Collected in the order they were run, so a failure message tells which sequence put an
        // element in the wrong place.
        names << QString::fromLatin1(family.touches[i].name);
      }
      doc->OwnerDocument()->SaveToFile(file);
      TDomDocument saved;
      // Fatal, since the validation below would say nothing about the order of elements if the
      // file had not been read.
      ASSERT_TRUE(saved.Load(file));
      saved.SetSchemas(schemas);
      const TDomParseError result = saved.Validate();
      EXPECT_EQ(result.ErrorCode, 0) << family.name << " (" << names.join(QStringLiteral(", ")).toStdString()
                                     << "): " << result.Reason.toStdString();
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// Elements the binding has no place for stay where they are: the ones it creates go around
// them, and a new element of a name it does not know goes last.
TEST(ReportingDocumentSchema, ElementsTheBindingDoesNotKnowKeepTheirPlace) {
  auto doc = LoadReportingDocument(WriteFile(
      "<ReportingDocument><InvoiceProperties><InvoiceLines><ExtraDocumentData><Z/><A>t</A></ExtraDocumentData>"
      "</InvoiceLines></InvoiceProperties><VATReturn><BoxValue>1</BoxValue><Note/></VATReturn></ReportingDocument>"));
  // Lists the direct children of any kind by name, so a stray text or comment node would show up
  // in the comparison too.
  const auto childNames = [](const std::shared_ptr<IXMLNode>& node) {
    QStringList names;
    for (int i = 0; i < node->ChildNodeCount(); ++i) names << node->ChildNode(i)->NodeName();
    return names.join(QLatin1Char(','));
  };
  auto box = doc->VATReturn()->Items(0);
  // A read is enough to create the element. Its place is behind BoxValue, and the unknown Note
  // that stands there is not pushed back: BoxType goes after it.
  box->BoxType();
  box->SetVATReturnCountry(kCountry);
  // The name is unknown to the binding, so the new element goes last, after BoxType.
  // ProducedByVATCode, created next, still lands behind it, as it comes later than the known
  // elements present.
  box->ChildNodeByName(QStringLiteral("Remark"));
  box->ProducedByVATCode();
  EXPECT_EQ(childNames(box), QStringLiteral("VATReturnCountry,BoxValue,Note,BoxType,Remark,ProducedByVATCode"));

  auto line = doc->InvoiceProperties()->InvoiceLines()->Items(0);
  auto extra = line->ExtraDocumentData();
  // Inside the free-form element no order is laid down. B goes behind Z and A, and so does
  // ReporterID, although the binding knows that name as an early element of the root.
  extra->ChildNodeByName(QStringLiteral("B"));
  extra->ChildNodeByName(QStringLiteral("ReporterID"));
  // Description has to be put in front of ExtraDocumentData, which was loaded with the file and is
  // the line's only child so far.
  line->SetDescription(kX);
  EXPECT_EQ(childNames(extra), QStringLiteral("Z,A,B,ReporterID"));
  EXPECT_EQ(childNames(line), QStringLiteral("Description,ExtraDocumentData"));
  // The document is valid but for the two strangers in the VAT-return line.
  box->RemoveChild(box->FindChildNode(QStringLiteral("Note")));
  // The unknown elements below ExtraDocumentData can stay, because the schema leaves its content
  // open; the record of the VAT return is not open in that way.
  box->RemoveChild(box->FindChildNode(QStringLiteral("Remark")));
  const TDomParseError result = SaveAndValidate(doc);
  EXPECT_EQ(result.ErrorCode, 0) << result.Reason.toStdString();
}

// A reporting document has no DTD, and is written in UTF-8, UTF-16 or a single-byte code page:
// a file with an internal DTD subset, in an encoding the checks before parsing cannot read, or
// with an element of 200,000 attributes behind a fault the parser reads on after, is refused when
// it is loaded, before the parser spends tens of seconds on it.
TEST(ReportingDocumentSchema, HostileDocumentsAreRefusedAtLoad) {
  using dovrin::test::InEncoding;
  // With the root, 300 nested elements make 301 levels, above the limit of 257 named in the
  // expected message. The document is otherwise well-formed, so the depth is what gets it refused.
  QByteArray deep = "<ReportingDocument>";
  for (int i = 0; i < 300; ++i) deep += "<ExtraDocumentData>";
  for (int i = 0; i < 300; ++i) deep += "</ExtraDocumentData>";
  deep += "</ReportingDocument>";
  // Shared by the rows with encodings that are not accepted. The expected failure names the
  // encoding and not the attributes, so the encoding has to be checked first.
  const QByteArray crowded = "<ReportingDocument><InvoiceProperties>\n<AdditionalDocumentReference" +
                             dovrin::test::ManyAttributes(100000) + "/></InvoiceProperties></ReportingDocument>\n";
  // The marker is filled with the name of the encoding in each row, so the message must repeat the
  // name as the document declares it.
  const QString encoding = QStringLiteral(
      "The document is in the encoding \"%1\", which is not accepted; a document is read in UTF-8, UTF-16, "
      "ISO-8859-x or Windows-125x.");
  // Hides the Case of the tables above within this test. It owns its text and bytes, because many
  // of them are put together at run time.
  struct Case {
    std::string name;
    QByteArray xml;
    QString failure;
  };
  // A vector and not an array, as the forms from MarkupHiding are appended below. The two DOCTYPE
  // rows expect one and the same message: what the subset declares makes no difference, and the
  // line is 2 because the declaration takes up the first.
  std::vector<Case> cases = {
      {"entities",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE ReportingDocument [\n<!ENTITY who SYSTEM \"file:///etc/passwd\">\n]>\n"
       "<ReportingDocument><ReporterID>&who;</ReporterID></ReportingDocument>",
       QStringLiteral("The document declares a DTD in its DOCTYPE (line 2); a document with an internal DTD subset is "
                      "not accepted.")},
      {"200,000 attribute defaults",
       "<?xml version=\"1.0\"?>\n" +
           dovrin::test::DoctypeWithAttributeDefaults("ReportingDocument", "ReportingDocument", 200000) +
           "\n<ReportingDocument><VATCode>1</VATCode></ReportingDocument>",
       QStringLiteral("The document declares a DTD in its DOCTYPE (line 2); a document with an internal DTD subset is "
                      "not accepted.")},
      {"UTF-7", InEncoding(crowded, "UTF-7", true), encoding.arg(QStringLiteral("UTF-7"))},
      {"EBCDIC", InEncoding(crowded, "IBM037"), encoding.arg(QStringLiteral("IBM037"))},
      {"UTF-32BE", InEncoding(crowded, "UTF-32BE"), encoding.arg(QStringLiteral("UTF-32BE"))},
      {"ISO-2022-JP", InEncoding(crowded, "ISO-2022-JP"), encoding.arg(QStringLiteral("ISO-2022-JP"))},
      {"depth", deep, QStringLiteral("The document nests its elements deeper than the limit of 257 levels (line 1).")},
  };
  // Each form brings its own expected fault along. The root tags are added here, so a form has to
  // be content that stands inside an element.
  for (const auto& form : dovrin::test::MarkupHiding("<y" + dovrin::test::ManyAttributes(200000) + "/>")) {
    cases.push_back({form.name, "<ReportingDocument>" + form.xml + "</ReportingDocument>", QString::fromUtf8(form.fault)});
  }
  for (const auto& c : cases) {
    // Written before the measurement starts, so that the tally covers the load and nothing else.
    const QString file = WriteFile(c.xml);
    QString outcome;
    // Outcome catches the failure inside the measured function. The exception therefore does not
    // pass through ParseWorkOf, which can return its tally for refused documents too.
    const TXmlParseTally work = dovrin::test::ParseWorkOf([&] {
      outcome = Outcome([&] {
        LoadReportingDocument(file);
        return QStringLiteral("(loaded)");
      });
    });
    EXPECT_EQ(outcome, QStringLiteral("error: ") + c.failure) << c.name;
    // Refused before the parser reads it, or where the parser reads on after a fault, at the fault:
    // the few names up to it, none of the 100,000 or 200,000 behind it.
    EXPECT_EQ(work.NamesAfterStop, 0) << c.name;
    // An upper bound and not an exact count, since the forms put different markup in front of
    // their fault. It lies far below the 100,000 attributes of the crowded rows, so reading on
    // into them could not go unnoticed.
    EXPECT_LE(work.Names, 8) << c.name;
  }
}

// A fault late in a file or a text, after a line of more than 128 kB, is refused when it is loaded
// with its first fault as libxml2 names it and its line, for every kind of fatal error the parser
// raises.
TEST(ReportingDocumentSchema, ALateFaultIsRefusedAtLoadWithItsFirstFault) {
  // Takes the line from the data of the exception instead of searching its message. A load that
  // succeeds gives 0. Other exception types are not caught, so a fault reported with the wrong
  // type fails the test.
  const auto lineOf = [](const std::function<void()>& load) {
    try {
      load();
    } catch (const EDOMParseError& e) {
      return e.ParseError().Line;
    }
    return 0;
  };
  for (const auto& c : dovrin::test::LateFaults()) {
    // Joins the kind and the name of the case, so a failure can be traced to its entry among the
    // generated ones.
    const std::string name = std::string(c.kind) + ": " + c.name;
    // One file serves both loads below: the first checks the message, the second the line number
    // that comes with it.
    const QString file = WriteFile(c.xml);
    EXPECT_EQ(Outcome([&] {
                LoadReportingDocument(file);
                return QStringLiteral("(loaded)");
              }),
              QStringLiteral("error: ") + c.fault)
        << name;
    EXPECT_EQ(lineOf([&] { LoadReportingDocument(file); }), c.line) << name;
    // Cases not marked for it are checked as files only, and the loop moves on to the next one.
    if (!c.text) continue;
    EXPECT_EQ(Outcome([&] {
                // The text route starts from a string already decoded from UTF-8 and uses a plain
                // XML document without the typed root. It must still give the same first fault as
                // the file.
                TXMLDocument::Create()->LoadFromXML(QString::fromUtf8(c.xml));
                return QStringLiteral("(loaded)");
              }),
              QStringLiteral("error: ") + c.fault)
        << name << ", as a text";
  }
}

// Reporting documents of 12, 30 and 50 MB load from files in UTF-8, ISO-8859-1 and UTF-16 and
// from a text, with every line and its text.
TEST(ReportingDocumentSchema, LargeDocumentsLoad) {
  // Three sizes in three encodings make nine loads from files. The text route runs for the UTF-8
  // form alone, which adds three more.
  for (const int megabytes : {12, 30, 50}) {
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "UTF-16"}) {
      const std::string name = std::to_string(megabytes) + " MB in " + encoding;
      const dovrin::test::TLargeDocument large =
          dovrin::test::LargeDocument(megabytes, encoding, "<ReportingDocument>\n", "</ReportingDocument>\n", "Note");
      // Takes the root as a plain node, so the same checks serve the typed document and the
      // generic one. A failed ASSERT leaves just this function, but it does so before the last
      // line is fetched by a position that might not exist. Looking at the first and the last text
      // would reveal content lost at either end.
      const auto check = [&](const std::shared_ptr<IXMLNode>& root, const std::string& route) {
        ASSERT_EQ(root->ChildNodeCount(), large.lines) << name << route;
        EXPECT_EQ(root->ChildNode(0)->Text(), large.firstText) << name << route;
        EXPECT_EQ(root->ChildNode(large.lines - 1)->Text(), large.text) << name << route;
      };
      // Declared outside the call below because the pointer is needed after it. It stays null if
      // the load throws, and the check is then skipped with the failure already recorded.
      std::shared_ptr<IXMLReportingDocument> doc;
      EXPECT_EQ(Outcome([&] {
                  doc = LoadReportingDocument(WriteFile(large.xml));
                  return QStringLiteral("(loaded)");
                }),
                QStringLiteral("(loaded)"))
          << name;
      if (doc) check(doc, "");
      // The bytes are turned into a string as UTF-8 below, which would garble the other two
      // encodings.
      if (std::strcmp(encoding, "UTF-8") != 0) continue;
      const auto text = TXMLDocument::Create();
      EXPECT_EQ(Outcome([&] {
                  text->LoadFromXML(QString::fromUtf8(large.xml));
                  return QStringLiteral("(loaded)");
                }),
                QStringLiteral("(loaded)"))
          << name << ", as a text";
      // Tests for a root first, since a failed load may have left none and the check would go
      // through a null pointer.
      if (text->DocumentElement()) check(text->DocumentElement(), ", as a text");
    }
  }
}

// Files in the encodings reporting documents come in load with their texts, an external DOCTYPE
// (never read) and a "<!DOCTYPE" that is only the text of a comment included.
TEST(ReportingDocumentSchema, DocumentsInTheAcceptedEncodingsLoad) {
  // The euro sign makes the text telling: ISO-8859-15 has it and ISO-8859-1 does not, and
  // windows-1252 keeps it under another byte. A wrong choice of table would change the text read
  // back.
  const QString code = QStringLiteral("Größe €");
  // Carries no declaration, so that each row below can put its own in front or leave the encoding
  // to the converting helper.
  const QByteArray document = "<ReportingDocument><VATCode>" + code.toUtf8() + "</VATCode></ReportingDocument>";
  // The UTF-16 rows convert this declaration together with the document and then set the
  // byte-order mark in front as two raw bytes. The explicit length of 2 fixes how many bytes are
  // taken.
  const QByteArray utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
  const struct {
    const char* name;
    QByteArray xml;
  } cases[] = {
      {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + document},
      {"UTF-16LE with its byte-order mark",
       QByteArray("\xFF\xFE", 2) + dovrin::test::Converted(utf16 + document, "UTF-16LE")},
      {"UTF-16BE with its byte-order mark",
       QByteArray("\xFE\xFF", 2) + dovrin::test::Converted(utf16 + document, "UTF-16BE")},
      {"windows-1252", dovrin::test::InEncoding(document, "windows-1252")},
      {"ISO-8859-15", dovrin::test::InEncoding(document, "ISO-8859-15")},
      {"an external DOCTYPE",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE ReportingDocument SYSTEM \"ReportingDocument.dtd\">\n" + document},
      {"a DOCTYPE in a comment",
       QByteArray(document).replace("<VATCode>", "<!-- <!DOCTYPE ReportingDocument [ ]> --><VATCode>")},
  };
  for (const auto& c : cases) {
    // Reads a value and compares it, because a load without an error would not show whether the
    // characters were decoded correctly. The value is the same in each row.
    EXPECT_EQ(Outcome([&] { return LoadReportingDocument(WriteFile(c.xml))->VATCode(); }), code) << c.name;
  }
}

}  // namespace
