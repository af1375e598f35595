#include "intrastat/files/intrastat_file_frame.h"

#include "platform/exception.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <cmath>

QByteArray EncodeInCodePage(const QString& Text, const char* CodePage) {
  QStringEncoder encoder(CodePage);
  if (!encoder.isValid()) throw Exception(QStringLiteral("Unknown code page %1").arg(QString::fromLatin1(CodePage)));
  QByteArray bytes = encoder.encode(Text);
  if (!encoder.hasError()) return bytes;
  bytes.clear();
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const qsizetype length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    QStringEncoder single(CodePage);
    const QByteArray one = single.encode(QStringView(Text).mid(i, length));
    bytes += single.hasError() ? QByteArray("?") : one;
    i += length - 1;
  }
  return bytes;
}

void WriteFileAtOnce(const QString& FileName, const QByteArray& Bytes) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(FileName, file.errorString()));
}

QByteArray TIntrastatFileText::ToBytes(const char* CodePage) const {
  QString text;
  for (const QString& line : FLines) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  return EncodeInCodePage(text, CodePage);
}

void TIntrastatFileText::SaveToFile(const QString& FileName, const char* CodePage) const {
  WriteFileAtOnce(FileName, ToBytes(CodePage));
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
  if (Record.size() < Position - 1) Record = Record.leftJustified(Position - 1, u' ');
}
