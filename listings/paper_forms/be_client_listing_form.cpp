#include "listings/paper_forms/be_client_listing_form.h"

#include "foundation/date_time.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/number_text.h"
#include "foundation/program_folders.h"
#include "foundation/returns_formatting.h"
#include "listings/dialog_values.h"
#include "listings/local_listing/local_listing.h"
#include "listings/paper_forms/listing_form_pages.h"
#include "platform/exception.h"
#include "vat_numbers/vat_number_syntax.h"
#include "vat_returns/engine/vat_return_box_values.h"

#include <array>

namespace {

constexpr int kFirstPageLines = 10;
constexpr int kFurtherPageLines = 22;

constexpr std::array<double, kFirstPageLines> kFirstRows = {0.637, 0.666, 0.695, 0.724, 0.753,
                                                           0.782, 0.811, 0.84,  0.869, 0.8985};
constexpr std::array<double, kFurtherPageLines> kFurtherRows = {
    0.222, 0.251, 0.28,  0.309, 0.338, 0.367, 0.396, 0.425, 0.454, 0.53,  0.559,
    0.588, 0.617, 0.646, 0.675, 0.704, 0.733, 0.762, 0.791, 0.82,  0.849, 0.878};

// An amount with two decimals after a comma and no thousands separator.
QString LayoutAmount(double Value) {
  QString text = GeneralNumberText(Value);
  TVATReturnBoxValues::CheckLayoutAmount(text, 2, false);
  return text;
}

// The customer's VAT number: the country code, a blank and the number of at least 10 characters.
QString CustomerVATNumber(const QString& Value) {
  QString country, number;
  TReturnsFormattingUtils::SplitVATNumber(Value, country, number);
  return (country + u' ' + number.rightJustified(10, u'0')).toUpper();
}

void SetFont(QPainter* Canvas) {
  SetFormFont(Canvas, QStringLiteral("Courier New"), 12);
  SetFormFontColor(Canvas, Qt::black);
}

}  // namespace

void DrawPdf(const TLocalListing& Listing, TCountry Country, QPainter* Canvas, int Width, int Height,
             const TNextPageFunction& NextPageFunction, const QStringList* AdditionalData) {
  if (Country != laBE || !Canvas) return;
  if (!AdditionalData)
    throw Exception(QStringLiteral("The Belgian client listing form needs the declarant's data of the listing dialog."));
  const TDialogValues v(AdditionalData);
  const QString language = v.Value(QStringLiteral("RadioGroupLanguage"));
  const QString suffix = language == u"1" ? QStringLiteral("FR") : language == u"2" ? QStringLiteral("DE") : QStringLiteral("NL");
  const QString firstPicture = QStringLiteral("Customer listing BE 2007 %1.bmp").arg(suffix);
  const QString furtherPicture = QStringLiteral("Customer listing BE 2007 %1 II.bmp").arg(suffix);
  TListingFormPages pages(Canvas, Width, Height, 1.0, NextPageFunction, ProgramFolder(), fpClientListingMargin, false);
  const TFormGeometry g = TFormGeometry::Page(Width, Height);

  const int n = Listing.GetNumberOfLines(laBE);
  const int pageCount = n <= kFirstPageLines ? 1
                                             : (n - kFirstPageLines) / kFurtherPageLines + 1 +
                                                   ((n - kFirstPageLines) % kFurtherPageLines > 0 ? 1 : 0);
  QString vat = NormalizeVATNumber(v.Value(QStringLiteral("EditVATNumber")), false);
  while (!vat.isEmpty() && !(vat.at(0) >= u'0' && vat.at(0) <= u'9')) vat.remove(0, 1);
  const QString year = v.Value(QStringLiteral("EditDeclarationYear"));
  int page = 1;
  auto header = [&]() {
    QPainter* c = pages.Canvas();
    TextOut(c, g.X(0.36), g.Y(0.0695), vat);
    TextOut(c, g.X(0.869), g.Y(0.0695), year);
    TextOutRight(c, g.X(0.21), g.Y(0.1), PaddedNumber(page, 3));
    TextOutRight(c, g.X(0.497), g.Y(0.1), PaddedNumber(pageCount, 3));
  };

  pages.DrawPicture(firstPicture);
  SetFont(pages.Canvas());
  header();
  {
    QPainter* c = pages.Canvas();
    int y = 0, m = 0, d = 0;
    DecodeDate(v.Date(QStringLiteral("DateTimePickerSubscriptionDate")), y, m, d);
    TextOut(c, g.X(0.694), g.Y(0.187), PaddedNumber(d, 2));
    TextOut(c, g.X(0.754), g.Y(0.187), PaddedNumber(m, 2));
    TextOut(c, g.X(0.825), g.Y(0.187), PaddedNumber(y, 4));
    TextOut(c, g.X(0.1), g.Y(0.24), v.Value(QStringLiteral("EditName")));
    TextOut(c, g.X(0.1), g.Y(0.265), v.Value(QStringLiteral("EditAddress")));
    TextOut(c, g.X(0.1), g.Y(0.29), v.Value(QStringLiteral("EditZip")) + u' ' + v.Value(QStringLiteral("EditCity")));
  }

  // Page sums of the amounts as printed.
  TPrintedAmountSum exclVAT(2), vatSum(2);
  auto totals = [&]() {
    const int y = g.Y(page == 1 ? 0.931 : 0.916);
    TextOutRight(pages.Canvas(), g.X(0.645), y, LayoutAmount(exclVAT.Value()));
    TextOutRight(pages.Canvas(), g.X(0.91), y, LayoutAmount(vatSum.Value()));
  };
  for (int i = 1; i <= n; ++i) {
    const TLocalListingLine& line = *Listing.GetLine(laBE, i);
    int row = i;
    if (i > kFirstPageLines) {
      row = (i - kFirstPageLines) % kFurtherPageLines;
      if (row == 0) row = kFurtherPageLines;
    }
    const int y = g.Y(page == 1 ? kFirstRows[row - 1] : kFurtherRows[row - 1]);
    QPainter* c = pages.Canvas();
    TextOut(c, g.X(0.165), y, CustomerVATNumber(line.VATNumberCustomer));
    const QString amount = LayoutAmount(line.AmountExclVAT);
    const QString tax = LayoutAmount(line.AmountVAT);
    TextOutRight(c, g.X(0.645), y, amount);
    TextOutRight(c, g.X(0.91), y, tax);
    exclVAT.Add(amount);
    vatSum.Add(tax);
    const bool pageFull = i == kFirstPageLines || (i > kFirstPageLines && (i - kFirstPageLines) % kFurtherPageLines == 0);
    if (pageFull && i < n) {
      totals();
      pages.NextPage();
      pages.DrawPicture(furtherPicture);
      SetFont(pages.Canvas());
      ++page;
      exclVAT.Clear();
      vatSum.Clear();
      header();
    }
  }
  if (n > 0) totals();
}
