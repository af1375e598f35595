// The schema the binding is generated with against the binding itself: every document the
// binding writes, or leaves behind by reading, validates; what the schema accepts reads back.

#include "reporting_document/binding/reporting_document_binding.h"

#include "foundation/program_folders.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

QString WriteFile(const QByteArray& text) {
  const QString path = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("doc.xml"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

// Saves the document, loads the saved file anew and validates it against the program's schema.
TDomParseError SaveAndValidate(const std::shared_ptr<IXMLNode>& node) {
  const QString file = QDir(dovrin::test::NewTempFolder()).filePath(QStringLiteral("saved.xml"));
  node->OwnerDocument()->SaveToFile(file);
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  TDomDocument saved;
  EXPECT_TRUE(saved.Load(file)) << saved.ParseError().Reason.toStdString();
  saved.SetSchemas(schemas);
  return saved.Validate();
}

template <class F>
QString Outcome(F&& read) {
  try {
    return read();
  } catch (const Exception& e) {
    return QStringLiteral("error: ") + e.Message();
  }
}

QString Number(double value) { return QString::number(value, 'g', 15); }
QString Boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// One property of each kind: the document holding a text there (or, for a null text, the
// document without it) and the typed read of it.
struct Property {
  const char* name;
  const char* withText;  // %1 stands for the text
  const char* without;
  std::function<QString(IXMLReportingDocument&)> read;
};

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

const Property& PropertyNamed(const char* name) {
  for (const Property& p : kProperties) {
    if (QLatin1String(p.name) == QLatin1String(name)) return p;
  }
  throw std::logic_error(name);
}

const char* const kNullInteger = "error: Could not convert variant of type (Null) into type (Integer)";
const char* const kNullBoolean = "error: Could not convert variant of type (Null) into type (Boolean)";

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

TEST(ReportingDocumentSchema, BindingAndSchemaAgreeOnEveryKindAndForm) {
  for (const Case& c : kCases) {
    const Property& property = PropertyNamed(c.property);
    const QString label = QStringLiteral("%1 [%2]").arg(QLatin1String(c.property),
                                                        c.text ? QString::fromUtf8(c.text) : QStringLiteral("absent"));
    const QByteArray xml = c.text ? QString::fromLatin1(property.withText).arg(QString::fromUtf8(c.text)).toUtf8()
                                  : QByteArray(property.without);
    auto doc = LoadReportingDocument(WriteFile(xml));
    EXPECT_EQ(Outcome([&] { return property.read(*doc); }), QString::fromUtf8(c.read)) << label.toStdString();
    const TDomParseError result = SaveAndValidate(doc);
    EXPECT_EQ(result.ErrorCode == 0, c.valid) << label.toStdString() << ": " << result.Reason.toStdString();
  }
}

// Whatever the binding writes for a value of each kind validates and reads back as that value.
TEST(ReportingDocumentSchema, EveryValueTheBindingWritesValidatesAndReadsBack) {
  const double numbers[] = {0,      1234.5,   -1500.75, 0.1,     1.0 / 3, 1e-6,   1e20,
                            DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, 123456789012345.0};
  for (double value : numbers) {
    auto doc = NewReportingDocument();
    doc->InvoiceProperties()->InvoiceLines()->Add()->ValueExclVAT()->Add(value);
    auto box = doc->VATReturn()->Add();
    box->SetBoxValue(value);
    const TDomParseError result = SaveAndValidate(doc);
    EXPECT_EQ(result.ErrorCode, 0) << value << ": " << result.Reason.toStdString();
    // Fifteen significant digits are written.
    EXPECT_NEAR(box->BoxValue(), value, std::fabs(value) * 1e-14) << value;
  }
  for (int value : {INT_MIN, -1, 0, INT_MAX}) {
    auto doc = NewReportingDocument();
    auto box = doc->VATReturn()->Add();
    box->SetProducedByInvoiceItem(value);
    EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0) << value;
    EXPECT_EQ(box->ProducedByInvoiceItem(), value);
  }
  for (bool value : {true, false}) {
    auto doc = NewReportingDocument();
    auto detail = doc->ExtrastatReturn()->Add()->ExtrastatDetails()->Add();
    detail->SetContainer(value);
    EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0) << value;
    EXPECT_EQ(detail->Container(), value);
  }
}

TEST(ReportingDocumentSchema, ANonFiniteNumberIsNeverWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto doc = NewReportingDocument();
  auto reference = doc->InvoiceProperties()->AdditionalDocumentReference()->Add();
  auto line = doc->InvoiceProperties()->InvoiceLines()->Add();
  auto box = doc->VATReturn()->Add();
  box->SetBoxValue(5);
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
                return QStringLiteral("(written)");
              }),
              QStringLiteral("error: ") + QString::fromUtf8(c.failure));
  }
  // The former value stays; no element or attribute was added for the refused ones.
  EXPECT_EQ(box->BoxValue(), 5);
  EXPECT_EQ(line->ChildNodeCount(), 0);
  EXPECT_FALSE(reference->HasAttribute(QStringLiteral("ClearingDocumentAmount")));
  EXPECT_EQ(SaveAndValidate(doc).ErrorCode, 0);
}

// A reporting document has no DTD: one that declares entities is refused when it is loaded.
TEST(ReportingDocumentSchema, HostileDocumentsAreRefusedAtLoad) {
  QByteArray deep = "<ReportingDocument>";
  for (int i = 0; i < 300; ++i) deep += "<ExtraDocumentData>";
  for (int i = 0; i < 300; ++i) deep += "</ExtraDocumentData>";
  deep += "</ReportingDocument>";
  const struct {
    const char* name;
    QByteArray xml;
    const char* failure;
  } cases[] = {
      {"entities", "<?xml version=\"1.0\"?>\n<!DOCTYPE ReportingDocument [\n<!ENTITY who SYSTEM \"file:///etc/passwd\">\n]>\n"
                   "<ReportingDocument><ReporterID>&who;</ReporterID></ReportingDocument>",
       "The document declares entities in its DOCTYPE (line 3); a document with entity declarations is not accepted."},
      {"depth", deep, "The document nests its elements deeper than the limit of 257 levels (line 1)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome([&] {
                LoadReportingDocument(WriteFile(c.xml));
                return QStringLiteral("(loaded)");
              }),
              QStringLiteral("error: ") + QString::fromUtf8(c.failure))
        << c.name;
  }
}

}  // namespace
