#pragma once
// Drawing helpers for the paper forms.

#include <QString>

class QPainter;

// Draws Text with its top left corner at (X, Y), turned by Angle tenths of a degree
// counter-clockwise (2700 writes downwards), on a clear background. The painter's own font and
// state are left as they were. Nothing is drawn once the application is closing down.
void TextOutRotated(QPainter* Canvas, int X, int Y, int Angle, const QString& Text);
