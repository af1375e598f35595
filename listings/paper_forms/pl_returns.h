#pragma once
// The fields of the Polish paper EC sales listing: the main form of two pages (12 supplies, 9
// acquisitions, the representative and the number of attachments), the attachments for further
// supplies and acquisitions (two pages of 21 and 32 lines each) and the correction forms for
// corrected supplies (two pages of 4 and 2 corrections). Positions are fractions of the page
// (AvailableWidth, AvailableHeight). Every operation draws nothing without its data.

#include "listings/ec_listing/ic_listing_line.h"

#include <QString>
#include <QStringList>

class QPainter;

class TPLReturns {
 public:
  // Value without blanks and ".", upper-cased, every "PL" removed.
  static QString FormatVATNumber(const QString& Value);
  // "X" for a triangular line, empty for any other.
  static QString QSTransactionTypeToString(const TICListingLine& QSLine);

  static void DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth, int AvailableHeight);
  // Supplies 1 to 12 of the main form; true when the supply stands on its second page (11, 12).
  static bool DrawSalesDataLine(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                int AvailableHeight, int SalesLineNr, const QStringList* ReporterData);
  // Acquisitions 1 to 9 of the main form.
  static void DrawPurchaseDataLine(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                   int AvailableHeight, int PurchaseLineNr, const QStringList* ReporterData);
  static void DrawFooterQS(QPainter* Canvas, int AvailableWidth, int AvailableHeight, int SalesLineNr,
                           int PurchaseLineNr, const QStringList* ReporterData);
  static void DrawHeaderSalesAttachement(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                         int AvailableHeight, int AttachmentNr);
  // A line of a supplies attachment in the row of its page (PageType 1 or 2); true on page 2.
  static bool DrawSalesDataLineAttachment(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                          int AvailableHeight, int SalesLineNr, int PageType);
  static void DrawHeaderPurchaseAttachement(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                            int AvailableHeight, int AttachmentNr);
  static bool DrawPurchaseDataLineAttachment(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                             int AvailableHeight, int PurchaseLineNr, int PageType);
  static void DrawHeaderCorrections(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                    int AvailableHeight, int AttachmentNr, const QString& TotalPages);
  // One correction in two rows: the corrected amount, and below it the amount before.
  static void DrawCorrectionLines(QPainter* Canvas, const TICListingLine* QSLine, int AvailableWidth,
                                  int AvailableHeight, int LineNr, int PageType);
  static void DrawFooterCorrections(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth,
                                    int AvailableHeight);
};
