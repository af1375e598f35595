// A refund document entered by hand as reporting-document XML: the refund code of each line,
// the invoice number chosen by the document type, texts escaped and amounts with the separator
// of the settings.

#include "warehouse/imports/manual_refund_document_xml.h"

#include "foundation/constants.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TManualRefundDocumentLine> Line(double rate, const QString& nature, double proRata) {
  auto line = std::make_unique<TManualRefundDocumentLine>();
  line->VATRate = rate;
  line->NatureOfItem = nature;
  line->ProRata = proRata;
  line->TaxableBasis = 100;
  line->VAT = 6;
  line->DeductibleVAT = 6;
  line->PercentageDeductibleVAT = 100;
  line->Description = QStringLiteral("Fuel & oil");
  return line;
}

void Fill(TManualRefundDocument& d, TRefundType type) {
  d.ReporterID = QStringLiteral("REP1");
  d.DocumentType = type;
  d.RefundingCountry = laBE;
  d.ReporterCountry = laNL;
  d.TransactionDate = EncodeDate(2021, 3, 15);
  d.InvoiceDate = EncodeDate(2021, 3, 10);
  d.SupplierInvoiceNumber = QStringLiteral("S-1");
  d.Supplier = std::make_unique<TCompanies>();
  d.Supplier->Code = QStringLiteral("SUP1");
  d.Supplier->Name = QStringLiteral("Garage <Nord>");
  d.Supplier->Country = QStringLiteral("BE");
  d.SupplierVATNumber = std::make_unique<TVATNumbers>();
  d.SupplierVATNumber->VATNumber = QStringLiteral("BE0123456749");
  d.SupplierVATNumber->Country = QStringLiteral("BE");
  d.AddLine(Line(6, QStringLiteral("1"), 100));
}

QString Text(const QString& xml, const char* xpath) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml)) << xml.toStdString();
  const TDomNode node = doc.SelectSingleNode(QString::fromLatin1(xpath));
  return node.IsNull() ? QStringLiteral("<none>") : node.Text();
}

TEST(ManualRefundDocument, RefundCodesSpellOutTheLine) {
  TManualRefundDocument d;
  Fill(d, rftInvoice);
  EXPECT_EQ(ManualRefundLineVATCode(d, *d.GetLine(1)), "BEPK060E1");
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(6, QStringLiteral("1"), 50)), "BEPK060E15000");
  d.DocumentType = rftImportDocument;
  d.RefundingCountry = laDE;
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(19, QStringLiteral("10"), 100)), "DEUK190E10");
  d.DocumentType = rftSimplifiedInvoice;
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(5.5, QStringLiteral("3"), 100)), "DEIK055E3");
  d.DocumentType = rftNone;
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(21, QStringLiteral("2"), 100)), "DEK210E2");
}

TEST(ManualRefundDocument, TheInvoiceNumberDependsOnTheDocument) {
  TManualRefundDocument d;
  Fill(d, rftInvoice);
  EXPECT_EQ(Text(GenerateManualRefundDocumentXML(d), "/ReportingDocument/InvoiceProperties/InvoiceNumber"), "S-1");
  d.OwnDocumentNumber = QStringLiteral("OWN-7");
  EXPECT_EQ(Text(GenerateManualRefundDocumentXML(d), "/ReportingDocument/InvoiceProperties/InvoiceNumber"), "OWN-7");

  TManualRefundDocument import;
  Fill(import, rftImportDocument);
  import.GetLine(1)->ImportDocumentNumber = QStringLiteral("IMP-3");
  EXPECT_EQ(Text(GenerateManualRefundDocumentXML(import), "/ReportingDocument/InvoiceProperties/InvoiceNumber"), "IMP-3");
  import.GetLine(1)->ImportDocumentNumber.clear();
  EXPECT_EQ(Text(GenerateManualRefundDocumentXML(import), "/ReportingDocument/InvoiceProperties/InvoiceNumber"), "<none>");
}

TEST(ManualRefundDocument, TextsAreEscapedAndAmountsTakeTheSettingsSeparator) {
  TManualRefundDocument d;
  Fill(d, rftInvoice);
  const QString saved = UsedDecimalSeparator();
  SetUsedDecimalSeparator(QStringLiteral(","));
  const QString xml = GenerateManualRefundDocumentXML(d);
  SetUsedDecimalSeparator(saved);
  EXPECT_FALSE(xml.contains(u'\n'));
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<ReportingDocument>\t<ReporterID>REP1</ReporterID>\t<TransactionDate>2021-03-15<")))
      << xml.toStdString();
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/SupplierData/Name"), "Garage <Nord>");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/InvoiceValues/TotalValue"), "106,000000");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/InvoiceLines/LineVATCode"), "BEPK060E1");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/CountryVATNumberUsedByCustomer"), "NL");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/InvoiceLines/RefundData/RefundDescription"), "Fuel & oil");

  d.Supplier.reset();
  EXPECT_THROW(GenerateManualRefundDocumentXML(d), Exception);
}

}  // namespace
