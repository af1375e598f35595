// The schema checks of a reporting document against the program's schema: a valid document, a
// too-long text and a text that is no date (strict and relaxed), a missing schema, a schema that
// cannot be used, and the reporter completion that stays in the document.

#include "document_processing/autofill/schema_checks.h"

#include "foundation/program_folders.h"
#include "document_processing/autofill/tests/autofill_test_support.h"
#include "document_processing/validation/content_validation.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

using namespace autofill_test;

namespace {

// Inside goes into the invoice properties, After behind them.
QString Document(const QString& Inside, const QString& Reporter = QStringLiteral("<ReporterID>REP</ReporterID>"),
                 const QString& After = QString()) {
  return QStringLiteral("<?xml version=\"1.0\"?><ReportingDocument>%1<TransactionDate>2024-02-15</TransactionDate>"
                        "<InvoiceProperties><InvoiceNumber>INV-1</InvoiceNumber>%2</InvoiceProperties>%3"
                        "</ReportingDocument>")
      .arg(Reporter, Inside, After);
}

class SchemaChecks : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    settings.Set(rsDoXMLSchemaValidation, QStringLiteral("1"));
  }
  void TearDown() override {
    SetProgramFolder(QString());
    AutoFillFixture::TearDown();
  }
  // A program folder of its own, holding the given schema text (none for a null text).
  QString ProgramFolderWith(const QByteArray& Schema) {
    const QString folder = dovrin::test::NewTempFolder();
    if (!Schema.isNull()) {
      QFile file(QDir(folder).filePath(QStringLiteral("ReportingDocument.xsd")));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(Schema);
    }
    SetProgramFolder(folder);
    return folder;
  }
  QByteArray ProgramSchema() {
    QFile file(ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

TEST_F(SchemaChecks, StrictAndRelaxedChecksTellValidFromInvalidDocuments) {
  struct Case {
    const char* name;
    QString xml;
    bool strictValid;
    bool lightValid;
  };
  const Case cases[] = {
      {"valid", Document(QStringLiteral("<DocumentType>0</DocumentType>")), true, true},
      {"country past its length",
       Document(QStringLiteral("<DocumentType>0</DocumentType>"), QStringLiteral("<ReporterID>REP</ReporterID>"),
                QStringLiteral("<VATReturn><VATReturnCountry>GERMANY</VATReturnCountry></VATReturn>")),
       false, true},
      {"exchange-rate date that is no date",
       Document(QStringLiteral("<ExchangeRateDate>31.03.2024</ExchangeRateDate><DocumentType>0</DocumentType>")), false,
       true},
      {"document type that is no number", Document(QStringLiteral("<DocumentType>x</DocumentType>")), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Findings().size();
    auto strict = Load(c.xml);
    SchemaValidation(*strict, &log.log);
    const auto findings = Findings();
    EXPECT_EQ(strict->ErrorsInValidation, !c.strictValid);
    if (!c.strictValid) {
      ASSERT_EQ(findings.size(), before + 1);
      EXPECT_TRUE(findings.back().Message.startsWith("XML reporting document was not validated. ")) << findings.back().Message.toStdString();
      EXPECT_EQ(findings.back().ShortMessage, "XML reporting document was not validated.");
      EXPECT_EQ(findings.back().MessageType, etError);
    } else {
      EXPECT_EQ(findings.size(), before);
    }

    auto light = Load(c.xml);
    QString message;
    bool isError = true;
    EXPECT_EQ(SchemaValidationLight(*light, message, isError), c.lightValid) << message.toStdString();
    EXPECT_EQ(isError, !c.lightValid);
    if (!c.lightValid) {
      EXPECT_TRUE(message.startsWith("XML reporting document was not validated. ")) << message.toStdString();
    }
  }
}

TEST_F(SchemaChecks, TheRelaxedCheckLeavesNoSchemaFileBehind) {
  const QString folder = ProgramFolderWith(ProgramSchema());
  auto document = Load(Document(QStringLiteral("<DocumentType>0</DocumentType>")));
  QString message;
  bool isError = false;
  EXPECT_TRUE(SchemaValidationLight(*document, message, isError)) << message.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("temp/ReportingDocumentLight.xsd"))));
}

TEST_F(SchemaChecks, AMissingSchemaIsAWarningAndChecksNothing) {
  const QString folder = ProgramFolderWith(QByteArray());
  auto document = Load(Document(QStringLiteral("<DocumentType>x</DocumentType>")));
  SchemaValidation(*document, &log.log);
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Message, QStringLiteral("No schema to check. (File not found \"%1\")")
                                     .arg(QDir(folder).filePath(QStringLiteral("ReportingDocument.xsd"))));
  EXPECT_EQ(findings[0].MessageType, etWarning);
  EXPECT_FALSE(document->ErrorsInValidation);

  QString message;
  bool isError = true;
  EXPECT_FALSE(SchemaValidationLight(*document, message, isError));
  EXPECT_EQ(message, "No schema to check");
  EXPECT_FALSE(isError);
}

TEST_F(SchemaChecks, ADocumentThatCannotBeValidatedFails) {
  ProgramFolderWith("<xs:schema this is no schema");
  auto document = Load(Document(QStringLiteral("<DocumentType>0</DocumentType>")));
  SchemaValidation(*document, &log.log);
  const auto findings = Findings();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_TRUE(findings[0].Message.startsWith("Unable to validate XML document. ")) << findings[0].Message.toStdString();
  EXPECT_EQ(findings[0].MessageType, etError);
  EXPECT_TRUE(document->ErrorsInValidation);

  QString message;
  bool isError = true;
  EXPECT_FALSE(SchemaValidationLight(*document, message, isError));
  EXPECT_TRUE(message.startsWith("Unable to validate XML document. ")) << message.toStdString();
  EXPECT_FALSE(isError);
}

TEST_F(SchemaChecks, OffUnlessTheSettingAsksNotEvenCompletingTheReporter) {
  settings.Set(rsDoXMLSchemaValidation, QStringLiteral("0"));
  auto document = Load(Document(QStringLiteral("<DocumentType>x</DocumentType>"), QString()));
  SchemaValidation(*document, &log.log);
  EXPECT_TRUE(Findings().empty());
  EXPECT_TRUE(Texts(*document, "/ReportingDocument/ReporterID").isEmpty());
}

TEST_F(SchemaChecks, TheCompletedReporterStaysEvenWhenTheDocumentFails) {
  const QString parties = QStringLiteral(
      "<SupplierID>SUP</SupplierID><SupplierData><Name>Supplier</Name><Country>BE</Country></SupplierData>"
      "<DocumentType>0</DocumentType><ExchangeRateDate>nonsense</ExchangeRateDate>");
  auto document = Load(Document(parties, QString()));
  SchemaValidation(*document, &log.log);
  EXPECT_TRUE(document->ErrorsInValidation);
  EXPECT_EQ(Texts(*document, "/ReportingDocument/ReporterID"), QStringList{"SUP"});
  EXPECT_EQ(Texts(*document, "/ReportingDocument/ReporterData/Name"), QStringList{"Supplier"});
  EXPECT_EQ(document->GetInterface()->OwnerDocument()->DOMDocument().Encoding(), "ISO-8859-1");
}

TEST_F(SchemaChecks, AValidatedDocumentThatFailsTheSchemaIsKeptWithItsFinding) {
  auto document = Load(Document(QStringLiteral("<ExchangeRateDate>31.03.2024</ExchangeRateDate><DocumentType>0</DocumentType>")));
  document->SetXMLFileName(QStringLiteral("late.xml"));
  EXPECT_EQ(ValidateContent(*document, &log.log, nullptr, m.get()), kValidationFailed);
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT COUNT(*) FROM [Error Log] WHERE Message LIKE "
                                                      "'XML reporting document was not validated.%' AND XML LIKE '%31.03.2024%'"))
                .toInt(),
            1);
}

}  // namespace
