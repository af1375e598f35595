#pragma once
// The pages of one listing form: the canvas of the page being drawn, the next page on request,
// the picture of each page stretched into its place, and the positions of the fields.

#include "foundation/form_drawing/form_background.h"
#include "foundation/form_drawing/form_canvas.h"
#include "foundation/form_drawing/form_geometry.h"

#include <QString>

class TListingFormPages {
 public:
  // FiguresBase: the folder below which "BaseReturns/VATReturn Figures/" holds the pictures.
  // WithOffset: positions are measured from the picture's corner instead of the page's.
  TListingFormPages(QPainter* Canvas, int Width, int Height, double Scale, const TNextPageFunction& NextPageFunction,
                    const QString& FiguresBase, TFormPlacement Placement, bool WithOffset);

  QPainter* Canvas() const { return FCanvas; }
  const TFormGeometry& Geometry() const { return FGeometry; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  double Scale() const { return FScale; }

  // Moves on to the canvas of the next page.
  QPainter* NextPage();
  // The picture of the figures folder, or of a full path, stretched into its place on the page;
  // a page without its picture stays white.
  void DrawPicture(const QString& FileName);
  void DrawPictureFile(const QString& Path);
  // "Arial" at Round(12 * Scale) points.
  void SetArial12();

 private:
  QPainter* FCanvas;
  int FWidth;
  int FHeight;
  double FScale;
  TNextPageFunction FNextPageFunction;
  QString FFiguresBase;
  QRect FPictureRect;
  TFormGeometry FGeometry;
  TFormBackgrounds FBackgrounds;
};
