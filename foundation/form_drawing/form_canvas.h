#pragma once
// The canvas of a paper form: a QPainter on a page (a PDF page, a printer page, an image), with
// the text primitives every form uses. Positions are device pixels, X to the right and Y
// downwards from the page's top-left corner; font sizes are points, turned into device pixels
// here from the resolution of the painter's device.

#include <QColor>
#include <QString>

#include <functional>

class QPainter;

// Supplies the canvas of the next page; a form calls it once for every page after the first.
using TNextPageFunction = std::function<QPainter*()>;

// Round halves to the even neighbour, as every position and font size of the forms is rounded.
int FormRound(double Value);
// The device size of a nominal font size N at the drawing's scale: Round(N * Scale).
int ScaledFontSize(int NominalSize, double Scale);

// A page number or count with at least Digits digits, "0" in front (a longer one is not cut).
QString PaddedNumber(int Value, int Digits);

// The font of the canvas: family and size in points (the pixel size follows the device's
// resolution); the colour is the pen's.
void SetFormFont(QPainter* Canvas, const QString& Name, int Size);
void SetFormFontSize(QPainter* Canvas, int Size);
void SetFormFontColor(QPainter* Canvas, const QColor& Color);
// Text drawn after this leaves the picture under it visible (no filled background behind it).
void SetFormBrushClear(QPainter* Canvas);

int TextWidth(QPainter* Canvas, const QString& Text);
int TextHeight(QPainter* Canvas, const QString& Text);

// The text with the top-left corner of its cell at X, Y.
void TextOut(QPainter* Canvas, int X, int Y, const QString& Text);
// The text ending at X.
void TextOutRight(QPainter* Canvas, int X, int Y, const QString& Text);
// The text centred in a cell that starts at X and is CellWidth pixels wide:
// X + Round((CellWidth - width) / 2).
void TextOutCentred(QPainter* Canvas, int X, double CellWidth, int Y, const QString& Text);
// One character per box: the i-th (from 1) at X + (i - 1) * Pitch.
void TextOutBoxes(QPainter* Canvas, int X, int Y, int Pitch, const QString& Text);
// One character per box, right-aligned: the last at X, the one before at X - Pitch, and so on.
void TextOutBoxesRightToLeft(QPainter* Canvas, int X, int Y, int Pitch, const QString& Text);

// Text running from top to bottom, the corner of its cell at X, Y (the glyphs lie left of X).
void TextOutDown(QPainter* Canvas, int X, int Y, const QString& Text);
// Downward text ending at Y.
void TextOutDownEndingAt(QPainter* Canvas, int X, int Y, const QString& Text);
