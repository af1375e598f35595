#include "foundation/form_drawing/form_geometry.h"

#include "foundation/form_drawing/form_canvas.h"

QRect FormPictureRect(TFormPlacement Placement, int Width, int Height, double Scale) {
  switch (Placement) {
    case fpFullPage:
      return QRect(0, 0, Width, Height);
    case fpCentred95: {
      const int w = FormRound(0.95 * Width);
      const int h = FormRound(0.95 * Height);
      const int left = (Width - w) / 2;
      const int top = (Height - h) / 2;
      return QRect(left, top, w, h);
    }
    case fpScaleMargin: {
      const int m = FormRound(Scale);
      return QRect(m, m, Width - 2 * m, Height - 2 * m);
    }
    case fpClientListingMargin: {
      const int a = FormRound(0.045 * Width);
      return QRect(a, a, Width - FormRound(0.04 * Width) - a, Height - 2 * a);
    }
  }
  return {};
}

TFormGeometry TFormGeometry::Picture(const QRect& PictureRect, bool WithOffset) {
  const int w = PictureRect.width();
  const int h = PictureRect.height();
  return WithOffset ? TFormGeometry(w, h, PictureRect.left(), PictureRect.top()) : TFormGeometry(w, h);
}

int TFormGeometry::X(double F) const { return FormRound(F * FBaseWidth) + FOffX; }
int TFormGeometry::Y(double F) const { return FormRound(F * FBaseHeight) + FOffY; }
int TFormGeometry::YOfWidth(double F) const { return FormRound(F * FBaseWidth) + FOffY; }
int TFormGeometry::YSum(double A, double B) const { return FormRound(A * FBaseHeight + B * FBaseHeight) + FOffY; }
int TFormGeometry::StepX(double F) const { return FormRound(F * FBaseWidth); }
int TFormGeometry::StepY(double F) const { return FormRound(F * FBaseHeight); }
