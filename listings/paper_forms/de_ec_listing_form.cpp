// The German paper EC sales listing: a cover page with the declarant and as many continuation
// sheets of 30 lines as the lines need, each with its total.

#include "foundation/date_time.h"
#include "foundation/vat_number_parts.h"
#include "foundation/printed_amount_sum.h"
#include "foundation/number_text.h"
#include "listings/formats/fixed_width/declarant_company.h"
#include "listings/formats/xml/ec_listing_xml_writers.h"
#include "listings/paper_forms/ec_listing_country_forms.h"

namespace {

// Tied to the sheet picture: row 30 falls at 0.3005 + 29 * 0.022 = 0.9385, just above the total at
// 0.96.
constexpr int kSheetLines = 30;

// Filled from either the dialog or the stored company. Quarter 0 marks nothing on the form, and
// WithContact is set only for dialog values.
struct TDEDeclarant {
  QString VATNumber;
  int Quarter = 0;
  QString Year;
  QString Name, Street, Place;
  bool WithContact = false;
  QString ContactName, ContactFunction, ContactPhone;
};

// The dialog values win as a whole: once they are assigned, an empty field stays empty and is not
// filled from the stored company.
TDEDeclarant ReadDeclarant(const TECListing& Listing, const TDialogValues& Values) {
  TDEDeclarant d;
  if (Values.Assigned()) {
    d.VATNumber = Values.Value(QStringLiteral("EditVATNumber"));
    d.Quarter = Values.IndexPlusOne(QStringLiteral("cboQuarter"));
    d.Year = Values.Value(QStringLiteral("EditReturnYear"));
    d.Name = Values.Value(QStringLiteral("EditCompanyName"));
    d.Street = Values.Value(QStringLiteral("EditStreet")) + QStringLiteral("  ") + Values.Value(QStringLiteral("EditNumber"));
    d.Place = Values.Value(QStringLiteral("EditZip")) + QStringLiteral("  ") + Values.Value(QStringLiteral("EditCity"));
    d.WithContact = true;
    d.ContactName = Values.Value(QStringLiteral("EditContactName"));
    d.ContactFunction = Values.Value(QStringLiteral("EditContactFunction"));
    d.ContactPhone = Values.Value(QStringLiteral("EditContactPhone"));
    return d;
  }
  const TDeclarantCompany company = TDeclarantCompany::Load(Listing.UserID());
  d.VATNumber = company.VATNumber(laDE);
  int year = 0, month = 0, day = 0;
  DecodeDate(Listing.StartDate(), year, month, day);
  // Integer division turns the month into a quarter: May gives (5 - 1) / 3 + 1 = 2, December gives
  // 11 / 3 + 1 = 4.
  d.Quarter = (month - 1) / 3 + 1;
  d.Year = QString::number(year);
  d.Name = company.Company().Name;
  d.Street = company.Company().Address;
  d.Place = company.Company().ZIP + QStringLiteral("  ") + company.Company().City;
  return d;
}

// Y is a fraction, since the number stands at another height on the cover than on the sheets. The
// letters go 0.075 to the left of the digits.
void DrawVATNumber(QPainter* Canvas, const TFormGeometry& G, double Y, const QString& VATNumber) {
  const int y = G.Y(Y);
  TextOut(Canvas, G.X(0.17) - G.StepX(0.075), y, VATNumberLetterPrefix(VATNumber));
  TextOut(Canvas, G.X(0.17), y, VATNumberDigits(VATNumber));
}

// The last digit of a four-digit year.
QString YearDigit(const QString& Year) { return Year.mid(3, 1); }

}  // namespace

void DrawGermanECListingForm(const TECListing& Listing, TListingFormPages& Pages, const QStringList* AdditionalData) {
  const TDialogValues Values(AdditionalData);
  const auto lines = ListingLinesOf(Listing, laDE);
  const TDEDeclarant d = ReadDeclarant(Listing, Values);
  const int n = static_cast<int>(lines.size());
  // 31 lines give (31 + 29) / 30 = 2 sheets; the maximum keeps one sheet for an empty listing.
  const int sheets = std::max(1, (n + kSheetLines - 1) / kSheetLines);
  // The first line alone decides the mark for the cover and the sheets; the test of n keeps
  // front() off an empty list.
  const bool correction = n > 0 && lines.front()->CorrectionType == iclctCorrection;
  const TFormGeometry& g = Pages.Geometry();

  // The cover page.
  QPainter* c = Pages.Canvas();
  Pages.DrawPicture(QStringLiteral("kwartaalintrac DE I.bmp"));
  DrawVATNumber(c, g, 0.13, d.VATNumber);
  // The chosen row is marked with the year's last digit, not with a cross. The range test that
  // follows keeps the index inside the table, so quarter 0 prints nothing.
  static const double kQuarterRows[5][2] = {{0.3778, 0}, {0.3776, 0.028}, {0.3781, 0.056}, {0.38, 0.084}, {0.395, 0.112}};
  if (d.Quarter >= 1 && d.Quarter <= 5)
    TextOut(c, g.X(0.917), g.YSum(kQuarterRows[d.Quarter - 1][0], kQuarterRows[d.Quarter - 1][1]), YearDigit(d.Year));
  const int step = g.StepY(0.017);
  const int companyY = g.YSum(0.3776, 0.028);
  TextOut(c, g.X(0.05), companyY, d.Name);
  TextOut(c, g.X(0.05), companyY + step, d.Street);
  TextOut(c, g.X(0.05), companyY + 2 * step, d.Place);
  if (correction) TextOut(c, g.X(0.925), g.YSum(0.403, 0.14), QStringLiteral("1"));
  TextOut(c, g.X(0.925), g.YSum(0.448, 0.14), QString::number(sheets));
  if (d.WithContact) {
    TextOut(c, g.X(0.05), g.Y(0.83), d.ContactName);
    TextOut(c, g.X(0.05), g.Y(0.83) + step, d.ContactFunction);
    TextOut(c, g.X(0.05), g.Y(0.83) + 2 * step, d.ContactPhone);
  }

  // The continuation sheets; the first follows the cover also without lines.
  int index = 0;
  // index runs on across the sheets while k restarts, so sheet 2 begins with the 31st line.
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    c = Pages.NextPage();
    Pages.SetArial12();
    Pages.DrawPicture(QStringLiteral("kwartaalintrac DE II.bmp"));
    TextOut(c, g.X(0.57), g.Y(0.025), QString::number(sheet));
    if (correction) TextOut(c, g.X(0.905), g.Y(0.105), QStringLiteral("1"));
    DrawVATNumber(c, g, 0.09, d.VATNumber);
    if (d.Quarter >= 1 && d.Quarter <= 5) TextOut(c, g.X(0.76), g.YSum(0.071, (d.Quarter - 1) * 0.021), YearDigit(d.Year));
    // A new sum for each sheet. It adds the printed texts, so amounts of 10.4 and 10.4, printed as
    // 10 and 10, total 20 and not 21.
    TPrintedAmountSum total(0);
    for (int k = 1; k <= kSheetLines && index < n; ++k, ++index) {
      const TICListingLine& line = *lines[static_cast<size_t>(index)];
      // The picture has two row pitches. Row 17 lies at 0.264 + 16 * 0.0241 = 0.6496 and row 18 at
      // 0.3005 + 17 * 0.022 = 0.6745; the second base is counted back to row 1, so k needs no
      // shift.
      const int y = k <= 17 ? g.Y(0.264) + (k - 1) * g.StepY(0.0241) : g.Y(0.3005) + (k - 1) * g.StepY(0.022);
      TextOut(c, g.X(0.11), y, VATNumberFirstTwo(line.VATNumber));
      TextOut(c, g.X(0.18), y, VATNumberDigits(line.VATNumber));
      if (line.ListingLineType == iclltTriangulation) TextOut(c, g.X(0.925), y, QStringLiteral("1"));
      const QString amount = FormatFixed(line.Amount, 0);
      TextOutRight(c, g.X(0.75), y, amount);
      total.Add(amount);
    }
    if (n > 0) TextOutRight(c, g.X(0.75), g.Y(0.96), FormatFixed(total.Value(), 0));
  }
}
