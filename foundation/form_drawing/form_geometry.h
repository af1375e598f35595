#pragma once
// Where the picture of a blank form lies on the page, and positions given as fractions of a
// page or picture dimension, rounded to pixels.

#include <QRect>

// The four ways a background picture is stretched over the page.
enum TFormPlacement {
  fpFullPage,            // 0, 0, Width, Height
  fpCentred95,           // 95 % of the page, centred
  fpScaleMargin,         // a margin of Round(Scale) on every side
  fpClientListingMargin  // Round(0.045 * Width) left, top and bottom, Round(0.04 * Width) right
};

// The rectangle of the picture on a page of Width by Height pixels.
QRect FormPictureRect(TFormPlacement Placement, int Width, int Height, double Scale = 1);

// Positions as fractions: X f is Round(f * base width) + OffX, Y f is Round(f * base height) +
// OffY; a step is the rounded distance alone.
class TFormGeometry {
 public:
  TFormGeometry(int BaseWidth, int BaseHeight, int OffX = 0, int OffY = 0)
      : FBaseWidth(BaseWidth), FBaseHeight(BaseHeight), FOffX(OffX), FOffY(OffY) {}
  // Fractions of the whole page.
  static TFormGeometry Page(int Width, int Height) { return TFormGeometry(Width, Height); }
  // Fractions of the drawn picture, measured from its corner (WithOffset) or from the page's.
  static TFormGeometry Picture(const QRect& PictureRect, bool WithOffset);

  int X(double F) const;
  int Y(double F) const;
  // A Y given as a fraction of the width.
  int YOfWidth(double F) const;
  // Round(A * base height + B * base height) + OffY: a position written as a sum, rounded once.
  int YSum(double A, double B) const;
  int StepX(double F) const;
  int StepY(double F) const;

  int BaseWidth() const { return FBaseWidth; }
  int BaseHeight() const { return FBaseHeight; }
  int OffX() const { return FOffX; }
  int OffY() const { return FOffY; }

 private:
  int FBaseWidth;
  int FBaseHeight;
  int FOffX;
  int FOffY;
};
