#pragma once
// The fields of the Swedish paper EC sales listing: one row per buyer's VAT number with the
// ordinary and the triangular supplies in two columns, 25 rows a page, the running total, the
// page numbers and the contact person. Positions are fractions of the drawn picture's width and
// height (AvailableWidth, AvailableHeight) from the canvas's corner.

#include <QString>
#include <QStringList>

class QPainter;

class TSEReturns {
 public:
  // Value without blanks, no-break spaces and ".".
  static QString FormatVATNumber(const QString& Value);
  // Period, VAT number, period code, name and address; nothing without data.
  static void DrawHeaderQS(QPainter* Canvas, const QStringList* ReporterData, int AvailableWidth, int AvailableHeight);
  static void DrawDataLineQS(QPainter* Canvas, const QString& VATNumber, double AmountWithoutTriangulation,
                             double AmountWithTriangulation, int AvailableWidth, int AvailableHeight, int VertPos);
  static void DrawTotal(QPainter* Canvas, double TotalAmount, int AvailableWidth, int AvailableHeight);
  static void DrawPageNumber(QPainter* Canvas, int PageNr, int PageCount, int AvailableWidth, int AvailableHeight);
  // The contact person; nothing without data.
  static void DrawFooterQS(QPainter* Canvas, const QStringList* ContactPersonData, int AvailableWidth,
                           int AvailableHeight);
  // The height of a row: Round(1.3 * the height of "W") in the canvas's font.
  static int RowHeight(QPainter* Canvas);
};
