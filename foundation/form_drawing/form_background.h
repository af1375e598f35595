#pragma once
// The pictures of the blank official forms that the paper forms draw their values on: where the
// program looks for them, how they are read (JPEG through libjpeg, every other picture as a
// Windows bitmap) and how a page begins with its picture. The pictures are not part of the
// program; a page whose picture is missing is drawn on white with all its values, and the run
// logs once per drawing which picture it missed.

#include <QImage>
#include <QRect>
#include <QString>
#include <unordered_map>

class QPainter;

// Base + "BaseReturns/VATReturn Figures/" + FileName: the figures folder of a listing's work
// folder or of the program folder.
QString FormFiguresFileName(const QString& BaseFolder, const QString& FileName);
// The base-returns folder of the settings + "IntrastatFigures/" + FileName.
QString IntrastatFiguresFileName(const QString& FileName);

// The picture in the file: a ".jpg" or ".jpeg" file decoded by libjpeg, any other read as a
// bitmap. A null image when the file is missing or cannot be read; Error then says why.
QImage LoadFormPicture(const QString& FileName, QString* Error = nullptr);
// A JPEG file decoded by libjpeg into an RGB image; null with the decoder's message on failure.
QImage DecodeJPEGFile(const QString& FileName, QString* Error = nullptr);

// The pictures of one drawing: each file is read once, and a missing one is logged once.
class TFormBackgrounds {
 public:
  // Fills the page white and stretches the file's picture into PictureRect; without a picture
  // (or with no file name: no picture belongs to the page) the page stays white.
  void DrawPage(QPainter* Canvas, int Width, int Height, const QRect& PictureRect, const QString& FileName);
  // The files that were missing or unreadable, in the order they were first asked for.
  const QStringList& Missing() const { return FMissing; }

 private:
  const QImage& Picture(const QString& FileName);

  std::unordered_map<QString, QImage> FPictures;
  QStringList FMissing;
};
