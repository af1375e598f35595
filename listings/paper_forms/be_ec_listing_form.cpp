// The Belgian paper EC sales listing: a first page with the declarant, its contact and 10 lines,
// further pages of 22 lines, in the layout of 2007 (in Dutch, French or German) or the older one,
// with a total on every page.

#include "foundation/date_time.h"
#include "foundation/vat_number_parts.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/number_text.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"
#include "platform/exception.h"

#include <array>

namespace {

constexpr int kFirstPageLines = 10;
constexpr int kFurtherPageLines = 22;

struct TBEHeaderPlace {
  double VATX, QuarterX, YearX, PageX, PageCountX, Y, PagesY;
};

struct TBELayout {
  TBEHeaderPlace First, Further;
  double CompanyX, CompanyY, DateY, DateX, DateStep, ContactX, ContactY;
  double CountryX, DigitsX, TriangleX, AmountX, CorrectionQuarterX, CorrectionYearX;
  double FirstTotalX, FirstTotalY, FurtherTotalX, FurtherTotalY;
};

constexpr TBELayout k2007 = {{0.35, 0.725, 0.88, 0.155, 0.474, 0.052, 0.083},
                             {0.34, 0.73, 0.88, 0.16, 0.47, 0.0515, 0.0835},
                             0.07, 0.195, 0.267, 0.7, 0.065, 0.07, 0.33,
                             0.095, 0.195, 0.44, 0.75, 0.845, 0.88,
                             0.74, 0.962, 0.75, 0.948};
constexpr TBELayout kOld = {{0.35, 0.805, 0.865, 0.123, 0.285, 0.08, 0.115},
                            {0.35, 0.805, 0.865, 0.123, 0.285, 0.028, 0.065},
                            0.05, 0.21, 0.266, 0.678, 0.0668, 0.05, 0.37,
                            0.07, 0.18, 0.477, 0.82, 0.85, 0.92,
                            0.82, 0.945, 0.82, 0.852};

constexpr std::array<double, kFirstPageLines> kFirstRows2007 = {0.647,  0.6765, 0.7075, 0.7385, 0.7685,
                                                               0.7995, 0.8295, 0.8595, 0.89,   0.921};
constexpr std::array<double, kFurtherPageLines> kFurtherRows2007 = {
    0.203, 0.234, 0.264, 0.294, 0.324,  0.354, 0.385, 0.416, 0.446, 0.543, 0.573,
    0.604, 0.634, 0.664, 0.6945, 0.725, 0.755, 0.785, 0.816, 0.846, 0.877, 0.907};

struct TBEPictures {
  QString First, Further;
};

TBEPictures Pictures(bool Layout2007, const QString& Language) {
  if (Layout2007) {
    if (Language == u"0") return {QStringLiteral("QSLBE2007NL1.bmp"), QStringLiteral("QSLBE2007NL2.bmp")};
    if (Language == u"1") return {QStringLiteral("QSLBE2007FR1.bmp"), QStringLiteral("QSLBE2007FR2.bmp")};
    if (Language == u"2") return {QStringLiteral("QSLBE2007DE1.bmp"), QStringLiteral("QSLBE2007DE2.bmp")};
    return {};  // no picture belongs to another language
  }
  if (Language == u"1")
    return {QStringLiteral("kwartaalintrac BE FR I.bmp"), QStringLiteral("kwartaalintrac BE FR II.bmp")};
  return {QStringLiteral("kwartaalintrac NL I.bmp"), QStringLiteral("kwartaalintrac NL II.bmp")};
}

class TBelgianForm {
 public:
  TBelgianForm(const TECListing& Listing, TListingFormPages& Pages, const TDialogValues& Values)
      : FLines(ListingLinesOf(Listing, laBE)), FPages(Pages), FValues(Values) {}

  void Draw() {
    // The year comes first: without it the layout is not known.
    FYearText = FValues.Value(QStringLiteral("EditYear"));
    const int year = FValues.Integer(QStringLiteral("EditYear"));
    F2007 = year >= 2007;
    FLayout = F2007 ? &k2007 : &kOld;
    FPictures = Pictures(F2007, FValues.Value(QStringLiteral("RadioGroupDeclarationLanguage")).toUpper());
    FQuarter = QString::number(FValues.IndexPlusOne(QStringLiteral("cboQuarter")));
    FVATDigits = VATNumberDigits(FValues.Value(QStringLiteral("EditVATNumber")));
    const int n = static_cast<int>(FLines.size());
    FPageCount = n <= kFirstPageLines ? 1
                                      : 1 + (n - kFirstPageLines) / kFurtherPageLines +
                                            ((n - kFirstPageLines) % kFurtherPageLines > 0 ? 1 : 0);

    FPages.DrawPicture(FPictures.First);
    DrawHeader();
    DrawDeclarant();
    TPrintedAmountSum total(2);
    int row = 0;
    for (int k = 1; k <= n; ++k) {
      const TICListingLine& line = *FLines[static_cast<size_t>(k - 1)];
      ++row;
      const QString amount = FormatFixed(line.Amount, 2);
      DrawLine(line, row, amount);
      total.Add(amount);
      const bool pageFull = k == kFirstPageLines || (k > kFirstPageLines && (k - kFirstPageLines) % kFurtherPageLines == 0);
      if (pageFull && k < n) {
        DrawTotal(total);
        FPages.NextPage();
        FPages.SetArial12();
        ++FPage;
        FPages.DrawPicture(FPictures.Further);
        DrawHeader();
        total.Clear();
        row = 0;
      }
    }
    if (n > 0) DrawTotal(total);
  }

 private:
  const TFormGeometry& G() const { return FPages.Geometry(); }
  QPainter* C() const { return FPages.Canvas(); }
  bool FirstPage() const { return FPage == 1; }

  void DrawHeader() {
    const TBEHeaderPlace& p = FirstPage() ? FLayout->First : FLayout->Further;
    TextOut(C(), G().X(p.VATX), G().Y(p.Y), FVATDigits);
    TextOut(C(), G().X(p.QuarterX), G().Y(p.Y), FQuarter);
    TextOut(C(), G().X(p.YearX), G().Y(p.Y), FYearText);
    TextOut(C(), G().X(p.PageX), G().Y(p.PagesY), PaddedNumber(FPage, 3));
    TextOut(C(), G().X(p.PageCountX), G().Y(p.PagesY), PaddedNumber(FPageCount, 3));
  }

  void DrawDeclarant() {
    const int step = G().StepY(0.017);
    const int x = G().X(FLayout->CompanyX);
    const int y = G().Y(FLayout->CompanyY);
    TextOut(C(), x, y, FValues.Value(QStringLiteral("EditName")));
    TextOut(C(), x, y + step,
            FValues.Value(QStringLiteral("EditAddress")) + u' ' + FValues.Value(QStringLiteral("EditNumber")));
    TextOut(C(), x, y + 2 * step,
            FValues.Value(QStringLiteral("EditZip")) + QStringLiteral("  ") + FValues.Value(QStringLiteral("EditCity")));

    int year = 0, month = 0, day = 0;
    DecodeDate(FValues.Date(QStringLiteral("DateTimePickerSubscriptionDate")), year, month, day);
    const int d = FormRound(FLayout->DateStep * G().BaseWidth());
    const int x0 = G().X(FLayout->DateX);
    const int dateY = G().Y(FLayout->DateY);
    TextOut(C(), x0, dateY, PaddedNumber(day, 2));
    TextOut(C(), x0 + d, dateY, PaddedNumber(month, 2));
    TextOut(C(), x0 + FormRound(2.18 * d), dateY, PaddedNumber(year, 4));

    const int contactX = G().X(FLayout->ContactX);
    const int contactY = G().Y(FLayout->ContactY);
    TextOut(C(), contactX, contactY, FValues.Value(QStringLiteral("EditContactName")));
    TextOut(C(), contactX, contactY + step, FValues.Value(QStringLiteral("EditContactFunction")));
    TextOut(C(), contactX, contactY + 2 * step, FValues.Value(QStringLiteral("EditContactPhone")));
  }

  int RowY(int Row) const {
    if (F2007) return G().Y(FirstPage() ? kFirstRows2007[Row - 1] : kFurtherRows2007[Row - 1]);
    // The old further pages leave their 12th row empty.
    const int position = !FirstPage() && Row >= 12 ? Row + 1 : Row;
    return G().Y(FirstPage() ? 0.6425 : 0.154) + (position - 1) * G().StepY(0.0304);
  }

  void DrawLine(const TICListingLine& Line, int Row, const QString& Amount) {
    const int y = RowY(Row);
    TextOut(C(), G().X(FLayout->CountryX), y, VATNumberFirstTwo(Line.VATNumber));
    TextOut(C(), G().X(FLayout->DigitsX), y, VATNumberDigits(Line.VATNumber));
    if (Line.ListingLineType == iclltTriangulation) TextOut(C(), G().X(FLayout->TriangleX), y, QStringLiteral("T"));
    TextOutRight(C(), G().X(FLayout->AmountX), y, Amount);
    if (Line.CorrectionType == iclctCorrection) {
      int year = 0, month = 0, day = 0;
      DecodeDate(Line.CorrectionDate, year, month, day);
      TextOut(C(), G().X(FLayout->CorrectionQuarterX), y, QString::number((month - 1) / 3 + 1));
      TextOut(C(), G().X(FLayout->CorrectionYearX), y, QString::number(year));
    }
  }

  void DrawTotal(const TPrintedAmountSum& Total) {
    const bool first = FirstPage();
    TextOutRight(C(), G().X(first ? FLayout->FirstTotalX : FLayout->FurtherTotalX),
                 G().Y(first ? FLayout->FirstTotalY : FLayout->FurtherTotalY), FormatFixed(Total.Value(), 2));
  }

  std::vector<TICListingLine*> FLines;
  TListingFormPages& FPages;
  const TDialogValues& FValues;
  const TBELayout* FLayout = &k2007;
  bool F2007 = true;
  TBEPictures FPictures;
  QString FYearText, FQuarter, FVATDigits;
  int FPage = 1;
  int FPageCount = 1;
};

}  // namespace

void DrawBelgianECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  const TDialogValues Values(AdditionalData);
  if (!Values.Assigned())
    throw Exception(QStringLiteral("The Belgian EC sales listing form needs the declarant's data of the listing dialog."));
  TBelgianForm(Listing, Pages, Values).Draw();
}
