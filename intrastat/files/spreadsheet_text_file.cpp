#include "intrastat/files/spreadsheet_text_file.h"

#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "platform/exception.h"

QString IIntrastatLine::AsTextXLS(TIntrastatReportType ReturnType) const {
  const TCountry rc = GetReportCountry();
  const TTransactionType tt = GetTransactionType();
  QStringList fields;
  if (rc == laHU) {
    fields << GetIntrastatCode() << TransactionTypeToCode(tt, 1, ReturnType) << TermsOfDeliveryCode(rc, GetPeriod())
           << ModeOfTransportToCode(GetModeOfTransport(), rc)
           << (ReturnType == it_Sales || ReturnType == it_Purchase ? CountryToCode(GetActionCountry()) : QString())
           << CountryToCode(GetCountryOrigin()) << FormatFixed(GetQuantity1(), 0) << QString()
           << FormatFixed(GetCommercialValue(), 0) << FormatFixed(GetStatisticalValue(), 0);
  } else if (rc == laSK) {
    fields << GetAdditionDescription() << GetIntrastatCode() << FormatFixed(GetCommercialValue(), 0)
           << CountryToCode(GetActionCountry()) << GetRegion();
    if (ReturnType == it_Purchase) fields << CountryToCode(GetCountryOrigin());
    QString nature;
    switch (tt) {
      case tt11: nature = QStringLiteral("1,1"); break;
      case tt21: nature = QStringLiteral("2,1"); break;
      case tt41: nature = QStringLiteral("4,1"); break;
      case tt51: nature = QStringLiteral("5,1"); break;
      default: nature = TransactionTypeToCode(tt, 1, ReturnType); break;
    }
    fields << FormatFixed(GetQuantity1(), 0) << FormatFixed(GetQuantity2(), 0) << nature
           << TermsOfDeliveryCode(rc, GetPeriod()) << ModeOfTransportToCode(GetModeOfTransport(), rc);
  } else {
    return QString();
  }
  return fields.join(u'\t');
}

void TIntrastatSpreadsheetTextFile::SaveAsXLSFile(TCountry Country, TIntrastatReportType ReturnType,
                                                  const QString& FileName, bool& NegativeLinesRemoved,
                                                  double& SumNegativeValues, double& SumPositiveValues,
                                                  const QStringList* FirstLines) const {
  if (Country != laHU && Country != laSK) return;
  if (ReturnType == it_Temp) throw Exception(QStringLiteral("Intrastattype not supported"));
  TIntrastatFileText file;
  if (FirstLines) file.Lines() << *FirstLines;
  const TIntrastatLineList& lines = WriterLines(FReturn, Country, ReturnType);
  TNegativeLineSums sums;
  int written = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (!sums.Take(line)) continue;
    ++written;
    file.Add(Country == laHU ? QString::number(written) + u'\t' + line.AsTextXLS(ReturnType) : line.AsTextXLS(ReturnType));
  }
  file.SaveToFile(FileName, Country);
  if (sums.Removed) NegativeLinesRemoved = true;
  SumNegativeValues += sums.Negative;
  SumPositiveValues += sums.Positive;
}
