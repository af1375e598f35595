#include "intrastat/files/intrastat_file_frame.h"

#include "foundation/national_text_file.h"
#include "platform/exception.h"
#include "platform/save_file.h"

#include <cmath>

void WriteFileAtOnce(const QString& FileName, const QByteArray& Bytes) {
  QString reason;
  if (!SaveFileAtOnce(FileName, Bytes, reason))
    throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(FileName, reason));
}

void TIntrastatFileText::SaveToFile(const QString& FileName, TCountry Country) const {
  TNationalFileEncoder encoder(Country);
  WriteFileAtOnce(FileName, encoder.EncodeLines(FLines));
  encoder.LogWrittenFile(FileName);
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
