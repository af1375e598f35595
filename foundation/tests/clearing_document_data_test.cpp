#include "foundation/clearing_document_data.h"

#include "platform/xml_dom.h"

#include <gtest/gtest.h>

namespace {

TClearingDocumentData SampleData() {
  TClearingDocumentData data;
  data.ClearingDocumentNumber = QStringLiteral("PAY-7");
  data.ClearingDocumentDate = 0;
  data.ClearingAmount = 1234.5;
  data.ClearingCurrency = cuEUR;
  data.AccountInformation = QStringLiteral("NL91");
  data.PaymentMethod = cdpmCash;
  return data;
}

TDomNode Reference(const QString& xml) {
  static TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml));
  return doc.SelectSingleNode(QStringLiteral("ReportingDocument/InvoiceProperties/AdditionalDocumentReference"));
}

TEST(ClearingDocumentData, AddsTheReferenceWithItsAttributes) {
  const TClearingDocumentData data = SampleData();
  const QString text = QStringLiteral("<ReportingDocument><InvoiceProperties><InvoiceNumber>1</InvoiceNumber>"
                                      "</InvoiceProperties></ReportingDocument>");
  const TDomNode ref = Reference(WriteClearingDocumentData(text, &data));
  ASSERT_FALSE(ref.IsNull());
  EXPECT_TRUE(ref.PreviousSibling().NodeName() == QStringLiteral("InvoiceNumber"));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentNumber")), QStringLiteral("PAY-7"));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentDate")), QStringLiteral("1899-12-30"));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentAmount")), QStringLiteral("1234.500000"));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentCurrency")), QStringLiteral("EUR"));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentPayementMethod")), QStringLiteral("2"));
}

TEST(ClearingDocumentData, OverwritesAnExistingAttribute) {
  const TClearingDocumentData data = SampleData();
  const QString text = QStringLiteral(
      "<ReportingDocument><InvoiceProperties><AdditionalDocumentReference ClearingDocumentNumber=\"old\"/>"
      "</InvoiceProperties></ReportingDocument>");
  const TDomNode ref = Reference(WriteClearingDocumentData(text, &data));
  EXPECT_EQ(ref.GetAttribute(QStringLiteral("ClearingDocumentNumber")), QStringLiteral("PAY-7"));
  EXPECT_EQ(ref.Attributes().size(), 6u);
}

TEST(ClearingDocumentData, LeavesTextItCannotEditUnchanged) {
  const TClearingDocumentData data = SampleData();
  for (const QString& text : {QStringLiteral("   "), QStringLiteral("not xml"), QStringLiteral("<Other/>")})
    EXPECT_EQ(WriteClearingDocumentData(text, &data), text);
  EXPECT_EQ(WriteClearingDocumentData(QStringLiteral("<a/>"), nullptr), QStringLiteral("<a/>"));
}

}  // namespace
