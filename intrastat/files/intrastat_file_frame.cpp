#include "intrastat/files/intrastat_file_frame.h"

#include "platform/exception.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <cmath>

namespace {

// Text in a code page, through one converter for many texts.
class TCodePageEncoder {
 public:
  explicit TCodePageEncoder(const char* CodePage) : FCodePage(CodePage), FEncoder(CodePage) {
    if (!FEncoder.isValid()) throw Exception(QStringLiteral("Unknown code page %1").arg(QString::fromLatin1(CodePage)));
  }
  QByteArray Encode(const QString& Text) {
    QByteArray bytes = FEncoder.encode(Text);
    if (!FEncoder.hasError()) return bytes;
    // A character the code page lacks: each character on its own, "?" for those that fail.
    FEncoder = QStringEncoder(FCodePage);
    bytes.clear();
    for (qsizetype i = 0; i < Text.size(); ++i) {
      const qsizetype length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
      QStringEncoder single(FCodePage);
      const QByteArray one = single.encode(QStringView(Text).mid(i, length));
      bytes += single.hasError() ? QByteArray("?") : one;
      i += length - 1;
    }
    return bytes;
  }

 private:
  const char* FCodePage;
  QStringEncoder FEncoder;
};

}  // namespace

QByteArray EncodeInCodePage(const QString& Text, const char* CodePage) { return TCodePageEncoder(CodePage).Encode(Text); }

void WriteFileAtOnce(const QString& FileName, const QByteArray& Bytes) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(FileName, file.errorString()));
}

void TIntrastatFileText::SaveToFile(const QString& FileName, const char* CodePage) const {
  // Written line by line into a temporary file that replaces the file only once it is complete.
  TCodePageEncoder encoder(CodePage);
  QSaveFile file(FileName);
  bool written = file.open(QIODevice::WriteOnly);
  for (qsizetype i = 0; written && i < FLines.size(); ++i) {
    const QByteArray bytes = encoder.Encode(FLines.at(i) + QStringLiteral("\r\n"));
    written = file.write(bytes) == bytes.size();
  }
  if (!written || !file.commit())
    throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(FileName, file.errorString()));
}

const TIntrastatLineList& WriterLines(const TIntrastatReturn& Return, TCountry Country, TIntrastatReportType ReturnType) {
  switch (ReturnType) {
    case it_Sales: return Return.IntrastatLines_Sales[Country];
    case it_Purchase: return Return.IntrastatLines_Purchases[Country];
    default: return Return.IntrastatLines_Correction[Country];
  }
}

const TIntrastatLine& WriterLine(const TIntrastatLineList& Lines, int Index) {
  return *TSwitch::GetIntrastatLine(Lines, Index);
}

bool TNegativeLineSums::Take(const IIntrastatLine& Line) {
  if (Line.GetCommercialValue() < 0 || Line.GetStatisticalValue() < 0 || Line.GetQuantity1() < 0) {
    Removed = true;
    Negative += std::abs(Line.GetCommercialValue());
    return false;
  }
  Positive += Line.GetCommercialValue();
  return true;
}

QString TextField(const QString& Value, int Width) { return Value.left(Width).leftJustified(Width, u' '); }

QString ZeroField(const QString& Value, int Width) { return Value.left(Width).rightJustified(Width, u'0'); }

QString DigitsOf(const QString& Text) {
  QString digits;
  for (QChar c : Text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

void PadToPosition(QString& Record, int Position) {
  if (Record.size() < Position - 1) Record.resize(Position - 1, u' ');
}
