// Reading a typed field with its recorded findings, the configured default of an empty field,
// and the correction the user offers for an invalid one.

#include "document_processing/validation/field_reading.h"

#include "reporting_document/document/reporting_document.h"
#include "document_processing/validation/tests/validation_test_support.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_user_interface.h"
#include "warehouse/store/tests/stored_rows_fixture.h"
#include "warehouse/store/tests/test_engine_parts.h"

#include <gtest/gtest.h>

namespace {

class FieldReading : public store_test::StoredRows {
 protected:
  // The text is inserted as markup inside InvoiceValues, so a null string gives the parent element
  // without any field in it.
  void Load(const QString& values) {
    doc.LoadFromXMLString(QStringLiteral("<ReportingDocument><ReporterID>REP1</ReporterID><TransactionDate>2021-05-06"
                                         "</TransactionDate><InvoiceProperties><InvoiceNumber>I-1</InvoiceNumber>"
                                         "<InvoiceValues>%1</InvoiceValues></InvoiceProperties></ReportingDocument>")
                             .arg(values));
    doc.SetRunDataModule(m.get());
  }
  // Looked up anew on each call, because every Load replaces the content of the document.
  std::shared_ptr<IXMLNode> Values() {
    return doc.GetInterface()->FindChildNode(QStringLiteral("InvoiceProperties"))->FindChildNode(QStringLiteral("InvoiceValues"));
  }
  // A null parent is replaced by the InvoiceValues node, so the case of a missing parent cannot be
  // reached through here and has to call ReadField itself.
  QVariant Read(TXMLField field, std::shared_ptr<IXMLNode> parent = nullptr, bool withLog = true) {
    // ReadField leaves the variable alone when it cannot read the field, so a result that is still
    // "unchanged" means that no value was delivered.
    QVariant value(QStringLiteral("unchanged"));
    ReadField(doc, field, parent ? parent : Values(), withLog ? &run.log : nullptr, QStringLiteral("Test"), 0, 0, value);
    return value;
  }
  QStringList Messages() { return validation_test::ErrorMessages(*m); }
  store_test::EngineParts parts;
  validation_test::RunLog run;
  TReportingDocument doc;
};

// The log is not emptied between the steps: the invalid value, the missing tag and the missing
// parent add one message each. That is why later steps look at the last message and the final
// count is 3.
TEST_F(FieldReading, MissingAndInvalidValuesAreRecordedInTheSameWords) {
  Load(QStringLiteral("<Currency>EUQ</Currency>"));
  EXPECT_EQ(Read(xfCurrency).toString(), QStringLiteral("unchanged"));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Test - Invalid value (EUQ) for tag: Currency - Exception: ")));
  EXPECT_EQ(warehouse_test::Scalar(*m, QStringLiteral("SELECT [Tag Value] FROM [Error Log]")).toString(), QStringLiteral("EUQ"));
  EXPECT_TRUE(doc.ErrorsInValidation);

  Load(QString());
  EXPECT_EQ(Read(xfCurrency).toString(), QStringLiteral("unchanged"));
  EXPECT_EQ(Messages().last(), QStringLiteral("Test - Missing required tag: Currency"));
  QVariant value;
  ReadField(doc, xfCurrency, nullptr, &run.log, QStringLiteral("Test"), 0, 0, value);
  EXPECT_EQ(Messages().last(), QStringLiteral("Test - Missing required parent, for tag: Currency"));
  // Without a log nothing is recorded.
  Read(xfCurrency, nullptr, false);
  EXPECT_EQ(Messages().size(), 3);
}

TEST_F(FieldReading, AnEmptyFieldTakesItsConfiguredDefault) {
  settings.Set(rsUseDefaultCurrency, QStringLiteral("USD"));
  Load(QStringLiteral("<Currency></Currency>"));
  EXPECT_NE(Read(xfCurrency).toString(), QStringLiteral("unchanged"));
  // The default is also written into the document, not just handed back.
  EXPECT_EQ(Values()->FindChildNode(QStringLiteral("Currency"))->Text(), QStringLiteral("USD"));
  EXPECT_TRUE(Messages().isEmpty());
}

// With the check off, even a missing element is no finding. It reads as an empty string, which
// differs from the "unchanged" of a checked field.
TEST_F(FieldReading, AStringFieldWhoseCheckIsOffIsReadAsItStands) {
  ASSERT_TRUE(GlobalReportingSettings()->SetIntrastatSetting(QStringLiteral("AdditionalDescription"), QStringLiteral("0")));
  Load(QStringLiteral("<AdditionalDescription>anything at all</AdditionalDescription>"));
  EXPECT_EQ(Read(xfAdditionalDescription).toString(), QStringLiteral("anything at all"));
  Load(QString());
  EXPECT_EQ(Read(xfAdditionalDescription).toString(), QString());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FieldReading, TheUserMayCorrectAnInvalidValue) {
  dovrin::test::ScriptedUserInterface ui;
  Load(QStringLiteral("<Currency>EUQ</Currency>"));
  // Set after Load and before reading; with it an invalid value opens an input dialog, which the
  // scripted interface answers from its queue.
  doc.SetSearchForAlternatives(true);
  ui.QueueInput(QString(), true);  // cancelled: recorded as without the dialog
  Read(xfCurrency);
  EXPECT_EQ(Messages().size(), 1);
  ASSERT_EQ(ui.Inputs.size(), 1u);
  EXPECT_EQ(ui.Inputs[0].Caption, QStringLiteral("Invalid value for: Currency"));
  EXPECT_EQ(ui.Inputs[0].Value, QStringLiteral("EUQ"));

  ui.QueueInput(QStringLiteral("EUR"));
  EXPECT_NE(Read(xfCurrency).toString(), QStringLiteral("unchanged"));
  // Still the one message of the cancelled dialog, since the accepted correction from EUQ to EUR
  // adds none. It is recorded in the change log instead, marked as made by the user.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Values()->FindChildNode(QStringLiteral("Currency"))->Text(), QStringLiteral("EUR"));
  EXPECT_EQ(Count(QStringLiteral("Changes Log"), QStringLiteral("[Old Value] = 'EUQ' AND [New Value] = 'EUR' AND [User Change] <> 0")),
            1);
}

}  // namespace
