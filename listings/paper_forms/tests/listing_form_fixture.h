#pragma once
// For the tests of the listing forms: a listing with numbered lines, the dialog's values from
// name=value pairs, the texts of one column of a recorded page, and pictures saved where a form
// looks for them.

#include "foundation/date_time.h"
#include "foundation/program_folders.h"
#include "listings/ec_listing/ec_listing.h"
#include "listings/tests/listing_test_support.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace dovrin::test {

// A4 at 300 dpi and, for the forms with the 95 % placement, the drawn picture on it.
constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
constexpr int kPictureLeft = 62;  // (2480 - Round(0.95 * 2480)) div 2
constexpr int kPictureTop = 87;   // (3508 - Round(0.95 * 3508)) div 2
constexpr int kPictureWidth = 2356;
constexpr int kPictureHeight = 3333;

// A listing whose work folder is a fresh temporary folder.
struct TFormListing {
  TECListing Listing;
  QString WorkFolder = NewTempFolder(QStringLiteral("work")) + u'/';
  TFormListing() {
    Listing.SetUserID(7);
    Listing.SetStartDate(EncodeDate(2014, 4, 1));
    Listing.SetEndDate(EncodeDate(2014, 6, 30));
    Listing.SetWorkFolder(WorkFolder);
  }
  // Lines 1 to Count: VAT number CC + 100000000 + n, amount 100 * n + Cents.
  void AddLines(TCountry Country, int Count, const QString& Prefix, double Cents = 0.25) {
    for (int n = 1; n <= Count; ++n)
      AddListingLine(Listing, Country, Prefix + QString::number(100000000 + n), 100 * n + Cents);
  }
  QString FiguresFolder() const { return WorkFolder + QStringLiteral("BaseReturns/VATReturn Figures/"); }
};

// The texts drawn at X (within a pixel) on the page, from the top.
inline QStringList Column(const TRecordingPage& Page, int X) {
  std::vector<TDrawnText> found;
  for (const TDrawnText& t : Page.Texts)
    if (!t.Down && std::abs(t.X - X) <= 1) found.push_back(t);
  std::stable_sort(found.begin(), found.end(), [](const TDrawnText& a, const TDrawnText& b) { return a.Y < b.Y; });
  QStringList texts;
  for (const TDrawnText& t : found) texts << t.Text;
  return texts;
}

// The texts that end at X (within a pixel) on the row Y.
inline QString EndingAt(const TRecordingPage& Page, int X, int Y) {
  for (const TDrawnText& t : Page.Texts)
    if (!t.Down && t.Y == Y && std::abs(t.Right() - X) <= 1) return t.Text;
  return QStringLiteral("<none>");
}

inline void SaveFormPicture(const QString& Path) {
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QImage image(40, 56, QImage::Format_RGB32);
  image.fill(QColor(240, 240, 230));
  image.save(Path, "BMP");
}

}  // namespace dovrin::test
