// The split of an SAP document whose lines name different third currencies: the pieces in the
// inbox with their lines, invoice numbers, third currency, other tax country and totals; the
// documents that are not split; and a refused piece that leaves the inbox as it was and fails
// the document instead of losing it.

#include "document_processing/autofill/currency_split.h"

#include "document_processing/autofill/tests/autofill_test_support.h"

#include <QSqlQuery>

using namespace autofill_test;

namespace {

// Tests the currency split by building an SAP document from a short list of lines, sending it
// through the autofill or straight into SplitDocumentPerCurrency, and reading the Inbox table
// back. Each entry here becomes one invoice line, with the third currency and the tax country as
// optional attributes. The tests rely on the order in which pieces enter the inbox: the later
// lines go in first, so the first row holds the second piece.
struct SplitLine {
  const char* thirdCurrency;  // null: no attribute
  const char* taxCountry;     // null: no attribute
  double excl;
};

// An SAP document with three value sets; every line carries the same amounts in each set, VAT
// at 21 %, and the totals are those of all lines.
QString SAPDocument(const std::vector<SplitLine>& Lines) {
  QString lines;
  double excl = 0;
  for (const SplitLine& l : Lines) {
    QString code = QStringLiteral("<LineVATCode%1>S21</LineVATCode>")
                       .arg(l.taxCountry ? QStringLiteral(" TaxCountry=\"%1\"").arg(QLatin1String(l.taxCountry)) : QString());
    QString amounts;
    // One amount for each of the three value sets, matched by position; the VAT amounts follow in
    // the same way. A line of 100 carries 100 three times and 21 three times.
    for (int k = 0; k < 3; ++k) amounts += QStringLiteral("<ValueExclVAT>%1</ValueExclVAT>").arg(l.excl);
    for (int k = 0; k < 3; ++k) amounts += QStringLiteral("<ValueVAT>%1</ValueVAT>").arg(l.excl * 0.21);
    lines += QStringLiteral("<InvoiceLines%1>%2%3</InvoiceLines>")
                 .arg(l.thirdCurrency ? QStringLiteral(" ThirdSAPCurrency=\"%1\"").arg(QLatin1String(l.thirdCurrency))
                                      : QString(),
                      amounts, code);
    // Summed over all lines, so the header holds the totals of the undivided document and a piece
    // has to get new ones.
    excl += l.excl;
  }
  QString sets;
  // The third currency is only XXX here; in the pieces the test expects the currency named by the
  // lines in its place.
  for (const char* currency : {"EUR", "EUR", "XXX"})
    sets += QStringLiteral("<InvoiceValues><Currency>%1</Currency><TotalValueExclVAT>%2</TotalValueExclVAT>"
                           "<TotalValue>%3</TotalValue><TotalValueVAT>%4</TotalValueVAT></InvoiceValues>")
                .arg(QLatin1String(currency))
                .arg(excl)
                .arg(excl * 1.21)
                .arg(excl * 0.21);
  return QStringLiteral(
             "<?xml version=\"1.0\"?><ReportingDocument><ReporterID>REP</ReporterID>"
             "<TransactionDate>2024-02-15</TransactionDate><InvoiceProperties><InvoiceNumber>SAP-7</InvoiceNumber>"
             "<SupplierID>REP</SupplierID><CustomerID>CUST</CustomerID><DocumentType>0</DocumentType>%1"
             "<AdditionalDocumentReference SAPDocumentType=\"DR\" ReferenceType=\"SOURCE\">SAP</AdditionalDocumentReference>"
             "%2</InvoiceProperties></ReportingDocument>")
      .arg(sets, lines);
}

class CurrencySplit : public AutoFillFixture {
 protected:
  void SetUp() override {
    AutoFillFixture::SetUp();
    Combination(1, 10, "S21", "BE", 101, 2);
  }
  struct InboxRow {
    QString name;
    int parent = 0;
    TDomDocument xml;
  };
  std::vector<InboxRow> Inbox() {
    std::vector<InboxRow> rows;
    QSqlQuery q(m->EngineWarehouseConnection().Database());
    // Ordered by ID so that the rows come back in the order of insertion, which the tests use to
    // tell the pieces apart.
    q.exec(QStringLiteral("SELECT [Document Name], ParentDocumentID, XML FROM Inbox ORDER BY ID"));
    while (q.next()) {
      InboxRow row;
      row.name = q.value(0).toString();
      row.parent = q.value(1).toInt();
      EXPECT_TRUE(row.xml.LoadXml(q.value(2).toString()));
      rows.push_back(row);
    }
    return rows;
  }
  static QStringList All(const TDomDocument& Doc, const char* XPath) {
    QStringList texts;
    for (const TDomNode& n : Doc.SelectNodes(QLatin1String(XPath))) texts << n.Text();
    return texts;
  }
  // The file name and the parent are not part of the XML, so they are set after loading. Both must
  // turn up again on the inbox rows of the pieces.
  std::unique_ptr<TReportingDocument> SAP(const std::vector<SplitLine>& Lines) {
    auto document = Load(SAPDocument(Lines));
    document->SetXMLFileName(QStringLiteral("extract.xml"));
    document->SetParentFileID(77);
    return document;
  }
};

TEST_F(CurrencySplit, ADocumentOfSeveralThirdCurrenciesGoesBackAsTwoPiecesWithTheirOwnTotals) {
  auto document = SAP({{"EUR", "BE", 100}, {"eur", nullptr, 200}, {"USD", nullptr, 300}, {"GBP", "NL", 400}});
  const auto before = document->GetInterface();
  // The pieces take the document's place, so its own processing stops here. The document itself
  // stays as it was, and the split is logged without being a finding.
  EXPECT_EQ(Fill(*document), kAutoFillStop);
  EXPECT_EQ(document->GetInterface(), before);
  EXPECT_TRUE(log.lines.contains("Document split, due to different currencies"));
  EXPECT_TRUE(Findings().empty());

  const auto rows = Inbox();
  ASSERT_EQ(rows.size(), 2u);
  // The piece from the differing line on goes first, then the lines before it.
  const InboxRow& second = rows[0];
  const InboxRow& first = rows[1];
  for (const InboxRow* row : {&first, &second}) {
    EXPECT_EQ(row->name, "extract.xml");
    EXPECT_EQ(row->parent, 77);
  }
  // The pieces are numbered in line order, although the one numbered 2 is queued first.
  EXPECT_EQ(All(first.xml, "//InvoiceNumber"), QStringList{"SAP-7|1"});
  EXPECT_EQ(All(second.xml, "//InvoiceNumber"), QStringList{"SAP-7|2"});
  EXPECT_EQ(All(first.xml, "//InvoiceValues/Currency"), (QStringList{"EUR", "EUR", "EUR"}));
  // The third currency is that of the piece's first line, USD, even though its other line names
  // GBP.
  EXPECT_EQ(All(second.xml, "//InvoiceValues/Currency"), (QStringList{"EUR", "EUR", "USD"}));
  EXPECT_EQ(All(first.xml, "//InvoiceLines/ValueExclVAT[1]"), (QStringList{"100", "200"}));
  EXPECT_EQ(All(second.xml, "//InvoiceLines/ValueExclVAT[1]"), (QStringList{"300", "400"}));
  // Each piece's lines name the tax country of the other piece's end.
  EXPECT_EQ(All(first.xml, "//LineVATCode/@OtherTaxCountry"), (QStringList{"NL", "NL"}));
  EXPECT_EQ(All(second.xml, "//LineVATCode/@OtherTaxCountry"), (QStringList{"BE", "BE"}));
  // Lines 1 and 2 make 300 and 63 of VAT; lines 3 and 4 make 700 and 147; in every set.
  for (const char* path : {"//InvoiceValues/TotalValueExclVAT", "//InvoiceValues/TotalValueVAT", "//InvoiceValues/TotalValue"}) {
    SCOPED_TRACE(path);
    QStringList firstTotals, secondTotals;
    // Compared as numbers with two decimals, so the way a piece writes its totals does not matter.
    for (const QString& t : All(first.xml, path)) firstTotals << QString::number(t.toDouble(), 'f', 2);
    for (const QString& t : All(second.xml, path)) secondTotals << QString::number(t.toDouble(), 'f', 2);
    const QString p = QLatin1String(path);
    // 300 + 63 = 363 and 700 + 147 = 847. Totals carried over from the whole document would show
    // 1000, 210 and 1210 instead.
    const QString a = p.endsWith("ExclVAT") ? "300.00" : p.endsWith("TotalValueVAT") ? "63.00" : "363.00";
    const QString b = p.endsWith("ExclVAT") ? "700.00" : p.endsWith("TotalValueVAT") ? "147.00" : "847.00";
    EXPECT_EQ(firstTotals, (QStringList{a, a, a}));
    EXPECT_EQ(secondTotals, (QStringList{b, b, b}));
  }
}

TEST_F(CurrencySplit, DocumentsWhoseLinesAgreeAreNotSplit) {
  struct Case {
    const char* name;
    std::vector<SplitLine> lines;
  };
  // A line without the attribute does not count as a different currency, so USD beside a line
  // without one is no reason to split. Case and surrounding blanks are ignored in the comparison.
  const std::vector<Case> cases = {
      {"no attribute", {{nullptr, nullptr, 100}, {nullptr, nullptr, 200}}},
      {"a single one", {{"USD", nullptr, 100}, {nullptr, nullptr, 200}}},
      {"case and blanks only", {{"eur", nullptr, 100}, {"EUR ", nullptr, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = SAP(c.lines);
    TDomDocument dom;
    // The split is called directly here, so the test has to supply the parsed document itself,
    // made from the original XML.
    ASSERT_TRUE(dom.LoadXml(document->OriginalXMLString()));
    EXPECT_FALSE(SplitDocumentPerCurrency(*document, dom, m.get(), &log.log));
  }
  EXPECT_TRUE(Inbox().empty());
  EXPECT_TRUE(Findings().empty());
}

TEST_F(CurrencySplit, APieceTheInboxRefusesLeavesTheInboxAsItWasAndFailsTheDocument) {
  // Refuses only the piece numbered 1; the "<" of the closing tag ends the number. Piece 2 goes in
  // first, so one insert has already succeeded when this one is refused.
  ASSERT_TRUE(warehouse_test::Exec(*m, QStringLiteral("CREATE TRIGGER RefuseFirstPiece BEFORE INSERT ON Inbox "
                                 "WHEN NEW.XML LIKE '%SAP-7|1<%' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  auto document = SAP({{"EUR", nullptr, 100}, {"USD", nullptr, 200}});
  EXPECT_EQ(Fill(*document), kAutoFillFailed);
  // Empty means that the insert of piece 2 was undone too. A piece left behind would bring half of
  // the document back while the whole document is reported as failed.
  EXPECT_TRUE(Inbox().empty());
  const auto findings = Findings();
  // Stops the test when there is no finding, since front() may not be called on an empty list.
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.front().Message, "Document not split: its pieces could not be put into the inbox.");
  EXPECT_TRUE(document->ErrorsInValidation);
}

}  // namespace
