/*
 * Tests how TXMLReportingField turns the text of an XML element into a typed value according to
 * its field. Two helpers carry most tests: Convert returns the value, and FailureOf returns the
 * message of a conversion failure. Good values, rejected values and errors of other exception
 * types are checked separately, because callers can tell them apart by type.
 */
#include "foundation/xml_reporting_field.h"

#include "foundation/constants.h"
#include "foundation/transaction_types.h"

#include <gtest/gtest.h>

namespace {

// Makes a new field object for each call, so no case can influence the next. The two numbers are
// extra parameters that most fields here leave at 0.
QVariant Convert(TXMLField field, const char* text, int p1 = 0, int p2 = 0) {
  return TXMLReportingField(field).ConvertField(QString::fromUtf8(text), p1, p2);
}

// Catches conversion failures only, so another exception type escapes and fails the test. A value
// that converts gives a marker text that equals none of the expected messages.
QString FailureOf(TXMLField field, const char* text) {
  try {
    Convert(field, text);
  } catch (const EConversionException& e) {
    return e.Message();
  }
  return QStringLiteral("<no conversion failure>");
}

TEST(XMLReportingField, TagsTypesAndErrorCodes) {
  TXMLReportingField field(xfCountryArrival);
  EXPECT_EQ(field.GetXMLTagName(), QStringLiteral("CountryArrival"));
  EXPECT_EQ(field.GetFieldType(), xtCountry);
  EXPECT_EQ(field.GetErrorType(), etCTRYARR);
  EXPECT_EQ(TXMLReportingField(xfVATReversed).GetFieldType(), xtFloat);
  EXPECT_EQ(TXMLReportingField(xfInvoiceDate).GetFieldType(), xtDate);
  EXPECT_EQ(TXMLReportingField(xfFiscalNumber).GetFieldType(), xtString);
  EXPECT_EQ(TXMLReportingField(xfExtrastatCode).GetErrorType(), etNoType);
}

TEST(XMLReportingField, ConvertsGoodValues) {
  SetUsedDecimalSeparator(QStringLiteral("."));  // as the settings load leaves it by default
  // An empty QVariant as expected result means that the text is accepted but yields no value, as
  // for good type 7. The applied code keeps the letters it knows in capitals, so "lxz" gives "LZ";
  // "qq" leaves nothing and falls back to "S".
  struct Case { const char* name; TXMLField field; const char* text; QVariant expected; } cases[] = {
      {"vat_number_punctuation", xfVATNumberSupplier, "BE 0123.456-789", QVariant(QStringLiteral("BE0123456789"))},
      {"applied_code_filtered", xfAppliedVATCode, "lxz", QVariant(QStringLiteral("LZ"))},
      {"applied_code_default", xfAppliedVATCode, "qq", QVariant(QStringLiteral("S"))},
      {"box_type_lower_v", xfBoxType, "v", QVariant()},
      {"box_type_number", xfBoxType, "2", QVariant()},
      {"document_type_19", xfDocumentType, "19", QVariant(19)},
      {"good_type_outside", xfGoodType, "7", QVariant()},
      {"item_type", xfItemType, "g1x", QVariant(QStringLiteral("G1"))},
      {"date_kept", xfInvoiceDate, "2024-05-01", QVariant(QStringLiteral("2024-05-01"))},
      {"amount_comma", xfCommercialValue, "1.234,56", QVariant(1234.56)},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.field, c.text), c.expected) << c.name;
  // Countries and transaction types come back as the number of their enumerator, hence the casts.
  EXPECT_EQ(Convert(xfCountryArrival, "NL").toInt(), static_cast<int>(laNL));
  EXPECT_EQ(Convert(xfTransactionType, "11").toInt(), static_cast<int>(tt11));
}

TEST(XMLReportingField, RejectsBadValuesWithTheirMessages) {
  // The separator is a global setting, so this test sets it itself and does not depend on the
  // order in which tests run.
  SetUsedDecimalSeparator(QStringLiteral("."));
  // The cases sit on the edges: document type 19 converts in the test above while 20 and -1 fail
  // here. ".-/" counts as empty because only punctuation is left out of it, and "1,5,6" has one
  // separator too many.
  struct Case { TXMLField field; const char* text; const char* message; } cases[] = {
      {xfVATNumberSupplier, ".-/", "Value for VATNumberSupplier is empty (CaseCode2)."},
      {xfVATNumberCustomer, " ", "Value for VATNumberCustomer is empty (CaseCode3)."},
      {xfBoxType, "3", "Value for BoxType is invalid."},
      {xfDocumentType, "20", "Value for DocumentType is invalid."},
      {xfDocumentType, "-1", "Value for DocumentType is invalid."},
      {xfCountryOrigin, "XX", "Value for CountryOrigin is invalid."},
      {xfCurrency, "ZZZ", "Invalid currency value."},
      {xfCommercialValue, "", "Value for CommercialValue is empty (CaseCode8)."},
      {xfCommercialValue, "1,5,6", "Invalid value"},
      {xfSupplierData, "", "Value for SupplierData is empty (CaseCode7)."},
      {xfUnit1, "", "Value for Unit1 is empty (CaseCode6)."},
      {xfHarbourArrival, "", "Value for HarbourArrival is empty (CaseCode1)."},
      {xfAdditionalDescription, "", "Additional description needed."},
      {xfLedgerType, "9", "Invalid reporting type"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.field, c.text), QString::fromUtf8(c.message)) << c.text;
  // A mode of transport that is no transport code is not a conversion failure.
  EXPECT_THROW(
      {
        try {
          Convert(xfModeOfTransport, "6");
        } catch (const EConversionException&) {
          // A conversion failure is caught here first, so that it cannot pass for the general
          // Exception that the outer check accepts.
          FAIL() << "reported as a conversion failure";
        }
      },
      Exception);
  EXPECT_THROW(Convert(xfTransactionType, "00"), EInvalidTransactionType);
  // Without Intrastat reference data a commodity code cannot be checked.
  EXPECT_THROW(Convert(xfIntrastatCode, "01012100", 2024), Exception);
}

TEST(XMLReportingField, NonIntegerCodesFailWithTheIntegerConversionError) {
  // Not a finding of the document: the integer reader's own error passes through.
  struct Case { TXMLField field; const char* text; } cases[] = {
      {xfDocumentType, "x"}, {xfDocumentType, "12 "}, {xfDocumentType, "1.0"},
      {xfGoodType, "two"},   {xfGoodType, "2 "}};
  for (const Case& c : cases) EXPECT_THROW(Convert(c.field, c.text), EConvertError) << c.text;
  // A leading blank is accepted, whereas the trailing one in "12 " above is an error.
  EXPECT_EQ(Convert(xfDocumentType, " 12"), QVariant(12));
}

}  // namespace
