/*
 * Keeps the current canvas together with the picture rectangle and the field geometry, which are
 * worked out once and reused for every page.
 */
#include "listings/paper_forms/listing_form_pages.h"

#include "platform/exception.h"

// FGeometry is built from FPictureRect and so must stay declared after it.
TListingFormPages::TListingFormPages(QPainter* Canvas, int Width, int Height, double Scale,
                                     const TNextPageFunction& NextPageFunction, const QString& FiguresBase,
                                     TFormPlacement Placement, bool WithOffset)
    : FCanvas(Canvas),
      FWidth(Width),
      FHeight(Height),
      FScale(Scale),
      FNextPageFunction(NextPageFunction),
      FFiguresBase(FiguresBase),
      FPictureRect(FormPictureRect(Placement, Width, Height, Scale)),
      FGeometry(TFormGeometry::Picture(FPictureRect, WithOffset)) {}

// Replaces the current canvas, so a pointer taken from Canvas() earlier no longer means the page
// being drawn. Both failures raise, so the result is never null.
QPainter* TListingFormPages::NextPage() {
  if (!FNextPageFunction) throw Exception(QStringLiteral("The form needs a further page, but no page can be made."));
  FCanvas = FNextPageFunction();
  if (!FCanvas) throw Exception(QStringLiteral("The form needs a further page, but no page was made."));
  return FCanvas;
}

// An empty name is passed on as an empty path instead of being joined to the folder.
void TListingFormPages::DrawPicture(const QString& FileName) {
  DrawPictureFile(FileName.isEmpty() ? QString() : FormFiguresFileName(FFiguresBase, FileName));
}

void TListingFormPages::DrawPictureFile(const QString& Path) {
  FBackgrounds.DrawPage(FCanvas, FWidth, FHeight, FPictureRect, Path);
}

void TListingFormPages::SetArial12() { SetFormFont(FCanvas, QStringLiteral("Arial"), ScaledFontSize(12, FScale)); }
