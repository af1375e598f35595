/*
 * Checks the Belgian client listing by drawing it into a recording document and looking up texts
 * by their position. The fixture collects customers in a listing, points the program folder at a
 * temporary one and draws through DrawPdf. The tests then read the recorded pages for page breaks,
 * totals, declarant fields, number format and the form picture. Expected positions are pixels of
 * the page, so a change of layout has to be followed by new numbers here.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPainter>

#include "listings/local_listing/local_listing.h"
#include "listings/paper_forms/be_client_listing_form.h"
#include "listings/paper_forms/tests/listing_form_fixture.h"
#include "tests/support/qt_printers.h"

namespace {

using namespace dovrin::test;

// Fractions of the whole page (A4 at 300 dpi), worked out by hand.
constexpr int kVATX = 409;         // 0.165
// The two amount columns are given by their right edge, as amounts are looked up by where they
// end: 0.645 * 2480 = 1599.6, so 1600.
constexpr int kExclX = 1600;       // 0.645
constexpr int kTaxX = 2257;        // 0.91
// The total stands lower on the first page than on the further ones, so a check has to pick the
// height by page.
constexpr int kFirstTotalY = 3266;   // 0.931
constexpr int kFurtherTotalY = 3213; // 0.916

QStringList Dialog() {
  // The tests look for these values in their printed form: the VAT number without "BE", blank and
  // dots, and 41839, a count of days from 30.12.1899, as 19.07.2014.
  return {QStringLiteral("RadioGroupLanguage=2"),      QStringLiteral("EditVATNumber=BE 0123.456.789"),
          QStringLiteral("EditDeclarationYear=2014"),  QStringLiteral("DateTimePickerSubscriptionDate=41839"),
          QStringLiteral("EditName=Bakkerij Peeters"), QStringLiteral("EditAddress=Markt 1"),
          QStringLiteral("EditZip=2000"),              QStringLiteral("EditCity=Antwerpen")};
}

// The program folder is set outside the fixture's own members, so the destructor sets it back for
// whatever runs next.
struct ClientListing : ::testing::Test {
  TLocalListing listing;
  TRecordingDocument doc;
  QStringList data = Dialog();
  QString program = NewTempFolder(QStringLiteral("program")) + u'/';
  ClientListing() { SetProgramFolder(program); }
  ~ClientListing() override { SetProgramFolder(QString()); }
  void Add(const QString& VAT, double Excl, double Tax) {
    auto line = std::make_unique<TLocalListingLine>();
    line->VATNumberCustomer = VAT;
    line->AmountExclVAT = Excl;
    line->AmountVAT = Tax;
    listing.AddLine(laBE, std::move(line));
  }
  // Draws the lines added so far; the document is ended before a test reads its pages.
  void Draw() {
    DrawPdf(listing, laBE, doc.First(), kPageWidth, kPageHeight, doc.Next(), &data);
    doc.End();
  }
};

// The amounts written "1234,50" added up in cents.
qint64 Cents(const QStringList& Amounts) {
  // Whole cents avoid floating-point error in the expected total: "1234,50" becomes 123450. This
  // needs exactly two decimals in each text, as "12,5" would count as 125.
  qint64 sum = 0;
  for (QString a : Amounts) sum += a.remove(u',').toLongLong();
  return sum;
}

// The cents are filled up to two digits, so 5 becomes "0,05". Meant for sums of zero or more.
QString CentsText(qint64 Cents) { return QStringLiteral("%1,%2").arg(Cents / 100).arg(Cents % 100, 2, 10, QLatin1Char('0')); }

TEST_F(ClientListing, ThirtyThreeCustomersOnThreePagesWithTotalsOfTheirPrintedAmounts) {
  // n + 0.125 is exact in binary, so each tax amount is a true half cent. The ten on the first
  // page print as ",12" and add up to 56,20, while the unrounded sum is 56,25; only a total of
  // printed amounts passes.
  for (int n = 1; n <= 33; ++n) Add(QStringLiteral("BE%1").arg(400000000 + n), 100 * n + 0.005, n + 0.125);
  Draw();
  ASSERT_EQ(doc.PageCount(), 3);
  QStringList numbers;
  for (int p = 0; p < 3; ++p) numbers += Column(doc.Page(p), kVATX);
  QStringList expected;
  for (int n = 1; n <= 33; ++n) expected << QStringLiteral("BE 0%1").arg(400000000 + n);  // 10 characters
  EXPECT_EQ(numbers, expected);
  const int firstRows[] = {2235, 3152}, furtherRows[] = {779, 3080};
  EXPECT_NE(EndingAt(doc.Page(0), kExclX, firstRows[0]), QStringLiteral("<none>"));
  EXPECT_NE(EndingAt(doc.Page(0), kExclX, firstRows[1]), QStringLiteral("<none>"));
  EXPECT_NE(EndingAt(doc.Page(1), kTaxX, furtherRows[0]), QStringLiteral("<none>"));
  EXPECT_NE(EndingAt(doc.Page(1), kTaxX, furtherRows[1]), QStringLiteral("<none>"));
  for (int p = 0; p < 3; ++p) {
    const int totalY = p == 0 ? kFirstTotalY : kFurtherTotalY;
    for (int x : {kExclX, kTaxX}) {
      QStringList amounts;
      for (const TDrawnText& t : doc.Page(p).Texts)
        if (std::abs(t.Right() - x) <= 1 && t.Y != totalY) amounts << t.Text;
      EXPECT_EQ(EndingAt(doc.Page(p), x, totalY), CentsText(Cents(amounts))) << "page " << p << " x " << x;
    }
    // page numbers right-aligned at 0.21 and 0.497, Y 0.1
    EXPECT_EQ(EndingAt(doc.Page(p), 521, 351), QStringLiteral("00%1").arg(p + 1));
    EXPECT_EQ(EndingAt(doc.Page(p), 1233, 351), QStringLiteral("003"));
    EXPECT_EQ(doc.Page(p).TextAt(893, 244), QStringLiteral("0123456789"));
    EXPECT_EQ(doc.Page(p).TextAt(2155, 244), QStringLiteral("2014"));
    EXPECT_EQ(doc.Page(p).At(2155, 244).front().Family, QStringLiteral("Courier New"));
  }
  // the box-value layout rounds an exact half to the even neighbour
  EXPECT_EQ(EndingAt(doc.Page(0), kTaxX, firstRows[0]), QStringLiteral("1,12"));
}

TEST_F(ClientListing, DeclarantDateAndAmountsWithACommaWhateverTheLocale) {
  // English would write a point for decimals and a comma for thousands, so "1234,50" below shows
  // that the form ignores the default locale. It is set back right after drawing.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Add(QStringLiteral("be 0.477.472.701"), 1234.5, 12.5);
  // A short foreign number is filled up to ten digits, and zero amounts leave the total at
  // 1234,50.
  Add(QStringLiteral("NL12"), 0, 0);
  Draw();
  QLocale::setDefault(QLocale::c());
  const auto& page = doc.Page(0);
  EXPECT_EQ(page.TextAt(1721, 656), QStringLiteral("19"));
  EXPECT_EQ(page.TextAt(1870, 656), QStringLiteral("07"));
  EXPECT_EQ(page.TextAt(2046, 656), QStringLiteral("2014"));
  EXPECT_EQ(page.TextAt(248, 842), QStringLiteral("Bakkerij Peeters"));
  EXPECT_EQ(page.TextAt(248, 930), QStringLiteral("Markt 1"));
  EXPECT_EQ(page.TextAt(248, 1017), QStringLiteral("2000 Antwerpen"));
  EXPECT_EQ(page.TextAt(kVATX, 2235), QStringLiteral("BE 0477472701"));
  EXPECT_EQ(EndingAt(page, kExclX, 2235), QStringLiteral("1234,50"));
  EXPECT_EQ(EndingAt(page, kTaxX, 2235), QStringLiteral("12,50"));
  EXPECT_EQ(page.TextAt(kVATX, 2337), QStringLiteral("NL 0000000012"));  // Round(0.666 * 3508)
  EXPECT_EQ(EndingAt(page, kExclX, kFirstTotalY), QStringLiteral("1234,50"));
}

TEST_F(ClientListing, TenElevenAndNoLines) {
  // Without customers there is still one page with the declarant, but no total.
  Draw();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(EndingAt(doc.Page(0), kExclX, kFirstTotalY), QStringLiteral("<none>"));
  EXPECT_EQ(doc.Page(0).TextAt(248, 842), QStringLiteral("Bakkerij Peeters"));

  // Ten rows fill the first page, 1 + 2 + ... + 10 = 55. The eleventh opens a second page, whose
  // total covers only itself and which doesn't repeat the declarant's name.
  for (int n = 1; n <= 11; ++n) Add(QStringLiteral("BE%1").arg(n), n, 0);
  TRecordingDocument two;
  DrawPdf(listing, laBE, two.First(), kPageWidth, kPageHeight, two.Next(), &data);
  two.End();
  ASSERT_EQ(two.PageCount(), 2);
  EXPECT_EQ(EndingAt(two.Page(0), kExclX, kFirstTotalY), QStringLiteral("55,00"));
  EXPECT_EQ(two.Page(1).TextAt(kVATX, 779), QStringLiteral("BE 0000000011"));
  EXPECT_EQ(EndingAt(two.Page(1), kExclX, kFurtherTotalY), QStringLiteral("11,00"));
  EXPECT_FALSE(two.Page(1).Has(QStringLiteral("Bakkerij Peeters")));

  TRecordingDocument none;
  // The listing holds eleven lines by now, so the exception comes from the absent dialog data and
  // not from an empty listing.
  EXPECT_THROW(DrawPdf(listing, laBE, none.First(), kPageWidth, kPageHeight, none.Next(), nullptr), Exception);
  // With valid dialog data but another country, the drawing ends without an exception and without
  // any text.
  DrawPdf(listing, laNL, none.First(), kPageWidth, kPageHeight, none.Next(), &data);
  none.End();
  EXPECT_TRUE(none.Page(0).Texts.empty());
}

TEST_F(ClientListing, PicturesFromTheProgramFolderInsideTheMargin) {
  // Has to be saved before Draw. The "DE" picture is the one that goes with RadioGroupLanguage=2
  // in the dialog data.
  SaveFormPicture(program + QStringLiteral("BaseReturns/VATReturn Figures/Customer listing BE 2007 DE.bmp"));
  Draw();
  ASSERT_EQ(doc.Page(0).Pictures.size(), 1u);
  // Round(111.6) left, top and bottom, Round(99.2) right
  EXPECT_EQ(doc.Page(0).Pictures[0].Target, QRect(112, 112, 2381 - 112, 3396 - 112));
}

}  // namespace
