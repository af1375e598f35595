#pragma once
// The fields of the Slovak paper EC sales listing: a summary page with the declarant, the number
// of pages and the total value, then continuation pages of 27 lines. The form is laid out in
// pixels of an A4 page 794 pixels wide (96 dots per inch), boxes 18 pixels apart; on a page of
// another size every position is scaled to it.

#include "listings/ec_listing/ic_listing_line.h"

#include <QString>
#include <QStringList>

class QPainter;

class TSKReturns {
 public:
  // Value without blanks and ".", upper-cased, every "SK" removed.
  static QString FormatVATNumber(const QString& Value);
  // The declarant block of the summary page; nothing without data.
  static void DrawPage1(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth, int AvailableHeight,
                        int ReturnYear);
  static void DrawPage1Totals(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int ReturnYear,
                              int PageCount, double TotalValue);
  static void DrawPage2Headers(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int ReturnYear, int PageNr,
                               int TotalPages, const QStringList* ReporterData);
  // One line in row LineNr (1 to 27) of a continuation page.
  static void DrawDataLineQS(QPainter* Canvas, const TICListingLine* QuarterlySalesListingLine, int BitmapWidth,
                             int BitmapHeight, int LineNr);
  // The text of a whole amount as the form prints it: "%.0f" of the amount rounded up.
  static QString AmountText(double Value);
};
