// The refund model and its national files, compared with the records the formats prescribe.

#include "foundation/date_time.h"
#include "refunds/refund_model.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets VAT and VATAmount to the same value, so a test built on this helper cannot show which of
// the two a format reads. The deductible part is given separately.
std::unique_ptr<TRefundLine> Line(const char* code, double basis, double vat, double deductible, double proRata = 100) {
  auto l = std::make_unique<TRefundLine>();
  l->NatureOfItem = QLatin1String(code);
  l->TaxableBasis = basis;
  l->VAT = vat;
  l->VATAmount = vat;
  l->DeductibleVAT = deductible;
  l->ProRata = proRata;
  return l;
}

// The expected records below are built on these values: one line with code 010101, a basis of 100
// and 19 of VAT, fully deductible. InvoiceNumber and SupplierInvoiceNumber are both A17, so the
// records do not show which one a format takes.
std::unique_ptr<TRefundDocument> Invoice() {
  auto d = std::make_unique<TRefundDocument>();
  d->RefundDocumentType = rftInvoice;
  d->InvoiceNumber = QStringLiteral("A17");
  d->InvoiceDate = EncodeDate(2013, 5, 4);
  d->SupplierVATNumber = QStringLiteral("DE777");
  d->SupplierName = QStringLiteral("Muster GmbH");
  d->SupplierAddress = QStringLiteral("Musterweg");
  d->SupplierAddress_Nr = QStringLiteral("5");
  d->SupplierAddress_Zip = QStringLiteral("20457");
  d->SupplierAddress_City = QStringLiteral("Hamburg");
  d->SupplierCountry = laDE;
  d->Currency = cuEUR;
  d->SupplierInvoiceNumber = QStringLiteral("A17");
  d->DocumentFileName = QStringLiteral("inv17.pdf");
  d->AddLine(Line("010101", 100, 19, 19));
  return d;
}

// The code 010101 ends up as three fields, one per level: 1, 1.1 and 1.1.1. The VAT number keeps
// its country prefix here, unlike in the German record.
TEST(RefundFiles, DanishRecordOfTheExampleInvoice) {
  TRefundListing l;
  l.fRefundDocuments.push_back(Invoice());
  // The old entry must be gone afterwards: the call replaces the list and does not append to it.
  QStringList out{QStringLiteral("stale")};
  l.GetRefundListingAsCSV(laDK, nullptr, out);
  EXPECT_EQ(out, QStringList{QStringLiteral(
                     "Faktura;A17;04-05-2013;Momsnummer;DE777;Muster GmbH;Musterweg;5;;20457;Hamburg;DE;EUR;100;19;100;19;1;1.1;1.1.1;")});
}

// A document gives one record starting with 1, followed by a record starting with 2 for each of
// its lines. The first holds the sums over the lines, 100 + 50.5 = 150.50 and 19 + 9.6 = 28.60,
// and the VAT number without its DE prefix. The code is split into its levels, so 010101 gives
// 1,1,1 and 100000 gives 10 with two empty fields before the description.
TEST(RefundFiles, GermanRecordsOfTheExampleInvoiceAndAnOtherLine) {
  TRefundListing l;
  l.fRefundDocuments.push_back(Invoice());
  auto other = Line("100000", 50.5, 9.6, 9.6);
  other->Description = QStringLiteral("Seminar");
  other->DescriptionLanguage = QStringLiteral("EN");
  l.fRefundDocuments[0]->AddLine(std::move(other));
  QStringList out;
  l.GetRefundListingAsCSV(laDE, nullptr, out);
  EXPECT_EQ(out, (QStringList{QStringLiteral("1,1,R,Muster GmbH,Musterweg,5,,20457,Hamburg,DE,777,04.05.2013,A17,150.50,28.60,28.60,inv17.pdf"),
                              QStringLiteral("2,1,1,1,1,,"), QStringLiteral("2,1,10,,,Seminar,EN")}));
  // Germany has no records in this form. The list still holds the three CSV records at this point,
  // so the call has to empty it.
  l.GetRefundListingAsTxt(laDE, nullptr, out);
  EXPECT_TRUE(out.isEmpty());
}

// Only a value that would break the file is quoted: one holding the file's separator or a line
// break, its quotes doubled. A double quote alone is written as it is, so that a reader splitting
// at the separator gets the name unchanged.
TEST(RefundFiles, OnlyAValueThatWouldBreakTheFileIsQuoted) {
  // The two formats have different separators, a semicolon in Denmark and a comma in Germany, so
  // the same name can be quoted in one file and left plain in the other. A line break forces
  // quotes in both.
  const struct {
    const char* name;
    const char* danish;  // the name's field in the Danish record
    const char* german;  // and in the German one
  } cases[] = {
      {"Firma \"Nord\"", "Firma \"Nord\"", "Firma \"Nord\""},
      {"\"Nord\" GmbH", "\"Nord\" GmbH", "\"Nord\" GmbH"},
      {"Muster; \"Nord\"", "\"Muster; \"\"Nord\"\"\"", "Muster; \"Nord\""},
      {"Muster, \"Nord\" GmbH", "Muster, \"Nord\" GmbH", "\"Muster, \"\"Nord\"\" GmbH\""},
      {"Muster\nNord", "\"Muster\nNord\"", "\"Muster\nNord\""},
      {"Muster\r\nNord", "\"Muster\r\nNord\"", "\"Muster\r\nNord\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRefundListing l;
    l.fRefundDocuments.push_back(Invoice());
    l.fRefundDocuments[0]->SupplierName = QString::fromLatin1(c.name);
    QStringList out;
    l.GetRefundListingAsCSV(laDK, nullptr, out);
    // A name with a line break still gives one list entry, with the break inside it. The check is
    // an ASSERT because the next one reads out[0].
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].toStdString(),
              std::string("Faktura;A17;04-05-2013;Momsnummer;DE777;") + c.danish +
                  ";Musterweg;5;;20457;Hamburg;DE;EUR;100;19;100;19;1;1.1;1.1.1;");
    l.GetRefundListingAsCSV(laDE, nullptr, out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].toStdString(), std::string("1,1,R,") + c.german +
                                        ",Musterweg,5,,20457,Hamburg,DE,777,04.05.2013,A17,100.00,19.00,19.00,inv17.pdf");
  }
}

TEST(RefundFiles, ADocumentWithoutLinesDoesNotFail) {
  TRefundListing l;
  auto d = Invoice();
  d->SupplierInvoiceNumber.clear();
  // A default document has no lines, so a writer that reads the first line unchecked would fail
  // here. Only the absence of an exception is checked, not the records that come out.
  l.fRefundDocuments.push_back(std::make_unique<TRefundDocument>());
  QStringList out;
  EXPECT_NO_THROW(l.GetRefundListingAsCSV(laDK, nullptr, out));
  EXPECT_NO_THROW(l.GetRefundListingAsCSV(laDE, nullptr, out));
}

// Three documents give a header of 3400 characters and two pages of 6400. A page starts with 10
// characters, then come two document slots of 3100 each, at 10 and 3110. The sums such as 10 + 67
// below are therefore the page prefix plus the position within the slot.
TEST(RefundFiles, SpanishRecordsHoldTwoDocumentsEach) {
  TRefundListing l;
  l.Refund_Return_Country = laES;
  l.SetStartDate(EncodeDate(2024, 1, 1));
  l.SetEndDate(EncodeDate(2024, 3, 31));
  for (int i = 0; i < 3; ++i) l.fRefundDocuments.push_back(Invoice());
  l.fRefundDocuments[2]->RefundDocumentType = rftImportDocument;
  // The extra values come as name=value texts and are fitted to fixed widths in different ways.
  // The postal code 803 gets zeros in front, 00803, while the number 12 gets them behind,
  // 1200000000. The NACE codes are split at the semicolon, and each takes 32 characters: a blank,
  // the four digits and 27 blanks.
  const QStringList extra{QStringLiteral("EditPONumber=12"), QStringLiteral("EditPostalCode=803"),
                          QStringLiteral("EditNaceCodes=0111; 4520"), QStringLiteral("RadioGroupTestReturn=0")};
  QStringList out;
  l.GetRefundListingAsTxt(laES, &extra, out);
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out[0].size(), 3400);
  EXPECT_EQ(out[1].size(), 6400);
  EXPECT_EQ(out[2].size(), 6400);
  EXPECT_TRUE(out[0].startsWith(QStringLiteral("<T360010> 0001000")));
  EXPECT_EQ(out[0].mid(18, 6), QStringLiteral("ES2024"));
  EXPECT_EQ(out[0].mid(459, 5), QStringLiteral("00803"));
  EXPECT_EQ(out[0].mid(716, 10), QStringLiteral("1200000000"));
  EXPECT_EQ(out[0].mid(798, 64), QStringLiteral(" 0111") + QString(27, QLatin1Char(' ')) + QStringLiteral(" 4520") + QString(27, QLatin1Char(' ')));
  // The deductible VAT of the three invoices, 3 x 19 = 57, filled with zeros to 15 characters.
  EXPECT_EQ(out[0].mid(1852, 15), QStringLiteral("000000000057.00"));
  // Two counts of five digits: 00002 for the invoices and 00001 for the import document.
  EXPECT_EQ(out[0].mid(1870, 10), QStringLiteral("0000200001"));
  // The start and end of the period, both as day, month and year without separators.
  EXPECT_EQ(out[0].mid(1880, 16), QStringLiteral("0101202431032024"));
  EXPECT_TRUE(out[0].endsWith(QStringLiteral("</T360010>")));
  // The first page has a blank at this position and the following page a C.
  EXPECT_EQ(out[1][9], QLatin1Char(' '));
  EXPECT_EQ(out[2][9], QLatin1Char('C'));
  // The document number goes on within the page: the second slot holds 00002.
  EXPECT_EQ(out[1].mid(10, 5), QStringLiteral("00001"));
  EXPECT_EQ(out[1].mid(3110, 5), QStringLiteral("00002"));
  EXPECT_EQ(out[2].mid(10 + 6, 3), QStringLiteral("  P"));
  // The third document leaves the second slot of its page empty. It is filled with blanks so that
  // the record keeps its full length.
  EXPECT_EQ(out[2].mid(3110, 3100), QString(3100, QLatin1Char(' ')));
  // The first line slot: the dotted code, the language and the description.
  EXPECT_EQ(out[1].mid(10 + 67, 10), QStringLiteral("1.1.1     "));
  // The document's amounts and the pro rata of 100, left blank.
  EXPECT_EQ(out[1].mid(10 + 2687, 35), QStringLiteral("000000000100.00000000000019.00     "));
}

// The sign takes the first of the 15 characters and the zeros follow it: 100 - 150 gives
// -00000000050.00. The width leaves 12 digits before the point, so the line of 1e15 cannot fit,
// and the writer must throw instead of dropping digits.
TEST(RefundFiles, SpanishAmountsKeepTheirSignAndAreNeverCut) {
  TRefundListing l;
  l.fRefundDocuments.push_back(Invoice());
  l.fRefundDocuments[0]->AddLine(Line("020000", -150, -19, -19));
  QStringList out;
  l.GetRefundListingAsTxt(laES, nullptr, out);
  EXPECT_EQ(out[1].mid(10 + 2687, 15), QStringLiteral("-00000000050.00"));
  l.fRefundDocuments[0]->AddLine(Line("030000", 1e15, 0, 0));
  EXPECT_THROW(l.GetRefundListingAsTxt(laES, nullptr, out), Exception);
}

// The Spanish header is written without documents too, with a zero total and zero counts. The
// German file consists of document and line records only, so it stays empty.
TEST(RefundFiles, AnEmptyListingGivesTheHeaderRecordOnly) {
  TRefundListing l;
  QStringList out;
  l.GetRefundListingAsTxt(laES, nullptr, out);
  ASSERT_EQ(out.size(), 1);
  EXPECT_EQ(out[0].mid(1852, 28), QStringLiteral("000000000000.00   0000000000"));
  l.GetRefundListingAsCSV(laDE, nullptr, out);
  EXPECT_TRUE(out.isEmpty());
}

TEST(RefundFiles, DebugFileIsInTheCodePageOfTheCountryWithCrLf) {
  TRefundListing l;
  l.fRefundDocuments.push_back(Invoice());
  l.fRefundDocuments[0]->SupplierName = QStringLiteral("Müller");
  const QString path = dovrin::test::NewTempFolder() + QStringLiteral("/debug.txt");
  ASSERT_TRUE(l.SaveDebugRefundReturn(laDE, path));
  // Opened without the text flag, so that the CR LF pairs reach the comparison unchanged.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The ü is the single byte FC. A hex escape takes in as many hex digits as follow it; it ends
  // here because l is not one, but a name with a letter from a to f after the escape would need a
  // split literal.
  EXPECT_TRUE(bytes.startsWith("Refund debug v.0\r\nM\xFCller\tMusterweg 5  20457 Hamburg DE\t2013-05-04\tA17\t1\tDE777\t\t\t100.00\t19.00\t19.00\t19.00\tEUR\t0.00\t100.00\t010101\t"));
  EXPECT_TRUE(bytes.endsWith("\t\r\n"));
  // A path that cannot be written gives false, not an exception.
  EXPECT_FALSE(l.SaveDebugRefundReturn(laDE, QStringLiteral("/no/such/folder/debug.txt")));
  // A Bulgarian refund's file is in Windows-1251 (С 0xD1, о 0xEE, ф 0xF4, и 0xE8, я 0xFF).
  l.fRefundDocuments[0]->SupplierName = QStringLiteral(u"София");
  // Saving to the same path replaces the file: it starts again with the header line and the new
  // name.
  ASSERT_TRUE(l.SaveDebugRefundReturn(laBG, path));
  QFile bulgarian(path);
  ASSERT_TRUE(bulgarian.open(QIODevice::ReadOnly));
  EXPECT_TRUE(bulgarian.readAll().startsWith("Refund debug v.0\r\n\xD1\xEE\xF4\xE8\xFF\t"));
}

// Line numbers start at 1 and run on across the documents. With 2, 0 and 3 lines, numbers 1 and 2
// belong to the first document, the empty one takes none, and 3 to 5 belong to the third. A number
// past the end gives a null pointer. The parents 7, 5, 7 are listed once each, in the order of
// their first appearance.
TEST(RefundModel, CombinedLineNumbersThresholdsAndParents) {
  TRefundListing l;
  EXPECT_EQ(l.GetRefundLine(1), nullptr);
  for (int lines : {2, 0, 3}) {
    auto d = std::make_unique<TRefundDocument>();
    for (int i = 0; i < lines; ++i) d->AddLine(Line("030100", 100, 21, 21));
    d->ParentFileID = lines == 0 ? 5 : 7;
    l.fRefundDocuments.push_back(std::move(d));
  }
  EXPECT_EQ(l.GetNumberOfCombinedLines(), 5);
  EXPECT_EQ(l.GetRefundLine(3), l.GetRefundDocument(3)->GetLine(1));
  EXPECT_EQ(l.GetRefundDocumentFromLineNr(3), l.GetRefundDocument(3));
  EXPECT_EQ(l.GetRefundLine(6), nullptr);
  EXPECT_EQ(l.GetParentFileIDList(), (std::vector<int>{7, 5}));

  // One fuel line is enough for the lower threshold to apply to the whole document: 100 + 150 =
  // 250 reaches it and 100 + 149.99 does not. Without a fuel line, 1000 reaches the threshold, and
  // a document without lines never does.
  TRefundDocument fuel;
  fuel.AddLine(Line("010101", 100, 0, 0));
  fuel.AddLine(Line("030100", 150, 0, 0));
  EXPECT_TRUE(fuel.ThresholdReached());
  fuel.GetLine(2)->TaxableBasis = 149.99;
  EXPECT_FALSE(fuel.ThresholdReached());
  TRefundDocument other;
  other.AddLine(Line("030100", 1000, 0, 0));
  EXPECT_TRUE(other.ThresholdReached());
  EXPECT_FALSE(TRefundDocument().ThresholdReached());
  // Thresholds are in EUR: 1000 Swedish crowns are far below 1000 EUR.
  other.Currency = cuSEK;
  // Another currency cannot be compared without a rate, so the call throws instead of treating
  // crowns as euros. The rate is multiplied with the amount: 1000 x 0.087 = 87 stays below the
  // threshold and 12000 x 0.087 = 1044 reaches it.
  EXPECT_THROW(other.ThresholdReached(), Exception);
  EXPECT_FALSE(other.ThresholdReached([](TCurrency, TDateTime) { return 0.087; }));
  other.GetLine(1)->TaxableBasis = 12000;
  EXPECT_TRUE(other.ThresholdReached([](TCurrency, TDateTime) { return 0.087; }));
}

TEST(RefundModel, NatureOfItemTextsAndManualLines) {
  // The code is read in pairs of digits. Leading zeros are dropped and zero pairs left out, so
  // 010100 gives 1.1. For 100000 the text is empty, and the number 10 comes from
  // GetNatureOfItemMainCode only.
  EXPECT_EQ(FormatNatureOfItem(QStringLiteral("010101")), QStringLiteral("1.1.1"));
  EXPECT_EQ(FormatNatureOfItem(QStringLiteral("101601")), QStringLiteral("10.16.1"));
  EXPECT_EQ(FormatNatureOfItem(QStringLiteral("010100")), QStringLiteral("1.1"));
  EXPECT_EQ(FormatNatureOfItem(QStringLiteral("100000")), QString());
  EXPECT_EQ(GetNatureOfItemMainCode(QStringLiteral("100000")), QStringLiteral("10"));
  // A pair that is not a number throws; it is not read as zero.
  EXPECT_THROW(GetNatureOfItemSubCode(QStringLiteral("01xx00")), EConvertError);
  TRefundLine source;
  source.VAT = 1;
  source.TaxableBasis = 3;
  source.ProRata = 80;
  source.DescriptionLanguage = QStringLiteral("de");
  TManualRefundDocumentLine manual(source);
  // The rate is derived from the amounts, 1 / 3 x 100, and rounded to four decimals. The
  // comparison would not accept the unrounded 33.333333.
  EXPECT_DOUBLE_EQ(manual.VATRate, 33.3333);
  EXPECT_EQ(manual.Language, taDuits);
  // Clear does not reset everything: the pro rata is still 80 afterwards, while the language goes
  // from taDuits to taNederlands.
  manual.Clear();
  EXPECT_DOUBLE_EQ(manual.ProRata, 80);
  EXPECT_EQ(manual.Language, taNederlands);
}

}  // namespace
