/*
 * Finds, decodes and paints the page pictures behind the form values. DrawPage asks Picture, which
 * answers from its map or calls LoadFormPicture; that picks the JPEG or the bitmap reader by file
 * suffix. JPEG data passes through two stages, raw samples from libjpeg and then conversion to an
 * RGB image. A failure at any stage ends as a null image, which Picture records and caches like a
 * good one.
 */
#include "foundation/form_drawing/form_background.h"

#include "foundation/log.h"
#include "foundation/reporting_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

QString WithSlash(QString Folder) {
  // An empty folder stays empty, so the result is a relative path and not one starting at the
  // root.
  if (!Folder.isEmpty() && !Folder.endsWith(u'/') && !Folder.endsWith(u'\\')) Folder += u'/';
  return Folder;
}

// What the decoder hands back; it lives in the caller's frame so that the decoder's long jump
// on an error skips no destructor.
struct TDecodedJPEG {
  std::vector<unsigned char> Pixels;
  int Width = 0;
  int Height = 0;
  int Components = 0;
  bool InvertedCMYK = false;
  char Message[JMSG_LENGTH_MAX] = {};
};

// Public must stay the first member: libjpeg keeps a pointer to it, and ReportJPEGError casts that
// pointer back to the whole structure.
struct TJPEGErrorManager {
  jpeg_error_mgr Public;
  std::jmp_buf Return;
  char* Message;
};

extern "C" void ReportJPEGError(j_common_ptr Info) {
  auto* manager = reinterpret_cast<TJPEGErrorManager*>(Info->err);
  (*Info->err->format_message)(Info, manager->Message);
  // libjpeg requires that its error exit does not return, so control jumps back to the setjmp in
  // DecodeJPEGBytes. The message must be formatted before the jump, while the decoder is still
  // intact.
  std::longjmp(manager->Return, 1);
}

// Swallows warnings and trace output, which libjpeg would otherwise write to stderr. Data that
// only causes warnings therefore still yields a picture.
extern "C" void IgnoreJPEGMessage(j_common_ptr, int) {}

bool DecodeJPEGBytes(const unsigned char* Data, unsigned long Size, TDecodedJPEG& Out) {
  jpeg_decompress_struct info;
  TJPEGErrorManager errors;
  info.err = jpeg_std_error(&errors.Public);
  errors.Public.error_exit = ReportJPEGError;
  errors.Public.emit_message = IgnoreJPEGMessage;
  errors.Message = Out.Message;
  // Reached a second time, with a nonzero value, when a later libjpeg call fails. It must come
  // before the first such call, because the jump needs a filled Return buffer.
  if (setjmp(errors.Return)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // libjpeg reads straight from Data without copying it, so the caller's bytes must outlive the
  // decoding.
  jpeg_mem_src(&info, Data, Size);
  jpeg_read_header(&info, TRUE);
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so four components are kept here and
  // ToImage does the rest. An Adobe marker is taken as the sign that the samples are stored
  // inverted.
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    info.out_color_space = JCS_CMYK;
    Out.InvertedCMYK = info.saw_Adobe_marker;
  } else {
    info.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&info);
  Out.Width = static_cast<int>(info.output_width);
  Out.Height = static_cast<int>(info.output_height);
  Out.Components = info.output_components;
  const size_t stride = static_cast<size_t>(Out.Width) * static_cast<size_t>(Out.Components);
  Out.Pixels.resize(stride * static_cast<size_t>(Out.Height));
  while (info.output_scanline < info.output_height) {
    // The row pointer follows output_scanline, which libjpeg advances with each row read; rows lie
    // in Pixels without padding.
    JSAMPROW row = Out.Pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

QImage ToImage(const TDecodedJPEG& Decoded) {
  QImage image(Decoded.Width, Decoded.Height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  const size_t stride = static_cast<size_t>(Decoded.Width) * static_cast<size_t>(Decoded.Components);
  for (int y = 0; y < Decoded.Height; ++y) {
    const unsigned char* in = Decoded.Pixels.data() + stride * static_cast<size_t>(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < Decoded.Width; ++x, in += Decoded.Components) {
      if (Decoded.Components == 4) {
        int c = in[0], m = in[1], yy = in[2], k = in[3];
        // After this step 255 means no ink in either storage form, so multiplying by k darkens
        // correctly. Plain ink values 0, 127, 255, 0 become 255, 128, 0, 255 and give the colour
        // 255, 128, 0.
        if (!Decoded.InvertedCMYK) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
      } else if (Decoded.Components == 3) {
        out[x] = qRgb(in[0], in[1], in[2]);
      } else {
        out[x] = qRgb(in[0], in[0], in[0]);
      }
    }
  }
  return image;
}

bool IsJPEGFileName(const QString& FileName) {
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  return suffix == u"jpg" || suffix == u"jpeg";
}

}  // namespace

QString FormFiguresFileName(const QString& BaseFolder, const QString& FileName) {
  return WithSlash(BaseFolder) + QStringLiteral("BaseReturns/VATReturn Figures/") + FileName;
}

QString IntrastatFiguresFileName(const QString& FileName) {
  return WithSlash(GetBaseReturnsFolder()) + QStringLiteral("IntrastatFigures/") + FileName;
}

QImage DecodeJPEGFile(const QString& FileName, QString* Error) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (Error) *Error = file.errorString();
    return {};
  }
  const QByteArray bytes = file.readAll();
  TDecodedJPEG decoded;
  // Empty data is caught before the decoder runs, so it gets its own message instead of one from
  // libjpeg.
  if (bytes.isEmpty() ||
      !DecodeJPEGBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long>(bytes.size()), decoded)) {
    if (Error) *Error = bytes.isEmpty() ? QStringLiteral("The file is empty") : QString::fromLocal8Bit(decoded.Message);
    return {};
  }
  return ToImage(decoded);
}

QImage LoadFormPicture(const QString& FileName, QString* Error) {
  if (!QFileInfo(FileName).isFile()) {
    if (Error) *Error = QStringLiteral("The file does not exist");
    return {};
  }
  if (IsJPEGFileName(FileName)) return DecodeJPEGFile(FileName, Error);
  // The format is named explicitly, so the content must be a bitmap whatever the suffix says.
  QImage image(FileName, "BMP");
  if (image.isNull() && Error) *Error = QStringLiteral("The file is no readable bitmap");
  return image;
}

const QImage& TFormBackgrounds::Picture(const QString& FileName) {
  auto found = FPictures.find(FileName);
  if (found != FPictures.end()) return found->second;
  QString error;
  QImage image = FileName.isEmpty() ? QImage() : LoadFormPicture(FileName, &error);
  if (image.isNull()) {
    FMissing << FileName;
    if (FileName.isEmpty())
      LogMessage(QStringLiteral("No background picture belongs to the choices of this paper form; the page is drawn on white."));
    else
      LogMessage(QStringLiteral("Background picture of the paper form missing (%1): %2; the page is drawn on white.")
                     .arg(error, FileName));
  }
  // Null images are stored too, which is what keeps a missing file from being read and logged
  // again on the next page. The returned reference survives later insertions, because an
  // unordered_map does not move its elements when it grows.
  return FPictures.insert_or_assign(FileName, image).first->second;
}

void TFormBackgrounds::DrawPage(QPainter* Canvas, int Width, int Height, const QRect& PictureRect,
                                const QString& FileName) {
  if (!Canvas) return;
  // The white fill comes first, so parts of the page outside PictureRect are white as well.
  Canvas->fillRect(QRect(0, 0, Width, Height), Qt::white);
  const QImage& picture = Picture(FileName);
  if (!picture.isNull()) Canvas->drawImage(PictureRect, picture);
}
