// A refund document entered by hand as reporting-document XML: the refund code of each line,
// read back as written, the invoice number chosen by the document type, texts escaped and
// amounts with the separator of the settings.

#include "warehouse/imports/manual_refund_document_xml.h"

#include "foundation/constants.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "warehouse/store/generic_tax_codes.h"

#include <gtest/gtest.h>

#include <string>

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
  d.AddLine(Line(6, QStringLiteral("06"), 100));
}

QString Text(const QString& xml, const char* xpath) {
  TDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml)) << xml.toStdString();
  const TDomNode node = doc.SelectSingleNode(QString::fromLatin1(xpath));
  return node.IsNull() ? QStringLiteral("<none>") : node.Text();
}

// A refund code spells out the line in fixed places: country, document letter, "K", the rate
// times ten in three digits, "E", the nature-of-item code in six places and, unless it is 100,
// the pro rata times 100.
TEST(ManualRefundDocument, RefundCodesSpellOutTheLine) {
  TManualRefundDocument d;
  Fill(d, rftInvoice);
  EXPECT_EQ(ManualRefundLineVATCode(d, *d.GetLine(1)), "BEPK060E060000");
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(6, QStringLiteral("06"), 50)), "BEPK060E0600005000");
  d.DocumentType = rftImportDocument;
  d.RefundingCountry = laDE;
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(19, QStringLiteral("1001"), 100)), "DEUK190E100100");
  d.DocumentType = rftSimplifiedInvoice;
  EXPECT_EQ(ManualRefundLineVATCode(d, *Line(5.5, QStringLiteral("030101"), 12.5)), "DEIK055E0301011250");
  // Without a document letter the code's places would shift: such a document is refused.
  d.DocumentType = rftNone;
  EXPECT_THROW(ManualRefundLineVATCode(d, *Line(21, QStringLiteral("02"), 100)), Exception);
}

// What the manual refund import writes, the refund codes read back: the nature-of-item code in
// its six places, a shorter one filled with "0" as the code tables read it ("1" is 100000), and
// the pro rata as written. Only a code that is empty or longer than six is refused.
TEST(ManualRefundDocument, RefundCodesReadBackAsWritten) {
  const struct {
    const char* nature;
    const char* refundType;  // null: refused
  } cases[] = {
      {"1", "100000"},      {"06", "060000"},       {"060", "060000"},  {"0604", "060400"}, {"06040", "060400"},
      {"060401", "060401"}, {" 0604\t", "060400"}, {"0604011", nullptr}, {"", nullptr},     {" \t ", nullptr},
  };
  for (const auto& c : cases) {
    for (const double proRata : {50.0, 100.0, 12.5}) {
      SCOPED_TRACE(std::string("\"") + c.nature + "\" pro rata " + std::to_string(proRata));
      TManualRefundDocument d;
      Fill(d, rftInvoice);
      const auto line = Line(6, QString::fromLatin1(c.nature), proRata);
      if (!c.refundType) {
        try {
          ManualRefundLineVATCode(d, *line);
          ADD_FAILURE() << "not refused";
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), QStringLiteral("The nature-of-item code \"%1\" of a refund line cannot be written in a "
                                                "refund code: it needs one to six characters")
                                     .arg(QString::fromLatin1(c.nature)));
        }
        continue;
      }
      TGenericTaxCodes::TCombinations read;
      TGenericTaxCodes::CompleteRefundTransaction(ManualRefundLineVATCode(d, *line), read);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0]->Country(), laBE);
      EXPECT_EQ(read[0]->RefundVATCode(), 1);
      EXPECT_DOUBLE_EQ(read[0]->VATRate(), 6);
      EXPECT_EQ(read[0]->RefundType(), QString::fromLatin1(c.refundType));
      EXPECT_DOUBLE_EQ(read[0]->ProRata(), proRata);
    }
  }
  // A Belgian invoice line at 6 % with a one-character code and full pro rata, as a document.
  TManualRefundDocument d;
  Fill(d, rftInvoice);
  d.GetLine(1)->NatureOfItem = QStringLiteral("1");
  EXPECT_EQ(Text(GenerateManualRefundDocumentXML(d), "/ReportingDocument/InvoiceProperties/InvoiceLines/LineVATCode"),
            "BEPK060E100000");
  d.GetLine(1)->NatureOfItem.clear();
  EXPECT_THROW(GenerateManualRefundDocumentXML(d), Exception);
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
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/InvoiceLines/LineVATCode"), "BEPK060E060000");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/CountryVATNumberUsedByCustomer"), "NL");
  EXPECT_EQ(Text(xml, "/ReportingDocument/InvoiceProperties/InvoiceLines/RefundData/RefundDescription"), "Fuel & oil");

  d.Supplier.reset();
  EXPECT_THROW(GenerateManualRefundDocumentXML(d), Exception);
}

}  // namespace
