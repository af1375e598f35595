// The closing steps of the auto-fill pass: lines without VAT code, the totals filled in from the
// lines, the totals checked against the sums of the lines, and the element order of the
// completed document.

#include "document_processing/autofill/invoice_totals.h"

#include "foundation/program_folders.h"
#include "platform/exception.h"
#include "platform/xml_dom.h"
#include "document_processing/autofill/tests/line_step_fixture.h"

#include <functional>

namespace autofill_test {
namespace {

class InvoiceTotals : public LineStepFixture {
 protected:
  void SetUp() override {
    LineStepFixture::SetUp();
    settings.Set(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("1"));
    settings.Set(rsDoNotCheckTotalValueInclVATWhenTotalValueInXMLIsZero, QStringLiteral("1"));
  }
  // The message the totals step raises for a document with these totals and line sums; empty
  // when the totals pass.
  QString Check(const char* totalExcl, const char* total, double sumExcl, double sumVAT, const char* sapType = "",
                bool importation = false) {
    QString values = QStringLiteral("<InvoiceValues><Currency>EUR</Currency>");
    if (*totalExcl) values += QStringLiteral("<TotalValueExclVAT>%1</TotalValueExclVAT>").arg(QLatin1String(totalExcl));
    if (*total) values += QStringLiteral("<TotalValue>%1</TotalValue>").arg(QLatin1String(total));
    values += QStringLiteral("</InvoiceValues>");
    // A missing total is filled in from the line, which carries the sums.
    Start(Document(values, QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>%1</ValueExclVAT>"
                                          "<ValueTaxableBasis>%1</ValueTaxableBasis><ValueVAT>%2</ValueVAT></InvoiceLines>")
                               .arg(sumExcl)
                               .arg(sumVAT)));
    pass->SumExclVAT = sumExcl;
    pass->SumVAT = sumVAT;
    pass->SAPDocumentType = QLatin1String(sapType);
    pass->ImportationLines = importation;
    try {
      FillAndCheckInvoiceTotals(*pass);
      return QString();
    } catch (const Exception& e) {
      return e.Message();
    }
  }
};

const QString kExclMismatch = QStringLiteral("The sum of the invoicelines doesn't match the total value excl VAT");
const QString kInclMismatch = QStringLiteral("The sum of the invoicelines doesn't match the total value incl VAT");

TEST_F(InvoiceTotals, ToleranceOfTheTotalExclVAT) {
  EXPECT_EQ(Check("100.85", "", 100, 0), QString());
  EXPECT_EQ(Check("100.90", "", 100, 0), kExclMismatch);
  EXPECT_EQ(Check("99.10", "", 100, 0), kExclMismatch);
  // An SAP document may carry twice the sum; types SW and SS are never checked.
  EXPECT_EQ(Check("200", "", 100, 0, "RV"), QString());
  EXPECT_EQ(Check("200", "", 100, 0), kExclMismatch);
  EXPECT_EQ(Check("500", "", 100, 0, "SW"), QString());
  EXPECT_EQ(Check("500", "", 100, 0, "RV"), kExclMismatch);
}

TEST_F(InvoiceTotals, ToleranceOfTheTotalInclVAT) {
  // Six percent of the sum: 63.5994 of 1,059.99.
  EXPECT_EQ(Check("", "1000.00", 1000, 59.99), QString());
  EXPECT_EQ(Check("", "1000.00", 1000, 70), kInclMismatch);
  // At least 0.1 on a tiny document.
  EXPECT_EQ(Check("", "1.09", 1, 0), QString());
  EXPECT_EQ(Check("", "1.11", 1, 0), kInclMismatch);
  // SAP documents: half the sum, the sum excl. VAT, or an excused type.
  EXPECT_EQ(Check("", "1000.00", 1800, 200, "RV"), QString());
  EXPECT_EQ(Check("", "1000.00", 1000, 500, "RV"), QString());
  EXPECT_EQ(Check("", "5000.00", 1000, 70, "SK"), QString());
  EXPECT_EQ(Check("5000", "5000.00", 1000, 70, "SW"), QString());
  // Importation lines compare the VAT alone.
  EXPECT_EQ(Check("", "210.00", 1000, 210, "", true), QString());
  EXPECT_EQ(Check("", "300.00", 1000, 210, "", true),
            QStringLiteral("The sum of the invoicelines doesn't match the total value incl VAT (Importation transactions "
                           "found, so only VAT compared for IMP lines)."));
}

TEST_F(InvoiceTotals, ZeroTotalAndDocumentsNotChecked) {
  EXPECT_EQ(Check("", "0", 100, 21), QString());
  EXPECT_EQ(log.lines.count(QStringLiteral("Didn't check sum of invoicelines, while total value was zero")), 1);
  settings.Set(rsDoNotCheckTotalValueInclVATWhenTotalValueInXMLIsZero, QStringLiteral("0"));
  EXPECT_EQ(Check("", "0", 100, 21), kInclMismatch);

  // JDE documents are never checked.
  EXPECT_EQ(Check("500", "500", 1, 0), kExclMismatch);
  pass->JDESource = true;
  EXPECT_NO_THROW(FillAndCheckInvoiceTotals(*pass));
  settings.Set(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("0"));
  EXPECT_EQ(Check("500", "500", 1, 0), QString());
}

TEST_F(InvoiceTotals, MissingTotalsAreSummedPerValueSet) {
  settings.Set(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("0"));
  const QString sets = QStringLiteral("<InvoiceValues><Currency>EUR</Currency></InvoiceValues>"
                                      "<InvoiceValues><Currency>USD</Currency></InvoiceValues>");
  Start(Document(sets, QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT><ValueExclVAT>110</ValueExclVAT>"
                                      "<ValueTaxableBasis>100</ValueTaxableBasis><ValueTaxableBasis>110</ValueTaxableBasis>"
                                      "<ValueVAT>21</ValueVAT><ValueVAT>23.1</ValueVAT></InvoiceLines>"
                                      "<InvoiceLines><LineVATCode>C2</LineVATCode><BaseAmount>50</BaseAmount><BaseAmount>55</BaseAmount>"
                                      "<ValueVAT>5</ValueVAT></InvoiceLines>")));
  FillAndCheckInvoiceTotals(*pass);
  EXPECT_EQ(Dom(QStringLiteral("//InvoiceValues/TotalValueExclVAT")), (QStringList{"150.000000", "165.000000"}));
  EXPECT_EQ(Dom(QStringLiteral("//InvoiceValues/TotalValue")), (QStringList{"126.000000", "133.100000"}));

  Start(Document(sets, QStringLiteral("<InvoiceLines><LineVATCode>C1</LineVATCode><ValueExclVAT>100</ValueExclVAT></InvoiceLines>")));
  try {
    FillAndCheckInvoiceTotals(*pass);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Missing InvoiceLines(1).ValueExclVAT(2) (Possibly as a result of an Extractor "
                                          "error. See BugNet issue KXW-2471)"));
  }
}

TEST_F(InvoiceTotals, ElementOrderOfTheCompletedDocument) {
  Start(QStringLiteral("<?xml version=\"1.0\"?><ReportingDocument><QuarterlySalesListing/><Remark/><ReporterID>REP</ReporterID>"
                       "<ZarnUUID>U</ZarnUUID><MossReturn/><InvoiceProperties><InvoiceLines><LineVATCode>C1</LineVATCode><ValueVAT>21</ValueVAT>"
                       "<ValueExclVAT>100</ValueExclVAT><Description>D</Description><Flow>OUT</Flow><AppliedVATCode>S</AppliedVATCode>"
                       "<Remark/><ReverseChargeDocument>0</ReverseChargeDocument><AppliedVATRate>21</AppliedVATRate></InvoiceLines>"
                       "</InvoiceProperties><IncomingPostingDate>2024-02-15</IncomingPostingDate><TransactionDate>2024-02-15"
                       "</TransactionDate><RefundReturn/><VATReturn/></ReportingDocument>"));
  RestoreElementOrder(*pass);
  // A root child the schema does not know goes first; the others take the schema's order, with
  // the UUID last.
  EXPECT_EQ(Children(QStringLiteral("./ReportingDocument")),
            QStringLiteral("Remark,ReporterID,TransactionDate,IncomingPostingDate,InvoiceProperties,VATReturn,"
                           "QuarterlySalesListing,RefundReturn,MossReturn,ZarnUUID"));
  // In a line, a child the schema does not know is passed by no other.
  EXPECT_EQ(Children(QStringLiteral("//InvoiceLines")),
            QStringLiteral("Description,ValueExclVAT,ValueVAT,AppliedVATCode,LineVATCode,Flow,Remark,AppliedVATRate,"
                           "ReverseChargeDocument"));
}

// The sequence of child element names that the program's schema declares for the element at
// the path (names from the root down, "/" between them).
QStringList SchemaSequence(const TDomDocument& Schema, const QString& Path) {
  TDomNode declaration;
  for (const QString& name : Path.split(u'/')) {
    const QString element = QStringLiteral("*[local-name()='element' and @name='%1']").arg(name);
    if (declaration.IsNull()) {
      declaration = Schema.SelectSingleNode(QStringLiteral("/*/") + element);
      continue;
    }
    TDomNode type = declaration.SelectSingleNode(QStringLiteral("*[local-name()='complexType']"));
    if (type.IsNull())
      type = Schema.SelectSingleNode(QStringLiteral("/*/*[local-name()='complexType' and @name='%1']")
                                         .arg(declaration.GetAttribute(QStringLiteral("type"))));
    declaration = type.SelectSingleNode(QStringLiteral("*[local-name()='sequence']/") + element);
    if (declaration.IsNull()) return {};
  }
  TDomNode type = declaration.SelectSingleNode(QStringLiteral("*[local-name()='complexType']"));
  if (type.IsNull())
    type = Schema.SelectSingleNode(QStringLiteral("/*/*[local-name()='complexType' and @name='%1']")
                                       .arg(declaration.GetAttribute(QStringLiteral("type"))));
  QStringList names;
  for (const TDomNode& child : type.SelectNodes(QStringLiteral("*[local-name()='sequence']/*[local-name()='element']")))
    names << child.GetAttribute(QStringLiteral("name"));
  return names;
}

// Every element that the pass adds children to holds, after the ordering, the children that the
// program's schema declares for it in the schema's order, whatever order they came in, and the
// document passes the schema.
TEST_F(InvoiceTotals, CompletedElementsFollowTheSchemasSequences) {
  TDomDocument schema;
  ASSERT_TRUE(schema.Load(ProgramFolder() + QStringLiteral("ReportingDocument.xsd")));
  const QStringList ordered = {
      QStringLiteral("ReportingDocument"),
      QStringLiteral("ReportingDocument/InvoiceProperties"),
      QStringLiteral("ReportingDocument/InvoiceProperties/CustomerData/VATNumber"),
      QStringLiteral("ReportingDocument/InvoiceProperties/InvoiceValues"),
      QStringLiteral("ReportingDocument/InvoiceProperties/InvoiceLines"),
      QStringLiteral("ReportingDocument/InvoiceProperties/InvoiceLines/IntrastatData/DetailValues"),
      QStringLiteral("ReportingDocument/VATReturn"),
      QStringLiteral("ReportingDocument/Ledger"),
      QStringLiteral("ReportingDocument/IntrastatReturn"),
      QStringLiteral("ReportingDocument/QuarterlySalesListing"),
      QStringLiteral("ReportingDocument/CutomerListing"),
      QStringLiteral("ReportingDocument/ReverseChargeListing"),
      QStringLiteral("ReportingDocument/RefundReturn")};
  // Each ordered element gets every child the schema declares for it, last first; an element on
  // the way to one gets that one child.
  TDomDocument dom;
  std::function<void(TDomNode, const QString&)> fill = [&](TDomNode Node, const QString& Path) {
    if (ordered.contains(Path)) {
      const QStringList sequence = SchemaSequence(schema, Path);
      ASSERT_GT(sequence.size(), 2) << Path.toStdString();
      for (auto it = sequence.rbegin(); it != sequence.rend(); ++it)
        fill(Node.AppendChild(dom.CreateElement(*it)), Path + u'/' + *it);
      return;
    }
    for (const QString& inner : ordered)
      if (inner.startsWith(Path + u'/')) {
        const QString name = inner.mid(Path.size() + 1).section(u'/', 0, 0);
        if (Node.SelectSingleNode(name).IsNull()) fill(Node.AppendChild(dom.CreateElement(name)), Path + u'/' + name);
      }
  };
  ASSERT_TRUE(dom.LoadXml(QStringLiteral("<ReportingDocument/>")));
  fill(dom.DocumentElement(), QStringLiteral("ReportingDocument"));
  Start(dom.Xml());
  RestoreElementOrder(*pass);
  for (const QString& path : ordered) {
    QStringList names;
    for (const TDomNode& child : pass->WorkingDOM.SelectSingleNode(path).ChildNodes()) names << child.NodeName();
    EXPECT_EQ(names, SchemaSequence(schema, path)) << path.toStdString();
  }
  TDomSchemaCache schemas;
  schemas.Add(QString(), ProgramFolder() + QStringLiteral("ReportingDocument.xsd"));
  pass->WorkingDOM.SetSchemas(schemas);
  EXPECT_EQ(pass->WorkingDOM.Validate().Reason, QString());
}

// Through the whole pass: a line without VAT code is left out under the setting, else it fails
// the document.
TEST_F(InvoiceTotals, LineWithoutVATCode) {
  Combination(1, 10, "S21", "BE", 1, 2);
  const QString xml = DocumentXml(QStringLiteral("0"), {LineFacts(QStringLiteral("S21")), LineFacts(QString()),
                                                        LineFacts(QStringLiteral("S21"))});
  settings.Set(rsCheckTotalAmountAndSumInvoiceLines, QStringLiteral("0"));
  settings.Set(rsAllowEmptyVATCodes, QStringLiteral("1"));
  auto skipped = Load(xml);
  EXPECT_EQ(Fill(*skipped), kAutoFillGoOn);
  EXPECT_EQ(log.lines.count(QStringLiteral("Empty VAT Code was not processed for line 2")), 1);
  EXPECT_EQ(Texts(*skipped, QStringLiteral("//InvoiceLines/LineVATCode")), (QStringList{"S21", "S21"}));
  EXPECT_EQ(Texts(*skipped, QStringLiteral("//InvoiceLines")).size(), 2);

  settings.Set(rsAllowEmptyVATCodes, QStringLiteral("0"));
  auto failed = Load(xml);
  EXPECT_EQ(Fill(*failed), kAutoFillFailed);
  EXPECT_TRUE(Messages().contains(QStringLiteral("Unable to check for missing reporting data. The VAT Code is empty.")));
}

}  // namespace
}  // namespace autofill_test
