#pragma once
// The fields of the Czech paper EC sales listing: the declarant, the lines (20 a page), the page
// totals, the page numbers and the block of the person who signs, in the layout used before 2007
// or the one from 2007. Positions are fractions of the page (AvailableWidth, AvailableHeight).

#include "listings/ec_listing/cz_listing_values.h"

#include <QString>
#include <QStringList>

class QPainter;

class TCZReturns : public TCZListingValues {
 public:
  // The declarant; nothing without data.
  static void DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth, int AvailableHeight,
                           int ReturnYear);
  // One line at VertPos in the columns of the first page (PageNumber 1) or of a further page.
  static void DrawDataLineQS(QPainter* Canvas, const TICListingLine* QSLine, int PageNumber, int AvailableWidth,
                             int AvailableHeight, int VertPos);
  // The signer; nothing without data.
  static void DrawSubmissionData(QPainter* Canvas, const QStringList* SubscriberData, int AvailableWidth,
                                 int AvailableHeight, int ReturnYear);
  static void DrawTotal(QPainter* Canvas, double Total, int PageNumber, int AvailableWidth, int AvailableHeight);
  static void DrawPageNumber(QPainter* Canvas, int PageNr, int PageCount, int AvailableWidth, int AvailableHeight,
                             int ReturnYear);
};
