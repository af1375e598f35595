#pragma once
// Pages of a paper form drawn to a PDF file (for saving and printing) or to images (for
// previews): the drawing gets the first page's canvas, the page size in device pixels, the
// scale of its fonts and the function that makes every further page.

#include "foundation/form_drawing/form_canvas.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

using TFormDrawing = std::function<void(QPainter* Canvas, int Width, int Height, double Scale,
                                        const TNextPageFunction& NextPageFunction)>;

// A4 portrait pages at Resolution dots per inch, fonts at their nominal point size (scale 1).
// The file is written once the drawing has ended: a drawing that fails leaves no file, and an
// existing file is replaced whole. Raises when the file cannot be written.
void DrawFormToPdf(const QString& FileName, const TFormDrawing& Drawing, int Resolution = 300);
// A4 portrait pages of Width pixels, white, with the resolution that makes Width pixels 210 mm
// wide, fonts at their nominal point size. Every further page starts with the font of the page
// before it, as the pages of a printer do.
std::vector<QImage> DrawFormToImages(int Width, const TFormDrawing& Drawing);
