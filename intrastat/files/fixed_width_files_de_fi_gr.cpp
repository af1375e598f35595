#include "intrastat/files/fixed_width_files_de_fi_gr.h"

#include "foundation/additional_data.h"
#include "foundation/returns_formatting.h"
#include "foundation/text_utils.h"
#include "intrastat/files/intrastat_file_frame.h"
#include "foundation/number_text.h"
#include "platform/exception.h"
#include "platform/user_interface.h"

namespace {

QString LeftFilled(const QString& Value, QChar Filler, int Width) {
  return TReturnsFormattingUtils::SetStringLength(Value, Filler, Width, true);
}
QString RightFilled(const QString& Value, QChar Filler, int Width) {
  return TReturnsFormattingUtils::SetStringLength(Value, Filler, Width, false);
}
QString TwoDigits(int Value) { return LeftFilled(QString::number(Value), u'0', 2); }

QString GermanRecordFrom2008(const IIntrastatLine& L, TIntrastatReportType ReturnType, const QStringList* Data,
                             int Year) {
  const bool sale = ReturnType == it_Sales;
  const TTransactionType tt = L.GetTransactionType();
  QString r;
  r.reserve(360);
  r += sale ? u'2' : u'1';
  PadToPosition(r, sale ? 16 : 15);
  r += AdditionalDataValue(Data, QStringLiteral("EditBundeslandschlussel")) +
       AdditionalDataValue(Data, QStringLiteral("EditUmsatzsteuernummer")) +
       AdditionalDataValue(Data, QStringLiteral("EditUnterscheidungsnummer"));
  PadToPosition(r, 33);
  r += CountryToCode(L.GetActionCountry());
  PadToPosition(r, 35);
  r += LeftFilled(L.GetRegion(), u'0', 2);
  if (sale) {
    r += LeftFilled(TransactionTypeToCode(tt, 1, it_Sales), u'0', 2);
  } else {
    PadToPosition(r, 39);
    r += LeftFilled(TransactionTypeToCode(tt, 3, it_Purchase), u'0', 2);
  }
  r += LeftFilled(ModeOfTransportToCode(L.GetModeOfTransport(), L.GetReportCountry()), u'0', 1);
  PadToPosition(r, sale ? 53 : 55);
  r += LeftFilled(L.GetIntrastatCode(), u'0', 8);
  if (!sale) {
    PadToPosition(r, 64);
    r += LeftFilled(CountryToCode(L.GetCountryOrigin()), u' ', 2);
  }
  PadToPosition(r, 66);
  r += LeftFilled(TransactionTypeToCode(tt, 2, ReturnType), u' ', 5);
  PadToPosition(r, 73);
  r += LeftFilled(RoundedText(L.GetQuantity1()), u' ', 9);
  PadToPosition(r, 84);
  r += LeftFilled(RoundedText(L.GetQuantity2()), u' ', 9);
  PadToPosition(r, 97);
  r += LeftFilled(RoundedText(L.GetCommercialValue()), u' ', 9);
  PadToPosition(r, 108);
  r += LeftFilled(RoundedText(L.GetStatisticalValue()), u' ', 9);
  PadToPosition(r, sale ? 119 : 117);
  r += TwoDigits(SerialToDate(L.GetPeriod()).month());
  r += QString::number(Year).rightJustified(4, u'0').mid(2, 2);
  r += u'2';
  PadToPosition(r, 280);
  r += PadRightSpaces(L.GetAdditionDescription(), 80);
  return r;
}

QString GermanRecordBefore2008(const IIntrastatLine& L, TIntrastatReportType ReturnType, int LineNr,
                               const QStringList* Data, int Year) {
  const bool sale = ReturnType == it_Sales;
  const bool purchase = ReturnType == it_Purchase;
  const TTransactionType tt = L.GetTransactionType();
  const QString month = TwoDigits(SerialToDate(L.GetPeriod()).month());
  QString r = sale ? QStringLiteral("22 ") : purchase ? QStringLiteral("11") : QStringLiteral("??");
  r += month + QStringLiteral("00") + LeftFilled(QString::number(LineNr), u'0', 6) + QStringLiteral("  ");
  r += RightFilled(L.GetRegion(), u'0', 2);
  r += RightFilled(AdditionalDataValue(Data, QStringLiteral("EditSteuerNummer")), u'0', 11);
  r += LeftFilled(AdditionalDataValue(Data, QStringLiteral("EditUnterScheidungsNummer")), u' ', 3);
  if (sale || purchase) {
    if (purchase) r += u' ';
    r += LeftFilled(CountryToCode(L.GetActionCountry()), u' ', 3);
    r += LeftFilled(L.GetRegion(), u' ', 2);
    if (purchase) r += QStringLiteral("  ");
  }
  r += LeftFilled(TransactionTypeToCode(tt, 3, ReturnType), u' ', 2);
  r += LeftFilled(ModeOfTransportToCode(L.GetModeOfTransport(), L.GetReportCountry()), u' ', 1);
  r += QString(13, u' ');
  r += LeftFilled(L.GetIntrastatCode(), u' ', 8);
  if (sale) r += QString(5, u' ');
  if (purchase) r += LeftFilled(CountryToCode(L.GetCountryOrigin()), u' ', 3);
  r += Year > 2006 ? QString(5, u' ') : LeftFilled(TransactionTypeToCode(tt, 2, ReturnType), u' ', 5);
  r += LeftFilled(RoundedText(L.GetQuantity1()), u'0', 11);
  r += LeftFilled(RoundedText(L.GetQuantity2()), u'0', 11);
  r += QStringLiteral("  ");
  r += LeftFilled(RoundedText(L.GetCommercialValue()), u' ', 11);
  r += LeftFilled(RoundedText(L.GetStatisticalValue()), u' ', 11);
  if (sale) r += QStringLiteral("  ");
  r += month;
  r += LeftFilled(QString::number(SerialToDate(L.GetPeriod()).year() % 100), u'0', 2);
  r += LeftFilled(QStringLiteral("2"), u' ', 1);
  if (sale) r += QString(5, u' ');
  if (purchase) r += QString(7, u' ');
  return r;
}

// The declarant's VAT number without a leading "FI", in eight digits.
QString FinnishVATNumber(const QString& VATNumber) {
  const QString number = VATNumber.left(2).compare(QLatin1String("FI"), Qt::CaseInsensitive) == 0 ? VATNumber.mid(2)
                                                                                                   : VATNumber;
  return PadLeftZeros(number, 8);
}

}  // namespace

QString IIntrastatLine::AsTextAsciiDE(TIntrastatReportType ReturnType, int LineNr, const QStringList* AdditionalData,
                                      int Year) const {
  if (GetActionCountry() == laDE && (ReturnType == it_Sales || ReturnType == it_Purchase))
    throw Exception(ReturnType == it_Sales
                        ? QStringLiteral("The value for the country of arrival is \"DE\". This is also the country for "
                                         "which this declaration is being created.")
                        : QStringLiteral("The value for the country of departure is \"DE\". This is also the country "
                                         "for which this declaration is being created."));
  if (Year >= 2008) {
    if (ReturnType != it_Sales && ReturnType != it_Purchase) return QString();
    return GermanRecordFrom2008(*this, ReturnType, AdditionalData, Year);
  }
  return GermanRecordBefore2008(*this, ReturnType, LineNr, AdditionalData, Year);
}

void TIntrastatFixedWidthFilesDEFIGR::SaveAsAsciiFileDE(const QStringList* AdditionalData,
                                                        TIntrastatReportType ReturnType,
                                                        const QString& FileName) const {
  const int year = SerialToDate(FReturn.StartDate()).year();
  const TIntrastatLineList& lines = WriterLines(FReturn, laDE, ReturnType);
  TIntrastatFileText file;
  int record = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& line = WriterLine(lines, i);
    if (RoundHalfEven64(line.CommercialValue) <= 0) continue;
    ++record;
    try {
      file.Add(line.AsTextAsciiDE(ReturnType, record, AdditionalData, year));
    } catch (const Exception& e) {
      TMessageDialogRequest request;
      request.DlgType = mtError;
      request.Text = QStringLiteral("Failed to add line: ") + e.Message();
      ShowMessageDialog(request);
      --record;
    }
  }
  file.SaveToFile(FileName, laDE);
}

void TIntrastatFixedWidthFilesDEFIGR::SaveAsAsciiFileFI(const QStringList* AdditionalData,
                                                        TIntrastatReportType ReturnType, const QString& FileName,
                                                        const QString& VATNumber) const {
  const QString vat = FinnishVATNumber(VATNumber);
  const QString addition = PadRightSpaces(AdditionalDataValue(AdditionalData, QStringLiteral("EditAdditionCode")), 5);
  const QDate start = SerialToDate(FReturn.StartDate());
  const QDate today = SerialToDate(FReturn.CurrentDateTime());
  TIntrastatFileText file;
  file.Add(QStringLiteral("KON0037") + vat + addition);
  QString ots = QStringLiteral("OTS");
  ots += PadLeftZeros(QString::number(start.year()), 2);
  ots += QStringLiteral("11");
  ots += PadLeftZeros(QString::number(today.dayOfYear()), 3);
  ots += PadRightSpaces(AdditionalDataValue(AdditionalData, QStringLiteral("EditRegistrationNumber")), 3);
  ots += PadRightSpaces(AdditionalDataValue(AdditionalData, QStringLiteral("EditOrderNumber")), 3);
  ots += ReturnType == it_Sales ? u'A' : u'D';
  ots += PadLeftZeros(QString::number(start.year()), 2);
  ots += PadLeftZeros(QString::number(start.month()), 2);
  ots += PadRightSpaces(QStringLiteral("T"), 3);
  ots += QString(13, u' ');
  ots += PadRightSpaces(QStringLiteral("FI") + vat + addition, 17);
  ots += QString(27, u' ');
  ots += PadRightSpaces(QStringLiteral("11"), 17);
  ots += QStringLiteral("EUR");
  file.Add(ots);

  const TIntrastatLineList& lines = WriterLines(FReturn, laFI, ReturnType);
  TNegativeLineSums sums;
  int record = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& L = WriterLine(lines, i);
    if (!sums.Take(L)) continue;
    ++record;
    QString nim = QStringLiteral("NIM") + PadLeftZeros(QString::number(record), 5);
    nim += PadRightSpaces(L.GetIntrastatCode(), 8);
    nim += PadRightSpaces(GetNatureOfTransactionA(L.TransactionType, laFI), 2);
    if (ReturnType != it_Temp) {
      const QString country = ReturnType == it_Sales ? PadRightSpaces(CountryToCode(L.ActionCountry), 2)
                                                     : QStringLiteral("  ");
      nim += country + country;
    }
    nim += PadRightSpaces(ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL), 1);
    nim += PadLeftZeros(RoundedText(L.StatisticalValue), 10);
    nim += PadRightSpaces(L.InvoiceReference, 15);
    nim += QStringLiteral("WT KGM");
    nim += PadLeftZeros(RoundedText(L.Quantity1), 10);
    nim += QStringLiteral("AAE");
    nim += PadRightSpaces(L.Unit2, 3);
    nim += PadLeftZeros(RoundedText(L.Quantity2), 10);
    nim += PadLeftZeros(RoundedText(L.CommercialValue), 10);
    file.Add(nim);
  }
  file.Add(QStringLiteral("SUM") + PadLeftZeros(QString::number(record), 18) +
           PadLeftZeros(GeneralNumberText(sums.Positive), 18));
  sums.ShowMessage();
  file.SaveToFile(FileName, laFI);
}

void TIntrastatFixedWidthFilesDEFIGR::SaveAsAsciiFileGR(const QStringList*, TIntrastatReportType ReturnType,
                                                        const QString& FileName, const QString& VATNumber) const {
  const QString vat = PadLeftZeros(DigitsOf(VATNumber).left(9), 9);
  const QDate start = SerialToDate(FReturn.StartDate());
  const TIntrastatLineList& lines = WriterLines(FReturn, laGR, ReturnType);
  TIntrastatFileText file;
  TNegativeLineSums sums;
  int record = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const TIntrastatLine& L = WriterLine(lines, i);
    if (!sums.Take(L)) continue;
    ++record;
    QString r = vat;
    r += ReturnType == it_Sales ? u'A' : ReturnType == it_Purchase ? u'D' : u' ';
    r += PadLeftZeros(QString::number(start.year()), 4);
    r += PadLeftZeros(QString::number(start.month()), 2);
    r += PadLeftZeros(QString::number(record), 5);
    if (ReturnType == it_Sales || ReturnType == it_Purchase)
      r += PadRightSpaces(CountryToCode(L.ActionCountry), 3);
    else if (ReturnType == it_Correction)
      r += QStringLiteral("   ");
    r += PadLeftZeros(TransactionTypeToCode(L.TransactionType, 3, ReturnType), 2);
    r += PadRightSpaces(ModeOfTransportToCodeNLFR(L.ModeOfTransport, laNL), 1);
    r += PadRightSpaces(L.GetIntrastatCode(), 8);
    r += PadLeftZeros(RoundedText(L.Quantity1), 13);
    r += PadLeftZeros(RoundedText(L.Quantity2), 13);
    r += PadLeftZeros(RoundedText(L.CommercialValue), 13);
    r += PadLeftZeros(RoundedText(L.StatisticalValue), 13);
    file.Add(r);
  }
  sums.ShowMessage();
  file.SaveToFile(FileName, laGR);
}
